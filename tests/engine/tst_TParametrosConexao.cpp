/*
 * Checks the defaults of TParametrosConexao and the connections it opens. One value can open
 * several connections, and a failed opening arrives as a TErro. The tests that call abrir run
 * carregarCliente first.
 */
#include "TBancoDeTeste.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TConexaoFb.h"
#include "core/TErro.h"

#include <QtTest>

class tst_TParametrosConexao : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecordHoldsNoPassword()
    {
        const TParametrosConexao p;
        QVERIFY(p.senha.isEmpty());
        QCOMPARE(p.usuario, QStringLiteral("SYSDBA"));
        QVERIFY(p.banco.isEmpty());
        QCOMPARE(p.segundosLimite, 15);
    }

    void opensSeveralConnectionsFromOneValue()
    {
        // One row in CONFIG makes the count below 1 on either connection, which shows that both
        // reach this database.
        TBancoDeTeste banco(QStringLiteral("INSERT INTO CONFIG (ID_CONFIG) VALUES (1);"));
        TBancoDeTeste::carregarCliente();
        TParametrosConexao p;
        p.banco = banco.arquivo();
        {
            // Both connections are open at the same time; the inner block ends them before banco
            // is destroyed.
            auto a = p.abrir();
            auto b = p.abrir();
            QCOMPARE(TBancoDeTeste::inteiro(*a, QStringLiteral("select count(*) from CONFIG")), 1);
            QCOMPARE(TBancoDeTeste::inteiro(*b, QStringLiteral("select count(*) from CONFIG")), 1);
        }
    }

    void openFailureCarriesTheServersText()
    {
        TBancoDeTeste::carregarCliente();
        TParametrosConexao p;
        p.banco = QStringLiteral("/nao-existe/banco.fdb");
        try {
            p.abrir();
            QFAIL("opened a file that does not exist");
        } catch (const TErro& e) {
            // The path must be in the message, so that the user can see which database failed.
            QVERIFY2(e.texto().contains(QStringLiteral("/nao-existe/banco.fdb")), qPrintable(e.texto()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TParametrosConexao)
#include "tst_TParametrosConexao.moc"
