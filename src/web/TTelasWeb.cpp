/*
 * Builds the JSON that tells a browser of a given size how to lay out the snapshot: the window's
 * measures, then each sector's grid, titles and screenfuls, then the summary. The measures and
 * layouts come from the same functions for one size and capital height, and the text is put
 * together by hand, piece by piece. Line ranges are given as indexes, so the rows themselves are
 * not repeated here.
 */
#include "TTelasWeb.h"

#include "core/CorteDeTexto.h"
#include "pages/TAparencia.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TDisposicaoResumo.h"
#include "web/Json.h"

namespace {
// Writes a JSON array of numbers: 3 and 5 become [3,5], and an empty list becomes [].
template<typename Lista> QByteArray lista(const Lista& valores)
{
    QByteArray s = "[";
    for (size_t i = 0; i < valores.size(); ++i)
        s += (i ? "," : "") + Json::numero(valores[i]);
    return s + ']';
}

/// The summary laid out for the browser's size as DisporResumo lays it out for the window: sizes, column
/// widths, the sector texts as shown, and per screenful its band text and its range of sector lines.
QByteArray resumo(const TResumoFabrica& r, const TDisposicaoResumo& d)
{
    QByteArray s = "{\"linha\":" + Json::numero(d.AlturaLinha) + ",\"fonte\":" + Json::numero(d.PixelsFonte)
        + ",\"fonteTitulo\":" + Json::numero(d.PixelsFonteTitulo) + ",\"margem\":" + Json::numero(d.Margem)
        + ",\"barra\":" + Json::numero(d.AlturaBarra) + ",\"larguras\":" + lista(d.Larguras) + ",\"setores\":[";
    for (int i = 0; i < d.TextosSetores.size(); ++i)
        s += (i ? "," : "") + Json::texto(d.TextosSetores.at(i));
    s += "],\"fabrica\":" + Json::texto(d.TextoFabrica) + ",\"telas\":[";
    const int setores = int(r.Setores.size());
    for (int k = 1; k <= d.Telas; ++k)
        s += (k > 1 ? ",{\"cabecalho\":" : "{\"cabecalho\":") + Json::texto(TextoCabecalhoResumo(k, d.Telas))
            + ",\"inicio\":" + Json::numero(d.primeiraLinha(k))
            + ",\"fim\":" + Json::numero(d.primeiraLinha(k) + d.quantidadeLinhas(k, setores)) + '}';
    return s + "]}";
}
} // namespace

QString TTelasWeb::chave(QSize tamanho, double alturaMaiuscula)
{
    const QString c = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height());
    return alturaMaiuscula > 0 ? c + QStringLiteral("@%1").arg(alturaMaiuscula, 0, 'f', 1) : c;
}

