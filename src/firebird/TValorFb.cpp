/*
 * Rounds and prints scaled numbers in integer arithmetic, with no detour through double.
 */
#include "TValorFb.h"

namespace {
qint64 potenciaDeDez(int expoente)
{
    qint64 p = 1;
    for (int e = 0; e < expoente; ++e)
        p *= 10;
    return p;
}
} // namespace

qint64 TNumeroFb::arredondado() const
{
    if (escala >= 0)
        return valor * potenciaDeDez(escala);
    const qint64 divisor = potenciaDeDez(-escala);
    const qint64 quociente = valor / divisor;
    const qint64 resto = valor % divisor;
    // |resto| * 2 may not fit when divisor is 10^18: compare with the half instead.
    const qint64 absResto = resto < 0 ? -resto : resto;
    // 125 with scale -1 has quotient 12, rest 5 and half 5, so it gives 13; -125 gives -13.
    if (absResto >= divisor - divisor / 2)
        return quociente + (valor < 0 ? -1 : 1);
    return quociente;
}

QString TNumeroFb::texto() const
{
    if (escala >= 0)
        return QString::number(valor * potenciaDeDez(escala));
    const bool negativo = valor < 0;
    // Negating as unsigned also works for the smallest qint64, whose magnitude does not fit in a
    // qint64.
    QString digitos = QString::number(negativo ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor));
    const int casas = -escala;
    // 5 with scale -2 is padded to "005", which the point then turns into "0.05".
    if (digitos.size() <= casas)
        digitos = QString(casas - digitos.size() + 1, u'0') + digitos;
    digitos.insert(digitos.size() - casas, u'.');
    return negativo ? u'-' + digitos : digitos;
}
