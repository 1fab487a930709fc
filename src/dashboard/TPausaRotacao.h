#pragma once

#include <QString>
#include <QtGlobal>

/// The keys a person at the board has: a USB keyboard, or a TV remote seen as one.
enum class TTecla
{
    Espaco, ///< holds, or releases a hold
    Direita, ///< next screenful, and holds
    Esquerda, ///< previous screenful, and holds
    Baixo, ///< next sector, and holds
    Cima, ///< previous sector, and holds
    Digito, ///< one digit of a sector's code
    Enter, ///< jumps to the sector whose code was typed
    Inicio, ///< releases the hold; the rotation goes on from the page on screen
};

/// The move a key asks of the rotation.
struct TPedidoRotacao
{
    enum class Movimento
    {
        Nenhum,
        TelaSeguinte,
        TelaAnterior,
        SetorSeguinte,
        SetorAnterior,
        IrParaSetor,
    };
    Movimento movimento = Movimento::Nenhum;
    /// IrParaSetor: the digits typed, as typed.
    QString codigo;
};

/// The hold of the rotation by a person: whether the page is held, until when, and the digits typed so far.
/// Pure logic on a monotonic clock in milliseconds; whoever owns the rotation carries out the moves.
///
/// A hold ends by itself `msPausa` after the last key (0: never by itself), so that a forgotten hold never
/// freezes the board. Digits count when each comes within `msEntreDigitos` of the one before; Enter then
/// asks to go to that code (the owner holds with `segurar()` once the sector is found).
class TPausaRotacao
{
public:
    static constexpr qint64 msEntreDigitos = 3000;

    /// How long a hold lasts after the last key; 0: until Space or Home.
    void definirDuracao(qint64 msPausa) { m_msPausa = msPausa; }
    qint64 duracao() const { return m_msPausa; }

    /// A key at `agoraMs` (`digito` 0 to 9 with TTecla::Digito). The hold follows the key; the move it asks
    /// for is returned.
    TPedidoRotacao tecla(TTecla tecla, qint64 agoraMs, int digito = -1);
    /// Holds from `agoraMs` (or keeps the hold and counts `agoraMs` as its last key).
    void segurar(qint64 agoraMs);
    void soltar();

    /// Whether the page is held at `agoraMs`: a hold past its time is over.
    bool segurando(qint64 agoraMs) const;
    /// The moment the hold ends by itself; -1 when there is no hold or it never ends by itself. A hold that ran
    /// out with no key since still reports the moment it ended: ask `segurando()` first.
    qint64 fimMs() const;
    /// The digits typed and still waiting for Enter at `agoraMs`.
    QString digitos(qint64 agoraMs) const;

private:
    qint64 m_msPausa = 5 * 60 * 1000;
    bool m_segurando = false;
    qint64 m_ultimaTeclaMs = 0;
    QString m_digitos;
    qint64 m_ultimoDigitoMs = 0;
};
