#pragma once

#include "TFalha.h"

#include <QString>
#include <exception>

/// The one exception type of the program: carries the text the user is shown.
/// Database errors keep the database's own text.
class TErro : public std::exception
{
public:
    explicit TErro(QString texto)
        : m_texto(std::move(texto))
        , m_utf8(m_texto.toUtf8())
    {
    }
    const QString& texto() const { return m_texto; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    /// The error as a value that may cross a thread; the database's errors keep their codes in it.
    virtual TFalha falha() const { return { m_texto, false, {} }; }

private:
    QString m_texto;
    QByteArray m_utf8;
};
