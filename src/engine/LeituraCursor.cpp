/*
 * Reads single columns of an open cursor into the values the engine works with.
 */
#include "LeituraCursor.h"

#include "firebird/TCursorFb.h"
#include "core/TErro.h"

QString TextoDaColuna(const TCursorFb& cursor, int coluna)
{
    QString t = cursor.texto(coluna);
    qsizetype fim = t.size();
    // Cuts spaces at the end only: "AB  " gives "AB", and a text of spaces alone becomes empty.
    while (fim > 0 && t.at(fim - 1) == u' ')
        --fim;
    t.truncate(fim);
    return t;
}

TPares QuantidadeDaColuna(const TCursorFb& cursor, int coluna)
{
    // The stored type picks the path: value 1250 with scale -2 goes on as 1250 with 2 places,
    // 12.50.
    const TValorFb v = cursor.valor(coluna);
    if (const auto* d = std::get_if<double>(&v))
        return TPares::DoDouble(*d);
    // Firebird's exact numbers have no positive scale; a whole one arrives as qint64.
    if (const auto* n = std::get_if<TNumeroFb>(&v); n && n->escala <= 0)
        return TPares::Escalado(n->valor, -n->escala);
    return TPares(cursor.inteiro(coluna));
}

int IndiceDaColuna(const TCursorFb& cursor, const QString& nome)
{
    const int i = cursor.coluna(nome);
    if (i < 0)
        throw TErro(QStringLiteral("O comando não devolveu a coluna %1.").arg(nome));
    return i;
}
