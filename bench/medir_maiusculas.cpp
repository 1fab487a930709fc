// Measures the cap height of the texts on a picture of the dashboard, from its pixels alone: the window's
// screenshot, the export's PNG or the browser's. Run by hand (scripts/measure-cap-height.sh):
//   medir_maiusculas PICTURE.png [--region NAME=X,Y,W,H]... [--runs]
// Prints, for every line of text (runs of glyphs that share a baseline across the picture, or within each
// region given), its top, how many glyphs it has and their cap height in pixels: from the baseline most
// glyphs sit on to the top most tall glyphs reach, each glyph's edge taken where its pixels are at least half
// way from the background's colour to the text's.
//
// How it finds the glyphs: pixels of one colour that touch form regions; a region is background when it is
// large (a quarter of the picture wide or tall: bands, the white page, the grid's lines) or touches a thin
// large one (a cell inside the grid's lines, a summary line under its separator). What is left is ink; ink
// that touches (8 neighbours) is a glyph.
#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <vector>

namespace {
struct TUniao
{
    std::vector<int> pai;
    explicit TUniao(size_t n)
        : pai(n)
    {
        std::iota(pai.begin(), pai.end(), 0);
    }
    int raiz(int i)
    {
        while (pai[size_t(i)] != i) {
            pai[size_t(i)] = pai[size_t(pai[size_t(i)])];
            i = pai[size_t(i)];
        }
        return i;
    }
    void unir(int a, int b)
    {
        a = raiz(a);
        b = raiz(b);
        if (a != b)
            pai[size_t(std::max(a, b))] = std::min(a, b);
    }
};

struct TRegiao
{
    QRgb cor = 0;
    qint64 pixels = 0;
    QRect caixa;
    bool fundo = false;
};

struct TGlifo
{
    QRect caixa;
    int topo = 0;
    int base = 0; ///< inclusive: the last row with ink
    int altura() const { return base - topo + 1; }
};

double distancia2(QRgb a, QRgb b)
{
    const double r = qRed(a) - qRed(b);
    const double g = qGreen(a) - qGreen(b);
    const double bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

/// How far `p` is from `fundo` towards `tinta`, 0 to 1.
double cobertura(QRgb p, QRgb fundo, QRgb tinta)
{
    const double dr = qRed(tinta) - qRed(fundo);
    const double dg = qGreen(tinta) - qGreen(fundo);
    const double db = qBlue(tinta) - qBlue(fundo);
    const double n = dr * dr + dg * dg + db * db;
    if (n <= 0)
        return 0;
    return ((qRed(p) - qRed(fundo)) * dr + (qGreen(p) - qGreen(fundo)) * dg + (qBlue(p) - qBlue(fundo)) * db) / n;
}

int moda(const std::vector<int>& valores)
{
    std::map<int, int> conta;
    for (int v : valores)
        ++conta[v];
    int melhor = 0;
    int vezes = -1;
    for (auto [v, n] : conta)
        if (n > vezes) {
            melhor = v;
            vezes = n;
        }
    return melhor;
}

std::vector<TGlifo> glifos(const QImage& img)
{
    const int w = img.width();
    const int h = img.height();
    const auto px = [&](int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] & 0xffffff; };
    const auto idx = [w](int x, int y) { return y * w + x; };
    TUniao cores(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x > 0 && px(x, y) == px(x - 1, y))
                cores.unir(idx(x, y), idx(x - 1, y));
            if (y > 0 && px(x, y) == px(x, y - 1))
                cores.unir(idx(x, y), idx(x, y - 1));
        }
    std::vector<int> rotulo(size_t(w) * size_t(h));
    std::map<int, int> numero;
    std::vector<TRegiao> regioes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int r = cores.raiz(idx(x, y));
            auto [it, novo] = numero.try_emplace(r, int(regioes.size()));
            if (novo)
                regioes.push_back({ px(x, y), 0, QRect(x, y, 1, 1), false });
            TRegiao& g = regioes[size_t(it->second)];
            ++g.pixels;
            g.caixa |= QRect(x, y, 1, 1);
            rotulo[size_t(idx(x, y))] = it->second;
        }
    std::vector<bool> fina(regioes.size());
    for (size_t i = 0; i < regioes.size(); ++i) {
        TRegiao& g = regioes[i];
        g.fundo = g.caixa.width() >= w / 4 || g.caixa.height() >= h / 4;
        const double area = double(g.caixa.width()) * g.caixa.height();
        fina[i] = g.fundo && (std::min(g.caixa.width(), g.caixa.height()) <= 3 || g.pixels < 0.1 * area);
    }
    std::vector<bool> fundo(regioes.size());
    for (size_t i = 0; i < regioes.size(); ++i)
        fundo[i] = regioes[i].fundo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = rotulo[size_t(idx(x, y))];
            const auto tocar = [&](int b) {
                if (a != b && fina[size_t(b)])
                    fundo[size_t(a)] = true;
                if (a != b && fina[size_t(a)])
                    fundo[size_t(b)] = true;
            };
            if (x > 0)
                tocar(rotulo[size_t(idx(x - 1, y))]);
            if (y > 0)
                tocar(rotulo[size_t(idx(x, y - 1))]);
        }

    // Glyphs: ink pixels that touch, 8 neighbours.
    TUniao tinta(size_t(w) * size_t(h));
    const auto ehTinta = [&](int x, int y) { return !fundo[size_t(rotulo[size_t(idx(x, y))])]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ehTinta(x, y))
                continue;
            for (auto [dx, dy] : { std::pair { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 } }) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && nx < w && ny >= 0 && ehTinta(nx, ny))
                    tinta.unir(idx(x, y), idx(nx, ny));
            }
        }
    std::map<int, std::vector<std::pair<int, int>>> porGlifo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ehTinta(x, y))
                porGlifo[tinta.raiz(idx(x, y))].emplace_back(x, y);

    std::vector<TGlifo> saida;
    for (const auto& [raiz, pontos] : porGlifo) {
        QRect caixa;
        for (auto [x, y] : pontos)
            caixa |= QRect(x, y, 1, 1);
        // The background's colour: a background pixel just outside, left, above, right or below; the text's:
        // the glyph's pixel farthest from it (the solid inside of a stroke).
        QRgb corFundo = px(pontos.front().first, pontos.front().second);
        bool achou = false;
        for (auto [x, y] :
            { std::pair { caixa.left() - 1, caixa.center().y() }, { caixa.center().x(), caixa.top() - 1 },
                { caixa.right() + 1, caixa.center().y() }, { caixa.center().x(), caixa.bottom() + 1 } })
            if (!achou && x >= 0 && y >= 0 && x < w && y < h && fundo[size_t(rotulo[size_t(idx(x, y))])]) {
                corFundo = px(x, y);
                achou = true;
            }
        QRgb corTinta = corFundo;
        for (auto [x, y] : pontos)
            if (distancia2(px(x, y), corFundo) > distancia2(corTinta, corFundo))
                corTinta = px(x, y);
        if (qEnvironmentVariableIsSet("MEDIR_DEPURAR"))
            std::fprintf(stderr, "glyph %d,%d %dx%d ink %06x background %06x\n", caixa.x(), caixa.y(), caixa.width(),
                caixa.height(), corTinta, corFundo);
        if (!achou || distancia2(corFundo, corTinta) < 40 * 40)
            continue;
        TGlifo g;
        g.caixa = caixa;
        g.topo = caixa.bottom() + 1;
        g.base = caixa.top() - 1;
        for (auto [x, y] : pontos)
            if (cobertura(px(x, y), corFundo, corTinta) >= 0.5) {
                g.topo = std::min(g.topo, y);
                g.base = std::max(g.base, y);
            }
        if (g.base < g.topo)
            continue;
        // Bars, rules and boxes are no glyphs (an "I" is lost with them; its neighbours tell).
        const bool cheio = double(pontos.size()) > 0.85 * caixa.width() * caixa.height();
        if (caixa.width() > 3 * caixa.height() || g.altura() < 4 || cheio)
            continue;
        saida.push_back(g);
    }
    return saida;
}

