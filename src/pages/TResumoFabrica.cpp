#include "TResumoFabrica.h"

#include "core/TErro.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>

TLinhaResumo TResumoFabrica::DaPagina(const TPaginaSetor& pagina)
{
    TLinhaResumo r;
    r.Codigo = pagina.CodigoSetor;
    r.Setor = pagina.CodigoSetor + QLatin1Char('-') + pagina.DescricaoSetor;
    const TDataHora referencia = pagina.DataReferencia.semHora();
    for (const TLinhaPagina& linha : pagina.Linhas) {
        if (linha.linhaTotal())
            continue;
        const double pares = linha.pendentesProprios();
        const TDataHora dia = linha.DATA.semHora();
        if (dia < referencia)
            r.Atrasados += pares;
        else if (dia == referencia)
            r.Hoje += pares;
        else
            r.Depois += pares;
    }
    return r;
}

TLinhaResumo TResumoFabrica::DoSetor(const TSetor& setor, TDataHora dataReferencia)
{
    QHash<QString, int> posicaoSolado;
    for (const TSolado& solado : setor.CDS_SOLADOS)
        posicaoSolado.insert(solado.DESCRICAO, int(posicaoSolado.size()));
    // The page keeps one cell per date, program (as the page cuts it) and sole: the last counted detail row's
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
    std::unordered_map<TChave, std::pair<TDataHora, double>, THashChave> celulas;
    celulas.reserve(setor.CDS_DETALHES.size());
    for (const TDetalhe& detalhe : setor.CDS_DETALHES) {
        if (!(detalhe.QTDE_PEND > 0))
            continue;
        const auto solado = posicaoSolado.constFind(detalhe.SOLADO);
        if (solado == posicaoSolado.cend())
            throw TErro(QStringLiteral("O solado \"%1\" do setor %2 não está na lista de solados do setor.")
                            .arg(detalhe.SOLADO, setor.SETOR));
        celulas[{ detalhe.DATA.milissegundos(), detalhe.PROG.left(TLinhaPagina::larguraPROG), *solado }]
            = { detalhe.DATA, detalhe.QTDE_PEND };
    }
    TLinhaResumo r;
    r.Codigo = setor.SETOR;
    r.Setor = setor.SETOR + QLatin1Char('-') + setor.DESC_SETOR;
    const TDataHora referencia = dataReferencia.semHora();
    for (const auto& [chave, celula] : celulas) {
        const TDataHora dia = celula.first.semHora();
        if (dia < referencia)
            r.Atrasados += celula.second;
        else if (dia == referencia)
            r.Hoje += celula.second;
        else
            r.Depois += celula.second;
    }
    return r;
}

TResumoFabrica TResumoFabrica::Montar(const std::vector<TSetor>& setores, TDataHora dataReferencia)
{
    TResumoFabrica resumo;
    resumo.DataReferencia = dataReferencia.semHora();
    resumo.Fabrica.Setor = QStringLiteral("TOTAL DA FÁBRICA");
    for (const TSetor& setor : setores) {
        const TLinhaResumo linha = DoSetor(setor, resumo.DataReferencia);
        resumo.Fabrica.Atrasados += linha.Atrasados;
        resumo.Fabrica.Hoje += linha.Hoje;
        resumo.Fabrica.Depois += linha.Depois;
        resumo.Setores.push_back(linha);
    }
    return resumo;
}

TDisposicaoResumo DisporResumo(const TResumoFabrica& resumo, QSize areaCliente)
{
    TDisposicaoResumo d;
    d.Janela = MedirJanela(areaCliente);
    d.AlturaLinha = std::max(1, int(56 * d.Janela.Escala));
    // The titles' line above, the factory's line below every screenful.
    d.LinhasPorTela = std::max(1, d.Janela.AreaGrade.height() / d.AlturaLinha - 2);
    const int linhas = int(resumo.Setores.size());
    d.Telas = std::max(1, (linhas + d.LinhasPorTela - 1) / d.LinhasPorTela);
    return d;
}
