/*
 * Looks up soles and program totals for many codes with few statements. Lotes() packs the codes
 * into chunks, DefinirListas() binds a chunk to a prepared statement, and the rows that come back
 * point to their code by its position in that chunk. TotaisDaJanela() first tries one statement
 * over a time window and leaves what that did not name to TotaisProg(). The callers' transaction
 * is used throughout, and no results are kept between calls.
 */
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

TBuscasEmLote::TBuscasEmLote(TConexaoFb& conexao, int produtosPorLote, int programasPorLote)
    : m_conexao(conexao)
    , m_produtosPorLote(produtosPorLote)
    , m_programasPorLote(programasPorLote)
{
}

// Keeps the order of `produtos`. Codes that OrdemDosCodigos holds equal count as one, and the
// first one met stands for them, so the order of the input decides which is kept.
std::vector<QString> TBuscasEmLote::PrimeiroDeCadaChave(const QStringList& produtos)
{
    std::vector<QString> primeiros;
    std::set<QString, OrdemDosCodigos> vistos;
    for (const QString& produto : produtos)
        if (vistos.insert(produto).second)
            primeiros.push_back(produto);
    return primeiros;
}

// Returns chunks of lists of codes; a chunk is one execution, a list one parameter. A full list
// opens the next list, and a chunk ends when its lists or its `porLote` codes are used up. With 2
// lists per block, room for 10 characters, a cost of 4 per code and `porLote` 5, codes 1 and 2
// fill the first list, 3 and 4 the second, and code 5 starts a new chunk.
std::vector<std::vector<QStringList>> TBuscasEmLote::Lotes(
    const std::vector<QString>& codigos, const TCodificacaoFb& conjunto, int porLote)
{
    // A list holds as many characters as a VARCHAR of the codes' set may (a character outside the BMP
    // counts twice here: safe).
    const qsizetype listaMaxima = TComandosDistribuicao::CaracteresDaLista(conjunto);
    std::vector<std::vector<QStringList>> lotes;
    qsizetype tamanho = 0;
    int noLote = 0;
    for (const QString& codigo : codigos) {
        const qsizetype custo = TComandosDistribuicao::ListaDeProgramas({ codigo }).size();
        bool novoLote = lotes.empty() || noLote >= porLote;
        if (!novoLote && tamanho + custo > listaMaxima) {
            novoLote = lotes.back().size() >= size_t(TComandosDistribuicao::listasPorBloco);
            if (!novoLote) {
                lotes.back().emplace_back();
                tamanho = 0;
            }
        }
        if (novoLote) {
            // The new chunk starts with one empty list, which the append below relies on.
            lotes.emplace_back(1);
            tamanho = 0;
            noLote = 0;
        }
        lotes.back().back() << codigo;
        tamanho += custo;
        ++noLote;
    }
    return lotes;
}

// Returns the chunk's codes joined in the order sent, which is what the positions in the rows
// index. `listas` may hold at most listasPorBloco lists, as Lotes() ensures; more would be left
// out.
QStringList TBuscasEmLote::DefinirListas(TComandoFb& bloco, const std::vector<QStringList>& listas)
{
    QStringList lote;
    for (int i = 0; i < TComandosDistribuicao::listasPorBloco; ++i) {
        // Unused parameters are set to an empty list too, so a shorter chunk does not run with
        // texts of the one before.
        const QStringList parte = size_t(i) < listas.size() ? listas[size_t(i)] : QStringList();
        bloco.definir(i, TComandosDistribuicao::ListaDeProgramas(parte));
        lote << parte;
    }
    return lote;
}

