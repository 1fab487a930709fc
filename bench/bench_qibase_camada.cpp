// One-off comparison kept only while Qt's Firebird driver is still in the build: the main statement
// fetched through QIBASE and through the program's own layer, alternately, 5 times each.
//   bench_qibase_camada DATABASE [PASSWORD]
#include "engine/TParametrosConexao.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TClienteFb.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/TErro.h"
#include "settings/TParametros.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {
// Both paths take their filters from here, so they ask for the same window: five business days
// back and five ahead of the current date.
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

// The text keeps its named parameters; each path binds DATA_SAIDA_INI and DATA_SAIDA_FINAL itself.
QString texto(const TFiltros& f)
{
    return TdmDistribuicaoPorSetorTercSolado::LinhasConsulta(f, QStringLiteral("AM,AMO")).join(QStringLiteral("\r\n"));
}

// Returns the milliseconds from building the filters to the last row, and leaves the row count in
// linhas. Throws TErro when opening, preparing or executing fails.
qint64 qibase(const QString& banco, const QString& senha, int* linhas)
{
    QElapsedTimer t;
    t.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("q"));
        db.setDatabaseName(banco);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(senha);
        if (!db.open())
            throw TErro(db.lastError().text());
        // Drops the time spent opening the connection; camada likewise starts its clock after
        // building its connection.
        t.restart();
        const TFiltros f = filtros();
        QSqlQuery q(db);
        // Rows are read once, in order, so the driver need not keep earlier ones for going back.
        q.setForwardOnly(true);
        if (!q.prepare(texto(f)))
            throw TErro(q.lastError().text());
        // Midnight in UTC exists on every date, while a local midnight can be skipped by a
        // daylight-saving change.
        q.bindValue(QStringLiteral(":DATA_SAIDA_INI"), QDateTime(f.DataSaidaInicial.data(), QTime(0, 0), Qt::UTC));
        q.bindValue(QStringLiteral(":DATA_SAIDA_FINAL"), QDateTime(f.DataSaidaFinal.data(), QTime(0, 0), Qt::UTC));
        if (!q.exec())
            throw TErro(q.lastError().text());
        const int colunas = q.record().count();
        *linhas = 0;
        while (q.next()) {
            // Every column is read and discarded, so the time includes handing over the values, as
            // in camada.
            for (int c = 0; c < colunas; ++c)
                q.value(c);
            ++*linhas;
        }
        // Taken before the clean-up, which stays out of the figure.
        const qint64 ms = t.elapsed();
        // Releases the statement while its connection is still open.
        q = QSqlQuery();
        db.close();
        QSqlDatabase::removeDatabase(QStringLiteral("q"));
        return ms;
    }
}

qint64 camada(const QString& banco, const QString& senha, int* linhas)
{
    TConexaoFb conexao({ banco, QStringLiteral("SYSDBA"), senha, {}, 15 });
    QElapsedTimer t;
    t.start();
    const TFiltros f = filtros();
    TTransacaoFb tr = conexao.iniciarLeitura();
    TComandoFb c = conexao.prepararComNomes(tr, texto(f));
    c.definir(QStringLiteral("DATA_SAIDA_INI"), f.DataSaidaInicial);
    c.definir(QStringLiteral("DATA_SAIDA_FINAL"), f.DataSaidaFinal);
    TCursorFb cursor = c.abrir(tr);
    const int colunas = cursor.colunas();
    *linhas = 0;
    while (cursor.proxima()) {
        for (int i = 0; i < colunas; ++i)
            cursor.valor(i);
        ++*linhas;
    }
    const qint64 ms = t.elapsed();
    cursor.fechar();
    tr.commit();
    return ms;
}

// Sorts its own copy. The list must not be empty; five times such as 9, 4, 7, 5, 6 give index 2,
// which is 6.
qint64 mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    try {
        TClienteFb::carregar(QCoreApplication::applicationDirPath());
        const QString senha = args.size() > 2 ? args[2] : QString();
        std::vector<qint64> q, c;
        int lq = 0, lc = 0;
        camada(args[1], senha, &lc); // warm-up: the server's first reads of the pages
        // Alternating the two spreads any drift in machine or server load over both.
        for (int i = 0; i < 5; ++i) {
            q.push_back(qibase(args[1], senha, &lq));
            c.push_back(camada(args[1], senha, &lc));
        }
        // The counts come from each path's last run; if they differ, the two medians measure
        // different amounts of work.
        std::printf("rows_qibase=%d rows_layer=%d qibase_median_ms=%lld layer_median_ms=%lld\n", lq, lc,
            static_cast<long long>(mediana(q)), static_cast<long long>(mediana(c)));
    } catch (const TErro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
