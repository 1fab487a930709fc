#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TConexaoFb;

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

    /// Attaches (Database, User_Name, Password; a connect timeout of 15 s) for the calling
    /// thread. Throws TErroFb with the server's text when it cannot.
    std::unique_ptr<TConexaoFb> abrir() const;

private:
    std::vector<std::pair<QString, QString>> m_linhas;
};
