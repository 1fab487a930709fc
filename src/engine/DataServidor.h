#pragma once

#include "core/TDataHora.h"

#include <QString>

class TConexaoFb;
class TTransacaoFb;

/// The statement that reads the server's current time stamp (CONFIG has at least one row).
QString ComandoDataServidor();

/// The database server's current time stamp, read in `transacao`: one statement to the server.
/// Throws TErro with the database's text when the statement fails.
TDataHora LerCarimboServidor(TConexaoFb& conexao, TTransacaoFb& transacao);
/// The same in a read-only transaction of its own, ended before it returns.
TDataHora LerCarimboServidor(TConexaoFb& conexao);
