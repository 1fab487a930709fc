#pragma once

#include <QHeaderView>

/// The grid's title row: white, a title of one or two lines per column, aligned as the model says, with
/// the layout's margin. A title is never elided here: the layout already fitted it to its column.
class TCabecalhoGrade : public QHeaderView
{
    Q_OBJECT
public:
    explicit TCabecalhoGrade(QWidget* parent = nullptr);

    void definirMargem(int pixels) { m_margem = pixels; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_margem = 5;
};
