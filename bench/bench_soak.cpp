// Soak run of the dashboard window: thousands of refreshes and pages with the intervals shortened, and
// what the process holds after the first refreshes against what it holds at the end.
//
//   bench_soak --config INI [--refreshes N] [--pages N] [--ms-per-second MS] [--checkpoint N]
//
// INI is an ordinary settings file (scripts/soak.sh writes one for the demo database with both intervals
// at 1 "second"); MS milliseconds stand for one configured second. The window runs offscreen unless
// QT_QPA_PLATFORM says otherwise. Figures are taken inside the handler of the window's refreshTerminado
// signal, so every sample sees the same phase of the cycle: after the first refresh, after refresh
// --checkpoint (default 100), and at the first refresh that ends once both --refreshes (default 2000)
// and --pages (default 10000) are reached.
//
// Exit status 0 only when every refresh succeeded, no error was reported, the peak resident memory grew
// by less than 5 % from the checkpoint to the end, open files and threads at the end equal those at the
// checkpoint, and database attachments at the end equal those after the first refresh and at the
// checkpoint. What the first refreshes start for good (Qt's painting helper threads with their event
// descriptors) is listed by name when the end differs from the first refresh.
#include "core/TErro.h"
#include "dashboard/TOpcoesPrograma.h"
#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "engine/TParametrosConexao.h"
#include "firebird/TClienteFb.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "gui/TfrmPrincipal.h"
#include "settings/TParametros.h"
#include "web/TEspelhoPainel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The monitor's attachment: one constant attachment in every sample.
std::unique_ptr<TConexaoFb> g_monitor;

struct Amostra
{
    long refreshes = 0;
    long paginas = 0;
    double segundos = 0;
    long picoKiB = 0;
    long rssKiB = 0;
    long arquivos = 0;
    long threads = 0;
    long conexoes = 0; ///< Attachments of users other than the monitor itself.
    long conexoesSistema = 0; ///< The engine's own (garbage collector, cache writer).
    QStringList descritores; ///< What each open file is, to name what changed.
    long sockets = 0;
    QStringList nomesThreads;
};

long picoKiB()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

long rssKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

/// With the web server on, its connections come and go with the clients' timing: sockets are counted on
/// their own line and left out of the open files.
bool semSockets = false;

/// The targets of the open descriptors. The listing's own descriptor is gone by the time the targets
/// are read, so it drops out.
QStringList descritores(long* sockets = nullptr)
{
    const QDir pasta(QStringLiteral("/proc/self/fd"));
    QStringList alvos;
    for (const QString& fd : pasta.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        char alvo[512];
        const ssize_t n = readlink(QFile::encodeName(pasta.filePath(fd)).constData(), alvo, sizeof alvo - 1);
        if (n <= 0)
            continue;
        const QString texto = QString::fromLocal8Bit(alvo, n);
        if (texto.startsWith(QLatin1String("socket:")) && sockets)
            ++*sockets;
        if (!(semSockets && texto.startsWith(QLatin1String("socket:"))))
            alvos << fd + QStringLiteral(" ") + texto;
    }
    return alvos;
}

long threads()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("Threads:"))
            return linha.mid(8).trimmed().toLong();
    return -1;
}

QStringList nomesThreads()
{
    const QDir pasta(QStringLiteral("/proc/self/task"));
    QStringList nomes;
    for (const QString& tid : pasta.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(pasta.filePath(tid + QStringLiteral("/comm")));
        if (f.open(QIODevice::ReadOnly))
            nomes << QString::fromLocal8Bit(f.readAll().trimmed());
    }
    nomes.sort();
    return nomes;
}

/// What one sample has that the other has not, for the report of a difference.
QString diferenca(const QStringList& antes, const QStringList& depois)
{
    QStringList texto;
    for (const QString& d : depois)
        if (!antes.contains(d))
            texto << QStringLiteral("+ ") + d;
    for (const QString& a : antes)
        if (!depois.contains(a))
            texto << QStringLiteral("- ") + a;
    return texto.join(QStringLiteral("\n    "));
}

