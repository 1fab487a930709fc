/*
 * Checks how a rotation over sectors turns a loaded snapshot into a sequence of screens, one per
 * tick. Each test that needs a rotation builds its own, feeds it with Carregar and then calls
 * Avancar, passing the rows that fit on the screen at that moment. Avancar walks through the
 * screenfuls of one sector before going on to the next, wraps after the last one and gives nothing
 * when no sector is loaded. The expected values follow from the row counts of the sample sectors:
 * 2, 1 and 3 rows for 01, 02 and 03 unless a test builds its own.
 */
#include "SetorDeTeste.h"
#include "app/TRotacaoSetores.h"
#include "settings/TErro.h"

#include <QTest>

using namespace SetorDeTeste;

namespace {
/// A sector with `linhas` programs on the day after the base date (so `linhas` page rows).
TSetor setorComLinhas(const QString& codigo, const QString& descricao, int linhas)
{
    std::vector<TDetalhe> detalhes;
    // The zero padding to two digits keeps text order equal to numeric order (P02 before P10), so
    // a test can name the first and last row of a screenful.
    for (int n = 1; n <= linhas; ++n)
        detalhes.push_back(
            detalhe(1, QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("EVA"), n, 100));
    // The sole list must contain the sole used by the rows. A row whose sole is not in it makes
    // the page fail to build, as falhaDeMontagemFicaNoSetor shows.
    return setor(codigo, descricao, { QStringLiteral("EVA") }, detalhes);
}

std::vector<TSetor> tresSetores()
{
    return { setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), 2),
        setorComLinhas(QStringLiteral("02"), QStringLiteral("PESPONTO"), 1),
        setorComLinhas(QStringLiteral("03"), QStringLiteral("MONTAGEM"), 3) };
}

/// Headers of the next `ticks` ticks; "-" for a tick that shows nothing.
QStringList cabecalhos(TRotacaoSetores& rotacao, int ticks, int linhasPorTela)
{
    QStringList resultado;
    for (int i = 0; i < ticks; ++i) {
        // Each call moves the rotation one step, so calling this helper twice continues where the
        // first call stopped.
        const std::optional<TTelaSetor> tela = rotacao.Avancar(linhasPorTela);
        resultado.append(tela ? tela->Visivel.Cabecalho : QStringLiteral("-"));
    }
    return resultado;
}
} // namespace

// QtTest runs the private slots in the order of declaration. The tests share no state, so they can
// be moved or run singly.
class tst_TRotacaoSetores : public QObject
{
    Q_OBJECT

private slots:
    void ordemEVolta();
    void paginaEmDuasTelas();
    void telasDeUmaPagina_data();
    void telasDeUmaPagina();
    void recargaRecomecaNoPrimeiroSetor();
    void instantaneoVazioNaoMontaNada();
    void dataDaNovaCarga();
    void gradeQueCresceNoMeioDoSetor();
    void falhaDeMontagemFicaNoSetor();
};

void tst_TRotacaoSetores::ordemEVolta()
{
    TRotacaoSetores rotacao;
    rotacao.Carregar(tresSetores(), referencia());
    // With room for 20 rows each sector fits on one screen, so seven ticks over three sectors make
    // two full rounds and one more step, and no header carries a screen count.
    QCOMPARE(cabecalhos(rotacao, 7, 20),
        QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO"),
            QStringLiteral("SETOR: 03-MONTAGEM"), QStringLiteral("SETOR: 01-CORTE"),
            QStringLiteral("SETOR: 02-PESPONTO"), QStringLiteral("SETOR: 03-MONTAGEM"),
            QStringLiteral("SETOR: 01-CORTE") }));
}

