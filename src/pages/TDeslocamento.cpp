#include "TDeslocamento.h"

#include "pages/TDisposicaoPagina.h"

#include <array>
#include <cstdlib>

namespace {
constexpr int m = MargemDeslocamento;
/// The corners of the path, walked a pixel at a time: out to the right edge, round the square of the
/// margin (so every offset from -m to m is met along each axis), then in again one row above home.
constexpr std::array<QPoint, 9> cantos { QPoint(0, 0), QPoint(m, 0), QPoint(m, m), QPoint(-m, m), QPoint(-m, -m),
    QPoint(m, -m), QPoint(m, -1), QPoint(0, -1), QPoint(0, 0) };

int passos(QPoint de, QPoint para)
{
    return std::abs(para.x() - de.x()) + std::abs(para.y() - de.y());
}
} // namespace

int PassosDeslocamento()
{
    int total = 0;
    for (size_t i = 1; i < cantos.size(); ++i)
        total += passos(cantos[i - 1], cantos[i]);
    return total;
}

QPoint DeslocamentoNoPasso(long long passo)
{
    const long long ciclo = PassosDeslocamento();
    long long resto = ((passo % ciclo) + ciclo) % ciclo;
    for (size_t i = 1; i < cantos.size(); ++i) {
        const QPoint de = cantos[i - 1];
        const QPoint para = cantos[i];
        const int trecho = passos(de, para);
        if (resto < trecho) {
            // Each stretch runs along one axis only.
            const int k = int(resto);
            return de
                + QPoint((para.x() > de.x()) - (para.x() < de.x()), (para.y() > de.y()) - (para.y() < de.y())) * k;
        }
        resto -= trecho;
    }
    return cantos.front();
}
