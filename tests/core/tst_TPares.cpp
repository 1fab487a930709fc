/*
 * Checks the arithmetic of TPares, a decimal kept as a mantissa and a number of decimal places.
 * Sums, rounding and comparison start from texts that pares() turns into values. Results are
 * mostly checked through texto(), which leaves out trailing zeros, and the scale is checked apart
 * through casas(), which still counts them. The remaining tests cover the ways in from a double
 * and from a text, the way out to a 64-bit integer, and the limits at which an operation must
 * throw.
 */
#include "ParesDeTeste.h"
#include "core/TErro.h"
#include "core/TPares.h"

#include <QtTest>
#include <cmath>
#include <limits>

using ParesDeTeste::pares;

/// Exact pair counts: sums across scales, one rounding half away from zero, floating values taken at 6
/// places, and overflow that throws instead of wrapping.
class tst_TPares : public QObject
{
    Q_OBJECT

private slots:
    void somaAlinhaAsEscalas_data();
    void somaAlinhaAsEscalas();
    void arredondadoMeioLongeDoZero_data();
    void arredondadoMeioLongeDoZero();
    void comparacaoPeloValor_data();
    void comparacaoPeloValor();
    void doDoubleEmSeisCasas_data();
    void doDoubleEmSeisCasas();
    void limitesLancamErro();
    void inteiroEDouble();
    void doTextoLeOQueTextoEscreve_data();
    void doTextoLeOQueTextoEscreve();
    void doTextoRecusa_data();
    void doTextoRecusa();
};

void tst_TPares::somaAlinhaAsEscalas_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("soma");
    QTest::addColumn<QString>("diferenca");
    QTest::addColumn<int>("casas");
    // Mantissas 15 and 115 at 2 places add up to 130. The text is 1.3, yet the result still has 2
    // places.
    QTest::newRow("0.15 + 1.15") << "0.15"
                                 << "1.15"
                                 << "1.3"
                                 << "-1" << 2;
    // The smaller scale is raised to the larger one: 2 becomes 20 at 1 place, and 20 + 15 = 35
    // reads 3.5.
    QTest::newRow("whole and tenths") << "2"
                                      << "1.5"
                                      << "3.5"
                                      << "0.5" << 1;
    QTest::newRow("thousandths and whole") << "65.005"
                                           << "62.505"
                                           << "127.51"
                                           << "2.5" << 3;
    QTest::newRow("opposites cancel") << "0.001"
                                      << "-0.001"
                                      << "0"
                                      << "0.002" << 3;
    // Aligning the whole number multiplies it by 10^18, to about 9.2e36, so the mantissa has to be
    // much wider than 64 bits.
    QTest::newRow("18 places and 0") << "0.000000000000000001"
                                     << "9223372036854775807"
                                     << "9223372036854775807.000000000000000001"
                                     << "-9223372036854775806.999999999999999999" << 18;
}

void tst_TPares::somaAlinhaAsEscalas()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, soma);
    QFETCH(QString, diferenca);
    QFETCH(int, casas);
    // The temporary byte array lives until the end of this statement, so the pointer is good for
    // the call to pares() and no longer.
    const TPares x = pares(a.toLatin1().constData());
    const TPares y = pares(b.toLatin1().constData());
    QCOMPARE((x + y).texto(), soma);
    QCOMPARE((x - y).texto(), diferenca);
    QCOMPARE((x + y).casas(), casas);
    QCOMPARE((y + x).texto(), soma);
    QCOMPARE((-(y - x)).texto(), diferenca);
    TPares acumulado = x;
    acumulado += y;
    QCOMPARE(acumulado, x + y);
    // Equality goes by value, so the scale need not return to that of x: 2 + 1.5 - 1.5 may end as
    // 20 at 1 place and still equal 2.
    acumulado -= y;
    QCOMPARE(acumulado, x);
}

void tst_TPares::arredondadoMeioLongeDoZero_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("arredondado");
    QTest::newRow("2.5") << "2.5"
                         << "3";
    QTest::newRow("-2.5") << "-2.5"
                          << "-3";
    QTest::newRow("0.5") << "0.5"
                         << "1";
    QTest::newRow("-0.5") << "-0.5"
                          << "-1";
    QTest::newRow("1.500 at 3 places") << "1.500"
                                       << "2";
    QTest::newRow("-1.500 at 3 places") << "-1.500"
                                        << "-2";
    QTest::newRow("1.499 at 3 places") << "1.499"
                                       << "1";
    // The rounding must look at the value once. Going place by place would turn 2.499999 into 2.5
    // and then into 3.
    QTest::newRow("2.499999 at 6 places") << "2.499999"
                                          << "2";
    QTest::newRow("2.500000 at 6 places") << "2.500000"
                                          << "3";
    // A negative value that rounds to zero must lose its sign: the text is 0, not -0.
    QTest::newRow("-0.4") << "-0.4"
                          << "0";
    QTest::newRow("a half at 18 places") << "0.500000000000000000"
                                         << "1";
    QTest::newRow("just under a half at 18 places") << "0.499999999999999999"
                                                    << "0";
    QTest::newRow("-9.5 at 1 place") << "-9.5"
                                     << "-10";
    QTest::newRow("whole stays") << "12"
                                 << "12";
}

