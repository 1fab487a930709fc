/*
 * Reads quantities from scaled integers, doubles and text into whole ten-thousandths of a pair,
 * and writes them back as page text. Rounding to whole pairs goes through one helper, so totals
 * and grouped cells agree on halves. Scaled or written input finer than four decimals throws
 * instead of being rounded.
 */
#include "TParesExatos.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Referencia {

namespace {
qint64 potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

/// `valor` / 10^`casas`, rounded half away from zero.
qint64 dividirArredondando(qint64 valor, int casas)
{
    const qint64 divisor = potencia10(casas);
    const qint64 absoluto = valor < 0 ? -valor : valor;
    // Working on the absolute value makes halves go away from zero on both sides: 15000 with casas
    // 4 gives (15000 + 5000) / 10000 = 2, and -15000 gives -2.
    const qint64 q = (absoluto + divisor / 2) / divisor;
    return valor < 0 ? -q : q;
}
} // namespace

TParesExatos TParesExatos::deEscalado(qint64 valor, int escala)
{
    if (escala > 0)
        return TParesExatos(valor * potencia10(escala) * porPar);
    const int casas = -escala;
    // The scale is a negative power of ten: 1234 at scale -2 is 12.34 pairs, held as 1234 * 100 =
    // 123400.
    if (casas <= 4)
        return TParesExatos(valor * potencia10(4 - casas));
    const qint64 resto = valor % potencia10(casas - 4);
    if (resto != 0)
        throw std::invalid_argument("quantidade com mais de quatro casas decimais");
    return TParesExatos(valor / potencia10(casas - 4));
}

TParesExatos TParesExatos::deReal(double valor)
{
    return TParesExatos(qint64(std::llround(valor * double(porPar))));
}

TParesExatos TParesExatos::deTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    // The sign is set aside because the whole part of "-0.15" would parse as 0 and lose it.
    const bool negativo = t.startsWith(u'-');
    const QString corpo = negativo ? t.mid(1) : t;
    const qsizetype ponto = corpo.indexOf(u'.');
    const QString inteiro = ponto < 0 ? corpo : corpo.left(ponto);
    QString fracao = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    if (fracao.size() > 4)
        throw std::invalid_argument("quantidade com mais de quatro casas decimais");
    // Padding on the right gives the digits their weight: "15" becomes "1500", or 0.15 of a pair.
    fracao = fracao.leftJustified(4, u'0');
    bool ok1 = false;
    bool ok2 = false;
    const qint64 d = (inteiro.isEmpty() ? 0 : inteiro.toLongLong(&ok1)) * porPar + fracao.toLongLong(&ok2);
    // ok1 stays false when there is no whole part, so it counts only when one was written; ".5" is
    // accepted.
    if ((!inteiro.isEmpty() && !ok1) || !ok2)
        throw std::invalid_argument("número mal escrito");
    return TParesExatos(negativo ? -d : d);
}

qint64 TParesExatos::arredondado() const
{
    return dividirArredondando(m_d, 4);
}

QString TParesExatos::textoAgrupado() const
{
    const qint64 inteiro = arredondado();
    QString digitos = QString::number(inteiro < 0 ? -inteiro : inteiro);
    // For 1234567 the dots go in at 4 and then at 1, giving 1.234.567; stopping at 0 avoids a
    // leading dot.
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, u'.');
    return (inteiro < 0 ? QStringLiteral("-") : QString()) + digitos;
}

QString TParesExatos::textoGeral() const
{
    // Keep at most 15 significant digits, rounding once, then drop the zeros the fraction ends with.
    qint64 d = m_d;
    const qint64 absoluto = d < 0 ? -d : d;
    int casas = 4;
    const int digitos = int(QString::number(absoluto).size());
    if (digitos > 15) {
        // With 17 digits, two decimals are rounded off and two remain.
        const int cortar = std::min(4, digitos - 15);
        d = dividirArredondando(d, cortar);
        casas -= cortar;
    }
    const bool negativo = d < 0;
    // The padding guarantees a digit before the comma: 1500 becomes "01500", split into "0" and
    // "1500", and ends as "0,15".
    QString t = QString::number(negativo ? -d : d).rightJustified(casas + 1, u'0');
    const QString inteiro = t.left(t.size() - casas);
    QString fracao = t.right(casas);
    while (!fracao.isEmpty() && fracao.back() == u'0')
        fracao.chop(1);
    return (negativo ? QStringLiteral("-") : QString()) + inteiro
        + (fracao.isEmpty() ? QString() : QStringLiteral(",") + fracao);
}

} // namespace Referencia
