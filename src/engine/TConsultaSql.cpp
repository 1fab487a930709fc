/*
 * Joins the statement's lines into the text sent to the server and keeps its parameters in
 * insertion order, one entry per exact, case-sensitive name.
 */
#include "TConsultaSql.h"

QString TConsultaSql::texto() const
{
    QString texto;
    for (const QString& linha : m_linhas)
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

void TConsultaSql::limpar()
{
    m_linhas.clear();
    m_parametros.clear();
}

void TConsultaSql::definirParametro(const QString& nome, const TValorFb& valor)
{
    for (auto& [n, v] : m_parametros) {
        if (n == nome) {
            v = valor;
            return;
        }
    }
    m_parametros.emplace_back(nome, valor);
}
