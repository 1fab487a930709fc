#pragma once

#include <QByteArray>
#include <QString>

/// Small JSON writers for answers built by hand: large pages are written straight into one buffer
/// instead of through a document tree.
namespace Json {
/// A JSON string literal (quotes included). Besides what JSON requires, '<', '>' and '&' are written as
/// escapes, so that a database text can never close a script or open a tag wherever the answer ends up.
QByteArray texto(const QString& valor);
QByteArray numero(qint64 valor);
QByteArray logico(bool valor);
} // namespace Json
