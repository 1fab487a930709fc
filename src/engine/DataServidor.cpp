#include "DataServidor.h"

#include "settings/TErro.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

TDataHora LerCarimboServidor(const QSqlDatabase& conexao)
{
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    if (!consulta.exec(QStringLiteral("select cast('now' as timestamp) as DATA_SERVIDOR from CONFIG")))
        throw TErro(consulta.lastError().text());
    if (!consulta.next()) {
        if (consulta.lastError().isValid())
            throw TErro(consulta.lastError().text());
        throw TErro(QStringLiteral("A tabela CONFIG do banco de dados não tem nenhuma linha."));
    }
    return TDataHora::deDataHora(consulta.value(0).toDateTime());
}
