/*
 * Feeds raw bytes to a TLeitorRequisicao with very small limits and checks its verdict: complete,
 * incomplete or refused. The first pair of functions gives whole inputs in one go and compares the
 * size, the closing flag or the HTTP status, then takes the request out. The second pair feeds one
 * byte at a time and checks that a verdict comes before the buffer has no room left. No socket is
 * involved, so the cases depend only on the bytes.
 */
#include "web/TLeitorRequisicao.h"

#include <QtTest>

/// Where a request ends in a stream of bytes, and which requests are refused before anything parses them.
class tst_TLeitorRequisicao : public QObject
{
    Q_OBJECT

    using Estado = TLeitorRequisicao::Estado;

    // In order: 40 bytes for a line, 100 for the head and 10 for the body. The lengths in the rows
    // below are chosen around these bounds, so changing one here means counting them again.
    static TLeitorRequisicao::Limites pequenos() { return { 40, 100, 10 }; }

private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("tamanho"); // Completa: the first request's size
        QTest::addColumn<int>("status"); // Recusada: the answer
        QTest::addColumn<bool>("fechar");
        const QByteArray get = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
        const int completa = int(Estado::Completa);
        const int incompleta = int(Estado::Incompleta);
        const int recusada = int(Estado::Recusada);
        // The values must have exactly the column types, hence the cast of size() to int. This
        // request has 27 bytes: 14 + 2 for the first line, 7 + 2 for the header and 2 for the
        // empty line.
        QTest::newRow("one request") << get << completa << int(get.size()) << 0 << false;
        QTest::newRow("pipelined: the first one only")
            << get + get + "GET /x" << completa << int(get.size()) << 0 << false;
        // Without the last two bytes the empty line is missing, so the head has not ended.
        QTest::newRow("head not ended") << get.chopped(2) << incompleta << 0 << 0 << false;
        QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nHost: a\n\n") << completa << 24 << 0 << false;
        // The skipped line break counts in the size, 27 + 2 = 29, so that taking the request out
        // removes it too.
        QTest::newRow("empty lines before") << "\r\n" + get << completa << int(get.size()) + 2 << 0 << false;
        // The head has 38 bytes and the body 4, so the request ends at 42 and "GET" is left for
        // the next one.
        QTest::newRow("body counted") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcdGET") << completa
                                      << 42 << 0 << false;
        QTest::newRow("body not all here")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nab") << incompleta << 0 << 0 << false;
        QTest::newRow("HTTP/1.0 closes") << QByteArray("GET / HTTP/1.0\r\n\r\n") << completa << 18 << 0 << true;
        QTest::newRow("HTTP/1.0 keep-alive stays")
            << QByteArray("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << completa << 42 << 0 << false;
        // The header name and its value are matched in any letter case, and "close" is found among
        // several values.
        QTest::newRow("HTTP/1.1 close") << QByteArray("GET / HTTP/1.1\r\nconnection: foo, CLOSE\r\n\r\n") << completa
                                        << 42 << 0 << true;
        // Refused although the line has not ended: more bytes could only make it longer.
        QTest::newRow("line too long, unended") << "GET /" + QByteArray(50, 'a') << recusada << 0 << 431 << true;
        QTest::newRow("line within its bound") << "GET /" + QByteArray(22, 'a') + " HTTP/1.1\r\n\r\n"
                                               << completa << 40 << 0 << false;
        // 5 + 27 + 9 = 41 characters, one over the bound; the row above has 36.
        QTest::newRow("line over its bound") << "GET /" + QByteArray(27, 'a') + " HTTP/1.1\r\n\r\n"
                                             << recusada << 0 << 431 << true;
        QTest::newRow("head too long, unended")
            << "GET / HTTP/1.1\r\nX: " + QByteArray(100, 'a') << recusada << 0 << 431 << true;
        // Every line is short enough, but the head adds up to 19 + 80 + 4 = 103 bytes, over 100.
        QTest::newRow("head too long, ended") << "GET / HTTP/1.1\r\nX: " + QByteArray(80, 'a') + "\r\n\r\n"
                                              << recusada << 0 << 431 << true;
        // The announced length alone decides, with no byte of the body received.
        QTest::newRow("body too large") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 11\r\n\r\n") << recusada << 0
                                        << 413 << true;
        QTest::newRow("length not a number")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << recusada << 0 << 400 << true;
        // With two different lengths there is no single place where the request ends.
        QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
                                     << recusada << 0 << 400 << true;
        QTest::newRow("chunked") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << recusada << 0
                                 << 501 << true;
        // A few empty lines before a request are skipped, but a stream of nothing else must not
        // keep the reader waiting.
        QTest::newRow("only empty lines") << QByteArray(60, '\n') << recusada << 0 << 400 << true;
    }

    void framing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, estado);
        QFETCH(int, tamanho);
        QFETCH(int, status);
        QFETCH(bool, fechar);
        TLeitorRequisicao leitor(pequenos());
        // Only what fits is handed over, as the caller is expected to respect espaco().
        leitor.acrescentar(bytes.left(leitor.espaco()));
        const auto r = leitor.examinar();
        QCOMPARE(int(r.estado), estado);
        if (r.estado == Estado::Completa) {
            QCOMPARE(r.tamanho, tamanho);
            QCOMPARE(r.fechar, fechar);
            // The bytes taken out are exactly the first request, without anything that followed
            // it.
            QCOMPARE(leitor.retirar(r.tamanho), bytes.left(tamanho));
        }
        if (r.estado == Estado::Recusada)
            QCOMPARE(r.status, status);
    }

    /// Fed a byte at a time up to its capacity, the reader decides before it is full: a reader that stops
    /// taking bytes when full never waits forever.
    void decidesWithinItsCapacity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The head has 94 bytes and the body the full 10, so the verdict comes only with byte 104.
        QTest::newRow("largest acceptable request")
            << "POST / HTTP/1.1\r\nX: " + QByteArray(50, 'a') + "\r\nContent-Length: 10\r\n\r\n" + QByteArray(10, 'b');
        QTest::newRow("endless header") << "GET / HTTP/1.1\r\nX: " + QByteArray(1000, 'a');
        QTest::newRow("body longer than said")
            << "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n" + QByteArray(1000, 'b');
    }

    void decidesWithinItsCapacity()
    {
        QFETCH(QByteArray, bytes);
        TLeitorRequisicao leitor(pequenos());
        int i = 0;
        // Stops at the first verdict, when the room runs out or when the input ends; i is then the
        // number of bytes fed.
        while (leitor.espaco() > 0 && i < bytes.size() && leitor.examinar().estado == Estado::Incompleta)
            leitor.acrescentar(bytes.mid(i++, 1));
        QVERIFY(i <= leitor.capacidade());
        QVERIFY(leitor.examinar().estado != Estado::Incompleta);
        // Examining takes no bytes out: the room shrinks by exactly what was added.
        QCOMPARE(leitor.espaco(), leitor.capacidade() - i);
    }
};

// No GUI is needed, so a core application object is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_TLeitorRequisicao)
#include "tst_TLeitorRequisicao.moc"
