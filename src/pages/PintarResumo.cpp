/*
 * Paints one screenful of the factory summary from top to bottom: titles, sector lines with
 * numbers and a stacked bar, and the factory's total. PintarResumo keeps the running y and chooses
 * fonts and pens, while TPintura turns a column and a y into cells, text, bars and separators.
 * When a movement is given, its layout also sets the bars' length, and the functions of
 * PintarMovimento fill the space beside them.
 */
#include "PintarResumo.h"

#include "pages/PintarMovimento.h"
#include "pages/TAparencia.h"
#include "pages/TModeloPagina.h"

#include <QPainter>
#include <optional>

namespace {
const QColor linhaGrade { 192, 192, 192 };
const QColor contornoBarra { 90, 90, 90 };

// The painter, layout and origin shared by the drawing steps of one PintarResumo call. It holds
// references, so it must not outlive that call.
struct TPintura
{
    QPainter& p;
    const TDisposicaoResumo& d;
    QPoint origem;
    // Taken from the movement's layout when there is one, otherwise from the summary's own.
    int comprimentoBarra;

    QRect celula(int coluna, int y) const
    {
        return { origem.x() + d.inicioColuna(coluna), y, d.Larguras[size_t(coluna)], d.AlturaLinha };
    }

    // Uses the painter's current font and pen, so the caller must set both first.
    void texto(int coluna, int y, const QString& t, Qt::Alignment lado) const
    {
        p.drawText(celula(coluna, y).adjusted(d.Margem, 0, -d.Margem, 0), int(lado | Qt::AlignVCenter), t);
    }

    void titulos(int y) const
    {
        const struct
        {
            int coluna;
            const QString& texto;
            QColor fundo;
            QColor letra;
        } colunas[] = {
            { TDisposicaoResumo::colunaSetor, TResumoFabrica::tituloSetor, TAparencia::branco, TAparencia::azulEscuro },
            { TDisposicaoResumo::colunaAtrasados, TResumoFabrica::tituloAtrasados, CoresResumo::atrasados,
                TAparencia::branco },
            { TDisposicaoResumo::colunaHoje, TResumoFabrica::tituloHoje, CoresResumo::hoje, Qt::black },
            { TDisposicaoResumo::colunaDepois, TResumoFabrica::tituloDepois, CoresResumo::depois, Qt::black },
            { TDisposicaoResumo::colunaTotal, TResumoFabrica::tituloTotal, TAparencia::branco, TAparencia::azulEscuro },
        };
        p.setFont(d.fonteTitulo());
        for (const auto& c : colunas) {
            p.fillRect(celula(c.coluna, y), c.fundo);
            p.setPen(c.letra);
            texto(c.coluna, y, c.texto, c.coluna == TDisposicaoResumo::colunaSetor ? Qt::AlignLeft : Qt::AlignRight);
        }
    }

    // Sets no colour itself, which lets the same code write blue sector lines and the white
    // factory line.
    void numeros(const TLinhaResumo& l, int y) const
    {
        texto(TDisposicaoResumo::colunaAtrasados, y, TModeloPagina::FormatarAgrupado(l.Atrasados), Qt::AlignRight);
        texto(TDisposicaoResumo::colunaHoje, y, TModeloPagina::FormatarAgrupado(l.Hoje), Qt::AlignRight);
        texto(TDisposicaoResumo::colunaDepois, y, TModeloPagina::FormatarAgrupado(l.Depois), Qt::AlignRight);
        texto(TDisposicaoResumo::colunaTotal, y, TModeloPagina::FormatarAgrupado(l.total()), Qt::AlignRight);
    }

