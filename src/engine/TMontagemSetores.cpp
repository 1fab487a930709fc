/*
 * Turns accumulated pending rows into sorted sectors with their details and soles. Both Acumular
 * forms feed m_linhas, and SetoresComPendencia then walks those rows twice: first to number the
 * distinct details inside each sector, then to add the pairs into places already sized. The two
 * walks are tied by vectors indexed by row, so the rows must keep their order between them.
 * Filtering and sorting come last, once the sums are complete.
 */
#include "TMontagemSetores.h"

#include "TTabelaTextos.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace {
// A detail's key: its sector, day, program and sole, the texts by their positions in their tables.
struct TChave
{
    // Milliseconds of the date with its hour dropped, so rows due at 08:00 and at 17:00 of one day
    // fall in the same detail.
    qint64 dia;
    qint32 setor;
    qint32 programa;
    qint32 solado;
    bool operator==(const TChave&) const = default;
};

struct THashChave
{
    size_t operator()(const TChave& c) const noexcept
    {
        size_t h = std::hash<qint64>()(c.dia);
        // Multiplying between the parts makes their order count, so sector 1 with program 2 is not
        // mixed like sector 2 with program 1. A collision costs only time, since operator==
        // decides.
        for (const qint32 parte : { c.setor, c.programa, c.solado })
            h = h * 1'000'003u ^ std::hash<qint32>()(parte);
        return h;
    }
};

// Day, then program, then sole, the texts in OrdemDosCodigos.
bool antes(const TDetalhe& a, const TDetalhe& b)
{
    if (a.DATA.milissegundos() != b.DATA.milissegundos())
        return a.DATA.milissegundos() < b.DATA.milissegundos();
    if (const int prog = OrdemDosCodigos::comparar(a.PROG.texto(), b.PROG.texto()); prog != 0)
        return prog < 0;
    return OrdemDosCodigos::comparar(a.SOLADO.texto(), b.SOLADO.texto()) < 0;
}
} // namespace

TMontagemSetores::TMontagemSetores(
    bool comListaDeSetores, TSoladoDoProduto soladoDoProduto, TTotalDoPrograma totalDoPrograma)
    : m_comListaDeSetores(comListaDeSetores)
    , m_soladoDoProduto(std::move(soladoDoProduto))
    , m_totalDoPrograma(std::move(totalDoPrograma))
{
}

void TMontagemSetores::Acumular(const TLinhaPendencia& linha)
{
    m_linhas.Acrescentar(linha);
}

void TMontagemSetores::Acumular(TLinhasPendencia linhas)
{
    // Into an empty accumulation the whole container moves. Otherwise its rows are added again one
    // by one, because compact positions are only valid in the tables of their own container.
    if (m_linhas.empty()) {
        m_linhas = std::move(linhas);
        return;
    }
    for (size_t i = 0; i < linhas.size(); ++i)
        m_linhas.Acrescentar(linhas.linha(i));
}

