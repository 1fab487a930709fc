/*
 * Exercises the history file from outside: refreshes go in through TBancoHistorico, and the result
 * is read back mostly with separate SQLite connections, so a mistake in the class's own reading
 * cannot hide one in its writing. The cases cover thinning by age, exact values, damaged files,
 * unusable paths and a full disk. Where a second process is needed, the tests start the
 * GRAVADOR_HISTORICO program, whose start time and 12 sectors a refresh are repeated here as
 * expected values. Each test works in its own temporary folder, so they share no file and can run
 * in any order.
 */
#include "TDiscoPequeno.h"
#include "history/TBancoHistorico.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <csignal>
#include <set>

namespace {
// Midnight in UTC, so whole hours here are also whole hours of the epoch, which the division by
// msHora relies on.
const QDateTime inicio(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc());
constexpr qint64 msHora = 3600 * 1000;

// Builds one refresh with the same figures in every sector. Tests that use it tell rows apart by
// sector code and time alone.
TRegistroHistorico registro(const QDateTime& hora, const QStringList& setores)
{
    TRegistroHistorico r;
    r.Hora = hora;
    r.DataBase = TDataHora::deData(hora.date());
    for (const QString& s : setores)
        r.Setores.push_back(
            { s, QStringLiteral("1.25"), QStringLiteral("2"), QStringLiteral("-0.5"), QStringLiteral("2.75") });
    return r;
}

/// The (sector, time) pairs in the file, read with SQL of the test's own.
std::set<std::pair<QString, qint64>> linhasDoArquivo(const QString& arquivo)
{
    // A set, so two rows with the same sector and time count as one. A file that cannot be opened
    // gives an empty set, which fails the callers' size checks.
    std::set<std::pair<QString, qint64>> linhas;
    {
        // A named connection leaves Qt's default one alone. The inner block destroys the query and
        // the handle before removeDatabase, which needs the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste"));
        db.setDatabaseName(arquivo);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT codigo, hora FROM setor"), db);
            while (q.next())
                linhas.insert({ q.value(0).toString(), q.value(1).toLongLong() });
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    return linhas;
}

// Gives SQLite's own verdict on the file: "ok", or else the first problem found or the query's
// error. It is empty if the file does not open, so comparing with "ok" fails then too.
QString verificacao(const QString& arquivo)
{
    QString resultado;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verificacao"));
        db.setDatabaseName(arquivo);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("PRAGMA integrity_check"), db);
            resultado = q.next() ? q.value(0).toString() : q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("verificacao"));
    return resultado;
}
} // namespace

