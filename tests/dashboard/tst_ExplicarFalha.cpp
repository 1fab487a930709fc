/*
 * Checks the hint that ExplicarFalha adds to a database failure, by provoking failures on a
 * running Firebird server. One group fails while attaching, through TAberturaConexao, and the
 * other when a statement runs on an attachment that was already open. The caught exception gives a
 * TFalha, and conferir() holds its explanation against the expected hint and against
 * explicacaoPeloTexto(), which judges by the message alone. Both groups depend on initTestCase(),
 * which creates the database and the settings file they read.
 */
#include "ServidorDeTeste.h"
#include "TBancoDeTeste.h"
#include "dashboard/ExplicarFalha.h"
#include "engine/TAberturaConexao.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/TParametros.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
/// What the screen said before the hints were chosen by the codes: the server's English text matched
/// by patterns. Kept here as the witness that every real failure still reads the same on screen.
QString explicacaoPeloTexto(const QString& erro, const QString& banco, const QString& arquivo)
{
    static const QRegularExpression faltando(
        QStringLiteral("(Table|Procedure|Column|Function) unknown"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression semConexao(
        QStringLiteral("(reading|writing) data (from|to) the connection|Unable to complete network request|"
                       "connection (shutdown|lost|rejected)|Connection refused"),
        QRegularExpression::CaseInsensitiveOption);
    // Missing objects are tried first, so a text that matches both patterns gets this hint alone.
    if (faltando.match(erro).hasMatch())
        return erro
            + QStringLiteral("\nO banco de dados %1 não tem uma tabela, coluna ou procedimento que o painel lê. "
                             "Verifique se PATH no arquivo %2 aponta para o banco de dados da fábrica.")
                  .arg(banco, arquivo);
    if (semConexao.match(erro).hasMatch())
        return erro
            + QStringLiteral("\nA conexão com o servidor do banco de dados foi perdida ou recusada. "
                             "O painel tenta de novo a cada atualização e continua mostrando os últimos dados.");
    return erro;
}

// Fragments that conferir() looks for inside the explanation. Each occurs in just one of the two
// hints above, so finding it tells which hint was given.
const QString dicaFalta = QStringLiteral("não tem uma tabela, coluna ou procedimento");
const QString dicaConexao = QStringLiteral("foi perdida ou recusada");
} // namespace

/// The hint under a database failure comes from its codes. Each case is made to fail for real, on the
/// test server, the way the factory's server fails: at start-up (wrapped in the attachment's own text)
/// and under a refresh.
class tst_ExplicarFalha : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, including the test that needs no server.
        if (ServidorDeTeste::endereco().isEmpty())
            QSKIP("no test server (run through ./test)");
        TBancoDeTeste::carregarCliente();
        m_banco = ServidorDeTeste::caminhoNoServidor(QStringLiteral("explicar-falha.fdb"));
        const QString erro = ServidorDeTeste::criarBanco(
            m_banco, QStringLiteral(VARQUELIN_SOURCE_DIR "/tests/common/dados/dois-setores.sql"));
        // criarBanco() reports through its text: empty means that the database was created.
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QFile ini(m_pasta.filePath(QStringLiteral("Varquelin.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The text may stay in the buffer of ini until its destructor closes the file at the end
        // of this function, before a test reads it.
        ini.write("[BANCO_DADOS]\nPATH=" + local().toUtf8() + "\nCHAVE=-1\n");
    }

    void falhaAoConectar_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("senhaCerta");
        QTest::addColumn<QString>("dica");
        const QString servidor = ServidorDeTeste::endereco();
        QTest::newRow("wrong password") << local() << false << QString();
        // The .invalid domain is reserved and has no hosts, so the failure is in looking up the
        // name.
        QTest::newRow("unknown host") << "varquelin-nao-existe.invalid:/banco.fdb" << true << dicaConexao;
        // The form host/port:path selects port 1 of the local machine, and the row relies on
        // nothing listening there.
        QTest::newRow("refused port") << "127.0.0.1/1:/banco.fdb" << true << dicaConexao;
        // As with the wrong password, the server is reached and answers, so the failure is not one
        // of connection and no hint is expected.
        QTest::newRow("missing database file")
            << servidor + u':' + ServidorDeTeste::caminhoNoServidor(QStringLiteral("nao-existe.fdb")) << true
            << QString();
    }

    void falhaAoConectar()
    {
        QFETCH(QString, banco);
        QFETCH(bool, senhaCerta);
        QFETCH(QString, dica);
        const TParametros configuracao(m_pasta.filePath(QStringLiteral("Varquelin.ini")));
        TParametrosConexao p;
        p.banco = banco;
        p.senha = senhaCerta ? QString::fromUtf8(ServidorDeTeste::senha()) : QStringLiteral("errada");
        try {
            TAberturaConexao(configuracao, m_pasta.path()).conectar(p);
            // Without this, a row that attached would pass without checking anything.
            QFAIL("attached");
        } catch (const TErroConexao& e) {
            const TFalha falha = e.falha();
            QCOMPARE(falha.texto, e.texto());
            // Without codes there is no hint, so the rows that expect none would pass for the
            // wrong reason if the codes had been lost on the way.
            QVERIFY2(!falha.codigos.empty(), qPrintable(e.texto()));
            conferir(falha, configuracao, dica);
        }
    }

    void falhaNaAtualizacao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("dica");
        QTest::newRow("missing table") << "tabela" << dicaFalta;
        QTest::newRow("missing procedure") << "procedimento" << dicaFalta;
        QTest::newRow("missing column") << "coluna" << dicaFalta;
        QTest::newRow("connection killed on the server") << "desligada" << dicaConexao;
        QTest::newRow("syntax error") << "sintaxe" << QString();
    }

    void falhaNaAtualizacao()
    {
        QFETCH(QString, caso);
        QFETCH(QString, dica);
        const TParametros configuracao(m_pasta.filePath(QStringLiteral("Varquelin.ini")));
        TParametrosConexao p;
        p.banco = local();
        p.senha = QString::fromUtf8(ServidorDeTeste::senha());
        std::unique_ptr<TConexaoFb> conexao = p.abrir();
        // The attachment asks for its own id, and a second one deletes that row from the
        // monitoring table, which makes the server close the first. The conexao object stays as it
        // was and meets the loss only when it is used below.
        if (caso == QLatin1String("desligada")) {
            const qint64 id
                = TBancoDeTeste::inteiro(*conexao, QStringLiteral("select current_connection from rdb$database"));
            std::unique_ptr<TConexaoFb> outra = p.abrir();
            // Declared after outra, so it is destroyed before the attachment it belongs to.
            TTransacaoFb t = outra->iniciarEscrita();
            outra->executar(t, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(id));
            t.commit();
        }
        // The case "desligada" falls through to the last statement, which is valid, so that only
        // the closed attachment can make it fail.
        const QString sql = caso == QLatin1String("tabela") ? QStringLiteral("select * from NAO_EXISTE")
            : caso == QLatin1String("procedimento")         ? QStringLiteral("select * from NAO_EXISTE_PROC(1)")
            : caso == QLatin1String("coluna")               ? QStringLiteral("select NAO_EXISTE from RDB$DATABASE")
            : caso == QLatin1String("sintaxe")              ? QStringLiteral("select from where")
                                                            : QStringLiteral("select 1 from RDB$DATABASE");
        // Starting the transaction is inside the try because a closed attachment may fail there
        // already, before the statement is sent.
        try {
            TTransacaoFb t = conexao->iniciarLeitura();
            conexao->executar(t, sql);
            QFAIL("the statement ran");
        } catch (const TErro& e) {
            const TFalha falha = e.falha();
            QVERIFY2(!falha.codigos.empty(), qPrintable(e.texto()));
            // The flag must tell a lost attachment from a statement that the server refused: it is
            // true for "desligada" and false in the other rows.
            QCOMPARE(falha.conexaoPerdida, caso == QLatin1String("desligada"));
            conferir(falha, configuracao, dica);
        }
    }

    void semCodigosNaoHaDica()
    {
        // A failure of the program's own (a settings file, a password list) has no codes, whatever its text.
        const TFalha falha { QStringLiteral("Error reading data from the connection. Table unknown"), true, {} };
        // The text matches both patterns of explicacaoPeloTexto() and the flag is set, so the
        // empty list of codes alone must hold the hint back.
        QCOMPARE(ExplicarFalha(falha, QStringLiteral("b"), QStringLiteral("a")), falha.texto);
    }

private:
    QString local() const { return ServidorDeTeste::endereco() + u':' + m_banco; }

    // A failed check returns from this helper but not from its caller, so the tests call it as
    // their last step.
    void conferir(const TFalha& falha, const TParametros& configuracao, const QString& dica)
    {
        // The database named is PATH from the settings, not the one a row tried to reach.
        const QString explicado = ExplicarFalha(falha, configuracao.PATH, configuracao.arquivo());
        qInfo("%s", qPrintable(explicado));
        // The server's own text must come first and unchanged, with the hint only added after it.
        QVERIFY2(explicado.startsWith(falha.texto), qPrintable(explicado));
        if (dica.isEmpty())
            QCOMPARE(explicado, falha.texto);
        else
            QVERIFY2(explicado.contains(dica), qPrintable(explicado));
        // Comparing the whole text also catches a different wording, database or file name, which
        // the search for a fragment lets through.
        QCOMPARE(explicado, explicacaoPeloTexto(falha.texto, configuracao.PATH, configuracao.arquivo()));
    }

    // Holds the settings file for all the tests and is deleted from disk along with the test
    // object.
    QTemporaryDir m_pasta;
    QString m_banco;
};

QTEST_GUILESS_MAIN(tst_ExplicarFalha)
#include "tst_ExplicarFalha.moc"
