#include "TBuscasEmLote.h"

#include "LeituraCursor.h"
#include "RegrasSolado.h"
#include "TComandosDistribuicao.h"
#include "TTabelaTextos.h"
#include "TValidacaoFiltros.h"
#include "core/OrdemDosCodigos.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"

#include <algorithm>
#include <set>

namespace {
// Firebird refuses a statement text longer than 64 KB.
constexpr qsizetype textoMaximo = 65'535;
// The parameters of one sole block are kept within 64 KB, what a hundred codes of 250 bytes take.
// Firebird 3 and 4 take more (a message of 100 KB was checked), but not without limit.
constexpr int mensagemMaxima = 65'535;
} // namespace

TBuscasEmLote::TBuscasEmLote(TConexaoFb& conexao, int produtosPorLote, int programasPorLote)
    : m_conexao(conexao)
    , m_produtosPorLote(produtosPorLote)
    , m_programasPorLote(programasPorLote)
{
}

std::vector<QString> TBuscasEmLote::PrimeiroDeCadaChave(const QStringList& produtos)
{
    std::vector<QString> primeiros;
    std::set<QString, OrdemDosCodigos> vistos;
    for (const QString& produto : produtos)
        if (vistos.insert(produto).second)
            primeiros.push_back(produto);
    return primeiros;
}

std::map<QString, QString> TBuscasEmLote::Solados(
    TTransacaoFb& transacao, const QString& grupo, const QString& subGrupo, const std::vector<QString>& produtos)
{
    std::map<QString, QString> solados;
    if (produtos.empty())
        return solados;
    const TComandosDistribuicao::TSelecaoMaterial material = TComandosDistribuicao::SelecaoMaterial(grupo, subGrupo);
    TValidacaoFiltros::RecusarTextoSemCodigo(m_conexao.codificacaoBanco(), material.codigo, material.chave);
    int lote = std::min<int>(m_produtosPorLote, static_cast<int>(produtos.size()));
    // Prepared once; the last, partial chunk fills the unused places with NULL.
    TComandoFb bloco = PrepararBlocoSolados(transacao, grupo, subGrupo, lote);
    // Thousands of products share a few soles: each sole's text is kept once.
    TTabelaTextos descricoes;
    for (size_t inicio = 0; inicio < produtos.size(); inicio += static_cast<size_t>(lote)) {
        for (int i = 0; i < lote; ++i) {
            const size_t indice = inicio + static_cast<size_t>(i);
            bloco.definir(i, indice < produtos.size() ? TValorFb(produtos[indice]) : TValorFb());
        }
        TCursorFb cursor = bloco.abrir(transacao);
        while (cursor.proxima()) {
            const size_t indice = inicio + static_cast<size_t>(cursor.inteiro(0));
            solados.emplace(produtos.at(indice), descricoes.unico(SoladoExibido(TextoDaColuna(cursor, 1))));
        }
    }
    return solados;
}

TComandoFb TBuscasEmLote::PrepararBlocoSolados(
    TTransacaoFb& transacao, const QString& grupo, const QString& subGrupo, int& lote)
{
    QString comando = TComandosDistribuicao::BlocoSolados(lote, grupo, subGrupo);
    while (lote > 1 && comando.size() > textoMaximo) {
        lote /= 2;
        comando = TComandosDistribuicao::BlocoSolados(lote, grupo, subGrupo);
    }
    TComandoFb bloco = m_conexao.preparar(transacao, comando);
    // The parameters take the column's length in bytes of its set: a wide column in a multi-byte set
    // (VARCHAR(250) in UTF8 is 1,002 bytes) makes fewer of them fit in the chunk's message.
    if (lote > 1 && bloco.bytesDosParametros() > mensagemMaxima) {
        const int bytesPorProduto = (bloco.bytesDosParametros() + lote - 1) / lote;
        lote = std::max(1, mensagemMaxima / bytesPorProduto);
        bloco = m_conexao.preparar(transacao, TComandosDistribuicao::BlocoSolados(lote, grupo, subGrupo));
    }
    return bloco;
}

std::map<QString, TPares> TBuscasEmLote::TotaisProg(
    TTransacaoFb& transacao, const TCodificacaoFb& conjunto, int casas, const QStringList& programas)
{
    // Chunks of programs, each in up to listasPorBloco lists of codes preceded by their lengths; a list
    // holds as many characters as a VARCHAR of the codes' set may (a character outside the BMP counts
    // twice here: safe).
    const qsizetype listaMaxima = TComandosDistribuicao::CaracteresDaLista(conjunto);
    std::map<QString, TPares> totais;
    std::vector<std::vector<QStringList>> lotes;
    qsizetype tamanho = 0;
    int noLote = 0;
    for (const QString& programa : programas) {
        // A program with no grid row sums to NULL: its total is 0.
        if (!totais.emplace(programa, TPares()).second)
            continue;
        const qsizetype custo = TComandosDistribuicao::ListaDeProgramas({ programa }).size();
        bool novoLote = lotes.empty() || noLote >= m_programasPorLote;
        if (!novoLote && tamanho + custo > listaMaxima) {
            if (lotes.back().size() < size_t(TComandosDistribuicao::listasPorBloco)) {
                lotes.back().emplace_back();
                tamanho = 0;
            } else {
                novoLote = true;
            }
        }
        if (novoLote) {
            lotes.emplace_back(1);
            tamanho = 0;
            noLote = 0;
        }
        lotes.back().back() << programa;
        tamanho += custo;
        ++noLote;
    }
    if (lotes.empty())
        return totais;
    // Prepared once, executed per chunk.
    TComandoFb comando = m_conexao.preparar(transacao, TComandosDistribuicao::ComandoTotaisProg(conjunto, casas));
    for (const std::vector<QStringList>& listas : lotes) {
        QStringList lote;
        for (int i = 0; i < TComandosDistribuicao::listasPorBloco; ++i) {
            const QStringList parte = size_t(i) < listas.size() ? listas[size_t(i)] : QStringList();
            comando.definir(i, TComandosDistribuicao::ListaDeProgramas(parte));
            lote << parte;
        }
        TCursorFb cursor = comando.abrir(transacao);
        bool todos = false;
        while (cursor.proxima()) {
            // Rows name their program by its place in the chunk: the code comes back as it was sent. A grouped
            // pass (no index for the lookups) names each program itself and holds them all.
            const qint64 posicao = cursor.inteiro(0);
            if (posicao >= 0) {
                totais[lote.at(posicao)] = QuantidadeDaColuna(cursor, 1);
                continue;
            }
            todos = true;
            if (const auto total = totais.find(TextoDaColuna(cursor, 2)); total != totais.end())
                total->second = QuantidadeDaColuna(cursor, 1);
        }
        if (todos)
            break;
    }
    return totais;
}
