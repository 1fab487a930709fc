// The longest gap between two paints of the dashboard window while a refresh of a large data set runs.
//
//   bench_pintura --database FILE [--refreshes N] [--page-seconds S] [--slow-ms MS] [--summary S]
//                 [--history S|N|HISTORY.db]
//
// FILE is a database made by scripts/generate-large.sh (--programs 11000 gives about 100,000 rows of the
// main statement). The window runs offscreen unless QT_QPA_PLATFORM says otherwise, with real seconds: a
// refresh every second after the previous one ends, a page every S seconds (default 1, so page builds of
// big sectors fall inside the refreshes). A 16 ms timer asks the window's black ground to repaint; an event filter
// on it stamps every paint. For each of N refreshes (default 3) the refresh runs from the moment the
// progress panel shows to the window's refreshTerminado signal; the longest gap counts from the start to
// the first paint, between paints, and from the last paint to the end.
//
// To say where the window's thread spends a long gap, every event the application delivers at the top
// level is timed; those that took at least --slow-ms (default 20) during a refresh are listed by the kind
// of receiver and event. Exit status 0 when every refresh succeeded and every gap was under 100 ms.
#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "gui/TVisaoPagina.h"
#include "gui/TfrmPrincipal.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TInstantaneoPronto.h"
#include "web/TEspelhoPainel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLocale>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace {

QElapsedTimer relogio;

double agoraMs()
{
    return relogio.nsecsElapsed() / 1e6;
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/// One slow delivery of an event on the window's thread.
struct Entrega
{
    double inicioMs = 0;
    double duracaoMs = 0;
    double cpuMs = 0; ///< CPU time of the window's thread meanwhile
    QString oque;
};

QString descrever(QObject* receptor, QEvent* evento)
{
    QString nome = QString::fromLatin1(receptor->metaObject()->className());
    if (!receptor->objectName().isEmpty())
        nome += QStringLiteral("(%1)").arg(receptor->objectName());
    else if (receptor->parent())
        nome += QStringLiteral(" in %1").arg(QString::fromLatin1(receptor->parent()->metaObject()->className()));
    const char* tipo = QEvent::staticMetaObject.enumerator(QEvent::staticMetaObject.indexOfEnumerator("Type"))
                           .valueToKey(evento->type());
    return nome + QStringLiteral(" / ") + (tipo ? QString::fromLatin1(tipo) : QString::number(evento->type()));
}

/// Times every event delivered on the window's thread at the top level (not the ones sent from inside another delivery)
/// and keeps the slow ones while recording is on.
class TAplicacaoCronometrada : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receptor, QEvent* evento) override
    {
        // Only the window's thread: the engine's worker delivers its own events at the same time.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receptor, evento);
        if (m_profundidade > 0 || !m_gravando) {
            ++m_profundidade;
            const bool r = QApplication::notify(receptor, evento);
            --m_profundidade;
            return r;
        }
        ++m_profundidade;
        const double inicio = agoraMs();
        const double inicioCpu = cpuMs();
        // Described before delivery: a deferred delete takes the receiver with it.
        const int tipo = evento->type();
        const QString oque = tipo == QEvent::DeferredDelete ? QString() : descrever(receptor, evento);
        const bool r = QApplication::notify(receptor, evento);
        const double duracao = agoraMs() - inicio;
        --m_profundidade;
        if (duracao >= m_lentoMs)
            m_lentas.push_back(
                { inicio, duracao, cpuMs() - inicioCpu, oque.isEmpty() ? QStringLiteral("DeferredDelete") : oque });
        return r;
    }

    void gravar(bool ligado) { m_gravando = ligado; }
    void setLentoMs(double ms) { m_lentoMs = ms; }
    std::vector<Entrega>& lentas() { return m_lentas; }

private:
    int m_profundidade = 0;
    bool m_gravando = false;
    double m_lentoMs = 20;
    std::vector<Entrega> m_lentas;
};

/// A paint of the window: wall clock and the window thread's CPU clock.
struct Pintura
{
    double paredeMs = 0;
    double cpuMs = 0;
};

