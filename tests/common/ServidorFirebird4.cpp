#include "ServidorFirebird4.h"

#include "TBancoDeTeste.h"
#include "core/TErro.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {
QString variavel(const char* nome)
{
    return qEnvironmentVariable(nome);
}

// Runs an isql script as SYSDBA against the server; its output, or TErro saying what failed.
void rodarIsql(const QString& script, const QString& oque, const QString& conjunto = QStringLiteral("UTF8"))
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // isql drops accented letters from its input under a C/POSIX locale.
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    ambiente.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(ServidorFirebird4::senha()));
    isql.setProcessEnvironment(ambiente);
    isql.start(
        QStringLiteral("isql-fb"), { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), conjunto });
    if (!isql.waitForStarted())
        throw TErro(QStringLiteral("isql-fb could not be started"));
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(120'000);
    const QString saida = QString::fromUtf8(isql.readAll());
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0
        || saida.contains(QLatin1String("Statement failed")))
        throw TErro(QStringLiteral("%1 on the Firebird 4 server failed:\n%2").arg(oque, saida));
}
} // namespace

QString ServidorFirebird4::ausente()
{
    for (const char* nome :
        { "VARQUELIN_TEST_SERVER_FB4", "VARQUELIN_TEST_SERVER_FB4_PASSWORD_FILE", "VARQUELIN_TEST_SERVER_FB4_DATA" })
        if (variavel(nome).isEmpty())
            return QStringLiteral("no Firebird 4 server: %1 is not set").arg(QLatin1String(nome));
    if (senha().isEmpty())
        return QStringLiteral("no Firebird 4 server: the password file %1 cannot be read")
            .arg(variavel("VARQUELIN_TEST_SERVER_FB4_PASSWORD_FILE"));
    return {};
}

QString ServidorFirebird4::endereco()
{
    return variavel("VARQUELIN_TEST_SERVER_FB4");
}

QByteArray ServidorFirebird4::senha()
{
    QFile arquivo(variavel("VARQUELIN_TEST_SERVER_FB4_PASSWORD_FILE"));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readLine().trimmed() : QByteArray();
}

QString ServidorFirebird4::criarBanco(const QString& nome, const QString& conjunto, const QString& sql)
{
    // The data folder is the server's path (the server may run in a root of its own): a name of this
    // process's own, made and dropped through the server.
    const QString banco = QStringLiteral("%1:%2/varquelin-%3-%4")
                              .arg(endereco(), variavel("VARQUELIN_TEST_SERVER_FB4_DATA"))
                              .arg(QCoreApplication::applicationPid())
                              .arg(nome);
    rodarIsql(QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET %2;\n%3\n"
                             "COMMIT;\n")
                  .arg(banco, conjunto, sql),
        QStringLiteral("creating %1").arg(banco),
        // As TBancoDeTeste::comConjunto: a NONE database's procedures have NONE literals.
        conjunto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("NONE")
                                                                          : QStringLiteral("UTF8"));
    return banco;
}

void ServidorFirebird4::apagarBanco(const QString& banco)
{
    try {
        rodarIsql(
            QStringLiteral("CONNECT '%1';\nDROP DATABASE;\n").arg(banco), QStringLiteral("dropping %1").arg(banco));
    } catch (const TErro&) {
        // Gone already, or the server is: nothing left to do.
    }
}

std::unique_ptr<TConexaoFb> ServidorFirebird4::abrir(const QString& banco)
{
    TBancoDeTeste::carregarCliente();
    TDadosConexaoFb dados;
    dados.banco = banco;
    dados.usuario = QStringLiteral("SYSDBA");
    dados.senha = QString::fromUtf8(senha());
    return std::make_unique<TConexaoFb>(dados);
}
