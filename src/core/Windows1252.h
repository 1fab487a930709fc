#pragma once

#include <QByteArray>
#include <QString>

/// The Windows-1252 code page, which the factory's files and texts use.
namespace Windows1252 {
QString decodificar(const QByteArray& bytes);
/// Characters the code page lacks become '?'.
QByteArray codificar(const QString& texto);
/// Upper case by the code page's rules: a character changes only when its capital exists in Windows-1252.
QString maiusculas(const QString& texto);
} // namespace Windows1252
