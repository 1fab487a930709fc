/*
 * Exercises an image list, the collection inside it and the items the collection owns: adding,
 * deleting, positions, stored text, copied images and lifetime. Each test builds its own lists, so
 * none depends on another. Copies are proved independent by changing or destroying the source
 * afterwards and looking at the target again. No event loop is run by the tests, so each effect
 * has to be complete when the call returns.
 */
#include "gui/TLumoImageCollection.h"
#include "gui/TLumoImageItem.h"
#include "gui/TLumoImageList.h"
#include "core/TErro.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

class tst_TLumoImageList : public QObject
{
    Q_OBJECT

private:
    // A plain image in one colour. The format has no alpha and 8 bits a channel, so a pixel read
    // back equals the colour filled in.
    static QImage liso(int largura, int altura, QColor cor)
    {
        QImage imagem(largura, altura, QImage::Format_RGB888);
        imagem.fill(cor);
        return imagem;
    }

private slots:
    void listaCriadaEmCodigo()
    {
        QObject dono;
        auto* lista = new TLumoImageList(&dono);
        // The parent given to the constructor owns the list and frees it when dono goes out of
        // scope, so it is not deleted here.
        QCOMPARE(lista->parent(), &dono);
        QCOMPARE(lista->Images().Count(), 0);
        QCOMPARE(lista->Width(), 16);
        QCOMPARE(lista->Height(), 16);
    }

    void itemNovoEntraNaColecao()
    {
        TLumoImageList lista;
        TLumoImageItem* primeiro = lista.Images().Add();
        TLumoImageItem* segundo = lista.Images().Add();
        QCOMPARE(lista.Images().Count(), 2);
        QCOMPARE(lista.Images().Items(0), primeiro);
        QCOMPARE(lista.Images().Items(1), segundo);
        QCOMPARE(segundo->Index(), 1);
        // Compared by address: the item points back to the list's own collection, not to a copy of
        // it.
        QCOMPARE(segundo->Collection(), &lista.Images());

        QVERIFY(primeiro->Action().isEmpty());
        QVERIFY(primeiro->Caption().isEmpty());
        QCOMPARE(primeiro->DisableContrast(), 0);
        QVERIFY(primeiro->Image().vazia());
        QCOMPARE(primeiro->GetDisplayName(), QString());

        lista.Images().Delete(0);
        QCOMPARE(lista.Images().Count(), 1);
        // An item's index follows its position: with the first one gone, the second moves from 1
        // to 0. The pointer primeiro is dangling from here on.
        QCOMPARE(segundo->Index(), 0);
    }

    void posicaoForaDaColecao_data()
    {
        QTest::addColumn<int>("itens");
        QTest::addColumn<int>("posicao");
        QTest::newRow("colecao vazia") << 0 << 0;
        QTest::newRow("negativa") << 3 << -1;
        // With three items the valid positions are 0 to 2, so 3 is the first one refused.
        QTest::newRow("igual a Count") << 3 << 3;
        QTest::newRow("muito alem") << 3 << 1000;
    }
    void posicaoForaDaColecao()
    {
        QFETCH(int, itens);
        QFETCH(int, posicao);
        TLumoImageList lista;
        for (int i = 0; i < itens; ++i)
            lista.Images().Add();
        try {
            lista.Images().Items(posicao);
            // Reached only when Items() did not throw.
            QFAIL("a position outside the collection was accepted");
        } catch (const TErro& e) {
            // The message carries the position as it was asked for, so -1 gives "(-1)".
            QCOMPARE(e.texto(), QStringLiteral("Índice da lista fora dos limites (%1)").arg(posicao));
        }
        QVERIFY_THROWS_EXCEPTION(TErro, lista.Images().Delete(posicao));
        // A refused Delete leaves the collection as it was.
        QCOMPARE(lista.Images().Count(), itens);
    }

