#pragma once

#include "engine/TResultadoDistribuicao.h"

#include <QDate>
#include <QStringList>

/// Small sectors for the page tests, written the way the engine hands them over: details ordered by
/// DATA, PROG, SOLADO and the sole list ordered by DESCRICAO.
namespace SetorDeTeste {

/// The base date of the tests: Monday 3 February 2025.
inline const QDate hoje(2025, 2, 3);

inline TDataHora dia(int deslocamento)
{
    return TDataHora::deData(hoje.addDays(deslocamento));
}

inline TDataHora referencia()
{
    return dia(0);
}

/// A detail row dated `deslocamento` days from the base date.
inline TDetalhe detalhe(
    int deslocamento, const QString& prog, const QString& solado, const TPares& pendente, const TPares& totalProg = {})
{
    TDetalhe d;
    d.DATA = dia(deslocamento);
    d.PROG = prog;
    d.SOLADO = solado;
    d.QTDE_PEND = pendente;
    d.TOTAL_PROG = totalProg;
    return d;
}

/// The same with counts written as decimal literals (`1.5`), taken as written: at 6 places.
inline TDetalhe detalhe(
    int deslocamento, const QString& prog, const QString& solado, double pendente, double totalProg = 0)
{
    return detalhe(deslocamento, prog, solado, TPares::DoDouble(pendente), TPares::DoDouble(totalProg));
}

inline TSetor setor(
    const QString& codigo, const QString& descricao, const QStringList& solados, std::vector<TDetalhe> detalhes = {})
{
    TSetor s;
    s.SETOR = codigo;
    s.DESC_SETOR = descricao;
    for (const QString& solado : solados)
        s.CDS_SOLADOS.push_back(TSolado { solado });
    s.CDS_DETALHES = std::move(detalhes);
    for (const TDetalhe& d : s.CDS_DETALHES)
        s.TOTAL_PEND += d.QTDE_PEND;
    return s;
}

} // namespace SetorDeTeste
