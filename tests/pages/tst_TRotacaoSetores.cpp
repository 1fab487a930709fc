#include "SetorDeTeste.h"
#include "core/TErro.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TRotacaoSetores.h"

#include <QGuiApplication>
#include <QTest>

using namespace SetorDeTeste;

namespace {
/// The client area of the tests: the design's window.
const QSize area(1600, 900);

/// A sector with `linhas` programs on the day after the base date (so `linhas` page rows).
TSetor setorComLinhas(const QString& codigo, const QString& descricao, int linhas)
{
    // Row n has n pairs pending, so a sector of 2 rows has 1 + 2 = 3. The program codes are padded
    // to two digits (P01, P02, ... P10) so that their order as text is also their order as
    // numbers, up to P99.
    std::vector<TDetalhe> detalhes;
    for (int n = 1; n <= linhas; ++n)
        detalhes.push_back(
            detalhe(1, QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("EVA"), n, 100));
    return setor(codigo, descricao, { QStringLiteral("EVA") }, detalhes);
}

/// How many rows a screenful of these one-sole sectors holds at `tamanho` (measured on a page of several
/// screenfuls: one of a single screenful is drawn larger, with fewer rows to a screen).
int linhasPorTela(QSize tamanho = area)
{
    // Builds and lays out a page directly, with no rotation involved, so the tests do not depend
    // on the class under test to work out what they expect from it.
    return DisporPagina(
        TConstrutorPagina().MontarSetor(setorComLinhas(QStringLiteral("01"), QStringLiteral("X"), 200), referencia()),
        tamanho)
        .LinhasPorTela;
}

// Each sector here fits on one screenful, so with this list one tick means one change of page. The
// codes are in ascending order, and tests that call pop_back on the list take away sector 03.
std::vector<TSetor> tresSetores()
{
    return { setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), 2),
        setorComLinhas(QStringLiteral("02"), QStringLiteral("PESPONTO"), 1),
        setorComLinhas(QStringLiteral("03"), QStringLiteral("MONTAGEM"), 3) };
}

// The summary is handled first, before anything reads Pagina. The counter appears only when there
// is more than one screenful, as in "SETOR: 01-CORTE (1/2)" against plain "SETOR: 02-PESPONTO", so
// comparing headers also checks the number of screenfuls.
QString cabecalho(const TTelaSetor& tela)
{
    if (tela.resumo())
        return tela.Telas > 1 ? QStringLiteral("RESUMO (%1/%2)").arg(tela.Tela).arg(tela.Telas)
                              : QStringLiteral("RESUMO");
    // The two-argument form of arg fills both places in one pass, so a percent sign in the code
    // would not be taken for a placeholder when the description is inserted.
    const QString base = QStringLiteral("SETOR: %1-%2").arg(tela.Pagina->CodigoSetor, tela.Pagina->DescricaoSetor);
    return tela.Telas > 1 ? QStringLiteral("%1 (%2/%3)").arg(base).arg(tela.Tela).arg(tela.Telas) : base;
}

/// Headers of the next `ticks` ticks; "-" for a tick that shows nothing.
QStringList cabecalhos(TRotacaoSetores& rotacao, int ticks, QSize tamanho = area)
{
    QStringList resultado;
    for (int i = 0; i < ticks; ++i) {
        // Each call moves the rotation, so afterwards the place is the last screen shown. Some
        // tests call this helper for that effect alone and ignore the list.
        const std::optional<TTelaSetor> tela = rotacao.Avancar(tamanho);
        resultado.append(tela ? cabecalho(*tela) : QStringLiteral("-"));
    }
    return resultado;
}

/// Sectors by code, each with `linhas` rows (several screenfuls when larger than a screenful).
std::vector<TSetor> setores(const QStringList& codigos, int linhas)
{
    // The description is derived from the code: "02" gives the header "SETOR: 02-S02".
    std::vector<TSetor> lista;
    for (const QString& codigo : codigos)
        lista.push_back(setorComLinhas(codigo, QStringLiteral("S") + codigo, linhas));
    return lista;
}
} // namespace

