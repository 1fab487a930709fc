#pragma once

#include <QString>

/// One field of the export's CSV files (';' between fields): as it is, or quoted, with its quotes doubled,
/// when it holds a separator, a quote or a line break.
QString CampoCsv(QString texto);
