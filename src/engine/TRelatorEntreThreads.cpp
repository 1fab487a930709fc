/*
 * Turns the engine's progress calls into signals of the worker object and stops a cancelled run
 * between two rows.
 */
#include "TRelatorEntreThreads.h"

#include "TTrabalhadorDistribuicao.h"
#include "core/TErro.h"

TRelatorEntreThreads::TRelatorEntreThreads(
    TTrabalhadorDistribuicao& trabalhador, std::shared_ptr<const std::atomic_bool> cancelado)
    : m_trabalhador(trabalhador)
    , m_cancelado(std::move(cancelado))
{
}

void TRelatorEntreThreads::ExibirMensagem(const QString& texto)
{
    emit m_trabalhador.mensagem(texto);
}

void TRelatorEntreThreads::IniciarContagem(int total)
{
    m_contador.iniciar(total);
    emit m_trabalhador.contagemIniciada(total);
}

void TRelatorEntreThreads::Incrementar()
{
    // Tested before counting, so a cancelled run sends no further percentage; the exception leaves
    // through the engine's row loop and ends the run.
    if (m_cancelado->load())
        throw TErro(QStringLiteral("A consulta foi interrompida."));
    if (const auto novo = m_contador.incrementar())
        emit m_trabalhador.percentual(*novo);
}

void TRelatorEntreThreads::Finalizar() { }
