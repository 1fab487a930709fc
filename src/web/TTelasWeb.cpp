#include "TTelasWeb.h"

#include "web/Json.h"

#include <algorithm>

TTelasWeb::Geometria TTelasWeb::geometria(QSize tamanho)
{
    const double escala = std::min(tamanho.width() / 1600.0, tamanho.height() / 900.0);
    const Geometria d;
    const auto s = [escala](int px) { return std::max(1, int(px * escala)); };
    return { s(d.cabecalho), s(d.fonteCabecalho), s(d.titulos), s(d.fonteTitulos), s(d.linha), s(d.fonte),
        s(d.status) };
}

int TTelasWeb::linhasPorTela(QSize tamanho)
{
    const Geometria g = geometria(tamanho);
    const int util = tamanho.height() - g.cabecalho - g.titulos - g.status;
    return std::max(1, util / g.linha);
}

QByteArray TTelasWeb::json(const TInstantaneoWeb& instantaneo, QSize tamanho)
{
    const Geometria g = geometria(tamanho);
    const int porTela = linhasPorTela(tamanho);
    QByteArray s = "{\"numero\":" + Json::numero(qint64(instantaneo.numero()))
        + ",\"largura\":" + Json::numero(tamanho.width()) + ",\"altura\":" + Json::numero(tamanho.height())
        + ",\"linhasPorTela\":" + Json::numero(porTela) + ",\"geometria\":{\"cabecalho\":" + Json::numero(g.cabecalho)
        + ",\"fonteCabecalho\":" + Json::numero(g.fonteCabecalho) + ",\"titulos\":" + Json::numero(g.titulos)
        + ",\"fonteTitulos\":" + Json::numero(g.fonteTitulos) + ",\"linha\":" + Json::numero(g.linha)
        + ",\"fonte\":" + Json::numero(g.fonte) + ",\"status\":" + Json::numero(g.status) + "},\"setores\":[";
    bool primeiro = true;
    for (const TInstantaneoWeb::Setor& setor : instantaneo.setores()) {
        s += primeiro ? "{\"telas\":[" : ",{\"telas\":[";
        primeiro = false;
        const int telas = setor.pagina.QuantidadeTelas(porTela);
        int inicio = 0;
        for (int tela = 1; tela <= telas; ++tela) {
            // The window's own screenful function: the same rows and the same "(k/n)" header.
            const TPaginaSetor visivel = setor.pagina.Tela(tela, porTela);
            const int fim = inicio + int(visivel.Linhas.size());
            s += (tela > 1 ? ",{\"cabecalho\":" : "{\"cabecalho\":") + Json::texto(visivel.Cabecalho)
                + ",\"inicio\":" + Json::numero(inicio) + ",\"fim\":" + Json::numero(fim) + '}';
            inicio = fim;
        }
        s += "]}";
    }
    s += "]}";
    return s;
}