class tst_TRotacaoSetores : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void ordemEVolta();
    void paginaEmVariasTelas();
    void recargaMantemOLugar_data();
    void recargaMantemOLugar();
    void recargaReconstroiATelaComOsNovosNumeros();
    void primeiraCargaComecaNoPrimeiroSetor();
    void instantaneoVazioNaoMontaNada();
    void dataDaNovaCarga();
    void janelaQueCresceNoMeioDoSetor();
    void falhaDeMontagemFicaNoSetor();
    void passosDeUmaPessoa_data();
    void passosDeUmaPessoa();
    void resumoComecaCadaCiclo();
    void recargaNoResumoFicaNoResumo();
    void ultimoSetorSomeComResumo();
    void irParaCodigoInteiro();
};

void tst_TRotacaoSetores::passosDeUmaPessoa_data()
{
    // Sectors 01 (two screenfuls), 02 and 10 (one each). Moves: A a tick, R back a screenful, S next page,
    // P previous page, and any other text a jump to that code.
    QTest::addColumn<bool>("comResumo");
    // Both lists must have the same length: each move adds one header, or "-", to the list
    // compared with `esperado`.
    QTest::addColumn<QStringList>("movimentos");
    QTest::addColumn<QStringList>("esperado");
    const QString um1 = QStringLiteral("SETOR: 01-CORTE (1/2)");
    const QString um2 = QStringLiteral("SETOR: 01-CORTE (2/2)");
    const QString dois = QStringLiteral("SETOR: 02-PESPONTO");
    const QString dez = QStringLiteral("SETOR: 10-MONTAGEM");
    const QString resumo = QStringLiteral("RESUMO");
    // A step back into another page lands on its last screenful: from 01 (1/2) it wraps to 10,
    // then goes to 02, then to 01 at (2/2).
    QTest::newRow("back from the first screenful wraps to the last page's last")
        << false << QStringList { "A", "R", "R", "R" } << QStringList { um1, dez, dois, um2 };
    // P from 02 lands on 01 at (1/2), where R would land on (2/2). From 01, a further P wraps to
    // 10.
    QTest::newRow("next and previous sector start at the first screenful")
        << false << QStringList { "A", "A", "S", "P", "P", "P" } << QStringList { um1, um2, dois, um1, dez, dois };
    // With no place yet, going back does not wrap to sector 10. It shows the first screenful, and
    // the tick after it goes on to the second.
    QTest::newRow("a move before any tick starts at the beginning")
        << false << QStringList { "R", "A" } << QStringList { um1, um2 };
    // The place before a jump is forgotten: the tick after 10 wraps to 01, and the tick after 02
    // goes on to 10.
    QTest::newRow("jump by code, then the rotation goes on from there")
        << false << QStringList { "A", "10", "A", "02", "A" } << QStringList { um1, dez, um1, dois, dez };
    QTest::newRow("a code's number finds it without its zeros")
        << false << QStringList { "A", "2", "0010", "1" } << QStringList { um1, dois, dez, um1 };
    // A failed jump returns no screen and leaves the place at 01 (2/2), so the last tick goes on
    // to 02. Had the place been cleared, that tick would show 01 (1/2).
    QTest::newRow("an unknown code keeps the place")
        << false << QStringList { "A", "A", "99", "3", "A" } << QStringList { um1, um2, "-", "-", dois };
    // The cycle is summary, 01 (1/2), 01 (2/2), 02, 10. P from 01 returns to the summary and a
    // further P wraps to 10, while the last tick, from 10, starts the cycle again.
    QTest::newRow("the summary is a page of its own") << true << QStringList { "A", "S", "P", "P", "R", "A", "A" }
                                                      << QStringList { resumo, um1, resumo, dez, dois, dez, resumo };
}

