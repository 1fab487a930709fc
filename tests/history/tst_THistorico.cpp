/*
 * Checks how THistorico answers when its file cannot be used: each test spoils the path or the
 * contents, hands over records with registrar() and waits for one processado signal per record
 * before it counts the aviso warnings.
 */
#include "history/THistorico.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

/// The history's thread: what it reports, and that the caller never waits.
class tst_THistorico : public QObject
{
    Q_OBJECT

    static TRegistroHistorico registro(int minuto)
    {
        // The minute only moves Hora on from 06:00 UTC, so registro(0) and registro(1) are two
        // moments of one base date with the same sector row.
        TRegistroHistorico r;
        r.Hora = QDateTime(QDate(2026, 3, 2), QTime(6, 0), QTimeZone::utc()).addSecs(60 * minuto);
        r.DataBase = TDataHora::deData(r.Hora.date());
        r.Setores.push_back({ QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("6") });
        return r;
    }

private slots:
    void anUnwritablePathWarnsNamingIt()
    {
        QTemporaryDir pasta;
        QFile bloqueio(pasta.filePath(QStringLiteral("x")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        // x is a plain file, so x/historico.db has no folder to be created in; unlike a missing
        // permission, this stops root too.
        const QString arquivo = pasta.filePath(QStringLiteral("x/historico.db"));
        THistorico historico(arquivo, 400);
        QSignalSpy avisos(&historico, &THistorico::aviso);
        QSignalSpy processados(&historico, &THistorico::processado);
        historico.registrar(registro(0));
        QTRY_COMPARE(processados.size(), 1);
        QCOMPARE(processados[0][0].toBool(), false);
        QCOMPARE(avisos.size(), 1);
        const QString texto = avisos[0][0].toString();
        QVERIFY2(texto.contains(arquivo) && texto.contains(QStringLiteral("Histórico")), qPrintable(texto));
    }

    void aCorruptFileWarnsAndTheNextRefreshIsKept()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("historico.db"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10000, 'x'));
        // Closing flushes the bytes, so THistorico finds the damaged file and not an empty one.
        f.close();
        THistorico historico(arquivo, 400);
        QSignalSpy avisos(&historico, &THistorico::aviso);
        QSignalSpy processados(&historico, &THistorico::processado);
        historico.registrar(registro(0));
        // A second record shows that the damage is dealt with once: both are kept, with one
        // warning and one .corrompido- file.
        historico.registrar(registro(1));
        QTRY_COMPARE(processados.size(), 2);
        QCOMPARE(processados[0][0].toBool(), true);
        QCOMPARE(processados[1][0].toBool(), true);
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos[0][0].toString().contains(QStringLiteral(".corrompido-")), qPrintable(avisos[0][0].toString()));
        QDir d(pasta.path());
        QCOMPARE(d.entryList({ QStringLiteral("historico.db.corrompido-*") }, QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_THistorico)
#include "tst_THistorico.moc"
