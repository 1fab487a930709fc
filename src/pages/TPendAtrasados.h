#pragma once

#include "core/TPares.h"

#include <QString>
#include <map>

/// The overdue accumulator of one page build (the window's cdsPendAtrasados): overdue pending pairs
/// per page field, "PENDn" for a sole column and "TOTAL_PEND" for the sum over all soles.
/// It lives only to feed the page's TOTAL row.
class TPendAtrasados
{
public:
    /// The COLUNA field holds up to this many characters.
    static constexpr int larguraCOLUNA = 20;
    static inline const QString colunaTotal = QStringLiteral("TOTAL_PEND");

    void esvaziar() { m_qtde.clear(); }
    bool vazio() const { return m_qtde.empty(); }
    /// Adds to the row of `coluna`, creating it at 0 when missing.
    void somar(const QString& coluna, const TPares& qtde);
    /// The rows keyed by COLUNA, in COLUNA order.
    const std::map<QString, TPares>& linhas() const { return m_qtde; }

private:
    std::map<QString, TPares> m_qtde;
};
