#pragma once

#include "engine/TdmDistribuicaoPorSetorTercSolado.h"

/// The engine's run as the first design made it, for measurements and for the oracle's tests: one
/// statement per product's sole and per program's total. `original` adds the rest of the first
/// design: the main statement executed a second time to count its rows, and a program total asked
/// for every new detail row.
class TDistribuicaoUmPorUm : public TdmDistribuicaoPorSetorTercSolado
{
public:
    TDistribuicaoUmPorUm(TConexaoFb& conexao, QString pastaTrace, bool original = false);

    /// The statement of one program's total, as the first design asked it.
    static QStringList LinhasTotalProg();

protected:
    TLinhasPendencia LerPendencias(TTransacaoFb& transacao, TComandoFb& comando) override;
    void BuscarSoladosETotais(TTransacaoFb& transacao, const TFiltros& filtros, const QStringList& produtos,
        const QStringList& programas) override;
    QString Solado(TTransacaoFb& transacao, const TFiltros& filtros, const QString& produto) override;
    TPares TotalProg(TTransacaoFb& transacao, const QString& programa) override;

private:
    bool m_original;
};
