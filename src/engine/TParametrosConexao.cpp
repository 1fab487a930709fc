/*
 * Keeps the connection settings as an ordered list of name and value pairs, whose names match
 * regardless of case. Settings start from the defaults, are changed one by one, and are then
 * either listed as text or used to open a connection. Only the database, user and password reach
 * the connection; the other entries appear in the listing alone.
 */
#include "TParametrosConexao.h"

#include "firebird/TConexaoFb.h"

#include <algorithm>

TParametrosConexao TParametrosConexao::padrao()
{
    TParametrosConexao p;
    p.m_linhas = {
        { QStringLiteral("DriverName"), QStringLiteral("DevartInterBase") },
        { QStringLiteral("DataBase"), QStringLiteral("Database Name") },
        { QStringLiteral("User_Name"), QStringLiteral("SYSDBA") },
        { QStringLiteral("SQLDialect"), QStringLiteral("3") },
        { QStringLiteral("BlobSize"), QStringLiteral("-1") },
        { QStringLiteral("LocaleCode"), QStringLiteral("0000") },
        { QStringLiteral("DevartInterBase TransIsolation"), QStringLiteral("ReadCommited") },
        { QStringLiteral("WaitOnLocks"), QStringLiteral("True") },
        { QStringLiteral("CharLength"), QStringLiteral("1") },
        { QStringLiteral("EnableBCD"), QStringLiteral("True") },
        { QStringLiteral("OptimizedNumerics"), QStringLiteral("True") },
        { QStringLiteral("LongStrings"), QStringLiteral("True") },
        { QStringLiteral("UseQuoteChar"), QStringLiteral("False") },
        { QStringLiteral("FetchAll"), QStringLiteral("False") },
    };
    return p;
}

void TParametrosConexao::definir(const QString& nome, const QString& valor)
{
    auto it = std::find_if(m_linhas.begin(), m_linhas.end(),
        [&](const auto& l) { return l.first.compare(nome, Qt::CaseInsensitive) == 0; });
    // An empty value removes the entry, or does nothing if there is none, so no stored value set
    // here is empty. A replaced value keeps its place and the name's first spelling: setting
    // "user_name" to "ANA" on the defaults lists "User_Name=ANA".
    if (valor.isEmpty()) {
        if (it != m_linhas.end())
            m_linhas.erase(it);
    } else if (it != m_linhas.end()) {
        it->second = valor;
    } else {
        m_linhas.emplace_back(nome, valor);
    }
}

std::optional<QString> TParametrosConexao::valor(const QString& nome) const
{
    for (const auto& [n, v] : m_linhas)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

QStringList TParametrosConexao::linhas() const
{
    QStringList resultado;
    for (const auto& [n, v] : m_linhas)
        resultado << n + u'=' + v;
    return resultado;
}

std::unique_ptr<TConexaoFb> TParametrosConexao::abrir() const
{
    TDadosConexaoFb dados;
    // Finds the default entry spelled "DataBase" because the lookup ignores case. A setting that
    // is absent, as the password is in the defaults, goes on as an empty string.
    dados.banco = valor(QStringLiteral("Database")).value_or(QString());
    dados.usuario = valor(QStringLiteral("User_Name")).value_or(QString());
    dados.senha = valor(QStringLiteral("Password")).value_or(QString());
    return std::make_unique<TConexaoFb>(dados);
}
