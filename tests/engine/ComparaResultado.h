#pragma once

#include "engine/TResultadoDistribuicao.h"

#include <QString>
#include <QStringList>

/// A result written out one line per sector, detail and sole, so two results compare with a
/// readable difference when they differ.
inline QStringList linhasDoResultado(const TResultadoDistribuicao& r)
{
    QStringList linhas;
    for (const TSetor& s : r.setores) {
        linhas << QStringLiteral("SETOR %1|%2|pend=%3|dist=%4")
                      .arg(s.SETOR, s.DESC_SETOR)
                      .arg(s.TOTAL_PEND.texto(), s.TOTAL_DIST.texto());
        for (const TDetalhe& d : s.CDS_DETALHES)
            linhas << QStringLiteral("  %1|%2|%3|pend=%4|prod=%5|prog=%6")
                          .arg(d.DATA.data().toString(Qt::ISODate), d.PROG, d.SOLADO)
                          .arg(d.QTDE_PEND.texto(), d.QTDE_PROD.texto(), d.TOTAL_PROG.texto());
        for (const TSolado& so : s.CDS_SOLADOS)
            linhas << QStringLiteral("  solado %1").arg(so.DESCRICAO);
    }
    return linhas;
}
