/*
 * Exact decimal arithmetic on a 128-bit mantissa and a number of decimal places. Doubles and texts
 * are turned into that pair; sums, differences and comparisons first bring both operands to the
 * finer of their two scales by multiplying by a power of ten. A sum out of range throws TErro and
 * a text out of range gives an empty optional, while a comparison is still settled, by sign.
 * Values are not normalised: 1.5 and 1.50 have different mantissas and scales yet compare equal.
 */
#include "TPares.h"

#include "TErro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
using TMantissa = TPares::TMantissa;

// Unchecked: 10^38 is the largest power of ten a signed 128-bit integer holds, so callers keep
// `expoente` at 38 or less.
TMantissa potenciaDeDez(int expoente)
{
    TMantissa p = 1;
    for (int e = 0; e < expoente; ++e)
        p *= 10;
    return p;
}

[[noreturn]] void falharNoLimite()
{
    throw TErro(QStringLiteral("Uma quantidade de pares passou do limite que o programa soma com exatidão."));
}

bool multiplicar(TMantissa a, TMantissa b, TMantissa& resultado)
{
    // The builtin returns true on overflow, hence the negation: true here means `resultado` is
    // exact.
    return !__builtin_mul_overflow(a, b, &resultado);
}

TMantissa absoluto(TMantissa v)
{
    return v < 0 ? -v : v;
}

// Rounded half away from zero: the quotient of `valor` by 10^`casas`.
TMantissa dividirArredondando(TMantissa valor, int casas)
{
    if (casas <= 0)
        return valor;
    // No mantissa reaches 1.8 × 10^38, which is under half of 10^39, so the quotient rounds to 0.
    if (casas > 38)
        return 0;
    const TMantissa divisor = potenciaDeDez(casas);
    const TMantissa quociente = valor / divisor;
    const TMantissa resto = absoluto(valor % divisor);
    // Half the divisor is compared with the remainder because doubling a remainder of 10^38 could
    // overflow. Division truncates toward zero, so the step goes outward by sign: -25 with one
    // place gives -2, remainder 5, then -3.
    if (resto >= divisor - divisor / 2)
        return quociente + (valor < 0 ? -1 : 1);
    return quociente;
}
} // namespace

TPares TPares::Escalado(qint64 mantissa, int casas)
{
    if (casas < 0 || casas > casasMaximas)
        throw TErro(QStringLiteral("Uma quantidade de pares com %1 casas decimais não é lida.").arg(casas));
    TPares p;
    p.m_mantissa = mantissa;
    p.m_casas = casas;
    return p;
}

TPares TPares::DoDouble(double valor)
{
    if (!std::isfinite(valor))
        throw TErro(QStringLiteral("Uma quantidade de pares não é um número (%1).").arg(valor));
    // Shortest text that reads back as the same double, in the form "d.ddde±x".
    char texto[64];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific);
    if (erro != std::errc())
        falharNoLimite();
    const char* c = texto;
    const bool negativo = *c == '-';
    if (negativo)
        ++c;
    // Gathers the digits without the point, counting those after it. 1.4999999999999998 gives
    // 14999999999999998 with 16 decimals and exponent 0, so the shift is 0 - 16 + 6 = -10 and the
    // rounded mantissa 1500000, which is 1.5 at 6 places.
    TMantissa digitos = 0;
    int depoisDoPonto = 0;
    bool ponto = false;
    for (; c < fim && *c != 'e'; ++c) {
        if (*c == '.') {
            ponto = true;
            continue;
        }
        digitos = digitos * 10 + (*c - '0');
        if (ponto)
            ++depoisDoPonto;
    }
    int expoente = 0;
    // from_chars accepts a '-' but not a '+', so a plus sign is stepped over.
    if (c < fim)
        std::from_chars(c + 1 + (c[1] == '+' ? 1 : 0), fim, expoente);
    // valor = digitos × 10^(expoente - depoisDoPonto), at most 17 digits.
    const int deslocamento = expoente - depoisDoPonto + casasDoDouble;
    TMantissa mantissa = 0;
    if (deslocamento >= 0) {
        // The test against 38 must come first: it keeps potenciaDeDez from overflowing.
        if (deslocamento > 38 || !multiplicar(digitos, potenciaDeDez(deslocamento), mantissa))
            falharNoLimite();
    } else {
        mantissa = dividirArredondando(digitos, -deslocamento);
    }
    TPares p;
    p.m_mantissa = negativo ? -mantissa : mantissa;
    p.m_casas = casasDoDouble;
    return p;
}

