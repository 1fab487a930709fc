#pragma once

#include "core/TRelatorProgresso.h"

#include <QStringList>

/// A reporter that writes down every call, so tests can check what a run reported and in which order.
class TRelatorGravador : public TRelatorProgresso
{
public:
    void ExibirMensagem(const QString& texto) override { chamadas << QStringLiteral("mensagem:") + texto; }
    void IniciarContagem(int total) override
    {
        this->total = total;
        chamadas << QStringLiteral("contagem:%1").arg(total);
    }
    void Incrementar() override { ++incrementos; }
    void Finalizar() override
    {
        ++finalizacoes;
        chamadas << QStringLiteral("finalizar");
    }

    QStringList chamadas;
    int total = -1;
    int incrementos = 0;
    int finalizacoes = 0;
};
