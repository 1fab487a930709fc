#pragma once

#include <QStringView>

/// The order of codes and descriptions everywhere they are sorted (sectors, programs, soles): by Unicode
/// code points, a shorter text before a longer one that starts with it. Not QString's operator<, which
/// compares UTF-16 units and so puts a character outside the BMP before U+E000..U+FFFF.
struct OrdemDosCodigos
{
    /// Negative, zero or positive, as `a` comes before, with or after `b`.
    static int comparar(QStringView a, QStringView b) noexcept;

    bool operator()(QStringView a, QStringView b) const noexcept { return comparar(a, b) < 0; }
};
