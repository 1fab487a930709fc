/*
 * Checks the engine's pending-pair figures against the same figures recomputed here with plain SQL
 * and in-memory maps. The database is loaded once from the demo script, then each data row opens
 * it, runs the engine and the recomputation over one date window, and compares sector totals,
 * detail rows and program totals. The engine's first result then serves as the reference for two
 * more runs, one with tiny lookup chunks and one with the one-by-one variant. The windows are
 * relative to the current date, so the rows selected can differ from one day to the next.
 */
#include "ComparaResultado.h"
#include "TBancoDeTeste.h"
#include "TDistribuicaoUmPorUm.h"
#include "TRelatorGravador.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <map>
#include <set>

namespace {
using TChaveDetalhe = std::tuple<QString, QDate, QString, QString>; // sector, date, program, sole

/// The pending pairs computed by a plain aggregate of this test's own, written from the rules
/// (not from the engine's statement): planned in the window, not done in that sector, of an order
/// type kept by the sample switch, and of a product that passes through the sector.
struct TOraculo
{
    // Holds just the sectors where at least one detail row is above zero.
    std::map<QString, TPares> porSetor;
    // May still hold zero rows of a kept sector; comparar() drops them before comparing.
    std::map<TChaveDetalhe, TPares> porDetalhe;
    // Pairs of the whole program, whatever the window, sector or order type.
    std::map<QString, TPares> totalPrograma;
};

// Null and every non-text value come back as an empty string, so a caller that must tell null from
// blank has to test the variant itself.
QString txt(const TValorFb& v)
{
    const auto* t = std::get_if<QString>(&v);
    return t ? *t : QString();
}

// Accepts whichever numeric type the column or SUM arrives in and rounds to whole pairs; null or
// text counts as 0.
qint64 num(const TValorFb& v)
{
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        return n->arredondado();
    if (const auto* d = std::get_if<double>(&v))
        return std::llround(*d);
    return 0;
}

// Fetches wide and filters in C++: the SQL applies the window, done and route rules, while the
// sample switch, sector list and sole label are applied row by row below.
TOraculo calcularOraculo(
    TConexaoFb& db, QDate inicio, QDate fim, bool apenasAmostra, const QString& grupo, const QStringList& setores)
{
    TOraculo o;
    QStringList tipos;
    const auto linhasTipos = TBancoDeTeste::linhas(db,
        QStringLiteral("SELECT VALOR_PA FROM PARAM WHERE GRUPO_PA = 'GERAR_FICHA_PRODUCAO' AND "
                       "PARAM_PA = 'TIPO_PEDIDO_AMOSTRA'"));
    // Stops the run here, since front() on an empty result would be undefined.
    if (linhasTipos.empty())
        qFatal("no sample-order types");
    for (const QString& t : txt(linhasTipos.front().front()).split(u','))
        tipos << t.trimmed();

    // Each product's sole: its materials of the group; a product with two would make the oracle ambiguous.
    std::map<QString, QString> solado;
    // Counted separately because the assignment to solado would silently keep the last of several
    // materials.
    std::map<QString, int> materiais;
    // The other factory keeps the bill of materials in a technical sheet of its own.
    const QString materiaisDoProduto = TBancoDeTeste::esquema() == TBancoDeTeste::Esquema::Nosso
        ? QStringLiteral("SELECT TRIM(pm.PROD_FTP), TRIM(COALESCE(m.DESC_ABREVIADA_MP, '')) FROM PRODUTO_MPRIMA pm "
                         "JOIN MPRIMA m ON m.COD_MP = pm.MPRIMA_FTP WHERE m.GRUPO_MP = ?")
        : QStringLiteral("SELECT TRIM(ft.COD_PRODUTO), TRIM(COALESCE(m.DESC_ABREVIADA_MP, '')) FROM FICHA_TECNICA ft "
                         "JOIN MPRIMA m ON m.COD_MP = ft.COD_MATERIAL WHERE m.GRUPO_MP = ?");
    for (const auto& l : TBancoDeTeste::linhas(db, materiaisDoProduto, { grupo })) {
        const QString d = txt(l[1]);
        // A blank description gets the same label as a product without a material of the group.
        // Descriptions sharing their first 50 characters fall into one detail key.
        solado[txt(l[0])] = d.isEmpty() ? QStringLiteral("N/A") : d.left(50);
        ++materiais[txt(l[0])];
    }
    for (const auto& [p, n] : materiais)
        if (n > 1)
            qFatal("product %s has %d sole materials", qPrintable(p), n);

    // Yields one row per planned sector, order item and grade entry, so quantities must be summed
    // afterwards. Both window ends are included. A product with no PRODUTO_SETOR rows at all
    // counts as passing through every sector; one with rows counts only in those listed.
    const auto linhas = TBancoDeTeste::linhas(db, QStringLiteral(R"(
select TRIM(ps.SETOR_PS), ps.DTSAIDA_PS, TRIM(i.PROG_IT), TRIM(i.PROD_IT), p.TIPO_PV, g.QTPED_IT
from PRODUCAO_SETOR_PREV ps
join SETOR se on se.COD_SE = ps.SETOR_PS
join ITENSPV i on i.PROG_IT = ps.PROG_PS
join PEDVENDA p on p.NUM_PV = i.PEDIDO_IT
join ITENSPVGRADE g on g.PEDIDO_IT = i.PEDIDO_IT and g.ITEM_IT = i.ITEM_IT
where ps.DTSAIDA_PS between ? and ?
  and not exists (select 1 from PRODUCAO_SETOR d
                  where d.PROG_PS = i.PROG_IT and d.FICHA_PS = i.FICHA_IT and d.SETOR_PS = ps.SETOR_PS)
  and (not exists (select 1 from PRODUTO_SETOR x where x.CODIGO_PRODUTO_PS = i.PROD_IT)
       or exists (select 1 from PRODUTO_SETOR x
                  where x.CODIGO_PRODUTO_PS = i.PROD_IT and x.CODIGO_SETOR_PS = ps.SETOR_PS))
)"),
        { TDataHora::deData(inicio), TDataHora::deData(fim) });
    std::map<TChaveDetalhe, TPares> detalhes;
    for (const auto& l : linhas) {
        const QString setor = txt(l[0]);
        const bool amostra = tipos.contains(txt(l[4]).trimmed());
        // A null order type is left out of both modes. Without the explicit test, txt() would make
        // it blank and it could pass as an ordinary order.
        if (std::holds_alternative<std::monostate>(l[4]) || amostra != apenasAmostra)
            continue;
        // An empty list means no sector restriction.
        if (!setores.isEmpty() && !setores.contains(setor))
            continue;
        const QString prod = txt(l[3]);
        const auto achado = solado.find(prod);
        const QString sol = achado == solado.end() ? QStringLiteral("N/A") : achado->second;
        const qint64 qt = num(l[5]);
        o.porSetor[setor] += qt;
        // Grade entries of one key add up: 12 and 8 pairs give a single detail of 20.
        detalhes[{ setor, std::get<TDataHora>(l[1]).data(), txt(l[2]), sol }] += qt;
    }
    // A sector is shown while one of its rows has pairs pending; its detail rows go with it.
    std::set<QString> comPendencia;
    // Decided on detail rows rather than the sector sum: details of 5 and -5 total 0, yet the 5
    // keeps the sector.
    for (const auto& [k, v] : detalhes)
        if (v > 0)
            comPendencia.insert(std::get<0>(k));
    std::erase_if(o.porSetor, [&](const auto& par) { return !comPendencia.count(par.first); });
    // Has to follow the erase above, because porSetor now acts as the list of sectors to keep.
    for (const auto& [k, v] : detalhes)
        if (o.porSetor.count(std::get<0>(k)))
            o.porDetalhe[k] = v;

    for (const auto& l : TBancoDeTeste::linhas(db,
             QStringLiteral("select TRIM(i.PROG_IT), sum(g.QTPED_IT) from ITENSPV i join ITENSPVGRADE g on "
                            "g.PEDIDO_IT = i.PEDIDO_IT and g.ITEM_IT = i.ITEM_IT group by 1")))
        o.totalPrograma[txt(l[0])] = num(l[1]);
    return o;
}
} // namespace