std::vector<TSetor> TMontagemSetores::SetoresComPendencia(const std::function<void()>& aCadaLinha)
{
    const size_t quantidade = m_linhas.size();
    // First pass: each row's detail, numbered per sector in the order first met.
    TTabelaTextos solados;
    // By product position; -1 means not asked yet, which cannot clash with a table position, as
    // those start at 0.
    std::vector<qint32> soladoDoProduto(m_linhas.produtos().size(), -1);
    // By sector position: the details counted so far, which is also the number the next new detail
    // gets.
    std::vector<qint32> detalhes(static_cast<size_t>(m_linhas.setores()), 0);
    std::vector<qint32> detalheDaLinha(quantidade);
    std::vector<qint32> soladoDaLinha(quantidade);
    {
        // The map lives only in this block, so it is gone before the second pass allocates the
        // sectors.
        std::unordered_map<TChave, qint32, THashChave> numeros;
        for (size_t i = 0; i < quantidade; ++i) {
            const TLinhasPendencia::TLinhaCompacta& linha = m_linhas.compacta(i);
            // A reference into the vector: the assignment below is what later rows of the same
            // product find.
            qint32& solado = soladoDoProduto[static_cast<size_t>(linha.produto)];
            if (solado < 0)
                solado = solados.indice(m_soladoDoProduto(m_linhas.produto(linha.produto)));
            const TChave chave { TDataHora::deMilissegundos(linha.saida).semHora().milissegundos(), linha.setor,
                linha.programa, solado };
            // Only a new key takes the sector's current count. Rows P1, P2, P1 of one sector, day
            // and sole get 0, 1, 0 and leave the count at 2.
            const auto [posicao, novo] = numeros.try_emplace(chave, detalhes[static_cast<size_t>(linha.setor)]);
            if (novo)
                ++detalhes[static_cast<size_t>(linha.setor)];
            detalheDaLinha[i] = posicao->second;
            soladoDaLinha[i] = solado;
        }
    }
    // Each code once, every detail row sharing it.
    std::vector<TTextoCompartilhado> programas(m_linhas.programas().begin(), m_linhas.programas().end());
    std::vector<TTextoCompartilhado> textosSolados(solados.textos().begin(), solados.textos().end());
    // Second pass: the sums into vectors of the size counted.
    std::vector<TSetor> porIndice(detalhes.size());
    std::vector<qint32> preenchidos(detalhes.size(), 0);
    std::vector<bool> iniciados(detalhes.size(), false);
    for (size_t s = 0; s < detalhes.size(); ++s)
        porIndice[s].CDS_DETALHES.resize(static_cast<size_t>(detalhes[s]));
    for (size_t i = 0; i < quantidade; ++i) {
        const TLinhasPendencia::TLinhaCompacta& linha = m_linhas.compacta(i);
        const size_t s = static_cast<size_t>(linha.setor);
        TSetor& setor = porIndice[s];
        // The first row of a sector gives its code and description; a different description in a
        // later row is ignored.
        if (!iniciados[s]) {
            iniciados[s] = true;
            setor.SETOR = m_linhas.setor(linha.setor);
            setor.DESC_SETOR = m_linhas.setor(linha.descricao);
        }
        TDetalhe& detalhe = setor.CDS_DETALHES[static_cast<size_t>(detalheDaLinha[i])];
        // Numbers were given in row order, so a detail's first row is the one whose number equals
        // the count already filled. With 0, 1, 0 the count goes 0, 1, 2 and the third row only
        // adds pairs.
        if (detalheDaLinha[i] == preenchidos[s]) {
            ++preenchidos[s];
            detalhe.DATA = TDataHora::deMilissegundos(linha.saida).semHora();
            detalhe.PROG = programas[static_cast<size_t>(linha.programa)];
            detalhe.SOLADO = textosSolados[static_cast<size_t>(soladoDaLinha[i])];
            detalhe.TOTAL_PROG = m_totalDoPrograma(detalhe.PROG);
        }
        const TPares pares = m_linhas.quantidade(linha);
        // Pairs of 5 with baixa 0 and 3 with another baixa give TOTAL_PEND 5 and TOTAL_DIST 8.
        if (linha.baixa == 0) {
            setor.TOTAL_PEND += pares;
            detalhe.QTDE_PEND += pares;
        } else {
            detalhe.QTDE_PROD += pares;
        }
        setor.TOTAL_DIST += pares;
        if (aCadaLinha)
            aCadaLinha();
    }
    m_linhas.limpar();
    detalheDaLinha = {};
    soladoDaLinha = {};

    std::vector<TSetor> setores;
    // Sector codes and descriptions share one table, so a position used only by a description has
    // no details and is dropped here too. Details of 10 and -12 pending keep their sector,
    // although its TOTAL_PEND is -2.
    for (TSetor& setor : porIndice) {
        // A sector stays while one of its rows has pairs pending: a correction row (a return booked as
        // negative pairs) still counts in the sums but never hides the rest of the sector.
        if (std::none_of(setor.CDS_DETALHES.begin(), setor.CDS_DETALHES.end(),
                [](const TDetalhe& d) { return d.QTDE_PEND > 0; }))
            continue;
        std::sort(setor.CDS_DETALHES.begin(), setor.CDS_DETALHES.end(), antes);
        // With a sector list the soles are chosen at the end, once every row's pairs are in.
        std::set<QString, OrdemDosCodigos> soladosDoSetor;
        // The set keeps each sole once and in order. With a sector list, a sole whose details have
        // 0 and 4 pending enters through the second.
        for (const TDetalhe& detalhe : setor.CDS_DETALHES)
            if (!m_comListaDeSetores || detalhe.QTDE_PEND > 0)
                soladosDoSetor.insert(detalhe.SOLADO);
        setor.CDS_SOLADOS.reserve(soladosDoSetor.size());
        for (const QString& descricao : soladosDoSetor)
            setor.CDS_SOLADOS.push_back(TSolado { descricao });
        setores.push_back(std::move(setor));
    }
    std::sort(setores.begin(), setores.end(),
        [](const TSetor& a, const TSetor& b) { return OrdemDosSetores()(a.SETOR, b.SETOR); });
    return setores;
}
