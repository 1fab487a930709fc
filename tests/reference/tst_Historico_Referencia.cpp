/*
 * Checks that the per-sector counts the history stores in SQLite equal those the reference
 * computes. For one Firebird database, the reference runs first, then the engine; the engine's
 * result goes through the rotation into the history, and the stored rows are read back by their
 * time and compared sector by sector. The cases share one history file in a temporary folder, so
 * every recorded refresh needs a time of its own.
 */
#include "FiltrosDoSistema.h"
#include "TBancoDaComparacao.h"
#include "TBancoDeTeste.h"
#include "TGeradorBanco.h"
#include "TReferenciaPaginas.h"
#include "TRelatorMudo.h"
#include "core/TErro.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "history/THistorico.h"
#include "pages/TRotacaoSetores.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace Referencia;

namespace {
// A stored sector row, its counts held as text until diferenca parses them into exact values.
struct TLinhaGuardada
{
    QString codigo;
    QString atrasado, hoje, aSeguir, total;
};

/// The rows of the refresh at `hora`, read with the test's own SQL.
std::vector<TLinhaGuardada> guardadas(const QString& arquivo, qint64 hora)
{
    std::vector<TLinhaGuardada> linhas;
    {
        // The inner block destroys the query and the connection object before removeDatabase,
        // since Qt requires that nothing still uses a connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste"));
        db.setDatabaseName(arquivo);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT codigo, atrasado, hoje, a_seguir, total FROM setor WHERE hora = ?"));
            q.addBindValue(hora);
            q.exec();
            while (q.next())
                linhas.push_back({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString() });
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    return linhas;
}

/// Where the reference's pages and the recorded refresh differ; empty when every sector's four counts agree.
QString diferenca(const TResultadoEsperado& r, const std::vector<TLinhaGuardada>& linhas)
{
    // The loop below walks only the reference's pages, so a surplus recorded sector shows up here
    // alone.
    if (r.paginas.size() != linhas.size())
        return QStringLiteral("%1 sectors recorded, the reference has %2").arg(linhas.size()).arg(r.paginas.size());
    for (const TPaginaEsperada& p : r.paginas) {
        const QString cabecalho = p.cabecalho().mid(QStringLiteral("SETOR: ").size());
        TParesExatos atrasados, hoje, depois;
        for (const TLinhaEsperada& l : p.linhas) {
            // A total row would count the same pairs a second time.
            if (l.total)
                continue;
            // An empty cell adds zero. The row's date against the server's picks the sum: with the
            // server on 10 March, a row of 9 March is late, one of 10 March is today's and one of
            // 11 March comes after.
            TParesExatos pares;
            for (const auto& c : l.PEND)
                pares += c.value_or(TParesExatos());
            (l.DATA < r.dataServidor ? atrasados : l.DATA == r.dataServidor ? hoje : depois) += pares;
        }
        // The hyphen ends the code, so a recorded sector 1 does not match a header starting with
        // 12-.
        const auto achada = std::find_if(linhas.begin(), linhas.end(),
            [&](const TLinhaGuardada& g) { return cabecalho.startsWith(g.codigo + u'-'); });
        if (achada == linhas.end())
            return QStringLiteral("sector %1 not recorded").arg(cabecalho);
        const auto igual
            = [](const QString& texto, TParesExatos esperado) { return TParesExatos::deTexto(texto) == esperado; };
        // The stored total is held against the reference's own three sums, not against the other
        // stored columns.
        if (!igual(achada->atrasado, atrasados) || !igual(achada->hoje, hoje) || !igual(achada->aSeguir, depois)
            || !igual(achada->total, atrasados + hoje + depois))
            return QStringLiteral("sector %1: recorded %2/%3/%4/%5, expected %6/%7/%8/%9")
                .arg(cabecalho, achada->atrasado, achada->hoje, achada->aSeguir, achada->total)
                .arg(atrasados.textoGeral(), hoje.textoGeral(), depois.textoGeral(),
                    (atrasados + hoje + depois).textoGeral());
    }
    return {};
}
} // namespace

/// What the history records of a refresh, the dashboard's way (the engine's result loaded into the rotation,
/// its snapshot handed to the history), against the counts the reference computes from the raw tables.
class tst_Historico_Referencia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

