/*
 * Copies a factory summary into a history record, one entry per summary line in the same order.
 */
#include "TRegistroHistorico.h"

TRegistroHistorico TRegistroHistorico::DoResumo(QDateTime hora, const TResumoFabrica& resumo)
{
    TRegistroHistorico r;
    r.Hora = std::move(hora);
    r.DataBase = resumo.DataReferencia;
    r.Setores.reserve(resumo.Setores.size());
    // The values must follow TSetorHistorico's field order: all are QStrings, so a swap would
    // still compile.
    for (const TLinhaResumo& l : resumo.Setores)
        r.Setores.push_back({ l.Codigo, l.Atrasados.texto(), l.Hoje.texto(), l.Depois.texto(), l.total().texto() });
    return r;
}
