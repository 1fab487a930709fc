#include "TConducaoRotacao.h"

#include "dashboard/TIdadePainel.h"
#include "dashboard/TInicioPainel.h"
#include "dashboard/TRelatorErros.h"
#include "dashboard/TTemporizador.h"
#include "settings/TParametros.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <optional>

TConducaoRotacao::TConducaoRotacao(const TInicioPainel& inicio, TRelatorErros& erros, const TIdadePainel& idade,
    std::function<void()> antesDoPasso, QObject* parent)
    : QObject(parent)
    , m_inicio(inicio)
    , m_erros(erros)
    , m_idade(idade)
    , m_antesDoPasso(std::move(antesDoPasso))
{
    m_tmTempo = new TTemporizador(this);
    m_tmTempo->setInterval(1);
    connect(m_tmTempo, &TTemporizador::timeout, this, &TConducaoRotacao::tmTempoTimer);
    m_adiantamento.setMaxThreadCount(1);
    m_adiantamento.setObjectName(QStringLiteral("varquelin_adiantamento"));
    m_tmPausa = new TTemporizador(this);
    connect(m_tmPausa, &TTemporizador::timeout, this, [this] { m_erros.protegido([this] { acompanharPausa(); }); });
}

QString TConducaoRotacao::MensagemSemPendencias(const QString& setores)
{
    const QString lista = setores.simplified();
    if (lista.isEmpty())
        return QStringLiteral("Nenhuma produção pendente no período.");
    return QStringLiteral("Nenhuma produção pendente no período para os setores %1.").arg(lista);
}

qint64 TConducaoRotacao::relogioMs() const
{
    return m_idade.relogioMs();
}

void TConducaoRotacao::parar()
{
    m_tmPausa->setEnabled(false);
    m_tmTempo->setEnabled(false);
}

TConducaoRotacao::~TConducaoRotacao()
{
    m_adiantamento.clear();
    m_adiantamento.waitForDone();
}

void TConducaoRotacao::exibir(const TTelaSetor& tela)
{
    m_exibindoVazio = false;
    m_posicaoExibida = { tela.Setor, tela.Tela, tela.Telas };
    emit telaExibida(tela);
    adiantarSeguinte(tela);
}

void TConducaoRotacao::adiantarSeguinte(const TTelaSetor& tela)
{
    if (tela.Setor == m_setorAdiantado && m_cdsProducao.paginas().get() == m_paginasAdiantadas)
        return;
    m_setorAdiantado = tela.Setor;
    m_paginasAdiantadas = m_cdsProducao.paginas().get();
    // A copy turns to the next page: its build lands in the shared pages. A page that cannot be built keeps
    // its error there, for this thread to report when it shows it.
    m_adiantamento.start([rotacao = m_cdsProducao, area = m_area]() mutable {
        try {
            rotacao.SetorSeguinte(area);
        } catch (const std::exception&) {
        }
    });
}

void TConducaoRotacao::exibirVazio()
{
    m_exibindoVazio = true;
    m_posicaoExibida = {};
    // No page is left to hold: the rotation takes the first page of the data that come back.
    if (pausado()) {
        m_pausa.soltar();
        acompanharPausa();
    }
    emit semPendencias(MensagemSemPendencias(m_inicio.configuracao().SETORES));
}

void TConducaoRotacao::exibirAtual()
{
    if (const std::optional<TTelaSetor> tela = m_cdsProducao.Atual(m_area))
        exibir(*tela);
}

void TConducaoRotacao::reexibir()
{
    if (m_inicio.configuracaoNova())
        return;
    if (m_cdsProducao.vazia()) {
        if (m_exibindoVazio)
            exibirVazio();
        return;
    }
    exibirAtual();
}

void TConducaoRotacao::mostrarDados()
{
    // A page that cannot be built is reported; the data are loaded all the same.
    m_erros.protegido([this] {
        if (m_cdsProducao.vazia())
            exibirVazio();
        else
            exibirAtual();
    });
    // Running, it keeps its pace; after the first load (or a tick that failed) it starts: the first
    // tick comes at once.
    if (!m_tmTempo->enabled())
        m_tmTempo->setEnabled(true);
}

