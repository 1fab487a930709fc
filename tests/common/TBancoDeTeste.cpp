/*
 * Builds throwaway Firebird files for tests and runs SQL on them, through isql-fb child processes
 * or through the program's own connection layer. The usual constructor copies an empty model file
 * made once per process, then loads the fixtures; comConjunto creates its file from nothing, since
 * the model has one fixed character set. Fixture SQL is rewritten by Traduzir at the point where
 * it is run, so callers pass it untranslated. The schema choice is cached on first use, so its
 * environment variable has to be set before that.
 */
#include "TBancoDeTeste.h"

#include "core/TErro.h"
#include "core/Windows1252.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TClienteFb.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {
QByteArray rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess p;
    // With stderr merged in, isql's error text reaches both the search for "Statement failed" and
    // the message of the TErro.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // isql drops accented letters from its input under a C/POSIX locale.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        throw TErro(QStringLiteral("não foi possível executar %1").arg(programa));
    p.write(entrada);
    // Closing the channel gives the program its end of input; isql and sed would otherwise go on
    // waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(120'000);
    const QString saida = QString::fromUtf8(p.readAll());
    // The text search catches a failed statement even when isql still exits with 0, as it can when
    // run without -bail.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || saida.contains(QLatin1String("Statement failed")))
        throw TErro(QStringLiteral("%1 falhou:\n%2").arg(programa, saida));
    return saida.toUtf8();
}
} // namespace

namespace {
/// Creating a database costs seconds; copying the schema-only file made once per process does not.
/// A process sees one schema, so one model serves every case.
const QString& modeloVazio()
{
    // Static, so the folder outlives every copy made from the model and is removed at process
    // exit. If the script below throws, `modelo` stays uninitialised and the next call tries
    // again.
    static QTemporaryDir pasta;
    static const QString modelo = [] {
        const QString arquivo = pasta.filePath(QStringLiteral("modelo.fdb"));
        rodar(QStringLiteral("bash"),
            QStringList { TBancoDeTeste::pastaFontes() + QStringLiteral("/scripts/create-db.sh") }
                + TBancoDeTeste::opcoesEsquema() + QStringList { arquivo },
            {});
        return arquivo;
    }();
    return modelo;
}

QString nomeDoEsquema()
{
    return TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso ? QStringLiteral("nosso")
                                                                     : QStringLiteral("outra");
}
} // namespace

