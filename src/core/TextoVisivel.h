#pragma once

#include <QString>

/// `texto` without Unicode's format characters (category Cf): the bidirectional controls (U+202A to
/// U+202E, U+2066 to U+2069, U+200E, U+200F, U+061C), the zero-width ones (U+200B to U+200D, U+2060,
/// U+FEFF), the soft hyphen, the tags. A code read from the database shows as it is stored: U+202E then "21" as 21,
/// not reversed as 12. A text without any comes back as it is, sharing its data.
QString SemCaracteresDeFormato(const QString& texto);
