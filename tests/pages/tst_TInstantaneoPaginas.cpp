#include "SetorDeTeste.h"
#include "core/TErro.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TInstantaneoPaginas.h"
#include "pages/TRotacaoSetores.h"

#include <QGuiApplication>
#include <QTest>
#include <thread>

using namespace SetorDeTeste;

namespace {
const QSize area(1600, 900);

TSetor setorComLinhas(const QString& codigo, int linhas)
{
    std::vector<TDetalhe> detalhes;
    for (int n = 1; n <= linhas; ++n)
        detalhes.push_back(
            detalhe(n % 3 - 1, QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("EVA"), n, 100));
    return setor(codigo, QStringLiteral("SETOR ") + codigo, { QStringLiteral("EVA") }, detalhes);
}

/// A sector whose detail names a sole missing from its list: its page cannot be built.
TSetor setorQuebrado()
{
    return setor(QStringLiteral("09"), QStringLiteral("QUEBRADO"), { QStringLiteral("EVA") },
        { detalhe(0, QStringLiteral("P1"), QStringLiteral("PU"), 5, 5) });
}
} // namespace

/// The pages of one refresh, which every face reads.
class tst_TInstantaneoPaginas : public QObject
{
    Q_OBJECT

private slots:
    /// One build per sector for every face: the rotation's screenfuls, another size's layout and later calls
    /// share the page first built, and each screenful is the layout's.
    void eachPageIsBuiltOnce()
    {
        TRotacaoSetores rotacao;
        rotacao.Carregar(
            { setorComLinhas(QStringLiteral("01"), 40), setorComLinhas(QStringLiteral("02"), 3) }, referencia());
        const std::shared_ptr<const TInstantaneoPaginas> paginas = rotacao.paginas();
        const std::optional<TTelaSetor> primeira = rotacao.Avancar(area);
        QVERIFY(primeira);
        QCOMPARE(primeira->Pagina.get(), paginas->pagina(0).get());
        QCOMPARE(paginas->disposicao(0, QSize(1920, 1080))->Janela.AreaCliente, QSize(1920, 1080));
        QCOMPARE(paginas->pagina(0).get(), primeira->Pagina.get());
        QCOMPARE(paginas->disposicao(0, area).get(), primeira->Disposicao.get());
        QVERIFY(primeira->Telas >= 2);
        const std::optional<TTelaSetor> segunda = rotacao.Avancar(area);
        QCOMPARE(segunda->Tela, 2);
        QCOMPARE(segunda->Pagina.get(), primeira->Pagina.get());

        // The same page and cut as the builder and the layout give on their own.
        const TPaginaSetor propria = TConstrutorPagina().MontarSetor(paginas->setores()[0], referencia());
        QCOMPARE(paginas->pagina(0)->Linhas.size(), propria.Linhas.size());
        const TDisposicaoPagina disposta = DisporPagina(propria, area);
        QCOMPARE(paginas->disposicao(0, area)->quantidadeTelas(), disposta.quantidadeTelas());
        for (int t = 0; t < disposta.quantidadeTelas(); ++t)
            QCOMPARE(paginas->tela(0, t + 1, area).disposta().PrimeiraLinha, disposta.Telas[size_t(t)].PrimeiraLinha);
        // Clamped, and -1 for the last.
        QCOMPARE(paginas->tela(0, 99, area).Tela, disposta.quantidadeTelas());
        QCOMPARE(paginas->tela(0, -1, area).Tela, disposta.quantidadeTelas());
        QCOMPARE(paginas->tela(1, 0, area).Tela, 1);

        // A new day is a new snapshot: the pages are built again with it.
        QVERIFY(rotacao.AcompanharDia(referencia().somarDias(1)));
        QVERIFY(rotacao.paginas() != paginas);
        QCOMPARE(rotacao.paginas()->DataReferencia(), referencia().somarDias(1));
        QCOMPARE(paginas->DataReferencia(), referencia());
    }

