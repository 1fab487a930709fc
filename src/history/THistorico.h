#pragma once

#include "history/TRegistroHistorico.h"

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

    THistorico(QString caminho, int dias, QObject* parent = nullptr);
    ~THistorico() override;

    const QString& caminho() const { return m_caminho; }
    /// The refresh of `paginas` at `hora`: its summary (built on the history's thread when no face has built
    /// it yet) goes to the file.
    void registrar(QDateTime hora, std::shared_ptr<const TInstantaneoPaginas> paginas);
    void registrar(TRegistroHistorico registro);

signals:
    void aviso(const QString& texto);
    /// A queued refresh was written (`gravado`) or not; on this object's thread.
    void processado(bool gravado);

private:
    void enfileirar(std::function<TRegistroHistorico()> registro);

    QString m_caminho;
    int m_dias = 0;
    QThread m_linha;
    QObject* m_trabalhador = nullptr;
    /// Made, used and destroyed on m_linha only.
    std::unique_ptr<TBancoHistorico> m_banco;
    std::shared_ptr<std::atomic<int>> m_pendentes = std::make_shared<std::atomic<int>>(0);
};
