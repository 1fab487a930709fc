#pragma once

#include "OrdemDosSetores.h"
#include "TLinhaPendencia.h"
#include "TLinhasPendencia.h"
#include "TResultadoDistribuicao.h"
#include "core/OrdemDosCodigos.h"

#include <QString>
#include <functional>
#include <vector>

/// The rows of the pending-production statement accumulated into sectors, their details (per day,
/// program and sole) and their soles, each told apart by its whole code. No database: each row's sole
/// and program total come from the functions given.
///
/// The rows are kept compact until the end and then built into the sectors in two passes: the first
/// numbers each sector's details, the second fills vectors of exactly that size. A million rows that are
/// a million details take no keyed map of them.
class TMontagemSetores
{
public:
    using TSoladoDoProduto = std::function<QString(const QString& produto)>;
    using TTotalDoPrograma = std::function<TPares(const QString& programa)>;

    /// `comListaDeSetores`: the run is limited to a sector list; a sole is then in a sector's list only
    /// when, after every row, a detail row of the sector with that sole has pairs pending (whatever the
    /// order of the rows). Without a list every sole met is in it. `soladoDoProduto` is asked once per
    /// product, `totalDoPrograma` once per new detail row, in the order of the rows.
    TMontagemSetores(bool comListaDeSetores, TSoladoDoProduto soladoDoProduto, TTotalDoPrograma totalDoPrograma);

    void Acumular(const TLinhaPendencia& linha);
    /// Every row of `linhas`, taken over when nothing was accumulated yet.
    void Acumular(TLinhasPendencia linhas);

    /// The sectors with pairs pending, in OrdemDosSetores, their details and soles sorted; the
    /// accumulation is left empty (its rows let go before the details are sorted). `aCadaLinha` is
    /// called as each row goes in.
    std::vector<TSetor> SetoresComPendencia(const std::function<void()>& aCadaLinha = {});

private:
    bool m_comListaDeSetores;
    TSoladoDoProduto m_soladoDoProduto;
    TTotalDoPrograma m_totalDoPrograma;
    TLinhasPendencia m_linhas;
};