void tst_TRotacaoSetores::passosDeUmaPessoa()
{
    QFETCH(bool, comResumo);
    QFETCH(QStringList, movimentos);
    QFETCH(QStringList, esperado);
    // One row more than this gives sector 01 exactly two screenfuls, whatever number the layout
    // measures.
    const int porTela = linhasPorTela();
    TRotacaoSetores rotacao;
    rotacao.definirResumo(comResumo);
    rotacao.Carregar({ setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), porTela + 1),
                         setorComLinhas(QStringLiteral("02"), QStringLiteral("PESPONTO"), 1),
                         setorComLinhas(QStringLiteral("10"), QStringLiteral("MONTAGEM"), 2) },
        referencia());
    QStringList vistos;
    for (const QString& m : movimentos) {
        std::optional<TTelaSetor> tela;
        // The four letters can stand for moves only because no sector here has one of them as its
        // code; a new row of the table must keep to that.
        if (m == QLatin1String("A"))
            tela = rotacao.Avancar(area);
        else if (m == QLatin1String("R"))
            tela = rotacao.Recuar(area);
        else if (m == QLatin1String("S"))
            tela = rotacao.SetorSeguinte(area);
        else if (m == QLatin1String("P"))
            tela = rotacao.SetorAnterior(area);
        else
            tela = rotacao.IrPara(m, area);
        vistos << (tela ? cabecalho(*tela) : QStringLiteral("-"));
    }
    QCOMPARE(vistos, esperado);
}

void tst_TRotacaoSetores::resumoComecaCadaCiclo()
{
    TRotacaoSetores rotacao;
    rotacao.definirResumo(true);
    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 5),
        QStringList({ QStringLiteral("RESUMO"), QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO"),
            QStringLiteral("SETOR: 03-MONTAGEM"), QStringLiteral("RESUMO") }));
    const std::optional<TTelaSetor> tela = rotacao.Atual(area);
    QVERIFY(tela && tela->resumo());
    QCOMPARE(tela->Setor, -1);
    QCOMPARE(int(tela->Resumo->Setores.size()), 3);
    QCOMPARE(tela->Resumo->Setores[1].Setor, QStringLiteral("02-PESPONTO"));
    // 1 + 2 pairs pending on the day after the base date in sector 01, as its page shows.
    QCOMPARE(tela->Resumo->Setores[0].Depois, TPares(3));
    QCOMPARE(tela->Resumo->Setores[0].Atrasados + tela->Resumo->Setores[0].Hoje, TPares(0));

    // Off: the summary leaves the cycle, and the place moves on to the first sector.
    rotacao.definirResumo(false);
    QCOMPARE(cabecalhos(rotacao, 2),
        QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO") }));
}

void tst_TRotacaoSetores::recargaNoResumoFicaNoResumo()
{
    TRotacaoSetores rotacao;
    rotacao.definirResumo(true);
    rotacao.Carregar(tresSetores(), referencia());
    QVERIFY(rotacao.Avancar(area)->resumo());
    // Holding this pointer keeps the old summary alive. Without it the new summary could be
    // allocated at the same address, and the comparison below would prove nothing.
    const std::shared_ptr<const TResumoFabrica> antes = rotacao.Atual(area)->Resumo;
    std::vector<TSetor> novos = tresSetores();
    novos.pop_back();
    rotacao.Carregar(novos, referencia());
    const std::optional<TTelaSetor> depois = rotacao.Atual(area);
    QVERIFY(depois && depois->resumo());
    QVERIFY(depois->Resumo != antes); // summed again from the new snapshot
    QCOMPARE(int(depois->Resumo->Setores.size()), 2);
    // The reload did not count as a tick, so 01 is still what follows the summary.
    QCOMPARE(cabecalhos(rotacao, 1), QStringList { QStringLiteral("SETOR: 01-CORTE") });
}

