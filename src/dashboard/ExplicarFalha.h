#pragma once

#include "core/TFalha.h"

#include <QString>

/// The failure's text, and after it what it means in the screen's words, chosen by its codes: a database
/// that lacks what the dashboard reads (`banco`, named by PATH in `arquivoConfiguracao`), or a connection
/// lost or refused. The server and the client library speak English; the people at the board do not.
QString ExplicarFalha(const TFalha& falha, const QString& banco, const QString& arquivoConfiguracao);

/// The same for anyone on the network (the web's health answer): what is missing and the setting to fix
/// when the database lacks what the dashboard reads, the meaning alone when the connection is gone (the
/// database's text names the host), else the failure's text without its paths and names (TextoPublico).
QString ExplicarFalhaEmPublico(const TFalha& falha);
