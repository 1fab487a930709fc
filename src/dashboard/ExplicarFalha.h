#pragma once

#include "core/TFalha.h"

#include <QString>

/// The failure's text, and after it what it means in the screen's words, chosen by its codes: a database
/// that lacks what the dashboard reads (`banco`, named by PATH in `arquivoConfiguracao`), or a connection
/// lost or refused. The server and the client library speak English; the people at the board do not.
QString ExplicarFalha(const TFalha& falha, const QString& banco, const QString& arquivoConfiguracao);