void tst_TRotacaoSetores::ultimoSetorSomeComResumo()
{
    // On the last sector, which the reload takes away: the cycle starts again, and it starts with the summary.
    TRotacaoSetores rotacao;
    rotacao.definirResumo(true);
    rotacao.Carregar(tresSetores(), referencia());
    // Four ticks pass the summary, 01, 02 and 03, which leaves the rotation on the sector about to
    // disappear.
    QCOMPARE(cabecalhos(rotacao, 4).last(), QStringLiteral("SETOR: 03-MONTAGEM"));
    std::vector<TSetor> novos = tresSetores();
    novos.pop_back();
    rotacao.Carregar(novos, referencia());
    const std::optional<TTelaSetor> agora = rotacao.Atual(area);
    QVERIFY(agora && agora->resumo());
    // Atual has shown the summary without a tick, so the next tick goes on to 01 and does not
    // repeat the summary.
    QCOMPARE(cabecalhos(rotacao, 2),
        QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO") }));
}

void tst_TRotacaoSetores::ordemEVolta()
{
    TRotacaoSetores rotacao;
    rotacao.Carregar(tresSetores(), referencia());
    // Seven ticks are two full cycles of three and one more, so the wrap from 03 to 01 is seen
    // twice. The summary was not turned on, and none appears.
    QCOMPARE(cabecalhos(rotacao, 7),
        QStringList({ QStringLiteral("SETOR: 01-CORTE"), QStringLiteral("SETOR: 02-PESPONTO"),
            QStringLiteral("SETOR: 03-MONTAGEM"), QStringLiteral("SETOR: 01-CORTE"),
            QStringLiteral("SETOR: 02-PESPONTO"), QStringLiteral("SETOR: 03-MONTAGEM"),
            QStringLiteral("SETOR: 01-CORTE") }));
}

void tst_TRotacaoSetores::paginaEmVariasTelas()
{
    const int porTela = linhasPorTela();
    // The expectations below need this: the 2 rows left over from sector 01, and the 2 rows of
    // sector 02, must each fit on one screenful.
    QVERIFY(porTela > 3);
    TRotacaoSetores rotacao;
    rotacao.Carregar({ setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), porTela + 2),
                         setorComLinhas(QStringLiteral("02"), QStringLiteral("PESPONTO"), 2) },
        referencia());

    const std::optional<TTelaSetor> primeira = rotacao.Avancar(area);
    QVERIFY(primeira);
    QCOMPARE(primeira->Setor, 0);
    QCOMPARE(primeira->Tela, 1);
    QCOMPARE(primeira->Telas, 2);
    QCOMPARE(cabecalho(*primeira), QStringLiteral("SETOR: 01-CORTE (1/2)"));
    // Pagina holds all the sector's rows on every screenful, while Visivel gives only the rows of
    // this one.
    QCOMPARE(int(primeira->Pagina->Linhas.size()), porTela + 2);
    QCOMPARE(int(primeira->Visivel().Linhas.size()), porTela);
    QCOMPARE(primeira->Visivel().Linhas.front().PROG, QStringLiteral("P01"));

    const std::optional<TTelaSetor> segunda = rotacao.Avancar(area);
    QVERIFY(segunda);
    QCOMPARE(segunda->Setor, 0);
    QCOMPARE(segunda->Tela, 2);
    QCOMPARE(int(segunda->Visivel().Linhas.size()), 2);
    // Uses the same padding as setorComLinhas, so the last row built must be the last row shown.
    // With 20 rows to a screenful, that would be P22.
    QCOMPARE(segunda->Visivel().Linhas.back().PROG, QStringLiteral("P%1").arg(porTela + 2, 2, 10, QLatin1Char('0')));
    QCOMPARE(segunda->Pagina, primeira->Pagina); // one build per sector, shared by its screenfuls

    QCOMPARE(cabecalhos(rotacao, 2),
        QStringList({ QStringLiteral("SETOR: 02-PESPONTO"), QStringLiteral("SETOR: 01-CORTE (1/2)") }));
}

