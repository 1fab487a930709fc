/*
 * Turns the argument list into a TOpcoesPrograma and supplies the help text. Parsing goes once
 * from left to right: each argument is matched against the program's own options first, then
 * against a table of Qt's, and is refused if neither knows it. Rules about combinations and the
 * trace folder wait until the loop has ended, so the order of the options does not matter to them.
 * An error comes back as text, and an empty optional means success.
 */
#include "TOpcoesPrograma.h"

#include "settings/TTextosConfiguracoes.h"

#include <QDir>
#include <QFileInfo>

namespace {
/// Qt's standard options (QGuiApplication, QApplication, the xcb platform) and whether each takes a
/// value. QApplication takes them out of the arguments itself; here they only have to be let pass.
struct TOpcaoQt
{
    // Without leading dashes: argumentosDeQt() strips one or two before it compares.
    const char* nome;
    bool valor;
};
constexpr TOpcaoQt opcoesQt[] = {
    { "platform", true },
    { "platformpluginpath", true },
    { "platformtheme", true },
    { "plugin", true },
    { "qwindowgeometry", true },
    { "qwindowicon", true },
    { "qwindowtitle", true },
    { "session", true },
    { "style", true },
    { "stylesheet", true },
    { "display", true },
    { "geometry", true },
    { "title", true },
    { "name", true },
    { "visual", true },
    { "dialogs", true },
    { "fontengine", true },
    { "reverse", false },
    { "widgetcount", false },
    { "nograb", false },
    { "dograb", false },
    { "sync", false },
    { "testability", false },
};

/// How many arguments a Qt option at `a` takes up (itself and its value), 0 when `a` is none.
int argumentosDeQt(const QString& a)
{
    // Accepted only with its value attached, so it takes up one argument.
    if (a.startsWith(QLatin1String("-qmljsdebugger=")) || a.startsWith(QLatin1String("--qmljsdebugger=")))
        return 1;
    // A view into `a`, so stripping the dashes copies nothing. A lone "-" leaves an empty name,
    // which matches no entry and ends as 0.
    QStringView nome(a);
    if (nome.startsWith(u"--"))
        nome = nome.mid(2);
    else if (nome.startsWith(u'-'))
        nome = nome.mid(1);
    else
        return 0;
    // -1 when there is no equals sign; only options that take a value may carry one.
    const qsizetype igual = nome.indexOf(u'=');
    for (const TOpcaoQt& o : opcoesQt) {
        // For "-platform=offscreen" the sign is at 8, the first 8 characters match "platform", and
        // the value is in the same argument. "-reverse=1" matches neither test and is refused.
        if (igual >= 0 && o.valor && nome.left(igual) == QLatin1String(o.nome))
            return 1;
        // Whole names are compared, so "stylesheet" is not taken for "style". "-platform" gives 2,
        // for itself and the value after it; "-sync" gives 1.
        if (nome == QLatin1String(o.nome))
            return o.valor ? 2 : 1;
    }
    return 0;
}
} // namespace