/// Stamps the window's paints, and tells when the progress panel shows (a refresh starts).
class TCarimbosPintura : public QObject
{
public:
    TCarimbosPintura(QWidget* janela, QWidget* painel, std::function<void()> aoMostrarPainel)
        : m_janela(janela)
        , m_painel(painel)
        , m_aoMostrarPainel(std::move(aoMostrarPainel))
    {
        janela->installEventFilter(this);
        painel->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_janela && evento->type() == QEvent::Paint)
            m_pinturas.push_back({ agoraMs(), cpuMs() });
        else if (objeto == m_painel && evento->type() == QEvent::Show)
            m_aoMostrarPainel();
        return false;
    }

    const std::vector<Pintura>& pinturas() const { return m_pinturas; }

private:
    QWidget* m_janela = nullptr;
    QWidget* m_painel = nullptr;
    std::function<void()> m_aoMostrarPainel;
    std::vector<Pintura> m_pinturas;
};

/// One refresh: from the panel's showing to refreshTerminado, and the first page shown after it (the
/// first screenful of the new snapshot, whose page is built on that tick).
struct Refresh
{
    Pintura inicio;
    Pintura fim { -1, 0 };
    double paginaMs = -1;
    bool sucesso = false;
    long linhasDetalhe = 0;
};

/// The paints of one stretch of time and its longest gap, counted from the start to the first paint,
/// between paints and from the last paint to the end.
struct Intervalo
{
    long pinturas = 0;
    double maiorMs = 0;
    double inicioMaiorMs = 0; ///< Since the start of the stretch.
    double cpuNoMaiorMs = 0; ///< CPU time of the window's thread during that gap.
    double maiorCpuMs = 0; ///< The most CPU time the thread spent between two stamps.
};

Intervalo medir(const std::vector<Pintura>& pinturas, Pintura de, Pintura ate)
{
    Intervalo r;
    Pintura anterior = de;
    auto considerar = [&](Pintura p) {
        if (p.paredeMs - anterior.paredeMs > r.maiorMs) {
            r.maiorMs = p.paredeMs - anterior.paredeMs;
            r.inicioMaiorMs = anterior.paredeMs - de.paredeMs;
            r.cpuNoMaiorMs = p.cpuMs - anterior.cpuMs;
        }
        r.maiorCpuMs = std::max(r.maiorCpuMs, p.cpuMs - anterior.cpuMs);
        anterior = p;
    };
    for (const Pintura& p : pinturas) {
        if (p.paredeMs < de.paredeMs || p.paredeMs > ate.paredeMs)
            continue;
        ++r.pinturas;
        considerar(p);
    }
    considerar(ate);
    return r;
}

