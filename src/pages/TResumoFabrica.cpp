#include "TResumoFabrica.h"

#include "pages/TConstrutorPagina.h"

#include <algorithm>
#include <cmath>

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
    resumo.DataReferencia = dataReferencia.semHora();
    resumo.Fabrica.Setor = TResumoFabrica::legendaFabrica;
    resumo.Fabrica.Descricao = TResumoFabrica::legendaFabrica;
    return resumo;
}

double positivo(double valor)
{
    return std::max(0.0, valor);
}
} // namespace

TLinhaResumo TResumoFabrica::DaPagina(const TPaginaSetor& pagina)
{
    TLinhaResumo r;
    r.Codigo = pagina.CodigoSetor;
    r.Descricao = pagina.DescricaoSetor;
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
    TResumoFabrica resumo = vazio(dataReferencia);
    TConstrutorPagina construtor;
    for (const TSetor& setor : setores) {
        const TLinhaResumo linha = DaPagina(construtor.MontarSetor(setor, resumo.DataReferencia));
        somar(resumo.Fabrica, linha);
        resumo.Setores.push_back(linha);
    }
    return resumo;
}

TResumoFabrica TResumoFabrica::DasPaginas(const std::vector<const TPaginaSetor*>& paginas, TDataHora dataReferencia)
{
    TResumoFabrica resumo = vazio(dataReferencia);
    for (const TPaginaSetor* pagina : paginas) {
        const TLinhaResumo linha = DaPagina(*pagina);
        somar(resumo.Fabrica, linha);
        resumo.Setores.push_back(linha);
    }
    return resumo;
}

double TResumoFabrica::maximoBarra() const
{
    double maximo = 0;
    for (const TLinhaResumo& l : Setores)
        maximo = std::max(maximo, positivo(l.Atrasados) + positivo(l.Hoje) + positivo(l.Depois));
    return maximo;
}

TLimitesBarra LimitesBarra(const TLinhaResumo& linha, double maximo, int comprimento)
{
    if (maximo <= 0 || comprimento <= 0)
        return {};
    const auto ate
        = [&](double soma) { return std::clamp(int(std::lround(soma / maximo * comprimento)), 0, comprimento); };
    const double a = positivo(linha.Atrasados);
    const double h = a + positivo(linha.Hoje);
    const double d = h + positivo(linha.Depois);
    return { ate(a), ate(h), ate(d) };
}