struct TLinhaTexto
{
    std::vector<TGlifo> glifos;
    int maiuscula = 0;
    int topo = 0;
    int base = 0;
    QRect caixa;
};

/// Glyphs whose rows overlap by half the smaller and that stand close along the line form one line.
std::vector<TLinhaTexto> linhas(std::vector<TGlifo> g, bool porTrecho)
{
    std::sort(g.begin(), g.end(), [](const TGlifo& a, const TGlifo& b) { return a.caixa.left() < b.caixa.left(); });
    TUniao uniao(g.size());
    for (size_t i = 0; i < g.size(); ++i)
        for (size_t j = i + 1; j < g.size(); ++j) {
            const int sobre = std::min(g[i].base, g[j].base) - std::max(g[i].topo, g[j].topo) + 1;
            const int menor = std::min(g[i].altura(), g[j].altura());
            const int vao = g[j].caixa.left() - g[i].caixa.right();
            if (porTrecho && vao > 2 * std::max(g[i].altura(), g[j].altura()))
                break;
            // Lines of one baseline: within a row of the grid, every cell's text.
            if (sobre * 2 >= menor && std::abs(g[i].base - g[j].base) <= std::max(2, menor / 4))
                uniao.unir(int(i), int(j));
        }
    std::map<int, TLinhaTexto> grupos;
    for (size_t i = 0; i < g.size(); ++i)
        grupos[uniao.raiz(int(i))].glifos.push_back(g[i]);
    std::vector<TLinhaTexto> saida;
    for (auto& [r, l] : grupos) {
        std::vector<int> bases;
        int maxima = 0;
        for (const TGlifo& x : l.glifos) {
            bases.push_back(x.base);
            l.caixa |= x.caixa;
        }
        l.base = moda(bases);
        for (const TGlifo& x : l.glifos)
            if (std::abs(x.base - l.base) <= 1)
                maxima = std::max(maxima, x.altura());
        std::vector<int> topos;
        for (const TGlifo& x : l.glifos)
            if (x.altura() * 10 >= maxima * 8 && std::abs(x.base - l.base) <= 1)
                topos.push_back(x.topo);
        if (topos.empty())
            continue;
        l.topo = moda(topos);
        l.maiuscula = l.base - l.topo + 1;
        saida.push_back(std::move(l));
    }
    // Dots, accents and the parts of a colon that stand apart from their line's baseline are no line of their own.
    std::vector<TLinhaTexto> linhas;
    for (const TLinhaTexto& l : saida) {
        bool parte = l.glifos.size() < 3;
        for (const TLinhaTexto& m : saida)
            parte = parte
                || (&m != &l && m.glifos.size() > l.glifos.size() && l.maiuscula * 10 < m.maiuscula * 6
                    && l.caixa.top() <= m.base && l.caixa.bottom() >= m.topo);
        if (!parte)
            linhas.push_back(l);
    }
    saida = std::move(linhas);
    std::sort(saida.begin(), saida.end(), [](const TLinhaTexto& a, const TLinhaTexto& b) {
        return a.topo != b.topo ? a.topo < b.topo : a.caixa.left() < b.caixa.left();
    });
    return saida;
}

