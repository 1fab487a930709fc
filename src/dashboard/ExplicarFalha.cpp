#include "ExplicarFalha.h"

#include "firebird/TErroFb.h"

QString ExplicarFalha(const TFalha& falha, const QString& banco, const QString& arquivoConfiguracao)
{
    if (TErroFb::ObjetoDesconhecido(falha.codigos))
        return falha.texto
            + QStringLiteral("\nO banco de dados %1 não tem uma tabela, coluna ou procedimento que o painel lê. "
                             "Verifique se PATH no arquivo %2 aponta para o banco de dados da fábrica.")
                  .arg(banco, arquivoConfiguracao);
    if (TErroFb::ConexaoRecusadaOuPerdida(falha.codigos))
        return falha.texto
            + QStringLiteral("\nA conexão com o servidor do banco de dados foi perdida ou recusada. "
                             "O painel tenta de novo a cada atualização e continua mostrando os últimos dados.");
    return falha.texto;
}
