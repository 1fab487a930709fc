/*
 * Checks how a list of arguments becomes program options or a one-line refusal, and what the help
 * text says about the settings. The lists leave out the program's name, and the program's folder
 * is passed separately, as /opt/v. An empty optional means the arguments were accepted; otherwise
 * it holds the message. Qt's own options must be passed over together with their values, so that
 * neither is refused as unknown or mistaken for one of the program's.
 */
#include "dashboard/TOpcoesPrograma.h"

#include <QtTest>

/// The command line: the program's own options among Qt's standard ones.
class tst_TOpcoesPrograma : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("erro"); // empty: accepted
        QTest::addColumn<QString>("exportacao");
        QTest::newRow("none") << QStringList() << ""
                              << "";
        QTest::newRow("export") << QStringList { "--export", "out" } << ""
                                << "out";
        // The value has to be skipped along with its option, or offscreen would be refused as an
        // unknown argument.
        QTest::newRow("-platform offscreen") << QStringList { "-platform", "offscreen" } << ""
                                             << "";
        QTest::newRow("qt option between ours") << QStringList { "--export", "out", "-platform", "offscreen" } << ""
                                                << "out";
        QTest::newRow("two dashes") << QStringList { "--platform", "offscreen", "--export", "d" } << ""
                                    << "d";
        // With the value joined by an equals sign, the option takes up one argument only, so the
        // --export after it is still read as the program's own.
        QTest::newRow("value after =") << QStringList { "-style=fusion", "--export", "d" } << ""
                                       << "d";
        // These options take no value, so each must leave the next argument alone.
        QTest::newRow("flags") << QStringList { "-reverse", "-nograb", "-sync" } << ""
                               << "";
        QTest::newRow("geometry, title, display")
            << QStringList { "-geometry", "800x600", "-title", "x", "-display", ":0" } << ""
            << "";
        // The window title takes whatever follows it. Read as the program's option, --export would
        // be refused here for lacking a folder.
        QTest::newRow("a Qt option's value is not ours") << QStringList { "-qwindowtitle", "--export" } << ""
                                                         << "";
        QTest::newRow("qt option without its value") << QStringList { "-platform" } << "-platform needs a value"
                                                     << "";
        // The message repeats the argument as typed, with its one or two dashes.
        QTest::newRow("unknown single dash") << QStringList { "-bogus" } << "unknown argument: -bogus"
                                             << "";
        QTest::newRow("unknown double dash") << QStringList { "--bogus" } << "unknown argument: --bogus"
                                             << "";
        QTest::newRow("export without folder") << QStringList { "--export" } << "--export needs a value"
                                               << "";
        QTest::newRow("comparing the statements is a check") << QStringList { "--check", "--comparar-consultas" } << ""
                                                             << "";
        QTest::newRow("comparing the statements without --check")
            << QStringList { "--comparar-consultas" } << "--comparar-consultas goes with --check"
            << "";
        QTest::newRow("a kiosk's window") << QStringList { "--kiosk", "-platform", "wayland" } << ""
                                          << "";
        // The message names all three modes that exclude a kiosk, whichever one was given.
        QTest::newRow("a kiosk has a window") << QStringList { "--serve", "--kiosk" }
                                              << "--kiosk is for the window: not with --export, --serve or --check"
                                              << "";
    }

    void arguments()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, erro);
        QFETCH(QString, exportacao);
        TOpcoesPrograma opcoes;
        const std::optional<QString> resultado
            = TOpcoesPrograma::interpretar(argumentos, QStringLiteral("/opt/v"), opcoes);
        // Acceptance becomes an empty string here, so one column serves both outcomes and a
        // failure shows the unexpected message.
        QCOMPARE(resultado.value_or(QString()), erro);
        // The options are compared only for accepted arguments; nothing is expected of them after
        // a refusal.
        if (erro.isEmpty()) {
            QCOMPARE(opcoes.pastaExportacao, exportacao);
            // No row names a settings file, so this is the default, built from the folder passed
            // in.
            QCOMPARE(opcoes.arquivoConfiguracao, QStringLiteral("/opt/v/Varquelin.ini"));
            // Searches the raw list, which holds as long as no row uses --kiosk as the value of a
            // Qt option.
            QCOMPARE(opcoes.quiosque, argumentos.contains(QStringLiteral("--kiosk")));
        }
    }

    void settingsDocuments_data()
    {
        QTest::addColumn<QString>("argumento");
        QTest::addColumn<int>("documento");
        // The enumerator travels as an int, so the type needs no registration with Qt's meta-type
        // system.
        QTest::newRow("markdown") << "--settings-markdown" << int(TOpcoesPrograma::TDocumento::Markdown);
        QTest::newRow("man") << "--settings-man" << int(TOpcoesPrograma::TDocumento::Manual);
    }

    void settingsDocuments()
    {
        QFETCH(QString, argumento);
        TOpcoesPrograma opcoes;
        // Without arguments no document is asked for. The same options object is then used again,
        // so the second call has to change the value from Nenhum.
        QCOMPARE(TOpcoesPrograma::interpretar({}, QStringLiteral("/opt/v"), opcoes), std::nullopt);
        QCOMPARE(opcoes.documento, TOpcoesPrograma::TDocumento::Nenhum);
        QCOMPARE(TOpcoesPrograma::interpretar({ argumento }, QStringLiteral("/opt/v"), opcoes), std::nullopt);
        QTEST(int(opcoes.documento), "documento");
    }

    /// The help ends with the settings, section by section, each key with its default.
    void helpListsTheSettings()
    {
        const QString ajuda = TOpcoesPrograma::textoAjuda();
        // The leading line break ties the match to the start of a line, so a mention of settings
        // within an option's description is not taken for the heading.
        const qsizetype configuracoes = ajuda.indexOf(QStringLiteral("\nSettings ("));
        QVERIFY(configuracoes > ajuda.indexOf(QStringLiteral("-h, --help")));
        const qsizetype banco = ajuda.indexOf(QStringLiteral("\n  [BANCO_DADOS]\n  PATH=ERRO\n"));
        const qsizetype config = ajuda.indexOf(QStringLiteral("\n  [CONFIG]\n"));
        const qsizetype web = ajuda.indexOf(QStringLiteral("\n  [WEB]\n"));
        // A missing section gives -1 and breaks the chain, so this checks that the three sections
        // are present as well as in order.
        QVERIFY(configuracoes < banco && banco < config && config < web);
        // The key must come after its section's heading, and the line breaks on both sides make
        // the default match whole: 30, not 300.
        QVERIFY(ajuda.indexOf(QStringLiteral("\n  TEMPO_ATUALIZACAO_CONSULTA=30\n")) > config);
        QVERIFY(ajuda.indexOf(QStringLiteral("\n  ENDERECO=127.0.0.1\n")) > web);
    }
};

QTEST_GUILESS_MAIN(tst_TOpcoesPrograma)
#include "tst_TOpcoesPrograma.moc"
