#include "TDisposicaoPagina.h"

#include "pages/TAparencia.h"
#include "pages/TLegibilidade.h"
#include "pages/TModeloPagina.h"
#include "pages/TTipoLinha.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {
// The design, in pixels of the 1600 × 900 window.
constexpr double larguraProjeto = 1600;
constexpr double alturaProjeto = 900;
constexpr double alturaFaixa = 72;
constexpr double alturaStatus = 19;
/// The notices' band: one line of its font with room above and below.
constexpr double alturaAvisosPorFonte = 1.5;
constexpr int pixelsCelula = 32;
constexpr int pixelsTitulo = 24;
constexpr double margem = 5;
/// Room left beside a text's measured width: the grid line, and a little for rounding to whole pixels.
constexpr double folga = 5;
/// A text's width grows with the font's size to within a few thousandths; this covers it.
constexpr double fatorFolga = 1.01;
constexpr double encolhimentoMinimo = 0.75;
/// A page of one screenful grows to at most this times the window's scale.
constexpr double ampliacaoMaxima = 2;
constexpr double larguraFixaProjeto[TModeloPagina::colunasFixas] = { 180, 125, 150, 150, 150 };

int pixels(double valor)
{
    // Down: every part rounded down keeps the sum within the window that the decisions were made for.
    return std::max(1, int(std::floor(valor + 1e-9)));
}

/// What the decisions are made with: the fonts at the design's size. A text's width at another size is
/// this width times the scale, so the same page in a window twice as large gives the same screenfuls.
struct TReferencia
{
    /// The titles' size in the design: 24, or more when a distance needs titles as large as the cells.
    int pixelsTitulo;
    QFont celula = TAparencia::fonte(pixelsCelula);
    QFont titulo = TAparencia::fonte(pixelsTitulo, true);
    QFontMetricsF metricasCelula { celula };
    QFontMetricsF metricasTitulo { titulo };
    double alturaLinha = std::ceil(metricasCelula.height()) + 6;
    double alturaLinhaTitulo = std::ceil(metricasTitulo.height());
    /// The mark's strip: a margin and the widest mark of any row kind.
    double larguraMarca = margem;
    bool digitosIguais = true;

    explicit TReferencia(int tamanhoTitulo)
        : pixelsTitulo(tamanhoTitulo)
    {
        double marca = 0;
        for (TTipoLinha tipo : TTiposLinha::todos) {
            const QChar m = TTiposLinha::aparencia(tipo).Marca;
            if (!m.isNull())
                marca = std::max(marca, metricasCelula.horizontalAdvance(m));
        }
        larguraMarca += std::ceil(marca * fatorFolga);
        const double zero = metricasCelula.horizontalAdvance(QLatin1Char('0'));
        for (char c = '1'; c <= '9'; ++c)
            digitosIguais = digitosIguais && metricasCelula.horizontalAdvance(QLatin1Char(c)) == zero;
    }

    double alturaTitulos(int linhas) const { return linhas * alturaLinhaTitulo + 8; }
};

const TReferencia& referencia(int pixelsTituloProjeto = pixelsTitulo)
{
    // One per titles' size: the design's, and the one or two a distance asks for.
    static std::mutex trava;
    static std::map<int, std::unique_ptr<const TReferencia>> referencias;
    const std::lock_guard travado(trava);
    std::unique_ptr<const TReferencia>& r = referencias[pixelsTituloProjeto];
    if (!r)
        r = std::make_unique<const TReferencia>(pixelsTituloProjeto);
    return *r;
}

double larguraColuna(double larguraTexto)
{
    return larguraTexto * fatorFolga + 2 * margem + folga;
}

/// The widest of many short texts: each measured by the sum of its characters' advances (cached), the
/// widest one measured whole as well, the larger figure kept.
class TMedidorTextos
{
public:
    explicit TMedidorTextos(const QFontMetricsF& metricas)
        : m_metricas(metricas)
    {
    }

