#pragma once

#include "core/TDataHora.h"
#include "core/TPares.h"

#include <QString>
#include <QStringList>
#include <vector>

/// One row per date, program and sole of a sector (the engine's cdsDetalhes).
/// Ordered by DATA, then PROG, then SOLADO; no two rows share all three.
struct TDetalhe
{
    static constexpr int larguraPROG = 6;
    static constexpr int larguraSOLADO = 100;

    TDataHora DATA; ///< whole days
    QString PROG;
    QString SOLADO;
    TPares QTDE_PEND;
    TPares QTDE_PROD; ///< never filled by this system's statement (every row is pending)
    TPares TOTAL_PROG;
};

/// A sector's sole description (cdsSolados); ordered by DESCRICAO, each once.
struct TSolado
{
    static constexpr int larguraDESCRICAO = 100;
    QString DESCRICAO;
};

/// One sector with pending pairs (a row of cdsPrinc with its nested tables).
struct TSetor
{
    static constexpr int larguraSETOR = 10;
    static constexpr int larguraDESC_SETOR = 50;

    QString SETOR;
    QString DESC_SETOR;
    /// Exact sums of the rows' pairs, rounded only where shown.
    TPares TOTAL_PEND;
    TPares TOTAL_DIST;
    std::vector<TDetalhe> CDS_DETALHES;
    std::vector<TSolado> CDS_SOLADOS;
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
    /// Ordered by SETOR; every sector has at least one detail row with pending pairs.
    std::vector<TSetor> setores;
    /// What went wrong without failing the run (a trace file that could not be written).
    QStringList avisos;
    /// Statements the run sent to the database (-1: not counted).
    qint64 Comandos = -1;
};
