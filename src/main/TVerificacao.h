#pragma once

#include "dashboard/TOpcoesPrograma.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class TConexaoFb;
class TDataHora;
class TParametros;
struct TFiltros;
struct TResultadoDistribuicao;

/// `varquelin --check`: checks a deployment step by step, one line per check, each failure saying what to
/// do. It never prints a password, and its one refresh writes its trace into a folder of its own, so the
/// trace of a screen running on the same settings is never overwritten.
class TVerificacao
{
public:
    enum class Resultado
    {
        Passou,
        Aviso,
        Falhou,
        Pulado
    };
    using Saida = std::function<void(Resultado resultado, const QString& linha)>;

    explicit TVerificacao(TOpcoesPrograma opcoes);

    /// Runs every check that the earlier ones allow; true when none failed.
    bool executar(const Saida& saida);

    /// The runnable form for main(): lines on stdout, exit status 0 or 1.
    static int executarNaConsole(const TOpcoesPrograma& opcoes);

private:
    /// One read of the source, as a follower makes it; the failure's text, or none (then m_linhaFonte says
    /// what was read).
    std::optional<QString> verificarFonte(const QUrl& fonte);

    /// [LIMITES] against the sectors of the refresh `r`: keys that name none of them, and who is over now.
    void verificarLimites(
        const TParametros& c, const TResultadoDistribuicao& r, TDataHora dataServidor, const Saida& saida) const;

    /// --comparar-consultas: both forms of the main statement, their rows and times, and the choice.
    void compararConsultas(
        TConexaoFb& conexao, const TFiltros& filtros, bool rapidaAgora, const Saida& saida, bool& falhou) const;

    TOpcoesPrograma m_opcoes;
    QString m_linhaFonte;
};
