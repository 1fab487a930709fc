/*
 * Checks the table of settings keys from two sides: small settings files are read through
 * TParametros, and the documents and help text are compared with the table. The reading tests
 * build a file with arquivoCom, pass it to ler, and look at the joined values and the warnings
 * that come back. The page tests load files from the source tree and compare them with text
 * generated from the same table. Some expected texts are literals on purpose, since comparing the
 * table only with its own output would pass when both are wrong.
 */
#include "IniTemporario.h"
#include "settings/TLeitorIni.h"
#include "settings/TParametros.h"
#include "settings/TTabelaConfiguracoes.h"
#include "settings/TTextosConfiguracoes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <set>

/// The settings table against the readers it drives and the documents made from it.
class tst_TTabelaConfiguracoes : public QObject
{
    Q_OBJECT

private:
    static QString arquivoDoRepositorio(const char* caminho)
    {
        return QStringLiteral(VARQUELIN_SOURCE_DIR "/") + QLatin1String(caminho);
    }

    static QString lerTexto(const QString& caminho)
    {
        // A failed open gives a message with the path instead of the content. That message holds
        // no marker line and no key of the table, so each test that asked for the text fails.
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("(cannot read %1)").arg(caminho);
        return QString::fromUtf8(f.readAll());
    }

    struct TLido
    {
        QStringList avisos;
        QString valores;
    };

    /// Every value the settings hold, as one text, and every warning (the [WEB] ones too).
    static TLido ler(const QByteArray& conteudo)
    {
        const TParametros p = lerIniTemporario(conteudo, [](const QString& caminho) { return TParametros(caminho); });
        // The order is tied to the literal in writtenDefaultReadsAsAMissingKey, where an empty
        // value shows as two bars together. A value added, dropped or moved here has to change
        // there too. "-" stands for a HORARIO that is not set.
        const QStringList valores { p.PATH, QString::number(p.CHAVE), QString::number(p.NUM_DIAS_ANTES_DATABASE),
            QString::number(p.NUM_DIAS_APOS_DATABASE), QString::number(p.TEMPO_ATUALIZACAO),
            QString::number(p.TEMPO_ATUALIZACAO_CONSULTA), p.GRUPO_MPRIMA, p.SUBGRUPO_MPRIMA, p.TIPO_SERVICO,
            p.TERCEIROS, p.SETORES, p.APENAS_PEDIDOS_AMOSTRA, QString::number(p.MINUTOS_PAUSA),
            QString::number(p.RESUMO), QString::number(p.MINUTOS_DESLOCAMENTO),
            p.HORARIO ? p.HORARIO->texto() : QStringLiteral("-"), QString::number(p.CONSULTA_RAPIDA),
            QString::number(p.CONTRASTE_ALTO), QString::number(p.DISTANCIA), QString::number(p.POLEGADAS),
            QString::number(p.WEB.PORTA), p.WEB.ENDERECO, p.FONTE_URL, p.inicioTurno().toString(QStringLiteral("HH:mm")) };
        QStringList avisos = p.Avisos() + p.WEB.Avisos;
        if (!p.ErroFonte().isEmpty())
            avisos << p.ErroFonte();
        return { avisos, valores.join(u'|') };
    }

    static QByteArray linha(const TDefinicaoConfiguracao& d, const QString& valor)
    {
        // One arg call fills the three places in a single pass, so a "%1" inside `valor` stays as
        // it is.
        return QStringLiteral("[%1]\n%2=%3\n").arg(d.textoSecao(), d.textoChave(), valor).toUtf8();
    }

