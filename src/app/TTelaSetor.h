#pragma once

#include "app/TPaginaSetor.h"

/// What one rotation tick shows: a screenful of the page of one sector of the snapshot.
struct TTelaSetor
{
    /// Position of the sector in the snapshot, from 0.
    int Setor = 0;
    /// Which screenful (from 1) of how many.
    int Tela = 1;
    int Telas = 1;
    /// The sector's whole page (for the column widths and the export).
    TPaginaSetor Pagina;
    /// The rows of this screenful, with the header saying which screenful it is.
    TPaginaSetor Visivel;
};
