#include "TBancoDeTeste.h"

#include "engine/BibliotecaCliente.h"
#include "engine/TParametrosConexao.h"
#include "settings/TErro.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {
void rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // isql drops accented letters from its input under a C/POSIX locale.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        throw TErro(QStringLiteral("não foi possível executar %1").arg(programa));
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(120'000);
    const QString saida = QString::fromUtf8(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || saida.contains(QLatin1String("Statement failed")))
        throw TErro(QStringLiteral("%1 falhou:\n%2").arg(programa, saida));
}
} // namespace

namespace {
/// Creating a database costs seconds; copying the schema-only file made once per process does not.
const QString& modeloVazio()
{
    static QTemporaryDir pasta;
    static const QString modelo = [] {
        const QString arquivo = pasta.filePath(QStringLiteral("modelo.fdb"));
        rodar(QStringLiteral("bash"), {TBancoDeTeste::pastaFontes() + QStringLiteral("/scripts/create-db.sh"), arquivo},
              {});
        return arquivo;
    }();
    return modelo;
}
} // namespace

TBancoDeTeste::TBancoDeTeste(const QString& sql, const QStringList& scripts)
    : m_pasta(std::make_unique<QTemporaryDir>())
    , m_arquivo(m_pasta->filePath(QStringLiteral("teste.fdb")))
{
    if (!QFile::copy(modeloVazio(), m_arquivo))
        throw TErro(QStringLiteral("não foi possível copiar o banco modelo para %1").arg(m_arquivo));
    QFile::setPermissions(m_arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray dados;
    for (const QString& script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            throw TErro(QStringLiteral("não foi possível ler %1").arg(script));
        dados += f.readAll() + "\nCOMMIT;\n";
    }
    if (!dados.isEmpty() || !sql.isEmpty())
        executar(QString::fromUtf8(dados) + sql);
}

void TBancoDeTeste::executar(const QString& sql) const
{
    rodar(QStringLiteral("isql-fb"),
          {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
           QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_arquivo},
          (sql + QStringLiteral("\nCOMMIT;\n")).toUtf8());
}

QSqlDatabase TBancoDeTeste::abrir(const QString& nomeConexao) const
{
    carregarCliente();
    TParametrosConexao p = TParametrosConexao::padrao();
    p.definir(QStringLiteral("Database"), m_arquivo);
    return p.abrir(nomeConexao);
}

QString TBancoDeTeste::pastaFontes()
{
    return QStringLiteral(VARQUELIN_SOURCE_DIR);
}

void TBancoDeTeste::carregarCliente()
{
    static bool carregado = false;
    if (!carregado) {
        BibliotecaCliente::carregar(QCoreApplication::applicationDirPath());
        carregado = true;
    }
}