TBancoDeTeste::TBancoDeTeste(const QString& sql, const QStringList& scripts)
    : m_pasta(std::make_unique<QTemporaryDir>())
    , m_arquivo(m_pasta->filePath(QStringLiteral("teste.fdb")))
{
    if (!QFile::copy(modeloVazio(), m_arquivo))
        throw TErro(QStringLiteral("não foi possível copiar o banco modelo para %1").arg(m_arquivo));
    // QFile::copy carries the model's permissions over; this makes the copy writable by its owner
    // whatever they were.
    QFile::setPermissions(m_arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray dados;
    for (const QString& script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            throw TErro(QStringLiteral("não foi possível ler %1").arg(script));
        // Each script is committed before the next one starts. The newline in front keeps COMMIT
        // off a last line that has no line end.
        dados += f.readAll() + "\nCOMMIT;\n";
    }
    // executar translates.
    if (!dados.isEmpty() || !sql.isEmpty())
        executar(QString::fromUtf8(dados) + sql);
}

// Only reserves the path: no file exists there until comConjunto has isql create it.
TBancoDeTeste::TBancoDeTeste(TSemModelo)
    : m_pasta(std::make_unique<QTemporaryDir>())
    , m_arquivo(m_pasta->filePath(QStringLiteral("teste.fdb")))
{
}

std::unique_ptr<TBancoDeTeste> TBancoDeTeste::comConjunto(const QString& conjunto, const QString& sql)
{
    // A plain `new`, because std::make_unique cannot reach the private constructor.
    std::unique_ptr<TBancoDeTeste> banco(new TBancoDeTeste(TSemModelo {}));
    rodar(QStringLiteral("isql-fb"), { QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA") },
        QStringLiteral("SET SQL DIALECT 3; CREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET %2;\n")
            .arg(banco->m_arquivo, conjunto)
            .toUtf8());
    // A NONE database is kept by programs that attach with no set, so its procedures' literals are
    // NONE too; compiled over UTF8 they would be UTF8, and an accented code put into their dynamic SQL
    // would then be a malformed string.
    const QString conjuntoDoEsquema = conjunto.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("NONE")
        : QStringLiteral("UTF8");
    // A second isql run, attached to the file just created. The schema text is already that of the
    // schema in use, so it skips Traduzir.
    rodar(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), conjuntoDoEsquema,
            QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco->m_arquivo },
        textoEsquema() + "\nCOMMIT;\n");
    // In a NONE database the data go through the program's own layer, which sends each statement in
    // the database's default set: the texts are stored as the Windows-1252 bytes a Windows program
    // wrote. Elsewhere isql says it sends UTF-8, so that the server converts each text to its column's
    // own set (the other factory keeps its sector names in ISO8859_1 whatever the default).
    // Either way the statements are those that ";\n" separates, the last one's ';' optional.
    if (conjuntoDoEsquema != QLatin1String("NONE")) {
        // Puts back the separators that split removes: "A;\nB" gives "A" and "B", which become
        // "A;\n" and "B;\n". A last "B;" keeps its own ';' and gains only the line end.
        QString script;
        for (const QString& comando : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (const QString c = comando.trimmed(); !c.isEmpty())
                script += c + (c.endsWith(u';') ? QStringLiteral("\n") : QStringLiteral(";\n"));
        // Passed untranslated, because executar translates; doing it here as well would run the
        // sed script twice.
        banco->executar(script);
        return banco;
    }
    auto conexao = banco->abrir();
    TTransacaoFb t = conexao->iniciarEscrita();
    // Translated here because this loop calls the connection directly and not this class's
    // executar. The statements share one transaction, committed once after the last.
    for (const QString& comando : Traduzir(sql).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!comando.trimmed().isEmpty())
            conexao->executar(t, comando);
    t.commit();
    return banco;
}

void TBancoDeTeste::executar(const QString& sql) const
{
    // `sql` has to end its last statement with ';', or the appended COMMIT would be read as part
    // of it. With -bail isql stops at the first failure and does not reach that COMMIT.
    rodar(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
            QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_arquivo },
        (Traduzir(sql) + QStringLiteral("\nCOMMIT;\n")).toUtf8());
}

std::unique_ptr<TConexaoFb> TBancoDeTeste::abrir() const
{
    carregarCliente();
    TParametrosConexao p;
    p.banco = m_arquivo;
    return p.abrir();
}

void TBancoDeTeste::executar(TConexaoFb& conexao, const QString& sql)
{
    // The text goes to the connection in one call, not split at ';' as a script would be.
    TTransacaoFb t = conexao.iniciarEscrita();
    conexao.executar(t, Traduzir(sql));
    t.commit();
}

TBancoDeTeste::Esquema TBancoDeTeste::esquema()
{
    static const Esquema escolhido = [] {
        const QString nome = qEnvironmentVariable("VARQUELIN_TEST_ESQUEMA");
        if (nome.isEmpty() || nome == QLatin1String("nosso"))
            return Esquema::Nosso;
        if (nome == QLatin1String("outra"))
            return Esquema::OutraFabrica;
        // An unknown name ends the process, so a misspelt setting cannot pass for a run of either
        // schema. qFatal does not return, hence no value after it.
        qFatal("VARQUELIN_TEST_ESQUEMA=%s: nosso ou outra", qPrintable(nome));
    }();
    return escolhido;
}

