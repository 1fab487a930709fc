#pragma once

#include <QString>
#include <QtGlobal>

namespace Referencia {

/// A number of pairs held exactly, in ten-thousandths of a pair: the reference sums its cells in whole
/// numbers, so no order of addition and no binary fraction can move a shown digit.
class TParesExatos
{
public:
    static constexpr qint64 porPar = 10'000;

    TParesExatos() = default;
    static TParesExatos deInteiro(qint64 pares) { return TParesExatos(pares * porPar); }
    static TParesExatos deDecimosMilesimos(qint64 d) { return TParesExatos(d); }
    /// `valor` × 10^`escala`, as a NUMERIC column holds it; finer than a ten-thousandth is refused.
    static TParesExatos deEscalado(qint64 valor, int escala);
    /// A floating column's value: the data hold at most four decimals, so the nearest ten-thousandth is
    /// the value that was written.
    static TParesExatos deReal(double valor);
    /// "12", "-0.15", "65.005": the reference's own hand-made cases.
    static TParesExatos deTexto(const QString& texto);

    qint64 decimosMilesimos() const { return m_d; }
    /// Rounded once to whole pairs, half away from zero.
    qint64 arredondado() const;
    bool positivo() const { return m_d > 0; }

    TParesExatos& operator+=(TParesExatos o)
    {
        m_d += o.m_d;
        return *this;
    }
    friend TParesExatos operator+(TParesExatos a, TParesExatos b) { return TParesExatos(a.m_d + b.m_d); }
    friend TParesExatos operator-(TParesExatos a, TParesExatos b) { return TParesExatos(a.m_d - b.m_d); }
    auto operator<=>(const TParesExatos&) const = default;

    /// "###,###,###,##0" as pt_BR shows it: whole pairs, '.' between groups of three digits.
    QString textoAgrupado() const;
    /// The general number format of pt_BR: the exact value, no grouping, ',' before decimals, no
    /// trailing zeros, at most 15 significant digits.
    QString textoGeral() const;

private:
    explicit TParesExatos(qint64 d)
        : m_d(d)
    {
    }
    qint64 m_d = 0;
};

} // namespace Referencia
