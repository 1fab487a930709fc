/*
 * Reads cursor columns as trimmed text or as quantities, and finds a column's position by its
 * name.
 */
#include "LeituraCursor.h"

#include "firebird/TCursorFb.h"
#include "core/TErro.h"

#include <cmath>

QString TextoDaColuna(const TCursorFb& cursor, int coluna)
{
    QString t = cursor.texto(coluna);
    qsizetype fim = t.size();
    // Only spaces at the end go; a value of nothing but spaces becomes empty.
    while (fim > 0 && t.at(fim - 1) == u' ')
        --fim;
    t.truncate(fim);
    return t;
}

void QuantidadeDaColuna(const TCursorFb& cursor, int coluna, double& valor, qint64& inteira)
{
    const TValorFb v = cursor.valor(coluna);
    if (const auto* d = std::get_if<double>(&v)) {
        valor = *d;
        inteira = cursor.inteiro(coluna);
        return;
    }
    inteira = cursor.inteiro(coluna);
    // The scale is a negative power of ten: valor 1250 with escala -2 gives 1250 / 10^2 = 12.5.
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        valor = static_cast<double>(n->valor) / std::pow(10.0, -n->escala);
    else
        valor = static_cast<double>(inteira);
}

int IndiceDaColuna(const TCursorFb& cursor, const QString& nome)
{
    const int i = cursor.coluna(nome);
    if (i < 0)
        throw TErro(QStringLiteral("O comando não devolveu a coluna %1.").arg(nome));
    return i;
}
