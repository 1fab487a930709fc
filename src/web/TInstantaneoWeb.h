#pragma once

#include "engine/TResultadoDistribuicao.h"
#include "pages/TInstantaneoPaginas.h"
#include "pages/TPaginaSetor.h"
#include "pages/TResumoFabrica.h"

#include <QByteArray>
#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

/// One snapshot of the dashboard as the web server hands it out: every sector's whole page, from the same
/// snapshot of pages as the window's rotation, and the JSON of those pages, serialised once and shared
/// read-only by every request (and every thread) until the next refresh replaces it.
class TInstantaneoWeb
{
public:
    struct Setor
    {
        /// The whole code: the browser finds a sector by it. The description is cut as the page shows it.
        QString codigo;
        QString descricao;
        /// Never null; on an error, only its header is set.
        std::shared_ptr<const TPaginaSetor> pagina;
        /// Why the page could not be built (the window reports the same when it reaches the sector).
        QString erro;
    };

    /// Builds the pages and their JSON. `numero` counts the snapshots of this run of the program; with
    /// it, the ETag changes whenever the data do.
    static std::shared_ptr<const TInstantaneoWeb> montar(quint64 numero,
        std::shared_ptr<const TInstantaneoPaginas> paginas, const QDateTime& atualizadoEm, const QString& periodo);

    quint64 numero() const { return m_numero; }
    /// The pages the JSON was made of (telas.json lays them out for a browser's size).
    const TInstantaneoPaginas& paginas() const { return *m_paginas; }
    const std::vector<Setor>& setores() const { return m_setores; }
    /// The factory's summary of these pages; none when a page could not be built (its sums would be wrong).
    const std::optional<TResumoFabrica>& resumo() const { return m_resumo; }
    const QByteArray& json() const { return m_json; }
    /// A strong entity tag, quoted as HTTP wants it.
    const QByteArray& etag() const { return m_etag; }

private:
    void serializar(TDataHora dataReferencia, const QDateTime& atualizadoEm, const QString& periodo);

    quint64 m_numero = 0;
    std::shared_ptr<const TInstantaneoPaginas> m_paginas;
    std::vector<Setor> m_setores;
    std::optional<TResumoFabrica> m_resumo;
    QByteArray m_json;
    QByteArray m_etag;
};
