/*
 * Paints the grid's column titles itself instead of leaving them to the style. The constructor
 * fixes the sizing rules and whitens the palette for the area no section covers; paintSection then
 * draws each title from the model's text and alignment, inside the margin held in m_margem.
 */
#include "TCabecalhoGrade.h"

#include <QPainter>

TCabecalhoGrade::TCabecalhoGrade(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setHighlightSections(false);
    setStretchLastSection(false);
    setSectionsClickable(false);
    // Otherwise the style's own minimum would widen a narrow column beyond the width asked for.
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    // Right of the last column too: white, as the title row's cells.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Button, Qt::white);
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::Base, Qt::white);
    setPalette(paleta);
}

void TCabecalhoGrade::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!model())
        return;
    // The pen, font and clip set below must not leak into the next section.
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setPen(QColor(0xc0, 0xc0, 0xc0));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(font());
    const auto alinhamento
        = Qt::Alignment(model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt());
    const QString texto = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    painter->setClipRect(rect);
    // The extra pixel at the right and the bottom keeps the text off the grid lines: a section 100
    // wide with margin 5 leaves 89 for the title.
    painter->drawText(rect.adjusted(m_margem, 0, -m_margem - 1, -1), int(alinhamento), texto);
    painter->restore();
}
