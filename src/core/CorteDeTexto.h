#pragma once

#include <QString>

/// The first `caracteres` characters of `texto`, counted as the database counts them (a CHAR(6) holds six
/// characters, one outside the BMP among them): a character is never cut in half, and an astral one is one.
QString PrimeirosCaracteres(const QString& texto, int caracteres);
