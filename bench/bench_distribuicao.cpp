// Measures one pending-production run on a database made by scripts/generate-large.sh.
//
//   bench_distribuicao FILE MODE
//     MODE consulta  the main statement alone, executed once and fetched through the same driver
//     MODE motor     the engine's run as the dashboard does it
//     MODE original  the same run as the first design did it (main statement twice, a program
//                    total for every new detail row)
//     MODE consulta-rapida, motor-rapida  the first two with CONSULTA=RAPIDA (the lighter statement)
//
// Prints one line: mode, rows, statements sent, wall time (ms) and the process's peak resident
// memory (KiB, getrusage). Each mode runs in a process of its own so that the peaks do not mix;
// bench/bench-distribuicao.sh runs the three sizes and prints the table.
#include "TDistribuicaoUmPorUm.h"
#include "core/TErro.h"
#include "core/TRelatorProgresso.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TConsultaSql.h"
#include "engine/TParametrosConexao.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TClienteFb.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/TParametros.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {
class TRelatorContador : public TRelatorProgresso
{
public:
    void ExibirMensagem(const QString&) override { }
    void IniciarContagem(int total) override { m_total = total; }
    void Incrementar() override { }
    void Finalizar() override { }
    int total() const { return m_total; }

private:
    int m_total = 0;
};

long picoKiB()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The dashboard's window around today: 5 business days before and after, samples left out.
TFiltros filtros(bool rapida)
{
    const TDataHora hoje = TDataHora::deData(QDate::currentDate());
    TFiltros f;
    f.Terceiros = QStringLiteral("N");
    f.TipoServico = QStringLiteral("P");
    f.GrupoMPrima = QStringLiteral("05");
    f.DataSaidaInicial = TParametros::SomarDiasUteis(5, false, hoje);
    f.DataSaidaFinal = TParametros::SomarDiasUteis(5, true, hoje);
    f.ConsultaRapida = rapida;
    return f;
}

// The main statement alone: the sample types it needs, then the statement, fetched to the end.
int consultaSozinha(TConexaoFb& db, bool rapida, int* comandos)
{
    const int antes = db.comandos();
    TTransacaoFb t = db.iniciarLeitura();
    QString tipos;
    {
        TComandoFb c = db.preparar(
            t, TConsultaSql(QStringLiteral("sqlParamAmostra"), TComandosDistribuicao::LinhasTiposAmostra()).texto());
        TCursorFb cursor = c.abrir(t);
        if (!cursor.proxima())
            throw TErro(QStringLiteral("sem tipos de amostra"));
        tipos = cursor.texto(0).trimmed();
    }
    const TFiltros f = filtros(rapida);
    TConsultaSql sql(QStringLiteral("sqlConsulta"), TComandosDistribuicao::LinhasConsulta(f, tipos));
    TComandoFb c = db.prepararComNomes(t, sql.texto());
    c.definir(QStringLiteral("DATA_SAIDA_INI"), f.DataSaidaInicial);
    c.definir(QStringLiteral("DATA_SAIDA_FINAL"), f.DataSaidaFinal);
    TCursorFb cursor = c.abrir(t);
    int linhas = 0;
    const int colunas = cursor.colunas();
    while (cursor.proxima()) {
        for (int i = 0; i < colunas; ++i)
            cursor.valor(i);
        ++linhas;
    }
    cursor.fechar();
    t.commit();
    *comandos = db.comandos() - antes;
    return linhas;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3
        || !QStringList { "consulta", "motor", "original", "consulta-rapida", "motor-rapida" }.contains(args[2])) {
        std::fprintf(stderr, "usage: bench_distribuicao FILE consulta|motor|original|consulta-rapida|motor-rapida\n");
        return 2;
    }
    try {
        TClienteFb::carregar(QCoreApplication::applicationDirPath());
        TParametrosConexao p;
        p.banco = args[1];
        // A server's password comes from the environment, never from the command line.
        p.senha = qEnvironmentVariable("VARQUELIN_BENCH_PASSWORD");
        auto db = p.abrir();
        QTemporaryDir trace;
        const QString modo = args[2];
        int linhas = 0;
        int comandos = 0;
        QString tempos;
        QElapsedTimer relogio;
        relogio.start();
        const bool rapida = modo.endsWith(QLatin1String("-rapida"));
        if (modo.startsWith(QLatin1String("consulta"))) {
            linhas = consultaSozinha(*db, rapida, &comandos);
        } else {
            // The first design: one statement per product and per program (the test-support library's).
            std::unique_ptr<TdmDistribuicaoPorSetorTercSolado> dm;
            if (modo == QLatin1String("original"))
                dm = std::make_unique<TDistribuicaoUmPorUm>(*db, trace.path(), true);
            else
                dm = std::make_unique<TdmDistribuicaoPorSetorTercSolado>(*db, trace.path());
            TRelatorContador relator;
            const TResultadoDistribuicao r = dm->GerarDados(filtros(rapida), relator);
            linhas = relator.total();
            comandos = dm->comandosNaExecucao();
            const auto& t = dm->temposNaExecucao();
            tempos = QStringLiteral(" statement_ms=%1 soles_ms=%2 totals_ms=%3 build_ms=%4")
                         .arg(t.consulta)
                         .arg(t.solados)
                         .arg(t.totais)
                         .arg(t.montagem);
        }
        const qint64 ms = relogio.elapsed();
        std::printf("%s rows=%d statements=%d wall_ms=%lld peak_kib=%ld%s\n", qPrintable(modo), linhas, comandos,
            static_cast<long long>(ms), picoKiB(), qPrintable(tempos));
    } catch (const TErro& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    return 0;
}
