#pragma once

#include <QStyledItemDelegate>

/// Paints a grid cell as the layout sized it: its row's colours, its text in the grid's font with the
/// layout's margin, never elided (the layout made the column wide enough).
class TDelegadoCelula : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TDelegadoCelula(QObject* parent = nullptr);

    void definirMargem(int pixels) { m_margem = pixels; }
    int margem() const { return m_margem; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_margem = 5;
};
