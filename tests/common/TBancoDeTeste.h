#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

/// A fresh Firebird database file for one test case, made from db/schema.sql plus a few lines
/// of data that show the rule under test. The file lives in a temporary folder that goes with
/// the object. Statements run through isql-fb; a failing one throws TErro with isql's output.
class TBancoDeTeste
{
public:
    /// `sql`: UTF-8 statements run after the schema (each ended by ';'); `scripts`: extra script files.
    explicit TBancoDeTeste(const QString& sql = {}, const QStringList& scripts = {});

    const QString& arquivo() const { return m_arquivo; }
    /// Runs more statements (committed) on the file.
    void executar(const QString& sql) const;
    /// Opens an embedded connection to the file under the given connection name.
    QSqlDatabase abrir(const QString& nomeConexao) const;

    /// The repository's folder (for db/ and scripts/).
    static QString pastaFontes();
    /// Loads the client library beside the test executable once per process.
    static void carregarCliente();

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
    QString m_arquivo;
};