    void incluir(const QString& texto)
    {
        double soma = 0;
        for (QChar c : texto) {
            auto it = m_avancos.constFind(c);
            if (it == m_avancos.cend())
                it = m_avancos.insert(c, m_metricas.horizontalAdvance(c));
            soma += *it;
        }
        if (soma > m_maior) {
            m_maior = soma;
            m_maisLargo = texto;
        }
    }

    double maior() const { return std::max(m_maior, m_metricas.horizontalAdvance(m_maisLargo)); }

private:
    const QFontMetricsF& m_metricas;
    QHash<QChar, double> m_avancos;
    double m_maior = 0;
    QString m_maisLargo;
};

/// The numbers of one column: with digits of one width the widest text is that of the largest or the
/// smallest value (or of a value with decimals), so only those are formatted.
class TExtremosColuna
{
public:
    void incluir(const std::optional<TPares>& valor)
    {
        if (!valor)
            return;
        if (!m_algum) {
            m_maior = *valor;
            m_menor = *valor;
        }
        m_algum = true;
        m_maior = std::max(m_maior, *valor);
        m_menor = std::min(m_menor, *valor);
        if (!valor->inteira() && m_fracionarios.size() < 64)
            m_fracionarios.push_back(*valor);
        if (!referencia().digitosIguais)
            m_todos.push_back(*valor);
    }

    bool algum() const { return m_algum; }

    double largura(bool agrupado) const
    {
        if (!m_algum)
            return 0;
        const QFontMetricsF& m = referencia().metricasCelula;
        auto texto = [agrupado](const TPares& v) {
            return agrupado ? TModeloPagina::FormatarAgrupado(v) : TModeloPagina::FormatarGeral(v);
        };
        double maior = std::max(m.horizontalAdvance(texto(m_maior)), m.horizontalAdvance(texto(m_menor)));
        for (const TPares& v : m_fracionarios)
            maior = std::max(maior, m.horizontalAdvance(texto(v)));
        for (const TPares& v : m_todos)
            maior = std::max(maior, m.horizontalAdvance(texto(v)));
        return maior;
    }

private:
    bool m_algum = false;
    TPares m_maior;
    TPares m_menor;
    std::vector<TPares> m_fracionarios;
    std::vector<TPares> m_todos;
};

/// A title as shown: its lines, and the width of the widest.
struct TTitulo
{
    QStringList linhas;
    double largura = 0;
};

TTitulo umaLinha(const TReferencia& ref, const QString& texto)
{
    return { { texto }, ref.metricasTitulo.horizontalAdvance(texto) };
}

/// Two lines broken at the space that makes the wider of them narrowest; one line when there is no space.
TTitulo duasLinhasEquilibradas(const TReferencia& ref, const QString& texto)
{
    const QFontMetricsF& m = ref.metricasTitulo;
    TTitulo melhor = umaLinha(ref, texto);
    for (qsizetype i = texto.indexOf(QLatin1Char(' ')); i > 0; i = texto.indexOf(QLatin1Char(' '), i + 1)) {
        const QString primeira = texto.left(i).trimmed();
        const QString segunda = texto.mid(i + 1).trimmed();
        if (primeira.isEmpty() || segunda.isEmpty())
            continue;
        const double largura = std::max(m.horizontalAdvance(primeira), m.horizontalAdvance(segunda));
        if (largura < melhor.largura)
            melhor = { { primeira, segunda }, largura };
    }
    return melhor;
}

/// The most of `texto` that fits `limite` on a first line: whole words when the first word fits, else
/// characters. Returns how many characters of `texto` it takes.
qsizetype primeiraLinhaQueCabe(const TReferencia& ref, const QString& texto, double limite)
{
    const QFontMetricsF& m = ref.metricasTitulo;
    qsizetype corte = 0;
    for (qsizetype i = texto.indexOf(QLatin1Char(' ')); i > 0; i = texto.indexOf(QLatin1Char(' '), i + 1)) {
        if (m.horizontalAdvance(texto.left(i)) > limite)
            break;
        corte = i;
    }
    if (corte > 0)
        return corte;
    qsizetype n = 0;
    while (n < texto.size() && m.horizontalAdvance(texto.left(n + 1)) <= limite)
        ++n;
    return std::max<qsizetype>(1, n);
}

