#include "SetorDeTeste.h"
#include "TBancoDeTeste.h"
#include "TRelatorMudo.h"
#include "core/TRelatorProgresso.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "gui/TVisaoPagina.h"
#include "gui/TVisaoResumo.h"
#include "pages/PintarResumo.h"
#include "pages/TConstrutorPagina.h"

#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace SetorDeTeste;

namespace {
/// `quantos` sectors of one sole, with pairs overdue, due today and later that differ from sector to sector.
std::vector<TSetor> setores(int quantos)
{
    std::vector<TSetor> lista;
    for (int i = 1; i <= quantos; ++i) {
        const QString sola = QStringLiteral("SOLA");
        lista.push_back(setor(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
            i % 5 == 0 ? QStringLiteral("MONTAGEM E ACABAMENTO DE CALÇADOS LINHA %1").arg(i)
                       : QStringLiteral("SETOR %1").arg(i),
            { sola },
            { detalhe(-2, QStringLiteral("A%1").arg(i), sola, 40.0 * (i % 7)),
                detalhe(0, QStringLiteral("B%1").arg(i), sola, 150.0 + 25 * (i % 4)),
                detalhe(3, QStringLiteral("C%1").arg(i), sola, 300.0 + 90 * (i % 9)) }));
    }
    return lista;
}

TTelaSetor telaResumo(const std::vector<TSetor>& lista, TDataHora data, QSize tamanho, int tela)
{
    TTelaSetor t;
    t.Setor = -1;
    t.Resumo = std::make_shared<const TResumoFabrica>(TResumoFabrica::Montar(lista, data));
    t.DisposicaoResumo = std::make_shared<const TDisposicaoResumo>(DisporResumo(*t.Resumo, tamanho));
    t.Tela = tela;
    t.Telas = t.DisposicaoResumo->quantidadeTelas();
    return t;
}

/// The view sized as in the window at `tamanho` (the status bar below it left out).
void dimensionar(TVisaoPagina& visao, QSize tamanho)
{
    // As in the window: the picture's home inside the burn-in margin, above the status bar.
    const TMedidasJanela janela = MedirJanela(tamanho);
    visao.resize(janela.Quadro.width(), janela.Quadro.height() - janela.AlturaStatus);
}
} // namespace

/// The window's view of the factory's summary: it takes the grid's place under the band "RESUMO".
class tst_TVisaoResumo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void summaryTakesTheGridsPlace()
    {
        const QSize tamanho(1920, 1080);
        TVisaoPagina visao;
        dimensionar(visao, tamanho);
        visao.show();
        const std::vector<TSetor> lista = setores(40);
        const TTelaSetor resumo = telaResumo(lista, referencia(), tamanho, 2);
        QVERIFY(resumo.Telas > 1);
        visao.exibir(resumo);
        QCOMPARE(visao.pnTopo()->text(), QStringLiteral("RESUMO (2/%1)").arg(resumo.Telas));
        QVERIFY(visao.exibindoResumo());
        QVERIFY(visao.grDados()->isHidden());
        QCOMPARE(visao.resumo()->height(), resumo.DisposicaoResumo->Janela.AreaGrade.height());

        // The grab is the painter's picture of that screenful, below the band.
        const QImage imagem = visao.grab().toImage();
        QImage esperada(resumo.DisposicaoResumo->Janela.AreaGrade, QImage::Format_RGB32);
        {
            QPainter pintor(&esperada);
            PintarResumo(pintor, *resumo.Resumo, *resumo.DisposicaoResumo, 2);
        }
        const QImage abaixoDaFaixa = imagem.copy(QRect(QPoint(0, visao.faixa()->height()), esperada.size()))
                                         .convertToFormat(QImage::Format_RGB32);
        QVERIFY(abaixoDaFaixa == esperada);

        // A sector's screenful brings the grid back, and the empty screen hides the summary too.
        TTelaSetor pagina;
        pagina.Setor = 0;
        pagina.Pagina = std::make_shared<const TPaginaSetor>(TConstrutorPagina().MontarSetor(lista[0], referencia()));
        pagina.Disposicao = std::make_shared<const TDisposicaoPagina>(DisporPagina(*pagina.Pagina, tamanho));
        visao.exibir(pagina);
        QVERIFY(!visao.exibindoResumo());
        QVERIFY(!visao.grDados()->isHidden());
        QCOMPARE(visao.pnTopo()->text(), QStringLiteral("SETOR: 01-SETOR 1"));
        visao.exibir(telaResumo(lista, referencia(), tamanho, 1));
        visao.exibirVazio(QStringLiteral("nada"));
        QVERIFY(!visao.exibindoResumo());
        QCOMPARE(visao.pnTopo()->text(), QStringLiteral("SETOR"));

        // One screenful only: no count in the band.
        visao.exibir(telaResumo(setores(3), referencia(), tamanho, 1));
        QCOMPARE(visao.pnTopo()->text(), QStringLiteral("RESUMO"));
    }

    /// Pictures of the summary for people to look at, written only when VARQUELIN_CAPTURAS names a folder:
    /// the demo's sectors and forty sectors, at three screen sizes.
    void pictures()
    {
        const QString pasta = qEnvironmentVariable("VARQUELIN_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("VARQUELIN_CAPTURAS not set");
        const TBancoDeTeste banco(QString(), { TBancoDeTeste::pastaFontes() + QStringLiteral("/db/demo.sql") });
        const auto conexao = banco.abrir();
        QTemporaryDir trace;
        TdmDistribuicaoPorSetorTercSolado dm(*conexao, trace.path());
        TFiltros f;
        f.Terceiros = QStringLiteral("N");
        f.TipoServico = QStringLiteral("P");
        f.GrupoMPrima = QStringLiteral("05");
        f.NumDiasAntes = 5;
        f.NumDiasApos = 5;
        f.DataSaidaInicial = f.DataSaidaFinal = TDataHora::deData(QDate::currentDate());
        TRelatorMudo relator;
        const TResultadoDistribuicao demo = dm.GerarDados(f, relator);
        QCOMPARE(demo.setores.size(), size_t(8));
        for (const QSize tamanho : { QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160) }) {
            const struct
            {
                const char* nome;
                std::vector<TSetor> lista;
                TDataHora data;
            } casos[] = { { "demo", demo.setores, demo.DataServidor.semHora() },
                { "40-setores", setores(40), referencia() } };
            for (const auto& caso : casos) {
                const TTelaSetor primeira = telaResumo(caso.lista, caso.data, tamanho, 1);
                for (int tela = 1; tela <= primeira.Telas; ++tela) {
                    TVisaoPagina visao;
                    dimensionar(visao, tamanho);
                    visao.show();
                    visao.exibir(telaResumo(caso.lista, caso.data, tamanho, tela));
                    const QString nome = QStringLiteral("%1/resumo-%2-%3x%4-%5.png")
                                             .arg(pasta, QLatin1String(caso.nome))
                                             .arg(tamanho.width())
                                             .arg(tamanho.height())
                                             .arg(tela);
                    QVERIFY(visao.grab().save(nome));
                }
            }
        }
    }
};

QTEST_MAIN(tst_TVisaoResumo)
#include "tst_TVisaoResumo.moc"
