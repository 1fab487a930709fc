#include "Registro.h"

Q_LOGGING_CATEGORY(lcConfiguracao, "varquelin.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMotor, "varquelin.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "varquelin.app", QtInfoMsg)

QString Registro::versao()
{
    return QStringLiteral(VARQUELIN_VERSAO);
}

void Registro::definirFormato()
{
    if (!qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
        return;
    const QString texto = QStringLiteral("%{if-category}%{category}: %{endif}%{message}");
    // systemd sets JOURNAL_STREAM when standard error goes to the journal, which stamps its entries
    // and takes a line's priority from a "<N>" prefix (journalctl -p warning then finds the warnings).
    if (!qEnvironmentVariableIsEmpty("JOURNAL_STREAM")) {
        qSetMessagePattern(QStringLiteral("%{if-debug}<7>%{endif}%{if-info}<6>%{endif}%{if-warning}<4>%{endif}"
                                          "%{if-critical}<3>%{endif}%{if-fatal}<2>%{endif}")
            + texto);
        return;
    }
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-warning}warning: %{endif}"
                                      "%{if-critical}error: %{endif}")
        + texto);
}

QString Registro::umaLinha(const QString& texto)
{
    QString linha = texto.trimmed();
    linha.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    linha.replace(u'\n', QLatin1String(" | "));
    linha.replace(u'\r', QLatin1String(" | "));
    return linha;
}
