/*
 * Switches the screen on and off by the hours, and holds the desktop's screen saver off from
 * comecar to parar. Each reading of the clock in verificar compares the wanted state with
 * m_ligada, acts on a difference and starts the timer for the next reading. A key outside the
 * hours starts m_acordada, which counts as a reason to be on until it runs out and calls verificar
 * again.
 */
#include "TEnergiaTela.h"

#include "core/Registro.h"
#include "gui/TCoberturaPreta.h"
#include "gui/TInibicaoDescanso.h"

#include <algorithm>
#include <limits>

TEnergiaTela::TEnergiaTela(QWidget& janela, FonteHorario horario, QDBusConnection barramento, QObject* parent)
    : QObject(parent)
    , m_horario(std::move(horario))
    , m_inibicao(std::make_unique<TInibicaoDescanso>(std::move(barramento)))
    , m_cobertura(new TCoberturaPreta(janela))
{
    m_leitura.setSingleShot(true);
    // A coarse timer may fire early by a twentieth of its interval: seconds before the hour.
    m_leitura.setTimerType(Qt::PreciseTimer);
    connect(&m_leitura, &QTimer::timeout, this, &TEnergiaTela::verificar);
    m_acordada.setSingleShot(true);
    connect(&m_acordada, &QTimer::timeout, this, &TEnergiaTela::verificar);
}

TEnergiaTela::~TEnergiaTela()
{
    parar();
}

QWidget* TEnergiaTela::cobertura() const
{
    return m_cobertura;
}

void TEnergiaTela::comecar()
{
    m_ativa = true;
    m_inibicao->inibir();
    verificar();
    // verificar does nothing to the monitor when the state is already on, as it is at the start,
    // hence the direct call.
    if (m_ligada && m_dpms->ligar())
        qCInfo(lcApp) << "monitor woken through DPMS at start";
}

void TEnergiaTela::parar()
{
    m_ativa = false;
    // Both timers stop before the screen comes on, so no later reading turns it off again.
    m_leitura.stop();
    m_acordada.stop();
    ligar();
    m_inibicao->liberar();
}

bool TEnergiaTela::acordarComTecla(qint64 msAcordada)
{
    // Within the hours a key has nothing to wake or prolong, and the board acts on it.
    if (!m_ativa || (m_ligada && !m_acordada.isActive()))
        return false;
    m_acordada.start(int(std::clamp<qint64>(msAcordada, 1, std::numeric_limits<int>::max())));
    // The screen was already lit by an earlier key: this one only extends the time, and the board
    // acts on it.
    if (m_ligada)
        return false;
    qCInfo(lcApp) << "screen woken by a key outside the hours";
    ligar();
    emit ligadaMudou(m_ligada);
    return true;
}

void TEnergiaTela::verificar()
{
    if (!m_ativa)
        return;
    const TDecisaoEnergia decisao = TDecisaoEnergia::decidir(m_horario(), m_relogio(), m_msMaximo);
    // Once the hours begin they keep the screen on by themselves; a timer left running would make
    // keys go on extending it.
    if (decisao.Ligada)
        m_acordada.stop();
    // A single-shot timer is no longer active when its timeout arrives, so the reading it causes
    // can turn the screen off.
    const bool ligada = decisao.Ligada || m_acordada.isActive();
    if (ligada != m_ligada) {
        if (ligada)
            ligar();
        else
            desligar();
        emit ligadaMudou(m_ligada);
    } else if (!ligada) {
        manterMonitorDesligado();
    }
    m_leitura.start(int(decisao.MsAteLerDeNovo));
}

void TEnergiaTela::ligar()
{
    if (m_ligada)
        return;
    // Set first, with the guard above, so that a second call, such as parar from the destructor,
    // does nothing.
    m_ligada = true;
    if (m_cobertura)
        m_cobertura->hide();
    const bool dpms = m_dpms->ligar();
    qCInfo(lcApp).noquote() << (dpms ? QStringLiteral("screen on (monitor woken through DPMS)")
                                     : QStringLiteral("screen on"));
}

void TEnergiaTela::desligar()
{
    m_ligada = false;
    if (m_cobertura) {
        m_cobertura->show();
        // The cover ignores stacking changes while hidden, so it must be raised when shown.
        m_cobertura->raise();
    }
    const bool dpms = m_dpms->desligar();
    qCInfo(lcApp).noquote() << QStringLiteral("screen off outside the hours (%1)")
                                   .arg(dpms ? QStringLiteral("monitor asleep through DPMS")
                                             : QStringLiteral("black window; no DPMS here"));
}

void TEnergiaTela::manterMonitorDesligado()
{
    // No answer about the monitor counts as asleep: without DPMS there is nothing to send back to
    // sleep.
    if (m_dpms->acordado().value_or(false))
        m_dpms->desligar();
}
