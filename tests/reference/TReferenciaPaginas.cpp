/*
 * Works out, straight from the database and the settings, the pages a refresh should show.
 * CalcularPaginas fixes the window of dates, reads unsummed size rows with one main statement, and
 * adds them up per sector, day, program and sole; montarPagina then turns each sector with pending
 * work into a page. Sums are exact and texts are ordered by code point, so the result does not
 * depend on the order in which rows are added. Columns must be chosen after the last row is
 * summed, because a later negative quantity can cancel an earlier positive one.
 */
#include "TReferenciaPaginas.h"

#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TTransacaoFb.h"

#include <map>
#include <set>
#include <tuple>

namespace Referencia {

namespace {

// ---- raw values -------------------------------------------------------------------------------

QString semEspacosAFinal(QString texto)
{
    // Blank-padded columns and VARCHAR ones must give equal keys, so trailing spaces go; leading
    // spaces and other white space stay part of the code.
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    return texto;
}

QString texto(const TValorFb& valor)
{
    // NULL ends up as the empty text, the same key as a blank code.
    if (const auto* t = std::get_if<QString>(&valor))
        return semEspacosAFinal(*t);
    return {};
}

/// A quantity as the row holds it, read exactly: NULL counts as no pairs.
TParesExatos pares(const TValorFb& valor)
{
    if (const auto* i = std::get_if<qint64>(&valor))
        return TParesExatos::deInteiro(*i);
    if (const auto* n = std::get_if<TNumeroFb>(&valor))
        return TParesExatos::deEscalado(n->valor, n->escala);
    if (const auto* d = std::get_if<double>(&valor))
        return TParesExatos::deReal(*d);
    return {};
}

QDate data(const TValorFb& valor)
{
    // NULL gives an invalid QDate, which CalcularPaginas tests for before using the row.
    if (const auto* d = std::get_if<TDataHora>(&valor))
        return d->data();
    return {};
}

using TLinhaBruta = std::vector<TValorFb>;

// Reads the whole result into memory, so the further statements CalcularPaginas runs for each row
// do not overlap with this cursor.
std::vector<TLinhaBruta> consultar(TConexaoFb& conexao, TTransacaoFb& transacao, const QString& sql)
{
    std::vector<TLinhaBruta> linhas;
    TComandoFb comando = conexao.preparar(transacao, sql);
    TCursorFb cursor = comando.abrir(transacao);
    while (cursor.proxima()) {
        TLinhaBruta linha;
        for (int c = 0; c < cursor.colunas(); ++c)
            linha.push_back(cursor.valor(c));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

QString aspasDobradas(QString t)
{
    return t.replace(u'\'', QStringLiteral("''"));
}

QString literal(const QString& t)
{
    return u'\'' + aspasDobradas(t) + u'\'';
}

// ---- the statements of the rules ----------------------------------------------------------------

/// The rows of the size grids behind the pending work, one per size, unsummed: the joins, the sectors a
/// product passes through, the sector list, the order types and the recorded exits are the database's;
/// the window of dates and every sum are the reference's own.
QString statementPrincipal(
    const QStringList& setores, bool apenasAmostra, const QStringList& tipos, bool saidaDatadaEncerra)
{
    QStringList literaisSetores;
    for (const QString& s : setores)
        literaisSetores << literal(s);
    QStringList literaisTipos;
    for (const QString& t : tipos)
        literaisTipos << literal(t);
    // The planned exits join the items by program alone, so an item gives its size rows once per
    // planned exit of its program. A product with no rows in PRODUTO_SETOR counts for any sector;
    // one with rows counts only for the sectors listed there.
    QStringList l;
    l << "SELECT i.* FROM ("
      << "select I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, G.QTPED_IT QTDE, S.COD_SE SETOR, "
         "S.NOME_SE DESC_SETOR,"
      << "(select FIRST 1 PD.dtsaida_ps FROM PRODUCAO_SETOR PD WHERE PD.prog_ps = I.prog_it AND PD.ficha_ps = "
         "I.ficha_it AND PD.setor_ps = PS.setor_ps) DATA_BAIXA"
      << "from PRODUCAO_SETOR_PREV PS"
      << "inner join SETOR S on PS.SETOR_PS = S.COD_SE"
      << "inner join ITENSPV I on I.PROG_IT = PS.PROG_PS"
      << "inner join PEDVENDA P on P.NUM_PV = I.PEDIDO_IT"
      << "inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT"
      << "where PS.DTSAIDA_PS is not null and"
      << "      (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) > 0 and"
      << "      (select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and "
         "PS2.CODIGO_SETOR_PS = S.COD_SE) > 0)"
      << "      or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))";
    // An empty list means no filter, hence all sectors.
    if (!setores.isEmpty())
        l << " AND S.COD_SE in (" + literaisSetores.join(QStringLiteral(", ")) + ")";
    // The list of types must not be empty, since IN () is not valid SQL; CalcularPaginas returns
    // before this in that case. An order whose TIPO_PV is NULL passes neither form.
    l << QString(apenasAmostra ? "AND P.TIPO_PV IN (" : "AND P.TIPO_PV NOT IN (") + literaisTipos.join(", ") + ")"
      << ") I";
    // The two modes part when a slip has several recorded exits in a sector. Here one dated exit
    // is enough to end the work; the other branch looks only at the single row FIRST 1 picked, and
    // a NULL date there leaves the work pending.
    if (saidaDatadaEncerra)
        l << "where not exists (select 1 from PRODUCAO_SETOR PD where PD.prog_ps = I.PROG_IT and PD.ficha_ps = "
             "I.FICHA_IT and PD.setor_ps = I.SETOR and PD.dtsaida_ps is not null)";
    else
        l << "where I.DATA_BAIXA IS NULL";
    return l.join(QStringLiteral("\r\n"));
}

QString statementSolado(const QString& produto, const QString& grupo, const QString& subGrupo)
{
    // The condition is SQL text inside an SQL literal, so quotes are doubled twice: the product
    // A'B becomes 'A''B' in the condition and ''A''''B'' once literal wraps it.
    const QString condicao = "prod_ftp = '" + aspasDobradas(produto) + "'";
    // The group wins when both are set; the subgroup is used only when the group is empty.
    const bool porGrupo = !grupo.isEmpty();
    return "SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE(" + literal(condicao) + ",'S') CONS\r\n"
        + "  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA\r\n" + "  WHERE M." + (porGrupo ? "GRUPO_MP" : "SUBGRUPO_MP")
        + " = " + literal(porGrupo ? grupo : subGrupo);
}

/// Every size row of the program's items, unsummed.
QString statementTotalProg(const QString& programa)
{
    return "select G.QTPED_IT from ITENSPV I inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT "
           "and G.ITEM_IT = I.ITEM_IT where I.PROG_IT = "
        + literal(programa);
}

// ---- the sector model ---------------------------------------------------------------------------

struct TChaveDetalhe
{
    QDate dia;
    QString prog;
    QString solado;
    bool operator<(const TChaveDetalhe& o) const
    {
        // The date comes first, so a walk over the details meets a program's earliest day before
        // its later ones.
        if (dia != o.dia)
            return dia < o.dia;
        if (prog != o.prog)
            return AntesPorCodigo(prog, o.prog);
        return AntesPorCodigo(solado, o.solado);
    }
};

// The pending sum of one day, program and sole may end at zero or below; totalProg repeats the
// program's whole total in each of its details and must not be summed.
struct TDetalheRef
{
    TParesExatos pendente;
    TParesExatos totalProg;
};

// The details fill up row by row; solados is filled only afterwards, once the sums are final.
struct TSetorRef
{
    QString descricao;
    // Keyed by the whole codes and descriptions, in code-point order.
    std::map<TChaveDetalhe, TDetalheRef> detalhes;
    std::set<QString, TOrdemPorCodigo> solados;
};

// Builds one page in three steps: the positive details become cells, each program's totals go on
// its first row, and the TOTAL row is put in when something is overdue. Each positive detail's
// sole must already be in setor.solados, or coluna.at throws.
TPaginaEsperada montarPagina(const QString& codigo, const TSetorRef& setor, QDate hoje)
{
    TPaginaEsperada pagina;
    pagina.SETOR = codigo;
    pagina.DESC_SETOR = setor.descricao;
    std::map<QString, int> coluna;
    for (const QString& s : setor.solados) {
        coluna[s] = int(pagina.solados.size());
        // Only the title is cut. Two soles alike in their first 50 characters keep separate
        // columns under the same title.
        pagina.solados << PrimeirosCaracteres(s, 50);
    }
    const size_t colunas = size_t(pagina.solados.size());

    using TChaveLinha = std::pair<QDate, QString>;
    const auto antesLinha = [](const TChaveLinha& a, const TChaveLinha& b) {
        return a.first != b.first ? a.first < b.first : AntesPorCodigo(a.second, b.second);
    };
    std::map<TChaveLinha, TLinhaEsperada, decltype(antesLinha)> linhas(antesLinha);
    std::map<int, TParesExatos> atrasadoPorColuna;
    TParesExatos atrasado;
    bool algoAtrasado = false;
    struct TPrograma
    {
        TParesExatos totalProg;
        TParesExatos pendentes;
        bool contado = false;
    };
    std::map<QString, TPrograma> programas;
    for (const auto& [chave, d] : setor.detalhes) {
        auto [p, novo] = programas.try_emplace(chave.prog);
        if (novo)
            p->second.totalProg = d.totalProg;
        // Zero and negative sums count here although they get no cell: details of 10 and -3 show a
        // single cell of 10 but a TOTAL_PEND of 7.
        p->second.pendentes += d.pendente;
        // A detail with nothing pending creates no row, so a day on which a program has only such
        // details is absent from the page.
        if (!d.pendente.positivo())
            continue;
        p->second.contado = true;
        TLinhaEsperada& linha = linhas[{ chave.dia, chave.prog }];
        linha.DATA = chave.dia;
        linha.PROG = chave.prog;
        linha.PEND.resize(colunas);
        linha.PEND[size_t(coluna.at(chave.solado))] = d.pendente;
        if (chave.dia < hoje) {
            atrasadoPorColuna[coluna.at(chave.solado)] += d.pendente;
            atrasado += d.pendente;
            algoAtrasado = true;
        }
    }
    // Each program's totals on its first row in DATA;PROG order: its total counted once, its pending pairs
    // of every date and sole in the sector, and the difference of the two.
    for (auto& [chave, linha] : linhas) {
        const auto p = programas.find(linha.PROG);
        if (p == programas.end() || !p->second.contado)
            continue;
        linha.TOTAL_PROG = p->second.totalProg;
        linha.TOTAL_PEND = p->second.pendentes;
        linha.TOTAL_PROD = p->second.totalProg - p->second.pendentes;
        // Removing the program leaves the three totals empty on its later rows, so each total
        // appears once per page.
        programas.erase(p);
    }
    for (auto& [chave, linha] : linhas) {
        TParesExatos proprios;
        for (const auto& c : linha.PEND)
            proprios += c.value_or(TParesExatos());
        // The colours go by the PROG text: a program coded TOTAL is painted as the TOTAL row is.
        if (linha.PROG == QLatin1String("TOTAL"))
            linha.cor = TCorLinha::Total;
        else if (proprios.positivo() && linha.DATA < hoje)
            linha.cor = TCorLinha::Atrasada;
        else if (proprios.positivo() && linha.DATA == hoje)
            linha.cor = TCorLinha::DoDia;
        pagina.linhas.push_back(linha);
    }
    if (algoAtrasado) {
        TLinhaEsperada total;
        total.total = true;
        // The TOTAL row is dated the day before hoje and holds only overdue pairs; its TOTAL_PROG
        // and TOTAL_PROD stay empty.
        total.DATA = hoje.addDays(-1);
        total.PROG = QStringLiteral("TOTAL");
        total.PEND.resize(colunas);
        for (const auto& [c, q] : atrasadoPorColuna)
            total.PEND[size_t(c)] = q;
        total.TOTAL_PEND = atrasado;
        total.cor = TCorLinha::Total;
        // After every row that sorts before it or equal to it in DATA;PROG order.
        auto depois = pagina.linhas.begin();
        // The rows are already sorted, so the first one past the total marks the place: with
        // yesterday's date, program ABC stays above TOTAL and ZZZ goes below it.
        while (depois != pagina.linhas.end()
            && (depois->DATA < total.DATA || (depois->DATA == total.DATA && !AntesPorCodigo(total.PROG, depois->PROG))))
            ++depois;
        pagina.linhas.insert(depois, total);
    }
    return pagina;
}

} // namespace

// Steps day by day and counts only Monday to Friday: one day back from a Monday is the Friday
// before. Holidays count as working days, and with dias 0 the date comes back unchanged, even on a
// weekend.
QDate MoverDiasUteis(QDate data, int dias, bool avancar)
{
    int contados = 0;
    while (contados < dias) {
        data = data.addDays(avancar ? 1 : -1);
        if (data.dayOfWeek() <= 5)
            ++contados;
    }
    return data;
}

// Splits at commas and at white space, so "A B" gives two items. Empty items are kept: "A,,B"
// gives A, an empty text and B. Inside double quotes separators are plain text and a doubled quote
// stands for one; an empty or blank list gives no items.
QStringList ItensDaLista(const QString& lista)
{
    const auto separa = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
    QStringList itens;
    qsizetype i = 0;
    const qsizetype n = lista.size();
    while (i < n && separa(lista[i]))
        ++i;
    while (i < n) {
        QString item;
        if (lista[i] == u'"') {
            for (++i; i < n; ++i) {
                if (lista[i] == u'"') {
                    if (i + 1 < n && lista[i + 1] == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += lista[i];
            }
        } else {
            while (i < n && lista[i] != u',' && !separa(lista[i]))
                item += lista[i++];
        }
        itens << item;
        while (i < n && separa(lista[i]))
            ++i;
        if (i < n && lista[i] == u',') {
            // A comma as the very last character adds an empty item: "A," gives two. With a space
            // after it, "A, " gives only A.
            if (i == n - 1)
                itens << QString();
            ++i;
            while (i < n && separa(lista[i]))
                ++i;
        }
    }
    return itens;
}

// Failures of the settings are reported in erro with no pages, after the dates are filled in.
// diasDepois moves only the day the pages are coloured against, not the window.
TResultadoEsperado CalcularPaginas(TConexaoFb& conexao, const TConfiguracao& c, int diasDepois)
{
    TResultadoEsperado r;
    TTransacaoFb transacao = conexao.iniciarLeitura();
    // Today is the server's date, not that of the machine running the code.
    r.dataServidor = data(consultar(conexao, transacao, "select current_date from rdb$database").at(0).at(0));
    r.inicio = MoverDiasUteis(r.dataServidor, c.diasAntes, false);
    r.fim = MoverDiasUteis(r.dataServidor, c.diasApos, true);

    QStringList setores;
    for (const QString& s : ItensDaLista(c.setores))
        if (!s.isEmpty())
            setores << s;
    // A setting that is not empty but holds no code, such as ",", is an error; treating it as an
    // empty list would bring in all sectors.
    if (!c.setores.isEmpty() && setores.isEmpty()) {
        r.erro = QStringLiteral("SETORES sem nenhum código");
        return r;
    }
    const auto param = consultar(conexao, transacao,
        "select P.VALOR_PA from PARAM P where P.GRUPO_PA = 'GERAR_FICHA_PRODUCAO' and P.PARAM_PA = "
        "'TIPO_PEDIDO_AMOSTRA'");
    // Only the first row counts, and a missing or NULL parameter gives no types. Unlike the
    // sectors, empty items are kept, so "A," also matches a blank type.
    const QStringList tipos = ItensDaLista(param.empty() ? QString() : texto(param.front().front()));
    if (tipos.isEmpty()) {
        r.erro = QStringLiteral("sem tipos de pedido de amostra");
        return r;
    }

    const auto linhas
        = consultar(conexao, transacao, statementPrincipal(setores, c.apenasPedidosAmostra, tipos, c.consultaRapida));
    std::map<QString, QString> soladoDoProduto;
    std::map<QString, TParesExatos> totalDoPrograma;
    std::map<QString, TSetorRef, TOrdemPorCodigo> setoresRef;
    // Columns: PROG_IT 0, FICHA_IT 1, PROD_IT 2, PADRON_IT 3, DTSAIDA_PS 4, QTDE 5, SETOR 6, DESC_SETOR 7.
    for (const TLinhaBruta& l : linhas) {
        // The window holds whole days: a planned exit at any hour of its last day is in it.
        const QDate dia = data(l[4]);
        // Both ends belong to the window.
        if (!dia.isValid() || dia < r.inicio || dia > r.fim)
            continue;
        const QString prog = texto(l[0]);
        const QString produto = texto(l[2]);
        const QString codigo = texto(l[6]);
        auto [s, novoSetor] = setoresRef.try_emplace(codigo);
        // The sector's name comes from its first row inside the window.
        if (novoSetor)
            s->second.descricao = texto(l[7]);

        // Each product's sole is looked up once and remembered.
        auto solado = soladoDoProduto.find(produto);
        if (solado == soladoDoProduto.end()) {
            const auto achados
                = consultar(conexao, transacao, statementSolado(produto, c.grupoMPrima, c.subGrupoMPrima));
            // Only the first material found counts, by its abbreviated description. Products with
            // none, or with a blank one, all share the "N/A" column.
            QString descricao = achados.empty() ? QString() : texto(achados.front().at(1));
            if (descricao.isEmpty())
                descricao = QStringLiteral("N/A");
            solado = soladoDoProduto.emplace(produto, descricao).first;
        }
        auto total = totalDoPrograma.find(prog);
        if (total == totalDoPrograma.end()) {
            TParesExatos soma;
            // The total covers all items of the program, whatever their sector, planned date or
            // order type, so it can exceed what the window holds.
            for (const TLinhaBruta& g : consultar(conexao, transacao, statementTotalProg(prog)))
                soma += pares(g.at(0));
            total = totalDoPrograma.emplace(prog, soma).first;
        }

        auto [d, novo] = s->second.detalhes.try_emplace({ dia, prog, solado->second });
        if (novo)
            d->second.totalProg = total->second;
        // Rows of different sizes, slips and products meet here when day, program and sole agree:
        // 12, 8 and -5 leave 15 pending.
        d->second.pendente += pares(l[5]);
    }
    transacao.commit();

    for (auto& [codigo, setor] : setoresRef) {
        // A sole has a column where the sector has something of it pending, once every row is summed; with
        // no sector list, wherever it was met.
        bool pendente = false;
        for (const auto& [k, d] : setor.detalhes) {
            pendente = pendente || d.pendente.positivo();
            // With a sector list, a sole whose sums are all zero or negative gets no column;
            // without one it gets an empty column. Positive sums are inserted either way, which
            // montarPagina relies on.
            if (c.setores.isEmpty() || d.pendente.positivo())
                setor.solados.insert(k.solado);
        }
        // A sector without a positive sum gets no page. With diasDepois 1, a row planned for the
        // server's date is already overdue on the page.
        if (pendente)
            r.paginas.push_back(montarPagina(codigo, setor, r.dataServidor.addDays(diasDepois)));
    }
    return r;
}

} // namespace Referencia
