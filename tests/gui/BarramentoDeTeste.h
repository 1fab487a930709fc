#pragma once

// A private D-Bus bus for one test (a dbus-daemon of its own in a temporary folder, with no services to
// start) and a stand-in for the desktop's org.freedesktop.ScreenSaver service that records what it was asked.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <sys/prctl.h>

class TBarramentoDeTeste
{
public:
    TBarramentoDeTeste()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            m_falta = QStringLiteral("dbus-daemon is not installed here (Debian: dbus-daemon)");
            return;
        }
        const QString config = m_pasta.filePath(QStringLiteral("bus.conf"));
        QFile arquivo(config);
        if (!arquivo.open(QIODevice::WriteOnly)) {
            m_falta = QStringLiteral("cannot write %1").arg(config);
            return;
        }
        arquivo.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n")
                .arg(m_pasta.path())
                .toUtf8());
        arquivo.close();
        // A test that crashes takes its bus with it.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_daemon.start(daemon,
            { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForReadyRead(10000)) {
            m_falta = QStringLiteral("dbus-daemon did not start: %1")
                          .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError()));
            return;
        }
        m_endereco = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~TBarramentoDeTeste()
    {
        for (const QString& nome : std::as_const(m_conexoes))
            QDBusConnection::disconnectFromBus(nome);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    /// Why there is no bus; empty when there is one.
    QString falta() const { return m_falta; }

    /// A connection of its own, as another program on the bus would have.
    QDBusConnection conectar(const QString& nome)
    {
        m_conexoes << nome;
        return QDBusConnection::connectToBus(m_endereco, nome);
    }

private:
    QTemporaryDir m_pasta;
    QProcess m_daemon;
    QString m_endereco;
    QString m_falta;
    QStringList m_conexoes;
};

/// What the desktop's screen saver service was asked: who asked for each cookie, and which were let go.
class TProtetorTelaFalso : public QDBusVirtualObject
{
public:
    /// Takes the service's name on `barramento`.
    bool registrar(QDBusConnection barramento)
    {
        return barramento.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this)
            && barramento.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& mensagem, const QDBusConnection& conexao) override
    {
        if (mensagem.interface() != QLatin1String("org.freedesktop.ScreenSaver"))
            return false;
        const QVariantList argumentos = mensagem.arguments();
        if (mensagem.member() == QLatin1String("Inhibit") && argumentos.size() == 2) {
            const uint cookie = m_proximo++;
            Ativas << cookie;
            Aplicacoes << argumentos[0].toString();
            conexao.send(mensagem.createReply(QVariant::fromValue(cookie)));
            return true;
        }
        if (mensagem.member() == QLatin1String("UnInhibit") && argumentos.size() == 1) {
            const uint cookie = argumentos[0].toUInt();
            if (!Ativas.removeOne(cookie))
                Desconhecidas << cookie;
            conexao.send(mensagem.createReply());
            return true;
        }
        return false;
    }

    QList<uint> Ativas;
    QStringList Aplicacoes;
    /// Cookies let go that were never given (or let go twice).
    QList<uint> Desconhecidas;

private:
    uint m_proximo = 7;
};
