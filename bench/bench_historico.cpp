// The history's cost.
//
//   bench_historico refresh FILE.fdb RUNS [HISTORY_DIR]
//     RUNS refreshes of the engine on FILE (embedded), each loaded into the rotation as the dashboard does,
//     alternately with the history off and on. Prints per run the engine's wall time, the time the caller
//     spends handing the refresh to the history (the window's thread), and the time until the history's
//     thread committed it (summary and write); then the medians.
//   bench_historico soak FILE.db REFRESHES SECTORS
//     REFRESHES refreshes of SECTORS sectors one simulated minute apart, thinned and deleted as the program
//     does (HISTORICO_DIAS=400); prints the file's size (with its log) and the write times.
#include "core/TErro.h"
#include "core/TRelatorProgresso.h"
#include "engine/TParametrosConexao.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TClienteFb.h"
#include "firebird/TConexaoFb.h"
#include "history/TBancoHistorico.h"
#include "history/THistorico.h"
#include "pages/TRotacaoSetores.h"
#include "settings/TParametros.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

namespace {
// GerarDados takes a progress reporter, and this one discards every call so that no display work
// enters the engine's time.
class TRelatorNulo : public TRelatorProgresso
{
public:
    void ExibirMensagem(const QString&) override { }
    void IniciarContagem(int) override { }
    void Incrementar() override { }
    void Finalizar() override { }
};

// Today is read again at each call, so a run that begins after midnight works on a window moved to
// the new date.
TFiltros filtros()
{
    const TDataHora hoje = TDataHora::deData(QDate::currentDate());
    TFiltros f;
    f.Terceiros = QStringLiteral("N");
    f.TipoServico = QStringLiteral("P");
    f.GrupoMPrima = QStringLiteral("05");
    f.DataSaidaInicial = TParametros::SomarDiasUteis(5, false, hoje);
    f.DataSaidaFinal = TParametros::SomarDiasUteis(5, true, hoje);
    return f;
}

// The vector comes by value, so the sort leaves the caller's order alone. An even count averages
// the two middle values: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5. An empty one gives 0, as for the
// history-on times when RUNS is 1.
double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Recent writes may still sit in the -wal file, so both sizes are added. QFileInfo gives 0 for a
// file that does not exist, so a missing log adds nothing.
qint64 tamanho(const QString& arquivo)
{
    return QFileInfo(arquivo).size() + QFileInfo(arquivo + QStringLiteral("-wal")).size();
}

int atualizacoes(const QStringList& args)
{
    TClienteFb::carregar(QCoreApplication::applicationDirPath());
    TParametrosConexao p;
    p.banco = args[2];
    auto db = p.abrir();
    // Declared before the history and the engine, so it is destroyed after them and the folder
    // outlives its users.
    QTemporaryDir pasta;
    const QString dirHistorico = args.size() > 4 ? args[4] : pasta.path();
    THistorico historico(dirHistorico + QStringLiteral("/bench-historico.db"), 400);
    TdmDistribuicaoPorSetorTercSolado dm(*db, pasta.path());
    const int execucoes = args[3].toInt();
    std::vector<double> motorDesligado, motorLigado, entregaUs, gravacaoMs;
    for (int i = 0; i < execucoes; ++i) {
        // Even runs go without the history and odd ones with it: RUNS 5 gives off for 0, 2, 4 and
        // on for 1, 3. Taking turns spreads any drift of the machine over both groups; the cold
        // first run falls in the off group.
        const bool ligado = i % 2 == 1;
        TRelatorNulo relator;
        QElapsedTimer relogio;
        relogio.start();
        TRotacaoSetores rotacao;
        rotacao.Carregar(dm.GerarDados(filtros(), relator));
        // Covers the engine's run and the load into a fresh rotation, and stops before the history
        // is involved.
        const double motor = double(relogio.nsecsElapsed()) / 1e6;
        double entrega = 0;
        double gravacao = 0;
        if (ligado) {
            QEventLoop laco;
            bool gravado = false;
            // Connected before registrar, so the signal cannot be missed. With laco as context, a
            // signal emitted on another thread is queued to this one and delivered only once exec
            // runs, so quit cannot come too early. The connection ends with laco, before the
            // locals the lambda refers to are used again by a later run.
            QObject::connect(&historico, &THistorico::processado, &laco, [&](bool ok) {
                gravado = ok;
                laco.quit();
            });
            QElapsedTimer espera;
            espera.start();
            historico.registrar(QDateTime::currentDateTimeUtc(), rotacao.paginas());
            entrega = double(espera.nsecsElapsed()) / 1e3;
            laco.exec();
            // Read from the same timer as the handover, so this time includes it; the handover is
            // in microseconds, this in milliseconds.
            gravacao = double(espera.nsecsElapsed()) / 1e6;
            if (!gravado)
                std::fprintf(stderr, "the history did not record run %d\n", i);
            entregaUs.push_back(entrega);
            gravacaoMs.push_back(gravacao);
            motorLigado.push_back(motor);
        } else
            motorDesligado.push_back(motor);
        std::printf("run %d history=%s engine_ms=%.1f handover_us=%.1f committed_after_ms=%.1f sectors=%zu\n", i,
            ligado ? "on" : "off", motor, entrega, gravacao, rotacao.setores().size());
        std::fflush(stdout);
    }
    std::printf("median engine_ms off=%.1f on=%.1f; handover_us=%.1f; committed_after_ms=%.1f (%.2f %% of the "
                "engine's run off)\n",
        mediana(motorDesligado), mediana(motorLigado), mediana(entregaUs), mediana(gravacaoMs),
        100.0 * mediana(gravacaoMs) / std::max(1e-9, mediana(motorDesligado)));
    return 0;
}

// Stops at the first failed write with status 1, since later sizes and times would describe an
// incomplete history.
int soak(const QStringList& args)
{
    const QString arquivo = args[2];
    const int quantidade = args[3].toInt();
    const int setores = args[4].toInt();
    TBancoHistorico banco(arquivo, 400);
    // A fixed start in UTC makes the simulated times the same on each execution, with no
    // daylight-saving jump between minutes.
    const QDateTime inicio(QDate(2026, 1, 1), QTime(6, 0), QTimeZone::utc());
    std::vector<double> tempos;
    tempos.reserve(size_t(quantidade));
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < quantidade; ++i) {
        TRegistroHistorico r;
        // The long long factor keeps the seconds from overflowing int on very long soaks.
        r.Hora = inicio.addSecs(60LL * i);
        r.DataBase = TDataHora::deData(r.Hora.date());
        // The figures are derived from i and s, so they repeat between executions yet change from
        // one refresh to the next. For i = 1, s = 2 the row is 03, 1009, 3, 5005.5, 6013.5.
        for (int s = 0; s < setores; ++s)
            r.Setores.push_back(
                { QStringLiteral("%1").arg(s + 1, 2, 10, QLatin1Char('0')), QString::number(1000 + (i * 7 + s) % 900),
                    QString::number((i + s) % 300), QString::number(5000 + (i * 3 + s) % 2000) + QStringLiteral(".5"),
                    QString::number(6000 + (i * 11 + s) % 3000) + QStringLiteral(".5") });
        // Started after the record is built, so only gravar is timed.
        QElapsedTimer relogio;
        relogio.start();
        if (const TResultado<void> g = banco.gravar(r); !g) {
            std::fprintf(stderr, "%s\n", qPrintable(g.falha().texto));
            return 1;
        }
        tempos.push_back(double(relogio.nsecsElapsed()) / 1e6);
        // Reports every 50,000 refreshes and after the last. At 1,440 simulated minutes a day,
        // 50,000 is 34.7 days.
        if ((i + 1) % 50'000 == 0 || i + 1 == quantidade) {
            std::printf("refreshes=%d simulated_days=%.1f size_bytes=%lld elapsed_s=%.1f\n", i + 1, (i + 1) / 1440.0,
                static_cast<long long>(tamanho(arquivo)), double(total.elapsed()) / 1000);
            std::fflush(stdout);
        }
    }
    std::printf("write_ms median=%.3f max=%.1f\n", mediana(tempos), *std::max_element(tempos.begin(), tempos.end()));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // The count includes the program's name; refresh accepts four or more because its
        // directory is optional, while soak needs exactly five. Other arguments fall through to
        // the usage text and status 2.
        if (args.size() >= 4 && args[1] == QLatin1String("refresh"))
            return atualizacoes(args);
        if (args.size() == 5 && args[1] == QLatin1String("soak"))
            return soak(args);
    } catch (const TErro& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    std::fprintf(stderr, "usage: bench_historico refresh FILE.fdb RUNS [DIR] | soak FILE.db REFRESHES SECTORS\n");
    return 2;
}
