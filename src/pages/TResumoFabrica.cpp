/*
 * Splits pending pairs into overdue, today's and later ones, per sector and for the factory.
 * Montar starts from vazio(), gets each sector's line from DoSetor and adds it to the factory's;
 * DaPagina derives the same kind of line from a page already built. Both sort each quantity by
 * date through somarNoPrazo. maximoBarra and LimitesBarra then turn the finished lines into bar
 * lengths.
 */
#include "TResumoFabrica.h"

#include "core/TErro.h"
#include "pages/TTipoLinha.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
void somar(TLinhaResumo& total, const TLinhaResumo& linha)
{
    total.Atrasados += linha.Atrasados;
    total.Hoje += linha.Hoje;
    total.Depois += linha.Depois;
}

TResumoFabrica vazio(TDataHora dataReferencia)
{
    TResumoFabrica resumo;
    // The time of day is dropped here, and Montar passes this date, not its own argument, to
    // DoSetor.
    resumo.DataReferencia = dataReferencia.semHora();
    resumo.Fabrica.Setor = TResumoFabrica::legendaFabrica;
    resumo.Fabrica.Descricao = TResumoFabrica::legendaFabrica;
    return resumo;
}

/// Pairs by the same rule as the rows' kinds: overdue, today's, later.
void somarNoPrazo(TLinhaResumo& linha, TDataHora dia, TDataHora dataReferencia, const TPares& pares)
{
    switch (PrazoDoDia(dia, dataReferencia)) {
    case TPrazo::Atrasado:
        linha.Atrasados += pares;
        break;
    case TPrazo::Hoje:
        linha.Hoje += pares;
        break;
    case TPrazo::Depois:
        linha.Depois += pares;
        break;
    }
}

// Bars are proportions: the one place where a count becomes a double.
double positivo(const TPares& valor)
{
    return std::max(0.0, valor.emDouble());
}
} // namespace

TLinhaResumo TResumoFabrica::DaPagina(const TPaginaSetor& pagina)
{
    TLinhaResumo r;
    r.Codigo = pagina.CodigoSetor;
    r.Descricao = pagina.DescricaoSetor;
    r.Setor = pagina.CodigoSetor + QLatin1Char('-') + pagina.DescricaoSetor;
    // The flag is tested rather than the text "TOTAL", since a program may bear that name and its
    // pairs must count.
    for (const TLinhaPagina& linha : pagina.Linhas)
        if (!linha.SomaDosAtrasados)
            somarNoPrazo(r, linha.DATA, pagina.DataReferencia, linha.pendentesProprios());
    return r;
}

TLinhaResumo TResumoFabrica::DoSetor(const TSetor& setor, TDataHora dataReferencia)
{
    QHash<QString, int> posicaoSolado;
    // A sole named twice keeps its first place, as the page's columns do.
    for (int i = 0; i < int(setor.CDS_SOLADOS.size()); ++i)
        if (!posicaoSolado.contains(setor.CDS_SOLADOS[size_t(i)].DESCRICAO))
            posicaoSolado.insert(setor.CDS_SOLADOS[size_t(i)].DESCRICAO, i);
    // The page keeps one cell per date, program (its whole code) and sole: the last counted detail row's
    // quantity, not a sum.
    struct TChave
    {
        qint64 dia;
        QString prog;
        int solado;
        bool operator==(const TChave&) const = default;
    };
    struct THashChave
    {
        size_t operator()(const TChave& c) const noexcept { return qHashMulti(0, c.dia, c.prog, c.solado); }
    };
    // The value carries the date beside the quantity because the key keeps only its milliseconds,
    // while somarNoPrazo needs a TDataHora.
    std::unordered_map<TChave, std::pair<TDataHora, TPares>, THashChave> celulas;
    celulas.reserve(setor.CDS_DETALHES.size());
    for (const TDetalhe& detalhe : setor.CDS_DETALHES) {
        // Skipped before the sole is looked up: a row with nothing pending neither overwrites an
        // earlier cell nor throws for an unlisted sole.
        if (!(detalhe.QTDE_PEND > 0))
            continue;
        const auto solado = posicaoSolado.constFind(detalhe.SOLADO);
        if (solado == posicaoSolado.cend())
            throw TErro(QStringLiteral("O solado \"%1\" do setor %2 não está na lista de solados do setor.")
                            .arg(detalhe.SOLADO, setor.SETOR));
        // Quantities of 10 and then 4 under one key leave 4, so the order of CDS_DETALHES matters.
        celulas[{ detalhe.DATA.milissegundos(), detalhe.PROG, *solado }] = { detalhe.DATA, detalhe.QTDE_PEND };
    }
    TLinhaResumo r;
    r.Codigo = setor.codigoExibido();
    r.Descricao = setor.descricaoExibida();
    r.Setor = r.Codigo + QLatin1Char('-') + r.Descricao;
    for (const auto& [chave, celula] : celulas)
        somarNoPrazo(r, celula.first, dataReferencia, celula.second);
    return r;
}

TResumoFabrica TResumoFabrica::Montar(const std::vector<TSetor>& setores, TDataHora dataReferencia)
{
    TResumoFabrica resumo = vazio(dataReferencia);
    for (const TSetor& setor : setores) {
        // A TErro from any sector leaves Montar as well, so no partial summary is returned.
        const TLinhaResumo linha = DoSetor(setor, resumo.DataReferencia);
        somar(resumo.Fabrica, linha);
        resumo.Setores.push_back(linha);
    }
    return resumo;
}

double TResumoFabrica::maximoBarra() const
{
    // Parts of 30, -5 and 20 make a bar of 50, although the sector's total is 45.
    double maximo = 0;
    for (const TLinhaResumo& l : Setores)
        maximo = std::max(maximo, positivo(l.Atrasados) + positivo(l.Hoje) + positivo(l.Depois));
    return maximo;
}

TLimitesBarra LimitesBarra(const TLinhaResumo& linha, double maximo, int comprimento)
{
    // Avoids dividing by zero when no sector has pairs; all three ends stay at 0.
    if (maximo <= 0 || comprimento <= 0)
        return {};
    // The clamp keeps a line larger than `maximo`, as the factory's can be, within the bar.
    const auto ate
        = [&](double soma) { return std::clamp(int(std::lround(soma / maximo * comprimento)), 0, comprimento); };
    // Parts 1, 1, 1 at maximum 3 over 100 pixels end at 33, 67 and 100; rounded one by one they
    // would reach only 99.
    const double a = positivo(linha.Atrasados);
    const double h = a + positivo(linha.Hoje);
    const double d = h + positivo(linha.Depois);
    return { ate(a), ate(h), ate(d) };
}
