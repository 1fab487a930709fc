/*
 * Checks a TServidorWeb from outside: requests go over a loopback socket and the answers are
 * compared with hand-counted values or with what the program's own layout and text functions give
 * for the same data. One server, started in initTestCase with the two-sector fixture, is shared by
 * cases that only read; a case that needs other limits, another state or other sectors starts its
 * own. Sectors and state travel separately: publicarSetores has a numbered snapshot built on
 * another thread, so publicar waits for the number to grow, while publicarEstado hands over the
 * refresh state, limits and history file. The shared server's snapshot and the palette in effect
 * must be left as they were, since other cases compare against both.
 */
#include "ClienteHttp.h"
#include "SetorDeTeste.h"
#include "history/TBancoHistorico.h"
#include "pages/TAparencia.h"
#include "pages/TConstrutorPagina.h"
#include "pages/TDisposicaoPagina.h"
#include "pages/TModeloPagina.h"
#include "pages/TResumoFabrica.h"
#include "web/RelogioWeb.h"
#include "web/RespostasWeb.h"
#include "web/TServidorWeb.h"
#include "web/TTelasWeb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace SetorDeTeste;

/// The web server on loopback against a fixture snapshot, through a real HTTP client (a raw socket that
/// sends each request exactly as written).
class tst_TServidorWeb : public QObject
{
    Q_OBJECT

    static inline const QString marcacao = QStringLiteral("<img src=x onerror=alert(1)>");

    // The first argument of each detail is its day relative to the reference date. Sector 01
    // therefore has 1500 pairs overdue (-1), 40 today (0) and 25 later (2), and sector 66 has 7
    // later (1). The metrics, the row kinds and the summary's texts and bars are checked against
    // these figures, so a change here means new expected values there.
    static std::vector<TSetor> fixture()
    {
        // The second sector's texts hold a tag, quotes, a backslash and a closing script tag, so a
        // place that forgets to escape shows up as broken JSON or as markup in an answer.
        return {
            setor(QStringLiteral("01"), QStringLiteral("CORTE"),
                { QStringLiteral("EVA BRANCO"), QStringLiteral("PVC PRETO") },
                { detalhe(-1, QStringLiteral("1001"), QStringLiteral("PVC PRETO"), 1500, 1500),
                    detalhe(0, QStringLiteral("1002"), QStringLiteral("EVA BRANCO"), 40, 40),
                    detalhe(2, QStringLiteral("1003"), QStringLiteral("PVC PRETO"), 25, 25) }),
            setor(QStringLiteral("66"), marcacao, { QStringLiteral("SOLA \"A\" \\ </script>") },
                { detalhe(1, QStringLiteral("2001"), QStringLiteral("SOLA \"A\" \\ </script>"), 7, 7) }),
        };
    }

    /// One sector of `linhas` programs, for answers of several megabytes.
    static std::vector<TSetor> grande(int linhas)
    {
        // The days cycle from -3 to 3 (i = 0 gives -3, i = 6 gives 3, i = 7 gives -3 again).
        // Programs count up from 100000, so every code has six digits and sorts as text in the
        // same order as the numbers.
        std::vector<TDetalhe> detalhes;
        for (int i = 0; i < linhas; ++i)
            detalhes.push_back(
                detalhe(i % 7 - 3, QStringLiteral("%1").arg(100000 + i), QStringLiteral("SOLA"), 10 + i));
        // Generation order jumps from day to day; this brings it into date order and, within a
        // day, program order. With eight rows, programs 100000 and 100007, both of day -3, end up
        // side by side.
        std::sort(detalhes.begin(), detalhes.end(),
            [](const TDetalhe& a, const TDetalhe& b) { return std::tie(a.DATA, a.PROG) < std::tie(b.DATA, b.PROG); });
        return { setor(
            QStringLiteral("09"), QStringLiteral("GRANDE"), { QStringLiteral("SOLA") }, std::move(detalhes)) };
    }

    /// Publishes a snapshot and waits until the server's thread has built it.
    static void publicar(TServidorWeb& servidor, std::vector<TSetor> setores)
    {
        // Read before publishing: if it were read afterwards, a quick build could already have
        // raised the number and the wait below would run out. The snapshot is dereferenced even
        // before a server's first publication, so a started server must already hold one.
        const quint64 antes = servidor.publicacao().instantaneo()->numero();
        servidor.publicarSetores(std::move(setores), referencia(), QDateTime(hoje, QTime(8, 30)),
            QStringLiteral("Periodo 27/01/2025 até 10/02/2025"));
        // A failed check returns from this helper only; the case is marked as failed but its
        // caller goes on. The long limit is for the snapshots of tens of thousands of rows.
        QTRY_VERIFY_WITH_TIMEOUT(servidor.publicacao().instantaneo()->numero() > antes, 20000);
    }

    // An unreadable body gives a warning and an empty object instead of stopping, so the caller's
    // own comparisons fail next to the logged reason. The same empty object comes back, without a
    // warning, when the JSON is valid but its root is an array.
    static QJsonObject json(const ClienteHttp::Resposta& r)
    {
        QJsonParseError erro;
        const QJsonDocument d = QJsonDocument::fromJson(r.corpo, &erro);
        if (erro.error != QJsonParseError::NoError)
            qWarning() << "JSON:" << erro.errorString() << r.corpo.left(200);
        return d.object();
    }

    /// Asks until the answer has `status` (the server notices a closed connection a moment later).
    static ClienteHttp::Resposta ate(quint16 porta, const QByteArray& alvo, int status)
    {
        // The time limit is looked at only after an answer came with another status, so at least
        // one request is made. Between tries qWait keeps the event loop running.
        QElapsedTimer relogio;
        relogio.start();
        ClienteHttp::Resposta r;
        while ((r = ClienteHttp::pedir(porta, "GET", alvo)).status != status && relogio.elapsed() < 15000)
            QTest::qWait(20);
        // After the time limit this is the last answer, whatever its status, so the caller still
        // has to compare the status itself.
        return r;
    }

    // Made once in initTestCase and alive until the test object goes. Publishing to it from a case
    // would change the entity tags and numbers the others read.
    std::unique_ptr<TServidorWeb> m_servidor;
    // The port the system picked; 0 until initTestCase has started the server.
    quint16 m_porta = 0;

private slots:
    // QtTest runs this once before the cases and skips them all when a check in it fails, so no
    // case meets a null m_servidor.
    void initTestCase()
    {
        // The expected texts are Brazilian, such as 1.500 with a point between the thousands. The
        // default locale is set before the server exists, so whatever formats with it does not
        // depend on the machine's settings.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_servidor = std::make_unique<TServidorWeb>();
        // The optional carries an error text, and an empty one means success. Port 0 lets the
        // system choose a free port, so several servers and parallel runs do not collide; porta()
        // tells which it was.
        const auto erro = m_servidor->iniciar(QHostAddress::LocalHost, 0);
        QVERIFY2(!erro, qPrintable(erro.value_or(QString())));
        m_porta = m_servidor->porta();
        QVERIFY(m_porta != 0);
        TEstadoWeb estado;
        estado.inicioMs = RelogioWeb::agoraMs();
        // A success at the very start makes health say ok; without one it would say iniciando (see
        // healthFollowsTheBandRule) and the health row of endpoints would fail. With a 60 s
        // interval the data stay fresh for about three minutes.
        estado.ultimaBoaMs = estado.inicioMs;
        estado.ultimaBoa = QDateTime(hoje, QTime(8, 30));
        estado.intervaloConsultaMs = 60'000;
        estado.intervaloPaginaMs = 10'000;
        // Counted from zero: index 1 is the fixture's second sector, whose code 66 goes into the
        // next field and is what the state row of endpoints looks for.
        estado.setor = 1;
        estado.codigoSetor = QStringLiteral("66");
        estado.tela = 1;
        estado.telas = 1;
        m_servidor->publicarEstado(estado);
        // Comes last and blocks until the snapshot is built, so the first case already finds both
        // sectors served.
        publicar(*m_servidor, fixture());
    }

    // Each row gives a target, the status, the beginning of the content type and a piece of the
    // body. An empty piece is contained in every body, so those rows ask only for a body that is
    // not empty.
    void endpoints_data()
    {
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("trecho");
        QTest::newRow("page") << QByteArray("/") << 200 << QByteArray("text/html") << QByteArray("/painel.js");
        QTest::newRow("page with sectors")
            << QByteArray("/?setores=10,11") << 200 << QByteArray("text/html") << QByteArray("id=\"grade\"");
        QTest::newRow("script") << QByteArray("/painel.js") << 200 << QByteArray("text/javascript")
                                << QByteArray("textContent");
        QTest::newRow("style") << QByteArray("/painel.css") << 200 << QByteArray("text/css")
                               << QByteArray("@font-face");
        QTest::newRow("grid font") << QByteArray("/fonte-grade.ttf") << 200 << QByteArray("font/ttf") << QByteArray();
        QTest::newRow("pages") << QByteArray("/api/paginas.json") << 200 << QByteArray("application/json")
                               << QByteArray("\"SETOR: 01-CORTE\"");
        QTest::newRow("state") << QByteArray("/api/estado.json") << 200 << QByteArray("application/json")
                               << QByteArray("\"codigoSetor\":\"66\"");
        // The scale is compared as text, so the decimals it is written with are part of the check.
        QTest::newRow("screenfuls") << QByteArray("/api/telas.json?largura=1920&altura=1080") << 200
                                    << QByteArray("application/json") << QByteArray("\"janela\":{\"escala\":1.2000");
        // There is no default size: a request without width and height is refused with 400 instead
        // of being laid out for a guessed screen.
        QTest::newRow("screenfuls without size")
            << QByteArray("/api/telas.json") << 400 << QByteArray("text/plain") << QByteArray();
        QTest::newRow("health") << QByteArray("/api/saude.json") << 200 << QByteArray("application/json")
                                << QByteArray("\"situacao\":\"ok\"");
        // The newline closes the value; without it a count of 20 would match as well.
        QTest::newRow("metrics") << QByteArray("/metrics") << 200 << QByteArray("text/plain; version=0.0.4")
                                 << QByteArray("varquelin_setores 2\n");
    }

