#pragma once

#include "THandleFb.h"
#include "TValorFb.h"

#include <QString>
#include <memory>
#include <vector>

struct TAnexoFb;
struct TColunaFb;
class TCodificacaoFb;
class TErroFb;

/// The rows of an open statement, one at a time, forward only. Values are read by column number
/// (from 0) in the types of TValorFb; texts are decoded by each column's own character set.
/// Move-only; closed when let go (after a lost connection only released).
class TCursorFb
{
public:
    TCursorFb(std::shared_ptr<TAnexoFb> anexo, Firebird::IResultSet* cursor, Firebird::IMessageMetadata* saida,
        std::shared_ptr<const std::vector<TColunaFb>> colunas);

    /// The next row; false at the end. Errors of the server (a procedure's exception) throw here; a
    /// value that the server could not convert to a bound type names the columns it may be in.
    bool proxima();
    void fechar();

    int colunas() const;
    /// The column whose alias is `nome` (case-insensitive), or -1.
    int coluna(const QString& nome) const;
    /// The alias of column `coluna` (its field name when it has none).
    QString nomeColuna(int coluna) const;
    /// The character set a text column arrives in (and in which a parameter meeting it must go).
    TCodificacaoFb codificacao(int coluna) const;

    bool nulo(int coluna) const;
    TValorFb valor(int coluna) const;
    /// A text column's value (numbers as text); NULL gives the empty text. CHAR padding kept.
    QString texto(int coluna) const;
    /// A whole number; an exact number of another scale is rounded half away from zero, a floating
    /// one too (one beyond 64 bits throws, naming the column). NULL gives 0.
    qint64 inteiro(int coluna) const;
    /// An exact number with its scale (NUMERIC, DECIMAL, integers with scale 0). NULL gives 0.
    TNumeroFb numero(int coluna) const;
    /// The decimal places of a number column as its type declares them: its scale for an exact one
    /// (0 for integers), -1 for a floating one, and for any other type.
    int casasDecimais(int coluna) const;
    /// A date or time stamp; NULL gives the empty date.
    TDataHora dataHora(int coluna) const;

private:
    [[noreturn]] void falharNaLeitura(const TErroFb& erro) const;

    THandleFb<Firebird::IResultSet> m_cursor;
    TMetadadosFb m_saida;
    std::shared_ptr<const std::vector<TColunaFb>> m_colunas;
    std::vector<unsigned char> m_buffer;
};
