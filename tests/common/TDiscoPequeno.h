#pragma once

#include <QString>

/// A 256 KiB tmpfs mounted on a folder for one test (needs root), unmounted when the object goes.
/// encher() fills it so that the next write fails as on a full disk.
class TDiscoPequeno
{
public:
    explicit TDiscoPequeno(QString pasta);
    ~TDiscoPequeno();
    TDiscoPequeno(const TDiscoPequeno&) = delete;
    TDiscoPequeno& operator=(const TDiscoPequeno&) = delete;

    bool montado() const { return m_montado; }
    const QString& pasta() const { return m_pasta; }
    void encher() const;

private:
    QString m_pasta;
    bool m_montado = false;
};
