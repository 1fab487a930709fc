#pragma once

#include "TFiltros.h"
#include "firebird/TCodificacaoFb.h"

#include <QString>
#include <QStringList>

/// The texts of the engine's statements, built from the filters: pure functions, no database.
class TComandosDistribuicao
{
public:
    TComandosDistribuicao() = delete;

    /// Which sole materials a lookup selects: by group when it is set, else by subgroup. `chave`
    /// names the setting the code comes from.
    struct TSelecaoMaterial
    {
        QString coluna;
        QString codigo;
        QString chave;
    };
    static TSelecaoMaterial SelecaoMaterial(const QString& grupo, const QString& subGrupo);

    enum class Vazios
    {
        Omitir,
        Manter
    };
    /// A comma (or space) list as SQL string literals: `01,02` -> `'01', '02'`. Empty items are left out
    /// (the sector list: `01,,02` -> `'01', '02'`) or kept (the sample-order types: `AM,` -> `'AM', ''`).
    static QString ListaEntreAspas(const QString& lista, Vazios vazios = Vazios::Omitir);

    /// The lines of the statement that reads the sample-order types from PARAM.
    static QStringList LinhasTiposAmostra();
    /// The lines of the pending-production statement for `filtros`, with the sample-order types as
    /// read from PARAM. Throws TErro when there is no type: "IN ()" is a syntax error on the server.
    /// The statement of the rules, or with `filtros.ConsultaRapida` the lighter one.
    static QStringList LinhasConsulta(const TFiltros& filtros, const QString& tiposAmostra);
    /// CONSULTA=RAPIDA: the same columns (DATA_BAIXA always NULL) and the same rows as the statement of the
    /// rules, except for a ticket with both a dated and an undated exit in a sector, which the rules leave to
    /// the order the server reads them in: a dated exit marks it done.
    static QStringList LinhasConsultaRapida(const TFiltros& filtros, const QString& tiposAmostra);
    /// True on the server when PRODUCAO_SETOR has an active index with a segment on PROG_PS or FICHA_PS
    /// after none but PROG_PS, FICHA_PS and SETOR_PS: the condition by which the lighter statement picks
    /// how it asks for the recorded exits.
    static QString CondicaoIndiceBaixas();
    /// The sector and sample-order conditions that both statements end their selection with.
    static QStringList LinhasDoFiltro(const TFiltros& filtros, const QString& tiposAmostra);
    /// The three lines of the sole lookup of one product.
    static QStringList LinhasSolado(const QString& produto, const QString& grupo, const QString& subGrupo);
    /// One block that runs the sole lookup of each product of its listasPorBloco lists (ListaDeProgramas'
    /// form, in `conjunto`, the set of ITENSPV.PROD_IT; an empty list asks nothing) and returns each
    /// product's position in the lists taken one after the other (N, from 0) and its first row's
    /// abbreviation.
    static QString BlocoSolados(const TCodificacaoFb& conjunto, const QString& grupo, const QString& subGrupo);
    /// The program totals of the programs given as listasPorBloco parameters (ListaDeProgramas; an
    /// empty one asks nothing), each row the program's position in the lists taken one after the other
    /// (N, from 0) and its total. A list is in `conjunto`, the set of ITENSPV.PROG_IT, as long as a
    /// VARCHAR of that set may be. `casas`: the decimal places of the main statement's QTDE
    /// (TCursorFb::casasDecimais, -1 for a floating column).
    static QString ComandoTotaisProg(const TCodificacaoFb& conjunto, int casas);
    /// The totals of every program planned in a sector between its two parameters (the main statement's
    /// window: DATA_SAIDA_INI and the end of DATA_SAIDA_FINAL), each program named by PRODUCAO_SETOR_PREV's
    /// code, with no list of codes sent; `casas` as for ComandoTotaisProg. Each total is the lookup a list
    /// would run for that code. No rows where either program column has a collation other than the set's
    /// own: the lists are then asked as before.
    static QString ComandoTotaisDaJanela(int casas);
    /// Lists of a block. A list is a VARCHAR of at most 32,765 bytes, 8,191 characters in UTF8; four
    /// of them (128 KB of parameters, which Firebird 3 and 4 take) hold 4,000 codes of 6 characters.
    static constexpr int listasPorBloco = 4;
    /// The lists' parameters of a block: LISTA0, LISTA1, ... in `conjunto`.
    static QString ParametrosDasListas(const TCodificacaoFb& conjunto);
    /// The list of a totals block: each code preceded by its length in characters (code points, as
    /// CHAR_LENGTH and SUBSTRING count them) and a colon, so that a code may hold any character.
    static QString ListaDeProgramas(const QStringList& programas);
    /// Characters of the list (codes with their lengths) that a totals block holds.
    static int CaracteresDaLista(const TCodificacaoFb& conjunto);
};
