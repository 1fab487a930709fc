#pragma once

#include "THandleFb.h"
#include "TValorFb.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TAnexoFb;
struct TColunaFb;
class TCursorFb;
class TTransacaoFb;

/// A prepared statement. Parameters keep their values between executions, so a statement prepared
/// once runs many times with only the values that change set again. Each execute and each cursor
/// opened counts as one statement sent (TConexaoFb::comandos). Move-only; freed when let go (after a
/// lost connection only released).
class TComandoFb
{
public:
    TComandoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::IStatement* comando, QStringList nomes);

    int parametros() const;
    /// Bytes of the message that carries the parameters (their lengths in their character sets).
    int bytesDosParametros() const;
    /// Sets parameter `indice` (from 0).
    void definir(int indice, const TValorFb& valor);
    /// Sets every parameter written `:nome` (statements prepared with names; case as written).
    void definir(const QString& nome, const TValorFb& valor);

    /// Opens a cursor over the rows; the cursor must be let go before the transaction ends.
    TCursorFb abrir(TTransacaoFb& transacao);
    /// Executes a statement that returns no rows (or whose rows are not wanted).
    void executar(TTransacaoFb& transacao);

    /// `sql` with each `:NAME` outside quotes and comments turned into `?`, and the names in order.
    static std::pair<QString, QStringList> SemNomes(const QString& sql);

private:
    THandleFb<Firebird::IStatement> m_comando;
    TMetadadosFb m_entrada;
    TMetadadosFb m_saida;
    std::shared_ptr<const std::vector<TColunaFb>> m_colunasEntrada;
    std::shared_ptr<const std::vector<TColunaFb>> m_colunasSaida;
    std::vector<unsigned char> m_bufferEntrada;
    QStringList m_nomes;
};
