#pragma once

#include <QRect>
#include <QString>

struct TDisposicaoResumo;
struct TMovimentoResumo;

/// Where the pending pairs' movement goes on a summary laid out as `TDisposicaoResumo`: two change columns
/// and the small line, taken from the right of the bar's column (the bars keep their common scale on what is
/// left), and the note that says what the changes count. Pure function of the layout and the movement's texts.
struct TDisposicaoMovimento
{
    /// Where each column starts, from the left edge, and its width; 0 wide: not shown.
    int InicioTurno = 0;
    int LarguraTurno = 0;
    int InicioDia = 0;
    int LarguraDia = 0;
    int InicioLinha = 0;
    int LarguraLinha = 0;
    /// The bar at full scale in what is left of its column.
    int ComprimentoBarra = 0;
    /// The changes' number and the words when there is none.
    int PixelsFonteNumero = 32;
    int PixelsFonteMotivo = 20;
    /// The note, under the factory's line when it fits there (`NotaAbaixo`), else in the titles' line under the
    /// sector column's title; relative to the summary's origin.
    QRect Nota;
    bool NotaAbaixo = false;
    int PixelsFonteNota = 14;
};

TDisposicaoMovimento DisporMovimento(const TDisposicaoResumo& resumo, const TMovimentoResumo& movimento);