std::map<QString, QString> TBuscasEmLote::Solados(TTransacaoFb& transacao, const TCodificacaoFb& conjunto,
    const QString& grupo, const QString& subGrupo, const std::vector<QString>& produtos)
{
    std::map<QString, QString> solados;
    if (produtos.empty())
        return solados;
    const TComandosDistribuicao::TSelecaoMaterial material = TComandosDistribuicao::SelecaoMaterial(grupo, subGrupo);
    TValidacaoFiltros::RecusarTextoSemCodigo(m_conexao.codificacaoBanco(), material.codigo, material.chave);
    // Prepared once, executed per chunk.
    TComandoFb bloco = m_conexao.preparar(transacao, TComandosDistribuicao::BlocoSolados(conjunto, grupo, subGrupo));
    // Thousands of products share a few soles: each sole's text is kept once.
    TTabelaTextos descricoes;
    for (const std::vector<QStringList>& listas : Lotes(produtos, conjunto, m_produtosPorLote)) {
        const QStringList lote = DefinirListas(bloco, listas);
        TCursorFb cursor = bloco.abrir(transacao);
        // The first row of a product wins, as emplace ignores later ones. A product without any
        // row is absent from the map, while an empty abbreviation is stored as "N/A".
        while (cursor.proxima())
            solados.emplace(lote.at(cursor.inteiro(0)), descricoes.unico(SoladoExibido(TextoDaColuna(cursor, 1))));
    }
    return solados;
}

std::map<QString, TPares> TBuscasEmLote::TotaisProg(
    TTransacaoFb& transacao, const TCodificacaoFb& conjunto, int casas, const QStringList& programas)
{
    std::map<QString, TPares> totais;
    std::vector<QString> distintos;
    for (const QString& programa : programas)
        // A program with no grid row sums to NULL: its total is 0.
        if (totais.emplace(programa, TPares()).second)
            distintos.push_back(programa);
    if (distintos.empty())
        return totais;
    // Prepared once, executed per chunk.
    TComandoFb comando = m_conexao.preparar(transacao, TComandosDistribuicao::ComandoTotaisProg(conjunto, casas));
    for (const std::vector<QStringList>& listas : Lotes(distintos, conjunto, m_programasPorLote)) {
        const QStringList lote = DefinirListas(comando, listas);
        TCursorFb cursor = comando.abrir(transacao);
        bool todos = false;
        while (cursor.proxima()) {
            // Rows name their program by its place in the chunk: the code comes back as it was sent. A grouped
            // pass (no index for the lookups) names each program itself and holds them all.
            const qint64 posicao = cursor.inteiro(0);
            // Position 2 means the third code of this chunk. A negative position marks a row of
            // the grouped pass, whose program is read from column 2 and skipped if it was not
            // asked for.
            if (posicao >= 0) {
                totais[lote.at(posicao)] = QuantidadeDaColuna(cursor, 1);
                continue;
            }
            todos = true;
            if (const auto total = totais.find(TextoDaColuna(cursor, 2)); total != totais.end())
                total->second = QuantidadeDaColuna(cursor, 1);
        }
        // The grouped pass has covered the programs of the remaining chunks as well.
        if (todos)
            break;
    }
    return totais;
}

// Each program starts at 0 and in `semNome`, because a total of 0 alone could not tell "not in the
// window" from a real 0. For programs A, B and C with window rows for A, B and X, X is skipped and
// C goes to TotaisProg().
std::map<QString, TPares> TBuscasEmLote::TotaisDaJanela(TTransacaoFb& transacao, const TCodificacaoFb& conjunto,
    int casas, const TValorFb& inicio, const TValorFb& fim, const QStringList& programas)
{
    if (programas.isEmpty())
        return {};
    std::map<QString, TPares> totais;
    std::set<QString> semNome;
    for (const QString& programa : programas)
        if (totais.emplace(programa, TPares()).second)
            semNome.insert(programa);
    {
        // The inner block ends this cursor and statement before TotaisProg() prepares its own.
        TComandoFb comando = m_conexao.preparar(transacao, TComandosDistribuicao::ComandoTotaisDaJanela(casas));
        comando.definir(0, inicio);
        comando.definir(1, fim);
        TCursorFb cursor = comando.abrir(transacao);
        while (cursor.proxima()) {
            // The window holds programs that have nothing pending too: only the run's are kept.
            const auto total = totais.find(TextoDaColuna(cursor, 1));
            if (total == totais.end())
                continue;
            total->second = QuantidadeDaColuna(cursor, 0);
            semNome.erase(total->first);
        }
    }
    if (semNome.empty())
        return totais;
    QStringList restantes;
    for (const QString& programa : programas)
        if (semNome.count(programa))
            restantes << programa;
    // The result holds just the programs in `restantes`, so totals found in the window are not
    // overwritten.
    for (auto& [programa, total] : TotaisProg(transacao, conjunto, casas, restantes))
        totais[programa] = total;
    return totais;
}
