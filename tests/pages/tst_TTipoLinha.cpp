#include "pages/TTipoLinha.h"

#include <QtTest>
#include <array>
#include <cmath>

/// The row kinds' palettes as a reader sees them: the contrast of each row's text on its background and how
/// far apart the row backgrounds are, for normal vision and for simulated protanopia, deuteranopia and
/// tritanopia. The colour science is written out here, apart from the program's: WCAG 2 relative luminance
/// and contrast ratio; CIE L*a*b* (D65) and the CIEDE2000 difference; Machado, Oliveira & Fernandes (2009)
/// simulation matrices at severity 1.0, applied to linear RGB.
class tst_TTipoLinha : public QObject
{
    Q_OBJECT

    using Rgb = std::array<double, 3>;
    using Matriz = std::array<Rgb, 3>;

    struct Visao
    {
        const char* nome;
        bool simulada;
        Matriz m;
    };

    static const std::array<Visao, 4>& visoes()
    {
        static const std::array<Visao, 4> v { {
            { "normal", false, {} },
            { "protanopia", true,
                { { { 0.152286, 1.052583, -0.204868 }, { 0.114503, 0.786281, 0.099216 },
                    { -0.003882, -0.048116, 1.051998 } } } },
            { "deuteranopia", true,
                { { { 0.367322, 0.860646, -0.227968 }, { 0.280085, 0.672501, 0.047413 },
                    { -0.011820, 0.042940, 0.968881 } } } },
            { "tritanopia", true,
                { { { 1.255528, -0.076749, -0.178779 }, { -0.078411, 0.930809, 0.147602 },
                    { 0.004733, 0.691367, 0.303900 } } } },
        } };
        return v;
    }

    static double linear(int canal)
    {
        const double c = canal / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }

    /// The colour in linear RGB as the vision sees it.
    static Rgb visto(const QColor& cor, const Visao& v)
    {
        const Rgb l { linear(cor.red()), linear(cor.green()), linear(cor.blue()) };
        if (!v.simulada)
            return l;
        Rgb r {};
        for (int i = 0; i < 3; ++i)
            r[size_t(i)]
                = std::clamp(v.m[size_t(i)][0] * l[0] + v.m[size_t(i)][1] * l[1] + v.m[size_t(i)][2] * l[2], 0.0, 1.0);
        return r;
    }

