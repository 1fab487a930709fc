/*
 * Describes the private test server from environment variables, read anew on every call, and has
 * scripts/test-server.sh create databases on it. Trouble comes back as a value: an empty address
 * or password, or the text criarBanco returns.
 */
#include "ServidorDeTeste.h"

#include "TBancoDeTeste.h"

#include <QFile>
#include <QProcess>

QString ServidorDeTeste::endereco()
{
    return qEnvironmentVariable("VARQUELIN_TEST_SERVER");
}

QByteArray ServidorDeTeste::senha()
{
    QFile arquivo(qEnvironmentVariable("VARQUELIN_TEST_SERVER_PASSWORD_FILE"));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll().trimmed() : QByteArray();
}

QString ServidorDeTeste::caminhoNoServidor(const QString& nome)
{
    // A test runs once per schema, both runs at the same time.
    const QString prefixo
        = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso ? QString() : QStringLiteral("outra-");
    // The prefix keeps the two simultaneous runs apart in the one data folder: for "a.fdb" ours
    // gets "a.fdb" and the other schema's run "outra-a.fdb".
    return qEnvironmentVariable("VARQUELIN_TEST_SERVER_DATA") + u'/' + prefixo + nome;
}

QString ServidorDeTeste::criarBanco(const QString& arquivo, const QString& dados)
{
    QProcess criar;
    criar.setProcessChannelMode(QProcess::MergedChannels);
    criar.start(QStringLiteral("bash"),
        QStringList { TBancoDeTeste::pastaFontes() + QStringLiteral("/scripts/test-server.sh"),
            QStringLiteral("createdb"), arquivo }
            + TBancoDeTeste::opcoesEsquema() + QStringList { dados });
    // Also false when bash could not be started, so the message covers that case too.
    if (!criar.waitForFinished(60000))
        return QStringLiteral("test-server.sh createdb did not end within 60 s");
    if (criar.exitStatus() != QProcess::NormalExit || criar.exitCode() != 0)
        return QString::fromLocal8Bit(criar.readAll());
    return {};
}