void tst_TPares::arredondadoMeioLongeDoZero()
{
    QFETCH(QString, valor);
    QFETCH(QString, arredondado);
    const TPares r = pares(valor.toLatin1().constData()).arredondado();
    QCOMPARE(r.texto(), arredondado);
    QCOMPARE(r.casas(), 0);
}

void tst_TPares::comparacaoPeloValor_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("ordem");
    QTest::newRow("1.50 = 1.5") << "1.50"
                                << "1.5" << 0;
    QTest::newRow("2 = 2.000") << "2"
                               << "2.000" << 0;
    QTest::newRow("1.5 < 1.51") << "1.5"
                                << "1.51" << -1;
    QTest::newRow("-0.1 < 0") << "-0.1"
                              << "0" << -1;
    QTest::newRow("0.000001 > 0") << "0.000001"
                                  << "0" << 1;
}

void tst_TPares::comparacaoPeloValor()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, ordem);
    const TPares x = pares(a.toLatin1().constData());
    const TPares y = pares(b.toLatin1().constData());
    // The operators are checked together so that they cannot disagree: 1.50 and 1.5 are equal, and
    // then neither is less nor greater.
    QCOMPARE(x == y, ordem == 0);
    QCOMPARE(x < y, ordem < 0);
    QCOMPARE(x > y, ordem > 0);
    QCOMPARE(y<x, ordem> 0);
}

void tst_TPares::doDoubleEmSeisCasas_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("exato");
    // The doubles a floating column and the server's floating sums give.
    QTest::newRow("1.4999999999999998") << 1.4999999999999998 << "1.5";
    QTest::newRow("0.15 + 1.15 + 0.2 in doubles") << (0.15 + 1.15) + 0.2 << "1.5";
    QTest::newRow("0.1 + 0.2 in doubles") << 0.1 + 0.2 << "0.3";
    QTest::newRow("65.005 - 62.505 in doubles") << 65.005 - 62.505 << "2.5";
    // 5e-7 has no exact double, yet it must count as half a unit of the 6th place and go away from
    // zero to 0.000001.
    QTest::newRow("a half at the 7th place rounds up") << 5e-7 << "0.000001";
    QTest::newRow("a negative half at the 7th place") << -5e-7 << "-0.000001";
    QTest::newRow("0.0000015") << 0.0000015 << "0.000002";
    QTest::newRow("under a half at the 7th place") << 4.999999e-7 << "0";
    QTest::newRow("1e-300") << 1e-300 << "0";
    QTest::newRow("1234567.0000004") << 1234567.0000004 << "1234567";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("negative zero") << -0.0 << "0";
    // At 6 places this is a mantissa of 1e26, so the conversion cannot pass through a 64-bit
    // integer.
    QTest::newRow("1e20") << 1e20 << "100000000000000000000";
    // The stored value is off by less than 1e-15, which disappears at 6 places, so the decimal
    // comes back as it was written.
    QTest::newRow("2.675 (stored below the half)") << 2.675 << "2.675";
}

void tst_TPares::doDoubleEmSeisCasas()
{
    QFETCH(double, valor);
    QFETCH(QString, exato);
    const TPares p = TPares::DoDouble(valor);
    QCOMPARE(p.texto(), exato);
    // The scale does not depend on the value: 12.0 also gets the full number of places, though its
    // text is 12.
    QCOMPARE(p.casas(), TPares::casasDoDouble);
}

