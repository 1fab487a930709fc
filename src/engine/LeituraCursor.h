#pragma once

#include "core/TPares.h"

#include <QString>
#include <QtGlobal>

class TCursorFb;

/// A text column without the spaces that pad CHAR columns: the padding is not part of the value.
QString TextoDaColuna(const TCursorFb& cursor, int coluna);

/// A pair count, exact: an exact number as it is, never read through a double; a floating one taken at
/// TPares::casasDoDouble places. NULL counts 0.
TPares QuantidadeDaColuna(const TCursorFb& cursor, int coluna);

/// The position of the column `nome`. Throws TErro when the statement did not return it.
int IndiceDaColuna(const TCursorFb& cursor, const QString& nome);