/// The engine against an independent computation on the demo data set.
class tst_TdmDistribuicaoPorSetorTercSolado_Oraculo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comparar_data();
    void comparar();
    void cleanupTestCase();

private:
    // Created in initTestCase() and shared by all data rows.
    std::unique_ptr<TBancoDeTeste> m_banco;
    QTemporaryDir m_trace;
};

void tst_TdmDistribuicaoPorSetorTercSolado_Oraculo::initTestCase()
{
    const QString demo = TBancoDeTeste::pastaFontes() + QStringLiteral("/db/demo.sql");
    // On failure this returns before the database is created, and Qt Test then skips the data
    // rows.
    QVERIFY2(QFile::exists(demo), "db/demo.sql is missing");
    m_banco = std::make_unique<TBancoDeTeste>(QString(), QStringList { demo });
}

void tst_TdmDistribuicaoPorSetorTercSolado_Oraculo::comparar_data()
{
    QTest::addColumn<QString>("setores");
    QTest::addColumn<bool>("apenasAmostra");
    // Both day counts are offsets from today: 7 and 7 cover 15 dates, 0 and 0 just today.
    QTest::addColumn<int>("diasAntes");
    QTest::addColumn<int>("diasDepois");
    QTest::newRow("all sectors, samples left out, wide window") << "" << false << 60 << 60;
    QTest::newRow("all sectors, samples only") << "" << true << 60 << 60;
    // Mixes comma and space on purpose of coverage: both separators must be understood.
    QTest::newRow("three sectors, a week around today") << "01,02 06" << false << 7 << 7;
    QTest::newRow("today only") << "" << false << 0 << 0;
}

