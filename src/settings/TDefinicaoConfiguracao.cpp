/*
 * Describes one settings key to people and to code: its default as a number, whether its kind
 * counts in whole numbers, and English words for its kind and range. Each answer is worked out
 * from tipo or padrao when asked; nothing is read from the file or stored.
 */
#include "TDefinicaoConfiguracao.h"

#include "settings/TLeitorIni.h"
#include "settings/TParametros.h"

// Uses the settings reader's own parser. A default it gets no number from gives 0, so the caller
// cannot tell that from a default of 0.
int TDefinicaoConfiguracao::padraoInteiro() const
{
    return TLeitorIni::inteiroDoTexto(textoPadrao()).value_or(0);
}

// Metros and Polegadas are decimals and Porta is a kind apart, so they answer false, as a new kind
// will until it is added here.
bool TDefinicaoConfiguracao::numero() const
{
    return tipo == TTipoConfiguracao::Inteiro || tipo == TTipoConfiguracao::Segundos || tipo == TTipoConfiguracao::Dias
        || tipo == TTipoConfiguracao::Minutos;
}

QString TDefinicaoConfiguracao::nomeTipo() const
{
    // Without a default label, a compiler that checks enum switches can point out a kind that has
    // no name yet; the empty text at the end is for a value outside the enum.
    switch (tipo) {
    case TTipoConfiguracao::Texto:
        return QStringLiteral("text");
    case TTipoConfiguracao::Lista:
        return QStringLiteral("list");
    case TTipoConfiguracao::Inteiro:
        return QStringLiteral("integer");
    case TTipoConfiguracao::Segundos:
        return QStringLiteral("seconds");
    case TTipoConfiguracao::Dias:
        return QStringLiteral("business days");
    case TTipoConfiguracao::Minutos:
        return QStringLiteral("minutes");
    case TTipoConfiguracao::SimNao:
        return QStringLiteral("S or N");
    case TTipoConfiguracao::Consulta:
        return QStringLiteral("PADRAO or RAPIDA");
    case TTipoConfiguracao::Contraste:
        return QStringLiteral("NORMAL or ALTO");
    case TTipoConfiguracao::Metros:
        return QStringLiteral("metres");
    case TTipoConfiguracao::Polegadas:
        return QStringLiteral("inches");
    case TTipoConfiguracao::Horario:
        return QStringLiteral("hours");
    case TTipoConfiguracao::Endereco:
        return QStringLiteral("IP address");
    case TTipoConfiguracao::Porta:
        return QStringLiteral("port");
    case TTipoConfiguracao::Url:
        return QStringLiteral("http URL");
    case TTipoConfiguracao::Limites:
        return QStringLiteral("pairs");
    }
    return {};
}

QString TDefinicaoConfiguracao::faixa() const
{
    switch (tipo) {
    case TTipoConfiguracao::Segundos:
        // The number follows segundosMaximos but "24 days" is fixed text, so the two must be
        // changed together.
        return QStringLiteral("0 to %1 (24 days)").arg(TParametros::segundosMaximos);
    case TTipoConfiguracao::Dias:
        return QStringLiteral("0 to %1").arg(TParametros::diasMaximos);
    case TTipoConfiguracao::Minutos:
        return QStringLiteral("0 to %1").arg(TParametros::minutosMaximos);
    // 0 belongs to the range because it means no port.
    case TTipoConfiguracao::Porta:
        return QStringLiteral("0 to 65535");
    case TTipoConfiguracao::Metros:
        return QStringLiteral("0 to %1").arg(TParametros::metrosMaximos);
    case TTipoConfiguracao::Polegadas:
        return QStringLiteral("0 to %1").arg(TParametros::polegadasMaximas);
    // Kinds without numeric bounds to show end here, and so does a new kind, with no hint from the
    // compiler.
    default:
        return {};
    }
}
