#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

/// Keeps the desktop's screen saver and power manager from blanking the screen, through the standard
/// org.freedesktop.ScreenSaver service on the session bus. Where there is no such service (a bare X session
/// for a kiosk) it logs that once and does nothing more: the session is then configured not to blank.
///
/// Nothing here waits for the bus: the service's answer comes back through the event loop. The desktop
/// also lets the inhibition go when the program's connection to the bus ends. A service that appears later
/// (the board started before the desktop's) or restarts (its old cookies mean nothing) is asked again.
class TInibicaoDescanso : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TInibicaoDescanso)
public:
    explicit TInibicaoDescanso(QDBusConnection barramento = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    /// Lets the inhibition go.
    ~TInibicaoDescanso() override;

    void inibir();
    void liberar();
    /// The service has granted the inhibition and it has not been let go.
    bool ativa() const { return m_cookie.has_value(); }

signals:
    /// The service granted or refused an inhibition (for tests and the log).
    void respondido(bool concedida);

private:
    void recebida(QDBusPendingCallWatcher* chamada, quint64 dono);
    void donoMudou(const QString& novo);
    void avisarUmaVez(const QString& motivo);

    QDBusConnection m_barramento;
    bool m_desejada = false;
    bool m_aguardando = false;
    std::optional<uint> m_cookie;
    bool m_avisado = false;
    QDBusServiceWatcher* m_vigia = nullptr;
    /// Counts the service's owners: an answer from an owner that has gone is worth nothing.
    quint64 m_dono = 0;
};
