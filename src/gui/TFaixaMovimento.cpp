/*
 * Formats one sector's two changes, since the shift and since the previous day, as rich text in a
 * right-aligned label. The label starts hidden, and each call to mostrar either fills and shows it
 * or empties and hides it.
 */
#include "TFaixaMovimento.h"

#include "pages/PintarMovimento.h"

TFaixaMovimento::TFaixaMovimento(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("faixaMovimento"));
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hide();
}

QString TFaixaMovimento::Html(const TMovimentoResumo& m, const TMovimentoLinha& l, bool escuro)
{
    const auto parte = [&](const QString& titulo, const TVariacao& v) {
        // An unknown change shows its reason in place of arrow and number, in the label's own
        // colour. Outside texts are escaped because the label reads them as markup.
        if (!v.conhecida())
            return QStringLiteral("%1: %2").arg(titulo.toHtmlEscaped(), v.Motivo.toHtmlEscaped());
        const QColor cor = CoresMovimento::de(v.sentido(), escuro, escuro ? Qt::white : Qt::black);
        return QStringLiteral("%1: <span style=\"color:%2\">%3&nbsp;%4</span>")
            .arg(titulo.toHtmlEscaped(), cor.name(), v.seta(), v.numero().toHtmlEscaped());
    };
    return parte(m.tituloTurno(), l.Turno) + QStringLiteral(" &nbsp;·&nbsp; ")
        + parte(m.tituloDiaAnterior(), l.DiaAnterior);
}

void TFaixaMovimento::mostrar(
    const std::shared_ptr<const TMovimentoResumo>& movimento, const QString& codigo, bool escuro)
{
    // The line is only borrowed from the movement, so it is used within this call and not kept.
    const TMovimentoLinha* linha = movimento && !codigo.isEmpty() ? movimento->linha(codigo) : nullptr;
    if (!linha) {
        hide();
        clear();
        return;
    }
    setText(Html(*movimento, *linha, escuro));
    show();
}
