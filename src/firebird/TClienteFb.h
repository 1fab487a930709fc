#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
} // namespace Firebird

/// The database client library: always the copy in the program's own folder, loaded by its full
/// path, never one from the system's search path. Its entry point is taken from that file, so the
/// rest of the program reaches Firebird only through these interfaces.
///
/// Loaded once per process and never unloaded: interfaces handed out stay valid until the program
/// ends, also in a thread that is still waiting inside the library when the program exits.
class TClienteFb
{
public:
    static QString nomeArquivo();
    /// Loads <pasta>/libfbclient.so.2 (once per process; later calls only check that the file is
    /// there). Throws TErro naming the file when it is missing or does not load.
    static void carregar(const QString& pasta);
    static bool carregado();
    /// The loaded library's major version (3 for Firebird 3's client, 4 for Firebird 4's).
    static int versaoPrincipal();

    /// The library's interfaces; carregar() must have succeeded.
    static Firebird::IMaster* mestre();
    static Firebird::IProvider* provedor();
    static Firebird::IUtil* util();
};
