/*
 * Takes the dashboard from a settings file to a known server date. The steps build on each other:
 * lerConfiguracao() checks the settings, conectar() opens a connection from them, and
 * lerDataServidor() uses that connection up. What outlives the steps is the settings and the
 * connection parameters, until descartar() drops the latter for another try.
 */
#include "TInicioPainel.h"

#include "core/TErro.h"
#include "dashboard/ExplicarFalha.h"
#include "dashboard/TRegistroEstado.h"
#include "dashboard/TTemposPainel.h"
#include "engine/DataServidor.h"
#include "engine/TAberturaConexao.h"
#include "firebird/TConexaoFb.h"
#include "pages/TTipoLinha.h"
#include "settings/TListaSenhas.h"
#include "settings/TParametros.h"

#include <algorithm>
#include <utility>

TInicioPainel::TInicioPainel(const TOpcoesPrograma& opcoes, TRegistroEstado& registro)
    : m_opcoes(opcoes)
    , m_registro(registro)
    , m_configuracao(std::make_unique<TParametros>(m_opcoes.arquivoConfiguracao))
{
}

TInicioPainel::~TInicioPainel() = default;

void TInicioPainel::lerConfiguracao()
{
    // The flag is cleared even when a check below throws, so the next try reads the file again.
    if (!std::exchange(m_configuracaoNova, false))
        m_configuracao = std::make_unique<TParametros>(m_opcoes.arquivoConfiguracao);
    if (!m_configuracao->ErroDoArquivo().isEmpty())
        throw TErro(m_configuracao->ErroDoArquivo());
    // Set before the source is checked, so the chosen contrast holds even when that check throws.
    TTiposLinha::definirContraste(m_configuracao->CONTRASTE_ALTO ? TContraste::Alto : TContraste::Normal);
    // A source that cannot be followed is no reason to query the database in its place.
    if (!m_configuracao->ErroFonte().isEmpty())
        throw TErro(m_configuracao->ErroFonte());
    m_registro.configuracao(*m_configuracao, TListaSenhas::arquivoPadrao(m_opcoes.pastaPrograma));
}

void TInicioPainel::conectar()
{
    // The previous connection goes before the new one opens, so the two never exist side by side;
    // if opening throws, none is left.
    m_sqlCon.reset();
    TAberturaConexao::TAberta aberta
        = TAberturaConexao(*m_configuracao, m_opcoes.pastaPrograma).abrir([this](const QString& arquivo) {
              m_registro.bibliotecaCliente(arquivo);
          });
    m_sqlCon = std::move(aberta.conexao);
    m_registro.motorBanco(m_sqlCon->servidor().descricao());
    m_registro.conjuntoAnexo(m_sqlCon->descricaoConjunto());
    // Stored last, once the calls that may throw are done.
    m_parametrosConexao = std::move(aberta.parametros);
}

TDataHora TInicioPainel::lerDataServidor()
{
    const TDataHora data = LerCarimboServidor(*m_sqlCon).semHora();
    // A second call needs a new conectar() first, since the pointer is null from here on. If the
    // read throws, the connection stays until descartar().
    m_sqlCon.reset();
    return data;
}

void TInicioPainel::descartar()
{
    // The settings stay, so explicar() and avisos() still work after a failed start-up.
    m_iniciado = false;
    m_parametrosConexao.reset();
    m_sqlCon.reset();
}

QString TInicioPainel::avisos() const
{
    return m_configuracao->Avisos().join(u'\n');
}

QString TInicioPainel::explicar(const TFalha& falha) const
{
    return ExplicarFalha(falha, m_configuracao->PATH, m_configuracao->arquivo());
}

QString TInicioPainel::explicarEmPublico(const TFalha& falha)
{
    return ExplicarFalhaEmPublico(falha);
}

qint64 TInicioPainel::intervaloMs(int segundos) const
{
    return TTemposPainel::segundosEmMs(segundos, m_opcoes.msPorSegundo);
}
