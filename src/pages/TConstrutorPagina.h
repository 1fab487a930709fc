#pragma once

#include "engine/TResultadoDistribuicao.h"
#include "pages/TPaginaSetor.h"
#include "pages/TPendAtrasados.h"

#include <QHash>
#include <utility>

/// Builds the page of one sector of the snapshot: header, sole column titles, one row per date and
/// program with the pending pairs per sole, each program's totals once, and the TOTAL row of the
/// overdue pairs.
///
/// Pure logic: it reads only the sector and the snapshot's base date, never the database, and never
/// lets the event loop run, so a reload cannot happen in the middle of a build.
class TConstrutorPagina
{
public:
    /// Builds the page of `setor` and keeps it as the page last built. `dataReferencia` is the snapshot's
    /// base date at midnight: a row dated before it is overdue, and the TOTAL row is dated the day before it.
    /// Throws TErro when a counted detail row names a sole missing from the sector's sole list.
    const TPaginaSetor& MontarSetor(const TSetor& setor, TDataHora dataReferencia);

    /// The page last built (empty before the first build).
    const TPaginaSetor& cdsDados() const { return m_cdsDados; }
    /// Hands the page last built over without a copy; the builder is left with an empty page.
    TPaginaSetor retirarPagina() { return std::exchange(m_cdsDados, TPaginaSetor()); }
    /// The overdue pairs per page field of the last build.
    const TPendAtrasados& cdsPendAtrasados() const { return m_cdsPendAtrasados; }

    /// The page field of a sole of the sector last built: "PEND" and its 1-based position in the sole
    /// list; empty when the sector has no such sole.
    QString ColunaDoSolado(const QString& descricao) const;
    /// The n of "PENDn" (1-based), 0 for any other field name.
    static int NumeroDaColuna(const QString& coluna);
    /// A row's kind against the page's base date: TOTAL by its PROG; overdue or today's only while the row
    /// itself still has pairs pending; any other row is an ordinary one.
    static TTipoLinha TipoDaLinha(const TLinhaPagina& linha, TDataHora dataReferencia);

private:
    void MontarCabecalho();
    void MontarLinhas();
    void SomarAtrasado(const TDetalhe& detalhe, const QString& coluna);
    void SomarTotaisDosProgramas();
    void IncluirLinhaTotal();
    void DecidirTipos();
    /// The page row of (data, prog), appended in DATA;PROG order when missing.
    TLinhaPagina& LinhaDe(TDataHora data, const TTextoCompartilhado& prog);
    std::vector<TLinhaPagina>::iterator InserirOrdenada(TLinhaPagina linha);

    const TSetor* m_setor = nullptr;
    TDataHora m_dataReferencia;
    QHash<QString, int> m_posicaoSolado;
    TPaginaSetor m_cdsDados;
    TPendAtrasados m_cdsPendAtrasados;
};
