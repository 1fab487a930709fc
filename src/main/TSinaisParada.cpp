#include "TSinaisParada.h"

#include <QMetaObject>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {
std::atomic_int sinalRecebido { 0 };
std::mutex travaDestino;
TSinaisParada* destino = nullptr; // guarded by travaDestino; cleared before the object goes

sigset_t sinaisDeParada()
{
    sigset_t conjunto;
    sigemptyset(&conjunto);
    sigaddset(&conjunto, SIGTERM);
    sigaddset(&conjunto, SIGINT);
    return conjunto;
}

void avisar(int sinal)
{
    const std::lock_guard trava(travaDestino);
    if (TSinaisParada* objeto = destino)
        QMetaObject::invokeMethod(
            objeto, [objeto, sinal] { emit objeto->pedidoParada(sinal); }, Qt::QueuedConnection);
}

/// Lives until the process ends; it owns nothing that the process's exit tears down.
void esperar(int (*saidaForcada)(int), std::chrono::milliseconds prazo)
{
    const sigset_t conjunto = sinaisDeParada();
    int sinal = 0;
    while (sigwait(&conjunto, &sinal) != 0) { }
    sinalRecebido.store(sinal);
    avisar(sinal);
    const int status = saidaForcada(sinal);
    // A second signal, or the bound passed: the stop did not come about by itself.
    const auto fim = std::chrono::steady_clock::now() + prazo;
    int outro = -1;
    for (auto resta = prazo; resta.count() > 0;
         resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now())) {
        timespec espera {};
        espera.tv_sec = time_t(resta.count() / 1000);
        espera.tv_nsec = long(resta.count() % 1000) * 1'000'000;
        outro = sigtimedwait(&conjunto, nullptr, &espera);
        if (outro > 0 || errno != EINTR)
            break;
    }
    static const char motivo[] = "varquelin: not stopped in time after the signal; ending now\n";
    static const char segundo[] = "varquelin: second stop signal; ending now\n";
    if (outro > 0) {
        [[maybe_unused]] const auto n = ::write(STDERR_FILENO, segundo, sizeof segundo - 1);
    } else {
        [[maybe_unused]] const auto n = ::write(STDERR_FILENO, motivo, sizeof motivo - 1);
    }
    // No stdio flush: the main thread may hold its locks while it is stuck.
    _exit(status);
}
} // namespace

void TSinaisParada::bloquear()
{
    const sigset_t conjunto = sinaisDeParada();
    pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
}

TSinaisParada::TSinaisParada(int (*saidaForcada)(int sinal), std::chrono::milliseconds prazo, QObject* parent)
    : QObject(parent)
{
    {
        const std::lock_guard trava(travaDestino);
        destino = this;
    }
    // The waiting thread must not take signals of its own: they are taken only by sigwait.
    bloquear();
    std::thread(esperar, saidaForcada, prazo).detach();
}

TSinaisParada::~TSinaisParada()
{
    const std::lock_guard trava(travaDestino);
    destino = nullptr;
}

int TSinaisParada::recebido()
{
    return sinalRecebido.load();
}