    void actionEmMaiusculas_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("minusculas") << "imprimir"
                                    << "IMPRIMIR";
        QTest::newRow("acentos portugueses") << "ação à vista, pé, índio"
                                             << "AÇÃO À VISTA, PÉ, ÍNDIO";
        // In Windows-1252 these do not follow the usual distance of 0x20 between small and
        // capital: š is 0x9A and Š 0x8A, while ÿ is 0xFF and Ÿ 0x9F.
        QTest::newRow("letras de 0x80-0x9F") << "šžœÿ"
                                             << "ŠŽŒŸ";
        // µ and ß have capitals only outside the code page (Greek Mu, "SS"): they stay.
        QTest::newRow("sem maiuscula na 1252") << "µß"
                                               << "µß";
        // Both letters have capitals in Unicode, so a plain QString::toUpper() would change them
        // and fail this row.
        QTest::newRow("fora da 1252") << "ωж"
                                      << "ωж";
        QTest::newRow("ja maiusculas e digitos") << "SETOR 12"
                                                 << "SETOR 12";
        QTest::newRow("vazia") << ""
                               << "";
    }
    void actionEmMaiusculas()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, guardado);
        TLumoImageList lista;
        TLumoImageItem* item = lista.Images().Add();
        item->SetAction(escrito);
        QCOMPARE(item->Action(), guardado);
        QCOMPARE(item->GetDisplayName(), guardado);
    }

    void imagemEscritaECopiada()
    {
        TLumoImageList lista;
        TLumoImageItem* item = lista.Images().Add();
        auto origem = std::make_unique<TPNGObject>();
        origem->carregarImagem(liso(4, 3, Qt::green));
        item->SetImage(*origem);
        QCOMPARE(item->Image().dados(), origem->dados());

        origem->carregarImagem(liso(9, 9, Qt::red));
        // Still 4 and not 9: the item took its own copy, which the new image in the source does
        // not reach. Below, the copy also outlives the source.
        QCOMPARE(item->Image().largura(), 4);
        origem.reset();
        QCOMPARE(item->Image().imagem().pixelColor(0, 0), QColor(Qt::green));
    }

    void assignDeOutroItem()
    {
        TLumoImageList lista;
        TLumoImageItem* origem = lista.Images().Add();
        TLumoImageItem* destino = lista.Images().Add();
        origem->SetAction("saída");
        origem->SetCaption("Saída do setor");
        origem->SetDisableContrast(7);
        origem->Image().carregarImagem(liso(5, 6, Qt::blue));

        destino->Assign(origem);
        // The source had already stored its action in capitals, and the target ends up with the
        // same text.
        QCOMPARE(destino->Action(), QStringLiteral("SAÍDA"));
        QCOMPARE(destino->Caption(), QStringLiteral("Saída do setor"));
        QCOMPARE(destino->DisableContrast(), 7);
        QCOMPARE(destino->Image().dados(), origem->Image().dados());
        QCOMPARE(destino->Index(), 1); // stays where it is

        origem->Image().carregarImagem(liso(2, 2, Qt::red));
        // Still blue after the source turned red, so Assign does not leave the two items sharing
        // one image.
        QCOMPARE(destino->Image().imagem().pixelColor(0, 0), QColor(Qt::blue));
    }

    void assignDeOutraOrigemNaoMuda_data()
    {
        QTest::addColumn<int>("origem");
        QTest::newRow("nenhuma") << 0;
        QTest::newRow("QObject qualquer") << 1;
        QTest::newRow("uma lista") << 2;
    }
    void assignDeOutraOrigemNaoMuda()
    {
        QFETCH(int, origem);
        TLumoImageList lista;
        TLumoImageItem* item = lista.Images().Add();
        item->SetAction("a");
        item->SetCaption("legenda");
        item->SetDisableContrast(3);
        item->Image().carregarImagem(liso(5, 6, Qt::blue));
        // Taken before the call, to compare the image byte for byte afterwards.
        const QByteArray imagem = item->Image().dados();

        QObject qualquer;
        TLumoImageList outraLista;
        outraLista.Images().Add()->SetAction("outro");
        // The row's number picks the source here, so the order must match the data function: 0 is
        // null, 1 a bare QObject, 2 a list. That list holds an item of its own, whose action would
        // show up if anything were taken from it.
        const QObject* fontes[] = { nullptr, &qualquer, &outraLista };
        item->Assign(fontes[origem]);

        QCOMPARE(item->Action(), QStringLiteral("A"));
        QCOMPARE(item->Caption(), QStringLiteral("legenda"));
        QCOMPARE(item->DisableContrast(), 3);
        QCOMPARE(item->Image().dados(), imagem);
    }

    void liberarListaLiberaItens()
    {
        auto lista = std::make_unique<TLumoImageList>();
        QSignalSpy primeiro(lista->Images().Add(), &QObject::destroyed);
        QSignalSpy ultimo(lista->Images().Add(), &QObject::destroyed);
        lista->Images().Delete(1);
        // The signal comes from the item's destructor, so Delete has to destroy the item at once;
        // a deleteLater() would leave the count at 0 here.
        QCOMPARE(ultimo.count(), 1);
        QCOMPARE(primeiro.count(), 0);
        lista.reset();
        // The item still in the collection goes with the list.
        QCOMPARE(primeiro.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_TLumoImageList)
#include "tst_TLumoImageList.moc"
