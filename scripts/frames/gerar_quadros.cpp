// Draws the 101 progress frames (0% to 100%) and the small white picture of the frames module.
// Usage: gerar_quadros <resources folder> [font file]
// Writes <folder>/frames/progresso_000.png ... progresso_100.png and <folder>/fundo_branco.png.

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int lado = 300;
// The ring's centre sits 2 pixels above the picture's centre: pixel (149.5, 147.5), which in
// QPainter's continuous coordinates (pixel i spans i..i+1) is the point (150, 148).
const QPointF centro(150.0, 148.0);
constexpr qreal diametroExterno = 250.0;
constexpr qreal traco = 5.0;
// Frames 1 to 5 would show a speck of green; they share one short arc that reads as "started".
constexpr qreal arcoMinimo = 20.0;
// Height of the text's line box (ascent plus descent), which sets the size of the face.
constexpr qreal alturaTexto = 78.0;

const QColor cinzaAnel(212, 212, 212);
const QColor verde(86, 194, 31);
const QColor cinzaTexto(61, 61, 61);

QString familiaCarregada(const QString& arquivoFonte)
{
    const int id = QFontDatabase::addApplicationFont(arquivoFonte);
    if (id < 0)
        return {};
    const QStringList familias = QFontDatabase::applicationFontFamilies(id);
    return familias.isEmpty() ? QString() : familias.first();
}

QImage desenharQuadro(int percentual, const QFont& fonte)
{
    QImage quadro(lado, lado, QImage::Format_RGB888);
    quadro.fill(Qt::white);

    QPainter p(&quadro);
    p.setRenderHint(QPainter::Antialiasing);

    // The pen runs along the middle of the stroke, so the path radius is the outer radius less half the stroke.
    const qreal raio = diametroExterno / 2 - traco / 2;
    const QRectF caixa(centro.x() - raio, centro.y() - raio, 2 * raio, 2 * raio);

    p.setPen(QPen(cinzaAnel, traco, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(caixa);

    if (percentual > 0) {
        // Flat caps: the arc ends exactly at its angle, so 50% stays on the right half.
        p.setPen(QPen(verde, traco, Qt::SolidLine, Qt::FlatCap));
        if (percentual >= 100) {
            p.drawEllipse(caixa);
        } else {
            const qreal graus = percentual <= 5 ? arcoMinimo : percentual * 3.6;
            QPainterPath arco;
            arco.arcMoveTo(caixa, 90.0);
            arco.arcTo(caixa, 90.0, -graus); // QPainter counts angles counter-clockwise from 3 o'clock
            p.drawPath(arco);
        }
    }

    // Filled outlines rather than hinted glyphs: the same picture on every machine, centred on the ink.
    QPainterPath texto;
    texto.addText(0, 0, fonte, QStringLiteral("%1%").arg(percentual));
    const QRectF tinta = texto.boundingRect();
    texto.translate(centro - tinta.center());
    p.setPen(Qt::NoPen);
    p.setBrush(cinzaTexto);
    p.drawPath(texto);
    p.end();
    return quadro;
}

bool salvar(const QImage& imagem, const QString& arquivo)
{
    if (imagem.save(arquivo, "PNG"))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(arquivo));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr,
            "usage: gerar_quadros <resources folder> [font file]\n"
            "draws frames/progresso_000.png .. progresso_100.png and fundo_branco.png\n");
        return 2;
    }
    const QString arquivoFonte
        = args.size() == 3 ? args[2] : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf");
    const QString familia = familiaCarregada(arquivoFonte);
    if (familia.isEmpty()) {
        std::fprintf(stderr, "could not load the font %s\n", qPrintable(arquivoFonte));
        return 1;
    }
    QFont fonte(familia);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    int tamanho = static_cast<int>(alturaTexto);
    do {
        fonte.setPixelSize(tamanho--);
    } while (QFontMetricsF(fonte).height() > alturaTexto && tamanho > 1);

    QDir pasta(args[1]);
    if (!pasta.mkpath(QStringLiteral("frames"))) {
        std::fprintf(stderr, "could not create %s/frames\n", qPrintable(args[1]));
        return 1;
    }
    for (int k = 0; k <= 100; ++k) {
        const QString nome = QStringLiteral("frames/progresso_%1.png").arg(k, 3, 10, QLatin1Char('0'));
        if (!salvar(desenharQuadro(k, fonte), pasta.filePath(nome)))
            return 1;
    }
    QImage branco(56, 46, QImage::Format_RGB888);
    branco.fill(Qt::white);
    if (!salvar(branco, pasta.filePath(QStringLiteral("fundo_branco.png"))))
        return 1;
    std::printf("101 frames and fundo_branco.png written to %s\n", qPrintable(pasta.absolutePath()));
    return 0;
}
