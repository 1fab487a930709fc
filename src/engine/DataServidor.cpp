#include "DataServidor.h"

#include "settings/TErro.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

QString ComandoDataServidor()
{
    return QStringLiteral("select cast('now' as timestamp) as DATA_SERVIDOR from CONFIG");
}

TDataHora LerCarimboServidor(const QSqlDatabase& conexao)
{
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    if (!consulta.exec(ComandoDataServidor()))
        throw TErro(consulta.lastError().text());
    if (!consulta.next()) {
        if (consulta.lastError().isValid())
            throw TErro(consulta.lastError().text());
        throw TErro(QStringLiteral("A tabela CONFIG do banco de dados não tem nenhuma linha."));
    }
    return TDataHora::deDataHora(consulta.value(0).toDateTime());
}
