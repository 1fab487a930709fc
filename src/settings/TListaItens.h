#pragma once

#include <QString>
#include <QStringList>
#include <vector>

/// The items of a comma list as the settings give it (SETORES) and as the database gives the
/// sample-order types: commas, spaces and control characters separate items; an item in double
/// quotes keeps its commas and spaces, and "" inside it stands for one double quote; a NUL ends the
/// list. Two separating commas in a row, or a comma at the very end, stand for an empty item.
class TListaItens
{
public:
    /// Every item in order, the empty ones included.
    static QStringList Itens(const QString& lista);
    /// Whether the list holds an empty item beside at least one that is not empty.
    static bool TemItensVaziosEntreItens(const QString& lista);
    /// The longest start of `lista` of at most `maximo` characters that ends where an item ends: an
    /// item the limit falls inside is dropped whole, never read as a shorter one. The whole list when
    /// it fits.
    static QString CortarNoFimDeItem(const QString& lista, qsizetype maximo);

private:
    /// The items, and where each ends in `lista` (just past its last character or closing quote).
    static QStringList Percorrer(const QString& lista, std::vector<qsizetype>* fins);
};
