/*
 * Follows parts of pairs from a Firebird table through the sector engine to the page, the CSV
 * exports and the web JSON. A data row picks the SQL type of QTPED_IT, fabrica() puts that type
 * into the script that fills the database, and filtros() gives the period to read. One engine
 * result then feeds the page, the summary and the web snapshot, built for the same reference day,
 * so one table of expected texts serves both the page and the JSON.
 */
#include "TBancoDeTeste.h"
#include "TRelatorMudo.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"
#include "web/TInstantaneoWeb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Sector 01, sole SOLADO BORRACHA. PG1: three tickets of 0.15, 1.15 and 0.2 pairs, overdue on 14/12 (1.5
// pairs, shown 2; summed as doubles 1.4999999999999998, shown 1). PG2: 65.005 pairs, of which ticket F5's
// 2.5 are done in 01, due on 15/12: 62.505 pending (shown 63) and 2.5 produced (shown 3; as doubles
// 2.4999999999999929, shown 2).
QString fabrica(const QString& tipoQuantidade)
{
    // The table is made again because its column type is what varies between runs. Firebird lets
    // statements use a new table only once its creation is committed, hence the COMMIT before the
    // inserts.
    return QStringLiteral(R"(
DROP TABLE ITENSPVGRADE;
CREATE TABLE ITENSPVGRADE (PEDIDO_IT INTEGER NOT NULL, ITEM_IT SMALLINT NOT NULL, TAMANHO_IT SMALLINT NOT NULL,
    QTPED_IT %1);
COMMIT;
INSERT INTO CONFIG VALUES (1, 'Fábrica');
INSERT INTO PARAM VALUES ('GERAR_FICHA_PRODUCAO', 'TIPO_PEDIDO_AMOSTRA', 'AM');
INSERT INTO SETOR VALUES ('01', 'CORTE');
INSERT INTO MPRIMA VALUES ('S1', 'Solado de borracha', 'SOLADO BORRACHA', 'SOL', 'SB1');
INSERT INTO PRODUTO_MPRIMA VALUES ('P1', 'S1', 1);
INSERT INTO PEDVENDA VALUES (100, 'NO', '2026-12-01', 'Cliente');
INSERT INTO ITENSPV VALUES (100, 1, 'PG1', 'F1', 'P1', 'A');
INSERT INTO ITENSPV VALUES (100, 2, 'PG1', 'F2', 'P1', 'A');
INSERT INTO ITENSPV VALUES (100, 3, 'PG1', 'F3', 'P1', 'A');
INSERT INTO ITENSPV VALUES (100, 4, 'PG2', 'F4', 'P1', 'A');
INSERT INTO ITENSPV VALUES (100, 5, 'PG2', 'F5', 'P1', 'A');
INSERT INTO ITENSPVGRADE VALUES (100, 1, 34, 0.15);
INSERT INTO ITENSPVGRADE VALUES (100, 2, 34, 1.15);
INSERT INTO ITENSPVGRADE VALUES (100, 3, 34, 0.2);
INSERT INTO ITENSPVGRADE VALUES (100, 4, 34, 62.505);
INSERT INTO ITENSPVGRADE VALUES (100, 5, 34, 2.5);
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG1', '01', '2026-12-14');
INSERT INTO PRODUCAO_SETOR_PREV VALUES ('PG2', '01', '2026-12-15');
INSERT INTO PRODUCAO_SETOR VALUES ('PG2', 'F5', '01', '2026-12-15 10:00:00');
)")
        .arg(tipoQuantidade);
}

TFiltros filtros()
{
    // GrupoMPrima matches the 'SOL' of the MPRIMA row, and the period from 10 to 20 December takes
    // in both due dates, 14 and 15.
    TFiltros f;
    f.Terceiros = QStringLiteral("N");
    f.GrupoMPrima = QStringLiteral("SOL");
    f.TipoServico = QStringLiteral("P");
    f.DataSaidaInicial = TDataHora::deData(QDate(2026, 12, 10));
    f.DataSaidaFinal = TDataHora::deData(QDate(2026, 12, 20));
    return f;
}

QStringList textos(const QJsonValue& linha)
{
    // A value that is no object or has no "textos" gives an empty list, so a missing row fails in
    // the caller's comparison.
    QStringList t;
    for (const QJsonValue& v : linha.toObject().value(QStringLiteral("textos")).toArray())
        t << v.toString();
    return t;
}
} // namespace

/// Parts of pairs from the database to every face: the engine's exact sums, the page's cells, program totals,
/// TOTAL row and summary, the CSV files and the web JSON, each rounded once from the exact value.
class tst_QuantidadesExatas : public QObject
{
    Q_OBJECT

private slots:
    // Texts formatted through the default locale must not depend on the machine that runs the
    // test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void daLinhaATela_data();
    void daLinhaATela();

private:
    QTemporaryDir m_trace;
};

void tst_QuantidadesExatas::daLinhaATela_data()
{
    // Both rows expect the same texts: values such as 0.15 have no exact double, and a DOUBLE
    // PRECISION column must still give exact sums.
    QTest::addColumn<QString>("tipoQuantidade");
    QTest::newRow("NUMERIC(15,3)") << "NUMERIC(15,3)";
    QTest::newRow("DOUBLE PRECISION") << "DOUBLE PRECISION";
}