/// A title that is wider than `limite`: the first line filled, the rest elided on the second. `desde` is
/// where the second line starts at the latest, so that two titles that share their beginning still differ.
TTitulo tituloLimitado(const TReferencia& ref, const QString& texto, double limite, qsizetype desde = -1)
{
    const QFontMetricsF& m = ref.metricasTitulo;
    const qsizetype corte = primeiraLinhaQueCabe(ref, texto, limite);
    const QString primeira = texto.left(corte).trimmed();
    QString resto = texto.mid(corte).trimmed();
    if (desde > corte)
        resto = QChar(0x2026) + texto.mid(desde);
    if (resto.isEmpty())
        return { { primeira }, m.horizontalAdvance(primeira) };
    const QString segunda = m.elidedText(resto, Qt::ElideRight, limite);
    return { { primeira, segunda }, std::max(m.horizontalAdvance(primeira), m.horizontalAdvance(segunda)) };
}

qsizetype primeiraDiferenca(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return i;
}

/// Titles of the page for a text cap of `limite`: one line each; with `dobrar`, a title wider than its
/// column's numbers (`dados`) takes the narrower of one and two lines. A title wider than the cap is
/// filled onto two lines and elided. Two different titles never read the same: when elision makes them
/// equal, their second lines start nearer their first difference.
std::vector<TTitulo> formarTitulos(
    const TReferencia& ref, const QStringList& descricoes, double limite, bool dobrar, const std::vector<double>& dados)
{
    // A description typed with a line break (or a tab) reads as one line: the row is laid out from the
    // lines made here, and a break of its own would draw a line the row has no room for.
    static const QRegularExpression quebra(QStringLiteral("\\r\\n|[\\r\\n\\t\\v\\f]"));
    QStringList textos;
    for (const QString& d : descricoes)
        textos << QString(d).replace(quebra, QStringLiteral(" "));
    std::vector<TTitulo> titulos;
    titulos.reserve(size_t(textos.size()));
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QString& texto = textos.at(i);
        TTitulo t = umaLinha(ref, texto);
        if (dobrar && t.largura > dados[size_t(i)])
            t = duasLinhasEquilibradas(ref, texto);
        if (t.largura > limite)
            t = tituloLimitado(ref, texto, limite);
        titulos.push_back(t);
    }
    QHash<QString, int> vistos;
    for (int i = 0; i < int(titulos.size()); ++i) {
        const QString mostrado = titulos[size_t(i)].linhas.join(QLatin1Char('\n'));
        const auto anterior = vistos.constFind(mostrado);
        if (anterior == vistos.cend()) {
            vistos.insert(mostrado, i);
            continue;
        }
        const QString& a = textos.at(*anterior);
        const QString& b = textos.at(i);
        if (a == b)
            continue; // the same description twice: nothing tells them apart
        const qsizetype diferenca = std::max<qsizetype>(0, primeiraDiferenca(a, b) - 3);
        titulos[size_t(*anterior)] = tituloLimitado(ref, a, limite, diferenca);
        titulos[size_t(i)] = tituloLimitado(ref, b, limite, diferenca);
    }
    return titulos;
}

/// What the page's texts need, measured once at the design's size.
struct TNecessidades
{
    double fixas[TModeloPagina::colunasFixas] {};
    /// The fixed columns' titles as shown, and the most lines one of them takes.
    QStringList titulosFixos;
    int linhasFixas = 1;
    std::vector<double> dados; ///< per sole: its widest value
    std::vector<bool> comValor; ///< per sole: a value somewhere on the page
};

