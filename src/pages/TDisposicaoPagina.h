#pragma once

#include "pages/TPaginaSetor.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <vector>

/// How the dashboard lays out a window, and how it cuts a sector page into screenfuls.
///
/// The window was designed for a client area of 1600 × 900 pixels: header band 72 px with a 32 px bold
/// font, grid cells in a 32 px font, column titles in a 24 px bold font, a notices' band of one line in
/// the header's font (48 px) under the grid, status bar 19 px, progress panel
/// 349 × 284 placed 25 px from the right and 50 px from the bottom. Every size follows one scale,
/// min(client height ÷ 900, client width ÷ 1600). Fonts are given in pixels, so the DPI or device-pixel
/// ratio the system reports changes nothing.
///
/// The picture (band, grid and status bar) stands in the client area inset by `MargemDeslocamento` pixels
/// on every side, its home (`TMedidasJanela::Quadro`): the room for the burn-in shift (TDeslocamento.h),
/// so that no cell leaves the screen when it moves. Every width and height below comes from that frame.
///
/// A page is laid out with one grid scale: the window's scale, shrunk down to 0.75 of it when the page's
/// columns are wider than the window. With a viewing distance (TLegibilidade) no text is drawn with capitals
/// below the distance's height: the grid's scale is never below the one that gives it, and a page whose
/// columns do not fit at that scale takes more row and column screenfuls instead of shrinking. The first column starts
/// with a strip for the row's mark, and is that much wider than its texts need. At that size its rows are split into
/// row screenfuls; each row screenful shows only the sole columns with a value in its rows, and when those are still
/// wider than the window they are split into column screenfuls, each repeating the five fixed columns (DATA, PROG, TOT.
/// MAPA, TOT. PEND, TOT. PROD.). Screenfuls go left to right within a row screenful, then on to the next row screenful.
/// No column is narrower than its widest text in the font used, so no number is ever cut; a sole title takes at most
/// two lines and is elided after them, and no column is wider than a quarter of the window because of its title. A page
/// that fits one screenful is then drawn larger, at the largest scale up to twice the window's at which it still fits
/// the grid area in whole pixels, from the top-left corner; the band and the status bar keep the window's scale, so
/// every page's frame stands still.
///
/// Pure functions of the page and the size: no widget, no state. They need a QGuiApplication (fonts).
/// The window, the headless export and the web mirror all call them, so a page looks the same everywhere.

/// The screen the design is drawn for; the faces without a screen (--serve, --export) cut their
/// screenfuls for it.
inline constexpr QSize TelaProjeto { 1600, 900 };

/// How far the picture may move from its home along each axis, in pixels; every layout keeps this margin
/// on every side of the client area.
inline constexpr int MargemDeslocamento = 4;

/// The window's frame at its scale: everything but the grid.
struct TMedidasJanela
{
    /// min(client height ÷ 900, client width ÷ 1600).
    double Escala = 1;
    QSize AreaCliente { 1600, 900 };
    /// The picture's home in the client area: the client area inset by `MargemDeslocamento`.
    QRect Quadro { MargemDeslocamento, MargemDeslocamento, 1600 - 2 * MargemDeslocamento,
        900 - 2 * MargemDeslocamento };
    int AlturaFaixa = 72;
    /// The header's font: every text of the frame that carries the data's state (the band's note when the
    /// numbers are old, the notices' band below the grid) takes this size, so they read as far as the header.
    int PixelsFonteFaixa = 32;
    /// The band's right-hand note when the numbers are old: the header's size.
    int PixelsFonteIdade = 32;
    /// The notices' band between the grid and the status bar: the data's time, the hold and when it ends,
    /// an error. Always there, so that neither a notice nor its end moves a cell; one line of the header's
    /// font high.
    int AlturaAvisos = 48;
    int PixelsFonteAvisos = 32;
    int MargemFaixaEsquerda = 8;
    int MargemFaixaDireita = 16;
    int AlturaStatus = 19;
    int PixelsFonteStatus = 11;
    int LarguraPeriodo = 500;
    int LarguraAtualizacao = 50;
    QSize PainelProgresso { 349, 284 };
    /// The progress panel's top-left corner in the client area (it stands still: it is not part of the picture).
    QPoint PosicaoProgresso { 1226, 566 };
    /// The panel's bottom part that hosts the progress overlay.
    int AlturaStatusProgresso = 41;
    /// The line shown instead of the grid when nothing is pending.
    int PixelsFonteMensagem = 32;
    /// The least cap height, in pixels, of every text of a number or a state (TLegibilidade); 0: none. The band's
    /// fonts here keep to it, and so the notices' band that takes the header's size; whatever draws another such
    /// text sizes it with TLegibilidade::PixelsFonteNoMinimo(its size, this).
    double AlturaMaiusculaMinima = 0;
    /// Between the band and the notices' band, as wide as the picture.
    QSize AreaGrade { 1600 - 2 * MargemDeslocamento, 761 - 2 * MargemDeslocamento };
};

