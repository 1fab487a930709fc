/*
 * Repaints, on top of a summary already drawn, the sector lines that the andon reports as
 * exceeded. It walks the same screenful of lines as PintarResumo, so it needs the same layout,
 * screen number and origin, or the marks land on other sectors' lines.
 */
#include "PintarAndon.h"

#include "pages/TModeloPagina.h"

#include <QPainter>

void PintarAndonResumo(QPainter& pintor, const TResumoFabrica& resumo, const TDisposicaoResumo& disposicao, int tela,
    const TSituacaoAndon& andon, QPoint origem)
{
    const TDisposicaoResumo& d = disposicao;
    if (andon.excedidos() == 0)
        return;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    const int primeira = d.primeiraLinha(tela);
    const int linhas = d.quantidadeLinhas(tela, int(resumo.Setores.size()));
    // Below the titles' line.
    int y = origem.y() + d.AlturaLinha;
    const int espessura = std::max(3, d.Margem / 2);
    // y advances in the loop header, so the `continue` below still moves on to the next line.
    for (int i = primeira; i < primeira + linhas; ++i, y += d.AlturaLinha) {
        const TLinhaResumo& l = resumo.Setores[size_t(i)];
        const TAndonSetor* s = andon.de(l.Codigo);
        if (!s || !s->Excedido)
            continue;
        const int coluna = TDisposicaoResumo::colunaAtrasados;
        // One pixel short of the line's height, to leave the grey separator at its foot.
        const QRect celula(origem.x() + d.inicioColuna(coluna), y, d.Larguras[size_t(coluna)], d.AlturaLinha - 1);
        pintor.fillRect(celula, CoresAndon::fundo);
        pintor.setFont(d.fonte(true));
        pintor.setPen(CoresAndon::letra);
        pintor.drawText(celula.adjusted(d.Margem, 0, -d.Margem, 0), int(Qt::AlignRight | Qt::AlignVCenter),
            TModeloPagina::FormatarAgrupado(l.Atrasados));
        if (!s->Reconhecido) {
            pintor.setPen(QPen(CoresAndon::contorno, espessura, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            pintor.setBrush(Qt::NoBrush);
            // drawRect centres its stroke on the edge, hence the inset: a margin of 8 gives a pen
            // of 4, moved in by 2 at the left and top and by 3 at the right and bottom.
            const int meio = espessura / 2;
            pintor.drawRect(QRect(origem.x(), y, d.Janela.AreaGrade.width(), d.AlturaLinha)
                                .adjusted(meio, meio, -meio - (espessura % 2 ? 0 : 1), -meio - 1));
        }
    }
    pintor.restore();
}
