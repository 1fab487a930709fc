#include "FiltrosDoSistema.h"
#include "TBancoDaComparacao.h"
#include "TBancoDeTeste.h"
#include "TGeradorBanco.h"
#include "TReferenciaPaginas.h"
#include "TRelatorMudo.h"
#include "core/TErro.h"
#include "core/TRelatorProgresso.h"
#include "dashboard/TDiaDoServidor.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TTransacaoFb.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"
#include "pages/TRotacaoSetores.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Referencia;

namespace {
/// A line of the summary in the test's own terms.
struct TEsperada
{
    QString setor;
    TParesExatos atrasados;
    TParesExatos hoje;
    TParesExatos depois;
};

/// The summary the reference's pages give: per page, the sole cells of its program rows summed by the row's
/// date against the pages' date.
std::vector<TEsperada> resumoDaReferencia(const TResultadoEsperado& r, int diasDepois)
{
    const QDate hoje = r.dataServidor.addDays(diasDepois);
    std::vector<TEsperada> linhas;
    for (const TPaginaEsperada& p : r.paginas) {
        TEsperada e;
        e.setor = p.cabecalho().mid(QStringLiteral("SETOR: ").size());
        for (const TLinhaEsperada& l : p.linhas) {
            if (l.total)
                continue;
            TParesExatos pares;
            for (const auto& c : l.PEND)
                pares += c.value_or(TParesExatos());
            (l.DATA < hoje ? e.atrasados : l.DATA == hoje ? e.hoje : e.depois) += pares;
        }
        linhas.push_back(e);
    }
    return linhas;
}

/// A line as the summary shows it: its sector, then its overdue, today's, later and total pairs.
QString textos(const TLinhaResumo& l, bool comSetor)
{
    return QStringList { comSetor ? l.Setor : QString(), TModeloPagina::FormatarAgrupado(l.Atrasados),
        TModeloPagina::FormatarAgrupado(l.Hoje), TModeloPagina::FormatarAgrupado(l.Depois),
        TModeloPagina::FormatarAgrupado(l.total()) }
        .join(u'/');
}

QString textos(const TEsperada& e, bool comSetor)
{
    return QStringList { comSetor ? e.setor : QString(), e.atrasados.textoAgrupado(), e.hoje.textoAgrupado(),
        e.depois.textoAgrupado(), (e.atrasados + e.hoje + e.depois).textoAgrupado() }
        .join(u'/');
}

/// The first difference between the system's summary and the expected lines, by the texts shown; empty
/// when they agree.
QString diferenca(const TResumoFabrica& sistema, const std::vector<TEsperada>& esperado)
{
    if (sistema.Setores.size() != esperado.size())
        return QStringLiteral("%1 sector lines, expected %2").arg(sistema.Setores.size()).arg(esperado.size());
    TEsperada soma;
    for (size_t i = 0; i < esperado.size(); ++i) {
        const QString s = textos(sistema.Setores[i], true);
        const QString e = textos(esperado[i], true);
        if (s != e)
            return QStringLiteral("line %1: %2, expected %3").arg(i).arg(s, e);
        soma.atrasados += esperado[i].atrasados;
        soma.hoje += esperado[i].hoje;
        soma.depois += esperado[i].depois;
    }
    if (textos(sistema.Fabrica, false) != textos(soma, false))
        return QStringLiteral("factory line %1, the lines sum to %2")
            .arg(textos(sistema.Fabrica, false), textos(soma, false));
    return {};
}
} // namespace

