#pragma once

#include <QString>

/// What the engine reports while it runs. The window's overlay (TProgresso) implements it;
/// across threads a relay forwards only the calls that change what is shown.
class TRelatorProgresso
{
public:
    virtual ~TRelatorProgresso() = default;
    virtual void ExibirMensagem(const QString& texto) = 0;
    /// The rows of the one execution of the engine's query: count and walk always agree.
    virtual void IniciarContagem(int total) = 0;
    virtual void Incrementar() = 0;
    virtual void Finalizar() = 0;
};
