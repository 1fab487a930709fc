/*
 * Keeps shared pointers to one summary screenful and paints it on request, the andon's marks last
 * so that they lie over the drawing.
 */
#include "TVisaoResumo.h"

#include "pages/PintarAndon.h"
#include "pages/PintarResumo.h"

#include <QPainter>

TVisaoResumo::TVisaoResumo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resumo"));
    // Qt erases no background under this widget, so paintEvent must fill all of it itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVisaoResumo::exibir(const TTelaSetor& tela)
{
    m_resumo = tela.Resumo;
    m_disposicao = tela.DisposicaoResumo;
    m_tela = tela.Tela;
    m_andon = tela.Andon;
    update();
}

void TVisaoResumo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), Qt::white);
    if (!m_resumo || !m_disposicao)
        return;
    PintarResumo(pintor, *m_resumo, *m_disposicao, m_tela);
    if (m_andon)
        PintarAndonResumo(pintor, *m_resumo, *m_disposicao, m_tela, *m_andon);
}