    /// A settings file holding `d` at `valor`, with the [CONFIG] section every file needs, given once.
    static QByteArray arquivoCom(const TDefinicaoConfiguracao& d, const QString& valor)
    {
        // PORTA of [WEB] at 8080 gives "[CONFIG]\n[WEB]\nPORTA=8080\n". A key of [CONFIG] gets its
        // only header from linha, which keeps the section from appearing twice.
        return (d.textoSecao() == QLatin1String("CONFIG") ? QByteArray() : QByteArray("[CONFIG]\n")) + linha(d, valor);
    }

private slots:
    void everyKeyOnceWithItsOwnMember()
    {
        std::set<QString> chaves;
        for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas()) {
            // insert reports false for a pair already in the set. The section is part of the pair,
            // so one key name may appear in two sections.
            QVERIFY2(chaves.insert(d.textoSecao() + u'/' + d.textoChave()).second, d.chave);
            // Addresses are compared, not contents: if two rows shared a `destino`, the lookup
            // could return only one of them and the other would fail here.
            QCOMPARE(&TTabelaConfiguracoes::de(d.destino), &d);
            const QString descricao = QString::fromUtf8(d.descricao);
            QVERIFY2(!descricao.isEmpty() && !descricao.contains(u'\n') && descricao.size() <= 140, d.chave);
        }
        // Every member the settings hold, [WEB] and [FONTE] included.
        QCOMPARE(chaves.size(), size_t(28));
    }

    /// The default the documents give is what a file without the key reads, and writing it changes nothing.
    void writtenDefaultReadsAsAMissingKey()
    {
        const TLido semNada = ler("[CONFIG]\n");
        QCOMPARE(semNada.avisos, QStringList());
        for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas()) {
            // Each key is written alone, so a difference from the file without keys belongs to
            // that key.
            const TLido comPadrao = ler(arquivoCom(d, d.textoPadrao()));
            QVERIFY2(comPadrao.avisos.isEmpty(), qPrintable(comPadrao.avisos.join(u'\n')));
            QVERIFY2(comPadrao.valores == semNada.valores, d.chave);
        }
        // Independently of the table: today's defaults.
        QCOMPARE(semNada.valores, QStringLiteral("ERRO|-1|0|0|0|30||||||N|5|0|10|-|0|0|0|0|0|127.0.0.1||06:00"));
    }

    /// The range the documents give is where the warnings start.
    void documentedRangeIsWhereWarningsStart()
    {
        int comFaixa = 0;
        for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas()) {
            const QString faixa = d.faixa();
            if (faixa.isEmpty())
                continue;
            ++comFaixa;
            // The pattern has no end anchor, so words may follow the two numbers. It takes digits
            // only: a range with a negative limit would fail the match.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+) to (\\d+)")).match(faixa);
            QVERIFY2(m.hasMatch(), qPrintable(faixa));
            const int minimo = m.captured(1).toInt();
            const int maximo = m.captured(2).toInt();
            for (const int dentro : { minimo, maximo }) {
                const TLido lido = ler(arquivoCom(d, QString::number(dentro)));
                QVERIFY2(lido.avisos.isEmpty(), qPrintable(d.textoChave() + u' ' + lido.avisos.join(u'\n')));
            }
            // For "0 to 1440" the values inside are 0 and 1440, and those outside are -1 and 1441.
            // Exactly one warning is accepted, and it must name the key.
            for (const int fora : { minimo - 1, maximo + 1 }) {
                const TLido lido = ler(arquivoCom(d, QString::number(fora)));
                QVERIFY2(lido.avisos.size() == 1 && lido.avisos.first().contains(d.textoChave()),
                    qPrintable(d.textoChave() + QStringLiteral(" = %1: ").arg(fora) + lido.avisos.join(u'\n')));
            }
        }
        // Rows without a range are skipped, so without this count the test would pass even if
        // every range came back empty. A key that gains or loses a range changes the number.
        QCOMPARE(comFaixa, 9);
    }

    void settingsPageIsTheTables()
    {
        const QString pagina = lerTexto(arquivoDoRepositorio("docs/settings.md"));
        const QString marca = TTextosConfiguracoes::marcaMarkdown() + QStringLiteral("\n\n");
        const qsizetype inicio = pagina.indexOf(marca);
        QVERIFY2(inicio >= 0, "docs/settings.md has no marker line above its generated part");
        // The generated part runs to the end of the page, so text added by hand below it makes the
        // comparison fail. What stands above the marker is free.
        const QString escrito = pagina.mid(inicio + marca.size());
        QVERIFY2(escrito == TTextosConfiguracoes::markdown(),
            "docs/settings.md differs from the settings table: write it again with "
            "scripts/write-settings-doc.sh build/varquelin");
        QVERIFY(escrito.contains(QStringLiteral("| CONFIG | `TEMPO_ATUALIZACAO_CONSULTA` | seconds | 30 |")));
    }

    void manualPageListsTheTablesKeys()
    {
        const QString manual = lerTexto(arquivoDoRepositorio("packaging/varquelin.1"));
        const qsizetype inicio = manual.indexOf(TTextosConfiguracoes::marcaInicioManual() + u'\n');
        const qsizetype fim = manual.indexOf(TTextosConfiguracoes::marcaFimManual() + u'\n');
        QVERIFY2(inicio >= 0 && fim > inicio, "packaging/varquelin.1 has no marked list of keys");
        // The extra 1 skips the line break after the opening marker. With the marker at 100 and 20
        // characters long, the list starts at 121 and ends just before the closing marker.
        const qsizetype depois = inicio + TTextosConfiguracoes::marcaInicioManual().size() + 1;
        QVERIFY2(manual.mid(depois, fim - depois) == TTextosConfiguracoes::manual(),
            "packaging/varquelin.1's keys differ from the settings table: put the output of "
            "build/varquelin --settings-man between its two marker lines");
        QVERIFY(manual.contains(QStringLiteral(".B MINUTOS_PAUSA=5\nminutes, 0 to 1440: ")));
    }

    /// The example file shows every key of the table in its section, no other, and values the program
    /// takes without a warning.
    void exampleFileHasEveryKey()
    {
        const QString caminho = arquivoDoRepositorio("packaging/exemplo.ini");
        const QString texto = lerTexto(caminho);
        std::map<QString, QString> exemplo;
        QString secao;
        // Under [WEB], "PORTA=8080" is stored as "WEB/PORTA" with the value "WEB". Empty lines and
        // those starting with ";" are skipped, and a key repeated in its section fails at emplace.
        for (const QString& l : texto.split(u'\n')) {
            if (l.startsWith(u'['))
                secao = l.mid(1, l.indexOf(u']') - 1);
            else if (!l.isEmpty() && !l.startsWith(u';'))
                QVERIFY2(exemplo.emplace(secao + u'/' + l.left(l.indexOf(u'=')), secao).second, qPrintable(l));
        }
        // Built in the same shape as `exemplo`, so one comparison finds both a key missing from
        // the file and a key the table does not have.
        std::map<QString, QString> tabela;
        for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas())
            tabela.emplace(d.textoSecao() + u'/' + d.textoChave(), d.textoSecao());
        QCOMPARE(exemplo, tabela);
        const TLido lido = ler(texto.toUtf8());
        QVERIFY2(lido.avisos.isEmpty(), qPrintable(lido.avisos.join(u'\n')));
    }

    void helpListsEveryKeyWithItsDefault()
    {
        const QString ajuda = TTextosConfiguracoes::ajuda();
        for (const QString& l : ajuda.split(u'\n'))
            QVERIFY2(l.size() <= 80, qPrintable(l));
        for (const char* esperado : { "  [BANCO_DADOS]\n  PATH=ERRO\n", "  TEMPO_ATUALIZACAO_CONSULTA=30\n",
                 "  MINUTOS_PAUSA=5\n      minutes, 0 to 1440: ", "  [WEB]\n  PORTA=\n      port, 0 to 65535: ",
                 "  ENDERECO=127.0.0.1\n" })
            QVERIFY2(ajuda.contains(QLatin1String(esperado)), esperado);
        // The line breaks on both sides make the whole line match: a default that is only the
        // beginning of the printed value is not accepted.
        for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas())
            QVERIFY2(ajuda.contains(QStringLiteral("\n  %1=%2\n").arg(d.textoChave(), d.textoPadrao())), d.chave);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_TTabelaConfiguracoes)
#include "tst_TTabelaConfiguracoes.moc"
