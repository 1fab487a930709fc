#pragma once

#include <QLoggingCategory>
#include <QString>

/// The program's log: Qt logging categories written to standard error, which the journal takes
/// when the program runs as a service. Information and above are on by default; debug lines are
/// turned on with the standard rules, e.g. QT_LOGGING_RULES="varquelin.*.debug=true".
///
/// Rule for every caller: no message may carry a password. Log the settings' PATH and CHAVE and the
/// password list's file name, never what CHAVE selects nor a connection's parameter list.
Q_DECLARE_LOGGING_CATEGORY(lcConfiguracao) // varquelin.settings
Q_DECLARE_LOGGING_CATEGORY(lcMotor) // varquelin.engine
Q_DECLARE_LOGGING_CATEGORY(lcApp) // varquelin.app

namespace Registro {
/// The version of this build ("1.0").
QString versao();
/// Stamps each line with date and time; under the journal (which stamps its entries itself) marks
/// each line with its priority instead. QT_MESSAGE_PATTERN, when set, wins. Call once, in main.
void definirFormato();
/// One line of log for a text that may span several (the server's errors do): one journal entry.
QString umaLinha(const QString& texto);
} // namespace Registro
