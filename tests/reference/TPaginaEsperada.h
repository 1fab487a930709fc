#pragma once

#include "TParesExatos.h"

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
    /// The whole program code; the page shows its first 6 characters.
    QString PROG;
    bool total = false;
    std::optional<TParesExatos> TOTAL_PROG;
    std::optional<TParesExatos> TOTAL_PEND;
    std::optional<TParesExatos> TOTAL_PROD;
    /// One cell per sole column, in the order of the titles.
    std::vector<std::optional<TParesExatos>> PEND;
    TCorLinha cor = TCorLinha::Comum;
};

struct TPaginaEsperada
{
    /// The whole sector code; the header shows its first 10 characters.
    QString SETOR;
    /// The whole sector name; the header shows its first 50 characters.
    QString DESC_SETOR;
    /// The sole columns' titles (the first 50 characters of each sole's description), in column order.
    QStringList solados;
    std::vector<TLinhaEsperada> linhas;

    /// "SETOR: code-name" as the header shows it.
    QString cabecalho() const;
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

/// Texts in the order of their Unicode code points (QString's own order is that of UTF-16 units, which
/// puts a character beyond U+FFFF before U+E000 to U+FFFF).
bool AntesPorCodigo(const QString& a, const QString& b);
/// The first `n` characters of `texto`, counting a character beyond U+FFFF as one, as the database does.
QString PrimeirosCaracteres(const QString& texto, int n);

struct TOrdemPorCodigo
{
    bool operator()(const QString& a, const QString& b) const { return AntesPorCodigo(a, b); }
};

} // namespace Referencia
