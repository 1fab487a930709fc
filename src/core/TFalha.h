#pragma once

#include <QMetaType>
#include <QString>
#include <algorithm>
#include <vector>

/// A failure as a value, whole on both sides of a thread: the text the user is shown (the database's own
/// text kept), whether the database connection is gone (the next run attaches anew), and the database's
/// status codes of the whole vector, in order (none for a failure of this program's own). Whoever decides
/// what a failure means decides by `conexaoPerdida` and `codigos`, never by `texto`.
struct TFalha
{
    QString texto;
    bool conexaoPerdida = false;
    std::vector<long> codigos;

    bool contem(long codigo) const { return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end(); }
};

Q_DECLARE_METATYPE(TFalha)
