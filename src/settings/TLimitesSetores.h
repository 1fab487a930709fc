#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TLeitorIni;

/// The [LIMITES] section: per sector code, the overdue pairs a sector may have before the board marks it,
/// and `*` for every sector without a line of its own. The keys are the factory's sector codes, so the
/// section is read as a whole rather than key by key; codes compare as the settings file's keys do
/// (without regard to case), and the first line of a code wins.
class TLimitesSetores
{
public:
    /// A line whose limit is a whole number of pairs, 0 or more.
    struct TLinha
    {
        QString codigo;
        qint64 limite = 0;
    };
    /// A line that is no such number: it sets no limit.
    struct TInvalida
    {
        QString chave;
        QString valor;
    };

    static inline const QString secao = QStringLiteral("LIMITES");
    static inline const QString chaveTodos = QStringLiteral("*");

    static TLimitesSetores ler(const TLeitorIni& ini);

    /// The limit of sector `codigo`: its own line, else `*`, else none.
    std::optional<qint64> limite(const QString& codigo) const;
    bool vazio() const { return m_linhas.empty() && !m_todos; }
    std::optional<qint64> todos() const { return m_todos; }
    /// The sectors' own lines, in the file's order.
    const std::vector<TLinha>& linhas() const { return m_linhas; }
    const std::vector<TInvalida>& invalidas() const { return m_invalidas; }
    /// The limits as read, "*=300, 02=500" ("" when none).
    QString texto() const;

    /// A whole number of pairs, 0 or more, as a limit is written ("500"); none for anything else.
    static std::optional<qint64> limiteDoTexto(const QString& texto);

    friend bool operator==(const TLimitesSetores& a, const TLimitesSetores& b) { return a.texto() == b.texto(); }

private:
    std::vector<TLinha> m_linhas;
    std::optional<qint64> m_todos;
    std::vector<TInvalida> m_invalidas;
};