void tst_TdmDistribuicaoPorSetorTercSolado_Oraculo::comparar()
{
    QFETCH(QString, setores);
    QFETCH(bool, apenasAmostra);
    QFETCH(int, diasAntes);
    QFETCH(int, diasDepois);
    auto db = m_banco->abrir();
    TdmDistribuicaoPorSetorTercSolado dm(*db, m_trace.path());
    TFiltros f;
    f.Terceiros = QStringLiteral("N");
    f.TipoServico = QStringLiteral("P");
    f.GrupoMPrima = QStringLiteral("05");
    f.Setores = setores;
    f.ApenasPedidosAmostra = apenasAmostra;
    // Read once so that the engine and the recomputation get the same window even if midnight
    // passes during the run.
    const QDate hoje = QDate::currentDate();
    f.DataSaidaInicial = TDataHora::deData(hoje.addDays(-diasAntes));
    f.DataSaidaFinal = TDataHora::deData(hoje.addDays(diasDepois));
    TRelatorGravador relator;
    const TResultadoDistribuicao r = dm.GerarDados(f, relator);

    // Skipping empty parts turns "" into an empty list, meaning all sectors, and "01,02 06" into
    // three codes.
    const QStringList lista = setores.split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts);
    const TOraculo o
        = calcularOraculo(*db, hoje.addDays(-diasAntes), hoje.addDays(diasDepois), apenasAmostra, f.GrupoMPrima, lista);

    std::map<QString, TPares> porSetor;
    std::map<TChaveDetalhe, TPares> porDetalhe;
    for (const TSetor& s : r.setores) {
        porSetor[s.SETOR] = s.TOTAL_PEND;
        QCOMPARE(s.TOTAL_DIST, s.TOTAL_PEND);
        for (const TDetalhe& d : s.CDS_DETALHES) {
            // Zero rows are ignored on both sides, so showing or omitting them does not affect the
            // comparison.
            if (d.QTDE_PEND != 0)
                porDetalhe[{ s.SETOR, d.DATA.data(), d.PROG, d.SOLADO }] = d.QTDE_PEND;
            // Checked for zero rows too; at() throws if the engine returns a program that has no
            // order items.
            QCOMPARE(d.TOTAL_PROG, o.totalPrograma.at(d.PROG));
        }
    }
    std::map<TChaveDetalhe, TPares> oraculoDetalhe;
    for (const auto& [k, v] : o.porDetalhe)
        if (v != 0)
            oraculoDetalhe[k] = v;
    // Keeps two empty results from passing as a match; only the today-only row may legitimately
    // find nothing.
    QVERIFY(!o.porSetor.empty() || diasAntes == 0);
    QCOMPARE(porSetor, o.porSetor);
    // Compared first because a mismatch prints both counts, whereas the map check below only
    // reports false.
    QCOMPARE(porDetalhe.size(), oraculoDetalhe.size());
    QVERIFY(porDetalhe == oraculoDetalhe);
    qInfo("%zu sectors, %zu detail rows with pairs pending", porSetor.size(), porDetalhe.size());

    // The batched lookups give what one statement per product and per program gives, in chunks of
    // 3 (several chunks and a partial last one) as well.
    dm.definirLotes(3, 3);
    TRelatorGravador relatorLotes;
    // Reuses the same dm, so this also shows that a second run is not altered by what the first
    // one left behind.
    QCOMPARE(linhasDoResultado(dm.GerarDados(f, relatorLotes)), linhasDoResultado(r));
    TDistribuicaoUmPorUm umPorUm(*db, m_trace.path());
    TRelatorGravador relatorUmPorUm;
    QCOMPARE(linhasDoResultado(umPorUm.GerarDados(f, relatorUmPorUm)), linhasDoResultado(r));
}

void tst_TdmDistribuicaoPorSetorTercSolado_Oraculo::cleanupTestCase()
{
    // Releases the database once the last row is done instead of waiting for the test object to be
    // destroyed.
    m_banco.reset();
}

QTEST_GUILESS_MAIN(tst_TdmDistribuicaoPorSetorTercSolado_Oraculo)
#include "tst_TdmDistribuicaoPorSetorTercSolado_Oraculo.moc"
