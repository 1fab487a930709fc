#pragma once

#include "firebird/TConexaoFb.h"
#include "firebird/TValorFb.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

/// A fresh Firebird database file for one test case, made from the schema in use plus a few lines
/// of data that show the rule under test. The file lives in a temporary folder that goes with
/// the object. Statements run through isql-fb; a failing one throws TErro with isql's output.
///
/// The schema is ours (db/schema.sql) unless VARQUELIN_TEST_ESQUEMA=outra chooses another factory's
/// (db/outra-fabrica.sql, its ordered quantities of the type VARQUELIN_TEST_QTDE, default DOUBLE
/// PRECISION). Fixture SQL is always written for ours: every statement that loads data goes through
/// Traduzir first.
class TBancoDeTeste
{
public:
    enum class Esquema
    {
        Nosso,
        OutraFabrica,
    };
    static Esquema esquema();
    /// The other factory's quantity type (empty with ours).
    static QString tipoQuantidade();
    /// Fixture SQL written for db/schema.sql, rewritten for the schema in use (db/outra-fabrica.sed).
    static QString Traduzir(const QString& sql);
    /// The options of scripts/create-db.sh and scripts/test-server.sh createdb for the schema in use.
    static QStringList opcoesEsquema();
    /// The schema's statements, as scripts/create-db.sh runs them.
    static QByteArray textoEsquema();

    /// `sql`: UTF-8 statements run after the schema (each ended by ';'); `scripts`: extra script files.
    explicit TBancoDeTeste(const QString& sql = {}, const QStringList& scripts = {});
    /// A database whose default character set is `conjunto` (NONE, WIN1252, UTF8, ...). With NONE the
    /// texts are stored as Windows-1252 bytes, as a factory database that began on Windows holds them.
    static std::unique_ptr<TBancoDeTeste> comConjunto(const QString& conjunto, const QString& sql);

    const QString& arquivo() const { return m_arquivo; }
    /// Runs more statements (committed) on the file, translated.
    void executar(const QString& sql) const;
    /// Attaches to the file through the embedded engine.
    std::unique_ptr<TConexaoFb> abrir() const;

    /// Runs `sql` (translated) on `conexao` in a transaction of its own, committed.
    static void executar(TConexaoFb& conexao, const QString& sql);
    /// Every row of `sql` (`?` parameters from `parametros`) in a read-only transaction of its own.
    static std::vector<std::vector<TValorFb>> linhas(
        TConexaoFb& conexao, const QString& sql, const std::vector<TValorFb>& parametros = {});
    /// The first column of the first row as a whole number (-1 when there is no row).
    static qint64 inteiro(TConexaoFb& conexao, const QString& sql, const std::vector<TValorFb>& parametros = {});

    /// The repository's folder (for db/ and scripts/).
    static QString pastaFontes();
    /// Runs `programa` (isql-fb, sed, bash) under a UTF-8 locale with `entrada` on its standard input and
    /// returns its output; throws TErro with that output when it fails or isql reports a failed statement.
    static QByteArray Rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada);
    /// Loads the client library beside the test executable once per process.
    static void carregarCliente();

private:
    struct TSemModelo
    {
    };
    explicit TBancoDeTeste(TSemModelo);

    std::unique_ptr<QTemporaryDir> m_pasta;
    QString m_arquivo;
};
