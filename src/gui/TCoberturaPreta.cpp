/*
 * Keeps a black child widget at the full size and on top of its window. It works as an event
 * filter on the window, for resizes and new children, and on each sibling, for changes of stacking
 * order. While hidden it still follows the window's size but leaves the stacking alone.
 */
#include "TCoberturaPreta.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

TCoberturaPreta::TCoberturaPreta(QWidget& janela)
    : QWidget(&janela)
{
    setObjectName(QStringLiteral("coberturaPreta"));
    // Qt then erases nothing beforehand, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    setGeometry(janela.rect());
    hide();
    janela.installEventFilter(this);
    for (QObject* irmao : janela.children())
        vigiar(irmao);
}

void TCoberturaPreta::vigiar(QObject* irmao)
{
    // Watching itself would make its own raise() trigger another one.
    if (irmao != this)
        irmao->installEventFilter(this);
}

bool TCoberturaPreta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == parent()) {
        if (evento->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (evento->type() == QEvent::ChildAdded) {
            vigiar(static_cast<QChildEvent*>(evento)->child());
            if (!isHidden())
                raise();
        }
    } else if (evento->type() == QEvent::ZOrderChange && !isHidden()) {
        raise();
    }
    return QWidget::eventFilter(objeto, evento);
}

void TCoberturaPreta::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
