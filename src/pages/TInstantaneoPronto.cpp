#include "TInstantaneoPronto.h"

#include "core/TErro.h"

std::shared_ptr<const TInstantaneoPronto> TInstantaneoPronto::Montar(
    TResultadoDistribuicao resultado, TRotacaoSetores rotacao, QSize area)
{
    auto pronto = std::make_shared<TInstantaneoPronto>();
    pronto->DataServidor = resultado.DataServidor;
    pronto->DataSaidaInicial = resultado.DataSaidaInicial;
    pronto->DataSaidaFinal = resultado.DataSaidaFinal;
    pronto->avisos = std::move(resultado.avisos);
    pronto->Comandos = resultado.Comandos;
    pronto->paginas = std::make_shared<const TInstantaneoPaginas>(std::move(resultado.setores), resultado.DataServidor);
    // The copy turns as the window's rotation will: its screenfuls are cached in the shared pages.
    rotacao.Carregar(pronto->paginas);
    const auto montar = [&](auto passo) {
        try {
            passo();
        } catch (const TErro&) {
            // Kept in the pages: the window meets the same error when it shows that page.
        }
    };
    if (rotacao.comResumo())
        montar([&] { pronto->paginas->disposicaoResumo(area, rotacao.alturaMaiuscula()); });
    montar([&] {
        if (rotacao.temLugar())
            rotacao.Atual(area);
        else
            rotacao.Avancar(area);
    });
    montar([&] { rotacao.SetorSeguinte(area); });
    return pronto;
}
