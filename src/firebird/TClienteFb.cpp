/*
 * Loads the database client library from a given folder and hands out its interfaces. carregar
 * must succeed first: it fetches the provider and only then publishes the master pointer. The
 * other accessors reach the library through mestre(), which throws until that pointer is set. A
 * mutex lets one thread load at a time, while readers depend on the atomic pointer alone.
 */
#include "TClienteFb.h"

#include "core/TErro.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <dlfcn.h>
#include <firebird/Interface.h>
#include <mutex>

namespace {
std::mutex g_carga;
std::atomic<Firebird::IMaster*> g_mestre { nullptr };
// A plain pointer, written before g_mestre is stored and read only after g_mestre was seen set,
// which makes it visible to the reading thread.
Firebird::IProvider* g_provedor = nullptr;

QString textoErroDl()
{
    // dlerror clears its message as it returns it, so it is called once and the result kept; null
    // means there was no error to report.
    const char* texto = dlerror();
    return texto ? QString::fromLocal8Bit(texto) : QString();
}
} // namespace

QString TClienteFb::nomeArquivo()
{
    return QStringLiteral("libfbclient.so.2");
}

void TClienteFb::carregar(const QString& pasta)
{
    const QString caminho = pasta + u'/' + nomeArquivo();
    // Checked on every start-up, also after a load: an installation that lost its copy says so.
    if (!QFileInfo::exists(caminho))
        throw TErro(QStringLiteral("A biblioteca do cliente do banco de dados não foi encontrada: %1").arg(caminho));
    // Of two threads that arrive together, the second waits here, then finds the pointer set and
    // returns without a second dlopen.
    const std::lock_guard trava(g_carga);
    if (g_mestre.load())
        return;
    // RTLD_LOCAL: nothing else binds to this copy's symbols; we only take its entry point.
    void* biblioteca = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca)
        throw TErro(QStringLiteral("A biblioteca do cliente do banco de dados não pôde ser carregada: %1 (%2)")
                        .arg(caminho, textoErroDl()));
    using Entrada = Firebird::IMaster* (*)();
    auto* entrada = reinterpret_cast<Entrada>(dlsym(biblioteca, "fb_get_master_interface"));
    if (!entrada)
        throw TErro(QStringLiteral("A biblioteca do cliente do banco de dados não tem fb_get_master_interface: %1 (%2)")
                        .arg(caminho, textoErroDl()));
    Firebird::IMaster* mestre = entrada();
    g_provedor = mestre->getDispatcher();
    // Stored last: from here on other threads may use both pointers without the lock.
    g_mestre.store(mestre);
}

bool TClienteFb::carregado()
{
    return g_mestre.load() != nullptr;
}

int TClienteFb::versaoPrincipal()
{
    // Major version in the high byte, minor in the low one.
    return static_cast<int>(util()->getClientVersion() >> 8);
}

Firebird::IMaster* TClienteFb::mestre()
{
    Firebird::IMaster* mestre = g_mestre.load();
    if (!mestre)
        throw TErro(QStringLiteral("A biblioteca do cliente do banco de dados não foi carregada."));
    return mestre;
}

Firebird::IProvider* TClienteFb::provedor()
{
    // Called for its check: it throws before a null provider could be handed out.
    mestre();
    return g_provedor;
}

Firebird::IUtil* TClienteFb::util()
{
    return mestre()->getUtilInterface();
}
