#pragma once

#include "web/TEstadoWeb.h"
#include "web/TInstantaneoWeb.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSize>
#include <atomic>
#include <memory>

/// What the program hands to the web server, shared between the window's thread (which writes) and the
/// server's thread (which reads). Every access takes the lock for a copy only: the snapshot is shared,
/// never copied, and never changed once published.
class TPublicacaoWeb
{
public:
    TPublicacaoWeb();

    void definirEstado(const TEstadoWeb& estado);
    TEstadoWeb estado() const;
    /// Screenful layouts (/api/telas.json) by "WxH", made for one snapshot.
    using Telas = QHash<QString, QByteArray>;
    /// Publishes a snapshot with the layouts already made for it, for the sizes browsers asked for before.
    void definirInstantaneo(std::shared_ptr<const TInstantaneoWeb> instantaneo, Telas telas = {});
    std::shared_ptr<const TInstantaneoWeb> instantaneo() const;
    /// The layouts published with the snapshot numbered `numero` (none when another one is published now).
    Telas telasProntas(quint64 numero) const;

    /// A browser's size and the least cap height its screen needs (0: none).
    struct TTamanhoPedido
    {
        QSize tamanho;
        double alturaMaiuscula = 0;
        bool operator==(const TTamanhoPedido&) const = default;
    };
    /// The screen sizes browsers ask layouts for, the most recent last; at most `maxTamanhos`.
    void registrarTamanho(QSize tamanho, double alturaMaiuscula = 0);
    QList<TTamanhoPedido> tamanhosPedidos() const;
    static constexpr int maxTamanhos = 32;
    /// Whether an instance has followed this one: from then on each snapshot's result is made with it.
    void registrarSeguidor() { m_seguido.store(true); }
    bool seguido() const { return m_seguido.load(); }

private:
    mutable QMutex m_trava;
    TEstadoWeb m_estado;
    std::shared_ptr<const TInstantaneoWeb> m_instantaneo;
    Telas m_telas;
    QList<TTamanhoPedido> m_tamanhos;
    std::atomic_bool m_seguido = false;
};