// Fills `opcoes` as it goes, so after an error it holds whatever was parsed before; use it only
// when no text came back. When an option that takes a value is repeated, the last one wins.
std::optional<QString> TOpcoesPrograma::interpretar(
    const QStringList& argumentos, const QString& pastaPrograma, TOpcoesPrograma& opcoes)
{
    opcoes.pastaPrograma = pastaPrograma;
    // The default is set before the loop, so that --config can replace it.
    opcoes.arquivoConfiguracao = pastaPrograma + QStringLiteral("/Varquelin.ini");
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read it
        // again as an option. The value is taken as it stands, even when it begins with a dash or
        // is empty; a branch that cares has to test for that.
        auto valor = [&](QString& destino) -> std::optional<QString> {
            if (i + 1 >= argumentos.size())
                return QStringLiteral("%1 needs a value").arg(a);
            destino = argumentos[++i];
            return std::nullopt;
        };
        // Only a flag: parsing goes on, so a wrong argument after it still returns an error.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            opcoes.ajuda = true;
        } else if (a == QLatin1String("--config")) {
            QString arquivo;
            if (auto erro = valor(arquivo))
                return erro;
            // Made absolute against the current folder now, so a later change of folder does not
            // alter which file is meant.
            opcoes.arquivoConfiguracao = QFileInfo(arquivo).absoluteFilePath();
        } else if (a == QLatin1String("--historico")) {
            QString arquivo;
            if (auto erro = valor(arquivo))
                return erro;
            // An empty FILE still fills the optional. That keeps "no history" apart from an option
            // that was not given, which leaves the optional without a value.
            opcoes.arquivoHistorico = arquivo.isEmpty() ? QString() : QFileInfo(arquivo).absoluteFilePath();
        } else if (a == QLatin1String("--export")) {
            if (auto erro = valor(opcoes.pastaExportacao))
                return erro;
            // An empty folder has to be refused here, because the checks below read an empty
            // pastaExportacao as no --export at all.
            if (opcoes.pastaExportacao.isEmpty())
                return QStringLiteral("--export needs a folder");
        } else if (a == QLatin1String("--serve")) {
            opcoes.servir = true;
        } else if (a == QLatin1String("--kiosk")) {
            opcoes.quiosque = true;
        } else if (a == QLatin1String("--check")) {
            opcoes.verificar = true;
        } else if (a == QLatin1String("--settings-markdown")) {
            opcoes.documento = TDocumento::Markdown;
        } else if (a == QLatin1String("--settings-man")) {
            opcoes.documento = TDocumento::Manual;
        } else if (a == QLatin1String("--comparar-consultas")) {
            opcoes.compararConsultas = true;
        } else if (const int qt = argumentosDeQt(a); qt > 0) {
            // With three arguments and "-platform" as the last, 2 + 2 is more than 3 and its value
            // is missing. As the second, 1 + 2 just fits.
            if (i + qt > argumentos.size())
                return QStringLiteral("%1 needs a value").arg(a);
            // The loop's own step passes the option itself, so only its value is skipped here: 1
            // for a separate value, otherwise 0.
            i += qt - 1;
        } else {
            return QStringLiteral("unknown argument: %1").arg(a);
        }
    }
    // Each mode counts as 1, so --serve with --check adds up to 2 and is refused. A sum of 0 is
    // the window.
    if (int(opcoes.servir) + int(opcoes.verificar) + int(!opcoes.pastaExportacao.isEmpty()) > 1)
        return QStringLiteral("--export, --serve and --check exclude each other");
    if (opcoes.quiosque && (opcoes.servir || opcoes.verificar || !opcoes.pastaExportacao.isEmpty()))
        return QStringLiteral("--kiosk is for the window: not with --export, --serve or --check");
    if (opcoes.compararConsultas && !opcoes.verificar)
        return QStringLiteral("--comparar-consultas goes with --check");
    opcoes.pastaTrace = QFileInfo(opcoes.arquivoConfiguracao).absolutePath();
    return std::nullopt;
}

QString TOpcoesPrograma::textoAjuda()
{
    // Only the command line's part is written by hand, so a new option needs its lines here as
    // well as its branch in interpretar(). The settings' part is appended from
    // TTextosConfiguracoes.
    return QStringLiteral("Usage: varquelin [--config FILE] [--historico FILE] [--kiosk | --export DIR | --serve | "
                          "--check [--comparar-consultas]]\n"
                          "\n"
                          "Shop-floor dashboard: pending pairs per sector, exit date, program and sole.\n"
                          "\n"
                          "  --config FILE  read the settings from FILE instead of Varquelin.ini beside the\n"
                          "                 executable; the trace folder SQL is then made beside FILE\n"
                          "  --historico FILE\n"
                          "                 keep the history of good refreshes in FILE instead of the\n"
                          "                 settings' HISTORICO (an empty FILE: no history)\n"
                          "  --kiosk        the window is the screen's only program: a close request\n"
                          "                 (Alt+F4, a window manager's close button) is ignored and\n"
                          "                 logged; only SIGTERM or SIGINT ends it (the units pass it)\n"
                          "  --export DIR   no window: run one refresh and write every sector's page to\n"
                          "                 DIR/NN-SECTOR.csv and DIR/NN-SECTOR.png (1600x900); errors go to\n"
                          "                 stderr and the exit status is non-zero on any failure\n"
                          "  --serve        no window: start-up, refresh cycle and the built-in web server\n"
                          "                 ([WEB] PORTA and ENDERECO in the settings); runs until stopped\n"
                          "  --check        check the deployment (settings, client library, password list,\n"
                          "                 connection, tables, one full refresh), one line per check;\n"
                          "                 exit status 0 when none failed, 1 otherwise\n"
                          "  --comparar-consultas\n"
                          "                 with --check: also run the main statement in both forms\n"
                          "                 (the default and CONSULTA=RAPIDA), compare their rows and\n"
                          "                 times, and say which to choose; fails when the rows differ\n"
                          "  -h, --help     show this help\n"
                          "\n"
                          "Qt's standard options are accepted too, in every mode (for example\n"
                          "-platform offscreen); --export, --serve and --check need no display.\n"
                          "SIGTERM and SIGINT close the window (with --kiosk too) or stop --serve, exit\n"
                          "status 0; they interrupt --export, which then exits with 128 + the signal and\n"
                          "leaves no unfinished file. Settings that leave --serve's web server off end it\n"
                          "with status 78 (a refused configuration); a wrong command line exits with 2.\n"
                          "\n"
                          "The database client library (libfbclient.so.2) and the password list\n"
                          "(Varquelin.senhas) are read from the executable's folder.\n"
                          "\n")
        + TTextosConfiguracoes::ajuda();
}
