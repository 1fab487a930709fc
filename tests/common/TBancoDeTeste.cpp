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

TBancoDeTeste::TBancoDeTeste(const QString& sql, const QStringList& scripts)
    : m_pasta(std::make_unique<QTemporaryDir>())
    , m_arquivo(m_pasta->filePath(QStringLiteral("teste.fdb")))
{
    QStringList argumentos{pastaFontes() + QStringLiteral("/scripts/create-db.sh"), m_arquivo};
    argumentos += scripts;
    rodar(QStringLiteral("bash"), argumentos, {});
    if (!sql.isEmpty())
        executar(sql);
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