void tst_TRotacaoSetores::recargaMantemOLugar_data()
{
    // Each sector holds three screenfuls' worth of rows (`linhas` = 3 × a screenful); the rotation shows
    // `ticks` screenfuls, then the new snapshot comes: the screen shows `agora` at once, then `depois`.
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("novos");
    QTest::addColumn<int>("telasNovas");
    QTest::addColumn<QString>("agora");
    QTest::addColumn<QString>("depois");

    const QStringList abc = { QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03") };
    QTest::newRow("same sector, same screenful") << abc << 5 << abc << 3 << "SETOR: 02-S02 (2/3)"
                                                 << "SETOR: 02-S02 (3/3)";
    QTest::newRow("a later sector is reached") << abc << 7 << abc << 3 << "SETOR: 03-S03 (1/3)"
                                               << "SETOR: 03-S03 (2/3)";
    QTest::newRow("fewer screenfuls: the last") << abc << 6 << abc << 2 << "SETOR: 02-S02 (2/2)"
                                                << "SETOR: 03-S03 (1/2)";
    QTest::newRow("one screenful now") << abc << 6 << abc << 1 << "SETOR: 02-S02"
                                       << "SETOR: 03-S03";
    QTest::newRow("sector gone: the next one")
        << abc << 5 << QStringList({ QStringLiteral("01"), QStringLiteral("03") }) << 3 << "SETOR: 03-S03 (1/3)"
        << "SETOR: 03-S03 (2/3)";
    QTest::newRow("gone, a new one sorts after it")
        << abc << 5 << QStringList({ QStringLiteral("01"), QStringLiteral("025"), QStringLiteral("03") }) << 3
        << "SETOR: 025-S025 (1/3)"
        << "SETOR: 025-S025 (2/3)";
    QTest::newRow("the last gone: the first again")
        << abc << 8 << QStringList({ QStringLiteral("01"), QStringLiteral("02") }) << 3 << "SETOR: 01-S01 (1/3)"
        << "SETOR: 01-S01 (2/3)";
    // Codes alike in their first 10 characters (the header shows "SETOR12345" for each): the place is
    // the whole code.
    const QStringList parecidos
        = { QStringLiteral("SETOR12345AB"), QStringLiteral("SETOR12345CD"), QStringLiteral("SETOR12345EF") };
    QTest::newRow("alike when cut: the same sector")
        << parecidos << 5 << QStringList({ QStringLiteral("SETOR12345AB"), QStringLiteral("SETOR12345CD") }) << 3
        << "SETOR: SETOR12345-SSETOR12345CD (2/3)"
        << "SETOR: SETOR12345-SSETOR12345CD (3/3)";
    QTest::newRow("alike when cut, gone: the next by whole code")
        << parecidos << 5 << QStringList({ QStringLiteral("SETOR12345AB"), QStringLiteral("SETOR12345CE") }) << 3
        << "SETOR: SETOR12345-SSETOR12345CE (1/3)"
        << "SETOR: SETOR12345-SSETOR12345CE (2/3)";
    // U+1F600 comes after U+FF5A by code points (its UTF-16 units, 0xD83D 0xDE00, would put it before).
    QTest::newRow("gone: the next by code points")
        << QStringList({ QStringLiteral("A"), QStringLiteral("ｚ"), QStringLiteral("😀") }) << 5
        << QStringList({ QStringLiteral("A"), QStringLiteral("😀") }) << 3 << "SETOR: 😀-S😀 (1/3)"
        << "SETOR: 😀-S😀 (2/3)";
    QTest::newRow("moved in the order") << abc << 5 << QStringList({ QStringLiteral("00"), QStringLiteral("02") }) << 3
                                        << "SETOR: 02-S02 (2/3)"
                                        << "SETOR: 02-S02 (3/3)";
}

void tst_TRotacaoSetores::recargaMantemOLugar()
{
    QFETCH(QStringList, antes);
    QFETCH(int, ticks);
    QFETCH(QStringList, novos);
    QFETCH(int, telasNovas);
    QFETCH(QString, agora);
    QFETCH(QString, depois);
    const int porTela = linhasPorTela();

    TRotacaoSetores rotacao;
    // An exact multiple of the screenful gives three full screenfuls and no partly filled fourth,
    // so the tick counts in the table hold.
    rotacao.Carregar(setores(antes, 3 * porTela), referencia());
    cabecalhos(rotacao, ticks);
    rotacao.Carregar(setores(novos, telasNovas * porTela), referencia());
    // Atual has to come before the next tick, which would already move on to `depois`.
    const std::optional<TTelaSetor> atual = rotacao.Atual(area);
    QVERIFY(atual);
    QCOMPARE(cabecalho(*atual), agora);
    QCOMPARE(cabecalhos(rotacao, 1), QStringList { depois });
}

void tst_TRotacaoSetores::recargaReconstroiATelaComOsNovosNumeros()
{
    TRotacaoSetores rotacao;
    rotacao.Carregar(tresSetores(), referencia());
    cabecalhos(rotacao, 2);
    std::vector<TSetor> novos = tresSetores();
    novos[1].CDS_DETALHES.front().QTDE_PEND = 4321;
    rotacao.Carregar(novos, referencia());
    // Without a tick: the sector on screen, built from the new snapshot.
    const std::optional<TTelaSetor> atual = rotacao.Atual(area);
    QVERIFY(atual);
    QCOMPARE(atual->Setor, 1);
    QCOMPARE(atual->Pagina->Linhas.front().PEND.front(), std::optional<TPares>(4321));
    // The rotation goes on from the place.
    QCOMPARE(cabecalhos(rotacao, 1), QStringList { QStringLiteral("SETOR: 03-MONTAGEM") });
}

void tst_TRotacaoSetores::primeiraCargaComecaNoPrimeiroSetor()
{
    TRotacaoSetores rotacao;
    QVERIFY(!rotacao.temLugar());
    rotacao.Carregar(tresSetores(), referencia());
    QVERIFY(!rotacao.Atual(area)); // nothing shown yet: nothing to rebuild
    // A second load before any tick must not create a place: the first tick still shows 01.
    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 1), QStringList { QStringLiteral("SETOR: 01-CORTE") });
    QVERIFY(rotacao.temLugar());
}

