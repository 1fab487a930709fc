/*
 * Holds the expected schema as constant data: tables with their columns, one procedure, and the
 * columns whose text has a display width. Each list is built at its first use and handed out by
 * reference, and Tabela searches the first of them by name.
 */
#include "TContratoBanco.h"

#include "RegrasSolado.h"
#include "TResultadoDistribuicao.h"

const std::vector<TContratoBanco::TTabela>& TContratoBanco::Tabelas()
{
    // Being static, the list lives until the program ends, so references to it and the pointers
    // Tabela returns into it stay valid. CONFIG has an empty column list: the table is named, but
    // no column of it.
    static const std::vector<TTabela> tabelas {
        { QStringLiteral("CONFIG"), {} },
        { QStringLiteral("SETOR"), { QStringLiteral("COD_SE"), QStringLiteral("NOME_SE") } },
        { QStringLiteral("PEDVENDA"), { QStringLiteral("NUM_PV"), QStringLiteral("TIPO_PV") } },
        { QStringLiteral("ITENSPV"),
            { QStringLiteral("PEDIDO_IT"), QStringLiteral("ITEM_IT"), QStringLiteral("PROG_IT"),
                QStringLiteral("FICHA_IT"), QStringLiteral("PROD_IT"), QStringLiteral("PADRON_IT") } },
        { QStringLiteral("ITENSPVGRADE"),
            { QStringLiteral("PEDIDO_IT"), QStringLiteral("ITEM_IT"), QStringLiteral("QTPED_IT") } },
        { QStringLiteral("PRODUCAO_SETOR_PREV"),
            { QStringLiteral("PROG_PS"), QStringLiteral("SETOR_PS"), QStringLiteral("DTSAIDA_PS") } },
        { QStringLiteral("PRODUCAO_SETOR"),
            { QStringLiteral("PROG_PS"), QStringLiteral("FICHA_PS"), QStringLiteral("SETOR_PS"),
                QStringLiteral("DTSAIDA_PS") } },
        { QStringLiteral("PRODUTO_SETOR"), { QStringLiteral("CODIGO_PRODUTO_PS"), QStringLiteral("CODIGO_SETOR_PS") } },
        { QStringLiteral("PARAM"),
            { QStringLiteral("GRUPO_PA"), QStringLiteral("PARAM_PA"), QStringLiteral("VALOR_PA") } },
        { QStringLiteral("MPRIMA"),
            { QStringLiteral("COD_MP"), QStringLiteral("DESC_MP"), QStringLiteral("DESC_ABREVIADA_MP"),
                QStringLiteral("GRUPO_MP"), QStringLiteral("SUBGRUPO_MP") } },
    };
    return tabelas;
}

const TContratoBanco::TProcedimento& TContratoBanco::Procedimento()
{
    // The inputs are given only as a count, 2, while the output is given by name.
    static const TProcedimento procedimento { QStringLiteral("CONSUMO_MPRIMA_WHERE"), 2,
        { QStringLiteral("PMPRIMA") } };
    return procedimento;
}

const std::vector<TContratoBanco::TLargura>& TContratoBanco::Larguras()
{
    // The widths are the constants of the types that hold or show the text, so changing one there
    // changes it here too. Each column listed also appears under its table in Tabelas.
    static const std::vector<TLargura> larguras {
        { QStringLiteral("SETOR"), QStringLiteral("COD_SE"), TSetor::larguraSETOR, QStringLiteral("the sector code") },
        { QStringLiteral("SETOR"), QStringLiteral("NOME_SE"), TSetor::larguraDESC_SETOR,
            QStringLiteral("the sector name") },
        { QStringLiteral("ITENSPV"), QStringLiteral("PROG_IT"), TDetalhe::larguraPROG, QStringLiteral("the program") },
        { QStringLiteral("MPRIMA"), QStringLiteral("DESC_ABREVIADA_MP"), larguraSoladoExibido,
            QStringLiteral("the sole") },
    };
    return larguras;
}

// Whole names are compared, so PRODUCAO_SETOR never matches PRODUCAO_SETOR_PREV; "setor" finds
// SETOR. Nothing is trimmed: a name still padded with spaces gives null.
const TContratoBanco::TTabela* TContratoBanco::Tabela(const QString& nome)
{
    for (const TTabela& t : Tabelas())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}
