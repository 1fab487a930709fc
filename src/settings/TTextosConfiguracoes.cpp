/*
 * Walks the settings table and renders it three times: as wrapped plain text for the help, as a
 * Markdown table and as troff for the manual page. The renderings share the wording of type and
 * range through tipoEFaixa() and differ in their escaping. The marker functions return the lines
 * that set off the generated part in a document; markdown() and manual() do not include them, so
 * whoever assembles the document has to add them.
 */
#include "TTextosConfiguracoes.h"

#include "settings/TTabelaConfiguracoes.h"

#include <QStringList>

namespace {
/// `texto` in lines of at most `largura` characters (a longer word stands alone), each after `recuo`.
QString quebrar(const QString& texto, const QString& recuo, int largura)
{
    QString saida;
    QString linha;
    // Splitting without empty parts makes a run of spaces count as one, and an empty text yields
    // no line at all.
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the new word. With an indent of 6 and a width of 80, a line of
        // 70 characters still takes a 3-letter word (6+70+1+3 = 80), but a 4-letter one starts a
        // new line. The test for an empty line lets an overlong word through instead of writing a
        // blank line before it.
        if (!linha.isEmpty() && recuo.size() + linha.size() + 1 + palavra.size() > largura) {
            saida += recuo + linha + QLatin1Char('\n');
            linha.clear();
        }
        linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    // The loop writes a line when the next word overflows it, so the last one is still pending
    // here.
    if (!linha.isEmpty())
        saida += recuo + linha + QLatin1Char('\n');
    return saida;
}

QString tipoEFaixa(const TDefinicaoConfiguracao& d)
{
    const QString faixa = d.faixa();
    return faixa.isEmpty() ? d.nomeTipo() : d.nomeTipo() + QStringLiteral(", ") + faixa;
}

/// Text for a troff line: a minus sign is "\-", and a line may not start with a control character.
QString troff(QString texto)
{
    // The backslash has to be replaced first: done second, it would also hit the one in "\-" and
    // turn it into "\e-".
    texto.replace(QLatin1Char('\\'), QLatin1String("\\e")).replace(QLatin1Char('-'), QLatin1String("\\-"));
    // "\&" prints nothing, but it keeps the dot or apostrophe from being the first character,
    // where troff would read a request.
    if (texto.startsWith(QLatin1Char('.')) || texto.startsWith(QLatin1Char('\'')))
        texto.prepend(QLatin1String("\\&"));
    return texto;
}
} // namespace

QString TTextosConfiguracoes::ajuda()
{
    QString texto = QStringLiteral("Settings (KEY=default; a key not in the file takes its default):\n");
    QString secao;
    for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas()) {
        // secao starts empty and remembers the section last written, so a heading appears at each
        // change of section.
        if (d.textoSecao() != secao) {
            secao = d.textoSecao();
            texto += QStringLiteral("  [%1]\n").arg(secao);
        }
        texto += QStringLiteral("  %1=%2\n").arg(d.textoChave(), d.textoPadrao());
        texto += quebrar(
            tipoEFaixa(d) + QStringLiteral(": ") + QString::fromUtf8(d.descricao), QStringLiteral("      "), 80);
    }
    return texto;
}

QString TTextosConfiguracoes::marcaMarkdown()
{
    return QStringLiteral("<!-- generated table below -->");
}

QString TTextosConfiguracoes::markdown()
{
    QString texto = QStringLiteral(
        "## Settings keys\n"
        "\n"
        "<!-- Written by scripts/write-settings-doc.sh (varquelin --settings-markdown) from "
        "src/settings/TTabelaConfiguracoes.cpp: change the table there, then write this part again. -->\n"
        "\n"
        "Every key of the settings file (`Varquelin.ini` beside the executable, or the file that `--config` "
        "names). A key that is not in the file takes its default; a value outside its range is kept within it, "
        "with a warning.\n"
        "\n"
        "| Section | Key | Type | Default | Range | Meaning |\n"
        "|---|---|---|---|---|---|\n");
    for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas()) {
        // An empty default is spelled out as a word, since a blank cell would look like a missing
        // value.
        const QString padrao = d.textoPadrao().isEmpty() ? QStringLiteral("empty")
            : d.numero()                                 ? d.textoPadrao()
                                                         : QStringLiteral("`%1`").arg(d.textoPadrao());
        // All values go into one arg() call, which fills the places in a single pass, so a "%1"
        // inside a description stays text. A bare "|" would end the table cell early, hence the
        // backslash before it.
        texto += QStringLiteral("| %1 | `%2` | %3 | %4 | %5 | %6 |\n")
                     .arg(d.textoSecao(), d.textoChave(), d.nomeTipo(), padrao, d.faixa(),
                         QString::fromUtf8(d.descricao).replace(QLatin1Char('|'), QLatin1String("\\|")));
    }
    return texto;
}

QString TTextosConfiguracoes::marcaInicioManual()
{
    return QStringLiteral(".\\\" The keys, as varquelin --settings-man writes them from the settings table:");
}

QString TTextosConfiguracoes::marcaFimManual()
{
    return QStringLiteral(".\\\" End of the keys.");
}

QString TTextosConfiguracoes::manual()
{
    QString texto;
    QString secao;
    for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas()) {
        if (d.textoSecao() != secao) {
            secao = d.textoSecao();
            texto += QStringLiteral(".SS [%1]\n").arg(secao);
        }
        // Key and default are escaped as one string: CHAVE with the default text -1 becomes
        // CHAVE=\-1.
        texto += QStringLiteral(".TP\n.B %1\n").arg(troff(d.textoChave() + QLatin1Char('=') + d.textoPadrao()));
        texto += troff(tipoEFaixa(d) + QStringLiteral(": ") + QString::fromUtf8(d.descricao)) + QLatin1Char('\n');
    }
    return texto;
}
