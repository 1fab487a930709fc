#include "TBancoDeTeste.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TConexaoFb.h"
#include "core/TErro.h"

#include <QtTest>

class tst_TParametrosConexao : public QObject
{
    Q_OBJECT

private slots:
    void storedListHoldsNoPassword()
    {
        const TParametrosConexao p = TParametrosConexao::padrao();
        QVERIFY(!p.valor(QStringLiteral("Password")));
        QCOMPARE(p.valor(QStringLiteral("user_name")), QStringLiteral("SYSDBA"));
        QCOMPARE(p.linhas().first(), QStringLiteral("DriverName=DevartInterBase"));
    }

    void namesIgnoreCaseAndEmptyRemoves()
    {
        TParametrosConexao p = TParametrosConexao::padrao();
        const qsizetype linhas = p.linhas().size();
        p.definir(QStringLiteral("Database"), QStringLiteral("/dados/fabrica.fdb"));
        QCOMPARE(p.linhas().size(), linhas);
        QVERIFY(p.linhas().contains(QStringLiteral("DataBase=/dados/fabrica.fdb")));
        QVERIFY(!p.linhas().join(u'\n').contains(QStringLiteral("Database Name")));

        p.definir(QStringLiteral("Password"), QStringLiteral("x"));
        QCOMPARE(p.linhas().size(), linhas + 1);
        p.definir(QStringLiteral("PASSWORD"), QString());
        QCOMPARE(p.linhas().size(), linhas);
        QVERIFY(!p.valor(QStringLiteral("Password")));

        p.definir(QStringLiteral("Database"), QString());
        QVERIFY(!p.valor(QStringLiteral("DataBase")));
    }

    void opensSeveralConnectionsFromOneValue()
    {
        TBancoDeTeste banco(QStringLiteral("INSERT INTO CONFIG (ID_CONFIG) VALUES (1);"));
        TBancoDeTeste::carregarCliente();
        TParametrosConexao p = TParametrosConexao::padrao();
        p.definir(QStringLiteral("Database"), banco.arquivo());
        {
            auto a = p.abrir();
            auto b = p.abrir();
            QCOMPARE(TBancoDeTeste::inteiro(*a, QStringLiteral("select count(*) from CONFIG")), 1);
            QCOMPARE(TBancoDeTeste::inteiro(*b, QStringLiteral("select count(*) from CONFIG")), 1);
        }
    }

    void openFailureCarriesTheDriversText()
    {
        TBancoDeTeste::carregarCliente();
        TParametrosConexao p = TParametrosConexao::padrao();
        p.definir(QStringLiteral("Database"), QStringLiteral("/nao-existe/banco.fdb"));
        try {
            p.abrir();
            QFAIL("opened a file that does not exist");
        } catch (const TErro& e) {
            QVERIFY2(e.texto().contains(QStringLiteral("/nao-existe/banco.fdb")), qPrintable(e.texto()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TParametrosConexao)
#include "tst_TParametrosConexao.moc"
