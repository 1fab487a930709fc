#pragma once

#include <QtGlobal>

/// The monotonic clock every time of the web answers is read from.
namespace RelogioWeb {
/// Milliseconds on a monotonic clock; only differences mean anything.
qint64 agoraMs();
} // namespace RelogioWeb
