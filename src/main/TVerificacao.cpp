/*
 * Checks an installation in the order in which the program depends on its parts: settings, client
 * library, password list, connection, database objects, server date and, last, one full refresh.
 * `executar` hands its findings as lines to a callback and stops where the later checks could not
 * run; `executarNaConsole` supplies a callback that prints and counts them and turns the outcome
 * into an exit status. The helpers at the top read the database's catalogue, each in a read
 * transaction of its own. A screen configured to follow another instance has that source checked
 * instead of the database.
 */
#include "TVerificacao.h"

#include "core/TErro.h"
#include "dashboard/TSeguidorFonte.h"
#include "engine/DataServidor.h"
#include "engine/TAberturaConexao.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TComparacaoConsultas.h"
#include "engine/TConsultaSql.h"
#include "engine/TContratoBanco.h"
#include "engine/TParametrosConexao.h"
#include "engine/TValidacaoFiltros.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TLegibilidade.h"
#include "pages/TResumoFabrica.h"
#include "settings/TConfiguracaoWeb.h"
#include "settings/TListaSenhas.h"
#include "settings/TParametros.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

/// Counts the rows of the main statement; shows nothing.
class TRelatorContagem : public TRelatorProgresso
{
public:
    void ExibirMensagem(const QString&) override { }
    // The number kept is the total announced before the rows are read, not a count of
    // `Incrementar` calls.
    void IniciarContagem(int total) override { linhas = total; }
    void Incrementar() override { }
    void Finalizar() override { }
    int linhas = 0;
};

bool existe(TConexaoFb& conexao, const QString& sql, const QString& nome)
{
    // Transaction, statement and cursor are declared in this order so that they are destroyed in
    // reverse: the cursor goes before the statement and transaction it was opened from. The other
    // readers below keep the same order.
    TTransacaoFb transacao = conexao.iniciarLeitura();
    TComandoFb comando = conexao.preparar(transacao, sql);
    comando.definir(0, TValorFb(nome));
    TCursorFb cursor = comando.abrir(transacao);
    return cursor.proxima();
}

/// The columns of a table or view with their width in characters (0: not a text).
std::map<QString, int> colunasDe(TConexaoFb& conexao, const QString& tabela)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    // The length stands with the column's domain (RDB$FIELDS), reached through RDB$FIELD_SOURCE.
    // It is null for a column that is not a text, and coalesce turns that into 0, which no
    // positive display width is ever below. A table without catalogue rows gives an empty map.
    TComandoFb comando = conexao.preparar(transacao,
        QStringLiteral("select trim(RF.RDB$FIELD_NAME), coalesce(F.RDB$CHARACTER_LENGTH, 0) from RDB$RELATION_FIELDS "
                       "RF left join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where "
                       "RF.RDB$RELATION_NAME = ?"));
    comando.definir(0, TValorFb(tabela));
    TCursorFb cursor = comando.abrir(transacao);
    std::map<QString, int> colunas;
    while (cursor.proxima())
        colunas[cursor.texto(0).trimmed()] = static_cast<int>(cursor.inteiro(1));
    return colunas;
}

/// The names of the procedure's parameters of one kind (0: inputs, 1: outputs).
QStringList parametrosDe(TConexaoFb& conexao, const QString& procedimento, int tipo)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    // Ordered by position, so the list printed when the count is wrong reads like the procedure's
    // declaration.
    TComandoFb comando = conexao.preparar(transacao,
        QStringLiteral("select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = ? "
                       "and RDB$PARAMETER_TYPE = ? order by RDB$PARAMETER_NUMBER"));
    comando.definir(0, TValorFb(procedimento));
    comando.definir(1, TValorFb(qint64(tipo)));
    TCursorFb cursor = comando.abrir(transacao);
    QStringList nomes;
    while (cursor.proxima())
        nomes << cursor.texto(0).trimmed();
    return nomes;
}

/// Reads no row of `sql`: fails as the real statements would when the user may not read.
void lerNada(TConexaoFb& conexao, const QString& sql)
{
    // The callers pass `select first 0 ...`. Preparing, opening and one fetch take the statement
    // through the stages at which the server can refuse it, and the refusal reaches the caller as
    // an exception.
    TTransacaoFb transacao = conexao.iniciarLeitura();
    TComandoFb comando = conexao.preparar(transacao, sql);
    TCursorFb cursor = comando.abrir(transacao);
    cursor.proxima();
}

