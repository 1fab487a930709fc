#include "TSinaisParada.h"

#include <QMetaObject>
#include <atomic>
#include <csignal>
#include <cstdio>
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
    timespec espera {};
    espera.tv_sec = time_t(prazo.count() / 1000);
    espera.tv_nsec = long(prazo.count() % 1000) * 1'000'000;
    // A second signal, or the bound passed: the stop did not come about by itself.
    const int outro = sigtimedwait(&conjunto, nullptr, &espera);
    static const char motivo[] = "varquelin: not stopped in time after the signal; ending now\n";
    static const char segundo[] = "varquelin: second stop signal; ending now\n";
    if (outro > 0) {
        [[maybe_unused]] const auto n = ::write(STDERR_FILENO, segundo, sizeof segundo - 1);
    } else {
        [[maybe_unused]] const auto n = ::write(STDERR_FILENO, motivo, sizeof motivo - 1);
    }
    std::fflush(nullptr);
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
