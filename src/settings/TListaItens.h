#pragma once

#include <QString>
#include <QStringList>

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
};
