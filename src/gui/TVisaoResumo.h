#pragma once

#include "pages/TTelaSetor.h"

#include <QWidget>
#include <memory>

/// The factory's summary in place of the grid: a screenful drawn by PintarResumo, with the andon's marks
/// (PintarAndonResumo) over it.
class TVisaoResumo : public QWidget
{
    Q_OBJECT
public:
    explicit TVisaoResumo(QWidget* parent = nullptr);

    /// Shows screenful `tela.Tela` of `tela.Resumo` as `tela.DisposicaoResumo` laid it out.
    void exibir(const TTelaSetor& tela);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::shared_ptr<const TResumoFabrica> m_resumo;
    std::shared_ptr<const TDisposicaoResumo> m_disposicao;
    std::shared_ptr<const TSituacaoAndon> m_andon;
    int m_tela = 1;
};
