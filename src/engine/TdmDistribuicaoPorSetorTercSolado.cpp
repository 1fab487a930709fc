#include "TdmDistribuicaoPorSetorTercSolado.h"

#include "DataServidor.h"
#include "firebird/TComandoFb.h"
#include "firebird/TConexaoFb.h"
#include "firebird/TCursorFb.h"
#include "firebird/TErroFb.h"
#include "firebird/TTransacaoFb.h"
#include "settings/GravarPorTroca.h"
#include "core/TErro.h"
#include "settings/TListaItens.h"
#include "settings/TParametros.h"
#include "core/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
const QString crlf = QStringLiteral("\r\n");
// Firebird refuses a statement text longer than 64 KB and a VARCHAR longer than 32,765 bytes.
constexpr qsizetype textoMaximo = 65'535;
constexpr int varcharMaximo = 32'765;
// The parameters of one sole block are kept within 64 KB, what a hundred codes of 250 bytes take.
// Firebird 3 and 4 take more (a message of 100 KB was checked), but not without limit.
constexpr int mensagemMaxima = 65'535;

QString duplicarAspas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

QString literalSql(const QString& texto)
{
    return u'\'' + duplicarAspas(texto) + u'\'';
}

// CHAR columns come back padded with spaces: the padding is not part of the value.
QString semPreenchimento(QString t)
{
    qsizetype fim = t.size();
    while (fim > 0 && t.at(fim - 1) == u' ')
        --fim;
    t.truncate(fim);
    return t;
}

QString texto(const TCursorFb& cursor, int coluna)
{
    return semPreenchimento(cursor.texto(coluna));
}

// A pair count, and its whole value as the sector totals add it: an exact number is rounded half
// away from zero, never read through a double; a floating one is rounded the same way.
void quantidade(const TCursorFb& cursor, int coluna, double& valor, qint64& inteira)
{
    const TValorFb v = cursor.valor(coluna);
    if (const auto* d = std::get_if<double>(&v)) {
        valor = *d;
        inteira = cursor.inteiro(coluna);
        return;
    }
    inteira = cursor.inteiro(coluna);
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        valor = static_cast<double>(n->valor) / std::pow(10.0, -n->escala);
    else
        valor = static_cast<double>(inteira);
}

int indiceColuna(const TCursorFb& cursor, const QString& nome)
{
    const int i = cursor.coluna(nome);
    if (i < 0)
        throw TErro(QStringLiteral("O comando não devolveu a coluna %1.").arg(nome));
    return i;
}

// The lookup's selection of the sole materials: by group when it is set, else by subgroup.
QString CondicaoMaterial(const QString& grupo, const QString& subGrupo)
{
    const bool porGrupo = !grupo.isEmpty();
    const QString coluna = porGrupo ? QStringLiteral("GRUPO_MP") : QStringLiteral("SUBGRUPO_MP");
    const QString codigo = porGrupo ? grupo : subGrupo;
    return QStringLiteral("  WHERE M.") + coluna + QStringLiteral(" = '") + duplicarAspas(codigo) + u'\'';
}
} // namespace

TdmDistribuicaoPorSetorTercSolado::TdmDistribuicaoPorSetorTercSolado(TConexaoFb& conexao, QString pastaTrace)
    : m_conexao(conexao)
    , m_pastaTrace(std::move(pastaTrace))
    , m_sqlParamAmostra(QStringLiteral("sqlParamAmostra"),
          { QStringLiteral("select P.VALOR_PA"), QStringLiteral("from PARAM P"),
              QStringLiteral("where P.GRUPO_PA = 'GERAR_FICHA_PRODUCAO' and"),
              QStringLiteral("      P.PARAM_PA = 'TIPO_PEDIDO_AMOSTRA'") })
    , m_sqlTotalProg(QStringLiteral("sqlTotalProg"),
          { QStringLiteral("select sum(G.QTPED_IT) TOTAL_PROG"), QStringLiteral("from ITENSPV I"),
              QStringLiteral("inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT"),
              QStringLiteral("where I.PROG_IT = :PROG ") })
{
}

