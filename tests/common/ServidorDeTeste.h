#pragma once

#include <QByteArray>
#include <QString>

/// The private Firebird server that ./test starts on 127.0.0.1 and describes in environment variables.
namespace ServidorDeTeste {
/// "127.0.0.1/port" (VARQUELIN_TEST_SERVER); empty when no server was started.
QString endereco();
/// SYSDBA's password on it (VARQUELIN_TEST_SERVER_PASSWORD_FILE); empty when the file cannot be read.
QByteArray senha();
/// The path the server gives a database file named `nome` in its data folder (a name of the schema's own).
QString caminhoNoServidor(const QString& nome);
/// Creates `arquivo` on the server from the schema in use (TBancoDeTeste::esquema) and the data script
/// `dados`, written for ours (scripts/test-server.sh createdb). Empty when it worked; otherwise what the script said.
QString criarBanco(const QString& arquivo, const QString& dados);
} // namespace ServidorDeTeste
