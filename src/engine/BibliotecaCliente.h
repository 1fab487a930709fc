#pragma once

#include <QString>

/// The database client library always comes from the program's own folder, never from the
/// system's search path. Loading it by its full path before the SQL driver makes the driver bind
/// to this copy. Throws TErro naming the file when it is missing or does not load.
namespace BibliotecaCliente {
QString nomeArquivo();
void carregar(const QString& pasta);
} // namespace BibliotecaCliente
