#include "TComandosDistribuicao.h"

#include "core/TErro.h"
#include "settings/TListaItens.h"

#include <algorithm>
#include <functional>

namespace {
const QString crlf = QStringLiteral("\r\n");
// Firebird refuses a VARCHAR longer than 32,765 bytes.
constexpr int varcharMaximo = 32'765;

QString duplicarAspas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

QString literalSql(const QString& texto)
{
    return u'\'' + duplicarAspas(texto) + u'\'';
}

// The last line of a sole lookup: the materials it selects.
QString condicaoMaterial(const QString& grupo, const QString& subGrupo)
{
    const TComandosDistribuicao::TSelecaoMaterial material = TComandosDistribuicao::SelecaoMaterial(grupo, subGrupo);
    return QStringLiteral("  WHERE M.") + material.coluna + QStringLiteral(" = '") + duplicarAspas(material.codigo)
        + u'\'';
}

const QString variaveisDaLista = QStringLiteral("DECLARE VARIABLE INICIO INTEGER;") + crlf
    + QStringLiteral("DECLARE VARIABLE DOIS_PONTOS INTEGER;") + crlf
    + QStringLiteral("DECLARE VARIABLE TAMANHO INTEGER;") + crlf;

// The loop over list `i` of a block (ListaDeProgramas' form): `corpo(lista)` runs for each code, with
// DOIS_PONTOS and TAMANHO set; N counts on from the list before.
QString lacoDaLista(int i, const std::function<QString(const QString& lista)>& corpo)
{
    const QString lista = QStringLiteral("LISTA%1").arg(i);
    return QStringLiteral("  INICIO = 1;") + crlf
        + QStringLiteral("  WHILE (INICIO <= CHAR_LENGTH(%1)) DO BEGIN").arg(lista) + crlf
        + QStringLiteral("    DOIS_PONTOS = POSITION(':', %1, INICIO);").arg(lista) + crlf
        + QStringLiteral("    TAMANHO = CAST(SUBSTRING(%1 FROM INICIO FOR DOIS_PONTOS - INICIO) AS INTEGER);")
              .arg(lista)
        + crlf + corpo(lista) + QStringLiteral("    N = N + 1;") + crlf
        + QStringLiteral("    INICIO = DOIS_PONTOS + 1 + TAMANHO;") + crlf + QStringLiteral("  END") + crlf;
}
} // namespace

TComandosDistribuicao::TSelecaoMaterial TComandosDistribuicao::SelecaoMaterial(
    const QString& grupo, const QString& subGrupo)
{
    if (!grupo.isEmpty())
        return { QStringLiteral("GRUPO_MP"), grupo, QStringLiteral("GRUPO_MPRIMA") };
    return { QStringLiteral("SUBGRUPO_MP"), subGrupo, QStringLiteral("SUBGRUPO_MPRIMA") };
}

QString TComandosDistribuicao::ListaEntreAspas(const QString& lista, Vazios vazios)
{
    // In the sector list an empty item would select nothing ("in ('')") or hide a typo: it is left out,
    // and a list of nothing but empty items renders as no list at all, which the statement refuses clearly.
    QStringList literais;
    for (const QString& item : TListaItens::Itens(lista))
        if (!item.isEmpty() || vazios == Vazios::Manter)
            literais << literalSql(item);
    return literais.join(QStringLiteral(", "));
}

