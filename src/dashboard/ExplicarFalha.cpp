/*
 * Words a failure in two versions, one for the screen and one for the network. Both test the codes
 * for an unknown object before a lost connection, and fall back to the failure's own text when
 * neither matches. The screen version keeps that text and adds a line to it; the public one passes
 * whatever it takes from it through TextoPublico.
 */
#include "ExplicarFalha.h"

#include "dashboard/TextoPublico.h"
#include "firebird/TErroFb.h"

#include <QHash>
#include <QRegularExpression>

namespace {
const QString textoConexao = QStringLiteral("A conexão com o servidor do banco de dados foi perdida ou recusada. "
                                            "O painel tenta de novo a cada atualização e continua mostrando os "
                                            "últimos dados.");

/// What the database says it lacks, from its own text ("Table unknown" and the name on the next line):
/// "a tabela PRODUTO_SETOR"; empty when the text names none.
QString objetoQueFalta(const QString& texto)
{
    // The name must follow on the next line, after an optional dash: "Table
    // unknown\n-PRODUTO_SETOR" captures "Table" and "PRODUTO_SETOR". Quotes are captured too and
    // removed below.
    static const QRegularExpression desconhecido(
        QStringLiteral("(Table|Column|Procedure|Function) unknown\\s*\\n-?\\s*([A-Za-z0-9_$.\"]+)"));
    const auto m = desconhecido.match(texto);
    if (!m.hasMatch())
        return {};
    static const QHash<QString, QString> tipos = {
        { QStringLiteral("Table"), QStringLiteral("a tabela") },
        { QStringLiteral("Column"), QStringLiteral("a coluna") },
        { QStringLiteral("Procedure"), QStringLiteral("o procedimento") },
        { QStringLiteral("Function"), QStringLiteral("a função") },
    };
    // The pattern's four alternatives are exactly the keys of `tipos`, so the lookup finds its
    // word.
    return tipos.value(m.captured(1)) + u' ' + m.captured(2).remove(u'"');
}
} // namespace

QString ExplicarFalha(const TFalha& falha, const QString& banco, const QString& arquivoConfiguracao)
{
    // Both values go in one arg() call, so a "%2" inside the database's name is not taken for a
    // placeholder.
    if (TErroFb::ObjetoDesconhecido(falha.codigos))
        return falha.texto
            + QStringLiteral("\nO banco de dados %1 não tem uma tabela, coluna ou procedimento que o painel lê. "
                             "Verifique se PATH no arquivo %2 aponta para o banco de dados da fábrica.")
                  .arg(banco, arquivoConfiguracao);
    if (TErroFb::ConexaoRecusadaOuPerdida(falha.codigos))
        return falha.texto + u'\n' + textoConexao;
    return falha.texto;
}

QString ExplicarFalhaEmPublico(const TFalha& falha)
{
    if (TErroFb::ObjetoDesconhecido(falha.codigos)) {
        const QString objeto = objetoQueFalta(falha.texto);
        return QStringLiteral("O banco de dados não tem %1 que o painel lê. Verifique PATH em [BANCO_DADOS] no "
                              "arquivo de configuração.")
            .arg(objeto.isEmpty() ? QStringLiteral("uma tabela, coluna ou procedimento") : TextoPublico(objeto));
    }
    if (TErroFb::ConexaoRecusadaOuPerdida(falha.codigos))
        return textoConexao;
    return TextoPublico(falha.texto);
}
