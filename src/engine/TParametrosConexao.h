#pragma once

#include "firebird/TConexaoFb.h"

/// The connection settings as one typed record, from the settings file to the attachment: the
/// database path, the user, the password and the connect timeout, the only things an attachment is
/// given. There is no driver parameter list: reads run in a read-only snapshot transaction whatever
/// a list would say. One value opens any number of connections (abrir()), each on its own thread.
using TParametrosConexao = TDadosConexaoFb;
