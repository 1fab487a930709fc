#pragma once

#include "core/TDataHora.h"

#include <QtGlobal>

/// The server's day as time goes on without a refresh: the server's time stamp read by the last
/// good refresh plus the time elapsed since then on the monotonic clock. A page's overdue and
/// today colours and its TOTAL row follow this day, so a dashboard refreshed only at start-up
/// still turns yesterday's rows red after midnight.
///
/// Times are milliseconds on a monotonic clock (never the wall clock, which jumps); the caller
/// feeds the moment the time stamp was read and asks at any later moment.
class TDiaDoServidor
{
public:
    /// The server said `carimbo` at the monotonic moment `agoraMs`.
    void ancorar(TDataHora carimbo, qint64 agoraMs);
    /// The server's date at midnight at the monotonic moment `agoraMs`; empty before the first anchor.
    TDataHora hoje(qint64 agoraMs) const;

private:
    TDataHora m_carimbo;
    qint64 m_ancoraMs = 0;
};