/// The factory's summary, built as the dashboard builds it (engine, rotation, page builder), against the
/// sums of the pages the reference computes on its own from the raw tables: on the demo data and on random
/// databases.
class tst_ResumoFabrica_Referencia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_trace;

    /// The system's summary, or the error of its refresh or of one of its pages.
    std::optional<TResumoFabrica> resumoDoSistema(TConexaoFb& conexao, const TConfiguracao& c, int diasDepois)
    {
        // The engine is given a temporary folder that lasts as long as the test object and is
        // deleted with it.
        TdmDistribuicaoPorSetorTercSolado dm(conexao, m_trace.path());
        const TFiltros f = FiltrosDoSistema(c);
        TRelatorMudo relator;
        try {
            const TResultadoDistribuicao r = dm.GerarDados(f, relator);
            TDiaDoServidor dia;
            // Ties the server's date to instant 0 of a clock that the test supplies itself, so a
            // later day can be reached without waiting.
            dia.ancorar(r.DataServidor, 0);
            TRotacaoSetores rotacao;
            rotacao.Carregar(r);
            // The instant asked for is one second into the chosen day: 1,000 ms for 0, msPorDia +
            // 1,000 for 1. It comes after Carregar so that the day change acts on loaded data, as
            // on a dashboard left running with no new refresh.
            rotacao.AcompanharDia(dia.hoje(diasDepois * TDataHora::msPorDia + 1'000));
            return TResumoFabrica::Montar(rotacao.setores(), rotacao.DataReferencia());
        } catch (const TErro&) {
            // Only TErro becomes an empty result; an exception of another type leaves the function
            // and fails the test.
            return std::nullopt;
        }
    }

    /// Compares on the data now in `conexao`; the number of sector lines compared, or -1 when both sides
    /// fail the refresh.
    int comparar(TConexaoFb& conexao, const TConfiguracao& c, int diasDepois, QString& falha)
    {
        TResultadoEsperado esperado;
        try {
            // The reference can report a failure in its result or by throwing TErro; both end up
            // in esperado.erro, so the check below has one place to look.
            esperado = CalcularPaginas(conexao, c, diasDepois);
        } catch (const TErro& e) {
            esperado.erro = e.texto();
        }
        const std::optional<TResumoFabrica> sistema = resumoDoSistema(conexao, c, diasDepois);
        if (!esperado.erro.isEmpty() || !sistema) {
            // The left side is true when the reference worked, the right side when the system did;
            // unequal means one failed alone. When both fail, falha is left as it came, so the
            // caller must pass it in empty. -1 is returned in either case.
            if (esperado.erro.isEmpty() != bool(sistema))
                falha = QStringLiteral("only one side failed: %1").arg(esperado.erro);
            return -1;
        }
        // Replaces falha with the first difference, or with an empty text when the two agree.
        falha = diferenca(*sistema, resumoDaReferencia(esperado, diasDepois));
        return int(sistema->Setores.size());
    }

private slots:
    void initTestCase()
    {
        // The factory's locale: groups of digits as 1.500, as the summary shows them.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void demo_data()
    {
        QTest::addColumn<int>("diasDepois");
        QTest::newRow("the demo on the refresh's day") << 0;
        QTest::newRow("the demo a day later, no refresh in between") << 1;
    }

    void demo()
    {
        QFETCH(int, diasDepois);
        const QString script = TBancoDeTeste::pastaFontes() + QStringLiteral("/db/demo.sql");
        QVERIFY2(QFile::exists(script), "db/demo.sql is missing");
        TBancoDaComparacao banco(EsquemaDoTeste(), QStringLiteral("WIN1252"), {}, {}, QStringList { script });
        TConexaoFb* conexao = &banco.conexao();
        // The demo's own settings.
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("05");
        c.diasAntes = 5;
        c.diasApos = 5;
        c.consultaRapida = ConsultaRapidaDoTeste();
        QString falha;
        const int linhas = comparar(*conexao, c, diasDepois, falha);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        QCOMPARE(linhas, 8);
    }

    void generated()
    {
        const TEsquemaGerado esquema = EsquemaDoTeste();
        std::map<QString, std::unique_ptr<TBancoDaComparacao>> bancos;
        int setores = 0;
        int falharam = 0;
        QStringList falhas;
        for (quint64 semente = 1; semente <= 90; ++semente) {
            TBancoGerado gerado = GerarBanco(semente, { esquema, true });
            gerado.configuracao.consultaRapida = ConsultaRapidaDoTeste();
            std::unique_ptr<TBancoDaComparacao>& banco = bancos[gerado.ajustes.join(u';')];
            if (!banco)
                banco = std::make_unique<TBancoDaComparacao>(esquema, QStringLiteral("UTF8"), gerado.ajustes,
                    QStringList { QStringLiteral("INSERT INTO CONFIG VALUES (1, 'Fábrica')") });
            banco->preencher(gerado.comandos);
            QString falha;
            const int n = comparar(banco->conexao(), gerado.configuracao, semente % 4 == 3 ? 1 : 0, falha);
            setores += std::max(0, n);
            falharam += n < 0 ? 1 : 0;
            if (!falha.isEmpty())
                falhas << QStringLiteral("seed %1: %2").arg(semente).arg(falha);
        }
        qInfo("90 seeds: %d sector lines compared, %d refreshes failed on both sides", setores, falharam);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        // The seeds give something to compare.
        QVERIFY(setores > 60);
    }
};

QTEST_GUILESS_MAIN(tst_ResumoFabrica_Referencia)
#include "tst_ResumoFabrica_Referencia.moc"
