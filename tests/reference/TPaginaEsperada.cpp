/*
 * Turns an expected page into plain text, so that two pages can be compared line by line.
 * LinhasDaPagina puts the header from cabecalho first, then the column titles, then one line per
 * row with its kind, colour and cells. Cuts and comparisons work on whole code points, not on
 * QString's 16-bit units.
 */
#include "TPaginaEsperada.h"

#include <algorithm>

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

bool AntesPorCodigo(const QString& a, const QString& b)
{
    // U+1F600 is stored as the units D83D DE00, which would sort before U+E000; as whole code
    // points, 0x1F600 comes after 0xE000.
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

QString PrimeirosCaracteres(const QString& texto, int n)
{
    const QList<uint> codigos = texto.toUcs4();
    // A text of n or fewer characters comes back unchanged; cutting at code points cannot split a
    // surrogate pair.
    return codigos.size() <= n ? texto : QString::fromUcs4(reinterpret_cast<const char32_t*>(codigos.data()), n);
}

QString TPaginaEsperada::cabecalho() const
{
    return QStringLiteral("SETOR: ") + PrimeirosCaracteres(SETOR, 10) + u'-' + PrimeirosCaracteres(DESC_SETOR, 50);
}

namespace {
QString celula(const std::optional<TParesExatos>& valor, bool agrupado)
{
    // A cell without a value becomes an empty text, which keeps it distinct from a zero, shown as
    // "0".
    if (!valor)
        return {};
    return agrupado ? valor->textoAgrupado() : valor->textoGeral();
}
} // namespace

QStringList LinhasDaPagina(const TPaginaEsperada& pagina)
{
    QStringList linhas;
    linhas << pagina.cabecalho();
    QStringList titulos { QStringLiteral("DATA"), QStringLiteral("PROG"), QStringLiteral("TOT. MAPA"),
        QStringLiteral("TOT. PEND"), QStringLiteral("TOT. PROD.") };
    titulos << pagina.solados;
    linhas << QStringLiteral("colunas: ") + titulos.join(QStringLiteral(" | "));
    for (const TLinhaEsperada& l : pagina.linhas) {
        QStringList celulas { l.DATA.toString(QStringLiteral("dd/MM/yyyy")), PrimeirosCaracteres(l.PROG, 6),
            celula(l.TOTAL_PROG, true), celula(l.TOTAL_PEND, true), celula(l.TOTAL_PROD, true) };
        // Sole columns 16 and later show plain numbers.
        for (size_t s = 0; s < l.PEND.size(); ++s)
            celulas << celula(l.PEND[s], s < 15);
        linhas << (l.total ? QStringLiteral("TOTAL") : QStringLiteral("linha")) + QStringLiteral(" [")
                + NomeDaCor(l.cor) + QStringLiteral("] ") + celulas.join(QStringLiteral(" | "));
    }
    return linhas;
}

} // namespace Referencia
