#include "OrdemDosCodigos.h"

#include <algorithm>

namespace {
/// A UTF-16 unit moved so that units compare as the code points they belong to: surrogates (which only
/// stand for code points above U+FFFF) go above U+E000..U+FFFF. A lone surrogate sorts as a surrogate.
char32_t emOrdemDeCodigo(char16_t u) noexcept
{
    if (u >= 0xD800 && u <= 0xDFFF)
        return char32_t(u) + 0x2000;
    if (u >= 0xE000)
        return char32_t(u) - 0x800;
    return u;
}
} // namespace

int OrdemDosCodigos::comparar(QStringView a, QStringView b) noexcept
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.utf16()[i];
        const char16_t y = b.utf16()[i];
        if (x != y)
            return emOrdemDeCodigo(x) < emOrdemDeCodigo(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
