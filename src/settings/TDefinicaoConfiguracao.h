#pragma once

#include "settings/TFaixaHorario.h"
#include "settings/TLimitesSetores.h"

#include <QString>
#include <optional>
#include <variant>

class TParametros;
struct TConfiguracaoWeb;

/// How a setting's text is read, and so which warnings and limits it has.
enum class TTipoConfiguracao
{
    /// Taken as it stands.
    Texto,
    /// A comma list (TListaItens); a value too long for the file is cut at an item's end.
    Lista,
    /// A whole number, any value.
    Inteiro,
    /// Seconds of a timer, 0 to TParametros::segundosMaximos; kept as written, limited where it is run.
    Segundos,
    /// Business days, kept within 0 to TParametros::diasMaximos.
    Dias,
    /// Minutes, kept within 0 to TParametros::minutosMaximos; a negative count takes the default.
    Minutos,
    /// S or N, any case.
    SimNao,
    /// PADRAO or RAPIDA, any case (with or without the accent): which main statement is sent.
    Consulta,
    /// NORMAL or ALTO, any case: the rows' palette.
    Contraste,
    /// A decimal number of metres (a comma or a point), 0 to TParametros::metrosMaximos; 0 or empty: none.
    Metros,
    /// A decimal number of inches, 0 to TParametros::polegadasMaximas; 0 or empty: none.
    Polegadas,
    /// HH:MM-HH:MM (TFaixaHorario).
    Horario,
    /// An IP address as TConfiguracaoWeb accepts it.
    Endereco,
    /// A TCP port, 1 to 65535, or 0 for none.
    Porta,
    /// http://host:port of another instance, or empty for none.
    Url,
    /// The [LIMITES] section as a whole (TLimitesSetores): `*` and one key per sector code, each a whole
    /// number of pairs, 0 or more.
    Limites,
};

/// The member that a setting fills.
using TDestinoConfiguracao = std::variant<QString TParametros::*, int TParametros::*, bool TParametros::*,
    double TParametros::*, std::optional<TFaixaHorario> TParametros::*, QString TConfiguracaoWeb::*,
    quint16 TConfiguracaoWeb::*, TLimitesSetores TParametros::*>;

/// One key of the settings file: where it stands, how it is read, what it falls back to, what it means.
struct TDefinicaoConfiguracao
{
    const char* secao;
    const char* chave;
    TTipoConfiguracao tipo;
    /// The default as the file would write it ("" for the empty text).
    const char* padrao;
    /// One line of English for the help, the manual and the settings page.
    const char* descricao;
    TDestinoConfiguracao destino;

    QString textoSecao() const { return QLatin1String(secao); }
    QString textoChave() const { return QLatin1String(chave); }
    /// The null text for an empty default, as a key never written reads.
    QString textoPadrao() const { return *padrao ? QString::fromUtf8(padrao) : QString(); }
    /// The default of a number key.
    int padraoInteiro() const;
    bool numero() const;
    /// The kind, in English ("seconds", "S or N").
    QString nomeTipo() const;
    /// The values kept as they are, in English ("0 to 1440"); empty when any value is.
    QString faixa() const;
};
