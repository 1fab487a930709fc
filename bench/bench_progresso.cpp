// Measures what the progress overlay costs the window's thread: creating the frames module, showing a
// frame (decode on first show, scale, synchronous paint), a whole run of 101 frames, and the memory held.
// All figures are CPU time of the window's thread (CLOCK_THREAD_CPUTIME_ID) unless marked wall.
// Run: ./bench_progresso (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "gui/TLumoImageItem.h"
#include "gui/TPanelDraw.h"
#include "gui/TProgresso.h"
#include "gui/TdmProgresso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

double rssMb()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// CPU time of the calling thread: the machine may be busy with other work, and what matters is what the
// window's thread itself spends.
class Cronometro
{
public:
    Cronometro() { restart(); }
    void start() { restart(); }
    void restart()
    {
        m_parede.start();
        m_cpu = agoraCpu();
    }
    double parede() const { return m_parede.nsecsElapsed() / 1e6; }
    double cpu() const { return agoraCpu() - m_cpu; }

private:
    static double agoraCpu()
    {
        timespec ts {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    QElapsedTimer m_parede;
    double m_cpu = 0;
};

void resumo(const char* nome, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    double soma = 0;
    for (double x : v)
        soma += x;
    std::printf("%-52s n=%3zu  cpu median %7.3f ms  max %7.3f ms  total %8.3f ms\n", nome, v.size(), v[v.size() / 2],
        v.back(), soma);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::printf("RSS at start: %.1f MB\n", rssMb());
    {
        std::vector<double> criar;
        for (int i = 0; i < 20; ++i) {
            Cronometro t;
            TdmProgresso modulo;
            criar.push_back(t.cpu());
        }
        resumo("create frames module (load + check 102 PNG)", criar);

        // Of which: checking the files' structure and CRCs, without reading them.
        TdmProgresso modulo;
        std::vector<QByteArray> arquivos;
        for (int k = 0; k <= 100; ++k)
            arquivos.push_back(modulo.listaProg()->Images().Items(k)->Image().dados());
        std::vector<double> verificar;
        for (int i = 0; i < 20; ++i) {
            Cronometro t;
            TPNGObject png;
            for (const QByteArray& a : arquivos)
                png.carregarDados(a);
            verificar.push_back(t.cpu());
        }
        resumo("  of which checking 101 frames (chunks, CRC)", verificar);
    }
    {
        TdmProgresso modulo;
        const double antes = rssMb();
        Cronometro t;
        for (int k = 0; k <= 100; ++k)
            modulo.listaProg()->Images().Items(k)->Image().imagem();
        std::printf("decode all 101 frames at once (eager loading): cpu %8.3f ms (wall %8.3f), +%.1f MB RSS\n", t.cpu(),
            t.parede(), rssMb() - antes);
    }

    QWidget pai;
    pai.setFixedSize(349, 284);
    auto* host = new QLabel(QStringLiteral("pnStatus"), &pai);
    host->setGeometry(0, 254, 349, 30);
    pai.show();
    if (!QTest::qWaitForWindowExposed(&pai))
        return 1;

    const double rssInicio = rssMb();
    for (int corrida = 1; corrida <= 3; ++corrida) {
        Cronometro t;
        auto progresso = std::make_unique<TProgresso>(host);
        const double construir = t.cpu();
        const double rssCriado = rssMb();

        std::vector<double> quadros;
        for (int k = 1; k <= 100; ++k) {
            t.restart();
            progresso->ExibirPercentual(k); // decode on first show + scale + synchronous paint
            quadros.push_back(t.cpu());
        }
        const double rssCheio = rssMb();
        // Paint alone: the frame on screen is decoded and scaled already.
        auto* painel = pai.findChild<TPanelDraw*>();
        std::vector<double> pinturas;
        for (int i = 0; i < 50; ++i) {
            t.restart();
            painel->repaint();
            pinturas.push_back(t.cpu());
        }
        // Steps that change no frame: 10^6 rows of 2^31 - 1 stay below 1 %.
        progresso->IniciarContagem(2147483647);
        t.restart();
        for (int i = 0; i < 1000000; ++i)
            progresso->Incrementar();
        const double passos = t.cpu();
        t.restart();
        progresso->Finalizar();
        progresso.reset();
        const double finalizar = t.cpu();

        std::printf(
            "\nrun %d: construct overlay cpu %.3f ms (RSS %+.1f MB)\n", corrida, construir, rssCriado - rssInicio);
        resumo("  show a frame, first time (decode+scale+paint)", quadros);
        resumo("  repaint the panel, frame ready (paint only)", pinturas);
        std::printf("  Incrementar without a frame change: %.1f ns per call\n", passos * 1e6 / 1000000);
        std::printf("  RSS after 100 frames shown: %+.1f MB; Finalizar cpu %.3f ms; after it %+.1f MB\n",
            rssCheio - rssInicio, finalizar, rssMb() - rssInicio);
    }
    return 0;
}
