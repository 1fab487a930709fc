/*
 * Writes one SETORES line to a settings file, lets TParametros read it back, and passes the value
 * through TFiltros to LinhasConsulta. A row expects either an exact condition line or, when its
 * condition is empty, a TErro that names SETORES. No database is involved.
 */
#include "engine/TComandosDistribuicao.h"
#include "engine/TFiltros.h"
#include "core/TErro.h"
#include "settings/TParametros.h"

#include <QTemporaryDir>
#include <QtTest>

/// A sector list from the settings file's line to the condition the statement sends: the file's
/// enclosing quotes, the items, the empty ones, and a list of nothing but empty items.
class tst_TComandosDistribuicao_Setores : public QObject
{
    Q_OBJECT

private slots:
    void fromTheSettingsLineToTheStatement_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("condicao"); // empty: the statement is refused
        QTest::addColumn<bool>("aviso");
        QTest::newRow("quoted items") << QByteArray("SETORES=\"01\",\"02\"") << " AND S.COD_SE in ('01', '02')"
                                      << false;
        QTest::newRow("quoted value") << QByteArray("SETORES=\"01, 02\"") << " AND S.COD_SE in ('01', '02')" << false;
        // The one row with a warning: 01,,02 still gives both sectors, but the reader reports the
        // empty item.
        QTest::newRow("empty item among real ones")
            << QByteArray("SETORES=01,,02") << " AND S.COD_SE in ('01', '02')" << true;
        // Not the same as having no list, which merely omits the condition. Here a list was given
        // and nothing is left of it, so the statement is refused.
        QTest::newRow("only empty items") << QByteArray("SETORES=,,,") << "" << false;
        QTest::newRow("quoted item with a space, then a quote inside an item")
            << QByteArray("SETORES=\"A B\",X'Y") << " AND S.COD_SE in ('A B', 'X''Y')" << false;
    }

    void fromTheSettingsLineToTheStatement()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, condicao);
        QFETCH(bool, aviso);
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("Varquelin.ini"));
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("[CONFIG]\n" + linha + "\n");
        // Closing flushes the bytes, so TParametros reads the complete file.
        arquivo.close();
        const TParametros p(caminho);
        QCOMPARE(p.Avisos().size(), aviso ? 1 : 0);

        TFiltros filtros;
        filtros.Setores = p.SETORES;
        try {
            const QStringList linhas = TComandosDistribuicao::LinhasConsulta(filtros, QStringLiteral("A"));
            // Reached when nothing was thrown, so a row that expects a refusal fails here; the
            // catch block covers the opposite mistake.
            QVERIFY2(!condicao.isEmpty(), qPrintable(linhas.join(u'\n')));
            QVERIFY2(linhas.contains(condicao), qPrintable(linhas.join(u'\n')));
        } catch (const TErro& erro) {
            QVERIFY2(condicao.isEmpty(), qPrintable(erro.texto()));
            QVERIFY2(erro.texto().contains(QStringLiteral("SETORES")), qPrintable(erro.texto()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TComandosDistribuicao_Setores)
#include "tst_TComandosDistribuicao_Setores.moc"