QStringList TComandosDistribuicao::LinhasTiposAmostra()
{
    return { QStringLiteral("select P.VALOR_PA"), QStringLiteral("from PARAM P"),
        QStringLiteral("where P.GRUPO_PA = 'GERAR_FICHA_PRODUCAO' and"),
        QStringLiteral("      P.PARAM_PA = 'TIPO_PEDIDO_AMOSTRA'") };
}
QStringList TComandosDistribuicao::LinhasConsulta(const TFiltros& filtros, const QString& tiposAmostra)
{
    if (filtros.ConsultaRapida)
        return LinhasConsultaRapida(filtros, tiposAmostra);
    QStringList linhas {
        QStringLiteral("SELECT i.* FROM ("),
        QStringLiteral("select I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, sum(G.QTPED_IT) QTDE, "
                       "S.COD_SE SETOR, S.NOME_SE DESC_SETOR,"),
        QStringLiteral("(select FIRST 1 PD.dtsaida_ps FROM PRODUCAO_SETOR PD WHERE PD.prog_ps = I.prog_it AND "
                       "PD.ficha_ps = I.ficha_it AND PD.setor_ps = PS.setor_ps) DATA_BAIXA"),
        QStringLiteral("from PRODUCAO_SETOR_PREV PS"),
        QStringLiteral("inner join SETOR S on PS.SETOR_PS = S.COD_SE"),
        QStringLiteral("inner join ITENSPV I on I.PROG_IT = PS.PROG_PS"),
        QStringLiteral("inner join PEDVENDA P on P.NUM_PV = I.PEDIDO_IT"),
        QStringLiteral("inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT"),
        QStringLiteral("where PS.DTSAIDA_PS >= :DATA_SAIDA_INI and  PS.DTSAIDA_PS <= :DATA_SAIDA_FINAL and"),
        QStringLiteral(
            "      (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) > 0 and"),
        QStringLiteral("      (select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and "
                       "PS2.CODIGO_SETOR_PS = S.COD_SE) > 0)"),
        QStringLiteral(
            "      or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))"),
    };
    linhas << LinhasDoFiltro(filtros, tiposAmostra);
    linhas << QStringLiteral("group by I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, PS.SETOR_PS, "
                             "S.COD_SE, S.NOME_SE")
           << QStringLiteral(") I")
           << QStringLiteral("where (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) "
                             "> 0 and")
           << QStringLiteral("(select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and "
                             "PS2.CODIGO_SETOR_PS = I.SETOR) > 0)")
           << QStringLiteral(
                  "or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))")
           << QStringLiteral("AND I.DATA_BAIXA IS NULL");
    return linhas;
}

QString TComandosDistribuicao::CondicaoIndiceBaixas()
{
    // The lookup gives program, ticket and sector: an index serves it when a segment on the program or
    // the ticket comes after nothing but those three columns. One on the sector alone would read a
    // sector's whole history for each ticket.
    return QStringLiteral(
        "exists (select 1 from RDB$INDICES X join RDB$INDEX_SEGMENTS XS on XS.RDB$INDEX_NAME = X.RDB$INDEX_NAME "
        "where X.RDB$RELATION_NAME = 'PRODUCAO_SETOR' and coalesce(X.RDB$INDEX_INACTIVE, 0) = 0 and "
        "XS.RDB$FIELD_NAME in ('PROG_PS', 'FICHA_PS') and not exists (select 1 from RDB$INDEX_SEGMENTS XA "
        "where XA.RDB$INDEX_NAME = X.RDB$INDEX_NAME and XA.RDB$FIELD_POSITION < XS.RDB$FIELD_POSITION and "
        "XA.RDB$FIELD_NAME not in ('PROG_PS', 'FICHA_PS', 'SETOR_PS')))");
}