bool TdmDistribuicaoPorSetorTercSolado::ValidarFiltros(
    const TFiltros& filtros, const std::function<void(const QString&)>& avisar)
{
    if (filtros.DataSaidaInicial.vazia()) {
        avisar(QStringLiteral("O campo Data Saida Inicial deve ser preenchido!"));
        return false;
    }
    if (filtros.DataSaidaFinal.vazia()) {
        avisar(QStringLiteral("O campo Data Saida Final deve ser preenchido!"));
        return false;
    }
    if (filtros.GrupoMPrima.isEmpty() && filtros.SubGrupoMPrima.isEmpty()) {
        avisar(QStringLiteral("O campo Grupo ou SubGrupo de Matéria Prima deve ser preenchido!"));
        return false;
    }
    return CampoPreenchido(filtros.TipoServico, QStringLiteral("Tipo de Serviço"), avisar)
        && CampoPreenchido(filtros.Terceiros, QStringLiteral("Terceiros"), avisar);
}

bool TdmDistribuicaoPorSetorTercSolado::CampoPreenchido(
    const QString& valor, const QString& nomeCampo, const std::function<void(const QString&)>& avisar)
{
    if (!valor.isEmpty())
        return true;
    avisar(QStringLiteral("O campo ") + nomeCampo + QStringLiteral(" deve ser preenchido!"));
    return false;
}

TResultadoDistribuicao TdmDistribuicaoPorSetorTercSolado::GerarDados(
    const TFiltros& filtros, TRelatorProgresso& relator)
{
    // The reporter is finished on every path, also when the run ends by an error.
    struct TFinalizador
    {
        TRelatorProgresso& relator;
        ~TFinalizador()
        {
            // Runs while the run's own error unwinds: a reporter failure must not replace it.
            try {
                relator.Finalizar();
            } catch (...) {
            }
        }
    } finalizador { relator };

    m_comandosNaExecucao = 0;
    m_linhasNaExecucao = 0;
    LimparExecucao();

    // The window validates before it asks for a run; a record that slips through is not sent.
    QString aviso;
    if (!ValidarFiltros(filtros, [&aviso](const QString& m) { aviso = m; }))
        throw TErro(aviso);

    // Shown before the first exchange with the server, which may keep the run waiting.
    relator.ExibirMensagem(QStringLiteral("Consultando dados..."));
    const int comandosAntes = m_conexao.comandos();
    try {
        TTransacaoFb transacao = m_conexao.iniciarLeitura();
        const TDataHora dataServidor = LerCarimboServidor(m_conexao, transacao);
        const TFiltros janela = JanelaDaExecucao(filtros, dataServidor);
        const std::vector<TLinhaPendencia> linhas = ConsultarPendencias(transacao, janela);
        m_linhasNaExecucao = static_cast<int>(linhas.size());
        if (!m_umPorUm) {
            QStringList produtos;
            for (const TLinhaPendencia& linha : linhas)
                produtos << linha.PROD_IT;
            BuscarSolados(transacao, janela, PrimeiroDeCadaChave(produtos));
            BuscarTotaisProg(transacao, linhas);
        }
        OrganizarDados(transacao, janela, linhas, relator);
        RemoverSetoresSemPendencia();
        TResultadoDistribuicao resultado = Resultado(dataServidor, janela);
        transacao.commit();
        m_comandosNaExecucao = m_conexao.comandos() - comandosAntes;
        LimparExecucao();
        return resultado;
    } catch (...) {
        // The transaction was rolled back (with the connection lost, only released) on the way out.
        m_comandosNaExecucao = m_conexao.comandos() - comandosAntes;
        LimparExecucao();
        throw;
    }
}

void TdmDistribuicaoPorSetorTercSolado::LimparExecucao()
{
    m_cdsPrinc.clear();
    m_cdsProdutoSolado.clear();
    m_totaisProg.clear();
    m_avisos.clear();
}

bool TdmDistribuicaoPorSetorTercSolado::conexaoPerdida() const
{
    return m_conexao.perdida();
}

void TdmDistribuicaoPorSetorTercSolado::definirLotes(int produtos, int programas)
{
    m_produtosPorLote = std::clamp(produtos, 1, produtosPorLotePadrao * 2);
    m_programasPorLote = std::max(programas, 1);
}

TFiltros TdmDistribuicaoPorSetorTercSolado::JanelaDaExecucao(const TFiltros& filtros, TDataHora dataServidor)
{
    TFiltros janela = filtros;
    if (filtros.NumDiasAntes && filtros.NumDiasApos) {
        const TDataHora dia = dataServidor.semHora();
        janela.DataSaidaInicial = TParametros::SomarDiasUteis(*filtros.NumDiasAntes, false, dia);
        janela.DataSaidaFinal = TParametros::SomarDiasUteis(*filtros.NumDiasApos, true, dia);
    }
    return janela;
}

