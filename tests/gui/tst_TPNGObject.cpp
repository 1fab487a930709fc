/*
 * Checks the PNG holder in both directions: an image encoded into bytes, and bytes loaded and
 * decoded later. Valid bytes come from encoding a small chequered image, and the AuxiliaresPng
 * helpers damage copies of them. Cut, missing or altered chunks must be refused on loading, while
 * a broken stream behind correct checksums loads and fails only when the pixels are requested.
 */
#include "AuxiliaresPng.h"
#include "gui/TPNGObject.h"
#include "core/TErro.h"

#include <QTest>
#include <memory>

class tst_TPNGObject : public QObject
{
    Q_OBJECT

private:
    // Squares of 4 x 4 pixels: (0, 0) sums to 0 and is grey, (4, 0) sums to 1 and is green.
    static QImage quadriculado(int largura, int altura)
    {
        QImage imagem(largura, altura, QImage::Format_RGB888);
        for (int y = 0; y < altura; ++y)
            for (int x = 0; x < largura; ++x)
                imagem.setPixelColor(x, y, ((x / 4 + y / 4) % 2) ? QColor(86, 194, 31) : QColor(61, 61, 61));
        return imagem;
    }
    static QByteArray pngValido()
    {
        TPNGObject p;
        p.carregarImagem(quadriculado(20, 12));
        return p.dados();
    }

private slots:
    void imagemOpacaViraPngRgbSemAlfa()
    {
        TPNGObject p;
        QVERIFY(p.vazia());
        QVERIFY(p.imagem().isNull());

        const QImage origem = quadriculado(20, 12);
        p.carregarImagem(origem);
        QVERIFY(p.dados().startsWith("\x89PNG\r\n\x1a\n"));
        // Offset 25 follows the signature (8), the IHDR length and type (4 + 4), width and height
        // (4 + 4) and the bit depth (1).
        QCOMPARE(int(p.dados()[25]), 2); // colour type 2: RGB, no alpha
        QCOMPARE(p.largura(), 20);
        QCOMPARE(p.altura(), 12);
        // QImage equality also compares the format, hence the conversion before comparing.
        QCOMPARE(p.imagem().convertToFormat(QImage::Format_RGB888), origem);
    }

    void pixelsDecodificadosSoAoPedir()
    {
        TPNGObject p;
        p.carregarDados(pngValido());
        QVERIFY(!p.decodificada());
        QCOMPARE(p.imagem().size(), QSize(20, 12));
        QVERIFY(p.decodificada());
    }

    void arquivoInvalidoRecusado_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QString>("motivo");
        const QByteArray bom = pngValido();
        const qsizetype idat = AuxiliaresPng::posicaoBloco(bom, "IDAT");
        const qsizetype iend = AuxiliaresPng::posicaoBloco(bom, "IEND");
        QTest::newRow("vazio") << QByteArray() << "assinatura ausente";
        QTest::newRow("outro formato") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << "assinatura ausente";
        QTest::newRow("so a assinatura") << bom.left(8) << "truncado";
        QTest::newRow("cortado dentro do IDAT") << bom.left(idat + 20) << "IDAT truncado";
        QTest::newRow("sem IEND") << bom.left(iend) << "truncado";
        QTest::newRow("byte trocado no IDAT") << AuxiliaresPng::idatAlterado(bom) << "IDAT corrompido";
        // Joins the signature straight to the IDAT chunk; the next row instead drops what lies
        // between IDAT and IEND.
        QTest::newRow("sem IHDR") << bom.left(8) + bom.mid(idat) << "IHDR ausente";
        QTest::newRow("sem IDAT") << bom.left(idat) + bom.mid(iend) << "IDAT";
    }
    void arquivoInvalidoRecusado()
    {
        QFETCH(QByteArray, dados);
        QFETCH(QString, motivo);
        TPNGObject p;
        // Loaded with a 3 x 5 picture, unlike the 20 x 12 of the damaged data, so a half-applied
        // load would show in the size as well as in the bytes.
        p.carregarImagem(quadriculado(3, 5));
        const QByteArray antes = p.dados();
        try {
            p.carregarDados(dados);
            QFAIL("a damaged file was accepted");
        } catch (const TErro& e) {
            QVERIFY2(e.texto().startsWith(QStringLiteral("Imagem PNG inválida")), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(motivo), qPrintable(e.texto()));
        }
        QCOMPARE(p.dados(), antes);
        QCOMPARE(p.largura(), 3);
        QCOMPARE(p.imagem().size(), QSize(3, 5));
    }

    void dadosQueNaoDecodificamDaoErroAoDesenhar()
    {
        // Every chunk intact by its CRC, but the compressed stream is broken: only decoding can tell.
        TPNGObject p;
        p.carregarDados(AuxiliaresPng::zlibQuebradoCrcValido(pngValido()));
        QVERIFY_THROWS_EXCEPTION(TErro, p.imagem());
        // A failed decode must not leave the object marked as decoded.
        QVERIFY(!p.decodificada());
    }

    void assignCopiaSemCompartilhar()
    {
        auto origem = std::make_unique<TPNGObject>();
        origem->carregarImagem(quadriculado(20, 12));
        const QByteArray conteudo = origem->dados();

        TPNGObject copia;
        copia.Assign(*origem);
        QCOMPARE(copia.dados(), conteudo);
        // constData() does not detach, so two different addresses prove separate buffers;
        // QByteArray's implicit sharing would give the same one.
        QVERIFY(copia.dados().constData() != origem->dados().constData());

        origem->carregarImagem(quadriculado(7, 7));
        QCOMPARE(copia.dados(), conteudo);
        origem.reset();
        QCOMPARE(copia.imagem().size(), QSize(20, 12));

        // Assigning an object to itself must not clear the bytes it is about to copy.
        copia.Assign(copia);
        QCOMPARE(copia.dados(), conteudo);
    }
};

QTEST_GUILESS_MAIN(tst_TPNGObject)
#include "tst_TPNGObject.moc"
