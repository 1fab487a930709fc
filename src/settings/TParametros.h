#pragma once

#include "core/TDataHora.h"
#include "settings/TConfiguracaoWeb.h"
#include "settings/TFaixaHorario.h"
#include "settings/TLimitesSetores.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

class TLeitorIni;
struct TDefinicaoConfiguracao;

/// The dashboard's settings, read once from the settings file ("Varquelin.ini" beside the
/// executable unless --config names another), plus the business-day reporting window.
/// A missing section or key is not an error: its value takes its default. A file that is missing or
/// cannot be a settings file is reported through ErroDoArquivo().
class TParametros
{
public:
    /// Reads the settings file at once.
    explicit TParametros(const QString& arquivoIni);

    /// The default settings file: "Varquelin.ini" in the executable's folder.
    static QString arquivoPadrao();

    // Every key's default, range and meaning stand in TTabelaConfiguracoes; the constructor gives each
    // member its value from there, so the initialisers below are only placeholders.
    // [BANCO_DADOS]
    QString PATH;
    int CHAVE = 0;
    // [CONFIG]
    int NUM_DIAS_ANTES_DATABASE = 0;
    int NUM_DIAS_APOS_DATABASE = 0;
    /// Seconds as written, negative or past segundosMaximos included (with a warning): whoever runs the timer
    /// limits them.
    int TEMPO_ATUALIZACAO = 0;
    int TEMPO_ATUALIZACAO_CONSULTA = 0;
    QString GRUPO_MPRIMA;
    QString SUBGRUPO_MPRIMA;
    QString TIPO_SERVICO;
    QString TERCEIROS;
    QString SETORES;
    QString APENAS_PEDIDOS_AMOSTRA;
    /// A held page goes back to the rotation this many minutes after the last key (0: only by a key).
    int MINUTOS_PAUSA = 0;
    /// "S": every rotation cycle starts with the factory's summary page.
    bool RESUMO = false;
    /// Every this many minutes the picture moves a step along its burn-in path (0: it stands still).
    int MINUTOS_DESLOCAMENTO = 0;
    /// The hours the screen is on, with FERIADOS's dark dates; none: always on.
    std::optional<TFaixaHorario> HORARIO;
    /// The shift's start as written (see inicioTurno()).
    QString INICIO_TURNO;
    /// The holidays as written (they are read into HORARIO).
    QString FERIADOS;
    /// CONSULTA=RAPIDA: the refresh sends the lighter statement of the same rows; empty or PADRAO: the
    /// statement of the rules.
    bool CONSULTA_RAPIDA = false;
    /// The history's file as written; empty: no history. See caminhoHistorico().
    QString HISTORICO;
    int HISTORICO_DIAS = 0;
    // [TELA]
    /// CONTRASTE=ALTO: the rows' palette with strong contrast for every reader; empty or NORMAL: the rules'
    /// colours.
    bool CONTRASTE_ALTO = false;
    /// Metres from the screen to its farthest reader; 0: none (the design's sizes).
    double DISTANCIA = 0;
    /// The screen's diagonal in inches; 0: the size the screen reports.
    double POLEGADAS = 0;
    // [LIMITES]
    /// Per sector code (and `*` for all), the overdue pairs over which the board marks a sector.
    TLimitesSetores LIMITES;
    // [WEB]
    TConfiguracaoWeb WEB;
    // [FONTE]
    /// As written, trimmed; empty: the data come from the database. Used only when ErroFonte() is empty.
    QString FONTE_URL;
    /// Whether the data come from another instance (FONTE_URL) instead of the database.
    bool temFonte() const { return !FONTE_URL.isEmpty(); }
    /// Why FONTE_URL cannot be followed, and what to do; empty when it can (or is empty). The dashboard then
    /// starts neither on the database nor on the source.
    const QString& ErroFonte() const { return m_erroFonte; }

    /// Moves `dias` business days (Monday to Friday) from `data`; 0 or fewer days return `data`.
    /// The time of day is kept.
    static TDataHora SomarDiasUteis(int dias, bool avancar, TDataHora data);
    TDataHora DataInicial(TDataHora base) const;
    TDataHora DataFinal(TDataHora base) const;

    const QString& arquivo() const { return m_arquivo; }
    /// HISTORICO with a relative path taken from the settings file's folder; empty when it is off.
    QString caminhoHistorico() const;
    /// When the shift starts, on the PC's clock: INICIO_TURNO, else the start of HORARIO, else 06:00.
    QTime inicioTurno() const;
    /// INICIO_TURNO read as HH:MM; nothing when empty or not a time of day.
    static std::optional<QTime> LerHora(const QString& texto);

    /// Why the file cannot be used (it does not exist, cannot be read, holds NUL characters, or has
    /// neither [BANCO_DADOS] nor [CONFIG]), and what to do. Empty otherwise. The values then keep
    /// their defaults or what could be read; the caller refuses to start on them.
    const QString& ErroDoArquivo() const { return m_erroDoArquivo; }
    /// Values that were present but could not be used as they stand (not a number, out of range,
    /// empty list items) and lines that were skipped, each with what to do. The program goes on
    /// with the value named in the message.
    const QStringList& Avisos() const { return m_avisos; }

    /// Longest interval a timer key may give, in seconds (24 days).
    static constexpr int segundosMaximos = 24 * 24 * 3600;
    /// Minute keys are kept within 0 to this (a day), with a warning.
    static constexpr int minutosMaximos = 24 * 60;
    /// Business-day counts are kept within 0 to this (a year), with a warning.
    static constexpr int diasMaximos = 366;
    /// DISTANCIA is kept within 0 to this, with a warning.
    static constexpr int metrosMaximos = 100;
    /// POLEGADAS is kept within 0 to this, with a warning.
    static constexpr int polegadasMaximas = 500;
    /// A decimal number as the settings file may write it: "5", "5.5" or "5,5"; nothing when it is not one.
    static std::optional<double> decimalDoTexto(const QString& texto);

private:
    TLeitorIni lerArquivo();
    void ler(const TLeitorIni& ini, const TDefinicaoConfiguracao& d);
    /// The warnings, grouped by kind of key in the order they have always come in.
    void verificar(const TLeitorIni& ini);
    void avisarNaoInteiro(const TLeitorIni& ini, const TDefinicaoConfiguracao& d);
    void avisarSegundos(const TDefinicaoConfiguracao& d);
    /// A list setting (items as TListaItens reads them): a value too long for the file's limit is cut at
    /// an item's end, with a warning naming the key.
    QString lerLista(const TLeitorIni& ini, const QString& secao, const QString& chave, const QString& padrao);
    void limitarDias(const char* chave, int& dias);
    void limitarMinutos(const char* chave, int& minutos, int padrao);

    QString m_arquivo;
    QString m_erroDoArquivo;
    QString m_erroFonte;
    QStringList m_avisos;
};
