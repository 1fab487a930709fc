#include "TConstrutorPagina.h"

#include "core/CorteDeTexto.h"
#include "core/OrdemDosCodigos.h"
#include "core/TErro.h"

#include <algorithm>
#include <map>

namespace {
const QString prefixoSolado = QStringLiteral("PEND");

bool antes(const TLinhaPagina& a, const TLinhaPagina& b)
{
    if (a.DATA != b.DATA)
        return a.DATA < b.DATA;
    return OrdemDosCodigos()(a.Programa.texto(), b.Programa.texto());
}

/// What the page's PROG field shows of a program.
QString progExibido(const QString& programa)
{
    return PrimeirosCaracteres(programa, std::min(TDetalhe::larguraPROG, TLinhaPagina::larguraPROG));
}
} // namespace

const TPaginaSetor& TConstrutorPagina::MontarSetor(const TSetor& setor, TDataHora dataReferencia)
{
    m_setor = &setor;
    m_dataReferencia = dataReferencia;
    m_cdsDados = TPaginaSetor();
    m_cdsDados.DataReferencia = dataReferencia;
    m_cdsPendAtrasados.esvaziar();

    MontarCabecalho();
    MontarLinhas();
    // Before the TOTAL row exists, so a program's totals can never land on it.
    SomarTotaisDosProgramas();
    IncluirLinhaTotal();
    DecidirTipos();
    // Kept for as long as the snapshot lives: the slack of the vector's growth would be a third of it.
    m_cdsDados.Linhas.shrink_to_fit();

    m_setor = nullptr;
    return m_cdsDados;
}

void TConstrutorPagina::MontarCabecalho()
{
    m_cdsDados.CodigoSetor = m_setor->codigoExibido();
    m_cdsDados.DescricaoSetor = m_setor->descricaoExibida();
    m_cdsDados.Cabecalho
        = QStringLiteral("SETOR: ") + m_cdsDados.CodigoSetor + QLatin1Char('-') + m_cdsDados.DescricaoSetor;
    m_posicaoSolado.clear();
    // Every sole gets its column, however many the sector has; the columns are found by the whole
    // description, the title shows it cut.
    for (const TSolado& solado : m_setor->CDS_SOLADOS) {
        m_cdsDados.TitulosSolados.append(solado.descricaoExibida());
        if (!m_posicaoSolado.contains(solado.DESCRICAO))
            m_posicaoSolado.insert(solado.DESCRICAO, int(m_cdsDados.TitulosSolados.size()));
    }
}

QString TConstrutorPagina::ColunaDoSolado(const QString& descricao) const
{
    const int posicao = m_posicaoSolado.value(descricao, 0);
    return posicao > 0 ? prefixoSolado + QString::number(posicao) : QString();
}

int TConstrutorPagina::NumeroDaColuna(const QString& coluna)
{
    if (!coluna.startsWith(prefixoSolado))
        return 0;
    bool ok = false;
    const int numero = coluna.mid(prefixoSolado.size()).toInt(&ok);
    return ok && numero > 0 ? numero : 0;
}

void TConstrutorPagina::MontarLinhas()
{
    for (const TDetalhe& detalhe : m_setor->CDS_DETALHES) {
        // Rows with nothing pending fill no cell and must not reach the overdue sums either.
        if (!(detalhe.QTDE_PEND > 0))
            continue;
        const QString coluna = ColunaDoSolado(detalhe.SOLADO);
        if (coluna.isEmpty())
            throw TErro(QStringLiteral("O solado \"%1\" do setor %2 não está na lista de solados do setor.")
                            .arg(detalhe.SOLADO, m_setor->SETOR));
        TLinhaPagina& linha = LinhaDe(detalhe.DATA, detalhe.PROG);
        linha.PEND.definir(size_t(NumeroDaColuna(coluna) - 1), detalhe.QTDE_PEND);
        SomarAtrasado(detalhe, coluna);
    }
}

void TConstrutorPagina::SomarAtrasado(const TDetalhe& detalhe, const QString& coluna)
{
    if (!(detalhe.DATA < m_dataReferencia) || coluna.isEmpty())
        return;
    m_cdsPendAtrasados.somar(coluna, detalhe.QTDE_PEND);
    m_cdsPendAtrasados.somar(TPendAtrasados::colunaTotal, detalhe.QTDE_PEND);
}

