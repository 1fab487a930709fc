/*
 * Replaces the base engine's reading ahead with one statement for each sole or program total not
 * yet known. BuscarSoladosETotais does nothing, so Solado and TotalProg query when asked and keep
 * their answers in maps inherited from the base. With `m_original` set, LerPendencias runs the
 * main statement twice and TotalProg stops using its map.
 */
#include "TDistribuicaoUmPorUm.h"

#include "engine/LeituraCursor.h"
#include "engine/RegrasSolado.h"
#include "engine/TComandosDistribuicao.h"
#include "engine/TConsultaSql.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"

TDistribuicaoUmPorUm::TDistribuicaoUmPorUm(TConexaoFb& conexao, QString pastaTrace, bool original)
    : TdmDistribuicaoPorSetorTercSolado(conexao, std::move(pastaTrace))
    , m_original(original)
{
}

// A sum without "group by" returns one row even when no item matches, and its value is then null.
QStringList TDistribuicaoUmPorUm::LinhasTotalProg()
{
    return { QStringLiteral("select sum(G.QTPED_IT) TOTAL_PROG"), QStringLiteral("from ITENSPV I"),
        QStringLiteral("inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT"),
        QStringLiteral("where I.PROG_IT = :PROG ") };
}

TLinhasPendencia TDistribuicaoUmPorUm::LerPendencias(TTransacaoFb& transacao, TComandoFb& comando)
{
    if (m_original) {
        // The first design counted the rows in a pass of their own over a second execution.
        TCursorFb contagem = comando.abrir(transacao);
        // Only the fetching matters, so the loop body is empty. The cursor ends with this block,
        // before the base class opens the same command again.
        while (contagem.proxima()) { }
    }
    return TdmDistribuicaoPorSetorTercSolado::LerPendencias(transacao, comando);
}

void TDistribuicaoUmPorUm::BuscarSoladosETotais(TTransacaoFb&, const TFiltros&, const QStringList&, const QStringList&)
{
    // Nothing ahead: each row asks for its own.
}

QString TDistribuicaoUmPorUm::Solado(TTransacaoFb& transacao, const TFiltros& filtros, const QString& produto)
{
    // The key is the product alone: a stored answer is returned whatever groups `filtros` holds in
    // a later call.
    if (const auto achado = m_solados.find(produto); achado != m_solados.end())
        return achado->second;
    QString abreviacao;
    {
        TComandoFb comando = conexao().preparar(transacao,
            TComandosDistribuicao::LinhasSolado(produto, filtros.GrupoMPrima, filtros.SubGrupoMPrima)
                .join(QStringLiteral("\r\n")));
        // Columns count from 0, so 1 is the second. With no row the abbreviation stays empty, and
        // the result is stored all the same, so the product is not queried again.
        TCursorFb cursor = comando.abrir(transacao);
        if (cursor.proxima())
            abreviacao = TextoDaColuna(cursor, 1);
    }
    const QString solado = SoladoExibido(abreviacao);
    m_solados.emplace(produto, solado);
    return solado;
}

TPares TDistribuicaoUmPorUm::TotalProg(TTransacaoFb& transacao, const QString& programa)
{
    // Three calls for one program send three statements in the original mode and one otherwise.
    if (!m_original) {
        if (const auto achado = m_totaisProg.find(programa); achado != m_totaisProg.end())
            return achado->second;
    }
    TPares total;
    {
        TComandoFb comando = conexao().prepararComNomes(transacao, TConsultaSql({}, LinhasTotalProg()).texto());
        comando.definir(QStringLiteral("PROG"), programa);
        TCursorFb cursor = comando.abrir(transacao);
        if (cursor.proxima())
            total = QuantidadeDaColuna(cursor, 0);
    }
    // Assignment overwrites the entry, so in the original mode the map holds the latest total;
    // emplace would keep the first.
    m_totaisProg[programa] = total;
    return total;
}
