#include "TdmDistribuicaoPorSetorTercSolado.h"

#include "DataServidor.h"
#include "settings/TErro.h"
#include "settings/TListaItens.h"
#include "settings/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {
const QString crlf = QStringLiteral("\r\n");

QString duplicarAspas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

QString literalSql(const QString& texto)
{
    return u'\'' + duplicarAspas(texto) + u'\'';
}

// CHAR columns come back padded with spaces: the padding is not part of the value.
QString texto(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    QString t = valor.toString();
    qsizetype fim = t.size();
    while (fim > 0 && t.at(fim - 1) == u' ')
        --fim;
    t.truncate(fim);
    return t;
}

TDataHora data(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return TDataHora::deData(valor.toDate());
    return TDataHora::deDataHora(valor.toDateTime());
}

bool inteiro(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Pair counts: a fractional quantity (NUMERIC, DOUBLE) is rounded half away from zero.
qint64 quantidadeInteira(const QVariant& valor)
{
    if (valor.isNull())
        return 0;
    if (inteiro(valor))
        return valor.toLongLong();
    return std::llround(valor.toDouble());
}

// Naive wall-clock value: a QDateTime in UTC is never shifted, nor invalid in a DST gap.
QVariant carimbo(const TDataHora& dataHora)
{
    return QDateTime(dataHora.data(), dataHora.hora(), Qt::UTC);
}
} // namespace

TdmDistribuicaoPorSetorTercSolado::TdmDistribuicaoPorSetorTercSolado(QSqlDatabase conexao, QString pastaTrace)
    : m_conexao(std::move(conexao))
    , m_pastaTrace(std::move(pastaTrace))
    , m_sqlParamAmostra(QStringLiteral("sqlParamAmostra"),
          { QStringLiteral("select P.VALOR_PA"), QStringLiteral("from PARAM P"),
              QStringLiteral("where P.GRUPO_PA = 'GERAR_FICHA_PRODUCAO' and"),
              QStringLiteral("      P.PARAM_PA = 'TIPO_PEDIDO_AMOSTRA'") })
    , m_sqlTotalProg(QStringLiteral("sqlTotalProg"),
          { QStringLiteral("select sum(G.QTPED_IT) TOTAL_PROG"), QStringLiteral("from ITENSPV I"),
              QStringLiteral("inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT"),
              QStringLiteral("where I.PROG_IT = :PROG ") })
    , m_sqlDataServidor(QStringLiteral("sqlDataServidor"), { ComandoDataServidor() })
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
    m_ultimoCodigoNativo.clear();
    m_cdsPrinc.clear();
    m_cdsProdutoSolado.clear();
    m_totaisProg.clear();

    // The window validates before it asks for a run; a record that slips through is not sent.
    QString aviso;
    if (!ValidarFiltros(filtros, [&aviso](const QString& m) { aviso = m; }))
        throw TErro(aviso);

    // Shown before the first exchange with the server, which may keep the run waiting.
    relator.ExibirMensagem(QStringLiteral("Consultando dados..."));
    const bool transacaoPropria = m_conexao.transaction();
    try {
        const TDataHora dataServidor = LerDataServidor();
        const std::vector<TLinhaPendencia> linhas = ConsultarPendencias(filtros);
        m_linhasNaExecucao = static_cast<int>(linhas.size());
        OrganizarDados(filtros, linhas, relator);
        RemoverSetoresSemPendencia();
        TResultadoDistribuicao resultado = Resultado(dataServidor);
        if (transacaoPropria && !m_conexao.commit())
            Falhar(m_conexao.lastError());
        m_cdsPrinc.clear();
        m_cdsProdutoSolado.clear();
        m_totaisProg.clear();
        return resultado;
    } catch (...) {
        // After a lost connection the rollback fails too; the executor reopens the connection.
        if (transacaoPropria)
            m_conexao.rollback();
        m_cdsPrinc.clear();
        m_cdsProdutoSolado.clear();
        m_totaisProg.clear();
        throw;
    }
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
    const QString tipos = ListaEntreAspas(tiposAmostra);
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
            if (v.isNull())
                valor.clear();
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                valor = DataCurta(data(v));
            else
                valor = v.toString();
            conteudo += n + QStringLiteral(": ") + valor + crlf;
        }
    }
    QFile arquivo(QDir(pasta).filePath(nome + QStringLiteral(".sql")));
    const QByteArray bytes = Windows1252::codificar(conteudo);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(bytes) != bytes.size()
        || !arquivo.flush())
        throw TErro(QStringLiteral("Não foi possível gravar o arquivo de rastreamento da consulta %1: %2")
                        .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString()));
}

