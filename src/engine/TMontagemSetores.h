#pragma once

#include "TLinhaPendencia.h"
#include "TResultadoDistribuicao.h"

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

/// The rows of the pending-production statement accumulated into sectors, their details (per day,
/// program and sole) and their soles. No database: each row's sole and program total come from the
/// functions given.
class TMontagemSetores
{
public:
    using TSoladoDoProduto = std::function<QString(const QString& produto)>;
    using TTotalDoPrograma = std::function<TPares(const QString& programa)>;

    /// `comListaDeSetores`: the run is limited to a sector list (a sole then shows as a column only
    /// where pairs of it are pending). `totalDoPrograma` is asked once per new detail row.
    TMontagemSetores(bool comListaDeSetores, TSoladoDoProduto soladoDoProduto, TTotalDoPrograma totalDoPrograma);

    void Acumular(const TLinhaPendencia& linha);

    /// The sectors with pairs pending, in key order, their details and soles sorted; the
    /// accumulation is left empty.
    std::vector<TSetor> SetoresComPendencia();

private:
    /// A sector while it is built: keyed maps, handed out as sorted vectors at the end.
    struct TSetorEmMontagem
    {
        TSetor setor;
        std::map<std::tuple<qint64, QString, QString>, TDetalhe> detalhes;
        std::set<QString> solados;
    };

    void AcumularDetalhe(const TLinhaPendencia& linha, TSetorEmMontagem& setor);

    bool m_comListaDeSetores;
    TSoladoDoProduto m_soladoDoProduto;
    TTotalDoPrograma m_totalDoPrograma;
    std::map<QString, TSetorEmMontagem> m_setores;
};
