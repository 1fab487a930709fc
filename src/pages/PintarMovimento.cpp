/*
 * Draws how the pending pairs have moved: changes as arrow and number, a small line over the
 * shift, the titles and a note. PintarResumo calls the titles first, then PintarLinhaMovimento for
 * the sector lines and the factory line, which hands the changes to PintarVariacao and the points
 * to pintarLinha. Places come from TDisposicaoMovimento, where a width of zero or less leaves a
 * column out. The functions that alter the painter save and restore it, so the caller's font and
 * pen survive.
 */
#include "PintarMovimento.h"

#include "pages/TAparencia.h"
#include "pages/TDisposicaoResumo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

QColor CoresMovimento::de(TSentidoMovimento sentido, bool escuro, const QColor& neutra)
{
    switch (sentido) {
    case TSentidoMovimento::Melhor:
        return escuro ? melhorNoEscuro : melhor;
    case TSentidoMovimento::Pior:
        return escuro ? piorNoEscuro : pior;
    case TSentidoMovimento::Igual:
        // Falls to `neutra` below, the caller's own text colour.
        break;
    }
    return neutra;
}

void PintarSeta(QPainter& pintor, const QRectF& a, TSentidoMovimento sentido, const QColor& cor)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    // The largest centred square keeps the arrow's shape in any area: 30 by 20 gives a side of 20,
    // starting 5 from the left.
    const double lado = std::min(a.width(), a.height());
    const QRectF q(a.center().x() - lado / 2, a.center().y() - lado / 2, lado, lado);
    QPainterPath p;
    switch (sentido) {
    case TSentidoMovimento::Melhor:
        // With a side of 20 the flat edge lies 4 below the top and the tip 2 above the bottom.
        p.moveTo(q.left(), q.top() + lado * 0.2);
        p.lineTo(q.right(), q.top() + lado * 0.2);
        p.lineTo(q.center().x(), q.bottom() - lado * 0.1);
        break;
    case TSentidoMovimento::Pior:
        p.moveTo(q.left(), q.bottom() - lado * 0.2);
        p.lineTo(q.right(), q.bottom() - lado * 0.2);
        p.lineTo(q.center().x(), q.top() + lado * 0.1);
        break;
    case TSentidoMovimento::Igual:
        // The bars lie evenly about the middle: with a side of 50 they span 15 to 21 and 29 to 35.
        p.addRect(q.left() + lado * 0.1, q.top() + lado * 0.3, lado * 0.8, lado * 0.12);
        p.addRect(q.left() + lado * 0.1, q.top() + lado * 0.58, lado * 0.8, lado * 0.12);
        break;
    }
    p.closeSubpath();
    pintor.drawPath(p);
    pintor.restore();
}

void PintarVariacao(
    QPainter& pintor, const QRect& area, const TVariacao& v, int pixelsNumero, int pixelsMotivo, bool escuro)
{
    pintor.save();
    const QColor neutra = escuro ? TAparencia::branco : TAparencia::azulEscuro;
    // Without a known change there is no sense to colour, so the reason is written in the neutral
    // colour, cut with an ellipsis where it exceeds the area.
    if (!v.conhecida()) {
        const QFont fonte = TAparencia::fonte(pixelsMotivo);
        pintor.setFont(fonte);
        pintor.setPen(neutra);
        pintor.drawText(area, int(Qt::AlignRight | Qt::AlignVCenter),
            QFontMetricsF(fonte).elidedText(v.Motivo, Qt::ElideRight, area.width()));
        pintor.restore();
        return;
    }
    const QFont fonte = TAparencia::fonte(pixelsNumero, true);
    const QFontMetricsF medidas(fonte);
    const QColor cor = CoresMovimento::de(v.sentido(), escuro, neutra);
    const QString numero = v.numero();
    const double largura = medidas.horizontalAdvance(numero);
    const double lado = medidas.ascent() * 0.9;
    pintor.setFont(fonte);
    pintor.setPen(cor);
    pintor.drawText(area, int(Qt::AlignRight | Qt::AlignVCenter), numero);
    // The number ends at the area's right edge, so the arrow is placed back from there by the
    // text's width and 1.25 sides. An ascent of 20 gives a side of 18 and a gap of 4.5 before the
    // number. Nothing clips here: the area must be wide enough for both.
    const double x = area.right() + 1 - largura - lado * 1.25;
    PintarSeta(pintor, QRectF(x, area.center().y() - lado / 2, lado, lado), v.sentido(), cor);
    pintor.restore();
}

