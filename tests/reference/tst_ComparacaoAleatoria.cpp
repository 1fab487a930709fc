#include "FiltrosDoSistema.h"
#include "TBancoDaComparacao.h"
#include "TGeradorBanco.h"
#include "TReferenciaPaginas.h"
#include "TRelatorMudo.h"
#include "core/TErro.h"
#include "core/TRelatorProgresso.h"
#include "dashboard/TDiaDoServidor.h"
#include "engine/TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TTransacaoFb.h"
#include "pages/TAparencia.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"
#include "pages/TRotacaoSetores.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace Referencia;

namespace {
QString data(QDate d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString nomeDaCor(const QVariant& fundo, const QVariant& texto)
{
    const QColor f = fundo.value<QColor>();
    const QColor t = texto.value<QColor>();
    if (!f.isValid() && t == TAparencia::vermelho)
        return NomeDaCor(TCorLinha::Comum);
    if (f == TAparencia::amarelo && t == TAparencia::vermelho)
        return NomeDaCor(TCorLinha::DoDia);
    if (f == TAparencia::vermelho && t == TAparencia::branco)
        return NomeDaCor(TCorLinha::Atrasada);
    if (f == TAparencia::azulEscuro && t == TAparencia::branco)
        return NomeDaCor(TCorLinha::Total);
    return QStringLiteral("? %1 sobre %2").arg(t.name(), f.isValid() ? f.name() : QStringLiteral("o fundo"));
}

/// What the screen shows, read from the page model the grid is given: the header, the column titles,
/// and per row its kind, its colours and every cell's text.
QStringList linhasDoModelo(const TPaginaSetor& pagina)
{
    TModeloPagina modelo;
    modelo.definirPagina(pagina);
    QStringList linhas { pagina.Cabecalho };
    QStringList titulos;
    for (int c = 0; c < modelo.columnCount(); ++c)
        titulos << modelo.headerData(c, Qt::Horizontal).toString();
    linhas << QStringLiteral("colunas: ") + titulos.join(QStringLiteral(" | "));
    for (int r = 0; r < modelo.rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < modelo.columnCount(); ++c)
            celulas << modelo.index(r, c).data().toString();
        const QModelIndex i = modelo.index(r, 0);
        linhas << (pagina.Linhas[size_t(r)].linhaTotal() ? QStringLiteral("TOTAL") : QStringLiteral("linha"))
                + QStringLiteral(" [") + nomeDaCor(i.data(Qt::BackgroundRole), i.data(Qt::ForegroundRole))
                + QStringLiteral("] ") + celulas.join(QStringLiteral(" | "));
    }
    return linhas;
}

/// The engine's run and the page builder, as the window uses them: the pages `diasDepois` days after the
/// refresh, with the server's day moved on by the monotonic clock as the window moves it.
QStringList linhasDoSistema(TConexaoFb& conexao, const TConfiguracao& c, int diasDepois, const QString& pastaTrace)
{
    TdmDistribuicaoPorSetorTercSolado dm(conexao, pastaTrace);
    const TFiltros f = FiltrosDoSistema(c);
    TRelatorMudo relator;
    TResultadoDistribuicao r;
    try {
        r = dm.GerarDados(f, relator);
    } catch (const TErro& erro) {
        return { QStringLiteral("ERRO"), QStringLiteral("(%1)").arg(erro.texto()) };
    }
    TDiaDoServidor diaServidor;
    diaServidor.ancorar(r.DataServidor, 0);
    TRotacaoSetores rotacao;
    rotacao.Carregar(r);
    rotacao.AcompanharDia(diaServidor.hoje(diasDepois * TDataHora::msPorDia + 1'000));
    QStringList linhas { QStringLiteral("data %1, janela %2 a %3")
                             .arg(data(r.DataServidor.data()), data(r.DataSaidaInicial.data()),
                                 data(r.DataSaidaFinal.data())) };
    for (const TSetor& setor : rotacao.setores()) {
        TConstrutorPagina construtor;
        try {
            const TPaginaSetor& pagina = construtor.MontarSetor(setor, rotacao.DataReferencia());
            linhas << linhasDoModelo(pagina);
            // The summary's quick sums must be the page's: a line the reference never has marks a difference.
            const TLinhaResumo daPagina = TResumoFabrica::DaPagina(pagina);
            const TLinhaResumo doSetor = TResumoFabrica::DoSetor(setor, rotacao.DataReferencia());
            // Exact sums of the same cells in another order: equal.
            if (daPagina.Atrasados != doSetor.Atrasados || daPagina.Hoje != doSetor.Hoje
                || daPagina.Depois != doSetor.Depois || daPagina.Setor != doSetor.Setor)
                linhas << QStringLiteral("RESUMO DIFERENTE DA PÁGINA %1: %2/%3/%4 em vez de %5/%6/%7")
                              .arg(setor.SETOR)
                              .arg(doSetor.Atrasados.texto(), doSetor.Hoje.texto(), doSetor.Depois.texto(),
                                  daPagina.Atrasados.texto(), daPagina.Hoje.texto(), daPagina.Depois.texto());
        } catch (const TErro& erro) {
            linhas << QStringLiteral("ERRO NA PÁGINA %1: %2").arg(setor.SETOR, erro.texto());
        }
    }
    return linhas;
}

QStringList linhasDaReferencia(TConexaoFb& conexao, const TConfiguracao& c, int diasDepois)
{
    TResultadoEsperado r;
    try {
        r = CalcularPaginas(conexao, c, diasDepois);
    } catch (const TErro& erro) {
        // The database refused one of the rules' own statements: the refresh fails as well.
        return { QStringLiteral("ERRO"), QStringLiteral("(%1)").arg(erro.texto()) };
    }
    if (!r.erro.isEmpty())
        return { QStringLiteral("ERRO"), QStringLiteral("(%1)").arg(r.erro) };
    QStringList linhas {
        QStringLiteral("data %1, janela %2 a %3").arg(data(r.dataServidor), data(r.inicio), data(r.fim))
    };
    for (const TPaginaEsperada& p : r.paginas)
        linhas << LinhasDaPagina(p);
    return linhas;
}

/// The first line where the two differ, with its neighbours; empty when they agree (an error on both
/// sides agrees whatever its text).
QString diferenca(const QStringList& sistema, const QStringList& referencia)
{
    if (!sistema.isEmpty() && !referencia.isEmpty() && sistema.front() == QLatin1String("ERRO")
        && referencia.front() == QLatin1String("ERRO"))
        return {};
    if (sistema == referencia)
        return {};
    qsizetype i = 0;
    while (i < sistema.size() && i < referencia.size() && sistema[i] == referencia[i])
        ++i;
    QString t;
    for (qsizetype j = std::max<qsizetype>(0, i - 3); j < i; ++j)
        t += QStringLiteral("    = ") + sistema[j] + u'\n';
    for (qsizetype j = i; j < std::min<qsizetype>(i + 4, sistema.size()); ++j)
        t += QStringLiteral("  sistema    ") + sistema[j] + u'\n';
    for (qsizetype j = i; j < std::min<qsizetype>(i + 4, referencia.size()); ++j)
        t += QStringLiteral("  referência ") + referencia[j] + u'\n';
    return t;
}

int ambienteInteiro(const char* nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? v : padrao;
}
} // namespace

/// The system's pages (engine, page builder, page model) against the reference's on small random
/// databases in the three character sets a factory's database may have, on the schema VARQUELIN_TEST_ESQUEMA
/// names. VARQUELIN_SEMENTES sets how many seeds (300 by default), VARQUELIN_PRIMEIRA_SEMENTE the first one
/// (1), VARQUELIN_DIFERENCAS_REDUZIDAS how many differing seeds are shrunk and shown (3).
class tst_ComparacaoAleatoria : public QObject
{
    Q_OBJECT

    TEsquemaGerado m_esquema = EsquemaDoTeste();
    /// One database per character set and schema adjustment, made when a seed first needs it.
    std::map<QString, std::unique_ptr<TBancoDaComparacao>> m_bancos;
    QTemporaryDir m_trace;
    int m_erros = 0;
    int m_paginas = 0;
    int m_linhas = 0;
    /// Only the seeds' own comparisons count, not those of the shrinking.
    bool m_contar = true;

    TBancoDaComparacao& banco(const QString& conjunto, const QStringList& ajustes)
    {
        std::unique_ptr<TBancoDaComparacao>& b = m_bancos[conjunto + u'|' + ajustes.join(u';')];
        // The server's date is read from the one row of CONFIG, which every seed keeps.
        if (!b)
            b = std::make_unique<TBancoDaComparacao>(m_esquema, conjunto, ajustes,
                QStringList { QStringLiteral("INSERT INTO CONFIG VALUES (1, 'Fábrica')") });
        return *b;
    }

    QString comparar(TBancoDaComparacao& b, const QStringList& comandos, const TConfiguracao& c, int diasDepois)
    {
        b.preencher(comandos);
        const QStringList referencia = linhasDaReferencia(b.conexao(), c, diasDepois);
        if (m_contar && referencia.front() == QLatin1String("ERRO"))
            ++m_erros;
        for (const QString& l : m_contar ? referencia : QStringList()) {
            m_paginas += l.startsWith(QLatin1String("SETOR: ")) ? 1 : 0;
            m_linhas += l.startsWith(QLatin1String("linha ")) || l.startsWith(QLatin1String("TOTAL ")) ? 1 : 0;
        }
        return diferenca(linhasDoSistema(b.conexao(), c, diasDepois, m_trace.path()), referencia);
    }

    /// The fewest statements that still show a difference, by dropping one statement at a time.
    QStringList encolher(TBancoDaComparacao& b, QStringList comandos, const TConfiguracao& c, int diasDepois)
    {
        bool mudou = true;
        while (mudou) {
            mudou = false;
            for (qsizetype i = comandos.size() - 1; i >= 0; --i) {
                QStringList menor = comandos;
                menor.removeAt(i);
                if (!comparar(b, menor, c, diasDepois).isEmpty()) {
                    comandos = menor;
                    mudou = true;
                }
            }
        }
        return comandos;
    }

private slots:
    void initTestCase()
    {
        // The factory's locale: dates as 16/12/2026, groups of digits as 1.500.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        qInfo().noquote() << (m_esquema == TEsquemaGerado::Nosso ? "esquema: o nosso (db/schema.sql)"
                                                                 : "esquema: o da outra fábrica (db/outra-fabrica.sql)")
                          << (ConsultaRapidaDoTeste() ? "CONSULTA=RAPIDA" : "CONSULTA=PADRAO");
    }

    void sistemaIgualAReferencia()
    {
        const int quantas = ambienteInteiro("VARQUELIN_SEMENTES", 300);
        const int primeira = ambienteInteiro("VARQUELIN_PRIMEIRA_SEMENTE", 1);
        QElapsedTimer relogio;
        relogio.start();
        QStringList falhas;
        int mostradas = 0;
        for (int semente = primeira; semente < primeira + quantas; ++semente) {
            static const QStringList conjuntos { "NONE", "WIN1252", "UTF8" };
            const QString conjunto = conjuntos.at(semente % 3);
            TBancoGerado gerado = GerarBanco(quint64(semente), { m_esquema, conjunto == QLatin1String("UTF8") });
            gerado.configuracao.consultaRapida = ConsultaRapidaDoTeste();
            TBancoDaComparacao& b = banco(conjunto, gerado.ajustes);
            // Most pages are those of the refresh's day; some are those shown one or three days later
            // with no refresh in between.
            const int diasDepois = semente % 5 == 4 ? 1 : (semente % 7 == 6 ? 3 : 0);
            const QString d = comparar(b, gerado.comandos, gerado.configuracao, diasDepois);
            if ((semente - primeira + 1) % 1000 == 0)
                qInfo().noquote() << QStringLiteral("%1 sementes em %2 s, %3 com diferença")
                                         .arg(semente - primeira + 1)
                                         .arg(relogio.elapsed() / 1000)
                                         .arg(falhas.size() + (d.isEmpty() ? 0 : 1));
            if (d.isEmpty())
                continue;
            falhas << QString::number(semente);
            qInfo().noquote()
                << QStringLiteral("semente %1 (%2): primeira diferença\n%3").arg(semente).arg(conjunto, d);
            // The first few are shrunk and shown; the count says how many more there were.
            if (mostradas++ >= ambienteInteiro("VARQUELIN_DIFERENCAS_REDUZIDAS", 3))
                continue;
            m_contar = false;
            TBancoGerado menor = gerado;
            menor.comandos = encolher(b, gerado.comandos, gerado.configuracao, diasDepois);
            qWarning().noquote() << QStringLiteral("Diferença na semente %1 (banco %2, data do servidor %3, páginas "
                                                   "%4 dia(s) depois):\n%5\nBanco reduzido:\n%6")
                                        .arg(semente)
                                        .arg(conjunto, data(QDate::currentDate()))
                                        .arg(diasDepois)
                                        .arg(comparar(b, menor.comandos, menor.configuracao, diasDepois),
                                            menor.descricao());
            m_contar = true;
        }
        qInfo().noquote() << QStringLiteral("%1 sementes (%2 a %3) em %4 s, %5 com diferença; a referência deu "
                                            "%6 páginas, %7 linhas, %8 atualizações que falham")
                                 .arg(quantas)
                                 .arg(primeira)
                                 .arg(primeira + quantas - 1)
                                 .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 1)
                                 .arg(falhas.size())
                                 .arg(m_paginas)
                                 .arg(m_linhas)
                                 .arg(m_erros);
        QVERIFY2(falhas.isEmpty(), qPrintable(QStringLiteral("sementes com diferença: ") + falhas.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(tst_ComparacaoAleatoria)
#include "tst_ComparacaoAleatoria.moc"