void tst_TRotacaoSetores::paginaEmDuasTelas()
{
    TRotacaoSetores rotacao;
    // Five rows at three per screen give two screens, of 3 and 2 rows. The second sector fits on
    // one and shows where the rotation goes after the last screenful.
    rotacao.Carregar({ setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), 5),
                         setorComLinhas(QStringLiteral("02"), QStringLiteral("PESPONTO"), 2) },
        referencia());

    const std::optional<TTelaSetor> primeira = rotacao.Avancar(3);
    QVERIFY(primeira);
    QCOMPARE(primeira->Setor, 0);
    QCOMPARE(primeira->Tela, 1);
    QCOMPARE(primeira->Telas, 2);
    QCOMPARE(primeira->Visivel.Cabecalho, QStringLiteral("SETOR: 01-CORTE (1/2)"));
    // Pagina stays the whole page with its plain header and all 5 rows; just Visivel is cut to the
    // screen and gets the "(1/2)".
    QCOMPARE(primeira->Pagina.Cabecalho, QStringLiteral("SETOR: 01-CORTE"));
    QCOMPARE(int(primeira->Pagina.Linhas.size()), 5);
    QCOMPARE(int(primeira->Visivel.Linhas.size()), 3);
    QCOMPARE(primeira->Visivel.Linhas.front().PROG, QStringLiteral("P01"));
    // The column titles must be repeated on the slice, otherwise its rows would stand under no
    // titles.
    QCOMPARE(primeira->Visivel.TitulosSolados, primeira->Pagina.TitulosSolados);

    const std::optional<TTelaSetor> segunda = rotacao.Avancar(3);
    QVERIFY(segunda);
    QCOMPARE(segunda->Setor, 0);
    QCOMPARE(segunda->Tela, 2);
    QCOMPARE(segunda->Visivel.Cabecalho, QStringLiteral("SETOR: 01-CORTE (2/2)"));
    QCOMPARE(int(segunda->Visivel.Linhas.size()), 2);
    // The second slice starts right after the third row: P01 to P03 were on the first screen, P04
    // and P05 remain.
    QCOMPARE(segunda->Visivel.Linhas.front().PROG, QStringLiteral("P04"));
    QCOMPARE(segunda->Visivel.Linhas.back().PROG, QStringLiteral("P05"));

    const std::optional<TTelaSetor> terceira = rotacao.Avancar(3);
    QVERIFY(terceira);
    QCOMPARE(terceira->Setor, 1);
    QCOMPARE(terceira->Telas, 1);
    QCOMPARE(terceira->Visivel.Cabecalho, QStringLiteral("SETOR: 02-PESPONTO"));

    // After the wrap the first sector starts at its first screenful again, not at the one it ended
    // on.
    QCOMPARE(rotacao.Avancar(3)->Visivel.Cabecalho, QStringLiteral("SETOR: 01-CORTE (1/2)"));
}

void tst_TRotacaoSetores::telasDeUmaPagina_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("linhasPorTela");
    QTest::addColumn<int>("telas");

    // No rows still count as one screen, so an empty page is shown with its header instead of
    // being skipped.
    QTest::newRow("empty page: one screenful") << 0 << 10 << 1;
    QTest::newRow("exactly one screenful") << 10 << 10 << 1;
    QTest::newRow("one row more") << 11 << 10 << 2;
    QTest::newRow("three screenfuls") << 25 << 10 << 3;
    // A capacity of zero counts as one row per screen, so 3 rows need 3 screens and the count
    // stays finite.
    QTest::newRow("a grid with no room shows one row at a time") << 3 << 0 << 3;
}

void tst_TRotacaoSetores::telasDeUmaPagina()
{
    QFETCH(int, linhas);
    QFETCH(int, linhasPorTela);
    QFETCH(int, telas);

    TPaginaSetor pagina;
    pagina.Cabecalho = QStringLiteral("SETOR: 01-CORTE");
    // Default rows are enough here, since the test looks at row counts and headers and not at row
    // contents.
    pagina.Linhas.resize(size_t(linhas));
    // Checked before the loop because the loop asks for screens 1 to telas, which must exist.
    QCOMPARE(pagina.QuantidadeTelas(linhasPorTela), telas);
    int vistas = 0;
    for (int tela = 1; tela <= telas; ++tela) {
        const TPaginaSetor parte = pagina.Tela(tela, linhasPorTela);
        vistas += int(parte.Linhas.size());
        const QString esperado
            = telas == 1 ? pagina.Cabecalho : QStringLiteral("SETOR: 01-CORTE (%1/%2)").arg(tela).arg(telas);
        QCOMPARE(parte.Cabecalho, esperado);
    }
    QCOMPARE(vistas, linhas); // every row reaches the screen once
}

void tst_TRotacaoSetores::recargaRecomecaNoPrimeiroSetor()
{
    TRotacaoSetores rotacao;
    rotacao.Carregar(tresSetores(), referencia());
    // Two ticks move the rotation off the first sector; without them the reload below would prove
    // nothing.
    QCOMPARE(cabecalhos(rotacao, 2, 20).last(), QStringLiteral("SETOR: 02-PESPONTO"));

    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 2, 20),
        QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO") }));

    // A reload between two screenfuls of a sector starts again at the first screenful of the first sector.
    std::vector<TSetor> longos = tresSetores();
    // Four rows at two per screen make two screens, so one tick leaves the rotation in the middle
    // of the sector.
    longos[0] = setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), 4);
    rotacao.Carregar(longos, referencia());
    QCOMPARE(cabecalhos(rotacao, 1, 2), QStringList({ QStringLiteral("SETOR: 01-CORTE (1/2)") }));
    rotacao.Carregar(longos, referencia());
    QCOMPARE(cabecalhos(rotacao, 3, 2),
        QStringList({ QStringLiteral("SETOR: 01-CORTE (1/2)"), QStringLiteral("SETOR: 01-CORTE (2/2)"),
            QStringLiteral("SETOR: 02-PESPONTO") }));
}

