/*
 * Builds a four-row page, shows it once in a stock QTableView and compares pixels of that single
 * picture with the colours expected for each row. initTestCase fills the model, shows the grid and
 * stores the grab; the data-driven test then runs once per row and reads only the stored image and
 * the grid's geometry. Grid and model must stay as they were at the grab, or the cell rectangles
 * would no longer match the pixels.
 */
#include "SetorDeTeste.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TModeloPagina.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

using namespace SetorDeTeste;

namespace {
// Each channel is compared on its own, so anti-aliased glyph pixels still count: with a tolerance
// of 40, (255, 30, 30) is near pure red and (255, 60, 60) is not.
bool perto(QColor a, QColor b, int tolerancia = 40)
{
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia
        && std::abs(a.blue() - b.blue()) <= tolerancia;
}
} // namespace

/// The model's colour roles as a plain QTableView paints them: the grid needs no painting of its own.
class tst_TModeloPaginaNaGrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coresPintadasPorLinha_data();
    void coresPintadasPorLinha();

private:
    std::unique_ptr<QTableView> m_grade;
    TModeloPagina m_modelo;
    QImage m_imagem;
};

void tst_TModeloPaginaNaGrade::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Rows in DATA;PROG order: overdue P1, TOTAL (the day before), today's P2, tomorrow's P3.
    const TSetor s = setor(QStringLiteral("01"), QStringLiteral("CORTE"), { QStringLiteral("EVA") },
        { detalhe(-3, QStringLiteral("P1"), QStringLiteral("EVA"), 1500, 4000),
            detalhe(0, QStringLiteral("P2"), QStringLiteral("EVA"), 20, 20),
            detalhe(1, QStringLiteral("P3"), QStringLiteral("EVA"), 7, 7) });
    m_modelo.definirPagina(TConstrutorPagina().MontarSetor(s, referencia()));
    QCOMPARE(m_modelo.rowCount(), 4);

    m_grade = std::make_unique<QTableView>();
    m_grade->setModel(&m_modelo);
    // A selection highlight or focus frame would cover the colours that come from the model.
    m_grade->setSelectionMode(QAbstractItemView::NoSelection);
    m_grade->setFocusPolicy(Qt::NoFocus);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    // Large glyphs have strokes several pixels wide, so some pixels reach the text colour instead
    // of a blend with the background.
    fonte.setPointSize(24);
    m_grade->setFont(fonte);
    m_grade->verticalHeader()->hide();
    m_grade->verticalHeader()->setDefaultSectionSize(44);
    m_grade->resize(1000, 400);
    m_grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grade.get()));
    m_imagem = m_grade->viewport()->grab().toImage();
    QVERIFY(!m_imagem.isNull());
}

void tst_TModeloPaginaNaGrade::coresPintadasPorLinha_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QColor>("fundo");
    QTest::addColumn<QColor>("texto");

    QTest::newRow("overdue") << 0 << QColor(255, 0, 0) << QColor(Qt::white);
    QTest::newRow("TOTAL") << 1 << QColor(0, 35, 70) << QColor(Qt::white);
    QTest::newRow("today") << 2 << QColor(255, 255, 0) << QColor(255, 0, 0);
    // The invalid QColor means that the row sets no background; the test then expects the view's
    // own Base colour.
    QTest::newRow("future") << 3 << QColor() << QColor(255, 0, 0);
}

void tst_TModeloPaginaNaGrade::coresPintadasPorLinha()
{
    QFETCH(int, linha);
    QFETCH(QColor, fundo);
    QFETCH(QColor, texto);
    const QColor esperado = fundo.isValid() ? fundo : m_grade->palette().color(QPalette::Base);

    // The DATA cell: left-aligned text, so its right end is background and its left part holds the text.
    const QRect celula = m_grade->visualRect(m_modelo.index(linha, 0)).adjusted(2, 2, -2, -2);
    QVERIFY(!celula.isEmpty());
    QCOMPARE(m_imagem.pixelColor(celula.right() - 1, celula.center().y()).rgb(), esperado.rgb());

    bool achouTexto = false;
    // A pixel counts only if it is near the text colour and also away from the background; the
    // scan stops at the first one.
    for (int x = celula.left(); x < celula.right() && !achouTexto; ++x)
        for (int y = celula.top(); y < celula.bottom() && !achouTexto; ++y)
            achouTexto = perto(m_imagem.pixelColor(x, y), texto) && !perto(m_imagem.pixelColor(x, y), esperado);
    QVERIFY2(achouTexto, "the cell's text in its colour");
}

int main(int argc, char* argv[])
{
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after the application, so the grid it owns is destroyed while the application still
    // exists.
    tst_TModeloPaginaNaGrade teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_TModeloPaginaNaGrade.moc"