    /// One refresh recorded; the reference's difference (empty when equal), or the refresh's error.
    QString registrarEComparar(TConexaoFb& conexao, const TConfiguracao& c, int minuto, int& setores)
    {
        TResultadoEsperado esperado;
        try {
            esperado = CalcularPaginas(conexao, c);
        } catch (const TErro& e) {
            // Kept rather than returned, because the engine must still run to show whether it
            // fails too.
            esperado.erro = e.texto();
        }
        TdmDistribuicaoPorSetorTercSolado dm(conexao, m_pasta.path());
        TRelatorMudo relator;
        TRotacaoSetores rotacao;
        try {
            rotacao.Carregar(dm.GerarDados(FiltrosDoSistema(c), relator));
        } catch (const TErro& e) {
            // Failing on both sides counts as agreement whatever the texts, and leaves setores
            // unchanged.
            return esperado.erro.isEmpty() ? QStringLiteral("only the system failed: ") + e.texto() : QString();
        }
        if (!esperado.erro.isEmpty())
            return QStringLiteral("only the reference failed: ") + esperado.erro;
        const QString arquivo = m_pasta.filePath(QStringLiteral("historico.db"));
        // The time is the key the rows are read back by. The demo uses minute 0 and the seeds
        // their own number, so seed 7 is stored at 06:07 UTC and none overlap.
        const QDateTime hora = QDateTime(QDate(2026, 3, 2), QTime(6, 0), QTimeZone::utc()).addSecs(60 * minuto);
        {
            THistorico historico(arquivo, 400);
            // The spy is connected before registrar so that the signal cannot be missed; the block
            // then ends the history object before the file is read.
            QSignalSpy processados(&historico, &THistorico::processado);
            historico.registrar(hora, rotacao.paginas());
            if (!processados.wait(20'000) || !processados[0][0].toBool())
                return QStringLiteral("the refresh was not recorded");
        }
        const auto linhas = guardadas(arquivo, hora.toMSecsSinceEpoch());
        setores += int(linhas.size());
        return diferenca(esperado, linhas);
    }

private slots:
    void demo()
    {
        const QString script = TBancoDeTeste::pastaFontes() + QStringLiteral("/db/demo.sql");
        TBancoDaComparacao banco(EsquemaDoTeste(), QStringLiteral("WIN1252"), {}, {}, QStringList { script });
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("05");
        c.diasAntes = 5;
        c.diasApos = 5;
        c.consultaRapida = ConsultaRapidaDoTeste();
        int setores = 0;
        const QString falha = registrarEComparar(banco.conexao(), c, 0, setores);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        // A refresh that fails on both sides also returns no difference, so the exact count proves
        // that sectors were compared. It depends on the demo script and the filters above.
        QCOMPARE(setores, 8);
    }

    void generated()
    {
        const TEsquemaGerado esquema = EsquemaDoTeste();
        // Seeds with the same schema adjustments reuse one database.
        std::map<QString, std::unique_ptr<TBancoDaComparacao>> bancos;
        int setores = 0;
        QStringList falhas;
        for (quint64 semente = 1; semente <= 20; ++semente) {
            TBancoGerado gerado = GerarBanco(semente, { esquema, true });
            gerado.configuracao.consultaRapida = ConsultaRapidaDoTeste();
            std::unique_ptr<TBancoDaComparacao>& banco = bancos[gerado.ajustes.join(u';')];
            if (!banco)
                banco = std::make_unique<TBancoDaComparacao>(esquema, QStringLiteral("UTF8"), gerado.ajustes,
                    QStringList { QStringLiteral("INSERT INTO CONFIG VALUES (1, 'Fábrica')") });
            banco->preencher(gerado.comandos);
            const QString falha = registrarEComparar(banco->conexao(), gerado.configuracao, int(semente), setores);
            // Failures are gathered so that one run names all the differing seeds.
            if (!falha.isEmpty())
                falhas << QStringLiteral("seed %1: %2").arg(semente).arg(falha);
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        // Guards against a pass in which nearly every seed failed on both sides or gave no
        // sectors.
        QVERIFY(setores > 10);
    }
};

// Provides the application object without a GUI; the spy's wait needs its event loop.
QTEST_GUILESS_MAIN(tst_Historico_Referencia)
#include "tst_Historico_Referencia.moc"
