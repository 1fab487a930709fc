/*
 * Copies what the main window shows into m_estado and hands it to the HTTP server. The window's
 * signals and a one-second timer drive it: a finished refresh updates counters, times and, if the
 * server runs, the sectors; publicarEstado() then fills in the rest and publishes. The timer
 * starts only after iniciar() succeeds.
 */
#include "TEspelhoJanela.h"

#include "dashboard/TRelatorErros.h"
#include "gui/TfrmPrincipal.h"
#include "settings/TParametros.h"
#include "web/RelogioWeb.h"

#include <QLabel>
#include <algorithm>

TEspelhoJanela::TEspelhoJanela(TfrmPrincipal& janela, QString modo, int msPorSegundo)
    : m_janela(janela)
    , m_msPorSegundo(msPorSegundo)
{
    m_estado.modo = std::move(modo);
    m_estado.inicioMs = RelogioWeb::agoraMs();
    connect(&janela, &TfrmPrincipal::refreshTerminado, this, &TEspelhoJanela::aoTerminarRefresh);
    // A start-up that fails (the database down at boot) is a failed refresh to whoever watches the counters.
    connect(&janela, &TfrmPrincipal::inicioFalhou, this, [this] { aoTerminarRefresh(false); });
    connect(&janela, &TfrmPrincipal::paginaExibida, this, [this] {
        m_estado.trocaPaginaMs = RelogioWeb::agoraMs();
        publicarEstado();
    });
    connect(&m_relogio, &QTimer::timeout, this, &TEspelhoJanela::publicarEstado);
    m_relogio.setInterval(1000);
}

std::optional<QString> TEspelhoJanela::iniciar(
    const QHostAddress& endereco, quint16 porta, TServidorHttp::Limites limites)
{
    // Published before the server starts, so that a state is there for the first request.
    publicarEstado();
    auto erro = m_servidor.iniciar(endereco, porta, limites);
    if (!erro)
        m_relogio.start();
    return erro;
}

void TEspelhoJanela::aoTerminarRefresh(bool sucesso)
{
    if (sucesso) {
        ++m_estado.atualizacoesBoas;
        // Two clocks for one refresh: the monotonic one for ages, the window's date for display.
        m_estado.ultimaBoaMs = RelogioWeb::agoraMs();
        m_estado.ultimaBoa = m_janela.ultimaAtualizacao();
        m_estado.duracaoUltimaMs = m_janela.duracaoUltimaMs();
        m_estado.comandosUltima = m_janela.comandosUltima();
        if (m_servidor.ativo()) {
            // A copy of the vector only: the texts inside are shared, not duplicated.
            const TRotacaoSetores& instantaneo = m_janela.cdsProducao();
            m_servidor.publicarSetores(instantaneo.setores(), instantaneo.DataReferencia(), m_estado.ultimaBoa,
                m_janela.textoStatus()->text());
        }
    } else {
        // Only the counter changes: the last good time, duration and command count stay, so the
        // age goes on growing.
        ++m_estado.atualizacoesFalhas;
    }
    publicarEstado();
}

void TEspelhoJanela::publicarEstado()
{
    if (const TParametros* c = m_janela.Configuracao()) {
        const auto ms = [this](int segundos) {
            // Clamping comes before the product, which is 64-bit: with 1000 ms per second, 30
            // gives 30000 and -5 gives 0.
            return std::clamp<qint64>(segundos, 0, TParametros::segundosMaximos) * m_msPorSegundo;
        };
        m_estado.intervaloConsultaMs = ms(c->TEMPO_ATUALIZACAO_CONSULTA);
        m_estado.intervaloPaginaMs = ms(c->TEMPO_ATUALIZACAO);
    }
    m_estado.ultimoErro = m_janela.Erros().textoAtual();
    m_estado.repeticoesErro = m_janela.Erros().repeticoes();
    m_estado.refreshEmCurso = m_janela.refreshEmCurso();
    const TfrmPrincipal::PosicaoExibida p = m_janela.posicaoExibida();
    const auto& setores = m_janela.cdsProducao().setores();
    m_estado.setor = p.setor;
    // The position and the sector list are read separately; an index outside the list gives an
    // empty code instead of a read past its end.
    m_estado.codigoSetor = p.setor >= 0 && p.setor < int(setores.size()) ? setores[size_t(p.setor)].SETOR : QString();
    m_estado.tela = p.tela;
    m_estado.telas = p.telas;
    m_servidor.publicarEstado(m_estado);
}