/// `dobrarFixas`: a fixed column's title wider than its numbers takes two lines (at a distance, where the
/// titles are as large as the cells and one line of each would fill the screen), and the design's least
/// widths of the fixed columns are taken at `fatorFixas` of themselves.
TNecessidades medirPagina(const TReferencia& ref, const TPaginaSetor& pagina, bool dobrarFixas, double fatorFixas)
{
    const int solados = pagina.quantidadeSolados();
    TNecessidades n;
    TMedidorTextos datas(ref.metricasCelula);
    TMedidorTextos progs(ref.metricasCelula);
    TExtremosColuna totais[3];
    std::vector<TExtremosColuna> pend(static_cast<size_t>(solados));
    TDataHora ultimaData;
    bool primeira = true;
    for (int i = 0; i < int(pagina.Linhas.size()); ++i) {
        const TLinhaPagina& linha = pagina.Linhas[size_t(i)];
        if (primeira || linha.DATA != ultimaData) { // rows come in date order: each date once
            datas.incluir(TModeloPagina::Texto(pagina, i, 0));
            ultimaData = linha.DATA;
            primeira = false;
        }
        progs.incluir(linha.PROG);
        totais[0].incluir(linha.TOTAL_PROG);
        totais[1].incluir(linha.TOTAL_PEND);
        totais[2].incluir(linha.TOTAL_PROD);
        const int celulas = std::min(solados, int(linha.PEND.size()));
        for (int s = 0; s < celulas; ++s)
            pend[size_t(s)].incluir(linha.PEND[size_t(s)]);
    }
    const double larguras[TModeloPagina::colunasFixas]
        = { datas.maior(), progs.maior(), totais[0].largura(true), totais[1].largura(true), totais[2].largura(true) };
    for (int c = 0; c < TModeloPagina::colunasFixas; ++c) {
        TTitulo titulo = umaLinha(ref, TModeloPagina::Titulo(pagina, c));
        if (dobrarFixas && titulo.largura > larguras[c])
            titulo = duasLinhasEquilibradas(ref, titulo.linhas.first());
        n.titulosFixos << titulo.linhas.join(QLatin1Char('\n'));
        n.linhasFixas = std::max(n.linhasFixas, int(titulo.linhas.size()));
        const double marca = c == 0 ? ref.larguraMarca : 0;
        n.fixas[c] = std::max(larguraFixaProjeto[c] * (dobrarFixas ? fatorFixas : 1),
            larguraColuna(std::max(larguras[c], titulo.largura)) + marca);
    }
    for (int s = 0; s < solados; ++s) {
        const bool agrupado = s + 1 < TModeloPagina::primeiroSoladoSemAgrupamento;
        n.dados.push_back(pend[size_t(s)].largura(agrupado));
        n.comValor.push_back(pend[size_t(s)].algum());
    }
    return n;
}

bool temValor(const TLinhaPagina& linha, int solado)
{
    return solado < int(linha.PEND.size()) && linha.PEND[size_t(solado)].has_value();
}

/// The grid's sizes and every column's width (`colunas`, in the design's pixels) at scale `g`.
void medirGrade(
    const TReferencia& ref, TDisposicaoPagina& d, const std::vector<double>& colunas, int linhasTitulo, double g)
{
    TMedidasGrade& grade = d.Grade;
    grade.Escala = g;
    grade.PixelsFonteCelula = pixels(pixelsCelula * g);
    grade.PixelsFonteTitulo = pixels(ref.pixelsTitulo * g);
    grade.AlturaLinha = pixels(ref.alturaLinha * g);
    grade.LinhasTitulo = linhasTitulo;
    grade.AlturaTitulos = pixels(ref.alturaTitulos(linhasTitulo) * g);
    grade.MargemCelula = pixels(margem * g);
    grade.LarguraMarca = pixels(ref.larguraMarca * g);
    d.Larguras.clear();
    for (double c : colunas)
        d.Larguras.push_back(pixels(c * g));
}

/// Whether the one screenful fits the grid area at scale `g`, in whole pixels as the grid draws it.
bool cabeNaGrade(
    const TReferencia& ref, const TDisposicaoPagina& d, const std::vector<double>& colunas, int linhasTitulo, double g)
{
    const TTelaDisposta& tela = d.Telas.front();
    int largura = 0;
    for (int c = 0; c < TModeloPagina::colunasFixas; ++c)
        largura += pixels(colunas[size_t(c)] * g);
    for (int s : tela.Solados)
        largura += pixels(colunas[size_t(TModeloPagina::colunasFixas + s)] * g);
    const int altura
        = pixels(ref.alturaTitulos(linhasTitulo) * g) + tela.QuantidadeLinhas * pixels(ref.alturaLinha * g);
    return largura <= d.Janela.AreaGrade.width() && altura <= d.Janela.AreaGrade.height();
}

