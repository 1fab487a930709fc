#pragma once

#include "core/TPares.h"
#include "firebird/TCodificacaoFb.h"
#include "firebird/TValorFb.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class TComandoFb;
class TConexaoFb;
class TTransacaoFb;

/// The soles of many products and the totals of many programs, read in chunks: one block statement
/// per chunk, prepared once and executed per chunk, in the caller's transaction.
class TBuscasEmLote
{
public:
    /// `conexao` outlives this object; `produtosPorLote` and `programasPorLote` (at least 1): the
    /// largest chunks, cut further where the server's limits ask for it.
    TBuscasEmLote(TConexaoFb& conexao, int produtosPorLote, int programasPorLote);

    /// Each product once, whole, in the order first met: the ones a lookup asks for. Products alike in
    /// their first characters are asked apart, each for its own sole.
    static std::vector<QString> PrimeiroDeCadaChave(const QStringList& produtos);

    /// The soles of `produtos` (each once), keyed by the whole product code. The materials are
    /// chosen by group or subgroup; a code the database's set cannot hold is refused (TErro). The lists
    /// travel in `conjunto`, the set of ITENSPV.PROD_IT.
    std::map<QString, QString> Solados(TTransacaoFb& transacao, const TCodificacaoFb& conjunto, const QString& grupo,
        const QString& subGrupo, const std::vector<QString>& produtos);

    /// The totals of `programas` (repeats are asked once), exact; a program with no grid row totals 0.
    /// The list travels in `conjunto`, the set of ITENSPV.PROG_IT; `casas`: the decimal places of the
    /// main statement's QTDE (TCursorFb::casasDecimais).
    std::map<QString, TPares> TotaisProg(
        TTransacaoFb& transacao, const TCodificacaoFb& conjunto, int casas, const QStringList& programas);

    /// The same totals, asked by the main statement's window of planned exits [`inicio`, `fim`] instead of
    /// by lists (TComandosDistribuicao::ComandoTotaisDaJanela): every program of the run is planned in it.
    /// Programs the window's statement does not name (a collation that is not the set's own) are asked by
    /// TotaisProg.
    std::map<QString, TPares> TotaisDaJanela(TTransacaoFb& transacao, const TCodificacaoFb& conjunto, int casas,
        const TValorFb& inicio, const TValorFb& fim, const QStringList& programas);

private:
    /// `codigos` cut into chunks of at most `porLote` codes, each chunk in up to listasPorBloco lists of
    /// at most the characters a list in `conjunto` holds.
    static std::vector<std::vector<QStringList>> Lotes(
        const std::vector<QString>& codigos, const TCodificacaoFb& conjunto, int porLote);
    /// Sets the block's lists to `listas` (the missing ones empty); returns the chunk's codes in order.
    static QStringList DefinirListas(TComandoFb& bloco, const std::vector<QStringList>& listas);

    TConexaoFb& m_conexao;
    int m_produtosPorLote;
    int m_programasPorLote;
};
