/*
 * Plays short scripts of key presses against TPausaRotacao and checks the move asked for, whether
 * the page is held, when the hold ends and which digits are still pending. Time is a plain number
 * passed with each call, so a week's hold is tested without waiting. keys_data lists the scripts,
 * pressionar plays one in order on a fresh object, and keys then reads the state at a moment of
 * its own, which may lie after the last key. One more test covers the pause that applies when none
 * is set.
 */
#include "dashboard/TPausaRotacao.h"

#include <QtTest>

using Movimento = TPedidoRotacao::Movimento;
// Lets the enum be a column type: addColumn and QFETCH carry values through Qt's meta-type system.
Q_DECLARE_METATYPE(Movimento)

/// The hold as a table: a row is the keys pressed, each at its moment ("Direita@1000", a digit as "7@1000",
/// "Segurar@1000" for the owner's hold after a jump), the moment the state is read, and what is expected then.
class tst_TPausaRotacao : public QObject
{
    Q_OBJECT

    static constexpr qint64 cincoMinutos = 5 * 60 * 1000;

    /// Presses the keys of `roteiro` and returns the move the last one asked for.
    static TPedidoRotacao pressionar(TPausaRotacao& pausa, const QString& roteiro)
    {
        // Names a script may use for keys that carry no digit. Digits and Segurar are handled
        // apart below, because they need a value or are not keys.
        static const QHash<QString, TTecla> nomes { { QStringLiteral("Espaco"), TTecla::Espaco },
            { QStringLiteral("Direita"), TTecla::Direita }, { QStringLiteral("Esquerda"), TTecla::Esquerda },
            { QStringLiteral("Baixo"), TTecla::Baixo }, { QStringLiteral("Cima"), TTecla::Cima },
            { QStringLiteral("Enter"), TTecla::Enter }, { QStringLiteral("Inicio"), TTecla::Inicio } };
        // Stays as constructed when the script holds no key; keys compares whatever is left here
        // with the row's movimento and codigo.
        TPedidoRotacao ultimo;
        for (const QString& passo : roteiro.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList partes = passo.split(u'@');
            // The size is tested first, so partes[1] is read only when there is one; toLongLong
            // then clears ok for a moment that is not a number.
            bool ok = partes.size() == 2;
            const qint64 ms = ok ? partes[1].toLongLong(&ok) : 0;
            if (!ok)
                qFatal("bad step %s", qPrintable(passo));
            const QString nome = partes[0];
            // A hold by the owner is not a key and returns no move, so ultimo keeps the request
            // before it: "1@0 Enter@100 Segurar@100" still reports the jump to sector "1".
            if (nome == QLatin1String("Segurar")) {
                pausa.segurar(ms);
                continue;
            }
            if (nome.size() == 1 && nome[0].isDigit())
                ultimo = pausa.tecla(TTecla::Digito, ms, nome[0].digitValue());
            else if (nomes.contains(nome))
                ultimo = pausa.tecla(nomes.value(nome), ms);
            else
                qFatal("unknown key %s", qPrintable(nome));
        }
        return ultimo;
    }

private slots:
    void keys_data()
    {
        // Values must have exactly the column's type, hence the LL on the literals: Qt Test does
        // not convert an int to qint64.
        QTest::addColumn<qint64>("msPausa");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<qint64>("lidoEm");
        QTest::addColumn<Movimento>("movimento");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("segurando");
        // -1 stands for no end, both when nothing is held and when a pause of 0 holds without
        // limit; segurando tells the two apart.
        QTest::addColumn<qint64>("fimMs");
        QTest::addColumn<QString>("digitos");

        const qint64 p = cincoMinutos;
        // Space
        QTest::newRow("space holds") << p << "Espaco@1000" << 1000LL << Movimento::Nenhum << "" << true << 1000 + p
                                     << "";
        QTest::newRow("space again releases")
            << p << "Espaco@1000 Espaco@2000" << 2000LL << Movimento::Nenhum << "" << false << -1LL << "";
        QTest::newRow("space a moment before the end still releases")
            << p << "Espaco@0 Espaco@299999" << 299999LL << Movimento::Nenhum << "" << false << -1LL << "";
        // The end itself no longer counts as held: a hold from 0 ends at 300000, so Space at that
        // moment starts a new one, up to 600000. One millisecond earlier, in the row above, it
        // releases.
        QTest::newRow("space after the hold ran out holds again")
            << p << "Espaco@0 Espaco@300000" << 300000LL << Movimento::Nenhum << "" << true << 600000LL << "";
        QTest::newRow("space releases a hold made by an arrow")
            << p << "Direita@0 Espaco@5000" << 5000LL << Movimento::Nenhum << "" << false << -1LL << "";

        // Arrows move and hold
        QTest::newRow("right: next screenful")
            << p << "Direita@500" << 500LL << Movimento::TelaSeguinte << "" << true << 500 + p << "";
        QTest::newRow("left: previous screenful")
            << p << "Esquerda@500" << 500LL << Movimento::TelaAnterior << "" << true << 500 + p << "";
        QTest::newRow("down: next sector")
            << p << "Baixo@500" << 500LL << Movimento::SetorSeguinte << "" << true << 500 + p << "";
        QTest::newRow("up: previous sector")
            << p << "Cima@500" << 500LL << Movimento::SetorAnterior << "" << true << 500 + p << "";
        QTest::newRow("an arrow while held moves and keeps the hold")
            << p << "Espaco@0 Direita@1000" << 1000LL << Movimento::TelaSeguinte << "" << true << 1000 + p << "";
        // Read at 400000, past the first end of 300000, yet still held: Baixo at 200000 moved the
        // end to 500000.
        QTest::newRow("the pause counts from the last key")
            << p << "Espaco@0 Baixo@200000" << 400000LL << Movimento::SetorSeguinte << "" << true << 500000LL << "";

        // The hold ends by itself
        QTest::newRow("held a moment before the pause ends")
            << p << "Direita@0" << p - 1 << Movimento::TelaSeguinte << "" << true << p << "";
        // No key comes after the end, so fimMs still gives the old value although segurando is
        // already false.
        QTest::newRow("released when the pause ends")
            << p << "Direita@0" << p << Movimento::TelaSeguinte << "" << false << p << "";
        QTest::newRow("a short pause, as tests set it")
            << 50LL << "Espaco@1000" << 1050LL << Movimento::Nenhum << "" << false << 1050LL << "";
        QTest::newRow("0: held a week later")
            << 0LL << "Direita@0" << 7 * 24 * 3600 * 1000LL << Movimento::TelaSeguinte << "" << true << -1LL << "";
        QTest::newRow("0: space still releases")
            << 0LL << "Direita@0 Espaco@10" << 10LL << Movimento::Nenhum << "" << false << -1LL << "";

        // Home
        QTest::newRow("home releases") << p << "Direita@0 Inicio@1000" << 1000LL << Movimento::Nenhum << "" << false
                                       << -1LL << "";
        QTest::newRow("home without a hold changes nothing")
            << p << "Inicio@0" << 0LL << Movimento::Nenhum << "" << false << -1LL << "";
        QTest::newRow("home forgets typed digits")
            << p << "4@0 Inicio@100 Enter@200" << 200LL << Movimento::Nenhum << "" << false << -1LL << "";

        // Digits and Enter
        QTest::newRow("digits then enter jump")
            << p << "1@0 2@1000 Enter@2000" << 2000LL << Movimento::IrParaSetor << "12" << false << -1LL << "";
        QTest::newRow("leading zero kept as typed")
            << p << "0@0 7@100 Enter@200" << 200LL << Movimento::IrParaSetor << "07" << false << -1LL << "";
        // The 3 s run from the latest key, not from the first digit: the gaps are 3000 and 3000,
        // so "12" survives a total of 6000 ms.
        QTest::newRow("digits exactly 3 s apart still count")
            << p << "1@0 2@3000 Enter@6000" << 6000LL << Movimento::IrParaSetor << "12" << false << -1LL << "";
        // The gap of 3001 ms drops the "1"; Enter comes 999 ms after the "2" and finds only that.
        QTest::newRow("a digit more than 3 s later starts again")
            << p << "1@0 2@3001 Enter@4000" << 4000LL << Movimento::IrParaSetor << "2" << false << -1LL << "";
        QTest::newRow("enter more than 3 s after the last digit does nothing")
            << p << "1@0 Enter@3001" << 3001LL << Movimento::Nenhum << "" << false << -1LL << "";
        QTest::newRow("enter without digits does nothing")
            << p << "Enter@0" << 0LL << Movimento::Nenhum << "" << false << -1LL << "";
        QTest::newRow("a second enter does not jump again")
            << p << "1@0 Enter@100 Enter@200" << 200LL << Movimento::Nenhum << "" << false << -1LL << "";
        // Enter alone only asks for the jump and leaves the page unheld, as the rows above show;
        // the hold starts with the owner's call, once the code has proved to exist.
        QTest::newRow("the owner holds once the sector is found")
            << p << "1@0 Enter@100 Segurar@100" << 100LL << Movimento::IrParaSetor << "1" << true << 100 + p << "";
        QTest::newRow("digits alone do not hold")
            << p << "4@0" << 0LL << Movimento::Nenhum << "" << false << -1LL << "4";
        QTest::newRow("typed digits are forgotten after 3 s")
            << p << "4@0" << 3001LL << Movimento::Nenhum << "" << false << -1LL << "";
        QTest::newRow("a digit while held keeps the hold for a whole pause")
            << p << "Espaco@0 4@100000" << 100000LL << Movimento::Nenhum << "" << true << 100000 + p << "4";
        QTest::newRow("enter while held keeps the hold for a whole pause")
            << p << "Espaco@0 Enter@100000" << 100000LL << Movimento::Nenhum << "" << true << 100000 + p << "";
        // The key finds the hold already over and clears it, so fimMs is -1 here and not the old
        // 300000. The digit itself is kept.
        QTest::newRow("a digit after the hold ran out does not bring it back")
            << p << "Espaco@0 5@300000" << 300000LL << Movimento::Nenhum << "" << false << -1LL << "5";
        // Enter finds no digits left and moves nothing, but as a key pressed during the hold it
        // still pushes the end on, from 500 + p to 1000 + p.
        QTest::newRow("an arrow forgets typed digits")
            << p << "1@0 Direita@500 Enter@1000" << 1000LL << Movimento::Nenhum << "" << true << 1000 + p << "";
        QTest::newRow("space forgets typed digits")
            << p << "1@0 Espaco@500" << 500LL << Movimento::Nenhum << "" << true << 500 + p << "";
    }

