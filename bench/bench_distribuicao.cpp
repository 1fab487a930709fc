// Measures one pending-production run on a database made by scripts/generate-large.sh.
//
//   bench_distribuicao FILE MODE
//     MODE consulta  the main statement alone, executed once and fetched through the same driver
//     MODE motor     the engine's run as the dashboard does it
//     MODE original  the same run as the first design did it (main statement twice, a program
//                    total for every new detail row)
//
// Prints one line: mode, rows, statements sent, wall time (ms) and the process's peak resident
// memory (KiB, getrusage). Each mode runs in a process of its own so that the peaks do not mix;
// bench/bench-distribuicao.sh runs the three sizes and prints the table.
#include "engine/BibliotecaCliente.h"
#include "engine/TParametrosConexao.h"
#include "engine/TRelatorProgresso.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "settings/TErro.h"
#include "settings/TParametros.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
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

int consultaSozinha(const QSqlDatabase& db, int* comandos)
{
    QSqlQuery tipos(db);
    tipos.setForwardOnly(true);
    if (!tipos.exec(QStringLiteral("select VALOR_PA from PARAM where GRUPO_PA = 'GERAR_FICHA_PRODUCAO' and "
                                   "PARAM_PA = 'TIPO_PEDIDO_AMOSTRA'"))
        || !tipos.next())
        throw TErro(QStringLiteral("sem tipos de amostra: ") + tipos.lastError().text());
    const TFiltros f = filtros();
    TConsultaSql sql(
        QStringLiteral("sqlConsulta"), TdmDistribuicaoPorSetorTercSolado::LinhasConsulta(f, tipos.value(0).toString()));
    sql.definirParametro(
        QStringLiteral("DATA_SAIDA_INI"), QDateTime(f.DataSaidaInicial.data(), f.DataSaidaInicial.hora(), Qt::UTC));
    sql.definirParametro(
        QStringLiteral("DATA_SAIDA_FINAL"), QDateTime(f.DataSaidaFinal.data(), f.DataSaidaFinal.hora(), Qt::UTC));
    QSqlQuery q(db);
    if (!sql.preparar(q) || !q.exec())
        throw TErro(q.lastError().text());
    *comandos = 2;
    int linhas = 0;
    const int colunas = q.record().count();
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            q.value(c);
        ++linhas;
    }
    if (q.lastError().isValid())
        throw TErro(q.lastError().text());
    return linhas;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || !QStringList { "consulta", "motor", "original" }.contains(args[2])) {
        std::fprintf(stderr, "usage: bench_distribuicao FILE consulta|motor|original\n");
        return 2;
    }
    try {
        BibliotecaCliente::carregar(QCoreApplication::applicationDirPath());
        TParametrosConexao p = TParametrosConexao::padrao();
        p.definir(QStringLiteral("Database"), args[1]);
        QSqlDatabase db = p.abrir(QStringLiteral("bench"));
        QTemporaryDir trace;
        const QString modo = args[2];
        int linhas = 0;
        int comandos = 0;
        QElapsedTimer relogio;
        relogio.start();
        if (modo == QLatin1String("consulta")) {
            linhas = consultaSozinha(db, &comandos);
        } else {
            TdmDistribuicaoPorSetorTercSolado dm(db, trace.path());
            dm.definirModoOriginal(modo == QLatin1String("original"));
            TRelatorContador relator;
            const TResultadoDistribuicao r = dm.GerarDados(filtros(), relator);
            linhas = relator.total();
            comandos = dm.comandosNaExecucao();
        }
        const qint64 ms = relogio.elapsed();
        std::printf("%s rows=%d statements=%d wall_ms=%lld peak_kib=%ld\n", qPrintable(modo), linhas, comandos,
            static_cast<long long>(ms), picoKiB());
    } catch (const TErro& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    return 0;
}
