/*
 * Checks the embedded progress frames pixel by pixel: the PNG headers, the grey or green ring, the
 * length of the arc, the percentage text, and the plain white picture. One module, built in
 * initTestCase, is shared by the tests that only read pictures and is reached through quadro(k).
 * Tests that look at a fresh state, damage a resource or watch destruction build their own module.
 * The geometry is worked out in the constants and in noAnel, so a ring of another size or place
 * means changing those together with the pixel lists in anelNoLugar.
 */
#include "AuxiliaresPng.h"
#include "gui/TLumoImageItem.h"
#include "gui/TdmProgresso.h"
#include "core/TErro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>
#include <memory>

namespace {

// The ring's centre in QPainter's continuous coordinates: pixel (149.5, 147.5).
constexpr double centroX = 150.0;
constexpr double centroY = 148.0;
// The stroke runs from radius 120 to 125, so sampling halfway leaves 2.5 pixels on either side and
// keeps a rounded coordinate away from the blended edges.
constexpr double raioMedio = 122.5; // middle of the 5-pixel stroke of a 250-pixel ring

// Green must lead both other channels by more than 60. The arc's (86, 194, 31) passes, since 194
// exceeds 146 and 91; the ring's grey (212, 212, 212) and white fail, as their channels are equal.
bool verde(QColor c)
{
    return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
}

// Picks out the text alone: grey has 212 in each channel and the arc has 194 in green, so neither
// is below 120 in all three. Edge pixels blended about halfway to white, near 127, are left out
// too.
bool escuro(QColor c)
{
    return c.red() < 120 && c.green() < 120 && c.blue() < 120;
}

// The colour on the middle of the ring at an angle measured clockwise from 12 o'clock.
QColor noAnel(const QImage& quadro, double graus)
{
    // Sine goes to x and minus cosine to y because the angle starts at 12 o'clock and y grows
    // downwards. At 0 degrees this gives x = 150 and y = floor(148 - 122.5) = 25, the middle row
    // of the stroke at the top.
    const double rad = qDegreesToRadians(graus);
    const int x = int(std::floor(centroX + raioMedio * std::sin(rad)));
    const int y = int(std::floor(centroY - raioMedio * std::cos(rad)));
    return quadro.pixelColor(x, y);
}

// The points come out row by row and left to right, so two frames with the same green pixels give
// equal lists and can be compared directly.
QList<QPoint> pixelsVerdes(const QImage& quadro)
{
    QList<QPoint> pontos;
    for (int y = 0; y < quadro.height(); ++y)
        for (int x = 0; x < quadro.width(); ++x)
            if (verde(quadro.pixelColor(x, y)))
                pontos.append(QPoint(x, y));
    return pontos;
}

// The module's frames copied to a folder, for tests that damage one of them.
void copiarRecursos(const QString& destino)
{
    // QFile::copy creates no folders, so the subfolder has to exist before the first frame is
    // copied.
    QDir().mkpath(destino + QStringLiteral("/frames"));
    QDirIterator it(TdmProgresso::pastaRecursos(), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // The iterator also yields folders, which are passed over. Cutting the source root off the
        // path keeps the relative part, so a frame lands at the same place under the new root.
        // Copy results are not looked at here; the caller finds an incomplete copy by loading it.
        if (it.fileInfo().isFile())
            QFile::copy(arquivo, destino + arquivo.mid(TdmProgresso::pastaRecursos().size()));
    }
}

} // namespace

class tst_TdmProgresso : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TdmProgresso> m_modulo;

    // The reference points into the shared module, so it is valid only while m_modulo lives.
    const QImage& quadro(int k) const { return m_modulo->listaProg()->Images().Items(k)->Image().imagem(); }