QStringList TComandosDistribuicao::LinhasConsultaRapida(const TFiltros& filtros, const QString& tiposAmostra)
{
    // The same rows as the statement of the rules, with less reading: each item's grid is summed on its own
    // (one indexed lookup, not one joined row per size) and a product's sectors are asked once with EXISTS
    // instead of five counts. A ticket is done in a sector when it has a dated exit there; the rules take
    // the date of whichever exit comes first, so a ticket with a dated and an undated exit is done or not
    // by the order the server reads them in.
    // How the recorded exits are asked depends on the database's indexes, so the statement holds two
    // forms and the catalogue picks one: each form joins a one-row list of RDB$DATABASE that only its
    // own condition lets through. The optimizer reads that smallest stream first, so the form left out
    // reads nothing (were it read later, the rows would be the same, only the work not saved). With an
    // index on PRODUCAO_SETOR that serves the lookup (CondicaoIndiceBaixas), NOT EXISTS asks each ticket
    // by that index. Without one, a question per row reads the whole table each time: then the dated
    // exits of the window's programs come in beside the items (FEITO = 1), and one sorted pass per
    // program, ticket and sector tells which tickets have one. Where the index is there the first form
    // takes half to two thirds of the second's time.
    const QString comIndice = CondicaoIndiceBaixas();
    const QStringList filtro = LinhasDoFiltro(filtros, tiposAmostra);
    const QString janela = QStringLiteral("where PS.DTSAIDA_PS >= :DATA_SAIDA_INI and  PS.DTSAIDA_PS <= "
                                          ":DATA_SAIDA_FINAL and");
    const QStringList doProduto {
        QStringLiteral("      (exists (select 1 from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and "
                       "PS2.CODIGO_SETOR_PS = S.COD_SE)"),
        QStringLiteral(
            "      or not exists (select 1 from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT))"),
    };
    const QStringList juncoes {
        QStringLiteral("from PRODUCAO_SETOR_PREV PS"),
        QStringLiteral("inner join SETOR S on PS.SETOR_PS = S.COD_SE"),
        QStringLiteral("inner join ITENSPV I on I.PROG_IT = PS.PROG_PS"),
        QStringLiteral("inner join PEDVENDA P on P.NUM_PV = I.PEDIDO_IT"),
    };
    // An item without a grid has no row in the join of the rules.
    const QString comGrade = QStringLiteral(
        "and exists (select 1 from ITENSPVGRADE G where G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT)");
    const QString somaDaGrade = QStringLiteral(
        "(select sum(G.QTPED_IT) from ITENSPVGRADE G where G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT)");
    const QString seComIndice
        = QStringLiteral("cross join (select 1 K from RDB$DATABASE where ") + comIndice + QStringLiteral(") K");
    const QString seSemIndice
        = QStringLiteral("cross join (select 1 K from RDB$DATABASE where not ") + comIndice + QStringLiteral(") K");

    QStringList linhas { QStringLiteral("select I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, sum(")
        + somaDaGrade
        + QStringLiteral(") QTDE, S.COD_SE SETOR, S.NOME_SE DESC_SETOR, cast(null as timestamp) DATA_BAIXA") };
    linhas << juncoes << seComIndice << janela << doProduto << filtro << comGrade
           << QStringLiteral("and not exists (select 1 from PRODUCAO_SETOR PD where PD.PROG_PS = I.PROG_IT and "
                             "PD.FICHA_PS = I.FICHA_IT and PD.SETOR_PS = PS.SETOR_PS and PD.DTSAIDA_PS is not null)")
           << QStringLiteral("group by I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, PS.SETOR_PS, "
                             "S.COD_SE, S.NOME_SE")
           << QStringLiteral("union all")
           << QStringLiteral("select Z.PROG_IT, Z.FICHA_IT, Z.PROD_IT, Z.PADRON_IT, Z.DTSAIDA_PS, sum(Z.QTDE) QTDE, "
                             "Z.SETOR, Z.DESC_SETOR, cast(null as timestamp) DATA_BAIXA")
           << QStringLiteral("from (select U.*, max(U.FEITO) over (partition by U.PROG_IT, U.FICHA_IT, U.SETOR_PS) "
                             "FEITO_NA_FICHA")
           << QStringLiteral("from (select I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, PS.SETOR_PS, "
                             "S.COD_SE SETOR, S.NOME_SE DESC_SETOR,")
           << somaDaGrade + QStringLiteral(" QTDE, 0 FEITO");
    linhas << juncoes << seSemIndice << janela << doProduto << filtro << comGrade << QStringLiteral("union all")
           << QStringLiteral("select PD.PROG_PS, PD.FICHA_PS, null, null, null, PD.SETOR_PS, null, null, null, 1")
           << QStringLiteral("from PRODUCAO_SETOR PD")
           << QStringLiteral(
                  "inner join PRODUCAO_SETOR_PREV PS on PS.PROG_PS = PD.PROG_PS and PS.SETOR_PS = PD.SETOR_PS")
           << seSemIndice
           // The rules never match a ticket without a code: neither may its exits here.
           << QStringLiteral("where PD.DTSAIDA_PS is not null and PD.FICHA_PS is not null and PS.DTSAIDA_PS >= "
                             ":DATA_SAIDA_INI and  PS.DTSAIDA_PS <= :DATA_SAIDA_FINAL) U) Z")
           << QStringLiteral("where Z.FEITO = 0 and Z.FEITO_NA_FICHA = 0")
           << QStringLiteral("group by Z.PROG_IT, Z.FICHA_IT, Z.PROD_IT, Z.PADRON_IT, Z.DTSAIDA_PS, Z.SETOR_PS, "
                             "Z.SETOR, Z.DESC_SETOR");
    return linhas;
}

