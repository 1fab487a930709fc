#pragma once

#include "core/TDataHora.h"
#include "dashboard/TDiaDoServidor.h"
#include "dashboard/TIdadeDados.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>

class TDespertador;
class TTemporizador;

/// How old the dashboard's data are, on the monotonic clock that every part of the dashboard reads (tests set
/// it): the amber band's rule fed with the refreshes, the server's day as time goes on, the timer that asks
/// again every 15 seconds of the clock, and an alarm for the moment the rule names, so that the band turns
/// amber then and not at the next refresh's end.
class TIdadePainel : public QObject
{
    Q_OBJECT
public:
    /// `msPorSegundo`: the clock's milliseconds per second of the timer (tests make seconds short).
    explicit TIdadePainel(int msPorSegundo, QObject* parent = nullptr);

    qint64 relogioMs() const { return m_relogioDeTeste ? m_relogioDeTeste() : m_relogio.elapsed(); }
    void definirRelogio(std::function<qint64()> relogio) { m_relogioDeTeste = std::move(relogio); }

    TIdadeDados& dados() { return m_idadeDados; }
    const TIdadeDados& dados() const { return m_idadeDados; }
    /// The server said `carimbo` at the monotonic moment `agoraMs`.
    void ancorarDia(TDataHora carimbo, qint64 agoraMs) { m_diaServidor.ancorar(carimbo, agoraMs); }
    /// The server's day now; empty before the first good refresh.
    TDataHora hoje() const { return m_diaServidor.hoje(relogioMs()); }

    /// Decides again whether the data are old, for the refresh interval in effect (0: none), and arms the
    /// alarm for the moment they turn old if no refresh succeeds before.
    bool reavaliar(qint64 intervaloMs);
    bool antigos() const { return m_antigos; }

    void ligar(bool ligado);

    /// Tests put their own alarm in place of the timer's (the panel takes it).
    void definirDespertador(TDespertador* despertador);
    const TDespertador& despertador() const { return *m_despertador; }

signals:
    /// Time to decide again.
    void tique();

private:
    QElapsedTimer m_relogio;
    std::function<qint64()> m_relogioDeTeste;
    TIdadeDados m_idadeDados;
    TDiaDoServidor m_diaServidor;
    TTemporizador* m_tmIdade = nullptr;
    TDespertador* m_despertador = nullptr;
    bool m_ligado = false;
    bool m_antigos = false;
};