void tst_TRotacaoSetores::instantaneoVazioNaoMontaNada()
{
    TRotacaoSetores rotacao;
    // Ticks before the first Carregar are allowed and show nothing.
    QCOMPARE(cabecalhos(rotacao, 2), QStringList({ QStringLiteral("-"), QStringLiteral("-") }));

    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 2).last(), QStringLiteral("SETOR: 02-PESPONTO"));
    rotacao.Carregar({}, referencia());
    QVERIFY(rotacao.vazia());
    QVERIFY(!rotacao.Atual(area));
    // Ticks on an empty snapshot must neither move nor clear the place: after three of them, the
    // reload below still shows 02.
    QCOMPARE(cabecalhos(rotacao, 3), QStringList({ QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-") }));

    // The place outlives an empty snapshot.
    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalho(*rotacao.Atual(area)), QStringLiteral("SETOR: 02-PESPONTO"));
    QCOMPARE(cabecalhos(rotacao, 1), QStringList({ QStringLiteral("SETOR: 03-MONTAGEM") }));
}

void tst_TRotacaoSetores::dataDaNovaCarga()
{
    TResultadoDistribuicao resultado;
    resultado.setores.push_back(setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
        { detalhe(0, QStringLiteral("P1"), QStringLiteral("EVA"), 5, 5) }));
    TRotacaoSetores rotacao;

    // Run on the base date at 14:30: today's row is due today, nothing overdue.
    resultado.DataServidor = TDataHora::deDataHora(QDateTime(hoje, QTime(14, 30)));
    rotacao.Carregar(resultado);
    QCOMPARE(rotacao.DataReferencia(), referencia());
    std::optional<TTelaSetor> tela = rotacao.Avancar(area);
    QVERIFY(tela);
    QCOMPARE(tela->Pagina->DataReferencia, referencia());
    QCOMPARE(int(tela->Pagina->Linhas.size()), 1);

    // The next day's snapshot counts the same row overdue and dates the TOTAL row on the base date.
    resultado.DataServidor = TDataHora::deDataHora(QDateTime(hoje.addDays(1), QTime(0, 5)));
    rotacao.Carregar(resultado);
    tela = rotacao.Atual(area);
    QVERIFY(tela);
    QCOMPARE(tela->Pagina->DataReferencia, dia(1));
    QCOMPARE(int(tela->Pagina->Linhas.size()), 2);
    // Both on the old base date: "P1" sorts before "TOTAL".
    QCOMPARE(tela->Pagina->Linhas.back().PROG, QStringLiteral("TOTAL"));
    QCOMPARE(tela->Pagina->Linhas.back().DATA, referencia());
    QCOMPARE(tela->Pagina->Linhas.back().TOTAL_PEND.value_or(0), TPares(5));
}

