#pragma once

#include "pages/TDisposicaoPagina.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

struct TResumoFabrica;

/// The factory's summary laid out for a client area, at the window's scale (MedirJanela): a titles' line,
/// the sector lines of one screenful, and the factory's total line closing every screenful. A summary that
/// fits one screenful grows as a small page does (up to twice the window's scale, its lines sharing the
/// height that is left); with a viewing distance no text is smaller than its readers need, and a summary
/// that does not fit takes more screenfuls. The columns
/// are the sector ("code-description", the description elided when the column is too narrow), the pairs
/// overdue, due today, due later and their total, then the stacked bar. Numbers are never cut: their
/// columns are as wide as their widest text. Pure function of the summary and the size, as DisporPagina.
struct TDisposicaoResumo
{
    static constexpr int colunaSetor = 0;
    static constexpr int colunaAtrasados = 1;
    static constexpr int colunaHoje = 2;
    static constexpr int colunaDepois = 3;
    static constexpr int colunaTotal = 4;
    static constexpr int colunaBarra = 5;
    static constexpr int colunas = 6;

    TMedidasJanela Janela;
    /// A sector's line, the column titles' line and the total line are this high.
    int AlturaLinha = 56;
    int PixelsFonte = 32;
    int PixelsFonteTitulo = 24;
    /// Left and right of a text, and around the bar.
    int Margem = 8;
    /// The bar's thickness inside its line.
    int AlturaBarra = 34;
    /// Width of each column in pixels; together they take the client area's width.
    std::array<int, colunas> Larguras {};
    /// Per sector line: the sector's text as shown; then the total line's caption.
    QStringList TextosSetores;
    QString TextoFabrica;
    int LinhasPorTela = 1;
    /// Screenfuls of sector lines; never less than 1.
    int Telas = 1;

    int quantidadeTelas() const { return Telas; }
    /// The first sector line (from 0) and how many lines screenful `tela` (from 1) shows.
    int primeiraLinha(int tela) const { return (tela - 1) * LinhasPorTela; }
    int quantidadeLinhas(int tela, int setores) const;
    /// Where column `coluna` starts, from the left edge.
    int inicioColuna(int coluna) const;
    /// The bar at full scale.
    int comprimentoBarra() const { return std::max(0, Larguras[colunaBarra] - 2 * Margem); }
    QFont fonte(bool negrito = false) const;
    QFont fonteTitulo() const;
};

/// `alturaMaiuscula`: the least cap height of every text, in pixels (TLegibilidade; 0: the design's sizes).
TDisposicaoResumo DisporResumo(const TResumoFabrica& resumo, QSize areaCliente, double alturaMaiuscula = 0);

/// The band's text on the summary: "RESUMO", with " (tela/telas)" when there is more than one screenful.
QString TextoCabecalhoResumo(int tela, int telas);
