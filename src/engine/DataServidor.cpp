/*
 * Reads the database server's clock with a select on CONFIG. The overload without a transaction
 * starts a read one, calls the other overload and commits.
 */
#include "DataServidor.h"

#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"
#include "core/TErro.h"

QString ComandoDataServidor()
{
    return QStringLiteral("select cast('now' as timestamp) as DATA_SERVIDOR from CONFIG");
}

TDataHora LerCarimboServidor(TConexaoFb& conexao, TTransacaoFb& transacao)
{
    TComandoFb comando = conexao.preparar(transacao, ComandoDataServidor());
    TCursorFb cursor = comando.abrir(transacao);
    // The select gives one row per row of CONFIG; the first is enough, and an empty table gives no
    // time at all.
    if (!cursor.proxima())
        throw TErro(QStringLiteral("A tabela CONFIG do banco de dados não tem nenhuma linha."));
    return cursor.dataHora(0);
}

TDataHora LerCarimboServidor(TConexaoFb& conexao)
{
    TTransacaoFb transacao = conexao.iniciarLeitura();
    const TDataHora data = LerCarimboServidor(conexao, transacao);
    transacao.commit();
    return data;
}