    void barra(const TLinhaResumo& l, int y, double maximo) const
    {
        // The limits are cumulative ends, not widths: 30, 50 and 90 paint parts 30, 20 and 40 wide
        // inside an outline of 90. A last end of zero means an empty bar, and no outline either.
        const TLimitesBarra b = LimitesBarra(l, maximo, comprimentoBarra);
        if (b.Depois <= 0)
            return;
        const int x = origem.x() + d.inicioColuna(TDisposicaoResumo::colunaBarra) + d.Margem;
        // Centred in the line: a bar of 24 in a line of 40 starts 8 down.
        const int topo = y + (d.AlturaLinha - d.AlturaBarra) / 2;
        p.fillRect(QRect(x, topo, b.Atrasados, d.AlturaBarra), CoresResumo::atrasados);
        p.fillRect(QRect(x + b.Atrasados, topo, b.Hoje - b.Atrasados, d.AlturaBarra), CoresResumo::hoje);
        p.fillRect(QRect(x + b.Hoje, topo, b.Depois - b.Hoje, d.AlturaBarra), CoresResumo::depois);
        // The outline keeps a yellow part visible on the white page.
        p.setPen(contornoBarra);
        p.setBrush(Qt::NoBrush);
        // drawRect reaches one pixel past the rectangle's width and height, so both are cut by one
        // to keep the outline on the bar.
        p.drawRect(QRect(x, topo, b.Depois, d.AlturaBarra).adjusted(0, 0, -1, -1));
    }

    void separador(int y) const
    {
        p.setPen(linhaGrade);
        p.drawLine(origem.x(), y, origem.x() + d.Janela.AreaGrade.width() - 1, y);
    }
};
} // namespace

void PintarResumo(QPainter& pintor, const TResumoFabrica& resumo, const TDisposicaoResumo& disposicao, int tela,
    QPoint origem, const TMovimentoResumo* movimento)
{
    const TDisposicaoResumo& d = disposicao;
    // Fonts, pens and hints change throughout, and the caller gets its painter back as it was.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    pintor.fillRect(QRect(origem, d.Janela.AreaGrade), TAparencia::branco);
    const std::optional<TDisposicaoMovimento> dm
        = movimento ? std::optional(DisporMovimento(d, *movimento)) : std::nullopt;
    const TPintura pintura { pintor, d, origem, dm ? dm->ComprimentoBarra : d.comprimentoBarra() };
    int y = origem.y();
    pintura.titulos(y);
    if (dm)
        PintarTitulosMovimento(pintor, d, *dm, *movimento, origem, y);
    y += d.AlturaLinha;
    // On the last pixel row of the line just finished, so the next line's fill does not cover it.
    pintura.separador(y - 1);

    const double maximo = resumo.maximoBarra();
    const int primeira = d.primeiraLinha(tela);
    const int linhas = d.quantidadeLinhas(tela, int(resumo.Setores.size()));
    for (int i = primeira; i < primeira + linhas; ++i) {
        const TLinhaResumo& l = resumo.Setores[size_t(i)];
        // Set again for each line, because barra and separador leave their own pen behind. For the
        // same reason the texts come before the bar.
        pintor.setFont(d.fonte());
        pintor.setPen(TAparencia::azulEscuro);
        // Falls back to the sector's own name where the layout holds no text at this index.
        pintura.texto(TDisposicaoResumo::colunaSetor, y, d.TextosSetores.value(i, l.Setor), Qt::AlignLeft);
        pintura.numeros(l, y);
        pintura.barra(l, y, maximo);
        // Matched by the sector's code, not by position; there may be no such line.
        if (dm)
            PintarLinhaMovimento(pintor, d, *dm, *movimento, movimento->linha(l.Codigo), origem, y, false);
        y += d.AlturaLinha;
        pintura.separador(y - 1);
    }

    // The total follows directly under the screenful's last sector, and so appears on every
    // screenful. It has no bar.
    pintor.fillRect(QRect(origem.x(), y, d.Janela.AreaGrade.width(), d.AlturaLinha), TAparencia::azulEscuro);
    pintor.setFont(d.fonte(true));
    pintor.setPen(TAparencia::branco);
    pintura.texto(TDisposicaoResumo::colunaSetor, y, d.TextoFabrica, Qt::AlignLeft);
    pintura.numeros(resumo.Fabrica, y);
    if (dm) {
        PintarLinhaMovimento(pintor, d, *dm, *movimento, &movimento->Fabrica, origem, y, true);
        if (dm->NotaAbaixo)
            PintarNotaMovimento(pintor, *dm, origem);
    }
    pintor.restore();
}
