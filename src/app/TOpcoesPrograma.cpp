/*
 * Turns the argument list into a filled set of options and holds the usage text. Parsing writes
 * the defaults first and then walks the arguments from left to right, so a repeated option that
 * takes a value keeps the last one given. The result is an error text, or nullopt when the
 * arguments were accepted; after an error the options may be partly filled. What depends on more
 * than one argument is settled after the loop, where their order no longer matters.
 */
#include "TOpcoesPrograma.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> TOpcoesPrograma::interpretar(const QStringList& argumentos, const QString& pastaPrograma,
                                                    TOpcoesPrograma& opcoes)
{
    opcoes.pastaPrograma = pastaPrograma;
    opcoes.arquivoConfiguracao = pastaPrograma + QStringLiteral("/Varquelin.ini");
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // Takes the argument after the current one and advances the loop's own index, so that the
        // value is not read again as an option. Whatever follows is taken as it is: "--config
        // --serve" names a file called "--serve".
        auto valor = [&](QString& destino) -> std::optional<QString> {
            if (i + 1 >= argumentos.size())
                return QStringLiteral("%1 needs a value").arg(a);
            destino = argumentos[++i];
            return std::nullopt;
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            // Parsing goes on after this, so an unknown argument later in the list still ends in
            // an error.
            opcoes.ajuda = true;
        } else if (a == QLatin1String("--config")) {
            QString arquivo;
            if (auto erro = valor(arquivo))
                return erro;
            // Made absolute against the current working directory, so a later change of directory
            // does not alter which file is meant.
            opcoes.arquivoConfiguracao = QFileInfo(arquivo).absoluteFilePath();
        } else if (a == QLatin1String("--export")) {
            if (auto erro = valor(opcoes.pastaExportacao))
                return erro;
            // An empty folder means "no export" in the check after the loop, so it cannot be
            // accepted as a value here.
            if (opcoes.pastaExportacao.isEmpty())
                return QStringLiteral("--export needs a folder");
        } else if (a == QLatin1String("--serve")) {
            opcoes.servir = true;
        } else if (a == QLatin1String("--check")) {
            opcoes.verificar = true;
        } else {
            return QStringLiteral("unknown argument: %1").arg(a);
        }
    }
    // Each mode counts as 0 or 1: "--serve --check" gives 1 + 1 + 0 = 2 and is refused, while
    // "--serve" given twice still counts 1.
    if (int(opcoes.servir) + int(opcoes.verificar) + int(!opcoes.pastaExportacao.isEmpty()) > 1)
        return QStringLiteral("--export, --serve and --check exclude each other");
    opcoes.pastaTrace = QFileInfo(opcoes.arquivoConfiguracao).absolutePath();
    return std::nullopt;
}

QString TOpcoesPrograma::textoAjuda()
{
    return QStringLiteral(
        "Usage: varquelin [--config FILE] [--export DIR | --serve | --check]\n"
        "\n"
        "Shop-floor dashboard: pending pairs per sector, exit date, program and sole.\n"
        "\n"
        "  --config FILE  read the settings from FILE instead of Varquelin.ini beside the\n"
        "                 executable; the trace folder SQL is then made beside FILE\n"
        "  --export DIR   no window: run one refresh and write every sector's page to\n"
        "                 DIR/NN-SECTOR.csv and DIR/NN-SECTOR.png (1600x900); errors go to\n"
        "                 stderr and the exit status is non-zero on any failure\n"
        "  --serve        no window: start-up, refresh cycle and the built-in web server\n"
        "                 ([WEB] PORTA and ENDERECO in the settings); runs until stopped\n"
        "  --check        check the deployment (settings, client library, password list,\n"
        "                 connection, tables, one full refresh), one line per check;\n"
        "                 exit status 0 when none failed, 1 otherwise\n"
        "  -h, --help     show this help\n"
        "\n"
        "The database client library (libfbclient.so.2) and the password list\n"
        "(Varquelin.senhas) are read from the executable's folder.\n");
}