QString TdmDistribuicaoPorSetorTercSolado::SoladoDoProduto(
    const QString& produto, const QString& grupo, const QString& subGrupo)
{
    const QString chave = produto.left(8);
    if (const auto achado = m_cdsProdutoSolado.find(chave); achado != m_cdsProdutoSolado.end())
        return achado->second;
    m_sqlSolado.limpar();
    for (const QString& linha : LinhasSolado(produto, grupo, subGrupo))
        m_sqlSolado.adicionarLinha(linha);
    QString solado;
    {
        QSqlQuery consulta = Executar(m_sqlSolado);
        // The procedure's own errors show at the fetch, not at exec().
        if (consulta.next())
            solado = texto(consulta.value(1));
        else if (consulta.lastError().isValid())
            Falhar(consulta.lastError());
    }
    if (solado.isEmpty())
        solado = QStringLiteral("N/A");
    solado.truncate(50);
    m_cdsProdutoSolado.emplace(chave, solado);
    return solado;
}

double TdmDistribuicaoPorSetorTercSolado::TotalDoProg(const QString& programa)
{
    if (!m_modoOriginal) {
        if (const auto achado = m_totaisProg.find(programa); achado != m_totaisProg.end())
            return achado->second;
    }
    m_sqlTotalProg.definirParametro(QStringLiteral("PROG"), programa);
    double total = 0;
    {
        QSqlQuery consulta = Executar(m_sqlTotalProg);
        if (consulta.next())
            total = consulta.value(0).toDouble();
        else if (consulta.lastError().isValid())
            Falhar(consulta.lastError());
    }
    m_totaisProg[programa] = total;
    return total;
}

TDataHora TdmDistribuicaoPorSetorTercSolado::LerDataServidor()
{
    // The statement of DataServidor, sent through Executar so that a lost connection shows by its code.
    QSqlQuery consulta = Executar(m_sqlDataServidor);
    if (!consulta.next()) {
        if (consulta.lastError().isValid())
            Falhar(consulta.lastError());
        throw TErro(QStringLiteral("A tabela CONFIG do banco de dados não tem nenhuma linha."));
    }
    return data(consulta.value(0));
}

QString TdmDistribuicaoPorSetorTercSolado::LerTiposAmostra()
{
    QSqlQuery consulta = Executar(m_sqlParamAmostra);
    if (consulta.next())
        return texto(consulta.value(0));
    if (consulta.lastError().isValid())
        Falhar(consulta.lastError());
    return {};
}

std::vector<TdmDistribuicaoPorSetorTercSolado::TLinhaPendencia> TdmDistribuicaoPorSetorTercSolado::ConsultarPendencias(
    const TFiltros& filtros)
{
    const QString tipos = LerTiposAmostra();
    m_sqlConsulta.limpar();
    for (const QString& linha : LinhasConsulta(filtros, tipos))
        m_sqlConsulta.adicionarLinha(linha);
    m_sqlConsulta.definirParametro(QStringLiteral("DATA_SAIDA_INI"), carimbo(filtros.DataSaidaInicial));
    m_sqlConsulta.definirParametro(QStringLiteral("DATA_SAIDA_FINAL"), carimbo(filtros.DataSaidaFinal));
    GravarSqlConsulta(m_sqlConsulta, m_pastaTrace);
    if (m_modoOriginal) {
        // The first design counted the rows in a pass of their own over a second execution.
        QSqlQuery contagem = Executar(m_sqlConsulta);
        while (contagem.next()) { }
        if (contagem.lastError().isValid())
            Falhar(contagem.lastError());
    }
    return BuscarPendencias();
}

