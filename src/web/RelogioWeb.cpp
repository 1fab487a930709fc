#include "RelogioWeb.h"

#include <QElapsedTimer>

qint64 RelogioWeb::agoraMs()
{
    static const QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Offset so that 0 never means "now" for a time taken at start-up.
    return inicio.elapsed() + 1;
}
