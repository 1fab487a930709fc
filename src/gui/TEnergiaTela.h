#pragma once

#include "gui/TDecisaoEnergia.h"
#include "gui/TDpmsX11.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class TCoberturaPreta;
class TInibicaoDescanso;
class QWidget;

/// Keeps the screen awake while the board runs and, with HORARIO, off outside those hours: the desktop's
/// screen saver is held off for the whole run (let go at night, the desktop would blank and lock the screen,
/// and nothing would unlock it in the morning); outside the hours the monitor sleeps (DPMS on X11) and the
/// window is covered in black, so that a screen without DPMS shows no still picture either. Refreshes are
/// not its business and go on behind the cover.
///
/// At night a key wakes the board for a while (acordarComTecla); any other input that wakes the monitor
/// (a mouse moved) is undone at the next reading of the clock.
///
/// The clock is read again at each start and end of the hours and at least once a minute, so a PC clock that
/// jumps never leaves the screen off during the hours.
class TEnergiaTela : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TEnergiaTela)
public:
    /// The hours as the settings give them now (none: always on).
    using FonteHorario = std::function<std::optional<TFaixaHorario>()>;
    using Relogio = std::function<QDateTime()>;

    /// Covers `janela` while off; the sheet is the window's child.
    TEnergiaTela(QWidget& janela, FonteHorario horario, QDBusConnection barramento = QDBusConnection::sessionBus(),
        QObject* parent = nullptr);
    /// Lets the inhibition go and wakes the monitor it put to sleep.
    ~TEnergiaTela() override;

    /// Started within the hours, it also wakes a monitor that a run killed at night left asleep.
    void comecar();
    /// For good, at the program's end: the screen on, nothing inhibited, no more readings of the clock.
    void parar();

    /// A key: outside the hours the screen comes on until `msAcordada` after the last key. true when the key
    /// only woke it, and the board should not act on it: nobody saw the page it would act on.
    bool acordarComTecla(qint64 msAcordada);

    bool ligada() const { return m_ligada; }
    QWidget* cobertura() const;
    TInibicaoDescanso& inibicao() const { return *m_inibicao; }
    /// When the clock is read next, in milliseconds from the last reading (for tests).
    int msAteLerDeNovo() const { return m_leitura.interval(); }
    /// Tests give the time of day, and read it more often than once a minute.
    void definirRelogio(Relogio relogio) { m_relogio = std::move(relogio); }
    void definirLeituraMaxima(qint64 ms) { m_msMaximo = ms; }
    /// Tests stand in for the monitor.
    void definirDpms(std::unique_ptr<TDpmsX11> dpms) { m_dpms = std::move(dpms); }

public slots:
    /// Reads the clock and the hours, turns the screen on or off when they say so, and plans the next reading.
    void verificar();

signals:
    void ligadaMudou(bool ligada);

private:
    void ligar();
    void desligar();
    /// At night, a monitor that input woke goes back to sleep.
    void manterMonitorDesligado();

    FonteHorario m_horario;
    Relogio m_relogio = [] { return QDateTime::currentDateTime(); };
    qint64 m_msMaximo = TDecisaoEnergia::msMaximoEntreLeituras;
    std::unique_ptr<TInibicaoDescanso> m_inibicao;
    std::unique_ptr<TDpmsX11> m_dpms = std::make_unique<TDpmsX11>();
    QPointer<TCoberturaPreta> m_cobertura;
    QTimer m_leitura;
    /// Runs while a key keeps the screen on at night.
    QTimer m_acordada;
    bool m_ligada = true;
    bool m_ativa = false;
};