QByteArray TTelasWeb::json(const TInstantaneoWeb& instantaneo, QSize tamanho, double alturaMaiuscula)
{
    const TMedidasJanela janela = MedirJanela(tamanho, alturaMaiuscula);
    const QFont fonteFaixa = TAparencia::fonte(janela.PixelsFonteFaixa, true);
    // The width left for a header's text between the band's margins; together with the bold band
    // font it is handed to TextoCabecalho for every sector screenful.
    const int larguraFaixa = janela.Quadro.width() - janela.MargemFaixaEsquerda - janela.MargemFaixaDireita;
    // Numbers with decimals go through QByteArray::number, which writes a point whatever the
    // locale, as JSON needs.
    QByteArray s = "{\"numero\":" + Json::numero(qint64(instantaneo.numero()))
        + ",\"largura\":" + Json::numero(tamanho.width()) + ",\"altura\":" + Json::numero(tamanho.height())
        + ",\"janela\":{\"escala\":" + QByteArray::number(janela.Escala, 'f', 4)
        + ",\"faixa\":" + Json::numero(janela.AlturaFaixa) + ",\"fonteFaixa\":" + Json::numero(janela.PixelsFonteFaixa)
        + ",\"fonteIdade\":" + Json::numero(janela.PixelsFonteIdade) + ",\"avisos\":"
        + Json::numero(janela.AlturaAvisos) + ",\"fonteAvisos\":" + Json::numero(janela.PixelsFonteAvisos)
        + ",\"margemEsquerda\":" + Json::numero(janela.MargemFaixaEsquerda) + ",\"margemDireita\":"
        + Json::numero(janela.MargemFaixaDireita) + ",\"status\":" + Json::numero(janela.AlturaStatus)
        + ",\"fonteStatus\":" + Json::numero(janela.PixelsFonteStatus) + ",\"larguraPeriodo\":"
        + Json::numero(janela.LarguraPeriodo) + ",\"margemQuadro\":" + Json::numero(janela.Quadro.left())
        + ",\"alturaMaiuscula\":" + QByteArray::number(alturaMaiuscula, 'f', 1) + "},\"setores\":[";
    bool primeiro = true;
    // No sector is skipped, not even one with an error, so the position in this array matches the
    // position in the snapshot's sectors.
    for (int i = 0; i < int(instantaneo.setores().size()); ++i) {
        const TInstantaneoWeb::Setor& setor = instantaneo.setores()[size_t(i)];
        // A page that could not be built shows its header only.
        const std::shared_ptr<const TDisposicaoPagina> disposta = setor.erro.isEmpty()
            ? instantaneo.paginas().disposicao(i, tamanho, alturaMaiuscula)
            : std::make_shared<const TDisposicaoPagina>(DisporPagina(*setor.pagina, tamanho, alturaMaiuscula));
        // The shared pointer above keeps the layout alive for this whole pass, which the reference
        // relies on.
        const TDisposicaoPagina& d = *disposta;
        s += primeiro ? "{" : ",{";
        primeiro = false;
        s += "\"grade\":{\"fonte\":" + Json::numero(d.Grade.PixelsFonteCelula)
            + ",\"fonteTitulo\":" + Json::numero(d.Grade.PixelsFonteTitulo)
            + ",\"linha\":" + Json::numero(d.Grade.AlturaLinha) + ",\"titulos\":" + Json::numero(d.Grade.AlturaTitulos)
            + ",\"margem\":" + Json::numero(d.Grade.MargemCelula) + ",\"marca\":" + Json::numero(d.Grade.LarguraMarca)
            + "},\"larguras\":" + lista(d.Larguras) + ",\"titulosSolados\":[";
        for (int t = 0; t < d.Titulos.size(); ++t)
            s += (t ? "," : "") + Json::texto(d.Titulos.at(t));
        s += "],\"titulosFixos\":[";
        for (int t = 0; t < d.TitulosFixos.size(); ++t)
            s += (t ? "," : "") + Json::texto(d.TitulosFixos.at(t));
        s += "],\"telas\":[";
        // Taken once per sector, because every header states the total beside its own number.
        const int telas = d.quantidadeTelas();
        for (int k = 0; k < telas; ++k) {
            const TTelaDisposta& t = d.Telas[size_t(k)];
            // The index runs from 0 but the header gets k + 1: with three screenfuls they are
            // passed as 1, 2 and 3 of 3. The sector's code is cut to larguraSETOR characters
            // first.
            s += (k ? ",{\"cabecalho\":" : "{\"cabecalho\":")
                + Json::texto(TextoCabecalho(PrimeirosCaracteres(setor.codigo, TSetor::larguraSETOR), setor.descricao,
                    k + 1, telas, fonteFaixa, larguraFaixa))
                + ",\"inicio\":" + Json::numero(t.PrimeiraLinha) + ",\"fim\":"
                + Json::numero(t.PrimeiraLinha + t.QuantidadeLinhas) + ",\"solados\":" + lista(t.Solados) + '}';
        }
        s += "]}";
    }
    // The field is written even without a summary, as null. The layout's temporary pointer lives
    // until the whole expression ends, so the reference passed to resumo() stays valid.
    s += "],\"resumo\":"
        + (instantaneo.resumo()
                ? resumo(*instantaneo.resumo(), *instantaneo.paginas().disposicaoResumo(tamanho, alturaMaiuscula))
                : QByteArrayLiteral("null"));
    return s + '}';
}