    /// A page that cannot be built fails the same way every time, and only itself and the summary.
    void aBrokenPageFailsEveryTime()
    {
        const TInstantaneoPaginas paginas({ setorComLinhas(QStringLiteral("01"), 2), setorQuebrado() }, referencia());
        for (int vez = 0; vez < 2; ++vez) {
            QVERIFY_THROWS_EXCEPTION(TErro, paginas.pagina(1));
            QVERIFY_THROWS_EXCEPTION(TErro, paginas.tela(1, 1, area));
            QVERIFY_THROWS_EXCEPTION(TErro, paginas.resumo());
        }
        try {
            paginas.pagina(1);
        } catch (const TErro& e) {
            QVERIFY2(e.texto().contains(QStringLiteral("PU")), qPrintable(e.texto()));
        }
        QCOMPARE(paginas.pagina(0)->Linhas.size(), size_t(2));
    }

    /// The summary is the one builder's over the snapshot's sectors, laid out once per size.
    void theSummaryOfTheSameSectors()
    {
        const std::vector<TSetor> setores { setorComLinhas(QStringLiteral("01"), 7),
            setorComLinhas(QStringLiteral("02"), 4) };
        const TInstantaneoPaginas paginas(setores, referencia());
        const TResumoFabrica esperado = TResumoFabrica::Montar(setores, referencia());
        QCOMPARE(paginas.resumo()->Setores.size(), esperado.Setores.size());
        for (size_t i = 0; i < setores.size(); ++i) {
            QCOMPARE(paginas.resumo()->Setores[i].Atrasados, esperado.Setores[i].Atrasados);
            QCOMPARE(paginas.resumo()->Setores[i].Depois, esperado.Setores[i].Depois);
            // And the same numbers as the page every face shows.
            const TLinhaResumo daPagina = TResumoFabrica::DaPagina(*paginas.pagina(int(i)));
            QCOMPARE(paginas.resumo()->Setores[i].Hoje, daPagina.Hoje);
        }
        const TTelaSetor tela = paginas.telaResumo(1, area);
        QVERIFY(tela.resumo());
        QCOMPARE(tela.Setor, -1);
        QCOMPARE(tela.Resumo.get(), paginas.resumo().get());
        QCOMPARE(tela.DisposicaoResumo.get(), paginas.disposicaoResumo(area).get());
    }

    /// The web builds the pages on its own thread while the window turns: every thread gets the one page.
    void threadsShareOneBuild()
    {
        std::vector<TSetor> setores;
        for (int s = 0; s < 6; ++s)
            setores.push_back(setorComLinhas(QStringLiteral("%1").arg(s + 1, 2, 10, QLatin1Char('0')), 60));
        const TInstantaneoPaginas paginas(setores, referencia());
        constexpr int threads = 4;
        std::vector<std::vector<const void*>> vistos(threads);
        std::vector<std::thread> trabalhos;
        for (int t = 0; t < threads; ++t)
            trabalhos.emplace_back([&, t] {
                for (int s = 0; s < paginas.quantidade(); ++s) {
                    const int i = (s + t) % paginas.quantidade();
                    vistos[size_t(t)].push_back(paginas.disposicao(i, QSize(1280 + 320 * t, 720)).get());
                    vistos[size_t(t)].push_back(paginas.pagina(i).get());
                }
            });
        for (std::thread& t : trabalhos)
            t.join();
        for (int s = 0; s < paginas.quantidade(); ++s)
            for (int t = 0; t < threads; ++t) {
                const auto& v = vistos[size_t(t)];
                const int posicao = (s - t + paginas.quantidade()) % paginas.quantidade();
                QCOMPARE(v[size_t(2 * posicao + 1)], static_cast<const void*>(paginas.pagina(s).get()));
            }
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tst_TInstantaneoPaginas teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TInstantaneoPaginas.moc"