void TdmDistribuicaoPorSetorTercSolado::RecusarTextoSemCodigo(const QString& valor, const QString& chave) const
{
    const QString falta = m_conexao.codificacaoBanco().primeiroSemCodigo(valor);
    if (!falta.isEmpty())
        throw TErro(QStringLiteral("O valor de %1 (\"%2\") tem o caractere \"%3\", que o conjunto de caracteres %4 do "
                                   "banco de dados não tem. Corrija %1 no arquivo de configuração.")
                        .arg(chave, valor, falta, m_conexao.codificacaoBanco().nome()));
}

QString TdmDistribuicaoPorSetorTercSolado::ListaEntreAspas(const QString& lista)
{
    // An empty item would select nothing ("in ('')") or hide a typo: it is left out, and a list of
    // nothing but empty items renders as no list at all, which the statement refuses clearly.
    QStringList literais;
    for (const QString& item : TListaItens::Itens(lista))
        if (!item.isEmpty())
            literais << literalSql(item);
    return literais.join(QStringLiteral(", "));
}

QString TdmDistribuicaoPorSetorTercSolado::ListaEntreAspasComVazios(const QString& lista)
{
    QStringList literais;
    for (const QString& item : TListaItens::Itens(lista))
        literais << literalSql(item);
    return literais.join(QStringLiteral(", "));
}

