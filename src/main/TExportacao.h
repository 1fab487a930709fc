#pragma once

#include "dashboard/TOpcoesPrograma.h"

class TSinaisParada;

/// The headless export: start-up, one refresh, then every sector's page in the rotation's order
/// written to DIR/NN-SETOR.csv and DIR/NN-SETOR.png (a page of several screenfuls adds
/// NN-SETOR-2.png and so on), as the window shows them at 1600 × 900. No box is shown: every
/// error and warning goes to standard error.
///
/// Every file is written under a temporary name and takes its final name only when complete, so a
/// full disk or an interruption never leaves a truncated file under a final name, and a link found
/// at a final name is replaced, never written through. DIR keeps a list of the names its last
/// export wrote (".varquelin-exportacao"): those this one did not write again are removed only after
/// every file of this one was written; no other file in DIR is ever removed, whatever its name.
class TExportacao
{
public:
    /// Returns the process exit status: 0 when every file was written (also when no sector has
    /// anything pending: then no sector file is written and standard error says so); 1 on any
    /// failure; 128 + the signal when `sinais` reports a stop signal before the export is done.
    /// Warnings about the settings are printed and do not fail the export.
    static int executar(const TOpcoesPrograma& opcoes, TSinaisParada* sinais = nullptr);
};
