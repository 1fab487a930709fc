#pragma once

#include "history/TRegistroHistorico.h"
#include "pages/TMovimentoResumo.h"

#include <QDateTime>
#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

class TBancoHistorico;
class TInstantaneoPaginas;

/// The history of good refreshes, written on a thread of its own: `registrar` only queues, so neither the
/// window's thread nor a refresh ever waits for the file. What goes wrong (the file cannot be opened, is
/// on a full disk, was damaged and moved aside) comes back as `aviso`, on the thread that made this object.
///
/// Made and destroyed on one thread. The destructor lets the queued writes finish (each is one short
/// transaction) and closes the file.
class THistorico : public QObject
{
    Q_OBJECT
public:
    /// Refreshes waiting for a slow disk beyond this are dropped, with a warning, so that they hold no memory.
    static constexpr int pendentesMaximos = 8;

    /// `somenteLeitura`: nothing is recorded (a one-off export reads the screens' history, adds nothing).
    THistorico(QString caminho, int dias, QObject* parent = nullptr, bool somenteLeitura = false);
    ~THistorico() override;

    const QString& caminho() const { return m_caminho; }
    /// The refresh of `paginas` at `hora`: its summary (built on the history's thread when no face has built
    /// it yet) goes to the file.
    void registrar(QDateTime hora, std::shared_ptr<const TInstantaneoPaginas> paginas);
    void registrar(TRegistroHistorico registro);
    /// The movement of the summary of `paginas` (the refresh of `agora`, its shift starting at `inicioTurno`),
    /// read and decided on the history's thread behind the writes queued before it; `movimentoPronto` hands
    /// it back on this object's thread. A history that cannot be read gives a movement that says so.
    void calcularMovimento(std::shared_ptr<const TInstantaneoPaginas> paginas, QDateTime agora, QTime inicioTurno);

signals:
    void aviso(const QString& texto);
    /// A queued refresh was written (`gravado`) or not; on this object's thread.
    void processado(bool gravado);
    /// The movement asked for by calcularMovimento (none when the summary could not be built).
    void movimentoPronto(std::shared_ptr<const TMovimentoResumo> movimento);

private:
    void enfileirar(std::function<TRegistroHistorico()> registro);
    TBancoHistorico& banco();

    QString m_caminho;
    int m_dias = 0;
    bool m_somenteLeitura = false;
    QThread m_linha;
    QObject* m_trabalhador = nullptr;
    /// Made, used and destroyed on m_linha only.
    std::unique_ptr<TBancoHistorico> m_banco;
    std::shared_ptr<std::atomic<int>> m_pendentes = std::make_shared<std::atomic<int>>(0);
};
