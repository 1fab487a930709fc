#include "SetorDeTeste.h"
#include "gui/TDelegadoCelula.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TTipoLinha.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

using namespace SetorDeTeste;

Q_DECLARE_METATYPE(TContraste)

namespace {
constexpr int margem = 5;
constexpr int larguraMarca = 40;

bool perto(QColor a, QColor b, int tolerancia = 60)
{
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia
        && std::abs(a.blue() - b.blue()) <= tolerancia;
}
} // namespace

/// The grid's cells as the delegate paints them, in either palette: the row's colours, and in the first
/// column the row's mark in its strip, then the date after it.
class tst_TDelegadoCelula : public QObject
{
    Q_OBJECT

    /// The pixels of `area` in the row's text colour (and not its background), as a set of points.
    static QList<QPoint> tinta(const QImage& imagem, const QRect& area, QColor texto, QColor fundo)
    {
        QList<QPoint> pontos;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (perto(imagem.pixelColor(x, y), texto) && !perto(imagem.pixelColor(x, y), fundo))
                    pontos << QPoint(x - area.left(), y - area.top());
        return pontos;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cleanup() { TTiposLinha::definirContraste(TContraste::Normal); }

    void markInItsStripThenTheDate_data()
    {
        QTest::addColumn<TContraste>("contraste");
        QTest::newRow("NORMAL") << TContraste::Normal;
        QTest::newRow("ALTO") << TContraste::Alto;
    }

    void markInItsStripThenTheDate()
    {
        QFETCH(TContraste, contraste);
        TTiposLinha::definirContraste(contraste);
        // Rows in DATA;PROG order: overdue P1, TOTAL, today's P2, tomorrow's P3.
        const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
            { detalhe(-3, QStringLiteral("P1"), QStringLiteral("EVA"), 1500, 4000),
                detalhe(0, QStringLiteral("P2"), QStringLiteral("EVA"), 20, 20),
                detalhe(1, QStringLiteral("P3"), QStringLiteral("EVA"), 7, 7) });
        TModeloPagina modelo;
        modelo.definirPagina(TConstrutorPagina().MontarSetor(s, referencia()));
        QTableView grade;
        grade.setModel(&modelo);
        auto* delegado = new TDelegadoCelula(&grade);
        delegado->definirMargem(margem);
        delegado->definirLarguraMarca(larguraMarca);
        grade.setItemDelegate(delegado);
        grade.setShowGrid(false);
        grade.setFont(QFont(QStringLiteral("DejaVu Sans Condensed"), 22));
        grade.verticalHeader()->hide();
        grade.verticalHeader()->setDefaultSectionSize(44);
        grade.setColumnWidth(0, 260);
        grade.resize(900, 300);
        grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        const QImage imagem = grade.viewport()->grab().toImage();

        const TTipoLinha tipos[] = { TTipoLinha::Atrasada, TTipoLinha::Total, TTipoLinha::DoDia, TTipoLinha::Comum };
        QList<QList<QPoint>> marcas;
        for (int linha = 0; linha < 4; ++linha) {
            const TAparenciaLinha& a = TTiposLinha::aparencia(tipos[linha], contraste);
            const QColor fundo = a.Fundo.isValid() ? a.Fundo : grade.palette().color(QPalette::Base);
            const QRect celula = grade.visualRect(modelo.index(linha, 0));
            QCOMPARE(imagem.pixelColor(celula.right() - 2, celula.center().y()).rgb(), fundo.rgb());
            const QRect faixa(celula.left(), celula.top(), larguraMarca, celula.height());
            const QList<QPoint> marca = tinta(imagem, faixa, a.Texto, fundo);
            // A mark for the three kinds, none for a plain row.
            QVERIFY2(marca.isEmpty() == (tipos[linha] == TTipoLinha::Comum), QTest::currentDataTag());
            marcas << marca;
            // The date starts after the strip, in the row's text colour.
            const QRect data(celula.left() + larguraMarca, celula.top(), 200, celula.height());
            QVERIFY(!tinta(imagem, data, a.Texto, fundo).isEmpty());
            if (tipos[linha] == TTipoLinha::Comum)
                QVERIFY(tinta(imagem, faixa.adjusted(0, 0, margem, 0), a.Texto, fundo).isEmpty());
        }
        // Three shapes: no two marks alike.
        QVERIFY(marcas[0] != marcas[1] && marcas[1] != marcas[2] && marcas[0] != marcas[2]);
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tst_TDelegadoCelula teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TDelegadoCelula.moc"