private slots:
    void initTestCase() { m_modulo = std::make_unique<TdmProgresso>(); }

    void conteudoDoModulo()
    {
        // A module of its own, because quadro() asks the shared one for pictures, and the check
        // below that nothing is decoded would then depend on which tests ran before.
        TdmProgresso modulo;
        QCOMPARE(modulo.objectName(), QStringLiteral("dmProgresso"));
        QCOMPARE(modulo.listaProg()->objectName(), QStringLiteral("listaProg"));
        QCOMPARE(modulo.fundoBranco()->objectName(), QStringLiteral("fundoBranco"));
        QCOMPARE(modulo.listaProg()->Images().Count(), 101);
        QCOMPARE(modulo.listaProg()->Width(), 300);
        QCOMPARE(modulo.listaProg()->Height(), 300);
        QCOMPARE(modulo.fundoBranco()->Images().Count(), 1);
        QCOMPARE(modulo.fundoBranco()->Width(), 16);
        QCOMPARE(modulo.fundoBranco()->Height(), 16);
        for (const TLumoImageList* lista : { modulo.listaProg(), modulo.fundoBranco() }) {
            for (int i = 0; i < lista->Images().Count(); ++i) {
                const TLumoImageItem* item = lista->Images().Items(i);
                QVERIFY(item->Action().isEmpty());
                QVERIFY(item->Caption().isEmpty());
                QCOMPARE(item->DisableContrast(), 0);
                // Creating a module must not decode: that is left to the first time a frame is drawn.
                QVERIFY(!item->Image().decodificada());
            }
        }
    }

    void quadrosSaoPngRgb300()
    {
        for (int k = 0; k <= 100; ++k) {
            const TPNGObject& png = m_modulo->listaProg()->Images().Items(k)->Image();
            const QByteArray& dados = png.dados();
            // The fixed PNG signature takes 8 bytes. The IHDR block follows with 4 bytes of
            // length, 4 of type, 4 of width and 4 of height, which puts the bit depth at offset
            // 24, the colour type at 25 and the interlace method at 28.
            QVERIFY(dados.startsWith("\x89PNG\r\n\x1a\n"));
            QCOMPARE(int(dados[24]), 8); // bits per channel
            QCOMPARE(int(dados[25]), 2); // colour type: RGB without alpha
            QCOMPARE(int(dados[28]), 0); // not interlaced
            // A tRNS block could bring transparency into an RGB file whose colour type says it has
            // none, so its absence is checked apart from the colour type.
            QCOMPARE(AuxiliaresPng::posicaoBloco(dados, "tRNS"), qsizetype(-1));
            QCOMPARE(quadro(k).size(), QSize(300, 300));
            QVERIFY(!quadro(k).hasAlphaChannel());
            QCOMPARE(quadro(k).pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(quadro(k).pixelColor(299, 299), QColor(Qt::white));
        }
    }

    void anelNoLugar_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("anelVerde");
        QTest::newRow("0% cinza") << 0 << false;
        QTest::newRow("100% verde") << 100 << true;
    }
    void anelNoLugar()
    {
        QFETCH(int, k);
        QFETCH(bool, anelVerde);
        const QImage& q = quadro(k);
        const QColor cor = anelVerde ? QColor(86, 194, 31) : QColor(212, 212, 212);
        // Allows each channel to be off by 8, so that slight differences in drawing do not fail
        // the test while grey and green stay far apart.
        const auto perto = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
        };
        // 250 pixels across, a 5-pixel stroke, centred at pixel (149.5, 147.5): rows 147/148 and columns
        // 149/150 straddle the centre lines.
        const QList<QPoint> naLinha = { { 25, 147 }, { 29, 147 }, { 270, 147 }, { 274, 147 }, { 149, 23 }, { 149, 27 },
            { 149, 268 }, { 149, 272 } };
        for (const QPoint& p : naLinha)
            QVERIFY2(perto(q.pixelColor(p), cor), qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
        // These points lie two pixels away from the stroke. On the left the stroke covers columns
        // 25 to 29, so 23 and 31 must be pure white, while the neighbours 24 and 30 may hold
        // blended edge pixels and are not checked.
        const QList<QPoint> fora = { { 23, 147 }, { 31, 147 }, { 268, 147 }, { 276, 147 }, { 149, 21 }, { 149, 29 },
            { 149, 266 }, { 149, 274 } };
        for (const QPoint& p : fora)
            QVERIFY2(q.pixelColor(p) == QColor(Qt::white), qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
        // The eight points above fix the position; these 120 samples, one every 3 degrees, find a
        // gap or a wrong colour anywhere else round the ring.
        for (double graus = 0; graus < 360; graus += 3)
            QVERIFY2(perto(noAnel(q, graus), cor), qPrintable(QString::number(graus)));
    }

    void quadroZeroSemVerde() { QVERIFY(pixelsVerdes(quadro(0)).isEmpty()); }

    void quadroCinquentaSoNaMetadeDireita()
    {
        const QList<QPoint> verdes = pixelsVerdes(quadro(50));
        QVERIFY(!verdes.isEmpty());
        // The right half starts at column 150, as the centre is at x = 150.0. Column 149 is let
        // through as one pixel of tolerance at the two ends of the arc.
        for (const QPoint& p : verdes)
            QVERIFY2(p.x() >= 149, qPrintable(QStringLiteral("green at (%1,%2)").arg(p.x()).arg(p.y())));
        // Both loops stay 2 degrees away from the arc's ends at 0 and 180, about 4 pixels along
        // the ring, where edge blending could tip the colour either way.
        for (double graus = 2; graus <= 178; graus += 4)
            QVERIFY2(verde(noAnel(quadro(50), graus)), qPrintable(QString::number(graus)));
        for (double graus = 182; graus <= 358; graus += 4)
            QVERIFY2(!verde(noAnel(quadro(50), graus)), qPrintable(QString::number(graus)));
    }

    // Each percent is worth 3.6 degrees, so 37% ends at 133.2. Below 20 degrees the arc stops
    // shrinking: 5% would be 18 degrees and is drawn as 20, while 6% gives 21.6 and follows the
    // rule again.
    void arcoAcompanhaPercentual_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("graus");
        QTest::newRow("1% mostra o arco curto") << 1 << 20.0;
        QTest::newRow("5% mostra o arco curto") << 5 << 20.0;
        QTest::newRow("6%") << 6 << 21.6;
        QTest::newRow("25%") << 25 << 90.0;
        QTest::newRow("37%") << 37 << 133.2;
        QTest::newRow("75%") << 75 << 270.0;
        QTest::newRow("99%") << 99 << 356.4;
    }
    void arcoAcompanhaPercentual()
    {
        QFETCH(int, k);
        QFETCH(double, graus);
        // Four samples bound the arc: green just after 12 o'clock and 1.5 degrees before its end,
        // not green 1.5 degrees past the end and at 359. Even 99%, ending at 356.4, has to leave a
        // visible gap, so these samples would not fit frame 100.
        QVERIFY(verde(noAnel(quadro(k), 0.5)));
        QVERIFY(verde(noAnel(quadro(k), graus - 1.5)));
        QVERIFY(!verde(noAnel(quadro(k), graus + 1.5)));
        QVERIFY(!verde(noAnel(quadro(k), 359.0)));
    }

    // Comparing whole pixel lists, not sampled angles, shows that frames 1 to 5 share one arc
    // exactly. Frame 6 must then have more green, because 21.6 degrees is past the minimum of 20.
    void quadrosUmACincoComOMesmoArco()
    {
        const QList<QPoint> arco = pixelsVerdes(quadro(1));
        for (int k = 2; k <= 5; ++k)
            QCOMPARE(pixelsVerdes(quadro(k)), arco);
        QVERIFY(pixelsVerdes(quadro(6)).size() > arco.size());
    }

    void textoCentradoDentroDoAnel()
    {
        for (int k = 0; k <= 100; ++k) {
            const QImage& q = quadro(k);
            // Starts as a null rectangle, and uniting that with the first dark pixel gives just
            // that pixel; the result is the bounding box of the text. If no pixel is dark it stays
            // empty, which is checked before its centre is used.
            QRect tinta;
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 300; ++x)
                    if (escuro(q.pixelColor(x, y)))
                        tinta |= QRect(x, y, 1, 1);
            QVERIFY2(!tinta.isEmpty(), qPrintable(QString::number(k)));
            // QRect::right() is the last column inside the box, so the average is a pixel index on
            // the same scale as 149.5: ink from column 100 to 199 gives exactly 149.5.
            const double cx = (tinta.left() + tinta.right()) / 2.0;
            const double cy = (tinta.top() + tinta.bottom()) / 2.0;
            QVERIFY2(qAbs(cx - 149.5) <= 1.5 && qAbs(cy - 147.5) <= 1.5,
                qPrintable(QStringLiteral("%1%: ink centred at (%2,%3)").arg(k).arg(cx).arg(cy)));
            // Inside the ring's inner edge (radius 120) with room to spare, and about 78 pixels of line height.
            const double meiaDiagonal = std::hypot(tinta.width() / 2.0, tinta.height() / 2.0);
            // Half the diagonal is the distance from the box's centre to its corners. With the
            // centre off by at most 1.5 each way, about 2.1 pixels, a corner stays within 117.1
            // and so inside radius 120.
            QVERIFY2(meiaDiagonal < 115, qPrintable(QString::number(k)));
            QVERIFY2(tinta.height() >= 50 && tinta.height() <= 80, qPrintable(QString::number(tinta.height())));
        }
    }

    void fundoBrancoTodoBranco()
    {
        const TPNGObject& png = m_modulo->fundoBranco()->Images().Items(0)->Image();
        QCOMPARE(int(png.dados()[25]), 2);
        const QImage& branco = png.imagem();
        // The picture keeps its own 56 by 46 size although the list that holds it reports 16 by
        // 16; the two sizes are independent.
        QCOMPARE(branco.size(), QSize(56, 46));
        for (int y = 0; y < branco.height(); ++y)
            for (int x = 0; x < branco.width(); ++x)
                QCOMPARE(branco.pixelColor(x, y), QColor(Qt::white));
    }

    // Each row names a file, whether it is removed or altered, and how the error text must begin,
    // so the error has to point at the picture concerned.
    void quadroDanificadoFalhaNaCriacao_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<bool>("remover");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("byte trocado no quadro 37") << "frames/progresso_037.png" << false << "Quadro de progresso 37%";
        QTest::newRow("quadro 100 ausente") << "frames/progresso_100.png" << true << "Quadro de progresso 100%";
        QTest::newRow("fundo branco danificado") << "fundo_branco.png" << false << "Fundo branco";
    }
    void quadroDanificadoFalhaNaCriacao()
    {
        QFETCH(QString, arquivo);
        QFETCH(bool, remover);
        QFETCH(QString, mensagem);
        QTemporaryDir pasta;
        copiarRecursos(pasta.path());
        TdmProgresso intacto(pasta.path()); // the copy itself loads
        QFile f(pasta.filePath(arquivo));
        if (remover) {
            QVERIFY(f.remove());
        } else {
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray estragado = AuxiliaresPng::idatAlterado(f.readAll());
            // Reading left the position at the end of the file. Without going back, the altered
            // bytes would be appended after the sound ones, and the beginning of the file would be
            // unchanged.
            f.seek(0);
            f.write(estragado);
            f.close();
        }
        try {
            TdmProgresso modulo(pasta.path());
            QFAIL("a damaged frame set was loaded");
        } catch (const TErro& e) {
            QVERIFY2(e.texto().startsWith(mensagem), qPrintable(e.texto()));
        }
    }

    void liberarModuloLiberaListasEItens()
    {
        auto modulo = std::make_unique<TdmProgresso>();
        // The spies must be connected before the module goes. A count of exactly one for both
        // lists and for the first and last of the 101 items shows that they are destroyed with it
        // and not left behind.
        QSignalSpy lista(modulo->listaProg(), &QObject::destroyed);
        QSignalSpy branco(modulo->fundoBranco(), &QObject::destroyed);
        QSignalSpy primeiro(modulo->listaProg()->Images().Items(0), &QObject::destroyed);
        QSignalSpy ultimo(modulo->listaProg()->Images().Items(100), &QObject::destroyed);
        modulo.reset();
        QCOMPARE(lista.count(), 1);
        QCOMPARE(branco.count(), 1);
        QCOMPARE(primeiro.count(), 1);
        QCOMPARE(ultimo.count(), 1);
    }
};

// A guiless main suffices, because pictures are decoded and read as QImage and no widget is
// created.
QTEST_GUILESS_MAIN(tst_TdmProgresso)
#include "tst_TdmProgresso.moc"
