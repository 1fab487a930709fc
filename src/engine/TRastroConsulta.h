#pragma once

#include "TConsultaSql.h"
#include "core/TDataHora.h"

#include <QString>

/// The trace of a statement, for people reading along: <pasta>/SQL/<name>.sql.
class TRastroConsulta
{
public:
    TRastroConsulta() = delete;

    /// Writes <pastaTrace>/SQL/<name>.sql (Windows-1252, CR LF). A folder that cannot be created:
    /// nothing is written. A file that cannot be written: throws TErro (the run makes it a warning).
    static void Gravar(const TConsultaSql& consulta, const QString& pastaTrace);
    /// How the trace writes a date parameter: the system's short date, the time only when not midnight.
    static QString DataCurta(const TDataHora& data);
};