void PintarTitulosMovimento(QPainter& pintor, const TDisposicaoResumo& d, const TDisposicaoMovimento& dm,
    const TMovimentoResumo& m, QPoint origem, int y)
{
    pintor.save();
    pintor.setFont(d.fonteTitulo());
    pintor.setPen(TAparencia::azulEscuro);
    const auto titulo = [&](int inicio, int largura, const QString& texto) {
        if (largura <= 0)
            return;
        const QRect area(origem.x() + inicio + d.Margem, y, largura - 2 * d.Margem, d.AlturaLinha);
        pintor.drawText(area, int(Qt::AlignRight | Qt::AlignVCenter),
            QFontMetricsF(d.fonteTitulo()).elidedText(texto, Qt::ElideRight, area.width()));
    };
    titulo(dm.InicioTurno, dm.LarguraTurno, m.tituloTurno());
    titulo(dm.InicioDia, dm.LarguraDia, m.tituloDiaAnterior());
    titulo(dm.InicioLinha, dm.LarguraLinha, TMovimentoResumo::tituloLinha);
    // The note is drawn once: here in the titles' line, or by PintarResumo after the factory line
    // when NotaAbaixo is set.
    if (!dm.NotaAbaixo)
        PintarNotaMovimento(pintor, dm, QPoint(origem.x(), y));
    pintor.restore();
}

namespace {
// Scales the points to `area`: time from the shift's start to the last point runs left to right,
// and the smallest to the largest count runs bottom to top. Fewer than two points make no line.
// The points must be in time order, since the last one sets the right end.
void pintarLinha(QPainter& pintor, const QRect& area, const TMovimentoResumo& m, const TMovimentoLinha& l, bool escuro)
{
    if (l.Linha.size() < 2 || area.width() < 4)
        return;
    const qint64 inicio = m.InicioTurno.toMSecsSinceEpoch();
    // At least one millisecond long, or x() would divide by zero.
    const qint64 fim = std::max(inicio + 1, l.Linha.back().ms);
    double minimo = l.Linha.front().pares;
    double maximo = minimo;
    for (const auto& p : l.Linha) {
        minimo = std::min(minimo, p.pares);
        maximo = std::max(maximo, p.pares);
    }
    // A flat line would divide by zero in yDe: 100 throughout becomes the range 99.5 to 100.5 and
    // is drawn at mid-height.
    if (maximo - minimo < 1) {
        minimo -= 0.5;
        maximo += 0.5;
    }
    const auto x = [&](qint64 ms) { return area.left() + double(ms - inicio) / double(fim - inicio) * area.width(); };
    const auto yDe = [&](double v) { return area.bottom() - (v - minimo) / (maximo - minimo) * area.height(); };
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    if (m.meiaNoiteNoTurno()) {
        // Midnight moves today's rows into the overdue ones: a mark says when, the line (all pairs) goes on.
        QPen tracejado(escuro ? QColor(200, 200, 200) : QColor(150, 150, 150), 1, Qt::DashLine);
        pintor.setPen(tracejado);
        const double xm = x(m.meiaNoiteMs());
        pintor.drawLine(QPointF(xm, area.top()), QPointF(xm, area.bottom()));
    }
    QPainterPath caminho;
    caminho.moveTo(x(l.Linha.front().ms), yDe(l.Linha.front().pares));
    // Points are placed by their time, not their index, so uneven intervals keep their true
    // spacing.
    for (size_t i = 1; i < l.Linha.size(); ++i)
        caminho.lineTo(x(l.Linha[i].ms), yDe(l.Linha[i].pares));
    pintor.setPen(QPen(escuro ? TAparencia::branco : TAparencia::azulEscuro, std::max(2, area.height() / 14)));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawPath(caminho);
    pintor.restore();
}
} // namespace

void PintarLinhaMovimento(QPainter& pintor, const TDisposicaoResumo& d, const TDisposicaoMovimento& dm,
    const TMovimentoResumo& m, const TMovimentoLinha* linha, QPoint origem, int y, bool fabrica)
{
    // The movement's columns stay blank for a sector without a line.
    if (!linha)
        return;
    const auto area = [&](int inicio, int largura) {
        return QRect(origem.x() + inicio + d.Margem, y, std::max(0, largura - 2 * d.Margem), d.AlturaLinha);
    };
    if (dm.LarguraTurno > 0)
        PintarVariacao(pintor, area(dm.InicioTurno, dm.LarguraTurno), linha->Turno, dm.PixelsFonteNumero,
            dm.PixelsFonteMotivo, fabrica);
    if (dm.LarguraDia > 0)
        PintarVariacao(pintor, area(dm.InicioDia, dm.LarguraDia), linha->DiaAnterior, dm.PixelsFonteNumero,
            dm.PixelsFonteMotivo, fabrica);
    if (dm.LarguraLinha > 0)
        pintarLinha(pintor, area(dm.InicioLinha, dm.LarguraLinha).adjusted(0, d.AlturaLinha / 5, 0, -d.AlturaLinha / 5),
            m, *linha, fabrica);
}

void PintarNotaMovimento(QPainter& pintor, const TDisposicaoMovimento& dm, QPoint origem)
{
    if (dm.Nota.width() <= 0)
        return;
    pintor.save();
    pintor.setFont(TAparencia::fonte(dm.PixelsFonteNota));
    pintor.setPen(TAparencia::azulEscuro);
    // Nota is relative to the corner passed as `origem`.
    pintor.drawText(dm.Nota.translated(origem),
        int((dm.NotaAbaixo ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextWordWrap),
        TMovimentoResumo::nota);
    pintor.restore();
}
