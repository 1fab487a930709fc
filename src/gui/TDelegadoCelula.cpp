/*
 * Paints a cell's background, then the mark strip if it is in the first column, then the text,
 * with colours and alignment taken from the model.
 */
#include "TDelegadoCelula.h"

#include "pages/TModeloPagina.h"

#include <QPainter>

TDelegadoCelula::TDelegadoCelula(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TDelegadoCelula::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant fundo = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, fundo.isValid() ? fundo.value<QColor>() : option.palette.color(QPalette::Base));
    const QVariant cor = index.data(Qt::ForegroundRole);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(cor.isValid() ? cor.value<QColor>() : option.palette.color(QPalette::Text));
    const auto alinhamento = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    // Keeps text wider than its cell from running into the neighbours; restore lifts the clip.
    painter->setClipRect(option.rect);
    QRect texto = option.rect;
    if (index.column() == 0) {
        // With a margin of 5 and a mark width of 20, the mark is centred between 5 and 20 pixels
        // from the cell's left edge and the text area starts at 25.
        const QRect faixaMarca(texto.left() + m_margem, texto.top(), m_larguraMarca - m_margem, texto.height());
        painter->drawText(faixaMarca, Qt::AlignCenter, index.data(TModeloPagina::papelMarca).toString());
        texto.setLeft(texto.left() + m_larguraMarca);
    }
    painter->drawText(
        texto.adjusted(m_margem, 0, -m_margem, 0), int(alinhamento), index.data(Qt::DisplayRole).toString());
    painter->restore();
}
