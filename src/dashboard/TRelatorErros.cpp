/*
 * Keeps one current report as a text, a count and a start time, and hands each call to a single
 * outlet: the interceptor if set, else the screen, else standard error.
 */
#include "TRelatorErros.h"

#include "dashboard/TextoPublico.h"

#include <cstdio>

void TRelatorErros::reportar(const QString& texto, Tipo tipo, const QString& publico)
{
    // A repeat keeps the public text and start time of its first occurrence.
    if (exibindo() && texto == m_texto) {
        ++m_repeticoes;
    } else {
        m_texto = texto;
        m_publico = publico.isEmpty() ? TextoPublico(texto) : publico;
        m_repeticoes = 1;
        m_desde = QDateTime::currentDateTime();
    }
    if (m_interceptador)
        m_interceptador(texto, tipo);
    else if (m_naTela)
        emit exibir(tipo);
    else
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

void TRelatorErros::limpar()
{
    m_texto.clear();
    m_publico.clear();
    m_repeticoes = 0;
    emit fechar();
}

void TRelatorErros::dispensado()
{
    m_texto.clear();
    m_publico.clear();
    m_repeticoes = 0;
}
