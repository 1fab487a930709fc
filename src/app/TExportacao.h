#pragma once

#include "app/TOpcoesPrograma.h"

/// The headless export: start-up, one refresh, then every sector's page in the rotation's order
/// written to DIR/NN-SETOR.csv and DIR/NN-SETOR.png (a page of several screenfuls adds
/// NN-SETOR-2.png and so on), as the window shows them at 1600 × 900. No box is shown: every
/// error goes to standard error.
class TExportacao
{
public:
    /// Returns the process exit status: 0 when every file was written, 1 on any failure.
    static int executar(const TOpcoesPrograma& opcoes);
};
