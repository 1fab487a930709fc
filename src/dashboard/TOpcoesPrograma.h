#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// What the command line says, and the folders derived from it.
struct TOpcoesPrograma
{
    /// The settings file: "Varquelin.ini" beside the executable unless --config names another.
    QString arquivoConfiguracao;
    /// The executable's folder: the database client library and the password list live there.
    QString pastaPrograma;
    /// The folder in which the trace folder "SQL" is made: beside the settings file.
    QString pastaTrace;
    /// --historico FILE: the history's file in place of HISTORICO (the package's units give their state
    /// folder); an empty FILE turns the history off.
    std::optional<QString> arquivoHistorico;
    /// --export DIR: write every sector's page to files instead of opening the window.
    QString pastaExportacao;
    /// --serve: refresh cycle and web server, no window on any display.
    bool servir = false;
    /// --check: check the deployment, one line per check, and exit.
    bool verificar = false;
    /// --kiosk: the window is the screen's only program (the package's units start it so). A close request
    /// (Alt+F4, a window manager's close button) is then ignored: only a stop signal ends the board.
    bool quiosque = false;
    /// --comparar-consultas, with --check: also compare the two forms of the main statement.
    bool compararConsultas = false;
    bool ajuda = false;
    /// Hidden --settings-markdown and --settings-man: print docs/settings.md or the manual page's keys, made
    /// from the settings table, and exit. Only the documents' upkeep uses them.
    enum class TDocumento
    {
        Nenhum,
        Markdown,
        Manual,
    };
    TDocumento documento = TDocumento::Nenhum;
    /// Milliseconds per configured second. Only benchmarks and tests shorten it.
    int msPorSegundo = 1000;

    /// Parses the arguments (without the program name). Returns the error text for bad ones.
    static std::optional<QString> interpretar(
        const QStringList& argumentos, const QString& pastaPrograma, TOpcoesPrograma& opcoes);
    static QString textoAjuda();
};
