#pragma once

#include "RegrasSolado.h"
#include "core/CorteDeTexto.h"
#include "core/TDataHora.h"
#include "core/TPares.h"
#include "core/TTextoCompartilhado.h"

#include <QString>
#include <QStringList>
#include <vector>

/// One row per date, program and sole of a sector (the engine's cdsDetalhes).
/// Ordered by DATA, then PROG, then SOLADO (texts in OrdemDosCodigos); no two rows share all three.
/// PROG and SOLADO are whole codes: two programs alike in their first characters stay two rows.
struct TDetalhe
{
    /// A display width: how much of PROG a page shows.
    static constexpr int larguraPROG = 6;

    TDataHora DATA; ///< whole days
    /// Shared by every row of the same code (a row takes 96 bytes, not 128).
    TTextoCompartilhado PROG;
    TTextoCompartilhado SOLADO;
    TPares QTDE_PEND;
    TPares QTDE_PROD; ///< never filled by this system's statement (every row is pending)
    TPares TOTAL_PROG;

    QString progExibido() const { return PrimeirosCaracteres(PROG, larguraPROG); }
};

/// A sector's sole description (cdsSolados), whole; ordered by DESCRICAO in OrdemDosCodigos, each once.
struct TSolado
{
    QString DESCRICAO;

    QString descricaoExibida() const { return PrimeirosCaracteres(DESCRICAO, larguraSoladoExibido); }
};

/// One sector with pending pairs (a row of cdsPrinc with its nested tables). SETOR is the whole code, the
/// sector's key; only what is shown is cut.
struct TSetor
{
    /// Display widths: how much of SETOR and DESC_SETOR a page, the summary or a file name shows.
    static constexpr int larguraSETOR = 10;
    static constexpr int larguraDESC_SETOR = 50;

    QString SETOR;
    QString DESC_SETOR;
    /// Exact sums of the rows' pairs, rounded only where shown.
    TPares TOTAL_PEND;
    TPares TOTAL_DIST;
    std::vector<TDetalhe> CDS_DETALHES;
    std::vector<TSolado> CDS_SOLADOS;

    QString codigoExibido() const { return PrimeirosCaracteres(SETOR, larguraSETOR); }
    QString descricaoExibida() const { return PrimeirosCaracteres(DESC_SETOR, larguraDESC_SETOR); }
};

/// The whole result of one engine run, handed to the window as a value it then owns.
struct TResultadoDistribuicao
{
    /// The server's time stamp read at the start of the run.
    TDataHora DataServidor;
    /// The window of planned exit dates the run read (computed from DataServidor when the filters
    /// gave day counts).
    TDataHora DataSaidaInicial;
    TDataHora DataSaidaFinal;
    /// Ordered by SETOR in OrdemDosSetores; every sector has at least one detail row with pending pairs.
    std::vector<TSetor> setores;
    /// What went wrong without failing the run (a trace file that could not be written).
    QStringList avisos;
    /// Statements the run sent to the database (-1: not counted).
    qint64 Comandos = -1;
};
