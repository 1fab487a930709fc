/*
 * Creates a database with the other factory's schema in a chosen character set, whichever schema
 * the test run selects. The constructor does all the building in one bash command, and abrir then
 * attaches as often as needed.
 */
#include "TBancoOutraFabrica.h"

#include "TBancoDeTeste.h"
#include "core/TErro.h"
#include "engine/TParametrosConexao.h"

#include <QFile>
#include <QProcess>

TBancoOutraFabrica::TBancoOutraFabrica(const QString& conjunto, const QString& sql)
    : m_arquivo(m_pasta.filePath(QStringLiteral("outra.fdb")))
{
    const QString dados = m_pasta.filePath(QStringLiteral("dados.sql"));
    QFile f(dados);
    if (!f.open(QIODevice::WriteOnly))
        throw TErro(QStringLiteral("não foi possível escrever %1").arg(dados));
    f.write(sql.toUtf8());
    // Closing flushes the buffered SQL to disk before sed reads the file.
    f.close();
    const QString fontes = TBancoDeTeste::pastaFontes();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // "bash" fills $0, so $1 is the source folder, $2 the data file, $3 the character set and $4
    // the database. The && keeps create-db.sh from running on a failed translation.
    p.start(QStringLiteral("bash"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "sed -f \"$1/db/outra-fabrica.sed\" \"$2\" > \"$2.convertido\" && \"$1/scripts/create-db.sh\" "
                "--charset \"$3\" --no-schema \"$4\" \"$1/db/outra-fabrica.sql\" \"$2.convertido\""),
            QStringLiteral("bash"), fontes, dados, conjunto, m_arquivo });
    p.waitForFinished(120'000);
    const QString saida = QString::fromUtf8(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || saida.contains(QLatin1String("Statement failed")))
        throw TErro(QStringLiteral("create-db.sh falhou:\n%1").arg(saida));
    QFile::setPermissions(m_arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::unique_ptr<TConexaoFb> TBancoOutraFabrica::abrir(const QString& conjunto) const
{
    TBancoDeTeste::carregarCliente();
    TParametrosConexao p;
    p.banco = m_arquivo;
    // The connection's set is chosen apart from the one the database was created with, so the two
    // may differ.
    p.conjunto = conjunto;
    return p.abrir();
}
