#include "TServidorWeb.h"

#include "core/Memoria.h"
#include "core/Registro.h"
#include "web/TTelasWeb.h"

#include <mutex>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function where it is used.
static void iniciarRecursosWeb()
{
    Q_INIT_RESOURCE(web);
}

static void iniciarRecursos()
{
    static std::once_flag feito;
    std::call_once(feito, iniciarRecursosWeb);
}

TServidorWeb::TServidorWeb(QObject* parent)
    : QObject(parent)
{
    iniciarRecursos();
    m_montagem.setMaxThreadCount(1);
    m_montagem.setObjectName(QStringLiteral("montagem web"));
}

TServidorWeb::~TServidorWeb()
{
    parar();
}

std::optional<QString> TServidorWeb::iniciar(
    const QHostAddress& endereco, quint16 porta, TServidorHttp::Limites limites)
{
    parar();
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("servidor web"));
    m_thread->start();
    // Made here, then moved: the sockets are opened on the server's thread; the dashboard's thread waits
    // only for the bind.
    auto* http = new TServidorHttp(m_publicacao, limites);
    http->moveToThread(m_thread.get());
    m_http = http;
    std::optional<QString> erro;
    QMetaObject::invokeMethod(
        http,
        [&] {
            erro = http->escutar(endereco, porta);
            m_porta = erro ? 0 : http->porta();
            if (!erro)
                http->comecarFrota(m_frota);
        },
        Qt::BlockingQueuedConnection);
    if (erro) {
        parar();
        return erro;
    }
    if (!endereco.isLoopback())
        qCWarning(lcApp).noquote() << QStringLiteral("web server listening on %1 port %2: other machines can reach it")
                                          .arg(endereco.toString())
                                          .arg(m_porta);
    return std::nullopt;
}

void TServidorWeb::publicarSetores(
    std::vector<TSetor> setores, TDataHora referencia, const QDateTime& atualizadoEm, const QString& periodo)
{
    publicarPaginas(std::make_shared<const TInstantaneoPaginas>(std::move(setores), referencia), atualizadoEm, periodo);
}

void TServidorWeb::publicarPaginas(std::shared_ptr<const TInstantaneoPaginas> paginas, const QDateTime& atualizadoEm,
    const QString& periodo, TResultadoPublicado resultado)
{
    if (!m_http)
        return;
    const quint64 numero = ++m_numero;
    m_ultimoPublicado->store(numero);
    m_montagem.start([publicacao = m_publicacao, ultimo = m_ultimoPublicado, numero, paginas, atualizadoEm, periodo,
                         resultado = std::move(resultado)] {
        if (ultimo->load() != numero)
            return;
        auto instantaneo = TInstantaneoWeb::montar(numero, paginas, atualizadoEm, periodo, resultado);
        // Followers ask on every refresh: the answer is ready before they do.
        if (publicacao->seguido())
            instantaneo->resultadoComprimido();
        TPublicacaoWeb::Telas telas;
        for (const TPublicacaoWeb::TTamanhoPedido& p : publicacao->tamanhosPedidos())
            telas.insert(TTelasWeb::chave(p.tamanho, p.alturaMaiuscula),
                TTelasWeb::json(*instantaneo, p.tamanho, p.alturaMaiuscula));
        publicacao->definirInstantaneo(std::move(instantaneo), std::move(telas));
        // The snapshot replaced, and the building's own garbage, were freed on this thread.
        DevolverMemoria();
    });
}

void TServidorWeb::parar()
{
    // Drops the jobs that have not started; the next line waits for the one that has.
    m_montagem.clear();
    m_montagem.waitForDone();
    if (m_http && m_thread) {
        // Deleted on its own thread as the thread ends, with its sockets; wait() returns after that.
        connect(m_thread.get(), &QThread::finished, m_http, &QObject::deleteLater);
    }
    m_http = nullptr;
    if (m_thread) {
        m_thread->quit();
        // A QThread must not be destroyed while it runs, so the reset comes after the wait.
        m_thread->wait();
        m_thread.reset();
    }
    m_porta = 0;
}
