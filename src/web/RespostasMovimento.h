#pragma once

#include "pages/TMovimentoResumo.h"

#include <QByteArray>

/// The pending pairs' movement as the web serves it: what the window draws, for the page and for Prometheus.
namespace RespostasMovimento {
/// /api/movimento.json: the titles and the note, then per sector (by code) and for the factory each change as
/// an exact number of pairs (`pares`, null when unknown) with the texts the window shows (`seta`, `numero`,
/// or `motivo`), and the small line's points (`linha`: [ms since the epoch, pairs]). `null` without a movement.
QByteArray json(const TMovimentoResumo* movimento);
/// /metrics' lines of varquelin_variacao_pares{setor,desde="turno"|"dia_anterior"}: each sector's and the
/// factory's (setor="") change; a change that is not known has no sample, never a 0.
void metricas(QByteArray& s, const TMovimentoResumo* movimento);
} // namespace RespostasMovimento
