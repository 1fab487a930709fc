#pragma once

#include <QObject>
#include <QTimer>

/// A repeating timer with the dashboard's rules: an interval of 0 (or less) means it no longer
/// fires, where a QTimer with 0 would fire continuously; `Enabled` and `Interval` are set
/// independently, and a change of the interval takes effect when the timer is next switched on.
class TTemporizador : public QObject
{
    Q_OBJECT
public:
    explicit TTemporizador(QObject* parent = nullptr);

    void setInterval(qint64 milissegundos);
    qint64 interval() const { return m_intervalo; }
    void setEnabled(bool ligado);
    bool enabled() const { return m_ligado; }
    /// Whether a tick is scheduled (on and with an interval above 0).
    bool ativo() const { return m_timer.isActive(); }

signals:
    void timeout();

private:
    void aplicar();

    QTimer m_timer;
    qint64 m_intervalo = 1000;
    bool m_ligado = false;
};
