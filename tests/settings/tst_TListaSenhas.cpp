#include "settings/TErro.h"
#include "settings/TListaSenhas.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_TListaSenhas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

    QString escrever(const QByteArray& conteudo, QFileDevice::Permissions permissoes)
    {
        const QString caminho = m_pasta.filePath(QStringLiteral("Varquelin.senhas"));
        QFile::remove(caminho);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        f.close();
        f.setPermissions(permissoes);
        return caminho;
    }

    static constexpr QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

private slots:
    void choosesEntry_data()
    {
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("1") << 1 << "um";
        QTest::newRow("2") << 2 << "dois;=com igual";
        QTest::newRow("3") << 3 << " tres ";
        QTest::newRow("4") << 4 << "quatro";
        QTest::newRow("0 chooses none") << 0 << "";
        QTest::newRow("5 chooses none") << 5 << "";
        QTest::newRow("-1 chooses none") << -1 << "";
    }

    void choosesEntry()
    {
        QFETCH(int, chave);
        QFETCH(QString, esperada);
        const QString arquivo = escrever("1=um\r\n2=dois;=com igual\n3= tres \n4=quatro\n", soDono);
        QCOMPARE(TListaSenhas::SenhaDaChave(chave, arquivo), esperada);
    }

    void noEntryChosenNeedsNoFile()
    {
        QCOMPARE(TListaSenhas::SenhaDaChave(-1, QStringLiteral("/nonexistent/Varquelin.senhas")), QString());
        // Not even a file others may read is looked at when no entry is chosen.
        const QString arquivo = escrever("1=um\n", soDono | QFileDevice::ReadOther);
        QCOMPARE(TListaSenhas::SenhaDaChave(0, arquivo), QString());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("permissoes");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("missing") << false << int(soDono) << 1 << "não existe";
        QTest::newRow("group may read") << true << int(soDono | QFileDevice::ReadGroup) << 1 << "chmod 600";
        QTest::newRow("others may read") << true << int(soDono | QFileDevice::ReadOther) << 1 << "chmod 600";
        QTest::newRow("entry absent") << true << int(soDono) << 3 << "não tem a entrada 3";
    }

    void refusedFiles()
    {
        QFETCH(bool, existe);
        QFETCH(int, permissoes);
        QFETCH(int, chave);
        QFETCH(QString, trecho);
        QString arquivo = escrever("1=segredo-um\n", QFileDevice::Permissions(permissoes));
        if (!existe) {
            QFile::remove(arquivo);
            arquivo += QStringLiteral(".nada");
        }
        try {
            TListaSenhas::SenhaDaChave(chave, arquivo);
            QFAIL("no error");
        } catch (const TErro& e) {
            QVERIFY2(e.texto().contains(arquivo), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(trecho), qPrintable(e.texto()));
            QVERIFY2(!e.texto().contains(QStringLiteral("segredo")), "the error must not show a password");
        }
    }
};

QTEST_GUILESS_MAIN(tst_TListaSenhas)
#include "tst_TListaSenhas.moc"
