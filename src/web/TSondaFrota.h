#pragma once

#include "web/TFrota.h"

#include <QObject>
#include <functional>

class QNetworkAccessManager;
class QTimer;

/// Asks every window instance of the fleet for its /api/estado.json once per refresh interval, and notes
/// each answer (or why none came) in the fleet. A poll still unanswered when the next is due is given up.
class TSondaFrota : public QObject
{
    Q_OBJECT
public:
    /// `intervaloMs`: the refresh interval in force, read before every round.
    TSondaFrota(TFrota& frota, std::function<qint64()> intervaloMs, QObject* parent = nullptr);

    /// Polls now and then every interval.
    void comecar();

private:
    void sondar();

    TFrota& m_frota;
    std::function<qint64()> m_intervaloMs;
    QNetworkAccessManager* m_rede;
    QTimer* m_timer;
    qint64 m_ultimaRodadaMs = 0;
};
