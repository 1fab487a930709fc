#pragma once

#include "core/TDataHora.h"
#include "core/TPares.h"
#include "core/TTextoCompartilhado.h"
#include "pages/TCelulasPares.h"
#include "pages/TTipoLinha.h"

#include <QString>
#include <optional>
#include <vector>

/// One row of a sector page: a planned exit date and a program with its pending pairs per sole.
/// An empty optional is a cell that was never set: it shows blank and counts as 0.
struct TLinhaPagina
{
    /// The page's PROG field holds up to this many characters.
    static constexpr int larguraPROG = 20;
    static inline const QString progTotal = QStringLiteral("TOTAL");

    TDataHora DATA;
    /// The program as the page shows it (cut to its display width); the detail rows' own copy when nothing is cut.
    TTextoCompartilhado PROG;
    /// The whole program code, the row's key with DATA: two programs that look alike once cut stay two rows.
    /// Shared with the detail rows.
    TTextoCompartilhado Programa;
    std::optional<TPares> TOTAL_PROG;
    std::optional<TPares> TOTAL_PEND;
    std::optional<TPares> TOTAL_PROD;
    /// PEND1 ... PENDn: one cell per sole of the sector, in the order of its sole list.
    TCelulasPares PEND;
    /// The row the page adds with the overdue pairs of its other rows. Its PROG is "TOTAL"; a program that
    /// is itself called TOTAL has that PROG too, but is pairs of its own.
    bool SomaDosAtrasados = false;
    /// Decided by the page's builder against the page's base date (TConstrutorPagina::TipoDaLinha).
    TTipoLinha Tipo = TTipoLinha::Comum;

    bool linhaTotal() const { return PROG.texto() == progTotal; }
    /// The row's own pending pairs: the sum of its sole cells. Unlike TOTAL_PEND, which a program
    /// carries on one of its rows only, this says whether this row itself still has work.
    TPares pendentesProprios() const;
};
