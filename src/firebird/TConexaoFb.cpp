/*
 * Attaches to a Firebird database, settles the character set and type binds of that attachment,
 * and then starts transactions and prepares statements on it. The constructor attaches, reads the
 * database's default set and the engine version, attaches again if that set calls for another
 * attachment set, and asks for the binds last. Transactions and statements get the same shared
 * TAnexoFb, which carries the interface, the sets, the lost flag and the statement count. Every
 * prepare ends in one private method, which shows the text to the process-wide observer and
 * encodes it in the attachment's set.
 */
#include "TConexaoFb.h"

#include "TAnexoFb.h"
#include "TCancelamentoFb.h"
#include "TClienteFb.h"
#include "TComandoFb.h"
#include "TCursorFb.h"
#include "TErroFb.h"
#include "THandleFb.h"
#include "TStatusFb.h"
#include "TTransacaoFb.h"

#include <ibase.h>
#include <mutex>

namespace {
constexpr unsigned dialeto = 3;
// Atomic because connections may be made and let go on different threads.
std::atomic_int g_abertas { 0 };
std::mutex g_travaObservador;
TConexaoFb::ObservadorComandos g_observador;

// Both kinds are snapshots (isc_tpb_concurrency) that wait on a lock conflict, and differ only in
// read or write access. The status object is given the attachment, so that an error can mark the
// connection lost.
TTransacaoFb iniciar(const std::shared_ptr<TAnexoFb>& anexo, bool leitura)
{
    const unsigned char tpbLeitura[] = { isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait };
    const unsigned char tpbEscrita[] = { isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait };
    TStatusFb st(anexo.get());
    Firebird::ITransaction* t = leitura ? anexo->anexo->startTransaction(&st, sizeof tpbLeitura, tpbLeitura)
                                        : anexo->anexo->startTransaction(&st, sizeof tpbEscrita, tpbEscrita);
    return TTransacaoFb(anexo, t);
}
} // namespace

std::unique_ptr<TConexaoFb> TDadosConexaoFb::abrir() const
{
    return std::make_unique<TConexaoFb>(*this);
}

TConexaoFb::TConexaoFb(const TDadosConexaoFb& dados)
    : m_anexo(std::make_shared<TAnexoFb>())
{
    anexar(dados, dados.conjunto);
    // The destructor does not run for an object whose constructor throws, so a failure after the
    // first attach has to release the attachment here.
    try {
        lerBanco();
        if (dados.conjunto.isEmpty()) {
            // Decided once, from what the first attachment (with no set) read.
            const QString conjunto = ConjuntoParaBanco(m_anexo->codificacaoBanco.nome());
            // With a default of WIN1252 the choice is UTF8: the first attachment is let go and a
            // second one made. With NONE the first attachment, made with no set, already fits and
            // is kept. What lerBanco read describes the database, so it still holds after the
            // second attach.
            if (conjunto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) != 0) {
                m_cancelamento.reset();
                LargarAnexo(*m_anexo);
                anexar(dados, conjunto);
            }
        }
        // Binds belong to one attachment, so they are requested only on the one that is kept.
        pedirConversoes();
    } catch (...) {
        m_cancelamento.reset();
        LargarAnexo(*m_anexo);
        throw;
    }
    // Leaves the setup statements out of the count: comandos() starts at 0 for the caller.
    m_anexo->comandos.store(0);
    ++g_abertas;
}