    static double luminancia(const Rgb& l) { return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2]; }

    static double contraste(const Rgb& a, const Rgb& b)
    {
        const double ya = luminancia(a);
        const double yb = luminancia(b);
        return (std::max(ya, yb) + 0.05) / (std::min(ya, yb) + 0.05);
    }

    static Rgb lab(const Rgb& l)
    {
        const double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
        const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
        const double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
        const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
        return { 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)) };
    }

    static double cie76(const Rgb& a, const Rgb& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

    /// CIEDE2000 (Sharma, Wu & Dalal 2005), kL = kC = kH = 1.
    static double ciede2000(const Rgb& lab1, const Rgb& lab2)
    {
        const double graus = M_PI / 180;
        const auto [L1, a1, b1] = lab1;
        const auto [L2, a2, b2] = lab2;
        const double cMedio = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
        const double c7 = std::pow(cMedio, 7);
        const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
        const double a1p = (1 + g) * a1;
        const double a2p = (1 + g) * a2;
        const double c1p = std::hypot(a1p, b1);
        const double c2p = std::hypot(a2p, b2);
        const auto angulo = [](double b, double a) {
            if (a == 0 && b == 0)
                return 0.0;
            const double h = std::atan2(b, a) * 180 / M_PI;
            return h < 0 ? h + 360 : h;
        };
        const double h1p = angulo(b1, a1p);
        const double h2p = angulo(b2, a2p);
        const double dL = L2 - L1;
        const double dC = c2p - c1p;
        double dh = 0;
        if (c1p * c2p != 0) {
            dh = h2p - h1p;
            if (dh > 180)
                dh -= 360;
            else if (dh < -180)
                dh += 360;
        }
        const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * graus);
        const double lMedio = (L1 + L2) / 2;
        const double cpMedio = (c1p + c2p) / 2;
        double hMedio = h1p + h2p;
        if (c1p * c2p != 0) {
            if (std::abs(h1p - h2p) <= 180)
                hMedio = (h1p + h2p) / 2;
            else
                hMedio = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
        }
        const double t = 1 - 0.17 * std::cos((hMedio - 30) * graus) + 0.24 * std::cos(2 * hMedio * graus)
            + 0.32 * std::cos((3 * hMedio + 6) * graus) - 0.20 * std::cos((4 * hMedio - 63) * graus);
        const double dTheta = 30 * std::exp(-std::pow((hMedio - 275) / 25, 2));
        const double cp7 = std::pow(cpMedio, 7);
        const double rC = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
        const double sL = 1 + 0.015 * std::pow(lMedio - 50, 2) / std::sqrt(20 + std::pow(lMedio - 50, 2));
        const double sC = 1 + 0.045 * cpMedio;
        const double sH = 1 + 0.015 * cpMedio * t;
        const double rT = -std::sin(2 * dTheta * graus) * rC;
        return std::sqrt(
            std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
    }

    /// A row's background as every face paints it: the grid's own (white) for a plain row.
    static QColor fundo(const TAparenciaLinha& a) { return a.Fundo.isValid() ? a.Fundo : QColor(Qt::white); }

    struct Figuras
    {
        /// Per vision: the text's contrast on each kind's row, and the smallest difference of two backgrounds.
        double menorContraste[4] {};
        double menorDistancia[4] {};
    };

    /// Prints the palette's table and gives its smallest figures.
    static Figuras medir(TContraste paleta, const char* nome)
    {
        Figuras f;
        qInfo().noquote() << QStringLiteral("palette %1: text contrast per row kind (WCAG ratio); background "
                                            "differences per pair (CIEDE2000, CIE76 in brackets)")
                                 .arg(QLatin1String(nome));
        for (size_t v = 0; v < visoes().size(); ++v) {
            const Visao& visao = visoes()[v];
            QString linha = QStringLiteral("  %1").arg(QLatin1String(visao.nome), -13);
            f.menorContraste[v] = 1e9;
            f.menorDistancia[v] = 1e9;
            for (TTipoLinha tipo : TTiposLinha::todos) {
                const TAparenciaLinha& a = TTiposLinha::aparencia(tipo, paleta);
                const double c = contraste(visto(a.Texto, visao), visto(fundo(a), visao));
                f.menorContraste[v] = std::min(f.menorContraste[v], c);
                linha += QStringLiteral(" %1 %2:1").arg(QString(a.Nome)).arg(c, 5, 'f', 2);
            }
            linha += QStringLiteral(" |");
            for (size_t i = 0; i < TTiposLinha::todos.size(); ++i) {
                for (size_t j = i + 1; j < TTiposLinha::todos.size(); ++j) {
                    const TAparenciaLinha& a = TTiposLinha::aparencia(TTiposLinha::todos[i], paleta);
                    const TAparenciaLinha& b = TTiposLinha::aparencia(TTiposLinha::todos[j], paleta);
                    const Rgb la = lab(visto(fundo(a), visao));
                    const Rgb lb = lab(visto(fundo(b), visao));
                    const double d = ciede2000(la, lb);
                    f.menorDistancia[v] = std::min(f.menorDistancia[v], d);
                    linha += QStringLiteral(" %1/%2 %3 (%4)")
                                 .arg(QString(a.Nome), QString(b.Nome))
                                 .arg(d, 0, 'f', 1)
                                 .arg(cie76(la, lb), 0, 'f', 1);
                }
            }
            qInfo().noquote() << linha;
        }
        return f;
    }

private slots:
    /// The formulas against published figures: Sharma's CIEDE2000 test pairs, and the figures measured on
    /// the rules' colours before the high-contrast palette existed (red on yellow 3.72:1, 2.88:1 under
    /// deuteranopia; yellow and white rows 13 apart by CIE76 under tritanopia).
    void formulasAgainstPublishedFigures()
    {
        QCOMPARE(std::round(ciede2000({ 50, 2.6772, -79.7751 }, { 50, 0, -82.7485 }) * 1e4) / 1e4, 2.0425);
        QCOMPARE(std::round(ciede2000({ 50, 2.5, 0 }, { 50, 0, -2.5 }) * 1e4) / 1e4, 4.3065);
        QCOMPARE(std::round(ciede2000({ 50, 2.5, 0 }, { 73, 25, -18 }) * 1e4) / 1e4, 27.1492);
        QCOMPARE(std::round(ciede2000({ 2.0776, 0.0795, -1.135 }, { 0.9033, -0.0636, -0.5514 }) * 1e4) / 1e4, 0.9082);
        const QColor vermelho(255, 0, 0);
        const QColor amarelo(255, 255, 0);
        QCOMPARE(std::round(contraste(visto(vermelho, visoes()[0]), visto(amarelo, visoes()[0])) * 100) / 100, 3.72);
        QCOMPARE(std::round(contraste(visto(vermelho, visoes()[2]), visto(amarelo, visoes()[2])) * 100) / 100, 2.88);
        QCOMPARE(std::round(cie76(lab(visto(amarelo, visoes()[3])), lab(visto(Qt::white, visoes()[3])))), 13.0);
        // Every simulation keeps white white.
        for (const Visao& v : visoes())
            for (double c : visto(Qt::white, v))
                QVERIFY(std::abs(c - 1) < 1e-3);
    }

    /// NORMAL keeps the rules' colours; ALTO reads at 4.5:1 on every row and keeps the rows ΔE00 20 apart,
    /// for every vision.
    void palettes()
    {
        const Figuras normal = medir(TContraste::Normal, "NORMAL");
        const Figuras alto = medir(TContraste::Alto, "ALTO");
        const auto cores = [](TTipoLinha tipo) {
            const TAparenciaLinha& a = TTiposLinha::aparencia(tipo, TContraste::Normal);
            return std::pair(a.Fundo.isValid() ? a.Fundo.name() : QString(), a.Texto.name());
        };
        QCOMPARE(cores(TTipoLinha::Total), std::pair(QStringLiteral("#002346"), QStringLiteral("#ffffff")));
        QCOMPARE(cores(TTipoLinha::Atrasada), std::pair(QStringLiteral("#ff0000"), QStringLiteral("#ffffff")));
        QCOMPARE(cores(TTipoLinha::DoDia), std::pair(QStringLiteral("#ffff00"), QStringLiteral("#ff0000")));
        QCOMPARE(cores(TTipoLinha::Comum), std::pair(QString(), QStringLiteral("#ff0000")));
        Q_UNUSED(normal);
        for (size_t v = 0; v < visoes().size(); ++v) {
            QVERIFY2(alto.menorContraste[v] >= 4.5,
                qPrintable(QStringLiteral("ALTO, %1: text at %2:1").arg(visoes()[v].nome).arg(alto.menorContraste[v])));
            QVERIFY2(alto.menorDistancia[v] >= 20,
                qPrintable(QStringLiteral("ALTO, %1: backgrounds %2 apart")
                               .arg(visoes()[v].nome)
                               .arg(alto.menorDistancia[v])));
        }
    }

    /// Each kind but the plain row has a mark of its own, the same in both palettes, and so do the names.
    void marks()
    {
        QSet<QChar> marcas;
        for (TTipoLinha tipo : TTiposLinha::todos) {
            const TAparenciaLinha& normal = TTiposLinha::aparencia(tipo, TContraste::Normal);
            const TAparenciaLinha& alto = TTiposLinha::aparencia(tipo, TContraste::Alto);
            QCOMPARE(alto.Marca, normal.Marca);
            QCOMPARE(alto.Nome, normal.Nome);
            QCOMPARE(normal.Marca.isNull(), tipo == TTipoLinha::Comum);
            if (!normal.Marca.isNull())
                marcas.insert(normal.Marca);
        }
        QCOMPARE(marcas.size(), 3);
        // The palette in effect is the one set.
        TTiposLinha::definirContraste(TContraste::Alto);
        QCOMPARE(
            &TTiposLinha::aparencia(TTipoLinha::DoDia), &TTiposLinha::aparencia(TTipoLinha::DoDia, TContraste::Alto));
        TTiposLinha::definirContraste(TContraste::Normal);
        QCOMPARE(
            &TTiposLinha::aparencia(TTipoLinha::DoDia), &TTiposLinha::aparencia(TTipoLinha::DoDia, TContraste::Normal));
    }
};

QTEST_GUILESS_MAIN(tst_TTipoLinha)
#include "tst_TTipoLinha.moc"