QStringList TComandosDistribuicao::LinhasDoFiltro(const TFiltros& filtros, const QString& tiposAmostra)
{
    QStringList linhas;
    if (!filtros.Setores.isEmpty()) {
        const QString setores = ListaEntreAspas(filtros.Setores);
        // "in ()" is a syntax error on the server; say what is wrong instead.
        if (setores.isEmpty())
            throw TErro(QStringLiteral("A lista de setores (SETORES) não contém nenhum código de setor."));
        linhas << QStringLiteral(" AND S.COD_SE in (") + setores + u')';
    }
    // Unlike the sector list, an empty item is kept: "AM," makes a blank order type a sample type too.
    const QString tipos = ListaEntreAspas(tiposAmostra, Vazios::Manter);
    if (tipos.isEmpty())
        throw TErro(QStringLiteral("Os tipos de pedido de amostra não estão cadastrados: preencha VALOR_PA na tabela "
                                   "PARAM, linha GRUPO_PA = 'GERAR_FICHA_PRODUCAO' e PARAM_PA = "
                                   "'TIPO_PEDIDO_AMOSTRA', com os tipos separados por vírgula."));
    linhas << (filtros.ApenasPedidosAmostra ? QStringLiteral("AND P.TIPO_PV IN (")
                                            : QStringLiteral("AND P.TIPO_PV NOT IN ("))
            + tipos + u')';
    return linhas;
}

QStringList TComandosDistribuicao::LinhasSolado(const QString& produto, const QString& grupo, const QString& subGrupo)
{
    // The condition travels as a text literal that the procedure runs as SQL: quotes doubled twice.
    const QString condicao = QStringLiteral("prod_ftp = '") + duplicarAspas(produto) + u'\'';
    return {
        QStringLiteral("SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE(") + literalSql(condicao)
            + QStringLiteral(",'S') CONS"),
        QStringLiteral("  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA"),
        condicaoMaterial(grupo, subGrupo),
    };
}

QString TComandosDistribuicao::BlocoSolados(
    const TCodificacaoFb& conjunto, const QString& grupo, const QString& subGrupo)
{
    // Each product's own lookup (the statement of LinhasSolado, its condition built from the code with
    // the quotes doubled as there) gives its first row's abbreviation, or NULL. The code is taken into
    // the type of the column it was read from, ITENSPV.PROD_IT (how the factory's procedure stores codes
    // is its own business), and a CHAR code's padding stays out of the procedure's condition.
    const QString consulta = QStringLiteral("    SOLADO = NULL;") + crlf
        + QStringLiteral("    FOR SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE('prod_ftp = ''' || "
                         "REPLACE(TRIM(TRAILING FROM :PRODUTO), '''', '''''') || '''','S') CONS")
        + crlf + QStringLiteral("      LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA") + crlf + QStringLiteral("  ")
        + condicaoMaterial(grupo, subGrupo) + crlf + QStringLiteral("    INTO :DESCRICAO, :SOLADO DO LEAVE;") + crlf
        + QStringLiteral("    SUSPEND;") + crlf;
    const auto corpo = [&consulta](const QString& lista) {
        return QStringLiteral("    PRODUTO = SUBSTRING(%1 FROM DOIS_PONTOS + 1 FOR TAMANHO);").arg(lista) + crlf
            + consulta;
    };
    QString bloco = QStringLiteral("EXECUTE BLOCK (") + ParametrosDasListas(conjunto) + u')' + crlf
        + QStringLiteral("RETURNS (N INTEGER, SOLADO TYPE OF COLUMN MPRIMA.DESC_ABREVIADA_MP)") + crlf
        + QStringLiteral("AS") + crlf + QStringLiteral("DECLARE VARIABLE DESCRICAO TYPE OF COLUMN MPRIMA.DESC_MP;")
        + crlf + QStringLiteral("DECLARE VARIABLE PRODUTO TYPE OF COLUMN ITENSPV.PROD_IT;") + crlf + variaveisDaLista
        + QStringLiteral("BEGIN") + crlf + QStringLiteral("  N = 0;") + crlf;
    for (int i = 0; i < listasPorBloco; ++i)
        bloco += lacoDaLista(i, corpo);
    return bloco + QStringLiteral("END");
}

QString TComandosDistribuicao::ParametrosDasListas(const TCodificacaoFb& conjunto)
{
    QStringList entradas;
    for (int i = 0; i < listasPorBloco; ++i)
        entradas << QStringLiteral("LISTA%1 VARCHAR(%2) CHARACTER SET %3 = ?")
                        .arg(i)
                        .arg(CaracteresDaLista(conjunto))
                        .arg(conjunto.nome());
    return entradas.join(QStringLiteral(", "));
}

int TComandosDistribuicao::CaracteresDaLista(const TCodificacaoFb& conjunto)
{
    return varcharMaximo / conjunto.bytesPorCaractere();
}