std::optional<TPares> TPares::DoTexto(QStringView texto)
{
    const bool negativo = texto.startsWith(u'-');
    if (negativo)
        texto = texto.mid(1);
    const qsizetype ponto = texto.indexOf(u'.');
    const QStringView inteira = ponto < 0 ? texto : texto.left(ponto);
    const QStringView decimais = ponto < 0 ? QStringView() : texto.mid(ponto + 1);
    // A point needs digits on both sides: ".5" and "5." are refused, as is an empty text or a lone
    // '-'.
    if (inteira.isEmpty() || (ponto >= 0 && decimais.isEmpty()) || decimais.size() > casasMaximas)
        return std::nullopt;
    TMantissa mantissa = 0;
    // Both parts run into one mantissa: "-1.50" gives 150 with 2 places, and the sign is applied
    // at the end.
    for (const QStringView parte : { inteira, decimais })
        for (const QChar c : parte) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            if (!multiplicar(mantissa, 10, mantissa) || __builtin_add_overflow(mantissa, c.unicode() - u'0', &mantissa))
                return std::nullopt;
        }
    TPares p;
    p.m_mantissa = negativo ? -mantissa : mantissa;
    p.m_casas = int(decimais.size());
    return p;
}

TPares TPares::arredondado() const
{
    TPares p;
    p.m_mantissa = dividirArredondando(m_mantissa, m_casas);
    return p;
}

bool TPares::inteira() const
{
    return m_casas == 0 || m_mantissa % potenciaDeDez(m_casas) == 0;
}

std::optional<qint64> TPares::inteiro() const
{
    if (!inteira())
        return std::nullopt;
    const TMantissa v = m_mantissa / potenciaDeDez(m_casas);
    // Checked before the cast, which would otherwise drop the high bits silently.
    if (v < std::numeric_limits<qint64>::min() || v > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return static_cast<qint64>(v);
}

double TPares::emDouble() const
{
    return static_cast<double>(m_mantissa) / static_cast<double>(potenciaDeDez(m_casas));
}

QString TPares::texto() const
{
    TMantissa v = absoluto(m_mantissa);
    QString digitos;
    // The body runs at least once, so zero is written as "0".
    do {
        digitos.prepend(QChar(u'0' + static_cast<char16_t>(v % 10)));
        v /= 10;
    } while (v != 0);
    // Pads until one digit stands before the point: mantissa 5 at 2 places becomes "005", then
    // "0.05".
    if (digitos.size() <= m_casas)
        digitos.prepend(QString(m_casas - digitos.size() + 1, u'0'));
    if (m_casas > 0) {
        digitos.insert(digitos.size() - m_casas, u'.');
        // The point stops this loop, so zeros of the whole part stay: "120.00" becomes "120.",
        // then "120".
        while (digitos.endsWith(u'0'))
            digitos.chop(1);
        if (digitos.endsWith(u'.'))
            digitos.chop(1);
    }
    return m_mantissa < 0 ? u'-' + digitos : digitos;
}

TPares TPares::operator-() const
{
    // The one value of the range without an opposite.
    if (m_mantissa == std::numeric_limits<TMantissa>::min())
        falharNoLimite();
    TPares p = *this;
    p.m_mantissa = -m_mantissa;
    return p;
}

TPares::TMantissa TPares::naEscala(int casas) const
{
    TMantissa v = 0;
    if (!multiplicar(m_mantissa, potenciaDeDez(casas - m_casas), v))
        falharNoLimite();
    return v;
}

TPares& TPares::operator+=(const TPares& outro)
{
    const int casas = std::max(m_casas, outro.m_casas);
    TMantissa soma = 0;
    // Both operands are scaled before any member is written, so a throw leaves this count
    // unchanged and `x += x` works. 1.5 + 0.25 adds 150 and 25 at 2 places.
    if (__builtin_add_overflow(naEscala(casas), outro.naEscala(casas), &soma))
        falharNoLimite();
    m_mantissa = soma;
    m_casas = casas;
    return *this;
}

TPares& TPares::operator-=(const TPares& outro)
{
    const int casas = std::max(m_casas, outro.m_casas);
    TMantissa diferenca = 0;
    if (__builtin_sub_overflow(naEscala(casas), outro.naEscala(casas), &diferenca))
        falharNoLimite();
    m_mantissa = diferenca;
    m_casas = casas;
    return *this;
}

int TPares::comparar(const TPares& a, const TPares& b)
{
    const int casas = std::max(a.m_casas, b.m_casas);
    TMantissa va = 0;
    TMantissa vb = 0;
    // The operand already at the finer scale is multiplied by 1, so at most one of these two
    // products can overflow.
    const bool cabeA = multiplicar(a.m_mantissa, potenciaDeDez(casas - a.m_casas), va);
    const bool cabeB = multiplicar(b.m_mantissa, potenciaDeDez(casas - b.m_casas), vb);
    // A value that does not fit at the finer scale lies beyond every value that does: its sign decides.
    if (!cabeA)
        return a.m_mantissa < 0 ? -1 : 1;
    if (!cabeB)
        return b.m_mantissa < 0 ? 1 : -1;
    return va < vb ? -1 : (va > vb ? 1 : 0);
}
