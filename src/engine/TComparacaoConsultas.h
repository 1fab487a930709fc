#pragma once

#include "TConsultaSql.h"
#include "TFiltros.h"

#include <QString>
#include <vector>

class TConexaoFb;
class TTransacaoFb;

/// `--check --comparar-consultas`: the main statement in both forms, the rules' and CONSULTA=RAPIDA's, run
/// on one snapshot of the configured database, their rows compared as multisets (every column, with its
/// type). Lives on the thread of `conexao`.
class TComparacaoConsultas
{
public:
    TComparacaoConsultas() = delete;

    struct TForma
    {
        int linhas = 0;
        /// From sending the statement to its last row.
        qint64 ms = 0;
    };
    struct TResultado
    {
        TForma padrao;
        TForma rapida;
        /// Rows one form gives more often than the other.
        int soNaPadrao = 0;
        int soNaRapida = 0;
        /// The first of those rows in each form, as LinhasDaConsulta writes them.
        QString exemploPadrao;
        QString exemploRapida;
        bool iguais() const { return soNaPadrao == 0 && soNaRapida == 0; }
    };

    /// `filtros` as the refresh has them; the window is the run's own (TdmDistribuicaoPorSetorTercSolado).
    /// Throws TErro with the database's text.
    static TResultado Comparar(TConexaoFb& conexao, const TFiltros& filtros);

    /// The rows of `consulta`, sorted, each its columns' values tagged with their type ("T:", "I:", "N:",
    /// "D:", "S:", NULL) and joined by " | ". `ms`, when given, receives the time from sending to the last row.
    static std::vector<QString> LinhasDaConsulta(
        TConexaoFb& conexao, TTransacaoFb& transacao, const TConsultaSql& consulta, qint64* ms = nullptr);
};