void tst_TPares::limitesLancamErro()
{
    // Doubling a value of 18 places passes the mantissa's range after a few steps: it throws, never wraps.
    TPares grande = TPares(std::numeric_limits<qint64>::max()) + TPares::Escalado(0, 18);
    // Adding zero at 18 places changed only the scale, which puts the mantissa at about 9.2e36.
    // Ten doublings would bring it to about 9.4e39, so one of them has to throw.
    QVERIFY_THROWS_EXCEPTION(TErro, {
        for (int i = 0; i < 10; ++i)
            grande += grande;
    });
    // The step that throws must not leave a wrapped sum behind, which could show as a changed
    // sign.
    QVERIFY(grande > TPares(0));
    TPares negativo = -(TPares(std::numeric_limits<qint64>::max()) + TPares::Escalado(0, 18));
    // Subtracting its own negation doubles the value, which takes operator-= to the negative
    // limit.
    QVERIFY_THROWS_EXCEPTION(TErro, {
        for (int i = 0; i < 10; ++i)
            negativo -= -negativo;
    });
    QVERIFY(negativo < TPares(0));
    // A whole too large to align with 18 places still compares by its sign.
    TPares inteiroGrande = TPares(std::numeric_limits<qint64>::max());
    // Sixty doublings reach about 1.1e37 with no decimal places, which still fits. At 18 places it
    // would need about 1.1e55, so the comparisons below must answer without aligning, while the
    // sum, which cannot avoid it, must throw.
    for (int i = 0; i < 60; ++i)
        inteiroGrande += inteiroGrande;
    QVERIFY(inteiroGrande > TPares::Escalado(1, 18));
    QVERIFY(-inteiroGrande < TPares::Escalado(-1, 18));
    QVERIFY_THROWS_EXCEPTION(TErro, inteiroGrande + TPares::Escalado(1, 18));
    QVERIFY_THROWS_EXCEPTION(TErro, TPares::DoDouble(1e300));
    QVERIFY_THROWS_EXCEPTION(TErro, TPares::DoDouble(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(TErro, TPares::DoDouble(-std::numeric_limits<double>::infinity()));
    // The scale runs from 0 to 18, and the values just outside both ends are refused.
    QVERIFY_THROWS_EXCEPTION(TErro, TPares::Escalado(1, 19));
    QVERIFY_THROWS_EXCEPTION(TErro, TPares::Escalado(1, -1));
}

void tst_TPares::inteiroEDouble()
{
    QCOMPARE(pares("12.000").inteiro(), std::optional<qint64>(12));
    // A value with a fraction gives no integer at all, rather than a rounded or truncated one.
    QCOMPARE(pares("12.5").inteiro(), std::optional<qint64>());
    // The sum is 2^63, one past the largest qint64. TPares holds it, but inteiro() must come back
    // empty instead of wrapping.
    QCOMPARE((TPares(std::numeric_limits<qint64>::max()) + TPares(1)).inteiro(), std::optional<qint64>());
    QCOMPARE(pares("-1.25").emDouble(), -1.25);
    QCOMPARE(pares("0.000001").texto(), QStringLiteral("0.000001"));
    // With a whole part of 0 the sign has no digit of its own to hang on, so it must be written
    // explicitly, and the zero after the point kept.
    QCOMPARE(pares("-0.05").texto(), QStringLiteral("-0.05"));
}

void tst_TPares::doTextoLeOQueTextoEscreve_data()
{
    // The value as texto() writes it, and the same value made by other means.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("somaDeOutraForma");
    // Each row holds the text of a value and the text after one pair is taken off and put back.
    // They are the same only while the arithmetic is exact.
    const auto linha = [](const char* nome, const TPares& valor) {
        QTest::newRow(nome) << valor.texto() << (valor - TPares(1) + TPares(1)).texto();
    };
    linha("zero", TPares(0));
    linha("whole", TPares(12));
    linha("negative half", TPares::Escalado(-15, 1));
    linha("18 places", TPares::Escalado(1, 18));
    linha("64-bit limit and 18 places", TPares(std::numeric_limits<qint64>::max()) + TPares::Escalado(1, 18));
    linha("past 64 bits", TPares(std::numeric_limits<qint64>::max()) + TPares(std::numeric_limits<qint64>::max()));
    linha("of a double", TPares::DoDouble(0.15 + 1.15 + 0.2));
}

void tst_TPares::doTextoLeOQueTextoEscreve()
{
    QFETCH(QString, texto);
    QFETCH(QString, somaDeOutraForma);
    const std::optional<TPares> lido = TPares::DoTexto(texto);
    // A failed check leaves the test here, so the lines below never dereference an empty optional.
    QVERIFY(lido);
    QCOMPARE(lido->texto(), texto);
    // Exact: one pair taken off and put back gives the very text again.
    QCOMPARE((*lido - TPares(1) + TPares(1)).texto(), somaDeOutraForma);
    QCOMPARE(TPares::DoTexto(u"9223372036854775807.000000000000000001")->casas(), 18);
    // The places come from the digits as written: -2.50 is read as -250 at 2 places, not as -25 at
    // 1.
    QCOMPARE(TPares::DoTexto(u"-2.50")->mantissa(), TPares::TMantissa(-250));
}

void tst_TPares::doTextoRecusa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("empty") << "";
    QTest::newRow("a sign alone") << "-";
    QTest::newRow("no decimals after the point") << "1.";
    QTest::newRow("no whole part") << ".5";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("comma") << "1,5";
    QTest::newRow("space") << " 1";
    QTest::newRow("plus sign") << "+1";
    // One place more than the scale allows. It is refused rather than rounded to zero.
    QTest::newRow("19 places") << "0.0000000000000000001";
    // This one has no decimals at all, so only the size of the mantissa can refuse it.
    QTest::newRow("past the mantissa") << "1701411834604692317316873037158841057280";
}

void tst_TPares::doTextoRecusa()
{
    QFETCH(QString, texto);
    // Refusal is an empty optional. An exception would fail the row, even for the number that is
    // too large.
    QCOMPARE(TPares::DoTexto(texto).has_value(), false);
}

QTEST_GUILESS_MAIN(tst_TPares)
#include "tst_TPares.moc"
