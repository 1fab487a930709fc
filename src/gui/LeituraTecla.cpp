/*
 * Turns a Qt key press into one of the board's keys. LerTecla drops desktop shortcuts first, then
 * tries the digit key codes, the table of control keys and last the typed text; the first match
 * wins. The filter on held keys comes at the end, because it depends on which board key was read.
 */
#include "LeituraTecla.h"

namespace {
std::optional<TTecla> teclaDeControle(int tecla)
{
    switch (tecla) {
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_Play:
    case Qt::Key_Pause:
        return TTecla::Espaco;
    case Qt::Key_Right:
    case Qt::Key_MediaNext:
    case Qt::Key_Forward:
        return TTecla::Direita;
    case Qt::Key_Left:
    case Qt::Key_MediaPrevious:
    case Qt::Key_Back:
        return TTecla::Esquerda;
    case Qt::Key_Down:
    case Qt::Key_ChannelUp:
        return TTecla::Baixo;
    case Qt::Key_Up:
    case Qt::Key_ChannelDown:
        return TTecla::Cima;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return TTecla::Enter;
    case Qt::Key_Home:
    case Qt::Key_HomePage:
        return TTecla::Inicio;
    // Not a refusal yet: LerTecla still looks at the typed text when this finds nothing.
    default:
        return std::nullopt;
    }
}

// Judges the key after mapping, so a held Key_MediaNext repeats just as the right arrow does.
bool repeteSozinha(TTecla tecla)
{
    return tecla == TTecla::Direita || tecla == TTecla::Esquerda || tecla == TTecla::Baixo || tecla == TTecla::Cima;
}
} // namespace

std::optional<TTeclaLida> LerTecla(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto, bool repetida)
{
    // Shift and the keypad modifier are not in this mask, so keypad digits pass.
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    std::optional<TTeclaLida> lida;
    // Qt's digit codes are consecutive: Key_7 - Key_0 gives 7.
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        lida = TTeclaLida { TTecla::Digito, tecla - Qt::Key_0 };
    else if (const auto controle = teclaDeControle(tecla))
        lida = TTeclaLida { *controle, -1 };
    // A layout whose digits carry other key codes still types the digit as text.
    else if (texto.size() == 1 && texto[0] >= u'0' && texto[0] <= u'9')
        lida = TTeclaLida { TTecla::Digito, texto[0].unicode() - u'0' };
    // A held 5 is thus read once, on its first press.
    if (lida && repetida && !repeteSozinha(lida->tecla))
        return std::nullopt;
    return lida;
}