void tst_TRotacaoSetores::janelaQueCresceNoMeioDoSetor()
{
    const int porTela = linhasPorTela();
    const QSize grande(3840, 2160 * 2);
    // The larger window must hold all of sector 01, porTela + 2 rows, on one screenful, or the
    // header without a counter expected below would be wrong.
    QVERIFY(linhasPorTela(grande) > porTela + 2);
    TRotacaoSetores rotacao;
    rotacao.Carregar({ setorComLinhas(QStringLiteral("01"), QStringLiteral("CORTE"), porTela + 2),
                         setorComLinhas(QStringLiteral("02"), QStringLiteral("PESPONTO"), 1) },
        referencia());
    QCOMPARE(cabecalhos(rotacao, 1), QStringList { QStringLiteral("SETOR: 01-CORTE (1/2)") });
    // The window grew: laid out again, the sector on screen fits on one screenful...
    const std::optional<TTelaSetor> tela = rotacao.Atual(grande);
    QVERIFY(tela);
    QCOMPARE(cabecalho(*tela), QStringLiteral("SETOR: 01-CORTE"));
    // ...and the rotation moves on from there.
    QCOMPARE(cabecalhos(rotacao, 1, grande), QStringList { QStringLiteral("SETOR: 02-PESPONTO") });
    // Smaller again: the first sector's screenfuls come back.
    QCOMPARE(cabecalhos(rotacao, 2),
        QStringList({ QStringLiteral("SETOR: 01-CORTE (1/2)"), QStringLiteral("SETOR: 01-CORTE (2/2)") }));
}

void tst_TRotacaoSetores::falhaDeMontagemFicaNoSetor()
{
    std::vector<TSetor> lista = tresSetores();
    // The sector lists only EVA, so a row with the sole "SEM LISTA" makes building the page of
    // sector 02 throw TErro. Carregar accepts the list, and the error appears when a tick reaches
    // that sector.
    lista[1].CDS_DETALHES.push_back(detalhe(2, QStringLiteral("P9"), QStringLiteral("SEM LISTA"), 1, 1));
    TRotacaoSetores rotacao;
    rotacao.Carregar(lista, referencia());
    QCOMPARE(rotacao.Avancar(area)->Setor, 0);
    QVERIFY_THROWS_EXCEPTION(TErro, rotacao.Avancar(area));
    // The second failure shows that the first did not move the place: the rotation tries 02 again
    // and does not pass over it to 03.
    QVERIFY_THROWS_EXCEPTION(TErro, rotacao.Avancar(area));

    // A good snapshot: the place (sector 01, the last one shown) is kept, and the rotation goes on.
    rotacao.Carregar(tresSetores(), referencia());
    QCOMPARE(cabecalhos(rotacao, 2),
        QStringList({ QStringLiteral("SETOR: 02-PESPONTO"), QStringLiteral("SETOR: 03-MONTAGEM") }));
}

void tst_TRotacaoSetores::irParaCodigoInteiro()
{
    // Two sectors show as SETOR12345: the whole code finds each, the shown one the first of them.
    TRotacaoSetores rotacao;
    rotacao.Carregar(
        setores({ QStringLiteral("01"), QStringLiteral("SETOR12345AB"), QStringLiteral("SETOR12345CD") }, 1),
        referencia());
    const auto descricao = [](const std::optional<TTelaSetor>& tela) {
        return tela ? tela->Pagina->DescricaoSetor : QStringLiteral("-");
    };
    QCOMPARE(descricao(rotacao.IrPara(QStringLiteral("SETOR12345CD"), area)), QStringLiteral("SSETOR12345CD"));
    QCOMPARE(descricao(rotacao.IrPara(QStringLiteral("SETOR12345AB"), area)), QStringLiteral("SSETOR12345AB"));
    QCOMPARE(descricao(rotacao.IrPara(QStringLiteral("SETOR12345"), area)), QStringLiteral("SSETOR12345AB"));
    QCOMPARE(descricao(rotacao.IrPara(QStringLiteral("SETOR12345CD"), area)), QStringLiteral("SSETOR12345CD"));
    // The next tick goes on from the sector jumped to (the last), not from the one alike.
    QCOMPARE(descricao(rotacao.Avancar(area)), QStringLiteral("S01"));
}

int main(int argc, char* argv[])
{
    // Must be set before QGuiApplication is constructed, because Qt chooses its platform plugin
    // there. With "offscreen" the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tst_TRotacaoSetores teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TRotacaoSetores.moc"
