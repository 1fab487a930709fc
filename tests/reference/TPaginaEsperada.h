#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// The pages the rules give for a database, in the reference's own terms (no type of the program).
namespace Referencia {

enum class TCorLinha
{
    Comum, ///< red text on the grid's background
    DoDia, ///< red text on yellow
    Atrasada, ///< white text on red
    Total ///< white text on dark blue
};

struct TLinhaEsperada
{
    QDate DATA;
    QString PROG;
    bool total = false;
    std::optional<double> TOTAL_PROG;
    std::optional<double> TOTAL_PEND;
    std::optional<double> TOTAL_PROD;
    /// One cell per sole column, in the order of the titles.
    std::vector<std::optional<double>> PEND;
    TCorLinha cor = TCorLinha::Comum;
};

struct TPaginaEsperada
{
    QString SETOR;
    QString DESC_SETOR;
    /// The sole columns' titles, in column order.
    QStringList solados;
    std::vector<TLinhaEsperada> linhas;
};

struct TResultadoEsperado
{
    QDate dataServidor;
    QDate inicio;
    QDate fim;
    /// Not empty when the rules make the refresh fail (no sample-order type, a sector list of nothing).
    QString erro;
    std::vector<TPaginaEsperada> paginas;
};

/// The page as lines of text the way the screen shows it (pt_BR: 16/12/2026, 1.500), so that two pages
/// compare with a readable difference: the header, the column titles, then one line per row with its
/// kind, its colours and every cell's text.
QStringList LinhasDaPagina(const TPaginaEsperada& pagina);
QString NomeDaCor(TCorLinha cor);
/// "###,###,###,##0" as pt_BR shows it: rounded half away from zero, '.' between groups of three digits.
QString TextoAgrupado(double valor);
/// The general number format of pt_BR: no grouping, up to 15 significant digits, ',' before decimals.
QString TextoGeral(double valor);

} // namespace Referencia
