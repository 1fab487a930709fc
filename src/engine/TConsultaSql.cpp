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

void TConsultaSql::definirParametro(const QString& nome, const QVariant& valor)
{
    for (auto& [n, v] : m_parametros) {
        if (n == nome) {
            v = valor;
            return;
        }
    }
    m_parametros.emplace_back(nome, valor);
}

bool TConsultaSql::preparar(QSqlQuery& consulta) const
{
    consulta.setForwardOnly(true);
    // prepare() must be checked: a failed placeholder rewrite only shows later as a misleading -901.
    if (!consulta.prepare(texto()))
        return false;
    for (const auto& [n, v] : m_parametros)
        consulta.bindValue(u':' + n, v);
    return true;
}