    void keys()
    {
        QFETCH(qint64, msPausa);
        QFETCH(QString, roteiro);
        QFETCH(qint64, lidoEm);
        QFETCH(Movimento, movimento);
        QFETCH(QString, codigo);
        QFETCH(bool, segurando);
        QFETCH(qint64, fimMs);
        QFETCH(QString, digitos);

        TPausaRotacao pausa;
        pausa.definirDuracao(msPausa);
        const TPedidoRotacao pedido = pressionar(pausa, roteiro);
        QCOMPARE(pedido.movimento, movimento);
        QCOMPARE(pedido.codigo, codigo);
        // Read after the script has ended: lidoEm decides whether the hold and the digits have run
        // out by then, without another key.
        QCOMPARE(pausa.segurando(lidoEm), segurando);
        QCOMPARE(pausa.fimMs(), fimMs);
        QCOMPARE(pausa.digitos(lidoEm), digitos);
    }

    void theDefaultPauseIsFiveMinutes()
    {
        // definirDuracao is left out on purpose here; a hold from 1000 must then end at 301000.
        TPausaRotacao pausa;
        pausa.tecla(TTecla::Espaco, 1000);
        QCOMPARE(pausa.fimMs(), 1000 + cincoMinutos);
    }
};

QTEST_GUILESS_MAIN(tst_TPausaRotacao)
#include "tst_TPausaRotacao.moc"