/// The first paint after a moment (the screenful shown on a tick reaches the screen with it).
Pintura primeiraDepois(const std::vector<Pintura>& pinturas, double ms)
{
    for (const Pintura& p : pinturas)
        if (p.paredeMs > ms)
            return p;
    return { ms, cpuMs() };
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

/// Wall and thread-CPU time of one step, median of three: the machine may be busy with other work, and
/// the CPU time says what the window's thread itself spent.
template<typename Preparar, typename Passo> void cronometrar(const char* nome, Preparar preparar, Passo passo)
{
    std::vector<double> parede;
    std::vector<double> cpu;
    for (int i = 0; i < 3; ++i) {
        auto estado = preparar();
        const double p0 = agoraMs();
        const double c0 = cpuMs();
        passo(estado);
        cpu.push_back(cpuMs() - c0);
        parede.push_back(agoraMs() - p0);
    }
    std::printf("  %-62s wall %7.1f ms  cpu %7.1f ms\n", nome, mediana(parede), mediana(cpu));
}

/// The pieces of work of a load (on the preparing thread, and the swap left to the window's) and of a page
/// of a big sector, each on its own, with the snapshot the refreshes left.
void decompor(TfrmPrincipal& janela)
{
    const TRotacaoSetores& snapshot = janela.painel().cdsProducao();
    TResultadoDistribuicao resultado;
    resultado.DataServidor = snapshot.DataReferencia();
    resultado.setores = snapshot.setores();
    std::printf("\nthe steps of a load, taken one by one (median of 3); the window's thread does only the last:\n");
    cronometrar(
        "copy of the result (the old by-value load's)", [] { return 0; },
        [&](int) { TResultadoDistribuicao copia = resultado; });
    cronometrar(
        "freeing a result (now on the preparing thread)",
        [&] { return std::make_unique<TResultadoDistribuicao>(resultado); },
        [](std::unique_ptr<TResultadoDistribuicao>& r) { r.reset(); });
    const QSize areaJanela = janela.painel().area();
    cronometrar(
        "making the ready snapshot (TInstantaneoPronto::Montar, preparing thread)",
        [&] { return std::make_unique<TResultadoDistribuicao>(resultado); },
        [&](std::unique_ptr<TResultadoDistribuicao>& r) {
            TInstantaneoPronto::Montar(std::move(*r), TRotacaoSetores(), areaJanela);
        });
    cronometrar(
        "window thread: swap in the ready snapshot and cut its first screenful",
        [&] {
            auto par = std::make_unique<std::pair<TRotacaoSetores, std::shared_ptr<const TInstantaneoPronto>>>();
            par->second = TInstantaneoPronto::Montar(resultado, par->first, areaJanela);
            return par;
        },
        [&](auto& par) {
            // The replaced (empty) snapshot is freed here; a real one goes to the preparing thread.
            par->first.Carregar(par->second->paginas);
            par->first.Avancar(areaJanela);
        });

    // The full rotation cycle of this snapshot: every screenful of every sector, at a few screen sizes.
    std::printf("\nrotation cycle (screenfuls of each sector, at 10 s a screenful):\n");
    for (const QSize tamanho : { QSize(1600, 900), QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160) }) {
        TConstrutorPagina construtor;
        QStringList porSetor;
        int telas = 0;
        for (const TSetor& s : resultado.setores) {
            const int n
                = DisporPagina(construtor.MontarSetor(s, resultado.DataServidor.semHora()), tamanho).quantidadeTelas();
            porSetor << QString::number(n);
            telas += n;
        }
        std::printf("  %4dx%-4d %zu sectors, %d screenfuls (%s): %d s = %.1f min\n", tamanho.width(), tamanho.height(),
            resultado.setores.size(), telas, qPrintable(porSetor.join(QLatin1Char('+'))), telas * 10,
            telas * 10 / 60.0);
    }

    const QSize area(1600, 900);
    std::size_t maior = 0;
    for (std::size_t i = 1; i < resultado.setores.size(); ++i)
        if (resultado.setores[i].CDS_DETALHES.size() > resultado.setores[maior].CDS_DETALHES.size())
            maior = i;
    if (resultado.setores.empty())
        return;
    const TSetor& setor = resultado.setores[maior];
    TConstrutorPagina construtor;
    const TPaginaSetor pagina = construtor.MontarSetor(setor, resultado.DataServidor.semHora());
    const TDisposicaoPagina disposicao = DisporPagina(pagina, area);
    std::printf("a page of the biggest sector %s (%zu detail rows, %zu soles, %zu page rows; at %dx%d: %d rows "
                "per screenful, %d screenfuls):\n",
        qPrintable(setor.SETOR.trimmed()), setor.CDS_DETALHES.size(), setor.CDS_SOLADOS.size(), pagina.Linhas.size(),
        area.width(), area.height(), disposicao.LinhasPorTela, disposicao.quantidadeTelas());
    auto soEsteSetor = [&] {
        auto r = std::make_unique<TRotacaoSetores>();
        r->Carregar({ setor }, resultado.DataServidor);
        return r;
    };
    cronometrar(
        "page build alone (MontarSetor)", [] { return 0; },
        [&](int) { TConstrutorPagina().MontarSetor(setor, resultado.DataServidor.semHora()); });
    cronometrar(
        "layout alone (DisporPagina)", [] { return 0; }, [&](int) { DisporPagina(pagina, area); });
    cronometrar("first screenful: page build, layout and cut (what a tick does)", soEsteSetor,
        [&](std::unique_ptr<TRotacaoSetores>& r) { r->Avancar(area); });
    cronometrar(
        "a later screenful of the same page",
        [&] {
            auto r = soEsteSetor();
            r->Avancar(area);
            return r;
        },
        [&](std::unique_ptr<TRotacaoSetores>& r) { r->Avancar(area); });
    cronometrar(
        "showing a screenful (TVisaoPagina::exibir, columns fitted)",
        [&] {
            auto r = soEsteSetor();
            return r->Avancar(area);
        },
        [&](std::optional<TTelaSetor>& tela) {
            if (tela)
                janela.visaoPagina().exibir(*tela);
        });
}

