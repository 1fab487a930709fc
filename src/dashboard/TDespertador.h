#pragma once

#include <QObject>
#include <QTimer>

/// A one-shot timer for a moment a rule names: armed again, it forgets the moment before. Precise, because
/// a coarse timer may be late by a twentieth of its delay, which over minutes is many seconds. Tests put
/// their own in its place to see the delay it was armed for and to ring it by hand.
class TDespertador : public QObject
{
    Q_OBJECT
public:
    explicit TDespertador(QObject* parent = nullptr);

    /// Rings once, `atrasoMs` milliseconds from now (at once for 0 or less).
    virtual void armar(qint64 atrasoMs);
    virtual void desarmar();
    virtual bool armado() const { return m_timer.isActive(); }

signals:
    void tocou();

private:
    QTimer m_timer;
};
