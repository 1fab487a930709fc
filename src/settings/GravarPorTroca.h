#pragma once

#include "core/TResultado.h"

#include <QByteArray>
#include <QString>
#include <optional>

/// Writes `conteudo` to `caminho` as a new file made in the same folder, which then takes the name with a
/// rename. Whatever held the name before (a file, a symbolic link to anywhere) is replaced, never written
/// through, and a reader never sees a partial file. The system's reason when it cannot (the new file is
/// removed then).
TResultado<void> GravarPorTroca(const QString& caminho, const QByteArray& conteudo);

/// Whether `pasta` is a symbolic link to a folder that other users may write to: writable by its group or
/// by everyone, or owned by another user than this one or root. The link's target when it is.
std::optional<QString> LinkParaPastaDeOutros(const QString& pasta);