struct Argumentos
{
    QString banco;
    int refreshes = 3;
    int segundosPagina = 1;
    double lentoMs = 20;
    /// With the web server on this loopback port (clients from bench/bench-web.sh).
    int portaWeb = 0;
    /// Written when the measurement ends, before the server closes: the clients stop on it.
    QString arquivoFimWeb;
    /// RESUMO=S: the summary, summed from every sector's page, opens each cycle.
    bool resumo = false;
    /// HISTORICO on (historico.db beside the temporary settings) or empty.
    bool historico = false;
    /// With --history FILE: a copy of FILE is that historico.db, so that the history writes into a file of
    /// the size a long run makes (bench_historico soak).
    QString historicoInicial;
};

bool interpretar(const QStringList& args, Argumentos& a)
{
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& nome = args[i];
        const QString& valor = args[i + 1];
        bool ok = true;
        if (nome == QLatin1String("--database"))
            a.banco = QFileInfo(valor).absoluteFilePath();
        else if (nome == QLatin1String("--refreshes"))
            a.refreshes = valor.toInt(&ok);
        else if (nome == QLatin1String("--page-seconds"))
            a.segundosPagina = valor.toInt(&ok);
        else if (nome == QLatin1String("--slow-ms"))
            a.lentoMs = valor.toDouble(&ok);
        else if (nome == QLatin1String("--web-port"))
            a.portaWeb = valor.toInt(&ok);
        else if (nome == QLatin1String("--web-done"))
            a.arquivoFimWeb = valor;
        else if (nome == QLatin1String("--summary"))
            a.resumo = valor == QLatin1String("S");
        else if (nome == QLatin1String("--history")) {
            a.historico = valor != QLatin1String("N");
            if (a.historico && valor != QLatin1String("S")) {
                a.historicoInicial = valor;
                ok = QFileInfo(valor).isFile();
            }
        } else
            return false;
        if (!ok)
            return false;
    }
    return args.size() % 2 == 0 && QFileInfo(a.banco).isFile() && a.refreshes >= 1 && a.segundosPagina >= 1;
}