void imprimir(const QString& nome, const QImage& img, bool porTrecho)
{
    const std::vector<TLinhaTexto> ls = linhas(glifos(img), porTrecho);
    int menor = 0;
    for (const TLinhaTexto& l : ls) {
        if (l.glifos.size() < 2)
            continue;
        std::printf("%s\ty=%d\tx=%d-%d\tglyphs=%zu\tcap=%d\n", qPrintable(nome), l.topo, l.caixa.left(),
            l.caixa.right(), l.glifos.size(), l.maiuscula);
        menor = menor == 0 ? l.maiuscula : std::min(menor, l.maiuscula);
    }
    std::printf("%s\tsmallest cap=%d\n", qPrintable(nome), menor);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: medir_maiusculas PICTURE.png [--region NAME=X,Y,W,H]... [--runs]\n");
        return 2;
    }
    const QImage img = QImage(args.takeFirst()).convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) {
        std::fprintf(stderr, "cannot read the picture\n");
        return 2;
    }
    bool porTrecho = args.removeAll(QStringLiteral("--runs")) > 0;
    std::vector<std::pair<QString, QRect>> regioes;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) != QLatin1String("--region"))
            continue;
        const QString nome = args.at(i + 1).section(QLatin1Char('='), 0, 0);
        const QStringList n = args.at(i + 1).section(QLatin1Char('='), 1).split(QLatin1Char(','));
        if (n.size() == 4)
            regioes.emplace_back(nome, QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) & img.rect());
    }
    if (regioes.empty())
        regioes.emplace_back(QStringLiteral("picture"), img.rect());
    for (const auto& [nome, r] : regioes)
        imprimir(nome, img.copy(r), porTrecho);
    return 0;
}
