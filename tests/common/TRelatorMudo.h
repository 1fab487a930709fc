#pragma once

#include "core/TRelatorProgresso.h"

/// A progress reporter that shows nothing: for the engine's runs of tests that do not look at progress.
class TRelatorMudo : public TRelatorProgresso
{
public:
    void ExibirMensagem(const QString&) override { }
    void IniciarContagem(int) override { }
    void Incrementar() override { }
    void Finalizar() override { }
};
