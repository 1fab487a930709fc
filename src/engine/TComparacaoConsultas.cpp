/*
 * Runs one set of filters through both forms of the main statement and counts the rows that each
 * gives more often than the other. Comparar fixes the window and the sample-order types once, then
 * has LinhasDaConsulta run each form in the same read transaction. A row becomes one line of
 * tagged text, so comparing rows is comparing strings. LinhasDaConsulta returns its lines sorted,
 * which diferenca depends on.
 */
#include "TComparacaoConsultas.h"

#include "DataServidor.h"
#include "TdmDistribuicaoPorSetorTercSolado.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"

#include <QElapsedTimer>
#include <algorithm>
#include <iterator>

namespace {
// The tag keeps equal-looking values of different types apart: the integer 5 gives "I:5", the text
// 5 gives "S:5". A null has no tag, yet the text NULL cannot pass for it, since that becomes
// "S:NULL".
QString textoDoValor(const TValorFb& valor)
{
    struct
    {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(const QString& t) const { return QStringLiteral("S:") + t; }
        QString operator()(qint64 i) const { return QStringLiteral("I:") + QString::number(i); }
        QString operator()(const TNumeroFb& n) const { return QStringLiteral("N:") + n.texto(); }
        // Seventeen significant digits are enough to tell any two different finite doubles apart.
        QString operator()(double d) const { return QStringLiteral("D:") + QString::number(d, 'g', 17); }
        QString operator()(const TDataHora& d) const
        {
            return QStringLiteral("T:") + d.dataHora().toString(Qt::ISODateWithMs);
        }
        QString operator()(bool b) const { return b ? QStringLiteral("B:1") : QStringLiteral("B:0"); }
    } visitante;
    return std::visit(visitante, valor);
}

// Both inputs must be sorted by the same order. Repeats count: a row found three times in `a` and
// once in `b` comes out twice.
std::vector<QString> diferenca(const std::vector<QString>& a, const std::vector<QString>& b)
{
    std::vector<QString> resto;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(resto));
    return resto;
}
} // namespace

std::vector<QString> TComparacaoConsultas::LinhasDaConsulta(
    TConexaoFb& conexao, TTransacaoFb& transacao, const TConsultaSql& consulta, qint64* ms)
{
    // The time covers preparing the statement, fetching its rows and writing them as text; the
    // sort comes after the reading and is left out.
    QElapsedTimer relogio;
    relogio.start();
    TComandoFb comando = TdmDistribuicaoPorSetorTercSolado::PrepararConsulta(conexao, transacao, consulta);
    TCursorFb cursor = comando.abrir(transacao);
    std::vector<QString> linhas;
    const int colunas = cursor.colunas();
    while (cursor.proxima()) {
        QStringList valores;
        for (int i = 0; i < colunas; ++i)
            valores << textoDoValor(cursor.valor(i));
        linhas.push_back(valores.join(QStringLiteral(" | ")));
    }
    cursor.fechar();
    if (ms)
        *ms = relogio.elapsed();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

TComparacaoConsultas::TResultado TComparacaoConsultas::Comparar(TConexaoFb& conexao, const TFiltros& filtros)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    // Taken once for both forms: were each to read the server's date itself, a comparison running
    // across midnight could set two different windows against each other.
    const TFiltros janela
        = TdmDistribuicaoPorSetorTercSolado::JanelaDaExecucao(filtros, LerCarimboServidor(conexao, transacao));
    const QString tipos = TdmDistribuicaoPorSetorTercSolado::LerTiposAmostra(conexao, transacao);
    // The two copies differ in ConsultaRapida alone, so a difference in the rows comes from the
    // form of the statement.
    TFiltros padrao = janela;
    padrao.ConsultaRapida = false;
    TFiltros rapida = janela;
    rapida.ConsultaRapida = true;
    TResultado r;
    // The lighter form goes first: the rules' statement then finds the pages it shares already read, so a
    // cold cache never makes the lighter one look better than it is.
    const std::vector<QString> daRapida = LinhasDaConsulta(
        conexao, transacao, TdmDistribuicaoPorSetorTercSolado::MontarConsulta(rapida, tipos), &r.rapida.ms);
    const std::vector<QString> daPadrao = LinhasDaConsulta(
        conexao, transacao, TdmDistribuicaoPorSetorTercSolado::MontarConsulta(padrao, tipos), &r.padrao.ms);
    transacao.commit();
    r.padrao.linhas = static_cast<int>(daPadrao.size());
    r.rapida.linhas = static_cast<int>(daRapida.size());
    // With A, A, B from the rules' form and A, B, C from the lighter one, the first difference is
    // A and the second is C. Equal row counts therefore don't prove equal rows, and both
    // directions are needed.
    const std::vector<QString> soNaPadrao = diferenca(daPadrao, daRapida);
    const std::vector<QString> soNaRapida = diferenca(daRapida, daPadrao);
    r.soNaPadrao = static_cast<int>(soNaPadrao.size());
    r.soNaRapida = static_cast<int>(soNaRapida.size());
    // The differences keep the sorted order, so the example is the first in text order, not the
    // first the server sent.
    if (!soNaPadrao.empty())
        r.exemploPadrao = soNaPadrao.front();
    if (!soNaRapida.empty())
        r.exemploRapida = soNaRapida.front();
    return r;
}
