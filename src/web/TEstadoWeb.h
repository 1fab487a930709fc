#pragma once

#include "pages/TMovimentoResumo.h"
#include "pages/TSituacaoAndon.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

/// What the program is doing, as the web answers report it: refreshes, errors, the sector on screen.
/// A plain value copied under a lock from the window's thread to the server's. Times marked monotonic are
/// milliseconds of RelogioWeb::agoraMs(), immune to changes of the wall clock.
struct TEstadoWeb
{
    /// "janela" with a window on screen, "servidor" for `--serve`.
    QString modo = QStringLiteral("janela");
    /// Monotonic time of the program's start.
    qint64 inicioMs = 0;
    /// Monotonic time and wall-clock time of the last good refresh.
    std::optional<qint64> ultimaBoaMs;
    QDateTime ultimaBoa;
    /// Milliseconds between refreshes and between pages as the program runs them (0: none).
    qint64 intervaloConsultaMs = 0;
    qint64 intervaloPaginaMs = 0;
    /// The last good run: how long it took and how many statements it sent (-1: not known yet).
    qint64 duracaoUltimaMs = -1;
    qint64 comandosUltima = -1;
    quint64 atualizacoesBoas = 0;
    quint64 atualizacoesFalhas = 0;
    /// The error shown now (empty when none) and how often it was reported in a row.
    QString ultimoErro;
    int repeticoesErro = 0;
    bool refreshEmCurso = false;
    /// The sector on screen: its position in the snapshot (-1: none yet) and code, the screenful shown.
    int setor = -1;
    QString codigoSetor;
    int tela = 0;
    int telas = 0;
    /// The screenful on screen is one of the factory's summary (then `setor` is -1).
    bool resumo = false;
    /// The rotation opens every cycle with the summary (RESUMO=S while pages rotate).
    bool comResumo = false;
    /// Monotonic time of the last page turn, so that browsers turn with the program.
    qint64 trocaPaginaMs = 0;
    /// A person holds the program's page, and the status bar's text that says until when ("" when not held).
    bool pausado = false;
    QString textoPausa;
    /// MINUTOS_PAUSA (0: a hold never ends by itself), and the same in milliseconds as the program runs its
    /// clock: a browser's own hold lasts as long.
    int minutosPausa = 5;
    qint64 pausaMs = 5 * 60 * 1000;
    /// [TELA] DISTANCIA and POLEGADAS: a browser's layouts keep every text to the distance's cap height on its
    /// own screen (0: none).
    double distancia = 0;
    double polegadas = 0;
    /// The history's file that /api/historico.json reads (empty: no history).
    QString arquivoHistorico;
    /// Every sector with a limit against it, as the board marks it (none before the dashboard decided).
    std::shared_ptr<const TSituacaoAndon> andon;
    /// The pending pairs' movement the window shows (none without a history), its JSON made once per movement
    /// (RespostasMovimento::json), and a number that changes with it.
    std::shared_ptr<const TMovimentoResumo> movimento;
    QByteArray movimentoJson = QByteArrayLiteral("null");
    quint64 numeroMovimento = 0;
};
