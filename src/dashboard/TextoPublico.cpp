#include "TextoPublico.h"

#include <QRegularExpression>

namespace {
struct Troca
{
    QRegularExpression padrao;
    QString por;
};
} // namespace

QString TextoPublico(const QString& texto)
{
    using R = QRegularExpression;
    const QString o = QStringLiteral("…");
    // In this order: a URL before the host and path inside it, a quoted name before a bare path.
    static const Troca trocas[] = {
        // URLs of any scheme.
        { R(QStringLiteral("\\b[a-zA-Z][a-zA-Z0-9+.-]*://\\S*")), o },
        // Firebird's server prefixes: host:/path, host/3050:/path, host:C:\path.
        { R(QStringLiteral("[\\w.-]+(/\\d+)?:(?=/|[a-zA-Z]:[/\\\\])")), QString() },
        // Quoted texts in which the database names a file, a host or a user.
        { R(QStringLiteral("\\b(file|host|user|arquivo|servidor|usuário)(\\s+)\"[^\"]*\""), R::CaseInsensitiveOption),
            QStringLiteral("\\1\\2\"") + o + u'"' },
        // Absolute paths, Unix, Windows and UNC.
        { R(QStringLiteral("(?<![\\w.])(~?/|[a-zA-Z]:[/\\\\]|\\\\\\\\)[^\\s\"'()]*[^\\s\"'().,;:]")), o },
        // Bare names of the files the program works with.
        { R(QStringLiteral("\\b[\\w.-]+\\.(fdb|gdb|ini|senhas|conf|sqlite|db|log|sql|so(\\.\\d+)*)\\b"),
              R::CaseInsensitiveOption),
            o },
        // IPv4 addresses (with a port), IPv6 ones in brackets.
        { R(QStringLiteral("\\b\\d{1,3}(\\.\\d{1,3}){3}(:\\d+)?\\b")), o },
        { R(QStringLiteral("\\[[0-9a-fA-F:.]*:[0-9a-fA-F:.]*\\](:\\d+)?")), o },
    };
    QString s = texto;
    for (const Troca& t : trocas)
        s.replace(t.padrao, t.por);
    return s;
}