void TConexaoFb::anexar(const TDadosConexaoFb& dados, const QString& conjunto)
{
    // No attachment yet: a failure here has no connection to mark lost.
    TStatusFb st;
    struct TDescartarDpb
    {
        void operator()(Firebird::IXpbBuilder* dpb) const { dpb->dispose(); }
    };
    const std::unique_ptr<Firebird::IXpbBuilder, TDescartarDpb> dpb(
        TClienteFb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    // Empty and NONE both mean that no set is sent. The set comes from the argument, not from
    // dados, because the second attach passes the chosen one.
    const bool semConjunto = conjunto.isEmpty() || conjunto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0;
    if (!semConjunto)
        dpb->insertString(&st, isc_dpb_lc_ctype, conjunto.toLatin1().constData());
    if (!dados.usuario.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, dados.usuario.toUtf8().constData());
    if (!dados.senha.isEmpty())
        dpb->insertString(&st, isc_dpb_password, dados.senha.toUtf8().constData());
    if (dados.segundosLimite > 0)
        dpb->insertInt(&st, isc_dpb_connect_timeout, dados.segundosLimite);
    const QByteArray banco = dados.banco.toUtf8();
    m_anexo->anexo = TClienteFb::provedor()->attachDatabase(
        &st, banco.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // Must be set before the first prepare, which encodes its text with it.
    m_anexo->codificacaoAnexo = TCodificacaoFb::doNome(semConjunto ? QStringLiteral("NONE") : conjunto);
    m_cancelamento = std::make_shared<TCancelamentoFb>(m_anexo->anexo);
}

TConexaoFb::~TConexaoFb()
{
    m_cancelamento.reset();
    if (!m_anexo->anexo)
        return;
    --g_abertas;
    LargarAnexo(*m_anexo);
}

void TConexaoFb::lerBanco()
{
    // Each block's cursor and statement are destroyed at its closing brace, the cursor first, so
    // none is left open when the transaction commits.
    TTransacaoFb t = iniciarLeitura();
    {
        TComandoFb c = preparar(t,
            QStringLiteral("select RDB$CHARACTER_SET_ID, trim(RDB$CHARACTER_SET_NAME), RDB$BYTES_PER_CHARACTER from "
                           "RDB$CHARACTER_SETS"));
        TCursorFb cursor = c.abrir(t);
        while (cursor.proxima())
            m_anexo->conjuntos[static_cast<unsigned>(cursor.inteiro(0))]
                = { cursor.texto(1), static_cast<int>(cursor.inteiro(2)) };
    }
    {
        TComandoFb c = preparar(t,
            QStringLiteral("select trim(RDB$CHARACTER_SET_NAME), rdb$get_context('SYSTEM', 'ENGINE_VERSION') from "
                           "RDB$DATABASE"));
        TCursorFb cursor = c.abrir(t);
        if (cursor.proxima()) {
            m_anexo->codificacaoBanco = TCodificacaoFb::doNome(cursor.texto(0));
            // Needs the map filled by the first block. Looking the set up by number lets its name
            // and character width serve when the set is not known by number.
            for (const auto& [id, conjunto] : m_anexo->conjuntos)
                if (conjunto.first.compare(cursor.texto(0), Qt::CaseInsensitive) == 0)
                    m_anexo->codificacaoBanco = m_anexo->codificacao(id);
            m_anexo->servidor.versao = cursor.texto(1).trimmed();
        }
    }
    t.commit();
}

void TConexaoFb::pedirConversoes()
{
    const QStringList conversoes
        = TServidorFb::ConversoesPara(m_anexo->servidor.principal(), TClienteFb::versaoPrincipal());
    // An empty list costs no transaction and leaves servidor().conversoes as it was.
    if (conversoes.isEmpty())
        return;
    TTransacaoFb t = iniciarLeitura();
    for (const QString& conversao : conversoes)
        executar(t, QStringLiteral("SET BIND OF ") + conversao);
    t.commit();
    // Recorded only after the commit, so a failed bind is never reported as in force.
    m_anexo->servidor.conversoes = conversoes;
}

TTransacaoFb TConexaoFb::iniciarLeitura()
{
    return iniciar(m_anexo, true);
}

TTransacaoFb TConexaoFb::iniciarEscrita()
{
    return iniciar(m_anexo, false);
}

TComandoFb TConexaoFb::preparar(TTransacaoFb& transacao, const QString& sql)
{
    return prepararTexto(transacao, sql, {});
}

TComandoFb TConexaoFb::prepararTexto(TTransacaoFb& transacao, const QString& sql, QStringList nomes)
{
    {
        // The lock is held while the observer runs, and the mutex is not recursive: an observer
        // must not prepare statements or call observarComandos itself. It sees the text before
        // encoding, with names already turned into question marks.
        const std::lock_guard trava(g_travaObservador);
        if (g_observador)
            g_observador(sql);
    }
    const TCodificacaoFb& conjunto = m_anexo->codificacaoAnexo;
    const std::optional<QByteArray> texto = conjunto.codificar(sql);
    if (!texto)
        throw TErroFb(QStringLiteral("O comando tem o caractere \"%1\", que o conjunto de caracteres %2 do banco de "
                                     "dados não tem.")
                          .arg(conjunto.primeiroSemCodigo(sql), m_anexo->codificacaoBanco.nome()),
            {});
    TStatusFb st(m_anexo.get());
    // The length is in encoded bytes, not characters: in UTF8 an accented letter such as "ã"
    // counts as 2.
    Firebird::IStatement* comando
        = m_anexo->anexo->prepare(&st, transacao.interface(), static_cast<unsigned>(texto->size()), texto->constData(),
            dialeto, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    return TComandoFb(m_anexo, comando, std::move(nomes));
}

TComandoFb TConexaoFb::prepararComNomes(TTransacaoFb& transacao, const QString& sql)
{
    // The names stay in the order of the question marks, which is what ties a value set by name to
    // its positions.
    auto [semNomes, nomes] = TComandoFb::SemNomes(sql);
    return prepararTexto(transacao, semNomes, std::move(nomes));
}

void TConexaoFb::executar(TTransacaoFb& transacao, const QString& sql)
{
    // The statement is local, so it is freed on return, before the caller can end the transaction.
    TComandoFb comando = preparar(transacao, sql);
    comando.executar(transacao);
}

bool TConexaoFb::perdida() const
{
    return m_anexo->perdida.load();
}

int TConexaoFb::comandos() const
{
    return m_anexo->comandos.load();
}

int TConexaoFb::abertas()
{
    return g_abertas.load();
}

const TServidorFb& TConexaoFb::servidor() const
{
    return m_anexo->servidor;
}

const TCodificacaoFb& TConexaoFb::codificacaoBanco() const
{
    return m_anexo->codificacaoBanco;
}

const TCodificacaoFb& TConexaoFb::codificacaoAnexo() const
{
    return m_anexo->codificacaoAnexo;
}

QString TConexaoFb::conjuntoAnexo() const
{
    return m_anexo->codificacaoAnexo.nome();
}

QString TConexaoFb::descricaoConjunto() const
{
    return QStringLiteral("%1 (database default %2)").arg(conjuntoAnexo(), m_anexo->codificacaoBanco.nome());
}

QString TConexaoFb::ConjuntoParaBanco(const QString& conjuntoBanco)
{
    // A NONE database holds the bytes of whatever program wrote them (here Windows-1252): converted by
    // the server they would be taken for UTF-8 and come out malformed.
    const QString n = conjuntoBanco.trimmed();
    // Spaces around the name and letter case do not matter: " none " gives NONE, WIN1252 gives
    // UTF8.
    if (n.isEmpty() || n.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NONE");
    return QStringLiteral("UTF8");
}

void TConexaoFb::observarComandos(ObservadorComandos observador)
{
    // Waits for an observer call under way on another thread to return before replacing it.
    const std::lock_guard trava(g_travaObservador);
    g_observador = std::move(observador);
}
