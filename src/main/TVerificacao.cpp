/*
 * Checks an installation in dependency order: settings, client library, password list, connection,
 * catalogue, server date, sample-order types, and last a real refresh. Each step uses what the
 * earlier ones produced, so a failure ends the run wherever the following steps could not give a
 * meaningful answer. Results leave only through the Saida callback, one line at a time, which
 * keeps the checks independent of where they are shown. The console form supplies a callback that
 * prints and counts, and turns the outcome into an exit status.
 */
#include "TVerificacao.h"

#include "core/TErro.h"
#include "engine/DataServidor.h"
#include "engine/TAberturaConexao.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TConsultaSql.h"
#include "engine/TParametrosConexao.h"
#include "engine/TValidacaoFiltros.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/TConfiguracaoWeb.h"
#include "settings/TListaSenhas.h"
#include "settings/TParametros.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

/// The tables, columns and procedure the dashboard's statements read.
struct Objeto
{
    const char* nome;
    // Empty means that only the object's existence is checked, as for CONFIG: with nothing
    // expected, faltando has nothing to report.
    std::initializer_list<const char*> colunas; ///< of a procedure: its output parameters
};
const Objeto tabelas[] = {
    { "CONFIG", {} },
    { "SETOR", { "COD_SE", "NOME_SE" } },
    { "PEDVENDA", { "NUM_PV", "TIPO_PV" } },
    { "ITENSPV", { "PEDIDO_IT", "ITEM_IT", "PROG_IT", "FICHA_IT", "PROD_IT", "PADRON_IT" } },
    { "ITENSPVGRADE", { "PEDIDO_IT", "ITEM_IT", "QTPED_IT" } },
    { "PRODUCAO_SETOR_PREV", { "PROG_PS", "SETOR_PS", "DTSAIDA_PS" } },
    { "PRODUCAO_SETOR", { "PROG_PS", "FICHA_PS", "SETOR_PS", "DTSAIDA_PS" } },
    { "PRODUTO_SETOR", { "CODIGO_PRODUTO_PS", "CODIGO_SETOR_PS" } },
    { "PARAM", { "GRUPO_PA", "PARAM_PA", "VALOR_PA" } },
    { "MPRIMA", { "COD_MP", "DESC_MP", "DESC_ABREVIADA_MP", "GRUPO_MP", "SUBGRUPO_MP" } },
};
const Objeto procedimentos[] = { { "CONSUMO_MPRIMA_WHERE", { "PMPRIMA" } } };

/// Counts the rows of the main statement; shows nothing.
class TRelatorContagem : public TRelatorProgresso
{
public:
    void ExibirMensagem(const QString&) override { }
    // The row count comes from the total announced here, not from counting Incrementar calls, so
    // it is known as soon as the engine starts its count.
    void IniciarContagem(int total) override { linhas = total; }
    void Incrementar() override { }
    void Finalizar() override { }
    int linhas = 0;
};

// True when the query gives at least one row; the content is not looked at. The name is bound as a
// parameter and must be written in upper case, as the catalogue stores unquoted names.
bool existe(TConexaoFb& conexao, const QString& sql, const QString& nome)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    TComandoFb comando = conexao.preparar(transacao, sql);
    comando.definir(0, TValorFb(nome));
    TCursorFb cursor = comando.abrir(transacao);
    return cursor.proxima();
}

/// The names among `esperados` that the catalogue query (one parameter: the table or procedure) does not list.
QStringList faltando(
    TConexaoFb& conexao, const QString& sql, const QString& dono, std::initializer_list<const char*> esperados)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    TComandoFb comando = conexao.preparar(transacao, sql);
    comando.definir(0, TValorFb(dono));
    TCursorFb cursor = comando.abrir(transacao);
    QStringList presentes;
    // Catalogue names are fixed-width and padded with blanks, so without trimming "COD_SE" would
    // not equal the stored value and every column would seem missing.
    while (cursor.proxima())
        presentes << cursor.texto(0).trimmed();
    QStringList faltam;
    for (const char* nome : esperados)
        if (!presentes.contains(QLatin1String(nome)))
            faltam << QLatin1String(nome);
    return faltam;
}

