#include "SetorDeTeste.h"
#include "core/TErro.h"
#include "pages/TExportacaoPagina.h"
#include "pages/TInstantaneoPronto.h"

#include <QGuiApplication>
#include <QTest>
#include <thread>

using namespace SetorDeTeste;

namespace {
const QSize area(1600, 900);

/// `linhas` programs, a third of them overdue; `base` shifts the pairs, so two results differ in every number.
TSetor setorComLinhas(const QString& codigo, int linhas, int base = 0)
{
    std::vector<TDetalhe> detalhes;
    for (int n = 1; n <= linhas; ++n)
        detalhes.push_back(detalhe(n % 3 - 1, QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0')),
            QStringLiteral("EVA"), n + base, 100 + base));
    return setor(codigo, QStringLiteral("SETOR ") + codigo, { QStringLiteral("EVA") }, detalhes);
}

/// A detail names a sole missing from its sector's list: the page cannot be built.
TSetor setorQuebrado(const QString& codigo)
{
    return setor(codigo, QStringLiteral("QUEBRADO"), { QStringLiteral("EVA") },
        { detalhe(0, QStringLiteral("P1"), QStringLiteral("PU"), 5, 5) });
}

TResultadoDistribuicao resultado(std::vector<TSetor> setores)
{
    TResultadoDistribuicao r;
    r.DataServidor = referencia();
    r.DataSaidaInicial = dia(-5);
    r.DataSaidaFinal = dia(5);
    r.setores = std::move(setores);
    r.avisos = QStringList { QStringLiteral("aviso da execução") };
    r.Comandos = 7;
    return r;
}

/// What a screenful shows, as text: its place, its rows' first line and the page's or summary's CSV.
QString descrever(const std::optional<TTelaSetor>& tela)
{
    if (!tela)
        return QStringLiteral("nada");
    const QByteArray csv = tela->resumo() ? TExportacaoPagina::ConteudoCsvResumo(*tela->Resumo)
                                          : TExportacaoPagina::ConteudoCsv(*tela->Pagina);
    const int primeira = tela->resumo() ? -1 : tela->disposta().PrimeiraLinha;
    return QStringLiteral("%1 %2/%3 @%4\n%5")
        .arg(tela->Setor)
        .arg(tela->Tela)
        .arg(tela->Telas)
        .arg(primeira)
        .arg(QString::fromUtf8(csv));
}

/// Turns the rotation to sector `codigo`'s screenful `tela` (the summary for an empty code).
void irAte(TRotacaoSetores& rotacao, const QString& codigo, int tela)
{
    for (int passos = 0; passos < 1000; ++passos) {
        const std::optional<TTelaSetor> t = rotacao.Avancar(area);
        QVERIFY(t);
        const bool noSetor
            = codigo.isEmpty() ? t->resumo() : !t->resumo() && rotacao.setores()[size_t(t->Setor)].SETOR == codigo;
        if (noSetor && t->Tela == tela)
            return;
    }
    QFAIL("place not reached");
}

/// Made on a thread of its own, as the dashboard's preparing thread makes it.
std::shared_ptr<const TInstantaneoPronto> montarEmOutraThread(TResultadoDistribuicao r, const TRotacaoSetores& rotacao)
{
    std::shared_ptr<const TInstantaneoPronto> pronto;
    std::thread t([&] { pronto = TInstantaneoPronto::Montar(std::move(r), rotacao, area); });
    t.join();
    return pronto;
}
} // namespace

