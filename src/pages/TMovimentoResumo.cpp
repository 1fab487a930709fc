/*
 * Puts the movement of the pending pairs into text. sentido() decides the direction for both
 * numero() and seta(), and texto() joins the two or gives the reason when there is no difference.
 * TMovimentoResumo adds titles derived from its times and builds the band from both changes.
 */
#include "TMovimentoResumo.h"

#include "pages/TModeloPagina.h"

#include <QLocale>

TSentidoMovimento TVariacao::sentido() const
{
    if (!Diferenca)
        return TSentidoMovimento::Igual;
    // A change of -0.4 rounds to 0 and so reads "= 0", not a downward arrow beside a zero.
    const TPares arredondado = Diferenca->arredondado();
    if (arredondado < TPares())
        return TSentidoMovimento::Melhor;
    if (arredondado > TPares())
        return TSentidoMovimento::Pior;
    return TSentidoMovimento::Igual;
}

QString TVariacao::numero() const
{
    if (!Diferenca)
        return {};
    switch (sentido()) {
    case TSentidoMovimento::Melhor:
        // The value is negated first, so the only minus is the one written here.
        return QStringLiteral("−") + TModeloPagina::FormatarAgrupado(-*Diferenca);
    case TSentidoMovimento::Pior:
        return QStringLiteral("+") + TModeloPagina::FormatarAgrupado(*Diferenca);
    case TSentidoMovimento::Igual:
        break;
    }
    return QStringLiteral("0");
}

QString TVariacao::seta() const
{
    if (!Diferenca)
        return {};
    switch (sentido()) {
    case TSentidoMovimento::Melhor:
        return QStringLiteral("▼");
    case TSentidoMovimento::Pior:
        return QStringLiteral("▲");
    case TSentidoMovimento::Igual:
        break;
    }
    return QStringLiteral("=");
}

QString TVariacao::texto() const
{
    return Diferenca ? seta() + QLatin1Char(' ') + numero() : Motivo;
}

const TMovimentoLinha* TMovimentoResumo::linha(const QString& codigo) const
{
    for (const TMovimentoLinha& l : Setores)
        if (l.Codigo == codigo)
            return &l;
    // A pointer that was found leads into Setores and lasts only until that vector changes.
    return nullptr;
}

bool TMovimentoResumo::meiaNoiteNoTurno() const
{
    return InicioTurno.isValid() && Agora.isValid() && InicioTurno.date() != Agora.date();
}

qint64 TMovimentoResumo::meiaNoiteMs() const
{
    // The midnight that opens Agora's own day.
    QDateTime meiaNoite = Agora;
    meiaNoite.setTime(QTime(0, 0));
    return meiaNoite.toMSecsSinceEpoch();
}

QString TMovimentoResumo::tituloTurno() const
{
    return QStringLiteral("DESDE ") + InicioTurno.time().toString(QStringLiteral("HH:mm"));
}

QString TMovimentoResumo::tituloDiaAnterior() const
{
    if (!DiaAnterior.isValid() || DiaAnterior == Agora.date().addDays(-1))
        return QStringLiteral("VS. ONTEM");
    static const char* const dias[] = { "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO", "DOMINGO" };
    // dayOfWeek() is 1 for Monday, so Friday, 5, takes dias[4]; an invalid date would give 0 and
    // was turned away above.
    return QStringLiteral("VS. ") + QString::fromUtf8(dias[DiaAnterior.dayOfWeek() - 1]);
}

QString TMovimentoResumo::textoFaixa(const TMovimentoLinha& l) const
{
    return QStringLiteral("%1: %2 · %3: %4")
        .arg(tituloTurno(), l.Turno.texto(), tituloDiaAnterior(), l.DiaAnterior.texto());
}
