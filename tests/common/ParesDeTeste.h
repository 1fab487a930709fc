#pragma once

#include "core/TPares.h"

#include <QtTest/QTest>
#include <optional>

/// Pair counts written by hand in tests, and their text in QCOMPARE's messages.
namespace ParesDeTeste {

/// "-12.345" as an exact count: digits, at most one '.', an optional leading '-'.
inline TPares pares(const char* texto)
{
    const bool negativo = *texto == '-';
    if (negativo)
        ++texto;
    qint64 mantissa = 0;
    int casas = 0;
    bool ponto = false;
    for (; *texto; ++texto) {
        if (*texto == '.') {
            ponto = true;
            continue;
        }
        mantissa = mantissa * 10 + (*texto - '0');
        if (ponto)
            ++casas;
    }
    return TPares::Escalado(negativo ? -mantissa : mantissa, casas);
}

} // namespace ParesDeTeste

inline char* toString(const TPares& valor)
{
    return QTest::toString(
        valor.texto() + QStringLiteral(" (") + QString::number(valor.casas()) + QStringLiteral(" casas)"));
}

inline char* toString(const std::optional<TPares>& valor)
{
    return valor ? toString(*valor) : qstrdup("(vazio)");
}
