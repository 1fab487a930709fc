#pragma once

#include <QStyledItemDelegate>

/// Paints a grid cell as the layout sized it: its row's colours, its text in the grid's font with the
/// layout's margin, never elided (the layout made the column wide enough). The first column starts with
/// the strip of the row's mark, the text after it.
class TDelegadoCelula : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TDelegadoCelula(QObject* parent = nullptr);

    void definirMargem(int pixels) { m_margem = pixels; }
    int margem() const { return m_margem; }
    void definirLarguraMarca(int pixels) { m_larguraMarca = pixels; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_margem = 5;
    int m_larguraMarca = 0;
};
