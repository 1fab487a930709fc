/*
 * Writes a page as lines of text and holds the number formats and colour names those lines use.
 * LinhasDaPagina puts the five fixed columns first and the soles after them, in titles and rows
 * alike, so a row lines up with the titles as long as its PEND is as long as solados. Cell texts
 * come from celula, which picks one of the two number formats.
 */
#include "TPaginaEsperada.h"

#include <cmath>

namespace Referencia {

QString NomeDaCor(TCorLinha cor)
{
    switch (cor) {
    case TCorLinha::Comum:
        return QStringLiteral("vermelho sobre o fundo");
    case TCorLinha::DoDia:
        return QStringLiteral("vermelho sobre amarelo");
    case TCorLinha::Atrasada:
        return QStringLiteral("branco sobre vermelho");
    case TCorLinha::Total:
        return QStringLiteral("branco sobre azul");
    }
    return {};
}

QString TextoAgrupado(double valor)
{
    // Rounding works on the absolute value, so 2.5 gives 3 and -2.5 gives -3; -0.4 becomes 0 and
    // gets no sign below.
    const double inteiro = std::floor(std::fabs(valor) + 0.5);
    QString digitos = QString::number(inteiro, 'f', 0);
    // Going from right to left keeps the remaining positions valid: 1234567 gets a dot at 4, then
    // at 1, giving 1.234.567.
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, u'.');
    return (valor < 0 && inteiro > 0 ? QStringLiteral("-") : QString()) + digitos;
}

QString TextoGeral(double valor)
{
    return QString::number(valor, 'g', 15).replace(u'.', u',');
}

namespace {
QString celula(const std::optional<double>& valor, bool agrupado)
{
    // No value gives an empty text, while a stored zero shows as 0, so the two stay
    // distinguishable.
    if (!valor)
        return {};
    return agrupado ? TextoAgrupado(*valor) : TextoGeral(*valor);
}
} // namespace

QStringList LinhasDaPagina(const TPaginaEsperada& pagina)
{
    QStringList linhas;
    linhas << QStringLiteral("SETOR: ") + pagina.SETOR + u'-' + pagina.DESC_SETOR;
    QStringList titulos { QStringLiteral("DATA"), QStringLiteral("PROG"), QStringLiteral("TOT. MAPA"),
        QStringLiteral("TOT. PEND"), QStringLiteral("TOT. PROD.") };
    titulos << pagina.solados;
    linhas << QStringLiteral("colunas: ") + titulos.join(QStringLiteral(" | "));
    for (const TLinhaEsperada& l : pagina.linhas) {
        QStringList celulas { l.DATA.toString(QStringLiteral("dd/MM/yyyy")), l.PROG, celula(l.TOTAL_PROG, true),
            celula(l.TOTAL_PEND, true), celula(l.TOTAL_PROD, true) };
        // Sole columns 16 and later show plain numbers.
        for (size_t s = 0; s < l.PEND.size(); ++s)
            celulas << celula(l.PEND[s], s < 15);
        linhas << (l.total ? QStringLiteral("TOTAL") : QStringLiteral("linha")) + QStringLiteral(" [")
                + NomeDaCor(l.cor) + QStringLiteral("] ") + celulas.join(QStringLiteral(" | "));
    }
    return linhas;
}

} // namespace Referencia
