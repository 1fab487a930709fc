#pragma once

#include <QObject>
#include <chrono>

/// SIGTERM and SIGINT (`kill`, `systemctl stop`, a session's logout, Ctrl+C) as a request to stop.
///
/// The database client library installs handlers of its own for both signals, at load and at each
/// attach, and they do not end the program. So the signals never reach a handler at all: main calls
/// `bloquear()` before any thread exists, every thread then inherits the block, and one thread of
/// ours takes them with sigwait. The first one is handed to the event loop as `pedidoParada`, where
/// the program stops the way closing its window does. Should the program still run when the close
/// bound has passed (a start-up blocked on a server that does not answer), or when a second signal
/// comes, that thread ends the process at once with the exit status given.
///
/// Children started by the program would inherit the block: start none, or unblock in the child.
class TSinaisParada : public QObject
{
    Q_OBJECT
public:
    /// Blocks SIGTERM and SIGINT in the calling thread and so in every thread created after.
    static void bloquear();

    /// Starts taking the signals. `saidaForcada(sinal)` is the exit status when the process has to be
    /// ended without its own clean-up; `prazo` runs from the first signal. One object per process.
    TSinaisParada(int (*saidaForcada)(int sinal), std::chrono::milliseconds prazo, QObject* parent = nullptr);
    ~TSinaisParada() override;

    /// The first signal received, 0 before any.
    static int recebido();
    /// The exit status of a one-shot mode that a signal interrupted: 128 + the signal, as a shell reports it.
    static int statusInterrompido(int sinal) { return 128 + sinal; }

signals:
    /// Delivered on the thread of this object, once.
    void pedidoParada(int sinal);
};
