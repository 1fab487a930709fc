#pragma once

#include "TFalha.h"

#include <optional>
#include <utility>
#include <variant>

/// What an operation that can fail without throwing gives back: its value, or the failure. The one
/// convention for such operations (an exception where the failure ends the whole step).
template<typename T> class TResultado
{
public:
    TResultado(T valor)
        : m_conteudo(std::in_place_index<0>, std::move(valor))
    {
    }
    TResultado(TFalha falha)
        : m_conteudo(std::in_place_index<1>, std::move(falha))
    {
    }

    bool ok() const { return m_conteudo.index() == 0; }
    explicit operator bool() const { return ok(); }

    /// Only when ok().
    T& valor() { return std::get<0>(m_conteudo); }
    const T& valor() const { return std::get<0>(m_conteudo); }
    /// Only when not ok().
    const TFalha& falha() const { return std::get<1>(m_conteudo); }

private:
    std::variant<T, TFalha> m_conteudo;
};

/// An operation that gives nothing back but can fail.
template<> class TResultado<void>
{
public:
    TResultado() = default;
    TResultado(TFalha falha)
        : m_falha(std::move(falha))
    {
    }

    bool ok() const { return !m_falha; }
    explicit operator bool() const { return ok(); }
    /// Only when not ok().
    const TFalha& falha() const { return *m_falha; }

private:
    std::optional<TFalha> m_falha;
};