QStringList TdmDistribuicaoPorSetorTercSolado::LinhasConsulta(const TFiltros& filtros, const QString& tiposAmostra)
{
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
    if (!filtros.Setores.isEmpty()) {
        const QString setores = ListaEntreAspas(filtros.Setores);
        // "in ()" is a syntax error on the server; say what is wrong instead.
        if (setores.isEmpty())
            throw TErro(QStringLiteral("A lista de setores (SETORES) não contém nenhum código de setor."));
        linhas << QStringLiteral(" AND S.COD_SE in (") + setores + u')';
    }
    // Unlike the sector list, an empty item is kept: "AM," makes a blank order type a sample type too.
    const QString tipos = ListaEntreAspasComVazios(tiposAmostra);
    if (tipos.isEmpty())
        throw TErro(QStringLiteral("Os tipos de pedido de amostra não estão cadastrados: preencha VALOR_PA na tabela "
                                   "PARAM, linha GRUPO_PA = 'GERAR_FICHA_PRODUCAO' e PARAM_PA = "
                                   "'TIPO_PEDIDO_AMOSTRA', com os tipos separados por vírgula."));
    linhas << (filtros.ApenasPedidosAmostra ? QStringLiteral("AND P.TIPO_PV IN (")
                                            : QStringLiteral("AND P.TIPO_PV NOT IN ("))
            + tipos + u')';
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

QStringList TdmDistribuicaoPorSetorTercSolado::LinhasSolado(
    const QString& produto, const QString& grupo, const QString& subGrupo)
{
    const bool porGrupo = !grupo.isEmpty();
    const QString coluna = porGrupo ? QStringLiteral("GRUPO_MP") : QStringLiteral("SUBGRUPO_MP");
    const QString codigo = porGrupo ? grupo : subGrupo;
    // The condition travels as a text literal that the procedure runs as SQL: quotes doubled twice.
    const QString condicao = QStringLiteral("prod_ftp = '") + duplicarAspas(produto) + u'\'';
    return {
        QStringLiteral("SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE(") + literalSql(condicao)
            + QStringLiteral(",'S') CONS"),
        QStringLiteral("  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA"),
        QStringLiteral("  WHERE M.") + coluna + QStringLiteral(" = '") + duplicarAspas(codigo) + u'\'',
    };
}

QString TdmDistribuicaoPorSetorTercSolado::BlocoSolados(int quantidade, const QString& grupo, const QString& subGrupo)
{
    // Each product's own lookup (the statement of LinhasSolado, its condition built from the
    // parameter with the quotes doubled as there) gives its first row's abbreviation, or NULL.
    QStringList entradas;
    for (int i = 0; i < quantidade; ++i)
        entradas << QStringLiteral("P%1 TYPE OF COLUMN PRODUTO_MPRIMA.PROD_FTP = ?").arg(i);
    QString bloco = QStringLiteral("EXECUTE BLOCK (") + entradas.join(QStringLiteral(", ")) + u')' + crlf
        + QStringLiteral("RETURNS (N INTEGER, SOLADO TYPE OF COLUMN MPRIMA.DESC_ABREVIADA_MP)") + crlf
        + QStringLiteral("AS") + crlf + QStringLiteral("DECLARE VARIABLE DESCRICAO TYPE OF COLUMN MPRIMA.DESC_MP;")
        + crlf + QStringLiteral("BEGIN") + crlf;
    const QString condicao = CondicaoMaterial(grupo, subGrupo);
    for (int i = 0; i < quantidade; ++i) {
        const QString p = QStringLiteral("P%1").arg(i);
        bloco += QStringLiteral("IF (:%1 IS NOT NULL) THEN BEGIN N = %2; SOLADO = NULL;").arg(p).arg(i) + crlf
            + QStringLiteral("FOR SELECT M.DESC_MP, M.DESC_ABREVIADA_MP FROM CONSUMO_MPRIMA_WHERE('prod_ftp = ''' || "
                             "REPLACE(:%1, '''', '''''') || '''','S') CONS")
                  .arg(p)
            + crlf + QStringLiteral("  LEFT JOIN MPRIMA M ON M.COD_MP = CONS.PMPRIMA") + crlf + condicao + crlf
            + QStringLiteral("INTO :DESCRICAO, :SOLADO DO LEAVE;") + crlf + QStringLiteral("SUSPEND; END") + crlf;
    }
    return bloco + QStringLiteral("END");
}

int TdmDistribuicaoPorSetorTercSolado::CaracteresDaLista(const TCodificacaoFb& conjunto)
{
    return varcharMaximo / conjunto.bytesPorCaractere();
}

QString TdmDistribuicaoPorSetorTercSolado::ComandoTotaisProg(const TCodificacaoFb& conjunto)
{
    // Each program's total by its own indexed lookup, all in one exchange. An IN list of hundreds
    // of values is compared row by row on the server and costs minutes at 10,000 programs.
    return QStringLiteral("EXECUTE BLOCK (LISTA VARCHAR(%1) CHARACTER SET %2 = ?)")
               .arg(CaracteresDaLista(conjunto))
               .arg(conjunto.nome())
        + crlf + QStringLiteral("RETURNS (PROG TYPE OF COLUMN ITENSPV.PROG_IT, TOTAL_PROG NUMERIC(18, 4))") + crlf
        + QStringLiteral("AS") + crlf + QStringLiteral("DECLARE VARIABLE INICIO INTEGER = 1;") + crlf
        + QStringLiteral("DECLARE VARIABLE FIM INTEGER;") + crlf + QStringLiteral("BEGIN") + crlf
        + QStringLiteral("  WHILE (INICIO <= CHAR_LENGTH(LISTA)) DO BEGIN") + crlf
        + QStringLiteral("    FIM = POSITION(ASCII_CHAR(10), LISTA, INICIO);") + crlf
        + QStringLiteral("    IF (FIM = 0) THEN FIM = CHAR_LENGTH(LISTA) + 1;") + crlf
        + QStringLiteral("    PROG = SUBSTRING(LISTA FROM INICIO FOR FIM - INICIO);") + crlf
        + QStringLiteral("    select sum(G.QTPED_IT) from ITENSPV I") + crlf
        + QStringLiteral("    inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT") + crlf
        + QStringLiteral("    where I.PROG_IT = :PROG into :TOTAL_PROG;") + crlf + QStringLiteral("    SUSPEND;") + crlf
        + QStringLiteral("    INICIO = FIM + 1;") + crlf + QStringLiteral("  END") + crlf + QStringLiteral("END");
}

std::map<QString, QString> TdmDistribuicaoPorSetorTercSolado::SoladosDosProdutos(
    const QStringList& produtos, const QString& grupo, const QString& subGrupo)
{
    TFiltros filtros;
    filtros.GrupoMPrima = grupo;
    filtros.SubGrupoMPrima = subGrupo;
    const int comandosAntes = m_conexao.comandos();
    LimparExecucao();
    TTransacaoFb transacao = m_conexao.iniciarLeitura();
    if (m_umPorUm) {
        for (const QString& produto : produtos)
            SoladoUmPorUm(transacao, produto, filtros);
    } else {
        BuscarSolados(transacao, filtros, PrimeiroDeCadaChave(produtos));
    }
    transacao.commit();
    m_comandosNaExecucao = m_conexao.comandos() - comandosAntes;
    std::map<QString, QString> solados = std::move(m_cdsProdutoSolado);
    LimparExecucao();
    return solados;
}

std::vector<QString> TdmDistribuicaoPorSetorTercSolado::PrimeiroDeCadaChave(const QStringList& produtos)
{
    // The cache is keyed by the first 8 characters; the first product met of a key is the one asked.
    std::vector<QString> primeiros;
    std::set<QString> chaves;
    for (const QString& produto : produtos)
        if (chaves.insert(produto.left(8)).second)
            primeiros.push_back(produto);
    return primeiros;
}

void TdmDistribuicaoPorSetorTercSolado::BuscarSolados(
    TTransacaoFb& transacao, const TFiltros& filtros, const std::vector<QString>& produtos)
{
    if (produtos.empty())
        return;
    if (filtros.GrupoMPrima.isEmpty())
        RecusarTextoSemCodigo(filtros.SubGrupoMPrima, QStringLiteral("SUBGRUPO_MPRIMA"));
    else
        RecusarTextoSemCodigo(filtros.GrupoMPrima, QStringLiteral("GRUPO_MPRIMA"));
    int lote = std::min<int>(m_produtosPorLote, static_cast<int>(produtos.size()));
    // Prepared once; the last, partial chunk fills the unused places with NULL.
    TComandoFb bloco = PrepararBlocoSolados(transacao, filtros, lote);
    for (size_t inicio = 0; inicio < produtos.size(); inicio += static_cast<size_t>(lote)) {
        for (int i = 0; i < lote; ++i) {
            const size_t indice = inicio + static_cast<size_t>(i);
            bloco.definir(i, indice < produtos.size() ? TValorFb(produtos[indice]) : TValorFb());
        }
        TCursorFb cursor = bloco.abrir(transacao);
        while (cursor.proxima()) {
            const size_t indice = inicio + static_cast<size_t>(cursor.inteiro(0));
            QString solado = texto(cursor, 1);
            if (solado.isEmpty())
                solado = QStringLiteral("N/A");
            solado.truncate(50);
            m_cdsProdutoSolado.emplace(produtos.at(indice).left(8), solado);
        }
    }
}

TComandoFb TdmDistribuicaoPorSetorTercSolado::PrepararBlocoSolados(
    TTransacaoFb& transacao, const TFiltros& filtros, int& lote)
{
    QString comando = BlocoSolados(lote, filtros.GrupoMPrima, filtros.SubGrupoMPrima);
    while (lote > 1 && comando.size() > textoMaximo) {
        lote /= 2;
        comando = BlocoSolados(lote, filtros.GrupoMPrima, filtros.SubGrupoMPrima);
    }
    TComandoFb bloco = m_conexao.preparar(transacao, comando);
    // The parameters take the column's length in bytes of its set: a wide column in a multi-byte set
    // (VARCHAR(250) in UTF8 is 1,002 bytes) makes fewer of them fit in the chunk's message.
    if (lote > 1 && bloco.bytesDosParametros() > mensagemMaxima) {
        const int bytesPorProduto = (bloco.bytesDosParametros() + lote - 1) / lote;
        lote = std::max(1, mensagemMaxima / bytesPorProduto);
        bloco = m_conexao.preparar(transacao, BlocoSolados(lote, filtros.GrupoMPrima, filtros.SubGrupoMPrima));
    }
    return bloco;
}

void TdmDistribuicaoPorSetorTercSolado::BuscarTotaisProg(
    TTransacaoFb& transacao, const std::vector<TLinhaPendencia>& linhas)
{
    // Chunks of programs, each ended by a line feed in the block's list, which holds as many characters as a
    // VARCHAR of the codes' set may (a character outside the BMP counts twice here: safe).
    const qsizetype listaMaxima = CaracteresDaLista(m_conjuntoProg);
    std::vector<QStringList> lotes;
    std::set<QString> vistos;
    qsizetype tamanho = 0;
    for (const TLinhaPendencia& linha : linhas) {
        if (!vistos.insert(linha.PROG_IT).second)
            continue;
        if (lotes.empty() || lotes.back().size() >= m_programasPorLote
            || tamanho + linha.PROG_IT.size() + 1 > listaMaxima) {
            lotes.emplace_back();
            tamanho = 0;
        }
        lotes.back() << linha.PROG_IT;
        tamanho += linha.PROG_IT.size() + 1;
        // A program with no grid row sums to NULL: its total is 0.
        m_totaisProg.emplace(linha.PROG_IT, 0.0);
    }
    if (lotes.empty())
        return;
    // Prepared once, executed per chunk.
    TComandoFb comando = m_conexao.preparar(transacao, ComandoTotaisProg(m_conjuntoProg));
    for (const QStringList& lote : lotes) {
        // Every program is ended by its line feed, so a blank code last in the list is a line too.
        comando.definir(0, lote.join(u'\n') + u'\n');
        TCursorFb cursor = comando.abrir(transacao);
        while (cursor.proxima()) {
            double total = 0;
            qint64 inteiro = 0;
            quantidade(cursor, 1, total, inteiro);
            m_totaisProg[texto(cursor, 0)] = total;
        }
    }
}

QString TdmDistribuicaoPorSetorTercSolado::SoladoUmPorUm(
    TTransacaoFb& transacao, const QString& produto, const TFiltros& filtros)
{
    const QString chave = produto.left(8);
    if (const auto achado = m_cdsProdutoSolado.find(chave); achado != m_cdsProdutoSolado.end())
        return achado->second;
    QString solado;
    {
        TComandoFb comando = m_conexao.preparar(
            transacao, LinhasSolado(produto, filtros.GrupoMPrima, filtros.SubGrupoMPrima).join(crlf));
        TCursorFb cursor = comando.abrir(transacao);
        if (cursor.proxima())
            solado = texto(cursor, 1);
    }
    if (solado.isEmpty())
        solado = QStringLiteral("N/A");
    solado.truncate(50);
    m_cdsProdutoSolado.emplace(chave, solado);
    return solado;
}

double TdmDistribuicaoPorSetorTercSolado::TotalProgUmPorUm(TTransacaoFb& transacao, const QString& programa)
{
    if (!m_modoOriginal) {
        if (const auto achado = m_totaisProg.find(programa); achado != m_totaisProg.end())
            return achado->second;
    }
    double total = 0;
    {
        TComandoFb comando = m_conexao.prepararComNomes(transacao, m_sqlTotalProg.texto());
        comando.definir(QStringLiteral("PROG"), programa);
        TCursorFb cursor = comando.abrir(transacao);
        qint64 inteiro = 0;
        if (cursor.proxima())
            quantidade(cursor, 0, total, inteiro);
    }
    m_totaisProg[programa] = total;
    return total;
}

QString TdmDistribuicaoPorSetorTercSolado::LerTiposAmostra(TTransacaoFb& transacao)
{
    TComandoFb comando = m_conexao.preparar(transacao, m_sqlParamAmostra.texto());
    TCursorFb cursor = comando.abrir(transacao);
    if (cursor.proxima())
        return texto(cursor, 0);
    return {};
}

TComandoFb TdmDistribuicaoPorSetorTercSolado::PrepararConsulta(TTransacaoFb& transacao)
{
    TComandoFb comando = m_conexao.prepararComNomes(transacao, m_sqlConsulta.texto());
    for (const auto& [nome, valor] : m_sqlConsulta.parametros())
        comando.definir(nome, valor);
    return comando;
}

std::vector<TdmDistribuicaoPorSetorTercSolado::TLinhaPendencia> TdmDistribuicaoPorSetorTercSolado::ConsultarPendencias(
    TTransacaoFb& transacao, const TFiltros& filtros)
{
    const QString tipos = LerTiposAmostra(transacao);
    if (!filtros.Setores.isEmpty())
        RecusarTextoSemCodigo(filtros.Setores, QStringLiteral("SETORES"));
    m_sqlConsulta.limpar();
    for (const QString& linha : LinhasConsulta(filtros, tipos))
        m_sqlConsulta.adicionarLinha(linha);
    m_sqlConsulta.definirParametro(QStringLiteral("DATA_SAIDA_INI"), filtros.DataSaidaInicial);
    m_sqlConsulta.definirParametro(QStringLiteral("DATA_SAIDA_FINAL"), filtros.DataSaidaFinal);
    try {
        GravarSqlConsulta(m_sqlConsulta, m_pastaTrace);
    } catch (const TErro& erro) {
        // The trace is for people reading along; a full disk must not stop the dashboard.
        m_avisos << erro.texto();
    }
    TComandoFb comando = PrepararConsulta(transacao);
    if (m_modoOriginal) {
        // The first design counted the rows in a pass of their own over a second execution.
        TCursorFb contagem = comando.abrir(transacao);
        while (contagem.proxima()) { }
    }
    return BuscarPendencias(transacao, comando);
}

std::vector<TdmDistribuicaoPorSetorTercSolado::TLinhaPendencia> TdmDistribuicaoPorSetorTercSolado::BuscarPendencias(
    TTransacaoFb& transacao, TComandoFb& comando)
{
    std::vector<TLinhaPendencia> linhas;
    TCursorFb cursor = comando.abrir(transacao);
    const int cPROG_IT = indiceColuna(cursor, QStringLiteral("PROG_IT"));
    const int cPROD_IT = indiceColuna(cursor, QStringLiteral("PROD_IT"));
    const int cDTSAIDA_PS = indiceColuna(cursor, QStringLiteral("DTSAIDA_PS"));
    const int cQTDE = indiceColuna(cursor, QStringLiteral("QTDE"));
    const int cSETOR = indiceColuna(cursor, QStringLiteral("SETOR"));
    const int cDESC_SETOR = indiceColuna(cursor, QStringLiteral("DESC_SETOR"));
    const int cDATA_BAIXA = indiceColuna(cursor, QStringLiteral("DATA_BAIXA"));
    m_conjuntoProg = cursor.codificacao(cPROG_IT);
    while (cursor.proxima()) {
        TLinhaPendencia linha;
        linha.PROG_IT = texto(cursor, cPROG_IT);
        linha.PROD_IT = texto(cursor, cPROD_IT);
        linha.DTSAIDA_PS = cursor.dataHora(cDTSAIDA_PS);
        quantidade(cursor, cQTDE, linha.QTDE, linha.QTDE_INTEIRA);
        linha.SETOR = texto(cursor, cSETOR);
        linha.DESC_SETOR = texto(cursor, cDESC_SETOR);
        linha.DATA_BAIXA = cursor.dataHora(cDATA_BAIXA);
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

void TdmDistribuicaoPorSetorTercSolado::OrganizarDados(TTransacaoFb& transacao, const TFiltros& filtros,
    const std::vector<TLinhaPendencia>& linhas, TRelatorProgresso& relator)
{
    m_cdsPrinc.clear();
    relator.IniciarContagem(static_cast<int>(linhas.size()));
    relator.ExibirMensagem(QStringLiteral("Organizando as Informações..."));
    for (const TLinhaPendencia& linha : linhas) {
        AcumularSetor(transacao, filtros, linha);
        relator.Incrementar();
    }
}

void TdmDistribuicaoPorSetorTercSolado::AcumularSetor(
    TTransacaoFb& transacao, const TFiltros& filtros, const TLinhaPendencia& linha)
{
    const QString chave = linha.SETOR.left(TSetor::larguraSETOR);
    auto [posicao, novo] = m_cdsPrinc.try_emplace(chave);
    TSetorEmMontagem& setor = posicao->second;
    if (novo) {
        setor.setor.SETOR = chave;
        setor.setor.DESC_SETOR = linha.DESC_SETOR.left(TSetor::larguraDESC_SETOR);
    }
    if (linha.DATA_BAIXA.vazia())
        setor.setor.TOTAL_PEND += linha.QTDE_INTEIRA;
    setor.setor.TOTAL_DIST += linha.QTDE_INTEIRA;
    AcumularDetalhe(transacao, filtros, linha, setor);
}

void TdmDistribuicaoPorSetorTercSolado::AcumularDetalhe(
    TTransacaoFb& transacao, const TFiltros& filtros, const TLinhaPendencia& linha, TSetorEmMontagem& setor)
{
    const QString solado
        = (m_umPorUm ? SoladoUmPorUm(transacao, linha.PROD_IT, filtros) : m_cdsProdutoSolado.at(linha.PROD_IT.left(8)))
              .left(TDetalhe::larguraSOLADO);
    const TDataHora dia = linha.DTSAIDA_PS.semHora();
    const QString prog = linha.PROG_IT.left(TDetalhe::larguraPROG);
    auto [posicao, novo] = setor.detalhes.try_emplace({ dia.milissegundos(), prog, solado });
    TDetalhe& detalhe = posicao->second;
    if (novo) {
        detalhe.DATA = dia;
        detalhe.PROG = prog;
        detalhe.SOLADO = solado;
        detalhe.TOTAL_PROG = m_umPorUm ? TotalProgUmPorUm(transacao, linha.PROG_IT) : m_totaisProg.at(linha.PROG_IT);
    }
    if (linha.DATA_BAIXA.vazia())
        detalhe.QTDE_PEND += linha.QTDE;
    else
        detalhe.QTDE_PROD += linha.QTDE;
    // With a sector list, a sole shows as a column only where pairs of it are pending.
    if (filtros.Setores.isEmpty() || detalhe.QTDE_PEND > 0)
        IncluirSolado(setor, detalhe.SOLADO);
}

void TdmDistribuicaoPorSetorTercSolado::IncluirSolado(TSetorEmMontagem& setor, const QString& descricao)
{
    setor.solados.insert(descricao.left(TSolado::larguraDESCRICAO));
}

void TdmDistribuicaoPorSetorTercSolado::RemoverSetoresSemPendencia()
{
    // A sector stays while one of its rows has pairs pending: a correction row (a return booked as
    // negative pairs) still counts in the sums but never hides the rest of the sector.
    std::erase_if(m_cdsPrinc, [](const auto& par) {
        return std::none_of(par.second.detalhes.begin(), par.second.detalhes.end(),
            [](const auto& d) { return d.second.QTDE_PEND > 0; });
    });
}

TResultadoDistribuicao TdmDistribuicaoPorSetorTercSolado::Resultado(TDataHora dataServidor, const TFiltros& filtros)
{
    TResultadoDistribuicao resultado;
    resultado.DataServidor = dataServidor;
    resultado.DataSaidaInicial = filtros.DataSaidaInicial;
    resultado.DataSaidaFinal = filtros.DataSaidaFinal;
    resultado.avisos = m_avisos;
    resultado.setores.reserve(m_cdsPrinc.size());
    for (auto& [chave, montagem] : m_cdsPrinc) {
        TSetor setor = std::move(montagem.setor);
        setor.CDS_DETALHES.reserve(montagem.detalhes.size());
        for (auto& [k, detalhe] : montagem.detalhes)
            setor.CDS_DETALHES.push_back(std::move(detalhe));
        for (const QString& descricao : montagem.solados)
            setor.CDS_SOLADOS.push_back(TSolado { descricao });
        resultado.setores.push_back(std::move(setor));
    }
    return resultado;
}

QString TdmDistribuicaoPorSetorTercSolado::DataCurta(const TDataHora& data)
{
    const QLocale local;
    QString texto = local.toString(data.data(), QLocale::ShortFormat);
    if (data.hora() != QTime(0, 0)) {
        // The long time format, without the time zone that Qt's long format adds.
        QString formato = local.timeFormat(QLocale::LongFormat);
        formato.remove(QRegularExpression(QStringLiteral("\\s*t+")));
        texto += u' ' + local.toString(data.hora(), formato.trimmed());
    }
    return texto;
}

void TdmDistribuicaoPorSetorTercSolado::GravarSqlConsulta(const TConsultaSql& consulta, const QString& pastaTrace)
{
    const QString pasta = QDir(pastaTrace).filePath(QStringLiteral("SQL"));
    if (const auto alvo = LinkParaPastaDeOutros(pasta))
        throw TErro(QStringLiteral("A pasta de rastreamento %1 é um link para %2, onde outros usuários podem gravar: "
                                   "o rastreamento da consulta não foi gravado.")
                        .arg(QDir::toNativeSeparators(pasta), QDir::toNativeSeparators(*alvo)));
    if (!QDir().mkpath(pasta))
        return;
    const QString nome = consulta.nome().isEmpty() ? QStringLiteral("temp") : consulta.nome();
    QString conteudo;
    for (const QString& linha : consulta.linhas())
        conteudo += linha + crlf;
    conteudo += crlf;
    if (!consulta.parametros().empty()) {
        conteudo += crlf + crlf + QStringLiteral("Parametros usados na consulta: ") + crlf;
        for (const auto& [n, v] : consulta.parametros()) {
            QString valor;
            if (const auto* d = std::get_if<TDataHora>(&v))
                valor = DataCurta(*d);
            else if (const auto* t = std::get_if<QString>(&v))
                valor = *t;
            else if (const auto* i = std::get_if<qint64>(&v))
                valor = QString::number(*i);
            conteudo += n + QStringLiteral(": ") + valor + crlf;
        }
    }
    // A new file renamed over the old one: a link left in the folder is replaced, never written through.
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".sql"));
    if (const auto erro = GravarPorTroca(arquivo, Windows1252::codificar(conteudo)))
        throw TErro(QStringLiteral("Não foi possível gravar o arquivo de rastreamento da consulta %1: %2")
                        .arg(QDir::toNativeSeparators(arquivo), *erro));
}