/// The largest scale, up to twice the window's, at which the page's one screenful fits (the grid's scale
/// when it does not fit even at that).
double escalaQueEnche(
    const TReferencia& ref, const TDisposicaoPagina& d, const std::vector<double>& colunas, int linhasTitulo)
{
    double cabe = d.Grade.Escala;
    // A distance may have made the grid larger than twice the window's already.
    double naoCabe = std::max(ampliacaoMaxima * d.Janela.Escala, cabe);
    if (!cabeNaGrade(ref, d, colunas, linhasTitulo, cabe) || naoCabe <= cabe)
        return d.Grade.Escala;
    if (cabeNaGrade(ref, d, colunas, linhasTitulo, naoCabe))
        return naoCabe;
    // Both sizes only grow with the scale: halve the interval down to well under a pixel.
    while (naoCabe - cabe > 1e-4) {
        const double meio = (cabe + naoCabe) / 2;
        (cabeNaGrade(ref, d, colunas, linhasTitulo, meio) ? cabe : naoCabe) = meio;
    }
    return cabe;
}
} // namespace

QFont TMedidasGrade::fonteCelula() const
{
    return TAparencia::fonte(PixelsFonteCelula);
}

QFont TMedidasGrade::fonteTitulo() const
{
    return TAparencia::fonte(PixelsFonteTitulo, true);
}

double EscalaMinimaGrade(double alturaMaiuscula)
{
    if (alturaMaiuscula <= 0)
        return 0;
    // pixels() rounds down: at these scales the fonts come out at exactly the sizes asked.
    return double(TLegibilidade::PixelsFonte(alturaMaiuscula)) / pixelsCelula;
}

TMedidasJanela MedirJanela(QSize areaCliente, double alturaMaiuscula)
{
    const QSize area = areaCliente.expandedTo(QSize(1, 1));
    const double e = std::min(area.height() / alturaProjeto, area.width() / larguraProjeto);
    TMedidasJanela j;
    j.Escala = e;
    j.AreaCliente = area;
    j.AlturaMaiusculaMinima = std::max(0.0, alturaMaiuscula);
    j.PixelsFonteFaixa = TLegibilidade::PixelsFonteNoMinimo(pixels(32 * e), alturaMaiuscula, true);
    // The band keeps the design's proportion to its font when a distance makes the font larger.
    j.AlturaFaixa = std::max(pixels(alturaFaixa * e), int(std::ceil(j.PixelsFonteFaixa * alturaFaixa / 32)));
    j.PixelsFonteIdade = j.PixelsFonteFaixa;
    j.PixelsFonteAvisos = j.PixelsFonteFaixa;
    j.AlturaAvisos = pixels(j.PixelsFonteAvisos * alturaAvisosPorFonte);
    j.MargemFaixaEsquerda = pixels(8 * e);
    j.MargemFaixaDireita = pixels(16 * e);
    j.AlturaStatus = pixels(alturaStatus * e);
    j.PixelsFonteStatus = pixels(11 * e);
    j.LarguraPeriodo = pixels(500 * e);
    j.LarguraAtualizacao = pixels(50 * e);
    j.PainelProgresso = QSize(pixels(349 * e), pixels(284 * e));
    j.PosicaoProgresso = QPoint(area.width() - j.PainelProgresso.width() - int(std::lround(25 * e)),
        area.height() - j.PainelProgresso.height() - int(std::lround(50 * e)));
    j.AlturaStatusProgresso = pixels(41 * e);
    j.PixelsFonteMensagem = TLegibilidade::PixelsFonteNoMinimo(pixels(pixelsCelula * e), alturaMaiuscula);
    j.Quadro = QRect(QPoint(MargemDeslocamento, MargemDeslocamento),
        QSize(std::max(1, area.width() - 2 * MargemDeslocamento), std::max(1, area.height() - 2 * MargemDeslocamento)));
    j.AreaGrade
        = QSize(j.Quadro.width(), std::max(1, j.Quadro.height() - j.AlturaFaixa - j.AlturaAvisos - j.AlturaStatus));
    return j;
}

