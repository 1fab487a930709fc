/*
 * Asks the desktop's screen saver service over D-Bus to stay off, and keeps the cookie it answers
 * with, which is needed to release the inhibition. m_desejada holds what the caller wants,
 * m_aguardando a request still unanswered and m_cookie a granted one. Because answers arrive
 * later, recebida compares the wish with the result, and donoMudou starts over when the service
 * changes hands.
 */
#include "TInibicaoDescanso.h"

#include "core/Registro.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {
const QString servico = QStringLiteral("org.freedesktop.ScreenSaver");
const QString caminho = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage chamada(const QString& metodo)
{
    return QDBusMessage::createMethodCall(servico, caminho, servico, metodo);
}
} // namespace

TInibicaoDescanso::TInibicaoDescanso(QDBusConnection barramento, QObject* parent)
    : QObject(parent)
    , m_barramento(std::move(barramento))
    , m_vigia(new QDBusServiceWatcher(servico, m_barramento, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_vigia, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& novo) { donoMudou(novo); });
}

TInibicaoDescanso::~TInibicaoDescanso()
{
    liberar();
}

void TInibicaoDescanso::inibir()
{
    // Recorded before any early return, so that a service appearing later is asked by donoMudou.
    m_desejada = true;
    // One request at a time: inibir, liberar and inibir again before the answer send a single
    // Inhibit, and its cookie is kept.
    if (m_cookie || m_aguardando)
        return;
    if (!m_barramento.isConnected()) {
        avisarUmaVez(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage pedido = chamada(QStringLiteral("Inhibit"));
    pedido << QStringLiteral("Varquelin") << QStringLiteral("Painel de produção na tela");
    m_aguardando = true;
    auto* espera = new QDBusPendingCallWatcher(m_barramento.asyncCall(pedido), this);
    // The owner's number is captured at the time of asking, for recebida to compare with the
    // current one.
    connect(espera, &QDBusPendingCallWatcher::finished, this,
        [this, dono = m_dono](QDBusPendingCallWatcher* chamada) { recebida(chamada, dono); });
}

void TInibicaoDescanso::liberar()
{
    m_desejada = false;
    // With a request still unanswered there is no cookie to give back yet; recebida releases it on
    // arrival.
    if (!m_cookie)
        return;
    QDBusMessage pedido = chamada(QStringLiteral("UnInhibit"));
    pedido << *m_cookie;
    // Cleared at once, so the destructor does not release the same cookie twice.
    m_cookie.reset();
    // No answer is needed; the message leaves even when the program is on its way out.
    m_barramento.send(pedido);
    qCInfo(lcApp) << "screen saver inhibition released";
}

void TInibicaoDescanso::recebida(QDBusPendingCallWatcher* espera, quint64 dono)
{
    espera->deleteLater();
    // m_aguardando stays as it is here: donoMudou has already reset it, and it may now stand for a
    // request to the new owner.
    if (dono != m_dono)
        return;
    // Cleared on a refusal too, so that a later inibir can ask again.
    m_aguardando = false;
    const QDBusPendingReply<uint> resposta = *espera;
    if (resposta.isError()) {
        avisarUmaVez(resposta.error().name() + QStringLiteral(": ") + resposta.error().message());
        emit respondido(false);
        return;
    }
    m_cookie = resposta.value();
    qCInfo(lcApp) << "screen saver inhibited through" << servico;
    emit respondido(true);
    // Let go in the meantime (the night began while the service was answering).
    if (!m_desejada)
        liberar();
}

void TInibicaoDescanso::donoMudou(const QString& novo)
{
    // The cookie was the old owner's: letting it go at the new one could free someone else's inhibition.
    ++m_dono;
    m_cookie.reset();
    m_aguardando = false;
    // An empty name means the service has gone; the wish stays, and the next owner is asked.
    if (novo.isEmpty() || !m_desejada)
        return;
    qCInfo(lcApp) << "screen saver service" << servico << "appeared or restarted; asking again";
    inibir();
}

void TInibicaoDescanso::avisarUmaVez(const QString& motivo)
{
    // exchange returns the old value: false the first time, true from then on, so later reasons
    // are not logged.
    if (std::exchange(m_avisado, true))
        return;
    qCInfo(lcApp).noquote() << QStringLiteral(
        "no desktop screen saver to hold off (%1); the session itself must not blank the screen")
                                   .arg(Registro::umaLinha(motivo));
}
