#include "TDisposicaoMovimento.h"

#include "pages/TAparencia.h"
#include "pages/TDisposicaoResumo.h"
#include "pages/TMovimentoResumo.h"
#include "pages/TResumoFabrica.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {
/// The bar keeps at least this share of its column when the movement's columns are wide.
constexpr double minimoBarra = 0.2;
/// The small line is this share of a change column's width: enough for its shape, the rest for the bars.
constexpr double proporcaoLinha = 0.7;

double maiorTexto(const TMovimentoLinha& l, const QFontMetricsF& numero, const QFontMetricsF& motivo, bool turno)
{
    const TVariacao& v = turno ? l.Turno : l.DiaAnterior;
    // The arrow is drawn as a triangle as wide as the number's height.
    return v.conhecida() ? numero.horizontalAdvance(v.numero()) + numero.height() * 1.2
                         : motivo.horizontalAdvance(v.Motivo);
}
} // namespace

TDisposicaoMovimento DisporMovimento(const TDisposicaoResumo& d, const TMovimentoResumo& m)
{
    TDisposicaoMovimento r;
    r.PixelsFonteNumero = d.PixelsFonte;
    r.PixelsFonteMotivo = std::max(1, d.PixelsFonteTitulo * 5 / 6);
    r.PixelsFonteNota = std::max(1, d.PixelsFonteTitulo * 2 / 3);
    const QFontMetricsF titulo(d.fonteTitulo());
    const auto largura = [&](bool turno, bool comTitulo) {
        const QFontMetricsF numero(TAparencia::fonte(r.PixelsFonteNumero, true));
        const QFontMetricsF motivo(TAparencia::fonte(r.PixelsFonteMotivo));
        double maior = comTitulo ? titulo.horizontalAdvance(turno ? m.tituloTurno() : m.tituloDiaAnterior()) : 0;
        for (const TMovimentoLinha& l : m.Setores)
            maior = std::max(maior, maiorTexto(l, numero, motivo, turno));
        maior = std::max(maior, maiorTexto(m.Fabrica, numero, motivo, turno));
        return int(std::ceil(maior + 2 * d.Margem + 2));
    };
    const int coluna = d.Larguras[TDisposicaoResumo::colunaBarra];
    const int inicio = d.inicioColuna(TDisposicaoResumo::colunaBarra);
    const int livre = coluna - int(std::ceil(coluna * minimoBarra));
    int turno = largura(true, true);
    int dia = largura(false, true);
    if (turno + dia > livre) {
        // Short of room (a summary grown to fill the screen): the titles give way first (they are elided),
        // then the changes take a smaller type, so that no number spills out of its column.
        turno = largura(true, false);
        dia = largura(false, false);
        for (int vez = 0; vez < 6 && turno + dia > livre && r.PixelsFonteNumero > 8; ++vez) {
            const double fator = std::max(0.7, double(livre) / (turno + dia));
            r.PixelsFonteNumero = std::max(8, int(r.PixelsFonteNumero * fator));
            r.PixelsFonteMotivo = std::max(8, int(r.PixelsFonteMotivo * fator));
            turno = largura(true, false);
            dia = largura(false, false);
        }
    }
    int linha = std::max(int(std::ceil(std::max(turno, dia) * proporcaoLinha)),
        int(std::ceil(titulo.horizontalAdvance(TMovimentoResumo::tituloLinha) + 2 * d.Margem)));
    // The line goes first when room is short, then both changes shrink alike.
    if (turno + dia + linha > livre)
        linha = 0;
    if (turno + dia > livre) {
        const double fator = std::max(0.0, double(livre)) / (turno + dia);
        turno = int(turno * fator);
        dia = int(dia * fator);
    }
    r.LarguraTurno = turno;
    r.LarguraDia = dia;
    r.LarguraLinha = linha;
    r.InicioLinha = inicio + coluna - linha;
    r.InicioDia = r.InicioLinha - dia;
    r.InicioTurno = r.InicioDia - turno;
    r.ComprimentoBarra = std::max(0, r.InicioTurno - inicio - 2 * d.Margem);

    const int linhas = std::min(int(m.Setores.size()), d.LinhasPorTela);
    const int abaixo = d.Janela.AreaGrade.height() - (linhas + 2) * d.AlturaLinha;
    const QFontMetricsF nota(TAparencia::fonte(r.PixelsFonteNota));
    const int altura = int(std::ceil(nota.height() * 2 + d.Margem));
    if (abaixo >= altura) {
        r.NotaAbaixo = true;
        r.Nota = QRect(
            d.Margem, (linhas + 2) * d.AlturaLinha + d.Margem / 2, d.Janela.AreaGrade.width() - 2 * d.Margem, altura);
    } else {
        const int setor = d.Larguras[TDisposicaoResumo::colunaSetor];
        const int titulo
            = int(std::ceil(QFontMetricsF(d.fonteTitulo()).horizontalAdvance(TResumoFabrica::tituloSetor)));
        r.Nota = QRect(d.Margem + titulo + d.Margem, 0, std::max(0, setor - titulo - 3 * d.Margem), d.AlturaLinha);
        // Where the note would not fit whole, there is none: half a sentence explains nothing.
        const QRectF precisa = nota.boundingRect(QRectF(r.Nota), Qt::TextWordWrap, TMovimentoResumo::nota);
        if (precisa.height() > r.Nota.height() || precisa.width() > r.Nota.width())
            r.Nota = QRect();
    }
    return r;
}
