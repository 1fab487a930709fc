#pragma once

#include "firebird/TConexaoFb.h"

#include <QByteArray>
#include <QString>
#include <memory>

/// A Firebird 4 (or later) server for the tests of what only such servers send, described like the
/// private test server by environment variables:
///   VARQUELIN_TEST_SERVER_FB4                connection prefix, e.g. 127.0.0.1/3077
///   VARQUELIN_TEST_SERVER_FB4_PASSWORD_FILE  file holding SYSDBA's password (first line)
///   VARQUELIN_TEST_SERVER_FB4_DATA           a folder the server creates databases in
namespace ServidorFirebird4 {
/// Why the tests cannot use one (a variable not set, a file not readable); empty when they can.
QString ausente();
QString endereco();
QByteArray senha();
/// Creates a database named after `nome` and this process in the data folder, through the server
/// (default character set `conjunto`, dialect 3), runs the isql script `sql` on it and returns its
/// connection string. Throws TErro with isql's output when a statement fails. Put texts with accents
/// in through the program's layer, not here: isql talks NONE to a NONE database.
QString criarBanco(const QString& nome, const QString& conjunto, const QString& sql);
/// Drops a database made by criarBanco, through the server (nothing when it is gone already).
void apagarBanco(const QString& banco);
/// Attaches to `banco` as SYSDBA (the client library beside the test is loaded first).
std::unique_ptr<TConexaoFb> abrir(const QString& banco);
} // namespace ServidorFirebird4
