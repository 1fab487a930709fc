#pragma once

#include <QString>

/// A report as the web may give it to anyone on the network: the same words without the paths, file names,
/// addresses, URLs and host or user names it may carry (the full text stays in the log and on the screen).
/// What is taken out reads "…".
QString TextoPublico(const QString& texto);
