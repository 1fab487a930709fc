#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <optional>

/// An exact count of pairs: a whole mantissa × 10^-casas. Sums, differences and comparisons align the
/// scales exactly, so a page shows what the database holds; a result beyond the mantissa's range throws
/// TErro, never wraps. A count is rounded to whole pairs only where it is shown (arredondado), once, from
/// its exact value; a double is only ever made of it to draw proportions.
/// Packed to 8-byte alignment: 24 bytes, not the 32 a 16-aligned mantissa would pad it to, in every one of
/// the million detail rows and page cells that hold one.
class __attribute__((packed, aligned(8))) TPares
{
public:
    __extension__ typedef __int128 TMantissa;
    /// The most decimal places a count keeps (NUMERIC columns have at most 18).
    static constexpr int casasMaximas = 18;
    /// The decimal places a floating-point column is taken at.
    static constexpr int casasDoDouble = 6;

    constexpr TPares() = default;
    /// A whole number is exactly a count of pairs: it converts as an integer widens.
    template<std::integral I>
    requires(!std::same_as<I, bool>) constexpr TPares(I inteiro)
        : m_mantissa(inteiro)
    {
    }

    /// `mantissa` × 10^-`casas`, `casas` from 0 to casasMaximas (otherwise TErro).
    static TPares Escalado(qint64 mantissa, int casas);
    /// A value of a floating-point column, taken at 6 decimal places: the double's shortest decimal text
    /// that reads back as the same double, rounded half away from zero at the 6th decimal by exact
    /// means. So 0.15 + 1.15 + 0.2 summed by the server as 1.4999999999999998 counts 1.5. NaN, an infinity
    /// or a value beyond the range throws TErro.
    static TPares DoDouble(double valor);
    /// The exact value of a text as texto() writes it ("-1.5", "12"): an optional '-', digits, and at most
    /// casasMaximas decimals after a '.'. None for anything else or a value beyond the mantissa's range.
    static std::optional<TPares> DoTexto(QStringView texto);

    int casas() const { return m_casas; }
    TMantissa mantissa() const { return m_mantissa; }
    /// Rounded half away from zero to a whole number (scale 0).
    TPares arredondado() const;
    /// The value when it is whole and fits in 64 bits.
    std::optional<qint64> inteiro() const;
    bool inteira() const;
    /// Approximate: for proportions (bars), never for a number shown.
    double emDouble() const;
    /// Exact, with '.' for the decimal point and no trailing zeros: "-1.5", "12".
    QString texto() const;

    TPares operator-() const;
    TPares& operator+=(const TPares& outro);
    TPares& operator-=(const TPares& outro);
    friend TPares operator+(TPares a, const TPares& b) { return a += b; }
    friend TPares operator-(TPares a, const TPares& b) { return a -= b; }
    friend bool operator==(const TPares& a, const TPares& b) { return comparar(a, b) == 0; }
    friend std::strong_ordering operator<=>(const TPares& a, const TPares& b) { return comparar(a, b) <=> 0; }

private:
    /// -1, 0 or 1.
    static int comparar(const TPares& a, const TPares& b);
    /// The mantissa at `casas` (≥ m_casas) places; TErro when it does not fit.
    TMantissa naEscala(int casas) const;

    TMantissa m_mantissa = 0;
    int m_casas = 0;
};

static_assert(sizeof(TPares) == 24 && alignof(TPares) == 8);
