/*
 * Splits a comma list in a single pass, Percorrer, which the other methods build on. It can also
 * record where items end, and CortarNoFimDeItem uses those positions to shorten a list without
 * breaking an item.
 */
#include "TListaItens.h"

#include <algorithm>

namespace {
bool separador(QChar c)
{
    // NUL is left out because it ends the list instead of separating items.
    return c.unicode() >= 1 && c.unicode() <= 32;
}
} // namespace

QStringList TListaItens::Itens(const QString& lista)
{
    return Percorrer(lista, nullptr);
}

QStringList TListaItens::Percorrer(const QString& lista, std::vector<qsizetype>* fins)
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
        const bool entreAspas = lista.at(i) == u'"';
        if (entreAspas) {
            ++i;
            while (i < fim) {
                // A doubled quote adds one and goes on, so "a""b" in quotes reads as a"b. Without
                // a closing quote the item runs to the list's end.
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
            // Standing on a comma, this takes nothing and gives the empty item of "a,,b".
            while (i < fim && lista.at(i) != u',' && !separador(lista.at(i)))
                ++i;
            item = lista.mid(inicio, i - inicio);
        }
        itens << item;
        // The empty place between two commas ends no item: a cut there would leave a trailing comma.
        if (fins && (entreAspas || !item.isEmpty()))
            fins->push_back(i);
        pularSeparadores();
        if (i < fim && lista.at(i) == u',') {
            // Only a comma that is the very last character adds an empty item: "a," gives two
            // items, "a, " one.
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
    return std::any_of(itens.begin(), itens.end(), vazio) && !std::all_of(itens.begin(), itens.end(), vazio);
}

QString TListaItens::CortarNoFimDeItem(const QString& lista, qsizetype maximo)
{
    if (lista.size() <= maximo)
        return lista;
    std::vector<qsizetype> fins;
    Percorrer(lista, &fins);
    // The ends come in rising order, so the last one within the limit wins: "ab,cd" cut at 4 has
    // ends 2 and 5 and gives "ab". If even the first item is too long, the result is empty.
    qsizetype corte = 0;
    for (const qsizetype fimDoItem : fins) {
        if (fimDoItem > maximo)
            break;
        corte = fimDoItem;
    }
    return lista.left(corte);
}