void tst_QuantidadesExatas::daLinhaATela()
{
    QFETCH(QString, tipoQuantidade);
    // Locals are destroyed in reverse order: the engine first, then its connection, then the
    // database.
    TBancoDeTeste banco(fabrica(tipoQuantidade));
    auto conexao = banco.abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*conexao, m_trace.path());
    TRelatorMudo relator;
    const TResultadoDistribuicao r = dm.GerarDados(filtros(), relator);
    QCOMPARE(r.setores.size(), size_t(1));
    // A reference into r, which has to stay alive and unchanged while corte is used.
    const TSetor& corte = r.setores.front();
    // 1.5 + 62.505 pending (the done ticket is not read).
    QCOMPARE(corte.TOTAL_PEND.texto(), QStringLiteral("64.005"));
    QCOMPARE(corte.TOTAL_DIST.texto(), QStringLiteral("64.005"));
    QCOMPARE(corte.CDS_DETALHES.size(), size_t(2));
    QCOMPARE(corte.CDS_DETALHES[0].QTDE_PEND.texto(), QStringLiteral("1.5"));
    QCOMPARE(corte.CDS_DETALHES[0].TOTAL_PROG.texto(), QStringLiteral("1.5"));
    // The program's total counts the finished ticket too: 62.505 + 2.5 = 65.005.
    QCOMPARE(corte.CDS_DETALHES[1].TOTAL_PROG.texto(), QStringLiteral("65.005"));

    // A fixed day instead of the clock's: the 14th is always overdue and the 15th always today.
    const TDataHora referencia = TDataHora::deData(QDate(2026, 12, 15));
    TConstrutorPagina construtor;
    const TPaginaSetor pagina = construtor.MontarSetor(corte, referencia);
    // PG1 (overdue), PG2 (today) and the TOTAL row of the overdue pairs, dated the day before.
    QCOMPARE(pagina.Linhas.size(), size_t(3));
    // Each cell is rounded by itself, so a row need not add up: PG2 shows 63 pending and 3
    // produced beside a total of 65, from 62.505, 2.5 and 65.005. The TOTAL row leaves its third
    // and fifth cells empty.
    const QStringList esperadas[] = {
        { "14/12/2026", "PG1", "2", "2", "0", "2" },
        { "14/12/2026", "TOTAL", "", "2", "", "2" },
        { "15/12/2026", "PG2", "65", "63", "3", "63" },
    };
    for (int l = 0; l < 3; ++l) {
        QStringList linha;
        // One column past the fixed ones is read, and the list comparison also checks that this
        // makes six cells.
        for (int c = 0; c < TModeloPagina::colunasFixas + 1; ++c)
            linha << TModeloPagina::Texto(pagina, l, c);
        QCOMPARE(linha, esperadas[l]);
    }
    const QString csv = QString::fromUtf8(TExportacaoPagina::ConteudoCsv(pagina));
    // The searched parts leave out the date; the empty cells of TOTAL must keep their separators,
    // or the later columns would shift.
    QVERIFY2(csv.contains(QStringLiteral("PG1;2;2;0;2")), qPrintable(csv));
    QVERIFY2(csv.contains(QStringLiteral("TOTAL;;2;;2")), qPrintable(csv));
    QVERIFY2(csv.contains(QStringLiteral("PG2;65;63;3;63")), qPrintable(csv));

    // Overdue 1.5, today 62.505, together 64.005.
    const TResumoFabrica resumo = TResumoFabrica::Montar(r.setores, referencia);
    // The total is rounded from 64.005 and not added up from the shown 2 and 63, which would give
    // 65.
    QCOMPARE(TModeloPagina::FormatarAgrupado(resumo.Setores.front().Atrasados), QStringLiteral("2"));
    QCOMPARE(TModeloPagina::FormatarAgrupado(resumo.Setores.front().Hoje), QStringLiteral("63"));
    QCOMPARE(TModeloPagina::FormatarAgrupado(resumo.Fabrica.total()), QStringLiteral("64"));
    const QString csvResumo = QString::fromUtf8(TExportacaoPagina::ConteudoCsvResumo(resumo));
    QVERIFY2(csvResumo.contains(QStringLiteral("01-CORTE;2;63;0;64")), qPrintable(csvResumo));

    const auto instantaneo = TInstantaneoWeb::montar(
        1, std::make_shared<const TInstantaneoPaginas>(r.setores, referencia), QDateTime(), QString());
    const QJsonObject json = QJsonDocument::fromJson(instantaneo->json()).object();
    const QJsonArray linhas
        = json.value(QStringLiteral("setores")).toArray().at(0).toObject().value(QStringLiteral("linhas")).toArray();
    QCOMPARE(linhas.size(), 3);
    for (int l = 0; l < 3; ++l)
        QCOMPARE(textos(linhas.at(l)), esperadas[l]);
    const QJsonObject resumoWeb = json.value(QStringLiteral("resumo")).toObject();
    // The web rows hold overdue, today, later and total without the sector's name; with a single
    // sector, the factory's total equals that sector's row.
    QCOMPARE(textos(resumoWeb.value(QStringLiteral("linhas")).toArray().at(0)), (QStringList { "2", "63", "0", "64" }));
    QCOMPARE(textos(resumoWeb.value(QStringLiteral("total"))), (QStringList { "2", "63", "0", "64" }));
}

// No window is needed, so a core application is enough. The class is declared in this .cpp file,
// so moc's output has to be included after it.
QTEST_GUILESS_MAIN(tst_QuantidadesExatas)
#include "tst_QuantidadesExatas.moc"
