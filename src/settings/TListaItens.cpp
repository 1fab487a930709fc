/*
 * Splits a comma list with one index that only moves forward, and tells whether empty items stand
 * beside filled ones. Each round reads one item, quoted or bare, then passes the blanks and at
 * most one comma; a second comma is left for the next round, which reads an empty item there.
 */
#include "TListaItens.h"

#include <algorithm>

namespace {
bool separador(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}
} // namespace

QStringList TListaItens::Itens(const QString& lista)
{
    // A NUL ends the list, as it ended the original's character buffer.
    const qsizetype fim = lista.contains(QChar(0)) ? lista.indexOf(QChar(0)) : lista.size();
    QStringList itens;
    qsizetype i = 0;
    const auto pularSeparadores = [&] {
        while (i < fim && separador(lista.at(i)))
            ++i;
    };
    pularSeparadores();
    while (i < fim) {
        QString item;
        if (lista.at(i) == u'"') {
            ++i;
            // A quote that is never closed takes the rest of the list, commas included.
            while (i < fim) {
                if (lista.at(i) == u'"') {
                    if (i + 1 < fim && lista.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += lista.at(i++);
            }
        } else {
            const qsizetype inicio = i;
            while (i < fim && lista.at(i) != u',' && !separador(lista.at(i)))
                ++i;
            item = lista.mid(inicio, i - inicio);
        }
        itens << item;
        pularSeparadores();
        if (i < fim && lista.at(i) == u',') {
            // The loop ends after a final comma, so its empty item is added here: "A," gives "A"
            // and "".
            if (i + 1 == fim)
                itens << QString();
            ++i;
            pularSeparadores();
        }
    }
    return itens;
}

bool TListaItens::TemItensVaziosEntreItens(const QString& lista)
{
    const QStringList itens = Itens(lista);
    const auto vazio = [](const QString& item) { return item.isEmpty(); };
    // "A,,B" gives true; an empty list, or "," with its two empty items, gives false.
    return std::any_of(itens.begin(), itens.end(), vazio) && !std::all_of(itens.begin(), itens.end(), vazio);
}