void tst_TRotacaoSetores::instantaneoVazioNaoMontaNada()
{
    TRotacaoSetores rotacao;
    // Before the first Carregar a tick yields an empty optional and does not throw.
    QCOMPARE(cabecalhos(rotacao, 2, 20), QStringList({ QStringLiteral("-"), QStringLiteral("-") }));

    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 1, 20), QStringList({ QStringLiteral("SETOR: 01-CORTE") }));
    // An empty load replaces the earlier sectors, so the old page must not come back on later
    // ticks.
    rotacao.Carregar({}, referencia());
    QVERIFY(rotacao.vazia());
    QCOMPARE(
        cabecalhos(rotacao, 3, 20), QStringList({ QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-") }));

    // The empty state is not final: the next load with sectors starts the rotation again.
    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 1, 20), QStringList({ QStringLiteral("SETOR: 01-CORTE") }));
}

void tst_TRotacaoSetores::dataDaNovaCarga()
{
    TResultadoDistribuicao resultado;
    resultado.setores.push_back(setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
        { detalhe(0, QStringLiteral("P1"), QStringLiteral("EVA"), 5, 5) }));
    TRotacaoSetores rotacao;

    // Run on the base date at 14:30: today's row is due today, nothing overdue.
    resultado.DataServidor = TDataHora::deDataHora(QDateTime(hoje, QTime(14, 30)));
    // This overload takes the reference date from the server's timestamp. The time of day must not
    // matter: 14:30 gives the base date and 00:05 on the next day gives dia(1).
    rotacao.Carregar(resultado);
    QCOMPARE(rotacao.DataReferencia(), referencia());
    std::optional<TTelaSetor> tela = rotacao.Avancar(20);
    QVERIFY(tela);
    QCOMPARE(tela->Pagina.DataReferencia, referencia());
    QCOMPARE(int(tela->Pagina.Linhas.size()), 1);

    // The next day's snapshot counts the same row overdue and dates the TOTAL row on the base date.
    resultado.DataServidor = TDataHora::deDataHora(QDateTime(hoje.addDays(1), QTime(0, 5)));
    rotacao.Carregar(resultado);
    tela = rotacao.Avancar(20);
    QVERIFY(tela);
    QCOMPARE(tela->Pagina.DataReferencia, dia(1));
    QCOMPARE(int(tela->Pagina.Linhas.size()), 2);
    // Both on the old base date: "P1" sorts before "TOTAL".
    QCOMPARE(tela->Pagina.Linhas.back().PROG, QStringLiteral("TOTAL"));
    QCOMPARE(tela->Pagina.Linhas.back().DATA, referencia());
    // value_or(0) turns a missing total into 0, which fails the comparison instead of reading an
    // empty optional.
    QCOMPARE(tela->Pagina.Linhas.back().TOTAL_PEND.value_or(0), 5.0);
}

void tst_TRotacaoSetores::gradeQueCresceNoMeioDoSetor()
{
    TRotacaoSetores rotacao;
    rotacao.Carregar(tresSetores(), referencia());
    // Two rows at one per screen: the next tick would be screen 2 of 2 if the size stayed the
    // same.
    QCOMPARE(rotacao.Avancar(1)->Visivel.Cabecalho, QStringLiteral("SETOR: 01-CORTE (1/2)"));
    // The window grew: the page now fits, so the sector is done and the rotation moves on.
    const std::optional<TTelaSetor> tela = rotacao.Avancar(20);
    QVERIFY(tela);
    // Screen 2 no longer exists at 20 rows per screen, so the sector is shown once more as 1 of 1
    // and the next tick goes to sector 1.
    QCOMPARE(tela->Setor, 0);
    QCOMPARE(tela->Tela, 1);
    QCOMPARE(tela->Telas, 1);
    QCOMPARE(rotacao.Avancar(20)->Setor, 1);
}

void tst_TRotacaoSetores::falhaDeMontagemFicaNoSetor()
{
    std::vector<TSetor> setores = tresSetores();
    // Nothing in the sole list of sector 02 matches "SEM LISTA", so building its page throws while
    // sector 01 still builds.
    setores[1].CDS_DETALHES.push_back(detalhe(2, QStringLiteral("P9"), QStringLiteral("SEM LISTA"), 1, 1));
    TRotacaoSetores rotacao;
    rotacao.Carregar(setores, referencia());
    QCOMPARE(rotacao.Avancar(20)->Setor, 0);
    QVERIFY_THROWS_EXCEPTION(TErro, rotacao.Avancar(20));
    // The second throw shows that a failed build does not advance the rotation: it stays on sector
    // 02 instead of passing over it silently.
    QVERIFY_THROWS_EXCEPTION(TErro, rotacao.Avancar(20));

    // A new load with good data clears the failed position and starts at the first sector.
    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 2, 20),
        QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO") }));
}

// No widget is used, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(tst_TRotacaoSetores)
#include "tst_TRotacaoSetores.moc"