void TConstrutorPagina::SomarTotaisDosProgramas()
{
    struct TTotaisPrograma
    {
        TPares totalProg;
        TPares pendentes;
        bool contado = false;
    };
    // Every detail row of a program carries the same program total, so it is taken once. The pending
    // pairs are those of every detail row of the program, correction rows (0 or fewer pairs) included;
    // only a program with a counted row has a page row to take them.
    std::map<QString, TTotaisPrograma, OrdemDosCodigos> programas;
    for (const TDetalhe& detalhe : m_setor->CDS_DETALHES) {
        auto [it, novo] = programas.try_emplace(detalhe.PROG);
        if (novo)
            it->second.totalProg = detalhe.TOTAL_PROG;
        it->second.pendentes += detalhe.QTDE_PEND;
        if (detalhe.QTDE_PEND > 0)
            it->second.contado = true;
    }
    // The rows are in DATA;PROG order: a program's first row met is its earliest. One walk, not one per
    // program: a large sector has thousands of both.
    for (TLinhaPagina& linha : m_cdsDados.Linhas) {
        const auto it = programas.find(linha.Programa);
        if (it == programas.end() || !it->second.contado)
            continue;
        const TTotaisPrograma& totais = it->second;
        linha.TOTAL_PROG = totais.totalProg;
        linha.TOTAL_PEND = totais.pendentes;
        // Exact difference, rounded once where shown: 65.005 - 62.505 is 2.5, shown 3.
        linha.TOTAL_PROD = totais.totalProg - totais.pendentes;
        programas.erase(it);
    }
}

void TConstrutorPagina::IncluirLinhaTotal()
{
    if (m_cdsPendAtrasados.vazio())
        return;
    TLinhaPagina total;
    total.DATA = m_dataReferencia.somarDias(-1);
    total.PROG = TLinhaPagina::progTotal;
    total.Programa = TLinhaPagina::progTotal;
    total.SomaDosAtrasados = true;
    total.PEND.resize(size_t(m_cdsDados.quantidadeSolados()));
    for (const auto& [coluna, qtde] : m_cdsPendAtrasados.linhas()) {
        if (coluna == TPendAtrasados::colunaTotal)
            total.TOTAL_PEND = qtde;
        else if (const int numero = NumeroDaColuna(coluna); numero > 0 && numero <= int(total.PEND.size()))
            total.PEND.definir(size_t(numero - 1), qtde);
    }
    InserirOrdenada(std::move(total));
}

TTipoLinha TConstrutorPagina::TipoDaLinha(const TLinhaPagina& linha, TDataHora dataReferencia)
{
    if (linha.linhaTotal())
        return TTipoLinha::Total;
    if (linha.pendentesProprios() > 0) {
        switch (PrazoDoDia(linha.DATA, dataReferencia)) {
        case TPrazo::Atrasado:
            return TTipoLinha::Atrasada;
        case TPrazo::Hoje:
            return TTipoLinha::DoDia;
        case TPrazo::Depois:
            break;
        }
    }
    return TTipoLinha::Comum;
}

void TConstrutorPagina::DecidirTipos()
{
    for (TLinhaPagina& linha : m_cdsDados.Linhas)
        linha.Tipo = TipoDaLinha(linha, m_dataReferencia);
}

TLinhaPagina& TConstrutorPagina::LinhaDe(TDataHora data, const TTextoCompartilhado& prog)
{
    auto& linhas = m_cdsDados.Linhas;
    // Looked up by date and text: a row is made only when missing.
    auto it = std::lower_bound(linhas.begin(), linhas.end(), data, [&prog](const TLinhaPagina& linha, TDataHora d) {
        if (linha.DATA != d)
            return linha.DATA < d;
        return OrdemDosCodigos()(linha.Programa.texto(), prog.texto());
    });
    if (it != linhas.end() && it->DATA == data && it->Programa == prog)
        return *it;
    TLinhaPagina nova;
    nova.DATA = data;
    nova.Programa = prog;
    const QString exibido = progExibido(prog);
    nova.PROG = exibido == prog.texto() ? prog : TTextoCompartilhado(exibido);
    nova.PEND.resize(size_t(m_cdsDados.quantidadeSolados()));
    return *InserirOrdenada(std::move(nova));
}

std::vector<TLinhaPagina>::iterator TConstrutorPagina::InserirOrdenada(TLinhaPagina linha)
{
    auto& linhas = m_cdsDados.Linhas;
    // After rows of equal key: the row added first keeps its place.
    auto it = std::upper_bound(linhas.begin(), linhas.end(), linha, antes);
    return linhas.insert(it, std::move(linha));
}