// The first column of the first row, trimmed. No row and a blank value both come back as an empty
// text, which `executar` reports as one and the same failure.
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

// Returns the error text, or nothing on success; the success line is then left in `m_linhaFonte`
// for the caller to print. The nested event loop makes the asynchronous reader look like a plain
// call: either signal ends it.
std::optional<QString> TVerificacao::verificarFonte(const QUrl& fonte)
{
    // The follower's own reader, waited for: this mode is a console's, with no screen to keep painting.
    TSeguidorFonte seguidor(fonte);
    // Declared after the follower and so destroyed before it. As the context object of both
    // connections the loop takes them with it, so a signal sent while the follower is being
    // destroyed finds no lambda holding references to dead locals.
    QEventLoop laco;
    std::optional<QString> erro;
    QObject::connect(
        &seguidor, &TSeguidorFonte::concluido, &laco, [&](TResultadoDistribuicao& r, const TLeituraResultado& leitura) {
            size_t linhas = 0;
            for (const TSetor& s : r.setores)
                linhas += s.CDS_DETALHES.size();
            // `toDisplayString` leaves out a password written in the URL. The times arrive in
            // milliseconds and are shown with one decimal: 12340 becomes 12.3.
            m_linhaFonte = QStringLiteral("source: %1 answers: %2 sectors, %3 rows, numbers read %4 s ago by a "
                                          "refresh of %5 s")
                               .arg(fonte.toDisplayString())
                               .arg(r.setores.size())
                               .arg(linhas)
                               .arg(double(leitura.idadeMs) / 1000.0, 0, 'f', 1)
                               .arg(double(leitura.duracaoMs) / 1000.0, 0, 'f', 1);
            laco.quit();
        });
    QObject::connect(&seguidor, &TSeguidorFonte::falhou, &laco, [&](const TFalha& falha) {
        erro = falha.texto;
        laco.quit();
    });
    seguidor.buscar(60'000);
    laco.exec();
    return erro;
}

// Runs the checks in order and returns true only if none failed; warnings and skipped checks do
// not count against it. A failure that makes the next checks meaningless returns at once, while
// independent ones (missing tables, columns, parameters) are gathered first so that one run lists
// them together. Needs a running Qt application, for the screen and for the event loop of the
// source check.
bool TVerificacao::executar(const Saida& saida)
{
    bool falhou = false;
    const auto passou = [&](const QString& l) { saida(Resultado::Passou, l); };
    // Keeps the flag and the reported line together. A failure sent straight through `saida` would
    // be printed and still leave the result true.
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
    passou(c.LIMITES.vazio() ? QStringLiteral("limits: none ([LIMITES] has no limit)")
                             : QStringLiteral("limits: %1 overdue pairs").arg(c.LIMITES.texto()));
    // The hours as the program understood them, so that a Sunday left out shows before the Sunday.
    passou(c.HORARIO ? QStringLiteral("screen hours: %1").arg(c.HORARIO->texto())
                     : QStringLiteral("screen hours: always on (no HORARIO)"));
    const TConfiguracaoWeb& web = c.WEB;
    for (const QString& aviso : web.Avisos + web.AvisosFrota)
        saida(Resultado::Aviso, QStringLiteral("web server: %1").arg(aviso));
    if (web.Avisos.isEmpty() && web.ligado() && !web.endereco().isLoopback())
        saida(Resultado::Aviso,
            QStringLiteral("web server: on, %1 port %2: every machine that reaches this address reads the board "
                           "and its health; set ENDERECO=127.0.0.1 in [WEB] unless the factory's browsers need it")
                .arg(web.ENDERECO)
                .arg(web.PORTA));
    else if (web.Avisos.isEmpty())
        passou(web.ligado() ? QStringLiteral("web server: on, %1 port %2").arg(web.ENDERECO).arg(web.PORTA)
                            : QStringLiteral("web server: off ([WEB] PORTA not set)"));

    // The viewing distance on the screen this process sees (offscreen unless QT_QPA_PLATFORM names another),
    // and on the design's 1600 x 900 that --export and --serve cut their screenfuls for.
    if (c.DISTANCIA > 0) {
        // Null when the platform offers no screen. An empty size is then passed on, and the
        // result's `ativa()` decides between a pass and a warning.
        const QScreen* tela = QGuiApplication::primaryScreen();
        const TLegibilidade aqui = tela
            ? TLegibilidade::Para(c.DISTANCIA, c.POLEGADAS, tela->size(), tela->physicalSize())
            : TLegibilidade::Para(c.DISTANCIA, c.POLEGADAS, QSize());
        saida(aqui.ativa() ? Resultado::Passou : Resultado::Aviso,
            QStringLiteral("viewing distance: %1 (screen %2)").arg(aqui.descricao(), QGuiApplication::platformName()));
        // The design's screen is only a size in pixels, with no physical size to ask for, so this
        // second line needs the diagonal from the settings.
        if (c.POLEGADAS > 0) {
            const TLegibilidade projeto = TLegibilidade::Para(c.DISTANCIA, c.POLEGADAS, TelaProjeto);
            passou(QStringLiteral("viewing distance, --export and --serve: %1").arg(projeto.descricao()));
        }
    } else {
        saida(Resultado::Pulado, QStringLiteral("viewing distance: [TELA] DISTANCIA not set: the design's sizes"));
    }

    // A screen that follows another instance has no database to check: its source instead.
    if (!c.ErroFonte().isEmpty()) {
        falha(QStringLiteral("source: %1").arg(c.ErroFonte()));
        return false;
    }
    // Ends the run on either outcome: client library, password list and database are not looked at
    // for such a screen, and the skipped line says so.
    if (c.temFonte()) {
        if (const auto erro = verificarFonte(QUrl(c.FONTE_URL)))
            falha(QStringLiteral("source: %1").arg(*erro));
        else
            passou(m_linhaFonte);
        saida(Resultado::Pulado,
            QStringLiteral("database: not checked ([FONTE] URL: this screen shows the source's data and never "
                           "connects)"));
        return !falhou;
    }

    // Client library.
    const TAberturaConexao abertura(c, m_opcoes.pastaPrograma);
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
    const QString arquivoSenhas = abertura.arquivoSenhas();
    const QString senhasReal = TListaSenhas::arquivoReal(arquivoSenhas);
    // When the configured name resolves to another file both are shown, as `a (-> b)`, so that the
    // reader knows which file to edit.
    const QString nomeSenhas
        = senhasReal == arquivoSenhas ? arquivoSenhas : QStringLiteral("%1 (-> %2)").arg(arquivoSenhas, senhasReal);
    try {
        QStringList avisosSenhas;
        parametros = abertura.parametros(&avisosSenhas);
        // Only 1 to 4 choose an entry. With any other value, 0 for instance, the step is reported
        // as skipped and the run goes on to connect without a password.
        if (c.CHAVE >= 1 && c.CHAVE <= 4)
            passou(QStringLiteral("password list: %1 readable by no other user, entry %2 used")
                       .arg(nomeSenhas)
                       .arg(c.CHAVE));
        else
            saida(Resultado::Pulado,
                QStringLiteral("password list: not read (CHAVE=%1 chooses no entry: connecting without a password)")
                    .arg(c.CHAVE));
        for (const QString& aviso : avisosSenhas)
            saida(Resultado::Aviso, QStringLiteral("password list: %1").arg(aviso));
    } catch (const TErro& e) {
        falha(QStringLiteral("password list: %1 (the file holds lines N=password, N from 1 to 4)").arg(e.texto()));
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
        // The three texts go into one `arg` call, which replaces in a single pass: a %1 inside the
        // server's message is not taken for a marker. `simplified()` folds a message of several
        // lines into one, as each finding is one line of output.
        falha(QStringLiteral("connection: %1: %2 Check PATH (host:/path/file.fdb, or a file for the embedded "
                             "engine) and CHAVE in [BANCO_DADOS] of %3, and that the database server runs.")
                  .arg(c.PATH, e.causa().simplified(), arquivo));
        return false;
    }

    passou(QStringLiteral("attachment character set: %1").arg(conexao->descricaoConjunto()));

    // What the statements may assume of the database, piece by piece: each missing or unreadable
    // piece on a line of its own.
    bool faltaObjeto = false;
    // Records a missing piece without leaving the method. The loops go on to the next column or
    // table, and the run is stopped only after the procedure has been looked at too.
    const auto faltou = [&](const QString& linha) {
        faltaObjeto = true;
        falha(linha);
    };
    // Only for the messages: an empty user name would leave a hole in the sentence about the
    // missing grant.
    const QString usuario = parametros.usuario.isEmpty() ? QStringLiteral("(the system's user)") : parametros.usuario;
    try {
        for (const TContratoBanco::TTabela& t : TContratoBanco::Tabelas()) {
            if (!existe(*conexao, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"), t.nome)) {
                faltou(QStringLiteral("table %1: missing in %2. PATH must name the factory's production database.")
                           .arg(t.nome, c.PATH));
                continue;
            }
            const std::map<QString, int> colunas = colunasDe(*conexao, t.nome);
            bool completa = true;
            for (const QString& coluna : t.colunas) {
                if (colunas.count(coluna))
                    continue;
                completa = false;
                faltou(QStringLiteral("table %1: column %2 missing in %3. PATH must name the factory's production "
                                      "database, of the version this program reads.")
                           .arg(t.nome, coluna, c.PATH));
            }
            // The read test names the table's columns, so with one of them missing it would fail
            // for that reason and be reported as a missing grant.
            if (!completa)
                continue;
            try {
                // For columns A and B of table T this is `select first 0 A, B from T`; with no
                // columns listed it becomes `select first 0 1 from T`. Naming the columns also
                // tests rights granted column by column.
                lerNada(*conexao,
                    QStringLiteral("select first 0 %1 from %2")
                        .arg(t.colunas.isEmpty() ? QStringLiteral("1") : t.colunas.join(QStringLiteral(", ")), t.nome));
            } catch (const TErro& e) {
                faltou(QStringLiteral("table %1: cannot be read by user %2: %3 Grant the user SELECT on %1.")
                           .arg(t.nome, usuario, e.texto().simplified()));
                continue;
            }
            passou(QStringLiteral("table %1").arg(t.nome));
            // Warns only when the column can hold more than the page shows: 60 characters against
            // 40 warns, 40 against 40 does not. Entries of other tables and columns not found are
            // passed over. The table has already passed, as a cut text does not stop the board.
            for (const TContratoBanco::TLargura& l : TContratoBanco::Larguras()) {
                const auto coluna = colunas.find(l.coluna);
                if (l.tabela != t.nome || coluna == colunas.end() || coluna->second <= l.largura)
                    continue;
                saida(Resultado::Aviso,
                    QStringLiteral("table %1: column %2 holds up to %3 characters, the page shows the first %4 of %5: "
                                   "the shown text is cut, not the code")
                        .arg(t.nome, l.coluna)
                        .arg(coluna->second)
                        .arg(l.largura)
                        .arg(l.oQue));
            }
        }
        const TContratoBanco::TProcedimento& p = TContratoBanco::Procedimento();
        if (!existe(*conexao, QStringLiteral("select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?"), p.nome)) {
            faltou(QStringLiteral("procedure %1: missing in %2. PATH must name the factory's production database.")
                       .arg(p.nome, c.PATH));
        } else {
            bool completo = true;
            const QStringList entradas = parametrosDe(*conexao, p.nome, 0);
            // The inputs are given by position, so their number must match exactly. The outputs
            // are selected by name, so each needed one is looked up below and additional ones do
            // no harm.
            if (entradas.size() != p.entradas) {
                completo = false;
                faltou(QStringLiteral("procedure %1: has %2 input parameters (%3), the dashboard gives it %4: a "
                                      "condition on prod_ftp and 'S'. PATH must name the factory's production "
                                      "database, of the version this program reads.")
                           .arg(p.nome)
                           .arg(entradas.size())
                           .arg(entradas.join(QStringLiteral(", ")))
                           .arg(p.entradas));
            }
            const QStringList saidas = parametrosDe(*conexao, p.nome, 1);
            for (const QString& s : p.saidas) {
                if (saidas.contains(s))
                    continue;
                completo = false;
                faltou(QStringLiteral("procedure %1: output parameter %2 missing in %3. PATH must name the factory's "
                                      "production database, of the version this program reads.")
                           .arg(p.nome, s, c.PATH));
            }
            if (completo) {
                try {
                    // The procedure is really called, with a condition that is never true and
                    // `first 0` on top, so the right to execute it is tested without fetching
                    // rows.
                    lerNada(*conexao,
                        QStringLiteral("select first 0 %1 from %2('1 = 0', 'S')")
                            .arg(p.saidas.join(QStringLiteral(", ")), p.nome));
                    passou(QStringLiteral("procedure %1").arg(p.nome));
                } catch (const TErro& e) {
                    faltou(QStringLiteral("procedure %1: cannot be run by user %2: %3 Grant the user EXECUTE on %1.")
                               .arg(p.nome, usuario, e.texto().simplified()));
                }
            }
        }
    } catch (const TErro& e) {
        falha(QStringLiteral("tables: the catalogue could not be read: %1").arg(e.texto().simplified()));
        return false;
    }
    // The steps below run on these objects, so they would only repeat the failures already listed.
    if (faltaObjeto)
        return false;

    // The server's date, read from CONFIG as every refresh does.
    try {
        // The time of day is dropped. This date, not the clock of the local machine, feeds both
        // the filters and the check of the limits further down.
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
        if (tipos.isEmpty())
            falha(QStringLiteral("sample-order types: the PARAM row GRUPO_PA = 'GERAR_FICHA_PRODUCAO', PARAM_PA = "
                                 "'TIPO_PEDIDO_AMOSTRA' is missing or empty. Insert it with the sample order types "
                                 "(PEDVENDA.TIPO_PV values, comma separated) in VALOR_PA."));
        else
            passou(QStringLiteral("sample-order types: %1").arg(tipos));
    } catch (const TErro& e) {
        falha(QStringLiteral("sample-order types: %1").arg(e.texto().simplified()));
    }
    // An earlier failure has already returned, so what stops the run here is the sample-order
    // types row: no refresh is tried without it.
    if (falhou)
        return false;

    // One full refresh, with its trace in a folder of its own.
    const TFiltros f = TFiltros::daConfiguracao(c, dataServidor);
    // The validator gives its reason through the callback and its verdict as the return value; the
    // reason is kept here for the failure line.
    QString recusa;
    if (!TValidacaoFiltros::ValidarFiltros(f, [&](const QString& a) { recusa = a; })) {
        falha(QStringLiteral("filters: %1 Fix [CONFIG] in %2.").arg(recusa, arquivo));
        return false;
    }
    // Deleted with its contents when the method returns. Declared before the engine that is given
    // its path, so the folder outlives it.
    QTemporaryDir pastaTrace;
    try {
        TdmDistribuicaoPorSetorTercSolado motor(*conexao, pastaTrace.path());
        TRelatorContagem relator;
        QElapsedTimer relogio;
        // Started after the engine is built, so the time shown is that of `GerarDados` alone.
        relogio.start();
        const TResultadoDistribuicao r = motor.GerarDados(f, relator);
        passou(QStringLiteral("refresh: %1 s, %2 rows, %3 statements, %4 sectors")
                   .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 3)
                   .arg(relator.linhas)
                   .arg(motor.comandosNaExecucao())
                   .arg(r.setores.size()));
        verificarLimites(c, r, dataServidor, saida);
    } catch (const TErro& e) {
        falha(QStringLiteral("refresh: %1").arg(e.texto().simplified()));
    }
    // Runs statements of its own on the same connection, and does so after a failed refresh too,
    // since the catch above does not return. It gets `falhou` by reference because the lambda that
    // sets it is local to this method.
    if (m_opcoes.compararConsultas)
        compararConsultas(*conexao, f, c.CONSULTA_RAPIDA, saida, falhou);
    return !falhou;
}

// Holds the limits against the refresh just made, without another query. It never fails the run:
// an unknown sector code is a warning, and a sector over its limit is a state of the factory,
// reported as passed.
void TVerificacao::verificarLimites(
    const TParametros& c, const TResultadoDistribuicao& r, TDataHora dataServidor, const Saida& saida) const
{
    if (c.LIMITES.vazio())
        return;
    const TResumoFabrica resumo = TResumoFabrica::Montar(r.setores, dataServidor.semHora());
    // Upper and lower case are not told apart: a limit written for `ab` finds sector `AB`.
    const auto conhecido = [&](const QString& codigo) {
        return std::any_of(resumo.Setores.begin(), resumo.Setores.end(),
            [&](const TLinhaResumo& l) { return l.Codigo.compare(codigo, Qt::CaseInsensitive) == 0; });
    };
    for (const TLimitesSetores::TLinha& l : c.LIMITES.linhas())
        if (!conhecido(l.codigo))
            saida(Resultado::Aviso,
                QStringLiteral("limits: [LIMITES] %1=%2 names no sector of this refresh (no such sector, or nothing "
                               "pending in it now). Check the code in %3.")
                    .arg(l.codigo)
                    .arg(l.limite)
                    .arg(m_opcoes.arquivoConfiguracao));
    QStringList acima;
    for (const TLinhaResumo& l : resumo.Setores)
        if (const auto limite = c.LIMITES.limite(l.Codigo); limite && l.Atrasados > TPares(*limite))
            acima << QStringLiteral("%1 (%2 > %3)").arg(l.Codigo, l.Atrasados.texto()).arg(*limite);
    saida(Resultado::Passou,
        acima.isEmpty() ? QStringLiteral("limits: no sector over its limit now")
                        : QStringLiteral("limits: over the limit now: %1").arg(acima.join(QStringLiteral(", "))));
}

// Compares the default and the lighter statement under the same filters, first by rows and then by
// time. It gives advice only and changes no setting; `rapidaAgora` merely words the advice. An
// error or a difference in the rows sets `falhou`.
void TVerificacao::compararConsultas(
    TConexaoFb& conexao, const TFiltros& filtros, bool rapidaAgora, const Saida& saida, bool& falhou) const
{
    const QString agora = rapidaAgora ? QStringLiteral("RAPIDA") : QStringLiteral("PADRAO");
    const auto segundos = [](qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3); };
    TComparacaoConsultas::TResultado r;
    try {
        r = TComparacaoConsultas::Comparar(conexao, filtros);
    } catch (const TErro& e) {
        falhou = true;
        saida(Resultado::Falhou, QStringLiteral("statements: %1").arg(e.texto().simplified()));
        return;
    }
    // How many times faster the lighter statement was: 1200 ms against 400 ms gives 3.00. A time
    // of 0 ms counts as 1, which avoids a division by zero.
    const double razao = double(r.padrao.ms) / double(std::max<qint64>(r.rapida.ms, 1));
    saida(Resultado::Passou,
        QStringLiteral("statements: default %1 rows in %2 s, CONSULTA=RAPIDA %3 rows in %4 s (%5 x)")
            .arg(r.padrao.linhas)
            .arg(segundos(r.padrao.ms))
            .arg(r.rapida.linhas)
            .arg(segundos(r.rapida.ms))
            .arg(razao, 0, 'f', 2));
    if (!r.iguais()) {
        falhou = true;
        saida(Resultado::Falhou,
            QStringLiteral("statements: the rows differ: %1 only in the default, %2 only in CONSULTA=RAPIDA "
                           "(first: %3 / %4). Keep CONSULTA=PADRAO (or empty) in [CONFIG] of %5.")
                .arg(r.soNaPadrao)
                .arg(r.soNaRapida)
                .arg(r.exemploPadrao.isEmpty() ? QStringLiteral("none") : r.exemploPadrao,
                    r.exemploRapida.isEmpty() ? QStringLiteral("none") : r.exemploRapida,
                    m_opcoes.arquivoConfiguracao));
        // With different rows the speed no longer matters, so the advice below, which could
        // recommend the lighter statement, is not reached.
        return;
    }
    saida(Resultado::Passou, QStringLiteral("statements: the same rows (compared as multisets)"));
    // Equal times keep the default: the lighter statement has to be strictly faster to be
    // recommended.
    if (r.rapida.ms < r.padrao.ms)
        saida(Resultado::Passou,
            QStringLiteral("statements: choose CONSULTA=RAPIDA in [CONFIG] of %1 (now %2)")
                .arg(m_opcoes.arquivoConfiguracao, agora));
    else
        saida(Resultado::Passou,
            QStringLiteral("statements: keep CONSULTA=PADRAO in [CONFIG] of %1 (now %2): the lighter statement is "
                           "not faster on this database")
                .arg(m_opcoes.arquivoConfiguracao, agora));
}

// Prints a line per finding, marked with four characters so that the texts line up, then the
// totals. The exit status is 0 when `executar` returned true and 1 otherwise.
int TVerificacao::executarNaConsole(const TOpcoesPrograma& opcoes)
{
    int falhas = 0;
    int total = 0;
    TVerificacao v(opcoes);
    const bool ok = v.executar([&](Resultado r, const QString& linha) {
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
        // Counts warnings and skipped checks too: ten passed, one warning and one failure end as
        // `12 checks, 1 failed`.
        ++total;
        std::printf("%s %s\n", marca, linha.toLocal8Bit().constData());
        // Flushed line by line, so that a reader behind a pipe sees how far the run has come while
        // a slow step, such as connecting or the refresh, is still going on.
        std::fflush(stdout);
    });
    std::printf("%d checks, %d failed\n", total, falhas);
    return ok ? 0 : 1;
}