QString TComandosDistribuicao::ListaDeProgramas(const QStringList& programas)
{
    QString lista;
    for (const QString& programa : programas)
        lista += QString::number(programa.toUcs4().size()) + u':' + programa;
    return lista;
}

QString TComandosDistribuicao::ComandoTotaisDaJanela(int casas)
{
    // The window's programs are codes the server already has: asked by the window there is no list to
    // send and to cut apart in PSQL, which took two thirds of the lists' time.
    const QString colacaoPropria
        = QStringLiteral(
              "  COALESCE((SELECT COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) FROM RDB$RELATION_FIELDS RF")
        + crlf
        + QStringLiteral("    JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = "
                         "'%1'")
        + crlf + QStringLiteral("    AND RF.RDB$FIELD_NAME = '%2'), 0) = 0");
    const QString janela = QStringLiteral("(select distinct PS.PROG_PS from PRODUCAO_SETOR_PREV PS where PS.DTSAIDA_PS "
                                          ">= :INI and PS.DTSAIDA_PS <= :FIM) W");
    const QString tipoTotal
        = casas < 0 ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("NUMERIC(18, %1)").arg(casas);
    // An exact sum is the same in any order: each item's grid summed by the grid's key, the pass sorts items
    // instead of size rows. A floating one keeps the program's own lookup (ComandoTotaisProg's) where an index
    // serves it, and sums the size rows themselves where none does.
    const QString somaDoItem = QStringLiteral(
        "(select sum(G.QTPED_IT) from ITENSPVGRADE G where G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT)");
    const QString porIndice = casas < 0
        ? QStringLiteral("(select sum(G.QTPED_IT) from ITENSPV I inner join ITENSPVGRADE G on G.PEDIDO_IT = "
                         "I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT where I.PROG_IT = W.PROG_PS)")
        : QStringLiteral("(select sum(") + somaDoItem + QStringLiteral(") from ITENSPV I where I.PROG_IT = W.PROG_PS)");
    // The grid is joined after the items (a left join keeps that order), never read whole first.
    const QString semIndice = casas < 0 ? QStringLiteral("sum(G.QTPED_IT)") + crlf + QStringLiteral("    from ")
            + janela + QStringLiteral(" inner join ITENSPV I on I.PROG_IT = W.PROG_PS") + crlf
            + QStringLiteral("    left join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT")
                                        : QStringLiteral("sum(") + somaDoItem + u')' + crlf
            + QStringLiteral("    from ") + janela + QStringLiteral(" inner join ITENSPV I on I.PROG_IT = W.PROG_PS");
    return QStringLiteral("EXECUTE BLOCK (INI TYPE OF COLUMN PRODUCAO_SETOR_PREV.DTSAIDA_PS = ?, FIM TYPE OF COLUMN "
                          "PRODUCAO_SETOR_PREV.DTSAIDA_PS = ?)")
        + crlf
        + QStringLiteral("RETURNS (TOTAL_PROG %1, PROG TYPE OF COLUMN PRODUCAO_SETOR_PREV.PROG_PS)").arg(tipoTotal)
        + crlf + QStringLiteral("AS") + crlf + QStringLiteral("BEGIN") + crlf + QStringLiteral("  IF (NOT (") + crlf
        + colacaoPropria.arg(QStringLiteral("ITENSPV"), QStringLiteral("PROG_IT")) + QStringLiteral(" AND") + crlf
        + colacaoPropria.arg(QStringLiteral("PRODUCAO_SETOR_PREV"), QStringLiteral("PROG_PS"))
        + QStringLiteral(")) THEN EXIT;")
        + crlf
        // With an index that starts with PROG_IT, each program's items by it; without, one pass over the
        // items that joins the window's programs by hash.
        + QStringLiteral("  IF (EXISTS (SELECT 1 FROM RDB$INDICES X JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                         "X.RDB$INDEX_NAME")
        + crlf
        + QStringLiteral("    WHERE X.RDB$RELATION_NAME = 'ITENSPV' AND S.RDB$FIELD_NAME = 'PROG_IT' AND "
                         "S.RDB$FIELD_POSITION = 0")
        + crlf + QStringLiteral("    AND COALESCE(X.RDB$INDEX_INACTIVE, 0) = 0)) THEN") + crlf
        + QStringLiteral("    FOR select W.PROG_PS, ") + porIndice + crlf + QStringLiteral("    from ") + janela
        + QStringLiteral(" into :PROG, :TOTAL_PROG DO SUSPEND;") + crlf + QStringLiteral("  ELSE") + crlf
        + QStringLiteral("    FOR select W.PROG_PS, ") + semIndice + crlf
        + QStringLiteral("    group by W.PROG_PS into :PROG, :TOTAL_PROG DO SUSPEND;") + crlf + QStringLiteral("END");
}

QString TComandosDistribuicao::ComandoTotaisProg(const TCodificacaoFb& conjunto, int casas)
{
    // Each program's total by its own indexed lookup, all in one exchange. An IN list of hundreds
    // of values is compared row by row on the server and costs minutes at 10,000 programs.
    // The total keeps the decimal places the rows arrive with, so a program's total is exact where its
    // rows are. A floating column's sum stays a double and is taken at 6 places by the same rule as
    // the rows: the server's cast to NUMERIC would scale it in floating point and could round the 6th
    // decimal otherwise.
    const QString tipoTotal
        = casas < 0 ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("NUMERIC(18, %1)").arg(casas);
    // An exact sum is the same in any order: each item's grid summed by its own key lookup first, the pass
    // groups items instead of sorting every size row (a third of the time). A floating one keeps the order
    // of the program's own lookup.
    const QString passagemAgrupada = casas < 0
        ? QStringLiteral("    FOR select I.PROG_IT, sum(G.QTPED_IT) from ITENSPV I") + crlf
            + QStringLiteral("    inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT")
            + crlf + QStringLiteral("    group by I.PROG_IT into :PROG, :TOTAL_PROG DO SUSPEND;")
        : QStringLiteral(
              "    FOR select I.PROG_IT, sum((select sum(G.QTPED_IT) from ITENSPVGRADE G where G.PEDIDO_IT = "
              "I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT))")
            + crlf + QStringLiteral("    from ITENSPV I group by I.PROG_IT into :PROG, :TOTAL_PROG DO SUSPEND;");
    QString bloco = QStringLiteral("EXECUTE BLOCK (") + ParametrosDasListas(conjunto) + u')' + crlf
        + QStringLiteral("RETURNS (N INTEGER, TOTAL_PROG %1, PROG TYPE OF COLUMN ITENSPV.PROG_IT)").arg(tipoTotal)
        + crlf + QStringLiteral("AS") + crlf + variaveisDaLista + QStringLiteral("BEGIN")
        + crlf
        // Without an index that starts with PROG_IT each program's lookup reads every order item, so one
        // grouped pass gives every program's total at once (N = -1, the program named) and ends the block.
        + QStringLiteral(
            "  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES X JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
            "X.RDB$INDEX_NAME")
        + crlf
        + QStringLiteral("    WHERE X.RDB$RELATION_NAME = 'ITENSPV' AND S.RDB$FIELD_NAME = 'PROG_IT' AND "
                         "S.RDB$FIELD_POSITION = 0")
        + crlf + QStringLiteral("    AND COALESCE(X.RDB$INDEX_INACTIVE, 0) = 0)")
        + crlf
        // A collation that ties codes apart in their text (case, accents) would group two programs that the
        // lookup tells apart as one: only the set's own collation takes the grouped pass.
        + QStringLiteral(
            "    AND COALESCE((SELECT COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) FROM RDB$RELATION_FIELDS "
            "RF")
        + crlf
        + QStringLiteral(
            "      JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = "
            "'ITENSPV'")
        + crlf + QStringLiteral("      AND RF.RDB$FIELD_NAME = 'PROG_IT'), 0) = 0) THEN BEGIN") + crlf
        + QStringLiteral("    N = -1;") + crlf + passagemAgrupada + crlf + QStringLiteral("    EXIT;") + crlf
        + QStringLiteral("  END") + crlf + QStringLiteral("  N = 0;") + crlf;
    const auto corpo = [](const QString& lista) {
        return QStringLiteral("    PROG = SUBSTRING(%1 FROM DOIS_PONTOS + 1 FOR TAMANHO);").arg(lista) + crlf
            + QStringLiteral("    TOTAL_PROG = NULL;") + crlf
            + QStringLiteral("    select sum(G.QTPED_IT) from ITENSPV I") + crlf
            + QStringLiteral("    inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT")
            + crlf + QStringLiteral("    where I.PROG_IT = :PROG into :TOTAL_PROG;") + crlf
            + QStringLiteral("    SUSPEND;") + crlf;
    };
    for (int i = 0; i < listasPorBloco; ++i)
        bloco += lacoDaLista(i, corpo);
    return bloco + QStringLiteral("END");
}
