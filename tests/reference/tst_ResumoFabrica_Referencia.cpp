#include "FiltrosDoSistema.h"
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
#include "pages/TResumoFabrica.h"
#include "pages/TRotacaoSetores.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace Referencia;

namespace {
/// A line of the summary in the test's own terms.
struct TEsperada
{
    QString setor;
    double atrasados = 0;
    double hoje = 0;
    double depois = 0;
};

/// The summary the reference's pages give: per page, the sole cells of its program rows summed by the row's
/// date against the pages' date.
std::vector<TEsperada> resumoDaReferencia(const TResultadoEsperado& r, int diasDepois)
{
    const QDate hoje = r.dataServidor.addDays(diasDepois);
    std::vector<TEsperada> linhas;
    for (const TPaginaEsperada& p : r.paginas) {
        TEsperada e { p.SETOR + QLatin1Char('-') + p.DESC_SETOR };
        for (const TLinhaEsperada& l : p.linhas) {
            if (l.total)
                continue;
            double pares = 0;
            for (const auto& c : l.PEND)
                pares += c.value_or(0);
            (l.DATA < hoje ? e.atrasados : l.DATA == hoje ? e.hoje : e.depois) += pares;
        }
        linhas.push_back(e);
    }
    return linhas;
}

bool igual(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

bool igual(const TPares& a, double b)
{
    return igual(a.emDouble(), b);
}

/// The first difference between the system's summary and the expected lines; empty when they agree.
QString diferenca(const TResumoFabrica& sistema, const std::vector<TEsperada>& esperado)
{
    if (sistema.Setores.size() != esperado.size())
        return QStringLiteral("%1 sector lines, expected %2").arg(sistema.Setores.size()).arg(esperado.size());
    TEsperada soma;
    for (size_t i = 0; i < esperado.size(); ++i) {
        const TLinhaResumo& s = sistema.Setores[i];
        const TEsperada& e = esperado[i];
        if (s.Setor != e.setor || !igual(s.Atrasados, e.atrasados) || !igual(s.Hoje, e.hoje)
            || !igual(s.Depois, e.depois))
            return QStringLiteral("line %1: %2 %3/%4/%5, expected %6 %7/%8/%9")
                .arg(i)
                .arg(s.Setor)
                .arg(s.Atrasados.texto())
                .arg(s.Hoje.texto())
                .arg(s.Depois.texto())
                .arg(e.setor)
                .arg(e.atrasados)
                .arg(e.hoje)
                .arg(e.depois);
        soma.atrasados += e.atrasados;
        soma.hoje += e.hoje;
        soma.depois += e.depois;
    }
    const TLinhaResumo& f = sistema.Fabrica;
    if (!igual(f.Atrasados, soma.atrasados) || !igual(f.Hoje, soma.hoje) || !igual(f.Depois, soma.depois)
        || !igual(f.total(), soma.atrasados + soma.hoje + soma.depois))
        return QStringLiteral("factory line %1/%2/%3, the lines sum to %4/%5/%6")
            .arg(f.Atrasados.texto())
            .arg(f.Hoje.texto())
            .arg(f.Depois.texto())
            .arg(soma.atrasados)
            .arg(soma.hoje)
            .arg(soma.depois);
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
        TdmDistribuicaoPorSetorTercSolado dm(conexao, m_trace.path());
        const TFiltros f = FiltrosDoSistema(c);
        TRelatorMudo relator;
        try {
            const TResultadoDistribuicao r = dm.GerarDados(f, relator);
            TDiaDoServidor dia;
            dia.ancorar(r.DataServidor, 0);
            TRotacaoSetores rotacao;
            rotacao.Carregar(r);
            rotacao.AcompanharDia(dia.hoje(diasDepois * TDataHora::msPorDia + 1'000));
            return TResumoFabrica::Montar(rotacao.setores(), rotacao.DataReferencia());
        } catch (const TErro&) {
            return std::nullopt;
        }
    }

    /// Compares on the data now in `conexao`; the number of sector lines compared, or -1 when both sides
    /// fail the refresh.
    int comparar(TConexaoFb& conexao, const TConfiguracao& c, int diasDepois, QString& falha)
    {
        TResultadoEsperado esperado;
        try {
            esperado = CalcularPaginas(conexao, c, diasDepois);
        } catch (const TErro& e) {
            esperado.erro = e.texto();
        }
        const std::optional<TResumoFabrica> sistema = resumoDoSistema(conexao, c, diasDepois);
        if (!esperado.erro.isEmpty() || !sistema) {
            if (esperado.erro.isEmpty() != bool(sistema))
                falha = QStringLiteral("only one side failed: %1").arg(esperado.erro);
            return -1;
        }
        falha = diferenca(*sistema, resumoDaReferencia(esperado, diasDepois));
        return int(sistema->Setores.size());
    }

private slots:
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
        const TBancoDeTeste banco(QString(), QStringList { script });
        const auto conexao = banco.abrir();
        // The demo's own settings.
        TConfiguracao c;
        c.grupoMPrima = QStringLiteral("05");
        c.diasAntes = 5;
        c.diasApos = 5;
        QString falha;
        const int linhas = comparar(*conexao, c, diasDepois, falha);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        QCOMPARE(linhas, 8);
    }

    void generated()
    {
        const auto banco = TBancoDeTeste::comConjunto(
            QStringLiteral("UTF8"), QStringLiteral("INSERT INTO CONFIG VALUES (1, 'Fábrica')"));
        const auto conexao = banco->abrir();
        int setores = 0;
        int falharam = 0;
        QStringList falhas;
        for (quint64 semente = 1; semente <= 60; ++semente) {
            const TBancoGerado gerado = GerarBanco(semente);
            {
                TTransacaoFb t = conexao->iniciarEscrita();
                for (const QString& comando : ComandosEsvaziar() + gerado.comandos)
                    conexao->executar(t, comando);
                t.commit();
            }
            QString falha;
            const int n = comparar(*conexao, gerado.configuracao, semente % 4 == 3 ? 1 : 0, falha);
            setores += std::max(0, n);
            falharam += n < 0 ? 1 : 0;
            if (!falha.isEmpty())
                falhas << QStringLiteral("seed %1: %2").arg(semente).arg(falha);
        }
        qInfo("60 seeds: %d sector lines compared, %d refreshes failed on both sides", setores, falharam);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        // The seeds give something to compare.
        QVERIFY(setores > 60);
    }
};

QTEST_GUILESS_MAIN(tst_ResumoFabrica_Referencia)
#include "tst_ResumoFabrica_Referencia.moc"
