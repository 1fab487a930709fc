#pragma once

#include "web/TServidorWeb.h"

#include <QObject>
#include <QTimer>

class TPainel;

/// Mirrors the dashboard's core on the web server: after each good refresh, and when the server's day moves
/// on, it hands the snapshot's sectors over, and it keeps the published state (refreshes, errors, the sector and
/// screenful on screen) current. It only reads the core, on the core's thread, through its signals and getters.
class TEspelhoPainel : public QObject
{
    Q_OBJECT
public:
    /// `modo`: "janela" or "servidor".
    TEspelhoPainel(TPainel& painel, QString modo);

    /// Starts the server on `endereco`:`porta`; the error text, naming both, when it cannot.
    std::optional<QString> iniciar(
        const QHostAddress& endereco, quint16 porta, TServidorHttp::Limites limites = TServidorHttp::Limites());
    TServidorWeb& servidor() { return m_servidor; }
    /// Copies the window's state to the server now (it is also copied every second).
    void publicarEstado();

private:
    void aoTerminarRefresh(bool sucesso);
    /// The snapshot's sectors, counted against the core's base date, to the server.
    void publicarSetores();

    TPainel& m_painel;
    TServidorWeb m_servidor;
    TEstadoWeb m_estado;
    std::shared_ptr<const TInstantaneoPaginas> m_publicadas;
    QTimer m_relogio;
};
