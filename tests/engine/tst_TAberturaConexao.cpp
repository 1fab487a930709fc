/*
 * Checks how a database connection is opened from a program folder: the settings give a path and a
 * password number, the list turns the number into a password, the client library is loaded, and
 * the database is attached last. Each case builds a temporary folder, reads its settings into
 * TParametros and passes both to TAberturaConexao. Leaving a file out decides which step fails.
 * The callback given to abrir shows whether the library step was reached.
 */
#include "TBancoDeTeste.h"
#include "engine/TAberturaConexao.h"
#include "firebird/TConexaoFb.h"
#include "settings/TParametros.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

/// A program folder of its own: the settings file, and the password list and client library only
/// when asked for.
class TPastaPrograma
{
public:
    // With path X and chave 2 the file holds a [BANCO_DADOS] section with PATH=X and CHAVE=2. The
    // password list and the library stay absent until comSenhas and comCliente are called, so call
    // them before opening.
    TPastaPrograma(const QString& path, int chave)
    {
        escrever(QStringLiteral("Varquelin.ini"),
            QStringLiteral("[BANCO_DADOS]\nPATH=%1\nCHAVE=%2\n").arg(path).arg(chave).toUtf8(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void comSenhas()
    {
        escrever(
            QStringLiteral("Varquelin.senhas"), "1=um\n2=dois\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Links the library that lies beside the test executable instead of copying it. The link's own
    // path, inside this folder, is the one abrir must report.
    void comCliente()
    {
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libfbclient.so.2"),
            m_pasta.filePath(QStringLiteral("libfbclient.so.2")));
    }
    QString pasta() const { return m_pasta.path(); }
    QString configuracao() const { return m_pasta.filePath(QStringLiteral("Varquelin.ini")); }

private:
    // QVERIFY returns from this helper alone, so a failed open is recorded as a failure while the
    // calling case goes on.
    void escrever(const QString& nome, const QByteArray& conteudo, QFileDevice::Permissions permissoes)
    {
        QFile f(m_pasta.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        f.setPermissions(permissoes);
    }

    // Removed with its contents when the object goes, so the object must outlive whatever still
    // uses the folder.
    QTemporaryDir m_pasta;
};

class tst_TAberturaConexao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TBancoDeTeste::carregarCliente(); }

    void recordFromTheSettings_data()
    {
        QTest::addColumn<int>("chave");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<QString>("senha");
        QTest::newRow("CHAVE=2: entry 2 of the list") << 2 << true << "dois";
        QTest::newRow("CHAVE=-1: no password, the list is not read") << -1 << false << "";
    }

    void recordFromTheSettings()
    {
        QFETCH(int, chave);
        QFETCH(bool, lista);
        QFETCH(QString, senha);
        // This case asks for the record and does not call abrir, so the host in the path need not
        // exist.
        TPastaPrograma programa(QStringLiteral("servidor:/dados/fabrica.fdb"), chave);
        if (lista)
            programa.comSenhas();
        const TParametros configuracao(programa.configuracao());
        const TAberturaConexao abertura(configuracao, programa.pasta());
        QCOMPARE(abertura.arquivoSenhas(), programa.pasta() + QStringLiteral("/Varquelin.senhas"));
        const TParametrosConexao p = abertura.parametros();
        QCOMPARE(p.banco, QStringLiteral("servidor:/dados/fabrica.fdb"));
        // The settings written by TPastaPrograma name no user, so this value is filled in without
        // them.
        QCOMPARE(p.usuario, QStringLiteral("SYSDBA"));
        QCOMPARE(p.senha, senha);
    }

    /// The password comes first, then the client library: what fails first is what the screen says.
    void stepsFailInOrder_data()
    {
        QTest::addColumn<bool>("lista");
        QTest::addColumn<QString>("nomeado");
        // Here the library is missing as well. An error that names the list therefore proves that
        // the password step runs first.
        QTest::newRow("no password list") << false << "Varquelin.senhas";
        QTest::newRow("no client library") << true << "libfbclient.so.2";
    }

    void stepsFailInOrder()
    {
        QFETCH(bool, lista);
        QFETCH(QString, nomeado);
        TPastaPrograma programa(QStringLiteral("/nao-existe/banco.fdb"), 1);
        if (lista)
            programa.comSenhas();
        const TParametros configuracao(programa.configuracao());
        int carregado = 0;
        // The database does not exist either, so a TErroConexao would mean that both earlier steps
        // had let the missing file pass. That is why it fails the case here, while another TErro
        // must give the full path of the missing file.
        try {
            TAberturaConexao(configuracao, programa.pasta()).abrir([&](const QString&) { ++carregado; });
            QFAIL("opened without a password list or client library");
        } catch (const TErroConexao& e) {
            QFAIL(qPrintable(QStringLiteral("reached the attachment: ") + e.texto()));
        } catch (const TErro& e) {
            QVERIFY2(e.texto().contains(programa.pasta() + u'/' + nomeado), qPrintable(e.texto()));
        }
        // In both rows the opening stops before a library is loaded, so the callback must not have
        // run.
        QCOMPARE(carregado, 0);
    }

    void opensAndNamesTheClientLibrary()
    {
        TBancoDeTeste banco(QStringLiteral("INSERT INTO CONFIG (ID_CONFIG) VALUES (1);"));
        TPastaPrograma programa(banco.arquivo(), 2);
        programa.comSenhas();
        programa.comCliente();
        const TParametros configuracao(programa.configuracao());
        QStringList carregados;
        TAberturaConexao::TAberta aberta
            = TAberturaConexao(configuracao, programa.pasta()).abrir([&](const QString& arquivo) {
                  carregados << arquivo;
              });
        // Comparing the whole list checks the count too: one call, with the full path.
        QCOMPARE(carregados, QStringList { programa.pasta() + QStringLiteral("/libfbclient.so.2") });
        QCOMPARE(aberta.parametros.banco, banco.arquivo());
        QCOMPARE(aberta.parametros.senha, QStringLiteral("dois"));
        QVERIFY(aberta.conexao);
        // Reads back the single row inserted above, which shows that the connection is usable and
        // leads to this database.
        QCOMPARE(TBancoDeTeste::inteiro(*aberta.conexao, QStringLiteral("select count(*) from CONFIG")), 1);
    }

    void failureNamesTheDatabaseAndTheSettings()
    {
        // CHAVE=-1 needs no password list, so with the library in place the attachment is the step
        // that fails.
        TPastaPrograma programa(QStringLiteral("/nao-existe/banco.fdb"), -1);
        programa.comCliente();
        const TParametros configuracao(programa.configuracao());
        try {
            TAberturaConexao(configuracao, programa.pasta()).abrir();
            QFAIL("opened a file that does not exist");
        } catch (const TErroConexao& e) {
            // The full message names the path in its own first line, so the cause is checked
            // separately.
            QVERIFY2(e.causa().contains(QStringLiteral("/nao-existe/banco.fdb")), qPrintable(e.causa()));
            // The two-argument arg replaces both markers in one pass, so a percent sign inside the
            // server's text is not taken for a marker.
            QCOMPARE(e.texto(),
                QStringLiteral("Não foi possível conectar ao banco de dados /nao-existe/banco.fdb:\n%1\n"
                               "Verifique PATH e CHAVE na seção [BANCO_DADOS] do arquivo %2.")
                    .arg(e.causa(), programa.configuracao()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TAberturaConexao)
#include "tst_TAberturaConexao.moc"