void TConducaoRotacao::tmTempoTimer()
{
    m_erros.protegido([this] {
        m_tmTempo->setInterval(m_inicio.intervaloMs(m_inicio.configuracao().TEMPO_ATUALIZACAO));
        m_tmTempo->setEnabled(false);
        m_antesDoPasso();
        // A held page stays; the tick only keeps the pace.
        const std::optional<TTelaSetor> tela = pausado() ? std::optional<TTelaSetor>() : m_cdsProducao.Avancar(m_area);
        if (tela)
            exibir(*tela);
        m_tmTempo->setEnabled(true);
        if (tela)
            emit paginaExibida();
    });
}

bool TConducaoRotacao::pausado() const
{
    return m_pausa.segurando(relogioMs());
}

void TConducaoRotacao::tecla(TTecla tecla, int digito)
{
    m_erros.protegido([&] {
        // Before the first page, or while nothing is pending, there is no page to hold or step from: a hold
        // would only keep the first page of the data that come off the screen.
        if (!pausado() && m_posicaoExibida.tela < 1)
            return;
        const TPedidoRotacao pedido = m_pausa.tecla(tecla, relogioMs(), digito);
        if (moverPorTecla(pedido) && pedido.movimento == TPedidoRotacao::Movimento::IrParaSetor)
            m_pausa.segurar(relogioMs());
        // A release (Space, Home) ends the hold here: the rotation goes on from the page on screen.
        acompanharPausa();
    });
}

bool TConducaoRotacao::moverPorTecla(const TPedidoRotacao& pedido)
{
    using M = TPedidoRotacao::Movimento;
    // Nothing on screen to step from: no start-up yet, or nothing pending.
    if (pedido.movimento == M::Nenhum || m_inicio.configuracaoNova() || m_cdsProducao.vazia())
        return false;
    std::optional<TTelaSetor> tela;
    switch (pedido.movimento) {
    case M::TelaSeguinte:
        tela = m_cdsProducao.Avancar(m_area);
        break;
    case M::TelaAnterior:
        tela = m_cdsProducao.Recuar(m_area);
        break;
    case M::SetorSeguinte:
        tela = m_cdsProducao.SetorSeguinte(m_area);
        break;
    case M::SetorAnterior:
        tela = m_cdsProducao.SetorAnterior(m_area);
        break;
    case M::IrParaSetor:
        tela = m_cdsProducao.IrPara(pedido.codigo, m_area);
        break;
    case M::Nenhum:
        break;
    }
    if (!tela)
        return false;
    exibir(*tela);
    emit paginaExibida();
    return true;
}

void TConducaoRotacao::acompanharPausa()
{
    const qint64 agora = relogioMs();
    QString texto;
    m_tmPausa->setEnabled(false);
    if (m_pausa.segurando(agora)) {
        const qint64 fim = m_pausa.fimMs();
        if (fim < 0) {
            texto = QStringLiteral("Pausado: tecle Home ou Espaço para voltar à rotação");
        } else {
            const QDateTime volta = QDateTime::currentDateTime().addMSecs(fim - agora);
            texto = QStringLiteral("Pausado: a rotação volta sozinha às %1")
                        .arg(QLocale().toString(volta.time(), QLocale::ShortFormat));
            m_tmPausa->setInterval(std::max<qint64>(1, fim - agora));
            m_tmPausa->setEnabled(true);
        }
    } else if (!m_textoPausa.isEmpty()) {
        terminarPausa();
    }
    if (texto != m_textoPausa) {
        m_textoPausa = texto;
        emit pausaMudou();
    }
}

void TConducaoRotacao::terminarPausa()
{
    // The time is up: the rotation goes on from the page on screen, a whole interval on.
    m_pausa.soltar();
    m_tmTempo->setEnabled(false);
    m_tmTempo->setEnabled(m_inicio.iniciado() && !m_cdsProducao.vazia());
}
