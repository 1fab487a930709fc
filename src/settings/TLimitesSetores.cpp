/*
 * Sorts the section's pairs into sector limits, the general limit and invalid lines, then answers
 * lookups with the general limit as fallback. chavesDaSecao has already dropped repeated keys, so
 * a code occurs once in m_linhas.
 */
#include "TLimitesSetores.h"

#include "settings/TLeitorIni.h"

TLimitesSetores TLimitesSetores::ler(const TLeitorIni& ini)
{
    TLimitesSetores l;
    for (const auto& [chave, valor] : ini.chavesDaSecao(secao)) {
        const std::optional<qint64> limite = limiteDoTexto(valor);
        // An empty value is a line left for later, as an empty key elsewhere takes its default.
        if (!limite) {
            if (!valor.trimmed().isEmpty())
                l.m_invalidas.push_back({ chave, valor });
            continue;
        }
        if (chave == chaveTodos)
            l.m_todos = *limite;
        else
            l.m_linhas.push_back({ chave, *limite });
    }
    return l;
}

std::optional<qint64> TLimitesSetores::limite(const QString& codigo) const
{
    for (const TLinha& linha : m_linhas)
        if (linha.codigo.compare(codigo, Qt::CaseInsensitive) == 0)
            return linha.limite;
    return m_todos;
}

QString TLimitesSetores::texto() const
{
    // operator== compares this text, so the order of the lines counts and invalid lines do not; a
    // change of format here also changes equality.
    QStringList partes;
    if (m_todos)
        partes << QStringLiteral("*=%1").arg(*m_todos);
    for (const TLinha& linha : m_linhas)
        partes << QStringLiteral("%1=%2").arg(linha.codigo).arg(linha.limite);
    return partes.join(QStringLiteral(", "));
}

std::optional<qint64> TLimitesSetores::limiteDoTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    // Fifteen digits at most, leading zeros included, always fit a qint64, so the conversion below
    // cannot overflow.
    if (t.isEmpty() || t.size() > 15)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toLongLong();
}