/// A result made ready off the window's thread: the window, once it swaps it in, shows what it would have
/// shown loading the result itself, and finds the screenfuls it asks for first already built.
class tst_TInstantaneoPronto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void sameScreensAsLoadingOnTheWindowsThread_data()
    {
        QTest::addColumn<bool>("resumo");
        QTest::addColumn<QString>("codigo"); ///< The place before the load; "-" none, "" the summary.
        QTest::addColumn<int>("tela");
        QTest::addColumn<QStringList>("novos"); ///< The sectors of the new result.
        QTest::addColumn<int>("esperado"); ///< The sector shown after the load (-1: the summary).
        const QStringList tres { "01", "02", "03" };
        QTest::newRow("first load") << false << "-" << 0 << tres << 0;
        QTest::newRow("first load, summary") << true << "-" << 0 << tres << -1;
        QTest::newRow("kept sector and screenful") << false << "02" << 2 << tres << 1;
        QTest::newRow("on the summary") << true << "" << 1 << tres << -1;
        QTest::newRow("sector gone: the next") << false << "02" << 2 << QStringList { "01", "03" } << 1;
        QTest::newRow("last sector gone: the summary") << true << "03" << 1 << QStringList { "01", "02" } << -1;
    }

    void sameScreensAsLoadingOnTheWindowsThread()
    {
        QFETCH(bool, resumo);
        QFETCH(QString, codigo);
        QFETCH(int, tela);
        QFETCH(QStringList, novos);
        QFETCH(int, esperado);
        TRotacaoSetores janela;
        janela.definirResumo(resumo);
        janela.Carregar({ setorComLinhas("01", 30), setorComLinhas("02", 60), setorComLinhas("03", 45) }, referencia());
        if (codigo != QLatin1String("-"))
            irAte(janela, codigo, tela);
        std::vector<TSetor> setores;
        for (const QString& c : novos)
            setores.push_back(setorComLinhas(c, 50, 1000));
        // The window's old way: it loads the result itself.
        TRotacaoSetores antiga = janela;
        antiga.Carregar(resultado(setores));
        const auto mostrar = [](TRotacaoSetores& r) { return r.temLugar() ? r.Atual(area) : r.Avancar(area); };
        const std::optional<TTelaSetor> esperada = mostrar(antiga);

        const auto pronto = montarEmOutraThread(resultado(setores), janela);
        QCOMPARE(pronto->DataServidor, referencia());
        QCOMPARE(pronto->DataSaidaInicial, dia(-5));
        QCOMPARE(pronto->DataSaidaFinal, dia(5));
        QCOMPARE(pronto->avisos, QStringList { QStringLiteral("aviso da execução") });
        QCOMPARE(pronto->Comandos, qint64(7));
        const TInstantaneoPaginas& paginas = *pronto->paginas;
        // Built before the window asks: the screenful it shows first, and the page after it.
        if (esperado < 0) {
            QVERIFY(paginas.resumoPronto(area));
            QVERIFY(paginas.pronta(0, area));
        } else {
            QVERIFY(paginas.pronta(esperado, area));
            if (esperado + 1 < paginas.quantidade())
                QVERIFY(paginas.pronta(esperado + 1, area));
        }
        const std::shared_ptr<const TInstantaneoPaginas> anterior = janela.paginas();
        QCOMPARE(janela.Carregar(pronto->paginas), anterior);
        const std::optional<TTelaSetor> mostrada = mostrar(janela);
        QVERIFY(mostrada);
        QCOMPARE(mostrada->resumo() ? -1 : mostrada->Setor, esperado);
        QCOMPARE(descrever(mostrada), descrever(esperada));
        // And the rotation goes on the same way from there.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(descrever(janela.Avancar(area)), descrever(antiga.Avancar(area)));
    }

    /// A page that cannot be built does not stop the result from being made ready: the window meets the same
    /// error showing it as it would have building it itself, and the other pages show.
    void aBrokenPageFailsWhereItIsShown()
    {
        TRotacaoSetores janela;
        const auto pronto = montarEmOutraThread(resultado({ setorQuebrado("01"), setorComLinhas("02", 5) }), janela);
        QVERIFY(pronto->paginas->pronta(0, area));
        QString esperado;
        try {
            TInstantaneoPaginas({ setorQuebrado("01") }, referencia()).pagina(0);
        } catch (const TErro& e) {
            esperado = e.texto();
        }
        QVERIFY(!esperado.isEmpty());
        janela.Carregar(pronto->paginas);
        QString obtido;
        try {
            janela.Avancar(area);
        } catch (const TErro& e) {
            obtido = e.texto();
        }
        QCOMPARE(obtido, esperado);
        QVERIFY(!janela.temLugar());
        const std::optional<TTelaSetor> outra = janela.IrPara(QStringLiteral("02"), area);
        QVERIFY(outra);
        QCOMPARE(outra->Setor, 1);
    }

    /// The screenful on screen keeps its snapshot's page while newer snapshots replace it and the replaced
    /// one is let go of on another thread.
    void theScreenOnViewOutlivesItsSnapshot()
    {
        TRotacaoSetores janela;
        janela.Carregar(montarEmOutraThread(resultado({ setorComLinhas("01", 40) }), janela)->paginas);
        const std::optional<TTelaSetor> naTela = janela.Avancar(area);
        const QString antes = descrever(naTela);
        for (int base : { 500, 900 }) {
            auto anterior
                = janela.Carregar(montarEmOutraThread(resultado({ setorComLinhas("01", 40, base) }), janela)->paginas);
            std::thread([anterior = std::move(anterior)]() mutable { anterior.reset(); }).join();
        }
        QCOMPARE(descrever(naTela), antes);
        QVERIFY(descrever(janela.Atual(area)) != antes);
    }
};

QTEST_MAIN(tst_TInstantaneoPronto)
#include "tst_TInstantaneoPronto.moc"
