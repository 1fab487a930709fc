/*
 * Runs filter records through TValidacaoFiltros::ValidarFiltros and compares the warnings it
 * passes to a callback, and its return value, with a table of expected results. Rows start from
 * the record of DadosDeTeste::filtros(), change a few fields or none, and list the messages
 * expected, an empty list meaning that the record passes. Qt Test calls validar_data() first to
 * fill the table, then validar() once per row.
 */
#include "DadosDeTeste.h"
#include "engine/TValidacaoFiltros.h"

#include <QtTest>

/// The checks of a filter record, their messages and their order: only the first failure warns.
class tst_TValidacaoFiltros : public QObject
{
    Q_OBJECT

private slots:
    void validar_data();
    void validar();
};

void tst_TValidacaoFiltros::validar_data()
{
    QTest::addColumn<TFiltros>("filtros");
    QTest::addColumn<QStringList>("avisos");
    const TFiltros bom = DadosDeTeste::filtros();
    const QString inicial = QStringLiteral("O campo Data Saida Inicial deve ser preenchido!");
    const QString final_ = QStringLiteral("O campo Data Saida Final deve ser preenchido!");
    const QString grupo = QStringLiteral("O campo Grupo ou SubGrupo de Matéria Prima deve ser preenchido!");
    const QString servico = QStringLiteral("O campo Tipo de Serviço deve ser preenchido!");
    const QString terceiros = QStringLiteral("O campo Terceiros deve ser preenchido!");

    QTest::newRow("all filled") << bom << QStringList {};
    // One working record serves the rows below; streaming it into a row stores a copy, and it must
    // be reset to bom before the next case or earlier changes leak into it.
    TFiltros f = bom;
    f.DataSaidaInicial = {};
    f.DataSaidaFinal = {};
    QTest::newRow("both dates empty: only the initial date") << f << QStringList { inicial };
    f = bom;
    f.DataSaidaFinal = {};
    f.GrupoMPrima.clear();
    QTest::newRow("final date before the group") << f << QStringList { final_ };
    f = bom;
    f.GrupoMPrima.clear();
    f.SubGrupoMPrima.clear();
    // With the service type empty too, expecting only the group message pins that check ahead of
    // the service type's.
    f.TipoServico.clear();
    QTest::newRow("group and subgroup empty") << f << QStringList { grupo };
    f = bom;
    f.GrupoMPrima.clear();
    f.SubGrupoMPrima = QStringLiteral("SB1");
    QTest::newRow("subgroup alone passes") << f << QStringList {};
    f = bom;
    f.TipoServico.clear();
    f.Terceiros.clear();
    QTest::newRow("service type and outsourcing empty: service type only") << f << QStringList { servico };
    f = bom;
    f.Terceiros.clear();
    QTest::newRow("outsourcing empty") << f << QStringList { terceiros };
    f = bom;
    f.TipoServico = QStringLiteral(" ");
    f.Terceiros = QStringLiteral(" ");
    QTest::newRow("a single space counts as filled") << f << QStringList {};
    f = bom;
    f.DataSaidaInicial = TDataHora::deData(QDate(2027, 1, 1));
    QTest::newRow("initial date after the final date passes") << f << QStringList {};
    f = bom;
    f.Setores = QStringLiteral(",,");
    f.ApenasPedidosAmostra = true;
    QTest::newRow("sector list and sample switch are not checked") << f << QStringList {};
}

void tst_TValidacaoFiltros::validar()
{
    QFETCH(TFiltros, filtros);
    QFETCH(QStringList, avisos);
    QStringList recebidos;
    // Collects every message, so a second warning after the first failure would lengthen the list
    // and fail the row.
    const bool valido = TValidacaoFiltros::ValidarFiltros(filtros, [&](const QString& m) { recebidos << m; });
    QCOMPARE(recebidos, avisos);
    // True is expected exactly when the row lists no message.
    QCOMPARE(valido, avisos.isEmpty());
}

QTEST_GUILESS_MAIN(tst_TValidacaoFiltros)
#include "tst_TValidacaoFiltros.moc"
