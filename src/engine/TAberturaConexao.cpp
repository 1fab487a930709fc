/*
 * Turns the settings into an open connection in steps that can be called singly or in sequence
 * through abrir(). The record built by parametros() is what conectar() attaches with, and the
 * client library has to be loaded between the two. The settings are held by reference and must
 * outlive this object.
 */
#include "TAberturaConexao.h"

#include "firebird/TClienteFb.h"
#include "firebird/TConexaoFb.h"
#include "settings/TListaSenhas.h"
#include "settings/TParametros.h"

TAberturaConexao::TAberturaConexao(const TParametros& configuracao, QString pastaPrograma)
    : m_configuracao(configuracao)
    , m_pastaPrograma(std::move(pastaPrograma))
{
}

QString TAberturaConexao::arquivoSenhas() const
{
    return TListaSenhas::arquivoPadrao(m_pastaPrograma);
}

QString TAberturaConexao::arquivoCliente() const
{
    return m_pastaPrograma + u'/' + TClienteFb::nomeArquivo();
}

TParametrosConexao TAberturaConexao::parametros(QStringList* avisos) const
{
    TParametrosConexao p;
    p.banco = m_configuracao.PATH;
    TListaSenhas::TLida lida = TListaSenhas::Ler(m_configuracao.CHAVE, arquivoSenhas());
    p.senha = std::move(lida.senha);
    // Appended to what the caller's list already holds; a null pointer drops the warnings.
    if (avisos)
        *avisos << lida.avisos;
    return p;
}

void TAberturaConexao::carregarCliente() const
{
    TClienteFb::carregar(m_pastaPrograma);
}

std::unique_ptr<TConexaoFb> TAberturaConexao::conectar(const TParametrosConexao& parametros) const
{
    // The caught error is passed along as the cause, which keeps its codes and its lost-connection
    // flag available in falha().
    try {
        return parametros.abrir();
    } catch (const TErro& e) {
        throw TErroConexao(QStringLiteral("Não foi possível conectar ao banco de dados %1:\n%2\n"
                                          "Verifique PATH e CHAVE na seção [BANCO_DADOS] do arquivo %3.")
                               .arg(m_configuracao.PATH, e.texto(), m_configuracao.arquivo()),
            e);
    }
}

TAberturaConexao::TAberta TAberturaConexao::abrir(
    const std::function<void(const QString& arquivoCliente)>& clienteCarregado) const
{
    TAberta aberta;
    aberta.parametros = parametros(&aberta.avisos);
    carregarCliente();
    // Called before attaching, so the caller learns which library was loaded even when the
    // attachment then fails.
    if (clienteCarregado)
        clienteCarregado(arquivoCliente());
    aberta.conexao = conectar(aberta.parametros);
    // Every later attachment (the worker's, a reconnect) attaches once, in the set chosen here.
    aberta.parametros.conjunto = aberta.conexao->conjuntoAnexo();
    return aberta;
}