/// The grid of one page at the page's scale.
struct TMedidasGrade
{
    /// The window's scale times the page's shrink factor (0.75 to 1); for a page of one screenful, the
    /// larger scale (up to twice the window's) at which it fills the grid area.
    double Escala = 1;
    int PixelsFonteCelula = 32;
    int PixelsFonteTitulo = 24;
    int AlturaLinha = 44;
    /// 1, or 2 when a title of the page takes two lines.
    int LinhasTitulo = 1;
    int AlturaTitulos = 36;
    /// Left and right of a cell's text, and of a title.
    int MargemCelula = 5;
    /// The strip at the left of the first column that holds the row's mark (TTipoLinha.h): a margin and
    /// the widest mark. The first column's text starts after it; its width counts in the column's.
    int LarguraMarca = 29;

    QFont fonteCelula() const;
    QFont fonteTitulo() const;
};

/// One screenful: a run of the page's rows and the sole columns shown with them.
struct TTelaDisposta
{
    int PrimeiraLinha = 0;
    int QuantidadeLinhas = 0;
    /// Positions (from 0) in the page's sole list, in the page's order.
    std::vector<int> Solados;
};

/// A page laid out for one client area.
struct TDisposicaoPagina
{
    TMedidasJanela Janela;
    TMedidasGrade Grade;
    /// Width in pixels of every column of the page: the five fixed ones, then one per sole. The same on
    /// every screenful of the page.
    std::vector<int> Larguras;
    /// Per sole: its title as shown, the lines separated by '\n'.
    QStringList Titulos;
    /// The five fixed columns' titles as shown (on two lines at a distance when they are wider than their
    /// numbers).
    QStringList TitulosFixos;
    int LinhasPorTela = 1;
    /// In showing order; never empty.
    std::vector<TTelaDisposta> Telas;

    /// A distance asked for a grid larger than the screen can hold with its fixed columns and widest sole: the
    /// grid is the largest that keeps them, below the distance's size.
    bool AbaixoDoMinimo = false;

    int quantidadeTelas() const { return int(Telas.size()); }
};

/// The window's frame for a client area of `areaCliente` pixels; the band's fonts with capitals at least
/// `alturaMaiuscula` pixels tall (0: the design's).
TMedidasJanela MedirJanela(QSize areaCliente, double alturaMaiuscula = 0);

/// Lays out `pagina` for a client area of `areaCliente` pixels (the whole window inside its frame:
/// the margin, band, grid and status bar), every text with capitals at least `alturaMaiuscula` pixels tall
/// (TLegibilidade; 0: the design's sizes).
TDisposicaoPagina DisporPagina(const TPaginaSetor& pagina, QSize areaCliente, double alturaMaiuscula = 0);

/// The least grid scale at which the cells' and the titles' capitals are `alturaMaiuscula` pixels tall; 0 for none.
double EscalaMinimaGrade(double alturaMaiuscula);

/// The band's text for screenful `tela` of `telas`: "SETOR: code-description", with " (tela/telas)" when
/// there is more than one, fitted into `largura` pixels of `fonte` by eliding the description only (the
/// code and the count always show whole). An empty code gives "SETOR".
QString TextoCabecalho(
    const QString& codigo, const QString& descricao, int tela, int telas, const QFont& fonte, int largura);