std::vector<TdmDistribuicaoPorSetorTercSolado::TLinhaPendencia> TdmDistribuicaoPorSetorTercSolado::BuscarPendencias()
{
    std::vector<TLinhaPendencia> linhas;
    QSqlQuery consulta = Executar(m_sqlConsulta);
    const QSqlRecord registro = consulta.record();
    const int cPROG_IT = registro.indexOf(QStringLiteral("PROG_IT"));
    const int cPROD_IT = registro.indexOf(QStringLiteral("PROD_IT"));
    const int cDTSAIDA_PS = registro.indexOf(QStringLiteral("DTSAIDA_PS"));
    const int cQTDE = registro.indexOf(QStringLiteral("QTDE"));
    const int cSETOR = registro.indexOf(QStringLiteral("SETOR"));
    const int cDESC_SETOR = registro.indexOf(QStringLiteral("DESC_SETOR"));
    const int cDATA_BAIXA = registro.indexOf(QStringLiteral("DATA_BAIXA"));
    while (consulta.next()) {
        TLinhaPendencia linha;
        linha.PROG_IT = texto(consulta.value(cPROG_IT));
        linha.PROD_IT = texto(consulta.value(cPROD_IT));
        linha.DTSAIDA_PS = data(consulta.value(cDTSAIDA_PS));
        const QVariant qtde = consulta.value(cQTDE);
        linha.QTDE = qtde.toDouble();
        linha.QTDE_INTEIRA = quantidadeInteira(qtde);
        linha.SETOR = texto(consulta.value(cSETOR));
        linha.DESC_SETOR = texto(consulta.value(cDESC_SETOR));
        linha.DATA_BAIXA = data(consulta.value(cDATA_BAIXA));
        linhas.push_back(std::move(linha));
    }
    if (consulta.lastError().isValid())
        Falhar(consulta.lastError());
    return linhas;
}

void TdmDistribuicaoPorSetorTercSolado::OrganizarDados(
    const TFiltros& filtros, const std::vector<TLinhaPendencia>& linhas, TRelatorProgresso& relator)
{
    m_cdsPrinc.clear();
    m_cdsProdutoSolado.clear();
    relator.IniciarContagem(static_cast<int>(linhas.size()));
    relator.ExibirMensagem(QStringLiteral("Organizando as Informações..."));
    for (const TLinhaPendencia& linha : linhas) {
        AcumularSetor(filtros, linha);
        relator.Incrementar();
    }
}

void TdmDistribuicaoPorSetorTercSolado::AcumularSetor(const TFiltros& filtros, const TLinhaPendencia& linha)
{
    const QString chave = linha.SETOR.left(TSetor::larguraSETOR);
    auto [posicao, novo] = m_cdsPrinc.try_emplace(chave);
    TSetorEmMontagem& setor = posicao->second;
    if (novo) {
        setor.setor.SETOR = chave;
        setor.setor.DESC_SETOR = linha.DESC_SETOR.left(TSetor::larguraDESC_SETOR);
    }
    if (linha.DATA_BAIXA.vazia())
        setor.setor.TOTAL_PEND += static_cast<qint32>(linha.QTDE_INTEIRA);
    setor.setor.TOTAL_DIST += static_cast<qint32>(linha.QTDE_INTEIRA);
    AcumularDetalhe(filtros, linha, setor);
}

void TdmDistribuicaoPorSetorTercSolado::AcumularDetalhe(
    const TFiltros& filtros, const TLinhaPendencia& linha, TSetorEmMontagem& setor)
{
    const QString solado
        = SoladoDoProduto(linha.PROD_IT, filtros.GrupoMPrima, filtros.SubGrupoMPrima).left(TDetalhe::larguraSOLADO);
    const TDataHora dia = linha.DTSAIDA_PS.semHora();
    const QString prog = linha.PROG_IT.left(TDetalhe::larguraPROG);
    auto [posicao, novo] = setor.detalhes.try_emplace({ dia.milissegundos(), prog, solado });
    TDetalhe& detalhe = posicao->second;
    if (novo) {
        detalhe.DATA = dia;
        detalhe.PROG = prog;
        detalhe.SOLADO = solado;
        detalhe.TOTAL_PROG = TotalDoProg(linha.PROG_IT);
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
    std::erase_if(m_cdsPrinc, [](const auto& par) { return par.second.setor.TOTAL_PEND <= 0; });
}

TResultadoDistribuicao TdmDistribuicaoPorSetorTercSolado::Resultado(TDataHora dataServidor)
{
    TResultadoDistribuicao resultado;
    resultado.DataServidor = dataServidor;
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

QSqlQuery TdmDistribuicaoPorSetorTercSolado::Executar(const TConsultaSql& consulta)
{
    QSqlQuery query(m_conexao);
    if (!consulta.preparar(query))
        Falhar(query.lastError());
    ++m_comandosNaExecucao;
    if (!query.exec())
        Falhar(query.lastError());
    return query;
}

void TdmDistribuicaoPorSetorTercSolado::Falhar(const QSqlError& erro)
{
    m_ultimoCodigoNativo = erro.nativeErrorCode();
    throw TErro(erro.text());
}
