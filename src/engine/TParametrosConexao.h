#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

/// The database connection's parameter list (name=value lines). One value serves to open any
/// number of connections, each on the thread that will use it. Names are matched without regard
/// to case; setting a parameter to the empty text removes its line.
class TParametrosConexao
{
public:
    /// The stored list: no password, a placeholder database.
    static TParametrosConexao padrao();

    void definir(const QString& nome, const QString& valor);
    std::optional<QString> valor(const QString& nome) const;
    /// "Name=Value" lines in order, for display and tests. Never log these: they may hold the password.
    QStringList linhas() const;

    /// Opens a new connection under `nomeConexao` (replacing one of that name) on the calling thread.
    /// Throws TErro with the driver's text when it cannot be opened.
    QSqlDatabase abrir(const QString& nomeConexao) const;

private:
    std::vector<std::pair<QString, QString>> m_linhas;
};
