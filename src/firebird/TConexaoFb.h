#pragma once

#include "TCodificacaoFb.h"
#include "TServidorFb.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

struct TAnexoFb;
class TCancelamentoFb;
class TComandoFb;
class TConexaoFb;
class TTransacaoFb;

/// Where and as whom to attach: everything an attachment is given, one record from the settings
/// to the server. There is no isolation to choose (reads run in a read-only snapshot, see
/// iniciarLeitura); the character set is chosen at the first attach (see TConexaoFb).
struct TDadosConexaoFb
{
    /// `host:/path/file.fdb`, `host/port:/path`, or a local file for the embedded engine.
    QString banco;
    QString usuario = QStringLiteral("SYSDBA");
    /// Empty: none is sent (the embedded engine asks for none).
    QString senha;
    /// isc_dpb_connect_timeout: an unreachable or silent server gives up after this.
    int segundosLimite = 15;
    /// The attachment's character set. Empty: chosen at attach from the database's default set
    /// (TConexaoFb::ConjuntoParaBanco); copy TConexaoFb::conjuntoAnexo() here to keep the choice
    /// for reconnects, which then attach once.
    QString conjunto;

    /// Attaches for the calling thread (one record serves any number of connections, each on the
    /// thread that uses it). Throws TErroFb with the server's text when it cannot.
    std::unique_ptr<TConexaoFb> abrir() const;
};

/// One attachment to a Firebird database through the client library's own interface (TClienteFb
/// must be loaded). Attaches in UTF8 unless the database's default set is NONE: the server runs a
/// procedure's dynamic statement in the attachment's set, and only in UTF8 (or NONE, for a NONE
/// database) does it read the texts we send as it reads its own; UTF8 also holds every character a
/// column of another set may hold. Texts travel in the set the server reports for each column or
/// parameter (a NONE column keeps its raw bytes), decoded and encoded by TCodificacaoFb. Learns the
/// engine's version at attach and, on Firebird 4 and later, asks there for the type binds of
/// TServidorFb::ConversoesPara.
///
/// Threading: used by one thread at a time; only the TCancelamentoFb it hands out may be used from
/// another. Transactions, statements and cursors it makes keep what they need alive, but must be
/// let go on the thread that uses this connection.
class TConexaoFb
{
public:
    /// Attaches; throws TErroFb with the server's text and codes.
    explicit TConexaoFb(const TDadosConexaoFb& dados);
    /// Detaches; after a lost connection only releases the handle, with no call to the server.
    ~TConexaoFb();
    Q_DISABLE_COPY_MOVE(TConexaoFb)

    /// A read-only SNAPSHOT transaction: every statement of it sees one committed state.
    TTransacaoFb iniciarLeitura();
    /// A read-write transaction (tests and tools that change data).
    TTransacaoFb iniciarEscrita();

    /// Prepares `sql` as it stands (`?` marks the parameters).
    TComandoFb preparar(TTransacaoFb& transacao, const QString& sql);
    /// Prepares `sql` whose parameters are written `:NAME`; the names are given values by name.
    TComandoFb prepararComNomes(TTransacaoFb& transacao, const QString& sql);
    /// Prepares and executes a statement that returns no rows.
    void executar(TTransacaoFb& transacao, const QString& sql);

    /// For another thread: cancels what this connection runs, safely at any time.
    std::shared_ptr<TCancelamentoFb> cancelamento() const { return m_cancelamento; }
    /// True once an error's codes said the connection is gone; it is then of no further use.
    bool perdida() const;
    /// Statements executed and cursors opened on this connection since it was made.
    int comandos() const;
    /// The database's default character set (read at attach): what a text given to the server for
    /// comparison with the database's own texts must fit in.
    const TCodificacaoFb& codificacaoBanco() const;
    /// The attachment's character set: statement texts are sent in it.
    const TCodificacaoFb& codificacaoAnexo() const;
    /// The attachment's set by name ("UTF8", "NONE"), as TDadosConexaoFb::conjunto takes it.
    QString conjuntoAnexo() const;
    /// For the log and --check: "UTF8 (database default WIN1252)".
    QString descricaoConjunto() const;
    /// The attachment set for a database whose default set is `conjuntoBanco`.
    static QString ConjuntoParaBanco(const QString& conjuntoBanco);

    /// Called with the text of every statement prepared on any connection of the process, on the
    /// preparing thread, before the server sees it. For tests that check what the program sends;
    /// set it while no connection is in use. Empty: none.
    using ObservadorComandos = std::function<void(const QString& sql)>;
    static void observarComandos(ObservadorComandos observador);
    /// The engine's version and the type binds in force, as learnt and set at attach.
    const TServidorFb& servidor() const;
    /// Attachments of this process not yet let go (for tests and the soak run's leak check).
    static int abertas();

private:
    void anexar(const TDadosConexaoFb& dados, const QString& conjunto);
    void lerBanco();
    void pedirConversoes();
    TComandoFb prepararTexto(TTransacaoFb& transacao, const QString& sql, QStringList nomes);

    std::shared_ptr<TAnexoFb> m_anexo;
    std::shared_ptr<TCancelamentoFb> m_cancelamento;
};