void imprimirLentas(const std::vector<Entrega>& lentas, const std::vector<std::pair<double, double>>& refreshes)
{
    // Sum per kind of delivery, then the ten longest with the refresh they fell in.
    std::map<QString, std::pair<int, double>> porTipo;
    for (const Entrega& e : lentas) {
        auto& [n, total] = porTipo[e.oque];
        ++n;
        total += e.duracaoMs;
    }
    std::printf("\nevent deliveries of at least the slow threshold during the refreshes, by receiver / event:\n");
    std::printf("  %6s %10s  %s\n", "count", "total ms", "receiver / event");
    for (const auto& [oque, soma] : porTipo)
        std::printf("  %6d %10.1f  %s\n", soma.first, soma.second, qPrintable(oque));
    std::vector<Entrega> maiores = lentas;
    std::sort(
        maiores.begin(), maiores.end(), [](const Entrega& a, const Entrega& b) { return a.duracaoMs > b.duracaoMs; });
    if (maiores.size() > 10)
        maiores.resize(10);
    std::printf("the longest:\n");
    for (const Entrega& e : maiores) {
        int refresh = 0;
        double desde = 0;
        for (std::size_t i = 0; i < refreshes.size(); ++i)
            if (e.inicioMs >= refreshes[i].first && e.inicioMs <= refreshes[i].second) {
                refresh = static_cast<int>(i) + 1;
                desde = e.inicioMs - refreshes[i].first;
            }
        std::printf("  %8.1f ms (cpu %6.1f ms)  refresh %d at +%.0f ms (its end to its new page included)  %s\n",
            e.duracaoMs, e.cpuMs, refresh, desde, qPrintable(e.oque));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    relogio.start();
    TAplicacaoCronometrada app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Argumentos args;
    if (!interpretar(QApplication::arguments().mid(1), args)) {
        std::fprintf(stderr,
            "usage: bench_pintura --database FILE [--refreshes N (3)] [--page-seconds S (1)] "
            "[--slow-ms MS (20)] [--web-port P --web-done FILE] [--summary S|N (N)] [--history S|N|FILE (N)]\n");
        return 2;
    }
    app.setLentoMs(args.lentoMs);

    // The settings the large data set was made for (scripts/generate-large.sh).
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("Varquelin.ini"));
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(QStringLiteral("[BANCO_DADOS]\nPATH=%1\nCHAVE=-1\n\n[CONFIG]\nNUM_DIAS_ANTES_DATABASE=5\n"
                               "NUM_DIAS_APOS_DATABASE=5\nTEMPO_ATUALIZACAO=%2\nTEMPO_ATUALIZACAO_CONSULTA=1\n"
                               "GRUPO_MPRIMA=05\nTIPO_SERVICO=P\nTERCEIROS=N\nSETORES=\nAPENAS_PEDIDOS_AMOSTRA="
                               "N\nRESUMO=%3\nHISTORICO=%4\n")
                    .arg(args.banco)
                    .arg(args.segundosPagina)
                    .arg(args.resumo ? QLatin1Char('S') : QLatin1Char('N'))
                    .arg(args.historico ? QStringLiteral("historico.db") : QString())
                    .toUtf8());
    }
    if (!args.historicoInicial.isEmpty()
        && !QFile::copy(args.historicoInicial, pasta.filePath(QStringLiteral("historico.db"))))
        return 2;
    TOpcoesPrograma opcoes;
    opcoes.arquivoConfiguracao = ini;
    opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
    opcoes.pastaTrace = pasta.path();

    std::vector<Refresh> refreshes;
    long erros = 0;
    TfrmPrincipal janela(opcoes);
    janela.painel().Erros().setInterceptador([&erros](const QString& texto, TRelatorErros::Tipo) {
        ++erros;
        std::fprintf(stderr, "reported: %s\n", qPrintable(texto));
    });
    // The black ground around the picture: the main window lies under it and the page's view under its band
    // and grid, so neither gets a paint of its own; the ground's margin does.
    TCarimbosPintura carimbos(janela.centralWidget(), janela.pnProgresso(), [&] {
        if (!refreshes.empty() && refreshes.back().fim.paredeMs < 0)
            return;
        // Slow deliveries are recorded from the first refresh on.
        app.gravar(true);
        refreshes.push_back({});
        refreshes.back().inicio = { agoraMs(), cpuMs() };
    });
    QTimer pintor;
    pintor.setInterval(16);
    QObject::connect(&pintor, &QTimer::timeout, &janela, [&janela] { janela.centralWidget()->update(); });
    QObject::connect(&janela.painel(), &TPainel::refreshTerminado, [&](bool sucesso) {
        if (refreshes.empty() || refreshes.back().fim.paredeMs >= 0)
            return; // a refresh refused before it started has no panel to time
        Refresh& r = refreshes.back();
        r.fim = { agoraMs(), cpuMs() };
        r.sucesso = sucesso;
        for (const TSetor& setor : janela.painel().cdsProducao().setores())
            r.linhasDetalhe += static_cast<long>(setor.CDS_DETALHES.size());
        std::fprintf(stderr, "refresh %zu ended after %.0f ms\n", refreshes.size(), r.fim.paredeMs - r.inicio.paredeMs);
    });
    QObject::connect(&janela.painel(), &TPainel::paginaExibida, [&] {
        if (refreshes.empty() || refreshes.back().fim.paredeMs < 0 || refreshes.back().paginaMs >= 0)
            return;
        refreshes.back().paginaMs = agoraMs();
        // A few more paints, so the one that brings the page to the screen is stamped.
        if (static_cast<int>(refreshes.size()) >= args.refreshes)
            QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
    });
    std::unique_ptr<TEspelhoPainel> espelho;
    if (args.portaWeb > 0) {
        espelho = std::make_unique<TEspelhoPainel>(janela.painel(), QStringLiteral("janela"));
        TServidorHttp::Limites limites;
        limites.conexoes = 128; // the benchmark's clients, all at once
        if (const auto erro = espelho->iniciar(QHostAddress::LocalHost, quint16(args.portaWeb), limites)) {
            std::fprintf(stderr, "%s\n", qPrintable(*erro));
            return 2;
        }
    }
    if (!janela.FormCreate())
        return 2;
    janela.show();
    pintor.start();
    QApplication::exec();
    pintor.stop();
    if (espelho && !args.arquivoFimWeb.isEmpty()) {
        // The clients stop on the file; the server stays a moment for the answers under way.
        QFile fim(args.arquivoFimWeb);
        if (fim.open(QIODevice::WriteOnly))
            fim.close();
        QEventLoop espera;
        QTimer::singleShot(1500, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // A refresh that started in the last moments before the exit is not measured.
    if (!refreshes.empty() && refreshes.back().fim.paredeMs < 0)
        refreshes.pop_back();

    std::vector<double> gaps;
    std::vector<double> duracoes;
    std::vector<double> pinturas;
    std::vector<double> gapsDepois;
    std::vector<std::pair<double, double>> periodos;
    bool falhou = erros > 0 || refreshes.empty();
    std::printf("%-3s %-6s %9s %7s | %-40s | %-40s\n", "#", "result", "ms", "paints", "longest gap during the refresh",
        "longest gap from its end to the new page");
    for (std::size_t i = 0; i < refreshes.size(); ++i) {
        const Refresh& r = refreshes[i];
        const Intervalo durante = medir(carimbos.pinturas(), r.inicio, r.fim);
        const Pintura fimPagina = primeiraDepois(carimbos.pinturas(), r.paginaMs);
        const Intervalo depois = medir(carimbos.pinturas(), r.fim, fimPagina);
        std::printf(
            "%-3zu %-6s %9.0f %7ld | %6.1f ms at +%6.0f ms (cpu %5.1f ms) | %6.1f ms at +%5.0f ms (cpu %5.1f ms)\n",
            i + 1, r.sucesso ? "ok" : "FAILED", r.fim.paredeMs - r.inicio.paredeMs, durante.pinturas, durante.maiorMs,
            durante.inicioMaiorMs, durante.cpuNoMaiorMs, depois.maiorMs, depois.inicioMaiorMs, depois.cpuNoMaiorMs);
        std::printf("    most window-thread CPU between two paints: %.1f ms during, %.1f ms after; %ld detail rows\n",
            durante.maiorCpuMs, depois.maiorCpuMs, r.linhasDetalhe);
        gaps.push_back(durante.maiorMs);
        gapsDepois.push_back(depois.maiorMs);
        duracoes.push_back(r.fim.paredeMs - r.inicio.paredeMs);
        pinturas.push_back(static_cast<double>(durante.pinturas));
        periodos.emplace_back(r.inicio.paredeMs, fimPagina.paredeMs);
        falhou = falhou || !r.sucesso || durante.maiorMs >= 100;
    }
    std::printf("median of %zu refreshes: refresh %.0f ms, %.0f paints, longest gap during %.1f ms (max %.1f ms); "
                "from the end to the new page %.1f ms\n",
        refreshes.size(), mediana(duracoes), mediana(pinturas), mediana(gaps),
        gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()), mediana(gapsDepois));
    imprimirLentas(app.lentas(), periodos);
    decompor(janela);
    std::printf("%s\n", falhou ? "FAIL: a gap of 100 ms or more, or a refresh failed" : "PASS");
    return falhou ? 1 : 0;
}
