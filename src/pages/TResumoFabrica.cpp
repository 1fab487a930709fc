#include "TResumoFabrica.h"

#include "pages/TConstrutorPagina.h"

#include <algorithm>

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

TResumoFabrica TResumoFabrica::Montar(const std::vector<TSetor>& setores, TDataHora dataReferencia)
{
    TResumoFabrica resumo;
    resumo.DataReferencia = dataReferencia.semHora();
    resumo.Fabrica.Setor = QStringLiteral("TOTAL DA FÁBRICA");
    TConstrutorPagina construtor;
    for (const TSetor& setor : setores) {
        const TLinhaResumo linha = DaPagina(construtor.MontarSetor(setor, resumo.DataReferencia));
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
