#pragma once

#include "core/TPares.h"

#include <QString>
#include <vector>

/// One sector against its limit of overdue pairs, as the dashboard decided it for the snapshot on screen.
struct TAndonSetor
{
    QString Codigo;
    qint64 Limite = 0;
    TPares Atrasados;
    /// More overdue pairs than the limit.
    bool Excedido = false;
    /// A person at the board saw it (Enter) since it last went over; it stays so until it comes back under.
    bool Reconhecido = false;
};

/// The andon of every sector that has a limit: what the faces mark, on the summary's lines and on a sector's
/// header band. A value: each screen carries the state it was shown with.
struct TSituacaoAndon
{
    /// In the snapshot's order of sectors; sectors without a limit are left out.
    std::vector<TAndonSetor> Setores;

    const TAndonSetor* de(const QString& codigo) const;
    int excedidos() const;
    /// Over the limit and not yet acknowledged.
    int pendentes() const;

    /// The band's words for a sector over its limit: "ACIMA DO LIMITE (500)", with " · VISTO" once acknowledged.
    static QString TextoFaixa(const TAndonSetor& setor);
    /// The summary band's words when some sector is over: "2 SETORES ACIMA DO LIMITE"; "" when none is.
    static QString TextoFaixaResumo(const TSituacaoAndon& situacao);
};
