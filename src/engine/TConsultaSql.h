#pragma once

#include "firebird/TValorFb.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

/// A named statement of the engine: its lines and its parameters (written `:NAME` in the lines),
/// no live statement. A statement is prepared from it when a run needs it and freed with the run.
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
    void definirParametro(const QString& nome, const TValorFb& valor);
    const std::vector<std::pair<QString, TValorFb>>& parametros() const { return m_parametros; }

private:
    QString m_nome;
    QStringList m_linhas;
    std::vector<std::pair<QString, TValorFb>> m_parametros;
};
