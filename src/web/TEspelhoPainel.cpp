#include "TEspelhoPainel.h"

#include "dashboard/TPainel.h"
#include "dashboard/TRelatorErros.h"
#include "web/RelogioWeb.h"
#include "web/RespostasMovimento.h"

#include <algorithm>

TEspelhoPainel::TEspelhoPainel(TPainel& painel, QString modo)
    : m_painel(painel)
{
    m_estado.modo = std::move(modo);
    m_estado.inicioMs = RelogioWeb::agoraMs();
    connect(&painel, &TPainel::refreshTerminado, this, &TEspelhoPainel::aoTerminarRefresh);
    // A start-up that fails (the database down at boot) is a failed refresh to whoever watches the counters.
    connect(&painel, &TPainel::inicioFalhou, this, [this] { aoTerminarRefresh(false); });
    connect(&painel, &TPainel::paginaExibida, this, [this] {
        m_estado.trocaPaginaMs = RelogioWeb::agoraMs();
        publicarEstado();
    });
    // Past midnight yesterday's rows are overdue on the screen at once; the browsers' pages follow.
    connect(&painel, &TPainel::diaMudou, this, &TEspelhoPainel::publicarSetores);
    // A hold that starts or ends reaches the browsers at once, not on the next second.
    connect(&painel, &TPainel::statusMudou, this, &TEspelhoPainel::publicarEstado);
    connect(&painel, &TPainel::movimentoMudou, this, [this] {
        m_estado.movimento = m_painel.movimento();
        m_estado.movimentoJson = RespostasMovimento::json(m_estado.movimento.get());
        ++m_estado.numeroMovimento;
        publicarEstado();
    });
    connect(&m_relogio, &QTimer::timeout, this, &TEspelhoPainel::publicarEstado);
    m_relogio.setInterval(1000);
    connect(&painel, &TPainel::andonMudou, this, [this] {
        m_estado.andon = m_painel.andon();
        publicarEstado();
    });
}

std::optional<QString> TEspelhoPainel::iniciar(
    const QHostAddress& endereco, quint16 porta, TServidorHttp::Limites limites)
{
    publicarEstado();
    auto erro = m_servidor.iniciar(endereco, porta, limites);
    if (!erro)
        m_relogio.start();
    return erro;
}

void TEspelhoPainel::aoTerminarRefresh(bool sucesso)
{
    if (sucesso) {
        ++m_estado.atualizacoesBoas;
        m_estado.ultimaBoaMs = RelogioWeb::agoraMs();
        m_estado.ultimaBoa = m_painel.ultimaAtualizacao();
        m_estado.duracaoUltimaMs = m_painel.duracaoUltimaMs();
        m_estado.comandosUltima = m_painel.comandosUltima();
        publicarSetores();
    } else {
        ++m_estado.atualizacoesFalhas;
    }
    publicarEstado();
}

void TEspelhoPainel::publicarSetores()
{
    if (!m_servidor.ativo())
        return;
    // A follower told that its source's result is unchanged keeps its snapshot: nothing new to publish, and
    // the instances that follow it keep their tag.
    const auto paginas = m_painel.cdsProducao().paginas();
    if (paginas == m_publicadas)
        return;
    m_publicadas = paginas;
    // The rotation's own pages: each is built once, for the window and the browsers alike.
    TResultadoPublicado resultado;
    resultado.datas = m_painel.datasResultado();
    resultado.leitura.duracaoMs = m_painel.idadeDados().ultimaDuracao();
    resultado.leitura.intervaloMs = m_painel.intervaloIdadeMs();
    // As old as the dashboard counts them: a follower that is itself followed passes its source's age on.
    const qint64 agora = m_painel.relogioMs();
    const qint64 idade = std::max<qint64>(0, agora - m_painel.idadeDados().ultimoSucesso().value_or(agora));
    resultado.lidoMs = RelogioWeb::agoraMs() - idade;
    m_servidor.publicarPaginas(paginas, m_estado.ultimaBoa, m_painel.textoPeriodo(), std::move(resultado));
}

void TEspelhoPainel::publicarEstado()
{
    const TTemposPainel tempos = m_painel.tempos();
    // Before a start-up the intervals published stay as they were.
    if (tempos.lidos) {
        m_estado.intervaloConsultaMs = tempos.consultaMs;
        m_estado.intervaloPaginaMs = tempos.paginaMs;
    }
    if (const TParametros* c = m_painel.Configuracao()) {
        m_estado.distancia = c->DISTANCIA;
        m_estado.polegadas = c->POLEGADAS;
    }
    m_estado.arquivoHistorico = m_painel.historico() ? m_painel.historico()->caminho() : QString();
    // Anyone on the network reads it: the screen's words without paths or names (the log keeps them).
    m_estado.ultimoErro = m_painel.Erros().textoPublico();
    m_estado.repeticoesErro = m_painel.Erros().repeticoes();
    m_estado.refreshEmCurso = m_painel.refreshEmCurso();
    const TPainel::PosicaoExibida p = m_painel.posicaoExibida();
    const auto& setores = m_painel.cdsProducao().setores();
    m_estado.setor = p.setor;
    m_estado.codigoSetor = p.setor >= 0 && p.setor < int(setores.size()) ? setores[size_t(p.setor)].SETOR : QString();
    m_estado.tela = p.tela;
    m_estado.telas = p.telas;
    // The summary is shown as a screenful of no sector.
    m_estado.resumo = p.setor == -1 && p.tela >= 1;
    m_estado.comResumo = m_painel.cdsProducao().comResumo();
    m_estado.pausado = m_painel.pausado();
    m_estado.textoPausa = m_painel.textoPausa();
    m_estado.minutosPausa = tempos.minutosPausa;
    m_estado.pausaMs = tempos.pausaMs;
    m_servidor.publicarEstado(m_estado);
}