QString TBancoDeTeste::tipoQuantidade()
{
    if (esquema() == Esquema::Nosso)
        return {};
    const QString tipo = qEnvironmentVariable("VARQUELIN_TEST_QTDE");
    return tipo.isEmpty() ? QStringLiteral("DOUBLE PRECISION") : tipo;
}

QString TBancoDeTeste::Traduzir(const QString& sql)
{
    // With our schema, or nothing to translate, no sed process is started.
    if (esquema() == Esquema::Nosso || sql.isEmpty())
        return sql;
    return QString::fromUtf8(rodar(QStringLiteral("sed"),
        { QStringLiteral("-f"), pastaFontes() + QStringLiteral("/db/outra-fabrica.sed") }, sql.toUtf8()));
}

QStringList TBancoDeTeste::opcoesEsquema()
{
    QStringList opcoes { QStringLiteral("--schema"), nomeDoEsquema() };
    // By default this adds "--quantity-type" and "DOUBLE PRECISION"; the type stays one argument
    // despite its space, as no shell splits the list.
    if (esquema() == Esquema::OutraFabrica)
        opcoes << QStringLiteral("--quantity-type") << tipoQuantidade();
    return opcoes;
}

QByteArray TBancoDeTeste::textoEsquema()
{
    // The word "esquema" fills $0, so the library's path is $1, the schema's name $2 and the
    // quantity type $3, an empty string with ours.
    return rodar(QStringLiteral("bash"),
        { QStringLiteral("-c"), QStringLiteral(". \"$1\" && esquema_texto \"$2\" \"$3\""), QStringLiteral("esquema"),
            pastaFontes() + QStringLiteral("/scripts/schema-lib.sh"), nomeDoEsquema(), tipoQuantidade() },
        {});
}

std::vector<std::vector<TValorFb>> TBancoDeTeste::linhas(
    TConexaoFb& conexao, const QString& sql, const std::vector<TValorFb>& parametros)
{
    // `sql` runs as written, without Traduzir, so it must already suit the schema in use. The
    // inner block destroys the cursor and the command before the transaction is committed.
    std::vector<std::vector<TValorFb>> resultado;
    TTransacaoFb t = conexao.iniciarLeitura();
    {
        TComandoFb comando = conexao.preparar(t, sql);
        for (size_t i = 0; i < parametros.size(); ++i)
            comando.definir(static_cast<int>(i), parametros[i]);
        TCursorFb cursor = comando.abrir(t);
        while (cursor.proxima()) {
            std::vector<TValorFb> linha;
            for (int c = 0; c < cursor.colunas(); ++c)
                linha.push_back(cursor.valor(c));
            resultado.push_back(std::move(linha));
        }
    }
    t.commit();
    return resultado;
}

qint64 TBancoDeTeste::inteiro(TConexaoFb& conexao, const QString& sql, const std::vector<TValorFb>& parametros)
{
    const auto l = linhas(conexao, sql, parametros);
    // -1 also stands for a first value that is neither a qint64 nor a TNumeroFb, so a test
    // expecting -1 cannot tell these cases apart. A TNumeroFb is rounded to a whole number.
    if (l.empty() || l.front().empty())
        return -1;
    const TValorFb& v = l.front().front();
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        return n->arredondado();
    return -1;
}

QByteArray TBancoDeTeste::Rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada)
{
    return rodar(programa, argumentos, entrada);
}

QString TBancoDeTeste::pastaFontes()
{
    // Fixed when the tests are compiled: the source folder must still be at that path when they
    // run.
    return QStringLiteral(VARQUELIN_SOURCE_DIR);
}

void TBancoDeTeste::carregarCliente()
{
    static bool carregado = false;
    if (!carregado) {
        // Needs a QCoreApplication to exist, for its folder. The flag is set only after the load
        // returns, so one that throws is tried again at the next call.
        TClienteFb::carregar(QCoreApplication::applicationDirPath());
        carregado = true;
    }
}
