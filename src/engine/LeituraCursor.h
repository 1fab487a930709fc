#pragma once

#include <QString>
#include <QtGlobal>

class TCursorFb;

/// A text column without the spaces that pad CHAR columns: the padding is not part of the value.
QString TextoDaColuna(const TCursorFb& cursor, int coluna);

/// A pair count, and its whole value as the sector totals add it: an exact number is rounded half
/// away from zero, never read through a double; a floating one is rounded the same way.
void QuantidadeDaColuna(const TCursorFb& cursor, int coluna, double& valor, qint64& inteira);

/// The position of the column `nome`. Throws TErro when the statement did not return it.
int IndiceDaColuna(const TCursorFb& cursor, const QString& nome);
