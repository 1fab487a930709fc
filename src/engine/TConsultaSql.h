#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

/// A named statement of the engine: its lines and its parameters, no live query. A query is
/// prepared from it when a run needs it and dropped with the run: a QIBASE query kept between
/// runs keeps its transaction open on the server and answers the next run with old data.
class TConsultaSql
{
public:
    explicit TConsultaSql(QString nome, QStringList linhas = {})
        : m_nome(std::move(nome))
        , m_linhas(std::move(linhas))
    {
    }

    const QString& nome() const { return m_nome; }
    const QStringList& linhas() const { return m_linhas; }
    /// The lines, each followed by CR LF, as the server receives them.
    QString texto() const;

    void limpar();
    void adicionarLinha(const QString& linha) { m_linhas << linha; }

    /// Sets a parameter's value; a new name goes after the ones already there.
    void definirParametro(const QString& nome, const QVariant& valor);
    const std::vector<std::pair<QString, QVariant>>& parametros() const { return m_parametros; }

    /// Makes `consulta` forward-only, prepares the statement and binds the parameters; not executed.
    /// False when the statement does not prepare (the reason is in consulta.lastError()).
    bool preparar(QSqlQuery& consulta) const;

private:
    QString m_nome;
    QStringList m_linhas;
    std::vector<std::pair<QString, QVariant>> m_parametros;
};
