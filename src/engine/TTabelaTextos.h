#pragma once

#include <QHash>
#include <QString>
#include <vector>

/// Texts kept once each: a row holds a text's position, and every copy handed out shares the table's
/// data. A million rows name a few thousand programs, products and sectors.
class TTabelaTextos
{
public:
    /// The position of `texto`, added at the end when it is new.
    int indice(const QString& texto);
    /// The table's own copy of `texto` (added when new): equal texts come out sharing one.
    QString unico(const QString& texto) { return m_textos[static_cast<size_t>(indice(texto))]; }
    const QString& texto(int indice) const { return m_textos[static_cast<size_t>(indice)]; }
    /// Every text, in the order first met.
    const std::vector<QString>& textos() const { return m_textos; }
    void limpar();

private:
    QHash<QString, int> m_indices;
    std::vector<QString> m_textos;
};
