/*
 * Checks a filter record before a run and a setting's text against the database's character set. A
 * missing field is reported through the callback and a false result, an unsupported character
 * through an exception.
 */
#include "TValidacaoFiltros.h"

#include "firebird/TCodificacaoFb.h"
#include "core/TErro.h"

bool TValidacaoFiltros::ValidarFiltros(const TFiltros& filtros, const std::function<void(const QString&)>& avisar)
{
    if (filtros.DataSaidaInicial.vazia()) {
        avisar(QStringLiteral("O campo Data Saida Inicial deve ser preenchido!"));
        return false;
    }
    if (filtros.DataSaidaFinal.vazia()) {
        avisar(QStringLiteral("O campo Data Saida Final deve ser preenchido!"));
        return false;
    }
    // One of the two is enough: an empty group with a filled subgroup passes.
    if (filtros.GrupoMPrima.isEmpty() && filtros.SubGrupoMPrima.isEmpty()) {
        avisar(QStringLiteral("O campo Grupo ou SubGrupo de Matéria Prima deve ser preenchido!"));
        return false;
    }
    // The && stops at the first failure, so with both fields empty just the message for the first
    // is given.
    return CampoPreenchido(filtros.TipoServico, QStringLiteral("Tipo de Serviço"), avisar)
        && CampoPreenchido(filtros.Terceiros, QStringLiteral("Terceiros"), avisar);
}

bool TValidacaoFiltros::CampoPreenchido(
    const QString& valor, const QString& nomeCampo, const std::function<void(const QString&)>& avisar)
{
    // Blanks count as filled, since the text is not trimmed.
    if (!valor.isEmpty())
        return true;
    avisar(QStringLiteral("O campo ") + nomeCampo + QStringLiteral(" deve ser preenchido!"));
    return false;
}

void TValidacaoFiltros::RecusarTextoSemCodigo(const TCodificacaoFb& banco, const QString& valor, const QString& chave)
{
    // An empty answer means that every character has a code in the set.
    const QString falta = banco.primeiroSemCodigo(valor);
    if (!falta.isEmpty())
        throw TErro(QStringLiteral("O valor de %1 (\"%2\") tem o caractere \"%3\", que o conjunto de caracteres %4 do "
                                   "banco de dados não tem. Corrija %1 no arquivo de configuração.")
                        .arg(chave, valor, falta, banco.nome()));
}
