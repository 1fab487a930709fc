/*
 * Defines the log categories, the message layout and the flattening of text to one line.
 */
#include "Registro.h"

// QtInfoMsg keeps debug messages off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcConfiguracao, "varquelin.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMotor, "varquelin.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "varquelin.app", QtInfoMsg)

QString Registro::versao()
{
    return QStringLiteral(VARQUELIN_VERSAO);
}

void Registro::definirFormato()
{
    // systemd sets JOURNAL_STREAM when standard error is connected to the journal.
    if (!qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN") || !qEnvironmentVariableIsEmpty("JOURNAL_STREAM"))
        return;
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-category}%{category}: %{endif}"
                                      "%{if-warning}warning: %{endif}%{if-critical}error: %{endif}%{message}"));
}

QString Registro::umaLinha(const QString& texto)
{
    QString linha = texto.trimmed();
    // The pair goes first: replaced singly, "a\r\nb" would get two separators instead of "a | b".
    // Line breaks at either end are already trimmed.
    linha.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    linha.replace(u'\n', QLatin1String(" | "));
    linha.replace(u'\r', QLatin1String(" | "));
    return linha;
}
