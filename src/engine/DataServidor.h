#pragma once

#include "settings/TDataHora.h"

#include <QSqlDatabase>
#include <QString>

/// The statement that reads the server's current time stamp (CONFIG has at least one row).
QString ComandoDataServidor();

/// The database server's current time stamp: one statement to the server per call.
/// Throws TErro with the database's text when the statement fails.
TDataHora LerCarimboServidor(const QSqlDatabase& conexao);
