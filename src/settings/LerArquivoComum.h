#pragma once

#include "core/TResultado.h"

#include <QByteArray>
#include <QString>

/// Reads a file people write by hand (settings, passwords): a regular file only, or a link to one, of at most
/// `maximo` bytes. A FIFO, a device or a folder in its place is refused at once, never read: a FIFO would
/// hold the program at start-up, /dev/zero would fill its memory. Its bytes, or why it cannot be read, in
/// Portuguese, without the path (the caller names the file).
TResultado<QByteArray> LerArquivoComum(const QString& caminho, qint64 maximo);