    void endpoints()
    {
        QFETCH(QByteArray, alvo);
        QFETCH(int, status);
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, trecho);
        const auto r = ClienteHttp::pedir(m_porta, "GET", alvo);
        QCOMPARE(r.status, status);
        // Only the beginning is compared, which leaves room for a charset after the type.
        QVERIFY2(r.cabecalho("Content-Type").startsWith(tipo), r.cabecalho("Content-Type").constData());
        QVERIFY2(!r.corpo.isEmpty(), r.cabecalhos.constData());
        QVERIFY2(r.corpo.contains(trecho), r.corpo.left(300).constData());
        // Holds for the 400 row too: the header belongs to each answer listed here, not only to
        // the successful ones.
        QCOMPARE(r.cabecalho("X-Content-Type-Options"), QByteArray("nosniff"));
    }

    /// The followers' answer is compressed as it is written, in pieces: the plain text unpacked from it must
    /// be the whole result (read back detail by detail), its tag the hash of that text, and the compressed
    /// bytes those of one compression of the whole text at once.
    void theFollowersAnswerIsCompressedPieceByPiece_data()
    {
        // Three rows keep the text small, while 30,000 push it past a million bytes, as the size
        // check in the case confirms for each row.
        QTest::addColumn<int>("linhas");
        QTest::newRow("one piece") << 3;
        QTest::newRow("many pieces") << 30'000;
    }

    void theFollowersAnswerIsCompressedPieceByPiece()
    {
        QFETCH(int, linhas);
        std::vector<TSetor> setores = grande(linhas);
        auto outro = fixture();
        // The fixture's sectors go in front, so quotes, backslashes and markup pass through the
        // packing too, and there is more than one sector to read back.
        setores.insert(setores.begin(), outro.begin(), outro.end());
        auto paginas = std::make_shared<const TInstantaneoPaginas>(setores, referencia());
        TResultadoPublicado publicado;
        publicado.datas = { referencia(), dia(-5), dia(5) };
        // The snapshot is made directly, without a server. Its number, 7, is what the expected
        // tags begin with.
        const auto instantaneo
            = TInstantaneoWeb::montar(7, paginas, QDateTime(hoje, QTime(8, 30)), QStringLiteral("P"), publicado);
        const QByteArray texto = instantaneo->resultado();
        QVERIFY(texto.size() > (linhas > 1000 ? 1'000'000 : 100));
        // Asked a second time, the text must come out the same: unpacking it once may not use up
        // or alter what is stored.
        QCOMPARE(instantaneo->resultado(), texto);
        // qCompress puts the plain length in four bytes ahead of the zlib stream; mid(4) drops
        // them and leaves the bare stream. The level, 6, has to be the one the server packs with,
        // or the bytes differ although the text is the same.
        QCOMPARE(instantaneo->resultadoComprimido(), qCompress(texto, 6).mid(4));
        // The tag is the snapshot's number, the letter r and the first 16 hex digits of the text's
        // SHA-1, which are its first 8 bytes, all within quotes.
        QCOMPARE(instantaneo->etagResultado(),
            "\"7-r-" + QCryptographicHash::hash(texto, QCryptographicHash::Sha1).toHex().left(16) + '"');
        // The closing quote is cut off and put back after the suffix, so a tag ending in 3f"
        // becomes one ending in 3f-z". The packed and the plain bytes need different tags, since
        // one cached copy cannot stand for the other.
        QCOMPARE(instantaneo->etagResultadoComprimido(), instantaneo->etagResultado().chopped(1) + "-z\"");
        // Reading back goes through the program's own decoder. A failure ends the case here with
        // its text, before valor() is touched.
        const auto lido = TFormatoResultado::decodificar(texto);
        if (!lido.ok())
            QFAIL(qPrintable(lido.falha().texto));
        // A reference into lido, which therefore has to live until the comparisons are done.
        const std::vector<TSetor>& de = lido.valor().resultado.setores;
        QCOMPARE(de.size(), setores.size());
        for (size_t s = 0; s < setores.size(); ++s) {
            QCOMPARE(de[s].SETOR, setores[s].SETOR);
            // Equal counts come first, so the index below stays within both lists.
            QCOMPARE(de[s].CDS_DETALHES.size(), setores[s].CDS_DETALHES.size());
            for (size_t i = 0; i < setores[s].CDS_DETALHES.size(); ++i) {
                const TDetalhe& a = de[s].CDS_DETALHES[i];
                const TDetalhe& b = setores[s].CDS_DETALHES[i];
                QVERIFY(a.DATA == b.DATA && a.PROG == b.PROG && a.SOLADO == b.SOLADO && a.QTDE_PEND == b.QTDE_PEND
                    && a.TOTAL_PROG == b.TOTAL_PROG);
            }
        }
    }

    // Builds the same pages again from the fixture and compares them, text by text, with the JSON;
    // the kinds at the end are compared with a list written by hand, which does not depend on the
    // page builder.
    void pagesCarryTheGridsTextsAndKinds()
    {
        const auto r = ClienteHttp::pedir(m_porta, "GET", "/api/paginas.json");
        QCOMPARE(r.status, 200);
        // Markup from the database never travels as markup, whatever reads the answer.
        QVERIFY(!r.corpo.contains('<'));
        const QJsonObject raiz = json(r);
        QCOMPARE(raiz.value(QStringLiteral("dataReferencia")).toString(), QStringLiteral("2025-02-03"));
        const QJsonArray setores = raiz.value(QStringLiteral("setores")).toArray();
        // Has to be the same sectors and, below, the same reference date that initTestCase
        // published, as the kind of a row depends on its day relative to that date.
        const std::vector<TSetor> esperados = fixture();
        QCOMPARE(setores.size(), qsizetype(esperados.size()));
        TConstrutorPagina construtor;
        for (int s = 0; s < int(esperados.size()); ++s) {
            const TPaginaSetor pagina = construtor.MontarSetor(esperados[size_t(s)], referencia());
            const QJsonObject js = setores[s].toObject();
            QCOMPARE(js.value(QStringLiteral("cabecalho")).toString(), pagina.Cabecalho);
            const QJsonArray titulos = js.value(QStringLiteral("titulos")).toArray();
            // The fixed columns come first and then one for each sole, so the two sectors differ
            // in width: two soles in the first, one in the second.
            QCOMPARE(titulos.size(), qsizetype(TModeloPagina::colunasFixas + pagina.quantidadeSolados()));
            for (int c = 0; c < titulos.size(); ++c)
                QCOMPARE(titulos[c].toString(), TModeloPagina::Titulo(pagina, c));
            const QJsonArray linhas = js.value(QStringLiteral("linhas")).toArray();
            QCOMPARE(linhas.size(), qsizetype(pagina.Linhas.size()));
            for (int l = 0; l < linhas.size(); ++l) {
                const QJsonObject jl = linhas[l].toObject();
                const QJsonArray textos = jl.value(QStringLiteral("textos")).toArray();
                for (int c = 0; c < textos.size(); ++c)
                    QCOMPARE(textos[c].toString(), TModeloPagina::Texto(pagina, l, c));
                const TLinhaPagina& linha = pagina.Linhas[size_t(l)];
                const TAparenciaLinha& aparencia = TTiposLinha::aparencia(linha.Tipo);
                const QString tipo = jl.value(QStringLiteral("tipo")).toString();
                QCOMPARE(tipo, QString(aparencia.Nome));
                // Colours travel once for each kind at the root of the answer, and a row only
                // names its kind. The name is thus the key that joins the two.
                const QJsonObject cores = raiz.value(QStringLiteral("cores")).toObject().value(tipo).toObject();
                // A kind without a background of its own has an invalid colour in the palette; the
                // page is told white, so it always gets a usable value.
                QCOMPARE(cores.value(QStringLiteral("fundo")).toString(),
                    (aparencia.Fundo.isValid() ? aparencia.Fundo : QColor(Qt::white)).name());
                QCOMPARE(cores.value(QStringLiteral("texto")).toString(), aparencia.Texto.name());
                // A null mark character is served as an empty string, not as a string holding a
                // null character.
                QCOMPARE(cores.value(QStringLiteral("marca")).toString(),
                    aparencia.Marca.isNull() ? QString() : QString(aparencia.Marca));
            }
        }
        // The fixture has each kind once: overdue, the TOTAL row (dated the day before the reference), today, later.
        QStringList tipos;
        // Three details give four rows: the one dated -1 is overdue and is followed by the TOTAL
        // row, 0 is today and 2 is an ordinary later row.
        for (const auto& l : setores[0].toObject().value(QStringLiteral("linhas")).toArray())
            tipos << l.toObject().value(QStringLiteral("tipo")).toString();
        QCOMPARE(tipos, QStringList({ "atrasada", "total", "hoje", "comum" }));
        // The parsed text has its angle brackets back although the raw body held none, so they
        // were written as JSON escapes and nothing was dropped.
        QCOMPARE(setores[1].toObject().value(QStringLiteral("descricao")).toString(), marcacao);
        QCOMPARE(setores[1].toObject().value(QStringLiteral("cabecalho")).toString(), "SETOR: 66-" + marcacao);
    }

    // A tag stays the same while the snapshot does, and a request that brings it back gets 304 and
    // no body.
    void entityTagAnswersNotModified()
    {
        const auto primeira = ClienteHttp::pedir(m_porta, "GET", "/api/paginas.json");
        const QByteArray etag = primeira.cabecalho("ETag");
        QVERIFY(etag.startsWith('"') && etag.endsWith('"'));
        QCOMPARE(ClienteHttp::pedir(m_porta, "GET", "/api/paginas.json").cabecalho("ETag"), etag);
        const auto condicional
            = ClienteHttp::pedir(m_porta, "GET", "/api/paginas.json", "If-None-Match: " + etag + "\r\n");
        QCOMPARE(condicional.status, 304);
        QVERIFY(condicional.corpo.isEmpty());

        // A server of its own, because publishing again on the shared one would change the tag
        // other cases rely on.
        TServidorWeb outro;
        QVERIFY(!outro.iniciar(QHostAddress::LocalHost, 0));
        publicar(outro, fixture());
        const QByteArray a = ClienteHttp::pedir(outro.porta(), "GET", "/api/paginas.json").cabecalho("ETag");
        publicar(outro, fixture());
        // The same sectors published a second time still make a new snapshot with a new tag, so a
        // browser holding the old one gets the whole answer with 200 and not a 304.
        const auto b = ClienteHttp::pedir(outro.porta(), "GET", "/api/paginas.json", "If-None-Match: " + a + "\r\n");
        QCOMPARE(b.status, 200);
        QVERIFY(b.cabecalho("ETag") != a);
    }

    /// The page paints with the palette the program paints with: a snapshot made under CONTRASTE=ALTO carries
    /// its colours.
    void pagesCarryThePaletteInEffect()
    {
        // The contrast is one setting for the whole process, read while the snapshot is being
        // built, so it has to be in place before publicar.
        TTiposLinha::definirContraste(TContraste::Alto);
        TServidorWeb outro;
        QVERIFY(!outro.iniciar(QHostAddress::LocalHost, 0));
        publicar(outro, fixture());
        // Back to normal before the request is made: high-contrast colours in the answer can then
        // only come from the snapshot. It also keeps pagesCarryTheGridsTextsAndKinds right, which
        // compares with the palette in effect.
        TTiposLinha::definirContraste(TContraste::Normal);
        const QJsonObject cores = json(ClienteHttp::pedir(outro.porta(), "GET", "/api/paginas.json"))
                                      .value(QStringLiteral("cores"))
                                      .toObject();
        for (TTipoLinha tipo : TTiposLinha::todos) {
            // Names the contrast outright, as the palette in effect is the normal one again by
            // now.
            const TAparenciaLinha& alto = TTiposLinha::aparencia(tipo, TContraste::Alto);
            const QJsonObject c = cores.value(QString(alto.Nome)).toObject();
            QCOMPARE(c.value(QStringLiteral("fundo")).toString(),
                (alto.Fundo.isValid() ? alto.Fundo : QColor(Qt::white)).name());
            QCOMPARE(c.value(QStringLiteral("texto")).toString(), alto.Texto.name());
        }
        // If both palettes had the same colours, the loop above would pass whichever was served;
        // this shows that at least today's background differs.
        QVERIFY(cores.value(QStringLiteral("hoje")).toObject().value(QStringLiteral("fundo")).toString()
            != TTiposLinha::aparencia(TTipoLinha::DoDia, TContraste::Normal).Fundo.name());
    }

    // The unknown path is among the rows because an error answer has to keep to the rule as well.
    void headGivesTheHeadersOfGetWithoutBody_data()
    {
        QTest::addColumn<QByteArray>("alvo");
        QTest::newRow("page") << QByteArray("/");
        QTest::newRow("pages") << QByteArray("/api/paginas.json");
        QTest::newRow("metrics") << QByteArray("/metrics");
        QTest::newRow("unknown") << QByteArray("/nada");
    }

    void headGivesTheHeadersOfGetWithoutBody()
    {
        QFETCH(QByteArray, alvo);
        // HEAD then GET on one connection: a body after the HEAD would be read as the second answer.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, m_porta);
        QVERIFY(s.waitForConnected(5000));
        // Both requests leave in one write, so the second is already waiting when the server
        // answers the first; the answers have to come back in the same order.
        s.write(ClienteHttp::pedido("HEAD", alvo) + ClienteHttp::pedido("GET", alvo));
        // Holds bytes read beyond the end of one answer, so it must be handed on to the next read;
        // a fresh buffer there would lose the start of the second answer.
        QByteArray resto;
        // The last argument tells the reader that no body follows. The headers still announce a
        // length, and without the flag it would wait for bytes that never come.
        const auto cabeca = ClienteHttp::ler(s, resto, true);
        const auto corpo = ClienteHttp::ler(s, resto, false);
        QCOMPARE(cabeca.status, corpo.status);
        QVERIFY(cabeca.corpo.isEmpty());
        // A HEAD answer announces the length the GET body really has, not 0.
        QCOMPARE(cabeca.cabecalho("Content-Length").toLongLong(), corpo.corpo.size());
        QCOMPARE(cabeca.cabecalho("Content-Type"), corpo.cabecalho("Content-Type"));
        // Nothing may be left over: a body sent by mistake after the HEAD would show up here or
        // spoil the second answer.
        QVERIFY(resto.isEmpty());
    }

    /// The page's inline loader runs only when the policy names its hash.
    void theLoaderIsAllowedByThePolicy()
    {
        const auto r = ClienteHttp::pedir(m_porta, "GET", "/");
        QCOMPARE(r.status, 200);
        // The lazy match stops at the first closing tag, and the dot also takes line breaks. Only
        // a bare script tag matches, so a script loaded through an attribute is not taken for an
        // inline one.
        static const QRegularExpression embutido(
            QStringLiteral("<script>(.*?)</script>"), QRegularExpression::DotMatchesEverythingOption);
        auto scripts = embutido.globalMatch(QString::fromUtf8(r.corpo));
        // Without one match the loop would check nothing and the case would pass on an empty page.
        QVERIFY(scripts.hasNext());
        while (scripts.hasNext()) {
            // Browsers hash the exact text between the tags, line breaks and spaces included, and
            // compare it in base64. One changed blank in the page therefore needs a new hash in
            // the policy.
            const QByteArray hash
                = QCryptographicHash::hash(scripts.next().captured(1).toUtf8(), QCryptographicHash::Sha256).toBase64();
            QVERIFY2(r.cabecalho("Content-Security-Policy").contains("'sha256-" + hash + "'"), hash.constData());
        }
    }

    void connectionCloseIsHonoured()
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, m_porta);
        QVERIFY(s.waitForConnected(5000));
        // HTTP/1.1 keeps a connection open unless told otherwise, so the header is what asks for
        // the close.
        s.write(ClienteHttp::pedido("GET", "/api/saude.json", "Connection: close\r\n"));
        QByteArray resto;
        const auto r = ClienteHttp::ler(s, resto, false);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cabecalho("Connection"), QByteArray("close"));
        // The client never closes its side here; the socket can only reach this state because the
        // server hung up after answering.
        QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
    }

    // Paths are matched whole and as sent: /metrics is served, but /metrics/ is not, and
    // /api/../metrics is not folded into it. The names under which the page is stored inside the
    // program are no paths either.
    void anythingElseIsNotFound_data()
    {
        QTest::addColumn<QByteArray>("alvo");
        QTest::newRow("dot dot") << QByteArray("/../../etc/passwd");
        QTest::newRow("dot dot in api") << QByteArray("/api/../metrics");
        QTest::newRow("encoded dot dot") << QByteArray("/%2e%2e/%2e%2e/etc/passwd");
        QTest::newRow("encoded upper") << QByteArray("/%2E%2E%2Fetc%2Fpasswd");
        QTest::newRow("resource path") << QByteArray("/web/index.html");
        QTest::newRow("qrc path") << QByteArray("/:/web/index.html");
        QTest::newRow("index name") << QByteArray("/index.html");
        QTest::newRow("source file") << QByteArray("/src/web/TServidorHttp.cpp");
        QTest::newRow("trailing slash") << QByteArray("/metrics/");
        QTest::newRow("deeper") << QByteArray("/api/paginas.json/x");
        QTest::newRow("double slash") << QByteArray("//etc/passwd");
        QTest::newRow("absolute file") << QByteArray("/etc/passwd");
    }

    void anythingElseIsNotFound()
    {
        QFETCH(QByteArray, alvo);
        const auto r = ClienteHttp::pedir(m_porta, "GET", alvo);
        QCOMPARE(r.status, 404);
        // The first line of a Unix password file normally begins this way, so even a 404 body is
        // looked at for the contents of one.
        QVERIFY(!r.corpo.contains("root:"));
    }

    void onlyGetAndHead_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("PUT") << QByteArray("PUT");
        QTest::newRow("DELETE") << QByteArray("DELETE");
        QTest::newRow("OPTIONS") << QByteArray("OPTIONS");
    }

    void onlyGetAndHead()
    {
        QFETCH(QByteArray, metodo);
        // The zero length says that no body follows, so the server can answer at once whatever the
        // method.
        const auto r = ClienteHttp::pedir(m_porta, metodo, "/api/paginas.json", "Content-Length: 0\r\n");
        QCOMPARE(r.status, 405);
        // HTTP requires a 405 to list the methods that the resource does accept.
        QCOMPARE(r.cabecalho("Allow"), QByteArray("GET, HEAD"));
    }

    void boundToTheConfiguredAddressOnly()
    {
        TServidorWeb servidor;
        // On Linux the whole 127 range is loopback, so this is a second address of the same
        // machine that needs no setting up.
        const auto erro = servidor.iniciar(QHostAddress(QStringLiteral("127.0.0.2")), 0);
        QVERIFY2(!erro, qPrintable(erro.value_or(QString())));
        QCOMPARE(
            ClienteHttp::pedir(servidor.porta(), "GET", "/api/saude.json", {}, QHostAddress("127.0.0.2")).status, 200);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, servidor.porta());
        QVERIFY(!s.waitForConnected(3000));
        // The error is compared too: a refusal says that nobody listens at that address and port,
        // whereas a timeout would leave it open.
        QCOMPARE(s.error(), QAbstractSocket::ConnectionRefusedError);
    }

    // Starting on a taken port must fail with a text that names both address and port, leave the
    // second server inactive and not disturb the first, which is asked once more at the end.
    void aPortInUseIsNamed()
    {
        TServidorWeb segundo;
        const auto erro = segundo.iniciar(QHostAddress::LocalHost, m_porta);
        QVERIFY(erro);
        QVERIFY2(
            erro->contains(QStringLiteral("127.0.0.1")) && erro->contains(QString::number(m_porta)), qPrintable(*erro));
        QVERIFY(!segundo.ativo());
        QCOMPARE(ClienteHttp::pedir(m_porta, "GET", "/api/saude.json").status, 200);
    }

    void connectionsAreCapped()
    {
        TServidorWeb servidor;
        TServidorHttp::Limites limites;
        // Small enough to be filled by hand: three held connections reach it, and the fourth is
        // the one under test.
        limites.conexoes = 3;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0, limites));
        // Sockets can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QTcpSocket>> abertas;
        for (int i = 0; i < 3; ++i) {
            abertas.push_back(std::make_unique<QTcpSocket>());
            abertas.back()->connectToHost(QHostAddress::LocalHost, servidor.porta());
            QVERIFY(abertas.back()->waitForConnected(5000));
            // A request under way: busy, so it does not yield its place to a newcomer.
            abertas.back()->write("GET /api/saude.json HTTP/1.1\r\n");
            QVERIFY(abertas.back()->waitForBytesWritten(5000));
        }
        // Until the server has read the three requests' first bytes, they are idle connections that would
        // yield their places (see tst_LimitesWeb); a newcomer asks only after that.
        QTest::qWait(500);
        // Being over the cap comes before the path: both a metrics and a health request get 503
        // while all three places are held.
        QCOMPARE(ClienteHttp::pedir(servidor.porta(), "GET", "/metrics").status, 503);
        QCOMPARE(ClienteHttp::pedir(servidor.porta(), "GET", "/api/saude.json").status, 503);
        // Frees one place, but the server learns of it a moment later; that is why the next
        // request goes through ate and not through a single ask.
        abertas.front()->abort();
        abertas.erase(abertas.begin());
        const auto metricas = ate(servidor.porta(), "/metrics", 200);
        QCOMPARE(metricas.status, 200);
        // The newline in front ties the name to the start of a sample line, past the HELP and TYPE
        // lines that also hold it. The digit class asks for at least one refusal without fixing
        // the count, since ate may have been refused as well.
        static const QRegularExpression recusadas(QStringLiteral("\nvarquelin_web_conexoes_recusadas_total [1-9]"));
        QVERIFY2(recusadas.match(QString::fromUtf8(metricas.corpo)).hasMatch(), metricas.corpo.constData());
        // The two still open hold their places: with the one asking, the cap is reached again.
        QVERIFY(metricas.corpo.contains("\nvarquelin_web_conexoes 3\n"));
    }

    void idleConnectionsAreClosed()
    {
        TServidorWeb servidor;
        TServidorHttp::Limites limites;
        limites.conexoes = 8;
        // Short, so the case ends soon, yet three times the 100 ms pause between the requests of
        // the busy connection further down.
        limites.ociosoMs = 300;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0, limites));
        QTcpSocket ociosa;
        ociosa.connectToHost(QHostAddress::LocalHost, servidor.porta());
        QVERIFY(ociosa.waitForConnected(5000));
        QElapsedTimer relogio;
        relogio.start();
        QTRY_COMPARE_WITH_TIMEOUT(ociosa.state(), QAbstractSocket::UnconnectedState, 5000);
        // The client's clock starts a little after the server's, so a 300 ms limit may measure
        // slightly less here; the 50 ms margin allows for that while still catching a connection
        // that is cut at once.
        QVERIFY(relogio.elapsed() >= 250);
        // A connection in use is not idle: requests every 100 ms keep it open past the idle time.
        QTcpSocket ativa;
        ativa.connectToHost(QHostAddress::LocalHost, servidor.porta());
        QVERIFY(ativa.waitForConnected(5000));
        // Carried from one answer to the next, because they all arrive on the same connection.
        QByteArray resto;
        // Eight rounds with a 100 ms pause take at least 800 ms, well past the 300 ms limit, so
        // the connection survives only if each request starts the idle time again.
        for (int i = 0; i < 8; ++i) {
            ativa.write(ClienteHttp::pedido("GET", "/api/estado.json"));
            QCOMPARE(ClienteHttp::ler(ativa, resto, false).status, 200);
            QTest::qWait(100);
        }
        QCOMPARE(ativa.state(), QAbstractSocket::ConnectedState);
    }

    // Twenty clients hang up in the middle of a large answer; afterwards the server has to serve
    // the same answer whole and hold none of their connections.
    void aClientThatLeavesMidAnswer()
    {
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        // Forty thousand rows make an answer of over 2,000,000 bytes, so a client that leaves
        // after about 100,000 leaves with the larger part still to be sent.
        publicar(servidor, grande(40'000));
        const qint64 tamanho = servidor.publicacao().instantaneo()->json().size();
        QVERIFY2(tamanho > 2'000'000, QByteArray::number(tamanho).constData());
        for (int i = 0; i < 20; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, servidor.porta());
            QVERIFY(s.waitForConnected(5000));
            s.write(ClienteHttp::pedido("GET", "/api/paginas.json"));
            QByteArray lido;
            // Ends when enough has arrived or when 5 s pass without a byte; the check on the
            // status line below then tells whether an answer had begun.
            while (lido.size() < 100'000 && s.waitForReadyRead(5000))
                lido += s.readAll();
            QVERIFY(lido.startsWith("HTTP/1.1 200"));
            // abort drops the connection at once, where an orderly close would first finish
            // pending work.
            s.abort();
        }
        const auto inteira = ClienteHttp::pedir(servidor.porta(), "GET", "/api/paginas.json");
        QCOMPARE(inteira.status, 200);
        // The length is compared with the snapshot's own text, so an answer cut short would not
        // pass as complete.
        QCOMPARE(inteira.corpo.size(), tamanho);
        // Every abandoned connection is gone; only the one asking remains.
        QTRY_VERIFY(
            ClienteHttp::pedir(servidor.porta(), "GET", "/metrics").corpo.contains("varquelin_web_conexoes 1\n"));
    }

    // The rows agree with a bound of three intervals plus two runs. At 60 s and 2 s that is 184 s,
    // between the rows of 183 s and 185 s; at 10 s and 12 s it is 54 s, so 50 s is still fresh.
    // Interval 0 has no bound. Without any success the time counts from the start: 5 s is
    // starting, 200 s is old.
    void healthFollowsTheBandRule_data()
    {
        QTest::addColumn<qint64>("intervaloMs");
        QTest::addColumn<qint64>("duracaoMs");
        QTest::addColumn<qint64>("desdeMs");
        QTest::addColumn<bool>("comSucesso");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("fresh") << 60'000LL << 2'000LL << 10'000LL << true << 200 << "ok";
        QTest::newRow("three intervals and the runs") << 60'000LL << 2'000LL << 183'000LL << true << 200 << "ok";
        QTest::newRow("past the bound") << 60'000LL << 2'000LL << 185'000LL << true << 503 << "dados antigos";
        QTest::newRow("slow healthy run") << 10'000LL << 12'000LL << 50'000LL << true << 200 << "ok";
        QTest::newRow("interval 0 never old") << 0LL << 2'000LL << 99'000'000LL << true << 200 << "ok";
        QTest::newRow("starting") << 60'000LL << -1LL << 5'000LL << false << 200 << "iniciando";
        QTest::newRow("never succeeded") << 60'000LL << -1LL << 200'000LL << false << 503 << "dados antigos";
    }

    void healthFollowsTheBandRule()
    {
        QFETCH(qint64, intervaloMs);
        QFETCH(qint64, duracaoMs);
        QFETCH(qint64, desdeMs);
        QFETCH(bool, comSucesso);
        QFETCH(int, status);
        QFETCH(QString, situacao);
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        TEstadoWeb e;
        // Ages are set back from one reading of the clock, so no row has to wait. The time until
        // the request adds to them: the 183 s row has about a second in hand before its bound.
        const qint64 agora = RelogioWeb::agoraMs();
        e.inicioMs = agora - desdeMs;
        // Without a success both fields keep their defaults, and only the start is there to count
        // from.
        if (comSucesso) {
            e.ultimaBoaMs = agora - desdeMs;
            e.ultimaBoa = QDateTime::currentDateTime().addMSecs(-desdeMs);
        }
        e.intervaloConsultaMs = intervaloMs;
        e.duracaoUltimaMs = duracaoMs;
        // Set in every row, the healthy ones too: the last error is reported but does not decide
        // the status.
        e.ultimoErro = QStringLiteral("Error reading data from the connection.");
        e.repeticoesErro = 4;
        servidor.publicarEstado(e);
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET", "/api/saude.json");
        QCOMPARE(r.status, status);
        const QJsonObject j = json(r);
        QCOMPARE(j.value(QStringLiteral("situacao")).toString(), situacao);
        QCOMPARE(j.value(QStringLiteral("ultimoErro")).toString(), e.ultimoErro);
        QCOMPARE(j.value(QStringLiteral("repeticoesErro")).toInt(), 4);
        const auto m = ClienteHttp::pedir(servidor.porta(), "GET", "/metrics");
        // The gauge and the health status have to tell the same story: 1 just when health answers
        // 503.
        QVERIFY(m.corpo.contains(QByteArray("varquelin_dados_antigos ") + (status == 503 ? "1" : "0")));
        QVERIFY(m.corpo.contains("varquelin_erro_repeticoes 4\n"));
        // The error text itself is never a label (nor anywhere in the metrics).
        QVERIFY(!m.corpo.contains("reading data"));
    }

    /// Each sector's pairs of the fixture, counted by hand: 01 has 1500 overdue, 40 today, 25 later; 66 has 7
    /// later.
    void sectorPairsAreMetrics()
    {
        // Read from the shared server, so these are the fixture's own pairs.
        const auto r = ClienteHttp::pedir(m_porta, "GET", "/metrics");
        QCOMPARE(r.status, 200);
        QVERIFY(r.corpo.contains("# TYPE varquelin_pares gauge\n"));
        for (const char* linha : { "varquelin_pares{setor=\"01\",situacao=\"atrasado\"} 1500\n",
                 "varquelin_pares{setor=\"01\",situacao=\"hoje\"} 40\n",
                 "varquelin_pares{setor=\"01\",situacao=\"a_seguir\"} 25\n",
                 "varquelin_pares{setor=\"66\",situacao=\"atrasado\"} 0\n",
                 "varquelin_pares{setor=\"66\",situacao=\"hoje\"} 0\n",
                 "varquelin_pares{setor=\"66\",situacao=\"a_seguir\"} 7\n" })
            QVERIFY2(r.corpo.contains(linha), linha);
        // Two sectors times three situations. Situations without pairs are served as 0 and not
        // left out, so a series does not vanish when a sector catches up.
        QCOMPARE(r.corpo.count("varquelin_pares{"), 6);
    }

    /// Each limit and whether it is passed, one family after the other with its own HELP and TYPE lines, the
    /// codes escaped as label values.
    void andonIsMetrics()
    {
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        // No state has been published yet, so there are no limits. Both families still show their
        // HELP and TYPE lines, and the second HELP follows the first TYPE directly because no
        // sample stands between them.
        const auto semLimites = ClienteHttp::pedir(servidor.porta(), "GET", "/metrics");
        QVERIFY(semLimites.corpo.contains("# TYPE varquelin_pares_limite gauge\n"
                                          "# HELP varquelin_limite_excedido "));
        QVERIFY(semLimites.corpo.contains("# TYPE varquelin_limite_excedido gauge\n"));
        QVERIFY(!semLimites.corpo.contains("varquelin_limite_excedido{"));

        TEstadoWeb e;
        e.inicioMs = RelogioWeb::agoraMs();
        auto andon = std::make_shared<TSituacaoAndon>();
        // The fields are the code, the limit, the overdue pairs, whether the limit is passed and
        // whether that was acknowledged. The flags are given, not worked out here: 640 over 500
        // and 3000.5 over 3000 are passed, and 0 against 0 is not.
        andon->Setores = { { QStringLiteral("02"), 500, TPares(640), true, false },
            { QStringLiteral("A\"B\\"), 0, TPares(0), false, false },
            { QStringLiteral("08"), 3000, *TPares::DoTexto(u"3000.5"), true, true } };
        e.andon = andon;
        servidor.publicarEstado(e);
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET", "/metrics");
        QCOMPARE(r.status, 200);
        QVERIFY2(r.corpo.contains("# TYPE varquelin_pares_limite gauge\n"
                                  "varquelin_pares_limite{setor=\"02\"} 500\n"
                                  "varquelin_pares_limite{setor=\"A\\\"B\\\\\"} 0\n"
                                  "varquelin_pares_limite{setor=\"08\"} 3000\n"
                                  "# HELP varquelin_limite_excedido "),
            r.corpo.constData());
        // An acknowledgement at the board does not silence the alert: the sector is still over.
        QVERIFY2(r.corpo.contains("# TYPE varquelin_limite_excedido gauge\n"
                                  "varquelin_limite_excedido{setor=\"02\"} 1\n"
                                  "varquelin_limite_excedido{setor=\"A\\\"B\\\\\"} 0\n"
                                  "varquelin_limite_excedido{setor=\"08\"} 1\n"),
            r.corpo.constData());

        // The page's state carries the same, with the band's words and the exact overdue pairs.
        const QJsonObject a = json(ClienteHttp::pedir(servidor.porta(), "GET", "/api/estado.json"))
                                  .value(QStringLiteral("andon"))
                                  .toObject();
        // Two of the three are over. The acknowledged sector is still counted, just as its metric
        // stays at 1.
        QCOMPARE(a.value(QStringLiteral("texto")).toString(), QStringLiteral("2 SETORES ACIMA DO LIMITE"));
        const QJsonArray setores = a.value(QStringLiteral("setores")).toArray();
        QCOMPARE(setores.size(), 3);
        QCOMPARE(
            setores[0].toObject().value(QStringLiteral("texto")).toString(), QStringLiteral("ACIMA DO LIMITE (500)"));
        QCOMPARE(setores[1].toObject().value(QStringLiteral("setor")).toString(), QStringLiteral("A\"B\\"));
        // A sector within its limit has an entry but no words.
        QCOMPARE(setores[1].toObject().value(QStringLiteral("texto")).toString(), QString());
        const QJsonObject oito = setores[2].toObject();
        // Half a pair survives the trip: the value is served exact and not rounded to whole pairs.
        QCOMPARE(oito.value(QStringLiteral("atrasado")).toDouble(), 3000.5);
        QCOMPARE(oito.value(QStringLiteral("limite")).toInt(), 3000);
        QVERIFY(oito.value(QStringLiteral("excedido")).toBool() && oito.value(QStringLiteral("reconhecido")).toBool());
        // The limit is grouped in the Brazilian way, 3.000, and an acknowledgement adds a word to
        // the text without taking the warning away.
        QCOMPARE(oito.value(QStringLiteral("texto")).toString(), QStringLiteral("ACIMA DO LIMITE (3.000) · VISTO"));
    }

    /// The alerting rules the README gives parse as YAML and name only metrics that /metrics serves.
    void alertRulesNameServedMetrics()
    {
        // Qt reads JSON but not YAML, so Python turns the rules into JSON first. The case is
        // skipped where Python or its yaml module is absent.
        QProcess python;
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import json, sys, yaml; print(json.dumps(yaml.safe_load(open(sys.argv[1]))))"),
                QStringLiteral(VARQUELIN_SOURCE_DIR "/packaging/varquelin-alertas.yml") });
        // False both when the program could not be started and when it has not ended after 30 s; a
        // crash is caught by the exit status.
        if (!python.waitForFinished(30'000) || python.exitStatus() != QProcess::NormalExit)
            QSKIP("no python3 to read YAML with");
        // Only the absent module leads to a skip. Any other error, such as rules that do not
        // parse, goes on to the exit code check and fails there.
        if (python.exitCode() != 0 && python.readAllStandardError().contains("No module named 'yaml'"))
            QSKIP("python3 has no yaml module");
        QCOMPARE(python.exitCode(), 0);
        const QJsonObject raiz = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        const QJsonArray grupos = raiz.value(QStringLiteral("groups")).toArray();
        QVERIFY(!grupos.isEmpty());

        const QByteArray metricas = ClienteHttp::pedir(m_porta, "GET", "/metrics").corpo;
        QStringList alertas;
        // Takes a whole metric name, as the names are made of lower-case letters and underscores;
        // the match ends at a brace, a blank or an operator.
        const QRegularExpression nome(QStringLiteral("\\bvarquelin_[a-z_]+"));
        for (const QJsonValue& g : grupos)
            for (const QJsonValue& regra : g.toObject().value(QStringLiteral("rules")).toArray()) {
                const QJsonObject r = regra.toObject();
                alertas << r.value(QStringLiteral("alert")).toString();
                // Each rule must carry this label with this value, so a new rule without it fails
                // here.
                QCOMPARE(r.value(QStringLiteral("labels")).toObject().value(QStringLiteral("destino")).toString(),
                    QStringLiteral("supervisor"));
                // The annotations are searched along with the expression, because a message can
                // name a metric too and would go stale unnoticed after a renaming.
                QString texto = r.value(QStringLiteral("expr")).toString();
                for (const QJsonValue& a : r.value(QStringLiteral("annotations")).toObject())
                    texto += u'\n' + a.toString();
                QVERIFY(texto.contains(QLatin1String("varquelin_")));
                // Looking for the TYPE line works even without samples: the limit families keep
                // theirs when no limit is set (see andonIsMetrics). The blank after the name stops
                // a shorter name from matching a longer one.
                for (const QRegularExpressionMatch& m : nome.globalMatch(texto))
                    QVERIFY2(metricas.contains("# TYPE " + m.captured().toLatin1() + ' '), qPrintable(m.captured()));
            }
        QVERIFY2(alertas.contains(QStringLiteral("VarquelinSetorAcimaDoLimite")), qPrintable(alertas.join(u' ')));
        // Fixes the order as well: the first rule of the first group has to be the one about a
        // passed limit.
        QVERIFY(raiz.value(QStringLiteral("groups"))
                    .toArray()
                    .first()
                    .toObject()
                    .value(QStringLiteral("rules"))
                    .toArray()
                    .first()
                    .toObject()
                    .value(QStringLiteral("expr"))
                    .toString()
                    .contains(QLatin1String("varquelin_limite_excedido")));
    }

    void historyIsServedAsNumbers_data()
    {
        // An expected row reads: hours from now, sector, overdue, today, later, total. PASSADO in
        // a target stands for a moment 193 hours ago, filled in when the case runs.
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("esperado");
        // Refreshes one and three hours ago and eight days ago (outside the default week).
        QTest::newRow("the last week, every sector")
            << QByteArray("/api/historico.json") << 200
            << QStringList { "-3h 01 10.5 2 0 12.5", "-3h 02 1 1 1 3", "-1h 01 9 2 -0.25 10.75", "-1h 02 0 0 4 4" };
        QTest::newRow("one sector") << QByteArray("/api/historico.json?setor=02") << 200
                                    << QStringList { "-3h 02 1 1 1 3", "-1h 02 0 0 4 4" };
        // A given start also bounds the end, a week later: from -193 h that is -25 h, so the
        // record of -192 h is in and those of -3 h and -1 h are out.
        QTest::newRow("a week from a time") << QByteArray("/api/historico.json?setor=01&desde=PASSADO") << 200
                                            << QStringList { "-192h 01 100 0 0 100" };
        // An unknown sector is an empty list with 200, unlike a start that cannot be read, which
        // is 400.
        QTest::newRow("a sector not there") << QByteArray("/api/historico.json?setor=99") << 200 << QStringList {};
        QTest::newRow("a time that is no time")
            << QByteArray("/api/historico.json?desde=ontem") << 400 << QStringList {};
        QTest::newRow("a month 13") << QByteArray("/api/historico.json?desde=2026-13-01T00:00:00Z") << 400
                                    << QStringList {};
        // A start that is present but empty counts as unreadable; it does not fall back to the
        // default week.
        QTest::newRow("an empty time") << QByteArray("/api/historico.json?desde=") << 400 << QStringList {};
    }

    void historyIsServedAsNumbers()
    {
        QFETCH(QByteArray, alvo);
        QFETCH(int, status);
        QFETCH(QStringList, esperado);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("historico.db"));
        // Taken once, so the hours written, the hours asked for and the hours worked out from the
        // answer all refer to the same moment.
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        const auto hora = [&](int horas) { return agora.addSecs(3600LL * horas); };
        {
            // The inner block closes the database before the server is told of it, so the records
            // are read from a finished file.
            TBancoHistorico banco(arquivo, 400);
            const auto gravar = [&](int horas, std::vector<TSetorHistorico> setores) {
                TRegistroHistorico r;
                r.Hora = hora(horas);
                r.DataBase = TDataHora::deData(r.Hora.date());
                r.Setores = std::move(setores);
                // Returns from the lambda only when it fails; the missing record then also shows
                // in the final comparison.
                QVERIFY(banco.gravar(r).ok());
            };
            gravar(-192, { { "01", "100", "0", "0", "100" } });
            gravar(-3, { { "01", "10.5", "2", "0", "12.5" }, { "02", "1", "1", "1", "3" } });
            // The negative quarter is deliberate: 9 + 2 - 0.25 = 10.75, so both a sign and
            // decimals have to come through as numbers.
            gravar(-1, { { "01", "9", "2", "-0.25", "10.75" }, { "02", "0", "0", "4", "4" } });
        }
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        TEstadoWeb e;
        e.inicioMs = RelogioWeb::agoraMs();
        // The state is how the server learns which database to read.
        e.arquivoHistorico = arquivo;
        servidor.publicarEstado(e);
        // The time is in UTC, so its ISO form ends in Z and has no plus sign that would need
        // encoding in a query.
        alvo.replace("PASSADO", hora(-193).toString(Qt::ISODate).toLatin1());
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET", alvo);
        QCOMPARE(r.status, status);
        // An error has no JSON to read, so for the 400 rows the status is the whole check.
        if (status != 200)
            return;
        const QJsonObject o = json(r);
        QVERIFY(o.value(QStringLiteral("continua")).isNull());
        QStringList obtido;
        for (const QJsonValue v : o.value(QStringLiteral("historico")).toArray()) {
            const QJsonObject h = v.toObject();
            const QDateTime quando
                = QDateTime::fromString(h.value(QStringLiteral("hora")).toString(), Qt::ISODateWithMs);
            QVERIFY(quando.isValid());
            // Rounded to whole hours, because the time read back may lack the milliseconds that
            // agora has.
            QStringList campos { QStringLiteral("%1h").arg(qRound(agora.msecsTo(quando) / 3600000.0)),
                h.value(QStringLiteral("setor")).toString() };
            for (const char* nome : { "atrasado", "hoje", "a_seguir", "total" }) {
                // Numbers, never texts.
                QVERIFY2(h.value(QLatin1String(nome)).isDouble(), nome);
                // Written in the short form, 10.5 or 0, which is how the expected rows are spelt.
                campos << QString::number(h.value(QLatin1String(nome)).toDouble());
            }
            obtido << campos.join(u' ');
        }
        // Compares the order too: older records first and, within one refresh, sector by sector.
        QCOMPARE(obtido, esperado);
    }

    // No history file in the state means that the path does not exist, 404. That keeps a history
    // switched off apart from one that is on but has nothing to show, which answers 200 with an
    // empty list.
    void historyOffIsNotFound()
    {
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        TEstadoWeb e;
        e.inicioMs = RelogioWeb::agoraMs();
        servidor.publicarEstado(e);
        QCOMPARE(ClienteHttp::pedir(servidor.porta(), "GET", "/api/historico.json").status, 404);
    }

    void metricsAreWellFormedAndDocumented()
    {
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        TEstadoWeb e;
        e.inicioMs = RelogioWeb::agoraMs();
        e.setor = 0;
        // Holds the three characters a label value must escape: a quote, a backslash and a line
        // break. Unescaped, the line break alone would split the sample into two broken lines.
        e.codigoSetor = QStringLiteral("a\"b\\c\nd");
        e.tela = 2;
        e.telas = 3;
        servidor.publicarEstado(e);
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET", "/metrics");
        QCOMPARE(r.status, 200);
        // The line break is served as a backslash and the letter n, so the sample stays on one
        // line.
        QVERIFY2(r.corpo.contains("varquelin_tela{setor=\"a\\\"b\\\\c\\nd\"} 2\n"), r.corpo.constData());

        QFile guiaWeb(QStringLiteral(VARQUELIN_SOURCE_DIR "/docs/web-api.md"));
        QVERIFY(guiaWeb.open(QIODevice::ReadOnly));
        const QByteArray documentacao = guiaWeb.readAll();
        QSet<QByteArray> tipados;
        // A sample is a name, perhaps labels in braces, one blank and a number, and it is anchored
        // at both ends, so anything extra on the line fails.
        const QRegularExpression amostra(QStringLiteral("^([a-zA-Z_:][a-zA-Z0-9_:]*)(\\{.*\\})? (-?[0-9.e+]+)$"));
        for (const QByteArray& linha : r.corpo.split('\n')) {
            // HELP lines are free text with no form to check.
            if (linha.isEmpty() || linha.startsWith("# HELP "))
                continue;
            if (linha.startsWith("# TYPE ")) {
                const QList<QByteArray> partes = linha.split(' ');
                // The hash sign, the word TYPE, the name and the kind: four parts.
                QCOMPARE(partes.size(), 4);
                QVERIFY(partes[3] == "gauge" || partes[3] == "counter");
                // Names are noted as the lines go by, so a sample standing ahead of its TYPE line
                // fails further down.
                tipados.insert(partes[2]);
                // The guide has to name the metric between backquotes, so a metric added without
                // documentation fails here.
                QVERIFY2(documentacao.contains("`" + partes[2] + "`"), partes[2].constData());
                continue;
            }
            const auto m = amostra.match(QString::fromUtf8(linha));
            QVERIFY2(m.hasMatch(), linha.constData());
            QVERIFY2(tipados.contains(m.captured(1).toUtf8()), linha.constData());
        }
        // A lower bound on the number of families; without it an empty answer would go through the
        // loop unchecked.
        QVERIFY(tipados.size() >= 14);
    }

    void screenfulsUseTheWindowsFunction_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
        QTest::newRow("tiny") << QSize(300, 200);
    }

    // Lays the same page out with the window's own function and compares the numbers the browser
    // gets, so the two cannot drift apart.
    void screenfulsUseTheWindowsFunction()
    {
        QFETCH(QSize, tamanho);
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        publicar(servidor, grande(500));
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET",
            QStringLiteral("/api/telas.json?largura=%1&altura=%2").arg(tamanho.width()).arg(tamanho.height()).toUtf8());
        QCOMPARE(r.status, 200);
        const QJsonObject j = json(r);
        // Refers into the snapshot the server holds. Nothing else is published in this case, so it
        // stays valid to the end.
        const TPaginaSetor& pagina = *servidor.publicacao().instantaneo()->setores().front().pagina;
        // The window's layout for a client area of the browser's size: the same screenfuls, sizes and widths.
        const TDisposicaoPagina d = DisporPagina(pagina, tamanho);
        QCOMPARE(j.value(QStringLiteral("janela")).toObject().value(QStringLiteral("faixa")).toInt(),
            MedirJanela(tamanho).AlturaFaixa);
        // The picture drawn at its home: inside the margin, as the window's is.
        QCOMPARE(j.value(QStringLiteral("janela")).toObject().value(QStringLiteral("margemQuadro")).toInt(),
            MargemDeslocamento);
        const QJsonObject setor = j.value(QStringLiteral("setores")).toArray()[0].toObject();
        QCOMPARE(setor.value(QStringLiteral("grade")).toObject().value(QStringLiteral("linha")).toInt(),
            d.Grade.AlturaLinha);
        QCOMPARE(setor.value(QStringLiteral("grade")).toObject().value(QStringLiteral("marca")).toInt(),
            d.Grade.LarguraMarca);
        const QJsonArray larguras = setor.value(QStringLiteral("larguras")).toArray();
        QCOMPARE(larguras.size(), qsizetype(d.Larguras.size()));
        for (int c = 0; c < larguras.size(); ++c)
            QCOMPARE(larguras[c].toInt(), d.Larguras[size_t(c)]);
        const QJsonArray telas = setor.value(QStringLiteral("telas")).toArray();
        QCOMPARE(telas.size(), qsizetype(d.quantidadeTelas()));
        // A set, because a row that appears on several screenfuls should count once.
        QSet<int> linhasVistas;
        for (int k = 0; k < telas.size(); ++k) {
            const QJsonObject t = telas[k].toObject();
            const TTelaDisposta& esperada = d.Telas[size_t(k)];
            QCOMPARE(t.value(QStringLiteral("inicio")).toInt(), esperada.PrimeiraLinha);
            // The end is the row after the last: a screenful that starts at row 20 with 15 rows
            // gives 20 and 35.
            QCOMPARE(t.value(QStringLiteral("fim")).toInt(), esperada.PrimeiraLinha + esperada.QuantidadeLinhas);
            const QJsonArray solados = t.value(QStringLiteral("solados")).toArray();
            QCOMPARE(solados.size(), qsizetype(esperada.Solados.size()));
            // A sector that fits one screenful is not compared with a numbered header; with three,
            // the headers end in (1/3), (2/3) and (3/3).
            if (telas.size() > 1)
                QVERIFY2(t.value(QStringLiteral("cabecalho"))
                             .toString()
                             .endsWith(QStringLiteral("(%1/%2)").arg(k + 1).arg(telas.size())),
                    qPrintable(t.value(QStringLiteral("cabecalho")).toString()));
            for (int l = esperada.PrimeiraLinha; l < esperada.PrimeiraLinha + esperada.QuantidadeLinhas; ++l)
                linhasVistas.insert(l);
        }
        // Every row of the page reaches some screenful.
        QCOMPARE(int(linhasVistas.size()), int(pagina.Linhas.size()));
    }

    /// With [TELA] DISTANCIA and POLEGADAS, a browser's layout keeps every text to the distance's cap height on
    /// its own screen: 29 mm at 5 m, over the pixels of the screen's diagonal (figured here, not by the program).
    void browserFollowsTheViewingDistance_data()
    {
        QTest::addColumn<QSize>("janela");
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<double>("esperada");
        // 1397 mm over 2202.9 px: 0.634 mm a pixel.
        QTest::newRow("1080p TV, full screen") << QSize(1920, 1080) << QSize(1920, 1080) << 45.73;
        // A smaller window on the same screen expects the same height, as the size of a pixel
        // depends on the screen and not on the window.
        QTest::newRow("1080p TV, a smaller window") << QSize(1700, 1000) << QSize(1920, 1080) << 45.73;
        QTest::newRow("4K TV") << QSize(3840, 2160) << QSize(3840, 2160) << 91.46;
        // The diagonal is 1567.1 pixels over the same 1397 mm, so a pixel is 0.891 mm and 29 mm
        // take 32.53 of them.
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(1366, 768) << 32.53;
        QTest::newRow("no screen given: the window's") << QSize(1920, 1080) << QSize() << 45.73;
    }

    void browserFollowsTheViewingDistance()
    {
        QFETCH(QSize, janela);
        QFETCH(QSize, tela);
        QFETCH(double, esperada);
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        publicar(servidor, grande(200));
        TEstadoWeb e;
        // Five metres and 55 inches for every row; only the pixels change, so the expected heights
        // differ by resolution alone.
        e.distancia = 5;
        e.polegadas = 55;
        servidor.publicarEstado(e);
        QString alvo = QStringLiteral("/api/telas.json?largura=%1&altura=%2").arg(janela.width()).arg(janela.height());
        // A default QSize is not valid, so the last row sends no screen size and the server has to
        // take the window's.
        if (tela.isValid())
            alvo += QStringLiteral("&telaLargura=%1&telaAltura=%2").arg(tela.width()).arg(tela.height());
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET", alvo.toUtf8());
        QCOMPARE(r.status, 200);
        const QJsonObject j = json(r);
        const QJsonObject medidas = j.value(QStringLiteral("janela")).toObject();
        const double altura = medidas.value(QStringLiteral("alturaMaiuscula")).toDouble();
        // The room above fits a height rounded up to the next tenth, as 45.73 to 45.8; below the
        // expected height there is next to none.
        QVERIFY2(altura >= esperada - 0.01 && altura <= esperada + 0.11, qPrintable(QString::number(altura)));
        // Capitals as tall as that, measured in the fonts' own metrics: the band, every sector's cells and titles.
        const auto maiuscula
            = [](int pixels, bool negrito) { return QFontMetricsF(TAparencia::fonte(pixels, negrito)).capHeight(); };
        QVERIFY(maiuscula(medidas.value(QStringLiteral("fonteFaixa")).toInt(), true) >= esperada);
        const QJsonArray setores = j.value(QStringLiteral("setores")).toArray();
        QVERIFY(!setores.isEmpty());
        // The same page and window laid out without a distance, kept to compare the number of
        // screenfuls.
        const TDisposicaoPagina semDistancia
            = DisporPagina(*servidor.publicacao().instantaneo()->setores().front().pagina, janela);
        for (const QJsonValue& v : setores) {
            const QJsonObject grade = v.toObject().value(QStringLiteral("grade")).toObject();
            // Cells are measured in the regular weight and titles in bold, as the flag says, since
            // the height of a capital may differ between the two.
            QVERIFY(maiuscula(grade.value(QStringLiteral("fonte")).toInt(), false) >= esperada);
            QVERIFY(maiuscula(grade.value(QStringLiteral("fonteTitulo")).toInt(), true) >= esperada);
            QCOMPARE(v.toObject().value(QStringLiteral("titulosFixos")).toArray().size(), 5);
        }
        // The first sector: more screenfuls than without the distance, every row on one of them.
        const QJsonArray telas = setores[0].toObject().value(QStringLiteral("telas")).toArray();
        // Larger text can only need as many screenfuls or more. The set below then makes sure that
        // no row was lost in the splitting.
        QVERIFY(telas.size() >= semDistancia.quantidadeTelas());
        QSet<int> linhas;
        for (const QJsonValue& t : telas)
            for (int l = t.toObject().value(QStringLiteral("inicio")).toInt();
                 l < t.toObject().value(QStringLiteral("fim")).toInt(); ++l)
                linhas.insert(l);
        QCOMPARE(int(linhas.size()), int(servidor.publicacao().instantaneo()->setores().front().pagina->Linhas.size()));

        // Without a distance the page is the design's whatever the screen.
        servidor.publicarEstado(TEstadoWeb());
        const auto sem = ClienteHttp::pedir(servidor.porta(), "GET", alvo.toUtf8());
        // The request still names the screen, yet the body must equal, byte for byte, a layout
        // made from the window's size alone.
        QCOMPARE(sem.corpo, TTelasWeb::json(*servidor.publicacao().instantaneo(), janela));
    }

    void sizesAskedForAreLaidOutWithTheNextSnapshot()
    {
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        publicar(servidor, grande(50));
        const QSize pedido(1366, 768);
        const QByteArray alvo = "/api/telas.json?largura=1366&altura=768";
        // This first request is what makes the server remember the size for later snapshots.
        QCOMPARE(ClienteHttp::pedir(servidor.porta(), "GET", alvo).status, 200);

        publicar(servidor, grande(400));
        // Holding the pointer keeps this snapshot alive for the comparisons below.
        const auto instantaneo = servidor.publicacao().instantaneo();
        // Made on the building thread with the snapshot, before any browser asks: the server's thread only
        // hands it out.
        const TPublicacaoWeb::Telas prontas = servidor.publicacao().telasProntas(instantaneo->numero());
        // Checked right after publicar without another wait, so the layouts have to be ready by
        // the time the new number shows. There is exactly one, for the one size asked for so far.
        QCOMPARE(prontas.keys(), QList<QString> { TTelasWeb::chave(pedido) });
        QCOMPARE(prontas.value(TTelasWeb::chave(pedido)), TTelasWeb::json(*instantaneo, pedido));
        const auto r = ClienteHttp::pedir(servidor.porta(), "GET", alvo);
        QCOMPARE(r.status, 200);
        // Equal to the prepared bytes, so a browser gets what the building thread made.
        QCOMPARE(r.corpo, prontas.value(TTelasWeb::chave(pedido)));
        // A size never asked for is laid out on request, for the snapshot on hand.
        const auto outro = ClienteHttp::pedir(servidor.porta(), "GET", "/api/telas.json?largura=800&altura=600");
        QCOMPARE(outro.status, 200);
        // The on-demand path has to give the same as the layout function for the same snapshot, so
        // a browser cannot tell whether its size was prepared.
        QCOMPARE(outro.corpo, TTelasWeb::json(*instantaneo, QSize(800, 600)));
    }

    void summaryCarriesTheWindowsTextsAndBars()
    {
        const QJsonObject raiz = json(ClienteHttp::pedir(m_porta, "GET", "/api/paginas.json"));
        const QJsonObject resumo = raiz.value(QStringLiteral("resumo")).toObject();
        QCOMPARE(resumo.value(QStringLiteral("titulos")).toVariant().toStringList(),
            QStringList({ "SETOR", "ATRASADO", "HOJE", "A SEGUIR", "TOTAL" }));
        // The fixture's first sector: 1.500 overdue, 40 today, 25 later, the largest; the second 7 later.
        const TResumoFabrica esperado = TResumoFabrica::Montar(fixture(), referencia());
        const QJsonArray linhas = resumo.value(QStringLiteral("linhas")).toArray();
        QCOMPARE(linhas.size(), 2);
        // Formats the four columns in the order of the titles, with the function that groups
        // thousands.
        const auto textos = [](const TLinhaResumo& l) {
            return QStringList { TModeloPagina::FormatarAgrupado(l.Atrasados), TModeloPagina::FormatarAgrupado(l.Hoje),
                TModeloPagina::FormatarAgrupado(l.Depois), TModeloPagina::FormatarAgrupado(l.total()) };
        };
        QCOMPARE(linhas[0].toObject().value(QStringLiteral("setor")).toString(), QStringLiteral("01-CORTE"));
        QCOMPARE(linhas[0].toObject().value(QStringLiteral("textos")).toVariant().toStringList(),
            QStringList({ "1.500", "40", "25", "1.565" }));
        QCOMPARE(linhas[1].toObject().value(QStringLiteral("setor")).toString(), "66-" + marcacao);
        QCOMPARE(linhas[1].toObject().value(QStringLiteral("textos")).toVariant().toStringList(),
            textos(esperado.Setores[1]));
        // Bars in ten-thousandths of the largest sector's: the first fills it, the second is 7/1565 of it.
        QCOMPARE(linhas[0].toObject().value(QStringLiteral("barra")).toVariant().toList(),
            QVariantList({ 9585, 9840, 10000 }));
        // Each figure is where a part of the bar ends, added up from the left. In the first sector
        // 1500/1565 gives 9585, 1540/1565 gives 9840 and the whole 10000; in the second the first
        // two parts are empty and 7/1565 is 44.7, rounded to 45.
        QCOMPARE(linhas[1].toObject().value(QStringLiteral("barra")).toVariant().toList(), QVariantList({ 0, 0, 45 }));
        const QJsonObject total = resumo.value(QStringLiteral("total")).toObject();
        QCOMPARE(total.value(QStringLiteral("setor")).toString(), QStringLiteral("TOTAL DA FÁBRICA"));
        // The columns are added over both sectors: later is 25 + 7 = 32, and the total is 1565 + 7
        // = 1572.
        QCOMPARE(total.value(QStringLiteral("textos")).toVariant().toStringList(),
            QStringList({ "1.500", "40", "32", "1.572" }));
        QCOMPARE(resumo.value(QStringLiteral("cores")).toObject().value(QStringLiteral("atrasados")).toString(),
            QStringLiteral("#ff0000"));
    }

    void summaryScreenfulsUseTheWindowsLayout_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    void summaryScreenfulsUseTheWindowsLayout()
    {
        QFETCH(QSize, tamanho);
        // Forty sectors: more than one screenful at every size.
        std::vector<TSetor> setores;
        // The days cycle through today, later and overdue (i = 1 gives 0, 2 gives 1, 3 gives -1),
        // and the codes are padded to two digits, 01 to 40. The long names put the width of the
        // sector column to the test.
        for (int i = 1; i <= 40; ++i)
            setores.push_back(setor(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("SETOR DE NOME BEM COMPRIDO NÚMERO %1").arg(i), { QStringLiteral("SOLA") },
                { detalhe(i % 3 - 1, QStringLiteral("P%1").arg(i), QStringLiteral("SOLA"), 10 * i, 10 * i) }));
        TServidorWeb servidor;
        QVERIFY(!servidor.iniciar(QHostAddress::LocalHost, 0));
        publicar(servidor, setores);
        const QJsonObject j = json(ClienteHttp::pedir(servidor.porta(), "GET",
            QStringLiteral("/api/telas.json?largura=%1&altura=%2")
                .arg(tamanho.width())
                .arg(tamanho.height())
                .toUtf8()));
        const TDisposicaoResumo d = DisporResumo(*servidor.publicacao().instantaneo()->resumo(), tamanho);
        // Makes sure there is something to split; with a single screenful the checks on order and
        // numbering would say little.
        QVERIFY(d.Telas > 1);
        const QJsonObject resumo = j.value(QStringLiteral("resumo")).toObject();
        QCOMPARE(resumo.value(QStringLiteral("linha")).toInt(), d.AlturaLinha);
        QCOMPARE(resumo.value(QStringLiteral("fonte")).toInt(), d.PixelsFonte);
        QVariantList larguras;
        for (int l : d.Larguras)
            larguras << l;
        // QVariant compares numbers by value, so the layout's integers can be held against the
        // numbers read from JSON.
        QCOMPARE(resumo.value(QStringLiteral("larguras")).toVariant().toList(), larguras);
        QCOMPARE(resumo.value(QStringLiteral("setores")).toVariant().toStringList(), d.TextosSetores);
        const QJsonArray telas = resumo.value(QStringLiteral("telas")).toArray();
        QCOMPARE(telas.size(), d.Telas);
        // Follows the row the next screenful has to start at. Each start equals the previous end
        // and the last end is 40, so no sector is skipped or shown twice.
        int fim = 0;
        for (int k = 0; k < telas.size(); ++k) {
            const QJsonObject t = telas[k].toObject();
            QCOMPARE(t.value(QStringLiteral("cabecalho")).toString(),
                QStringLiteral("RESUMO (%1/%2)").arg(k + 1).arg(d.Telas));
            QCOMPARE(t.value(QStringLiteral("inicio")).toInt(), fim);
            fim = t.value(QStringLiteral("fim")).toInt();
        }
        QCOMPARE(fim, 40);
    }

    // Builds the answer directly from a state, without a server. While the summary is up no sector
    // is shown, so the index is -1, but the screen's own number is still served.
    void stateSaysWhenTheSummaryIsOnScreen()
    {
        TEstadoWeb e;
        e.setor = -1;
        e.tela = 2;
        e.telas = 3;
        e.resumo = true;
        QJsonObject j = QJsonDocument::fromJson(RespostasWeb::estado(e, 1, 0)).object();
        QCOMPARE(j.value(QStringLiteral("resumo")).toBool(), true);
        QCOMPARE(j.value(QStringLiteral("tela")).toInt(), 2);
        e.resumo = false;
        j = QJsonDocument::fromJson(RespostasWeb::estado(e, 1, 0)).object();
        // The default of true matters: an absent key would come back as true and fail, so this
        // passes only if the answer really says false.
        QCOMPARE(j.value(QStringLiteral("resumo")).toBool(true), false);
    }

    void thePageInsertsTextsAsText()
    {
        // The page's script builds every cell and header with textContent; nothing it receives becomes markup.
        QFile script(QStringLiteral(VARQUELIN_SOURCE_DIR "/src/web/recursos/painel.js"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // Searched as plain text, so a forbidden word in one of the script's comments would fail
        // the case too. The two address prefixes are listed so that the page takes nothing from
        // another host.
        const QByteArray js = script.readAll();
        for (const char* proibido : { "innerHTML", "outerHTML", "insertAdjacentHTML", "document.write", "eval(",
                 "new Function", "http://", "https://" })
            QVERIFY2(!js.contains(proibido), proibido);
        const auto pagina = ClienteHttp::pedir(m_porta, "GET", "/");
        // The one inline script is the loader, allowed by its hash (theLoaderIsAllowedByThePolicy); it
        // touches no text either.
        QCOMPARE(pagina.corpo.count("<script>"), 1);
        // Starts at the opening tag; the loop below cuts at the closing one, so only the loader's
        // own text is searched.
        const QByteArray carregador = pagina.corpo.mid(pagina.corpo.indexOf("<script>"));
        for (const char* proibido : { "innerHTML", "outerHTML", "insertAdjacentHTML", "document.write", "eval(",
                 "new Function", "http://", "https://", "textContent" })
            QVERIFY2(!carregador.left(carregador.indexOf("</script>")).contains(proibido), proibido);
        const QByteArray politica = pagina.cabecalho("Content-Security-Policy");
        // Scripts may come from the server itself or match a named hash. Allowing inline code in
        // general would make the hash pointless, which the next check rules out.
        QVERIFY(politica.contains("script-src 'self' 'sha256-"));
        QVERIFY(!politica.contains("unsafe-inline"));
    }
};

// The layouts and QFontMetricsF measure fonts, which needs a GUI application object; the main
// without a GUI would not provide one.
QTEST_MAIN(tst_TServidorWeb)
#include "tst_TServidorWeb.moc"
