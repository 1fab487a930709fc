#pragma once

#include <QString>
#include <QStringList>

/// The database engine behind an attachment, learnt at attach, and the type conversions this program
/// asks of it there. Firebird 4 and later send types that older client libraries cannot receive
/// (INT128, DECFLOAT, times WITH TIME ZONE); those servers convert them when asked with SET BIND,
/// which older servers do not understand and are never sent.
struct TServidorFb
{
    /// As the engine says it ("4.0.5"); empty when it did not say.
    QString versao;
    /// The `SET BIND OF ... TO ...` clauses in force on the attachment ("INT128 TO LEGACY").
    QStringList conversoes;

    /// The first number of `versao` (0 when unknown).
    int principal() const;
    /// "Firebird 4.0.5, type binds: TIME ZONE TO LEGACY, DECFLOAT TO LEGACY" (for the log and --check).
    QString descricao() const;

    /// The binds for a server of major version `servidor` reached through a client library of major
    /// version `cliente`. Times with a zone always come as the session's (the server's) wall clock,
    /// DECFLOAT always as DOUBLE PRECISION (the engine's own quantity type); INT128 comes natively to a
    /// client that reads it and as BIGINT of the same scale to one that cannot, the server refusing a
    /// value that does not fit. Nothing for a server older than 4.
    static QStringList ConversoesPara(int servidor, int cliente);
};
