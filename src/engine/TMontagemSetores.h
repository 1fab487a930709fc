#pragma once

#include "OrdemDosSetores.h"
#include "TLinhaPendencia.h"
#include "TResultadoDistribuicao.h"
#include "core/OrdemDosCodigos.h"

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

/// The rows of the pending-production statement accumulated into sectors, their details (per day,
/// program and sole) and their soles, each told apart by its whole code. No database: each row's sole
/// and program total come from the functions given.
class TMontagemSetores
{
public:
    using TSoladoDoProduto = std::function<QString(const QString& produto)>;
    using TTotalDoPrograma = std::function<TPares(const QString& programa)>;

    /// `comListaDeSetores`: the run is limited to a sector list; a sole is then in a sector's list only
    /// when, after every row, a detail row of the sector with that sole has pairs pending (whatever the
    /// order of the rows). Without a list every sole met is in it. `totalDoPrograma` is asked once per
    /// new detail row.
    TMontagemSetores(bool comListaDeSetores, TSoladoDoProduto soladoDoProduto, TTotalDoPrograma totalDoPrograma);

    void Acumular(const TLinhaPendencia& linha);

    /// The sectors with pairs pending, in OrdemDosSetores, their details and soles sorted; the
    /// accumulation is left empty.
    std::vector<TSetor> SetoresComPendencia();

private:
    using TChaveDetalhe = std::tuple<qint64, QString, QString>;
    /// Day, then program, then sole, the texts in OrdemDosCodigos.
    struct TOrdemDetalhes
    {
        bool operator()(const TChaveDetalhe& a, const TChaveDetalhe& b) const noexcept;
    };
    /// A sector while it is built: keyed maps, handed out as sorted vectors at the end.
    struct TSetorEmMontagem
    {
        TSetor setor;
        std::map<TChaveDetalhe, TDetalhe, TOrdemDetalhes> detalhes;
        std::set<QString, OrdemDosCodigos> solados;
    };

    void AcumularDetalhe(const TLinhaPendencia& linha, TSetorEmMontagem& setor);

    bool m_comListaDeSetores;
    TSoladoDoProduto m_soladoDoProduto;
    TTotalDoPrograma m_totalDoPrograma;
    std::map<QString, TSetorEmMontagem, OrdemDosSetores> m_setores;
};