// The first row's text, trimmed. No row, a null-like blank and a value of spaces all come out as
// an empty string, so the caller has a single case to test.
QString tiposAmostra(TConexaoFb& conexao)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    TComandoFb comando = conexao.preparar(transacao,
        TConsultaSql(QStringLiteral("sqlParamAmostra"), TComandosDistribuicao::LinhasTiposAmostra()).texto());
    TCursorFb cursor = comando.abrir(transacao);
    return cursor.proxima() ? cursor.texto(0).trimmed() : QString();
}
} // namespace

TVerificacao::TVerificacao(TOpcoesPrograma opcoes)
    : m_opcoes(std::move(opcoes))
{
}

bool TVerificacao::executar(const Saida& saida)
{
    // Set by falha and never reset: one failed line anywhere makes the final result false.
    // Warnings and skipped checks call saida directly and so leave it alone.
    bool falhou = false;
    const auto passou = [&](const QString& l) { saida(Resultado::Passou, l); };
    const auto falha = [&](const QString& l) {
        falhou = true;
        saida(Resultado::Falhou, l);
    };
    const QString& arquivo = m_opcoes.arquivoConfiguracao;

    // Settings.
    if (!QFileInfo::exists(arquivo)) {
        falha(QStringLiteral("settings: %1 does not exist. Create it (see the README) or name another file with "
                             "--config FILE.")
                  .arg(arquivo));
        return false;
    }
    const TParametros c(arquivo);
    if (!c.ErroDoArquivo().isEmpty()) {
        falha(QStringLiteral("settings: %1").arg(c.ErroDoArquivo()));
        return false;
    }
    passou(QStringLiteral("settings: %1 read (PATH=%2, CHAVE=%3)").arg(arquivo, c.PATH).arg(c.CHAVE));
    for (const QString& aviso : c.Avisos())
        saida(Resultado::Aviso, QStringLiteral("settings: %1").arg(aviso));
    const TConfiguracaoWeb& web = c.WEB;
    for (const QString& aviso : web.Avisos)
        saida(Resultado::Aviso, QStringLiteral("web server: %1").arg(aviso));
    // A passing line is given only when there was no warning, so the same settings are not
    // reported both as doubtful and as good. A server that is switched off also passes, since it
    // is optional.
    if (web.Avisos.isEmpty())
        passou(web.ligado() ? QStringLiteral("web server: on, %1 port %2").arg(web.ENDERECO).arg(web.PORTA)
                            : QStringLiteral("web server: off ([WEB] PORTA not set)"));

    // Client library.
    const TAberturaConexao abertura(c, m_opcoes.pastaPrograma);
    // The library is loaded as a step of its own, so that a missing or unusable file is reported
    // as such and not as a connection failure further down.
    try {
        abertura.carregarCliente();
        passou(QStringLiteral("client library: %1 loaded").arg(abertura.arquivoCliente()));
    } catch (const TErro& e) {
        falha(QStringLiteral("client library: %1 Copy libfbclient.so.2 from the firebird client package "
                             "(libfbclient2) beside the executable.")
                  .arg(e.texto()));
        return false;
    }

    // Password list.
    TParametrosConexao parametros;
    // Fetched outside the try block because the failure message names the file too.
    const QString arquivoSenhas = abertura.arquivoSenhas();
    try {
        parametros = abertura.parametros();
        // Only 1 to 4 choose an entry. CHAVE=2 reports "entry 2 used"; CHAVE=0 gives a skip line,
        // and the run goes on to connect without a password.
        if (c.CHAVE >= 1 && c.CHAVE <= 4)
            passou(QStringLiteral("password list: %1 readable by its owner only, entry %2 used")
                       .arg(arquivoSenhas)
                       .arg(c.CHAVE));
        else
            saida(Resultado::Pulado,
                QStringLiteral("password list: not read (CHAVE=%1 chooses no entry: connecting without a password)")
                    .arg(c.CHAVE));
    } catch (const TErro& e) {
        falha(QStringLiteral("password list: %1 (the file holds lines N=password, N from 1 to 4, and must be "
                             "readable by its owner only: chmod 600 %2)")
                  .arg(e.texto(), arquivoSenhas));
        return false;
    }

    // Connection.
    std::unique_ptr<TConexaoFb> conexao;
    TDataHora dataServidor;
    try {
        conexao = abertura.conectar(parametros);
        passou(QStringLiteral("connection: %1").arg(c.PATH));
        passou(QStringLiteral("database engine: %1").arg(conexao->servidor().descricao()));
    } catch (const TErroConexao& e) {
        falha(QStringLiteral("connection: %1: %2 Check PATH (host:/path/file.fdb, or a file for the embedded "
                             "engine) and CHAVE in [BANCO_DADOS] of %3, and that the database server runs.")
                  .arg(c.PATH, e.causa().simplified(), arquivo));
        return false;
    }

    // Tables, their columns, the procedure and its output: each item says what it misses.
    bool faltaObjeto = false;
    // Checks one table or procedure and reports exactly one line for it. A miss is noted in
    // faltaObjeto instead of ending the run, so a single run lists everything that is absent. If
    // SETOR existed without NOME_SE, the line would read "table SETOR: column NOME_SE missing in"
    // and the PATH, and PEDVENDA would still be checked next.
    const auto conferir = [&](const char* tipo, const Objeto& o, const QString& sqlExiste, const QString& sqlColunas,
                              const char* tipoColuna) {
        const QString nome = QLatin1String(o.nome);
        if (!existe(*conexao, sqlExiste, nome)) {
            faltaObjeto = true;
            falha(QStringLiteral("%1 %2: missing in %3. PATH must name the factory's production database.")
                      .arg(QLatin1String(tipo), nome, c.PATH));
            // Without this return, an absent table would get a second line naming all its columns
            // as missing.
            return;
        }
        const QStringList faltam = faltando(*conexao, sqlColunas, nome, o.colunas);
        if (faltam.isEmpty()) {
            passou(QStringLiteral("%1 %2").arg(QLatin1String(tipo), nome));
            return;
        }
        faltaObjeto = true;
        falha(
            QStringLiteral("%1 %2: %3 %4 missing in %5. PATH must name the factory's production database, of the "
                           "version this program reads.")
                .arg(QLatin1String(tipo), nome, QLatin1String(tipoColuna), faltam.join(QStringLiteral(", ")), c.PATH));
    };
    try {
        for (const Objeto& t : tabelas)
            conferir("table", t, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ?"), "column");
        // In RDB$PROCEDURE_PARAMETERS type 1 marks output parameters and 0 input ones; the filter
        // keeps an input of the same name from passing for the output.
        for (const Objeto& p : procedimentos)
            conferir("procedure", p, QStringLiteral("select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?"),
                QStringLiteral("select RDB$PARAMETER_NAME from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = ? "
                               "and RDB$PARAMETER_TYPE = 1"),
                "output parameter");
    } catch (const TErro& e) {
        // An error here means the catalogue query itself failed, which says nothing about whether
        // the objects exist, so the wording differs from that of a missing table.
        falha(QStringLiteral("tables: the catalogue could not be read: %1").arg(e.texto().simplified()));
        return false;
    }
    // The refresh statements read these objects, so going on would only repeat the same failure in
    // a less clear form.
    if (faltaObjeto)
        return false;

    // The server's date, read from CONFIG as every refresh does.
    try {
        // The time of day is dropped: the filters below are built from the server's date, not from
        // the clock of this machine.
        dataServidor = LerCarimboServidor(*conexao).semHora();
        passou(QStringLiteral("server date: %1").arg(dataServidor.data().toString(QStringLiteral("dd/MM/yyyy"))));
    } catch (const TErro& e) {
        falha(QStringLiteral("server date: %1 (read from table CONFIG, which must hold one row)")
                  .arg(e.texto().simplified()));
        return false;
    }

    // The sample-order types row.
    try {
        const QString tipos = tiposAmostra(*conexao);
        // Neither failure in this step returns by itself; both are caught by the test of falhou
        // just after it.
        if (tipos.isEmpty())
            falha(QStringLiteral("sample-order types: the PARAM row GRUPO_PA = 'GERAR_FICHA_PRODUCAO', PARAM_PA = "
                                 "'TIPO_PEDIDO_AMOSTRA' is missing or empty. Insert it with the sample order types "
                                 "(PEDVENDA.TIPO_PV values, comma separated) in VALOR_PA."));
        else
            passou(QStringLiteral("sample-order types: %1").arg(tipos));
    } catch (const TErro& e) {
        falha(QStringLiteral("sample-order types: %1").arg(e.texto().simplified()));
    }
    // Every earlier failure has already returned, so at this point falhou can only come from the
    // sample-order types.
    if (falhou)
        return false;

    // One full refresh, with its trace in a folder of its own.
    const TFiltros f = TFiltros::daConfiguracao(c, dataServidor);
    QString recusa;
    // The validator hands its reason to the callback, which keeps it in recusa for the message;
    // the function's result alone decides whether to stop.
    if (!TValidacaoFiltros::ValidarFiltros(f, [&](const QString& a) { recusa = a; })) {
        falha(QStringLiteral("filters: %1 Fix [CONFIG] in %2.").arg(recusa, arquivo));
        return false;
    }
    // Declared before the engine so that it outlives it: the folder and the trace in it are
    // deleted when this object is destroyed, after the engine is gone.
    QTemporaryDir pastaTrace;
    try {
        TdmDistribuicaoPorSetorTercSolado motor(*conexao, pastaTrace.path());
        TRelatorContagem relator;
        QElapsedTimer relogio;
        relogio.start();
        const TResultadoDistribuicao r = motor.GerarDados(f, relator);
        // Built after GerarDados returns, since the time, the row count and the statement count
        // are complete only then. 1234 ms is shown as "1.234 s".
        passou(QStringLiteral("refresh: %1 s, %2 rows, %3 statements, %4 sectors")
                   .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 3)
                   .arg(relator.linhas)
                   .arg(motor.comandosNaExecucao())
                   .arg(r.setores.size()));
    } catch (const TErro& e) {
        falha(QStringLiteral("refresh: %1").arg(e.texto().simplified()));
    }
    return !falhou;
}

// Prints each result as it arrives. The exit status follows what executar returns, not the
// counters, and the total counts every line, warnings and skips included: 20 passed, 1 warning and
// 1 failure end as "22 checks, 1 failed" with status 1.
int TVerificacao::executarNaConsole(const TOpcoesPrograma& opcoes)
{
    int falhas = 0;
    int total = 0;
    TVerificacao v(opcoes);
    const bool ok = v.executar([&](Resultado r, const QString& linha) {
        // All marks are four characters wide, which keeps the texts after them aligned.
        const char* marca = "ok  ";
        switch (r) {
        case Resultado::Passou:
            break;
        case Resultado::Aviso:
            marca = "WARN";
            break;
        case Resultado::Falhou:
            marca = "FAIL";
            ++falhas;
            break;
        case Resultado::Pulado:
            marca = "skip";
            break;
        }
        ++total;
        std::printf("%s %s\n", marca, linha.toLocal8Bit().constData());
        // Flushed line by line, so that while a slow step such as connecting runs, the results
        // before it can already be seen.
        std::fflush(stdout);
    });
    std::printf("%d checks, %d failed\n", total, falhas);
    return ok ? 0 : 1;
}
