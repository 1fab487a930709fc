#pragma once

#include "dashboard/TPausaRotacao.h"

#include <QString>
#include <Qt>
#include <optional>

/// A key press as the board reads it: one of the person's keys, with its digit.
struct TTeclaLida
{
    TTecla tecla = TTecla::Espaco;
    /// 0 to 9 with TTecla::Digito, -1 otherwise.
    int digito = -1;

    bool operator==(const TTeclaLida&) const = default;
};

/// The board's key for a key press (Qt's key code, its modifiers, its text), or none: a USB keyboard's
/// Space, arrows, digits (main row and keypad), Enter/Return and Home, and the keys a TV remote sends when
/// it is seen as a keyboard (play/pause, next/previous, channel up/down, OK, home). Keys with Ctrl, Alt or
/// Meta belong to the desktop and are not read. A key held down repeats only the arrows: a repeated Space
/// would hold and release in turn.
std::optional<TTeclaLida> LerTecla(
    int tecla, Qt::KeyboardModifiers modificadores, const QString& texto, bool repetida = false);