/// The history's file: what it keeps as time goes by, and what it does with a file it cannot use.
class tst_TBancoHistorico : public QObject
{
    Q_OBJECT

private slots:
    /// Refreshes every 20 minutes for 20 days, with HISTORICO_DIAS=16: the first 4 days are gone, the next
    /// 2 keep the last refresh of each hour per sector (a sector seen only early in an hour keeps that one),
    /// the last 14 keep every refresh.
    void thinsAfterTwoWeeksAndDeletesAfterTheDays()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("h.db"));
        std::vector<std::pair<QString, qint64>> escritas;
        {
            TBancoHistorico banco(arquivo, 16);
            // 72 refreshes a day for 20 days make 1440; the last, number 1439, falls on 21 March
            // at 23:40.
            for (int i = 0; i < 20 * 72; ++i) {
                const QDateTime hora = inicio.addSecs(20 * 60LL * i);
                // Sector 09 only in the first refresh of every hour.
                QStringList setores { QStringLiteral("01"), QStringLiteral("02") };
                if (hora.time().minute() == 0)
                    setores << QStringLiteral("09");
                const TResultado<void> g = banco.gravar(registro(hora, setores));
                QVERIFY2(g.ok(), g.ok() ? "" : qPrintable(g.falha().texto));
                for (const QString& s : setores)
                    escritas.push_back({ s, hora.toMSecsSinceEpoch() });
            }
        }
        const qint64 ultima = escritas.back().second;
        // Ages count from the newest refresh written, not from the clock: 16 days before 21 March
        // 23:40 is 5 March 23:40. A row exactly at this limit is expected to stay.
        const qint64 limiteApagar = ultima - 16 * 24 * msHora;
        // Dividing and multiplying again rounds down to the hour, here from 7 March 23:40 to
        // 23:00, so that an hour is either thinned as a whole or kept as a whole.
        const qint64 limiteCompleto = (ultima - 14 * 24 * msHora) / msHora * msHora;
        // The newest time for each sector and hour. The sector is part of the key because 09 has
        // its last refresh at minute 0, while 01 and 02 have theirs at minute 40.
        std::map<std::pair<QString, qint64>, qint64> ultimaDaHora;
        for (const auto& [s, t] : escritas)
            ultimaDaHora[{ s, t / msHora }] = std::max(ultimaDaHora[{ s, t / msHora }], t);
        std::set<std::pair<QString, qint64>> esperado;
        // The rule worked out independently: young enough to keep at all, and then either in the
        // full span or the last of its sector's hour.
        for (const auto& [s, t] : escritas)
            if (t >= limiteApagar && (t >= limiteCompleto || ultimaDaHora[{ s, t / msHora }] == t))
                esperado.insert({ s, t });
        const auto guardado = linhasDoArquivo(arquivo);
        QCOMPARE(guardado.size(), esperado.size());
        QVERIFY(guardado == esperado);
        // Sector 09's one row an hour survives the thinning, and nothing of the first four days is left.
        QVERIFY(guardado.count({ QStringLiteral("09"), inicio.addDays(5).toMSecsSinceEpoch() }) == 1);
        // Day 5 is 7 March, inside the thinned span. Of sector 01's refreshes at 00:00, 00:20 and
        // 00:40 only the last may remain.
        QVERIFY(guardado.count({ QStringLiteral("01"), inicio.addDays(5).addSecs(20 * 60).toMSecsSinceEpoch() }) == 0);
        QVERIFY(guardado.count({ QStringLiteral("01"), inicio.addDays(5).addSecs(40 * 60).toMSecsSinceEpoch() }) == 1);
        QVERIFY(std::none_of(guardado.begin(), guardado.end(), [&](const auto& l) { return l.second < limiteApagar; }));
    }

    void readsBackTheExactCounts()
    {
        QTemporaryDir pasta;
        TBancoHistorico banco(pasta.filePath(QStringLiteral("h.db")), 400);
        TRegistroHistorico r = registro(inicio, { QStringLiteral("01") });
        // 21 significant digits are more than a double can hold, so these counts come back equal
        // only if no step passes them through floating point.
        r.Setores[0] = { QStringLiteral("01"), QStringLiteral("123456789012345.123456"), QStringLiteral("0"),
            QStringLiteral("-7.5"), QStringLiteral("123456789012340.623456") };
        QVERIFY(banco.gravar(r).ok());
        QVERIFY(banco.gravar(registro(inicio.addSecs(60), { QStringLiteral("02") })).ok());
        const auto lidas = banco.ler(QStringLiteral("01"), inicio, inicio.addDays(1), 100);
        QVERIFY(lidas.ok());
        QCOMPARE(lidas.valor().size(), size_t(1));
        QCOMPARE(lidas.valor()[0].Hora, inicio);
        QVERIFY(lidas.valor()[0].Setor == r.Setores[0]);
        // A null sector code asks for all sectors. The start of the span is inclusive: moving it
        // one second on drops the refresh at inicio and leaves the one a minute later.
        QCOMPARE(banco.ler(QString(), inicio, inicio.addDays(1), 100).valor().size(), size_t(2));
        QCOMPARE(banco.ler(QString(), inicio.addSecs(1), inicio.addDays(1), 100).valor().size(), size_t(1));
    }

    void corruptFileIsMovedAsideAndStartedAnew_data()
    {
        QTest::addColumn<bool>("paginaDanificada");
        QTest::newRow("a text file") << false;
        QTest::newRow("a history with a damaged page") << true;
    }

    void corruptFileIsMovedAsideAndStartedAnew()
    {
        QFETCH(bool, paginaDanificada);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("h.db"));
        if (paginaDanificada) {
            {
                TBancoHistorico banco(arquivo, 400);
                for (int i = 0; i < 400; ++i)
                    QVERIFY(
                        banco.gravar(registro(inicio.addSecs(60 * i), { QStringLiteral("01"), QStringLiteral("02") }))
                            .ok());
            }
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Makes sure the file is long enough for the damage to overwrite existing bytes and
            // not merely extend it.
            QVERIFY(f.size() > 4 * 4096);
            // Overwrites bytes 8192 to 16383 and leaves the SQLite header at the front intact, so
            // the file still looks like a database when opened. The text file of the other row
            // lacks even that header.
            f.seek(2 * 4096);
            f.write(QByteArray(2 * 4096, '\x5a'));
        } else {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[CONFIG]\nnot a database at all\n").repeated(200));
        }
        // Taken before the history touches the file, to show later that the moved copy is the same
        // byte for byte. The lambda closes the file on return.
        const QByteArray antes = [&] {
            QFile f(arquivo);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        TBancoHistorico banco(arquivo, 400);
        // The very call that meets the bad file must succeed: it moves the file aside, starts a
        // new one and writes the refresh there.
        const TResultado<void> g = banco.gravar(registro(inicio.addDays(1), { QStringLiteral("07") }));
        QVERIFY2(g.ok(), g.ok() ? "" : qPrintable(g.falha().texto));
        QVERIFY(!banco.movidoPara().isEmpty());
        QFile movido(banco.movidoPara());
        QVERIFY(movido.open(QIODevice::ReadOnly));
        QCOMPARE(movido.readAll(), antes);
        QCOMPARE(verificacao(arquivo), QStringLiteral("ok"));
        const auto linhas = linhasDoArquivo(arquivo);
        // Only the new refresh is there; nothing is carried over from the damaged history.
        QCOMPARE(linhas.size(), size_t(1));
        QCOMPARE(linhas.begin()->first, QStringLiteral("07"));
    }

    void unusablePathFailsWithItsNameAndRecovers()
    {
        QTemporaryDir pasta;
        // A file where the folder should be: no permission can make that writable, root's either.
        QFile bloqueio(pasta.filePath(QStringLiteral("arquivo")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        const QString arquivo = pasta.filePath(QStringLiteral("arquivo/h.db"));
        TBancoHistorico banco(arquivo, 400);
        const TResultado<void> g = banco.gravar(registro(inicio, { QStringLiteral("01") }));
        QVERIFY(!g.ok());
        QVERIFY2(g.falha().texto.contains(arquivo), qPrintable(g.falha().texto));
        QVERIFY(g.falha().texto.contains(QStringLiteral("Histórico")));
        // A path that cannot be opened must not be taken for a corrupt file, so nothing is moved.
        QVERIFY(banco.movidoPara().isEmpty());
        // Once the folder is there, the next refresh is written.
        QVERIFY(QFile::remove(bloqueio.fileName()));
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("arquivo")));
        // The same object is used again, so an earlier failure to open must not stick.
        QVERIFY(banco.gravar(registro(inicio.addSecs(60), { QStringLiteral("01") })).ok());
        QCOMPARE(linhasDoArquivo(arquivo).size(), size_t(1));
    }

    /// A full disk: the refresh is refused with the file's name, nothing half-written stays, and the history
    /// goes on once there is room.
    void fullDiskFailsWithItsNameAndKeepsTheFile()
    {
        QTemporaryDir pasta;
        // Declared after pasta and so destroyed before it, while the folder that contains the
        // mount point still exists.
        TDiscoPequeno disco(pasta.filePath(QStringLiteral("disco")));
        if (!disco.montado())
            QSKIP("mounting a tmpfs needs root");
        const QString arquivo = QDir(disco.pasta()).filePath(QStringLiteral("h.db"));
        TBancoHistorico banco(arquivo, 400);
        QVERIFY(banco.gravar(registro(inicio, { QStringLiteral("01") })).ok());
        disco.encher();
        QStringList muitos;
        // 2000 rows cannot fit in the space left in pages the file already has, so this write has
        // to ask the disk for more.
        for (int s = 0; s < 2000; ++s)
            muitos << QStringLiteral("S%1").arg(s);
        const TResultado<void> g = banco.gravar(registro(inicio.addSecs(60), muitos));
        QVERIFY(!g.ok());
        QVERIFY2(g.falha().texto.contains(arquivo), qPrintable(g.falha().texto));
        QVERIFY(banco.movidoPara().isEmpty());
        QCOMPARE(verificacao(arquivo), QStringLiteral("ok"));
        // One row means the refused refresh left none of its 2000 behind, and the earlier one
        // survived.
        QCOMPARE(linhasDoArquivo(arquivo).size(), size_t(1));
    }

    /// Two programs writing one file at once: both finish, every refresh of both is there.
    void twoWritersShareTheFile()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("h.db"));
        QProcess a;
        QProcess b;
        // The writers take minutes 0 to 399 and 400 to 799, so no refresh of one coincides with
        // the other's. All 800 lie within the 14 full days, hence 800 × 12 rows with none thinned.
        a.start(QStringLiteral(GRAVADOR_HISTORICO), { arquivo, QStringLiteral("400"), QStringLiteral("0") });
        b.start(QStringLiteral(GRAVADOR_HISTORICO), { arquivo, QStringLiteral("400"), QStringLiteral("400") });
        QVERIFY(a.waitForFinished(120'000));
        QVERIFY(b.waitForFinished(120'000));
        // The writer returns 1 at the first refused refresh, so a lock held by the other process
        // must be waited out, not reported as a failure.
        QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
        QCOMPARE(linhasDoArquivo(arquivo).size(), size_t(800 * 12));
        QCOMPARE(verificacao(arquivo), QStringLiteral("ok"));
    }

    void killedWriterKeepsEveryCommittedRefresh_data()
    {
        QTest::addColumn<int>("antesDoKill");
        QTest::newRow("early") << 20;
        QTest::newRow("after a thousand") << 1000;
    }

    /// SIGKILL in the middle of many writes: the file opens, passes its check and holds every refresh the
    /// writer had reported committed (it prints a number after each commit).
    void killedWriterKeepsEveryCommittedRefresh()
    {
        QFETCH(int, antesDoKill);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("h.db"));
        QProcess p;
        // A count far beyond what is reached before the kill, so the writer is still busy when the
        // signal comes.
        p.start(QStringLiteral(GRAVADOR_HISTORICO), { arquivo, QStringLiteral("1000000") });
        QVERIFY(p.waitForStarted());
        QByteArray saida;
        // Counts line ends, so a number received in part does not count yet. The loop also ends if
        // the writer stops by itself.
        while (saida.count('\n') < antesDoKill && p.state() == QProcess::Running)
            if (p.waitForReadyRead(10'000))
                saida += p.readAllStandardOutput();
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10'000));
        // Collects numbers printed between the last read and the kill; those refreshes were
        // committed as well and are checked like the rest.
        saida += p.readAllStandardOutput();
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        const QList<QByteArray> numeros = saida.trimmed().split('\n');
        QVERIFY(numeros.size() >= antesDoKill);
        QCOMPARE(verificacao(arquivo), QStringLiteral("ok"));
        // The file may hold one refresh more than was printed, if the kill fell between commit and
        // print. That is why the row count is checked as a multiple of 12 and not against the list
        // of numbers.
        const auto linhas = linhasDoArquivo(arquivo);
        // Must equal the start time in the writer program: number 20 then stands for 06:20.
        const QDateTime primeira(QDate(2026, 1, 5), QTime(6, 0), QTimeZone::utc());
        for (const QByteArray& n : numeros) {
            const qint64 hora = primeira.addSecs(60LL * n.toInt()).toMSecsSinceEpoch();
            for (int s = 1; s <= 12; ++s)
                QVERIFY2(
                    linhas.count({ QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), hora }) == 1, n.constData());
        }
        // Nothing half-written: whole refreshes only.
        QCOMPARE(linhas.size() % 12, size_t(0));
        // And the history goes on in it.
        TBancoHistorico banco(arquivo, 400);
        // Comes after the rows were read, because a refresh 30 days on makes the earlier ones old
        // enough to be thinned.
        QVERIFY(banco.gravar(registro(primeira.addDays(30), { QStringLiteral("01") })).ok());
        QVERIFY(banco.movidoPara().isEmpty());
    }
};

// Runs without a display, but still creates the application object that QProcess and the SQL
// drivers use.
QTEST_GUILESS_MAIN(tst_TBancoHistorico)
#include "tst_TBancoHistorico.moc"