/// Counts the attachments to the database, other than the monitor's own. Each query runs in its own
/// transaction, so each sees a fresh snapshot of the monitoring tables.
void contarConexoes(long& usuarios, long& sistema)
{
    TTransacaoFb t = g_monitor->iniciarLeitura();
    TComandoFb c = g_monitor->preparar(t,
        QStringLiteral("select coalesce(sum(iif(MON$SYSTEM_FLAG = 0, 1, 0)), 0), "
                       "coalesce(sum(iif(MON$SYSTEM_FLAG = 0, 0, 1)), 0) from MON$ATTACHMENTS "
                       "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    TCursorFb cursor = c.abrir(t);
    if (!cursor.proxima())
        throw TErro(QStringLiteral("MON$ATTACHMENTS: no row"));
    usuarios = static_cast<long>(cursor.inteiro(0));
    sistema = static_cast<long>(cursor.inteiro(1));
}

Amostra medir(long refreshes, long paginas, const QElapsedTimer& relogio)
{
    Amostra a;
    a.refreshes = refreshes;
    a.paginas = paginas;
    a.segundos = relogio.elapsed() / 1000.0;
    a.picoKiB = picoKiB();
    a.rssKiB = rssKiB();
    a.descritores = descritores(&a.sockets);
    a.arquivos = a.descritores.size();
    a.threads = threads();
    a.nomesThreads = nomesThreads();
    contarConexoes(a.conexoes, a.conexoesSistema);
    return a;
}

void imprimir(const Amostra& primeiro, const Amostra& marco, const Amostra& fim)
{
    std::printf("%-26s %14s %14s %14s %10s\n", "", "first refresh", "checkpoint", "end", "end-chk");
    auto linha = [](const char* nome, long a, long b, long c) {
        std::printf("%-26s %14ld %14ld %14ld %+10ld\n", nome, a, b, c, c - b);
    };
    linha("refreshes", primeiro.refreshes, marco.refreshes, fim.refreshes);
    linha("pages", primeiro.paginas, marco.paginas, fim.paginas);
    std::printf("%-26s %14.1f %14.1f %14.1f %+10.1f\n", "elapsed s", primeiro.segundos, marco.segundos, fim.segundos,
        fim.segundos - marco.segundos);
    linha("peak RSS KiB", primeiro.picoKiB, marco.picoKiB, fim.picoKiB);
    linha("current RSS KiB", primeiro.rssKiB, marco.rssKiB, fim.rssKiB);
    linha(semSockets ? "open files (no sockets)" : "open files", primeiro.arquivos, marco.arquivos, fim.arquivos);
    linha("sockets", primeiro.sockets, marco.sockets, fim.sockets);
    linha("threads", primeiro.threads, marco.threads, fim.threads);
    linha("attachments (others)", primeiro.conexoes, marco.conexoes, fim.conexoes);
    linha("attachments (engine's)", primeiro.conexoesSistema, marco.conexoesSistema, fim.conexoesSistema);
}

struct Argumentos
{
    QString ini;
    long refreshes = 2000;
    long paginas = 10000;
    long checkpoint = 100;
    int msPorSegundo = 20;
    /// With the web server on this loopback port (scripts/soak.sh --web runs clients against it).
    int portaWeb = 0;
    /// Written when the run ends, before the server closes: the clients stop on it.
    QString arquivoFimWeb;
};

bool interpretar(const QStringList& args, Argumentos& a)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& nome = args[i];
        if (i + 1 >= args.size())
            return false;
        const QString valor = args[++i];
        bool ok = true;
        if (nome == QLatin1String("--config"))
            a.ini = QFileInfo(valor).absoluteFilePath();
        else if (nome == QLatin1String("--refreshes"))
            a.refreshes = valor.toLong(&ok);
        else if (nome == QLatin1String("--pages"))
            a.paginas = valor.toLong(&ok);
        else if (nome == QLatin1String("--checkpoint"))
            a.checkpoint = valor.toLong(&ok);
        else if (nome == QLatin1String("--ms-per-second"))
            a.msPorSegundo = valor.toInt(&ok);
        else if (nome == QLatin1String("--web-port"))
            a.portaWeb = valor.toInt(&ok);
        else if (nome == QLatin1String("--web-done"))
            a.arquivoFimWeb = valor;
        else
            return false;
        if (!ok)
            return false;
    }
    return !a.ini.isEmpty() && a.checkpoint >= 1 && a.refreshes > a.checkpoint && a.msPorSegundo >= 1;
}

