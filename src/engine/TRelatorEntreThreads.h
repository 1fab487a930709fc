#pragma once

#include "core/TContadorProgresso.h"
#include "core/TRelatorProgresso.h"

#include <atomic>
#include <memory>

class TTrabalhadorDistribuicao;

/// The reporter of a run on the worker thread: passes on only what changes the screen (the
/// texts, the total, each new percentage), so a run of 100,000 rows sends at most about a
/// hundred percentages to the window. A run whose executor is going away stops at its next row.
class TRelatorEntreThreads : public TRelatorProgresso
{
public:
    TRelatorEntreThreads(TTrabalhadorDistribuicao& trabalhador, std::shared_ptr<const std::atomic_bool> cancelado);

    void ExibirMensagem(const QString& texto) override;
    void IniciarContagem(int total) override;
    void Incrementar() override;
    void Finalizar() override;

private:
    TTrabalhadorDistribuicao& m_trabalhador;
    std::shared_ptr<const std::atomic_bool> m_cancelado;
    TContadorProgresso m_contador;
};
