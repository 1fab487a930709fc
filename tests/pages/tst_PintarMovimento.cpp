#include "pages/PintarMovimento.h"
#include "pages/PintarResumo.h"
#include "pages/TDisposicaoMovimento.h"
#include "pages/TDisposicaoResumo.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {
TLinhaResumo linha(const QString& codigo, qint64 atrasados, qint64 depois)
{
    TLinhaResumo l;
    l.Codigo = codigo;
    l.Descricao = QStringLiteral("SETOR ") + codigo;
    l.Setor = codigo + u'-' + l.Descricao;
    l.Atrasados = TPares(atrasados);
    l.Depois = TPares(depois);
    return l;
}

TVariacao variacao(std::optional<qint64> diferenca)
{
    TVariacao v;
    if (diferenca)
        v.Diferenca = TPares(*diferenca);
    else
        v.Motivo = QStringLiteral("sem histórico");
    return v;
}

/// How many pixels of `cor` the rectangle holds.
int contar(const QImage& imagem, const QRect& area, const QColor& cor)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += imagem.pixelColor(x, y) == cor;
    return n;
}
} // namespace

/// The movement drawn on the summary: each change in its own column, right of the bars, in the colour of its
/// sense; words where there is nothing to compare with; the bars still in proportion in what is left.
class tst_PintarMovimento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void eachChangeInItsColumnInItsSensesColour_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::newRow("design screen") << QSize(1600, 900);
        QTest::newRow("full HD") << QSize(1920, 1080);
        QTest::newRow("a small window") << QSize(1024, 600);
    }

    void eachChangeInItsColumnInItsSensesColour()
    {
        QFETCH(QSize, area);
        TResumoFabrica r;
        r.Setores = { linha(QStringLiteral("01"), 1500, 0), linha(QStringLiteral("02"), 0, 85) };
        r.Fabrica = linha(QString(), 1500, 85);
        r.Fabrica.Setor = TResumoFabrica::legendaFabrica;
        TMovimentoResumo m;
        m.Agora = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
        m.InicioTurno = QDateTime(QDate(2026, 3, 6), QTime(6, 0));
        m.DiaAnterior = QDate(2026, 3, 5);
        TMovimentoLinha corte { QStringLiteral("01"), variacao(-40), variacao(std::nullopt), {} };
        TMovimentoLinha costura { QStringLiteral("02"), variacao(60), variacao(0), {} };
        corte.Linha = { { m.InicioTurno.toMSecsSinceEpoch(), 1540 }, { m.Agora.toMSecsSinceEpoch(), 1500 } };
        m.Setores = { corte, costura };
        m.Fabrica = { QString(), variacao(20), variacao(std::nullopt), {} };

        const TDisposicaoResumo d = DisporResumo(r, area);
        const TDisposicaoMovimento dm = DisporMovimento(d, m);
        // Right of the bars, inside the bars' column, side by side up to the right edge.
        const int barra = d.inicioColuna(TDisposicaoResumo::colunaBarra);
        QVERIFY(dm.LarguraTurno > 0 && dm.LarguraDia > 0);
        QVERIFY2(barra + d.Margem + dm.ComprimentoBarra <= dm.InicioTurno, qPrintable(QString::number(dm.InicioTurno)));
        QCOMPARE(dm.InicioDia, dm.InicioTurno + dm.LarguraTurno);
        QCOMPARE(dm.InicioLinha, dm.InicioDia + dm.LarguraDia);
        QCOMPARE(dm.InicioLinha + dm.LarguraLinha, d.inicioColuna(TDisposicaoResumo::colunas));
        QVERIFY(dm.ComprimentoBarra > 0);

        QImage imagem(d.Janela.AreaGrade, QImage::Format_RGB32);
        imagem.fill(Qt::black);
        {
            QPainter pintor(&imagem);
            PintarResumo(pintor, r, d, 1, {}, &m);
        }
        const auto celula = [&](int inicio, int largura, int linhaDaTela) {
            return QRect(inicio, linhaDaTela * d.AlturaLinha, largura, d.AlturaLinha).adjusted(1, 1, -1, -1);
        };
        // 01 caught up (green), 02 fell behind (red); their other column and the factory's words have neither.
        QVERIFY(contar(imagem, celula(dm.InicioTurno, dm.LarguraTurno, 1), CoresMovimento::melhor) > 20);
        QCOMPARE(contar(imagem, celula(dm.InicioTurno, dm.LarguraTurno, 1), CoresMovimento::pior), 0);
        QVERIFY(contar(imagem, celula(dm.InicioTurno, dm.LarguraTurno, 2), CoresMovimento::pior) > 20);
        QCOMPARE(contar(imagem, celula(dm.InicioTurno, dm.LarguraTurno, 2), CoresMovimento::melhor), 0);
        for (const QColor& cor : { CoresMovimento::melhor, CoresMovimento::pior })
            QCOMPARE(contar(imagem, celula(dm.InicioDia, dm.LarguraDia, 1), cor), 0);
        // The factory's line: worse, in the dark line's red; its previous day only words.
        QVERIFY(contar(imagem, celula(dm.InicioTurno, dm.LarguraTurno, 3), CoresMovimento::piorNoEscuro) > 20);
        QCOMPARE(contar(imagem, celula(dm.InicioDia, dm.LarguraDia, 3), CoresMovimento::melhorNoEscuro), 0);
        // No movement drawn over a bar: the longest bar ends before the first change column.
        const int meio = d.AlturaLinha + d.AlturaLinha / 2;
        QCOMPARE(imagem.pixelColor(dm.InicioTurno + 1, meio), QColor(Qt::white));
        QCOMPARE(imagem.pixelColor(barra + d.Margem + dm.ComprimentoBarra - 3, meio), CoresResumo::atrasados);
    }
};

QTEST_MAIN(tst_PintarMovimento)
#include "tst_PintarMovimento.moc"
