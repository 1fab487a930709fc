#pragma once

#include <QAtomicInt>
#include <QString>
#include <utility>

/// A text held through one pointer: its copies share it and count its holders; equal texts made apart stay
/// apart. Eight bytes where a QString takes 24, for the codes repeated in a million detail rows, which the
/// engine fills from one copy of each code.
class TTextoCompartilhado
{
public:
    TTextoCompartilhado() noexcept = default;
    TTextoCompartilhado(QString texto)
        : m_no(texto.isEmpty() ? nullptr : new TNo { QAtomicInt(1), std::move(texto) })
    {
    }
    TTextoCompartilhado(const TTextoCompartilhado& outro) noexcept
        : m_no(outro.m_no)
    {
        if (m_no)
            m_no->contagem.ref();
    }
    TTextoCompartilhado(TTextoCompartilhado&& outro) noexcept
        : m_no(std::exchange(outro.m_no, nullptr))
    {
    }
    TTextoCompartilhado& operator=(TTextoCompartilhado outro) noexcept
    {
        std::swap(m_no, outro.m_no);
        return *this;
    }
    ~TTextoCompartilhado()
    {
        if (m_no && !m_no->contagem.deref())
            delete m_no;
    }

    const QString& texto() const { return m_no ? m_no->texto : vazio(); }
    operator const QString&() const { return texto(); }
    bool isEmpty() const { return texto().isEmpty(); }

    friend bool operator==(const TTextoCompartilhado& a, const TTextoCompartilhado& b)
    {
        return a.m_no == b.m_no || a.texto() == b.texto();
    }
    friend bool operator==(const TTextoCompartilhado& a, const QString& b) { return a.texto() == b; }
    friend bool operator<(const TTextoCompartilhado& a, const TTextoCompartilhado& b) { return a.texto() < b.texto(); }

private:
    struct TNo
    {
        QAtomicInt contagem;
        QString texto;
    };
    static const QString& vazio()
    {
        static const QString v;
        return v;
    }

    TNo* m_no = nullptr;
};