/// The offscreen platform says once per refresh that it cannot pass size hints on (the progress panel's
/// fixed size); thousands of those lines would bury the table. Counted, and the first one shown.
QtMessageHandler manipuladorPadrao = nullptr;
long avisosTamanho = 0;

void filtrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (texto.contains(QLatin1String("propagateSizeHints")) && avisosTamanho++ > 0)
        return;
    manipuladorPadrao(tipo, contexto, texto);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    manipuladorPadrao = qInstallMessageHandler(filtrarMensagens);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Argumentos args;
    if (!interpretar(QApplication::arguments().mid(1), args)) {
        std::fprintf(stderr,
            "usage: bench_soak --config INI [--refreshes N (2000)] [--pages N (10000)] [--ms-per-second MS (20)] "
            "[--checkpoint N (100)] [--web-port P --web-done FILE]\n");
        return 2;
    }

    QTemporaryDir pastaTrace;
    TOpcoesPrograma opcoes;
    opcoes.arquivoConfiguracao = args.ini;
    opcoes.pastaPrograma = QCoreApplication::applicationDirPath();
    opcoes.pastaTrace = pastaTrace.path();
    opcoes.msPorSegundo = args.msPorSegundo;

    try {
        // The monitor's attachment stays open all along: it is one constant attachment in every sample.
        TClienteFb::carregar(opcoes.pastaPrograma);
        const TParametros configuracao(args.ini);
        TParametrosConexao conexao;
        conexao.banco = configuracao.PATH;
        g_monitor = conexao.abrir();
    } catch (const TErro& e) {
        std::fprintf(stderr, "bench_soak: %s\n", qPrintable(e.texto()));
        return 2;
    }

    long refreshes = 0;
    long falhas = 0;
    long paginas = 0;
    QStringList erros;
    Amostra primeiro;
    Amostra marco;
    Amostra fim;
    bool terminado = false;
    QElapsedTimer relogio;
    QElapsedTimer desdeUltimo;
    qint64 maiorCicloMs = 0;
    relogio.start();
    desdeUltimo.start();

    {
        TfrmPrincipal janela(opcoes);
        // Every report is counted and printed; no message box waits for a click.
        janela.painel().Erros().setInterceptador([&erros](const QString& texto, TRelatorErros::Tipo) {
            if (erros.size() < 20)
                std::fprintf(stderr, "reported: %s\n", qPrintable(texto));
            erros << texto;
        });
        QObject::connect(&janela.painel(), &TPainel::paginaExibida, [&paginas] { ++paginas; });
        QObject::connect(&janela.painel(), &TPainel::refreshTerminado, [&](bool sucesso) {
            ++refreshes;
            if (!sucesso)
                ++falhas;
            maiorCicloMs = std::max(maiorCicloMs, desdeUltimo.restart());
            try {
                if (refreshes == 1)
                    primeiro = medir(refreshes, paginas, relogio);
                if (refreshes == args.checkpoint)
                    marco = medir(refreshes, paginas, relogio);
                if (refreshes % 250 == 0)
                    std::fprintf(
                        stderr, "%ld refreshes, %ld pages, %.0f s\n", refreshes, paginas, relogio.elapsed() / 1000.0);
                if (refreshes >= args.refreshes && paginas >= args.paginas) {
                    fim = medir(refreshes, paginas, relogio);
                    terminado = true;
                    QCoreApplication::exit(0);
                }
            } catch (const TErro& e) {
                std::fprintf(stderr, "bench_soak: %s\n", qPrintable(e.texto()));
                QCoreApplication::exit(2);
            }
        });
        // A refresh that never ends is a hang: the watchdog stops the run after a minute without one.
        QTimer vigia;
        vigia.setInterval(1000);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (desdeUltimo.elapsed() > 60'000) {
                std::fprintf(stderr, "bench_soak: no refresh ended for 60 s (after %ld)\n", refreshes);
                QCoreApplication::exit(3);
            }
        });
        vigia.start();
        std::unique_ptr<TEspelhoPainel> espelho;
        semSockets = args.portaWeb > 0;
        if (args.portaWeb > 0) {
            espelho = std::make_unique<TEspelhoPainel>(janela.painel(), QStringLiteral("janela"));
            if (const auto erro = espelho->iniciar(QHostAddress::LocalHost, quint16(args.portaWeb))) {
                std::fprintf(stderr, "bench_soak: %s\n", qPrintable(*erro));
                return 2;
            }
        }
        janela.FormCreate();
        janela.show();
        const int codigo = QApplication::exec();
        if (espelho && !args.arquivoFimWeb.isEmpty()) {
            QFile fimWeb(args.arquivoFimWeb);
            if (fimWeb.open(QIODevice::WriteOnly))
                fimWeb.close();
            QEventLoop espera;
            QTimer::singleShot(1000, &espera, &QEventLoop::quit);
            espera.exec();
        }
        g_monitor.reset();
        if (!terminado) {
            std::fprintf(stderr, "bench_soak: stopped early (status %d) after %ld refreshes, %ld pages\n", codigo,
                refreshes, paginas);
            return codigo == 0 ? 3 : codigo;
        }
    }

    std::printf("ms per second %d, refreshes %ld (failed %ld), pages %ld, errors reported %lld, longest cycle %lld ms, "
                "size-hint notices %ld\n",
        args.msPorSegundo, refreshes, falhas, paginas, static_cast<long long>(erros.size()),
        static_cast<long long>(maiorCicloMs), avisosTamanho);
    imprimir(primeiro, marco, fim);
    const double crescimento = 100.0 * (fim.picoKiB - marco.picoKiB) / marco.picoKiB;
    std::printf("peak RSS growth from checkpoint to end: %.2f %%\n", crescimento);

    QStringList problemas;
    if (falhas > 0)
        problemas << QStringLiteral("%1 refreshes failed").arg(falhas);
    if (!erros.isEmpty())
        problemas << QStringLiteral("%1 errors reported").arg(erros.size());
    if (crescimento >= 5.0)
        problemas << QStringLiteral("peak RSS grew %1 %").arg(crescimento, 0, 'f', 2);
    // The first refreshes still start things that live as long as the program (the engine's worker and
    // the database engine's own threads, font files): the comparison is with the checkpoint, and what
    // differs from the first refresh is named for the record.
    auto comparar = [&problemas](const char* oque, long antes, long depois, const QStringList& listaAntes,
                        const QStringList& listaDepois, const char* quando) {
        if (antes == depois && listaAntes.size() == listaDepois.size())
            return;
        const QString detalhe = diferenca(listaAntes, listaDepois);
        std::printf("%s %s -> end: %ld -> %ld\n    %s\n", oque, quando, antes, depois, qPrintable(detalhe));
        if (QLatin1String(quando) == QLatin1String("checkpoint") && antes != depois)
            problemas << QStringLiteral("%1 %2 -> %3").arg(QLatin1String(oque)).arg(antes).arg(depois);
    };
    comparar("open files", primeiro.arquivos, fim.arquivos, primeiro.descritores, fim.descritores, "first refresh");
    comparar("threads", primeiro.threads, fim.threads, primeiro.nomesThreads, fim.nomesThreads, "first refresh");
    comparar("open files", marco.arquivos, fim.arquivos, marco.descritores, fim.descritores, "checkpoint");
    comparar("threads", marco.threads, fim.threads, marco.nomesThreads, fim.nomesThreads, "checkpoint");
    if (fim.conexoes != marco.conexoes || fim.conexoes != primeiro.conexoes)
        problemas
            << QStringLiteral("attachments %1 / %2 -> %3").arg(primeiro.conexoes).arg(marco.conexoes).arg(fim.conexoes);
    if (!problemas.isEmpty()) {
        std::printf("FAIL: %s\n", qPrintable(problemas.join(QStringLiteral("; "))));
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