TDisposicaoPagina DisporPagina(const TPaginaSetor& pagina, QSize areaCliente, double alturaMaiuscula)
{
    // At the distance's least scale the cells are just large enough; the titles, 3/4 of the cells in the
    // design, then keep to the same least size rather than making the cells larger.
    const int pixelsTituloProjeto = alturaMaiuscula > 0 ? std::max(pixelsTitulo,
                                        int(std::ceil(double(TLegibilidade::PixelsFonte(alturaMaiuscula, true))
                                            * pixelsCelula / TLegibilidade::PixelsFonte(alturaMaiuscula))))
                                                        : pixelsTitulo;
    const TReferencia& ref = referencia(pixelsTituloProjeto);
    TDisposicaoPagina d;
    d.Janela = MedirJanela(areaCliente, alturaMaiuscula);
    // With a distance the grid is never smaller than its readers need, however wide the page: more
    // screenfuls instead.
    const double minima = EscalaMinimaGrade(alturaMaiuscula);
    const double escala = std::max(d.Janela.Escala, minima);
    const double largura = d.Janela.Quadro.width();
    const int solados = pagina.quantidadeSolados();
    // At a distance larger than the window's scale, the design's least widths of the fixed columns and their
    // one-line titles would leave no room for the soles.
    const bool distante = minima > d.Janela.Escala;
    const TNecessidades n = medirPagina(ref, pagina, distante, distante ? d.Janela.Escala / minima : 1);

    // Widths in the design's pixels; the window is largura ÷ escala of them wide at the window's scale.
    const double larguraUtil = largura / escala;
    // A title's column is its text's width with the room larguraColuna adds: the cap is on the column.
    const double limiteTitulo = (larguraUtil / 4 - 2 * margem - folga) / fatorFolga;
    double fixas = 0;
    for (double f : n.fixas)
        fixas += f;
    auto larguras = [&](const std::vector<TTitulo>& titulos, double& total, int& linhas) {
        std::vector<double> l(static_cast<size_t>(solados));
        total = fixas;
        linhas = n.linhasFixas;
        for (int s = 0; s < solados; ++s) {
            l[size_t(s)] = larguraColuna(std::max(n.dados[size_t(s)], titulos[size_t(s)].largura));
            if (n.comValor[size_t(s)])
                total += l[size_t(s)];
            linhas = std::max(linhas, int(titulos[size_t(s)].linhas.size()));
        }
        return l;
    };
    std::vector<TTitulo> titulos = formarTitulos(ref, pagina.TitulosSolados, limiteTitulo, false, n.dados);
    double total = 0;
    int linhasTitulo = 1;
    std::vector<double> soladosLargura = larguras(titulos, total, linhasTitulo);
    const bool dobrar = total > larguraUtil;
    if (dobrar) {
        // Wrapping the titles that are wider than their numbers narrows the page before any shrinking.
        titulos = formarTitulos(ref, pagina.TitulosSolados, limiteTitulo, true, n.dados);
        soladosLargura = larguras(titulos, total, linhasTitulo);
    }
    const double encolhimento = std::clamp(larguraUtil / total, encolhimentoMinimo, 1.0);
    double g = std::max(escala * encolhimento, minima);
    // The fixed columns and the widest sole always fit one screenful: a distance too far for the screen
    // gets the largest grid that keeps every number whole.
    double maisLarga = 0;
    for (int s = 0; s < solados; ++s)
        if (n.comValor[size_t(s)])
            maisLarga = std::max(maisLarga, soladosLargura[size_t(s)]);
    if ((fixas + maisLarga) * g > largura) {
        g = std::min(g, largura / (fixas + maisLarga));
        d.AbaixoDoMinimo = minima > 0 && g < minima;
    }

    auto todasAsColunas = [&n](const std::vector<double>& soladosLargura) {
        std::vector<double> colunas(std::begin(n.fixas), std::end(n.fixas));
        colunas.insert(colunas.end(), soladosLargura.begin(), soladosLargura.end());
        return colunas;
    };
    std::vector<double> colunas = todasAsColunas(soladosLargura);
    medirGrade(ref, d, colunas, linhasTitulo, g);

    // Rows, in the design's pixels at the grid's scale.
    const double alturaGrade = d.Janela.AreaGrade.height() / g - ref.alturaTitulos(linhasTitulo);
    d.LinhasPorTela = std::max(1, int(std::floor(alturaGrade / ref.alturaLinha + 1e-9)));

    const int linhas = int(pagina.Linhas.size());
    const double livre = largura / g - fixas;
    for (int inicio = 0; inicio < std::max(1, linhas); inicio += d.LinhasPorTela) {
        const int quantidade = std::min(d.LinhasPorTela, linhas - inicio);
        std::vector<int> comValor;
        for (int s = 0; s < solados; ++s) {
            for (int i = inicio; i < inicio + quantidade; ++i) {
                if (temValor(pagina.Linhas[size_t(i)], s)) {
                    comValor.push_back(s);
                    break;
                }
            }
        }
        TTelaDisposta tela { inicio, std::max(0, quantidade), {} };
        double ocupado = 0;
        for (int s : comValor) {
            const double l = soladosLargura[size_t(s)];
            if (!tela.Solados.empty() && ocupado + l > livre + 1e-6) {
                d.Telas.push_back(tela);
                tela.Solados.clear();
                ocupado = 0;
            }
            tela.Solados.push_back(s);
            ocupado += l;
        }
        d.Telas.push_back(tela);
    }
    if (d.Telas.size() == 1) {
        double cheia = escalaQueEnche(ref, d, colunas, linhasTitulo);
        if (!dobrar) {
            // Titles wrapped onto two lines make their columns narrower and the titles' row taller: on a
            // page that is as wide as the grid area allows, that may let it grow larger still.
            std::vector<TTitulo> dobrados = formarTitulos(ref, pagina.TitulosSolados, limiteTitulo, true, n.dados);
            double totalDobrado = 0;
            int linhasDobrado = 1;
            const std::vector<double> colunasDobrado = todasAsColunas(larguras(dobrados, totalDobrado, linhasDobrado));
            const double cheiaDobrado = escalaQueEnche(ref, d, colunasDobrado, linhasDobrado);
            if (cheiaDobrado > cheia) {
                cheia = cheiaDobrado;
                titulos = std::move(dobrados);
                colunas = colunasDobrado;
                linhasTitulo = linhasDobrado;
            }
        }
        medirGrade(ref, d, colunas, linhasTitulo, cheia);
        d.LinhasPorTela = std::max(d.Telas.front().QuantidadeLinhas,
            (d.Janela.AreaGrade.height() - d.Grade.AlturaTitulos) / d.Grade.AlturaLinha);
    }
    for (const TTitulo& t : titulos)
        d.Titulos.append(t.linhas.join(QLatin1Char('\n')));
    d.TitulosFixos = n.titulosFixos;
    return d;
}

QString TextoCabecalho(
    const QString& codigo, const QString& descricao, int tela, int telas, const QFont& fonte, int largura)
{
    if (codigo.isEmpty())
        return QStringLiteral("SETOR");
    const QString inicio = QStringLiteral("SETOR: ") + codigo + QLatin1Char('-');
    const QString contagem = telas > 1 ? QStringLiteral(" (%1/%2)").arg(tela).arg(telas) : QString();
    const QFontMetricsF m(fonte);
    const double resto = largura - m.horizontalAdvance(inicio) - m.horizontalAdvance(contagem);
    if (m.horizontalAdvance(descricao) <= resto)
        return inicio + descricao + contagem;
    return inicio + m.elidedText(descricao, Qt::ElideRight, std::max(0.0, resto)) + contagem;
}
