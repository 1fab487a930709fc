#pragma once

#include "dashboard/TFormatoResultado.h"
#include "engine/TResultadoDistribuicao.h"
#include "pages/TInstantaneoPaginas.h"
#include "pages/TPaginaSetor.h"
#include "pages/TResumoFabrica.h"

#include <QByteArray>
#include <QDateTime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

/// What /api/resultado.json adds to a snapshot's sectors, for instances that follow this one.
struct TResultadoPublicado
{
    TDatasResultado datas;
    /// Its `numero`, `atualizadoEm` and `idadeMs` are not read (the snapshot's own are taken; the age is per
    /// answer).
    TLeituraResultado leitura;
    /// The monotonic moment (RelogioWeb::agoraMs) the numbers were loaded.
    qint64 lidoMs = 0;
};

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
        std::shared_ptr<const TInstantaneoPaginas> paginas, const QDateTime& atualizadoEm, const QString& periodo,
        TResultadoPublicado resultado = {});

    quint64 numero() const { return m_numero; }
    /// The pages the JSON was made of (telas.json lays them out for a browser's size).
    const TInstantaneoPaginas& paginas() const { return *m_paginas; }
    const std::vector<Setor>& setores() const { return m_setores; }
    /// The factory's summary of these pages; none when a page could not be built (its sums would be wrong).
    const std::optional<TResumoFabrica>& resumo() const { return m_resumo; }
    const QByteArray& json() const { return m_json; }
    /// A strong entity tag, quoted as HTTP wants it.
    const QByteArray& etag() const { return m_etag; }
    /// The whole result for followers (TFormatoResultado), made the first time it is asked for (by any
    /// thread) and then shared: a source nobody follows never spends memory on it. Only its compressed form
    /// is kept (a tenth of the size at scale): the text is written into the compression piece by piece, and
    /// unpacked again for each answer that wants it plain.
    QByteArray resultado() const;
    const QByteArray& etagResultado() const;
    /// The same, compressed as HTTP's "deflate" (a zlib stream).
    const QByteArray& resultadoComprimido() const;
    const QByteArray& etagResultadoComprimido() const;
    qint64 lidoMs() const { return m_resultado.lidoMs; }

private:
    void serializar(TDataHora dataReferencia, const QDateTime& atualizadoEm, const QString& periodo);
    void fazerResultado() const;

    quint64 m_numero = 0;
    std::shared_ptr<const TInstantaneoPaginas> m_paginas;
    std::vector<Setor> m_setores;
    std::optional<TResumoFabrica> m_resumo;
    QByteArray m_json;
    QByteArray m_etag;
    TResultadoPublicado m_resultado;
    mutable std::once_flag m_resultadoFeito;
    mutable qsizetype m_tamanhoResultado = 0;
    mutable QByteArray m_etagResultado;
    mutable QByteArray m_resultadoComprimido;
    mutable QByteArray m_etagComprimido;
};
