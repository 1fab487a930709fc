#pragma once

#include "pages/TResumoFabrica.h"
#include "pages/TSituacaoAndon.h"
#include "settings/TLimitesSetores.h"

#include <QString>
#include <memory>

/// The andon's decision, without a face: after every snapshot (and every change of day, which moves today's
/// pairs into overdue) each sector's overdue pairs against its limit, and whether a person acknowledged it.
/// An acknowledgement holds while the sector stays over; once it comes back under its limit, the next time
/// it goes over is marked anew.
class TAndon
{
public:
    void definirLimites(TLimitesSetores limites);
    const TLimitesSetores& limites() const { return m_limites; }
    /// Whether any sector has a limit (the summary is then needed with every snapshot).
    bool ativo() const { return !m_limites.vazio(); }

    /// The sectors of `resumo` against their limits. A sector that left the snapshot keeps no acknowledgement.
    void avaliar(const TResumoFabrica& resumo);
    /// Enter at the board: every sector over its limit is acknowledged. Whether any was not yet.
    bool reconhecer();

    /// The state as the faces show it (never null).
    std::shared_ptr<const TSituacaoAndon> situacao() const { return m_situacao; }

private:
    TLimitesSetores m_limites;
    std::shared_ptr<const TSituacaoAndon> m_situacao = std::make_shared<const TSituacaoAndon>();
};
