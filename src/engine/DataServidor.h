#pragma once

#include "settings/TDataHora.h"

#include <QSqlDatabase>

/// The database server's current time stamp: one statement to the server per call.
/// Throws TErro with the database's text when the statement fails.
TDataHora LerCarimboServidor(const QSqlDatabase& conexao);
