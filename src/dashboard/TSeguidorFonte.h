#pragma once

#include "core/TFalha.h"
#include "dashboard/TFormatoResultado.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

class QNetworkReply;

/// Reads another instance's last good result (its /api/resultado.json) for a dashboard that shows that
/// instance's data instead of querying the database. It lives on the dashboard's thread and never blocks it:
/// the request is asynchronous and a body is decoded on a thread of its own. One request at a time; each asks
/// with the entity tag of the last body read, so that an unchanged result costs a 304.
///
/// Every ending is one signal, emitted on the dashboard's thread: `concluido` (a new result), `inalterado`
/// (the source still has the result read last) or `falhou` (unreachable, an error answer, a body that cannot
/// be read).
class TSeguidorFonte : public QObject
{
    Q_OBJECT
public:
    /// `fonte`: http://host:port as the settings checked it.
    explicit TSeguidorFonte(QUrl fonte, QObject* parent = nullptr);
    /// Waits for a body being decoded (never for the network).
    ~TSeguidorFonte() override;

    /// Asks the source; `prazoMs`: the longest the whole transfer may take. Ignored while a request is under way.
    void buscar(int prazoMs);
    bool emCurso() const { return m_emCurso; }
    /// The seconds the last failed answer asked to wait before the next request (its Retry-After; 0: none).
    int esperaPedidaS() const { return m_esperaPedidaS; }
    const QUrl& fonte() const { return m_fonte; }
    /// The address of the answer read.
    static QString caminho() { return QStringLiteral("/api/resultado.json"); }

signals:
    /// The receiver may take (move from) the result.
    void concluido(TResultadoDistribuicao& resultado, const TLeituraResultado& leitura);
    /// The result read last is still the source's; `leitura` carries its age as of this answer.
    void inalterado(const TLeituraResultado& leitura);
    void falhou(const TFalha& falha);

private:
    void aoResponder(QNetworkReply* resposta);
    void aoDecodificar(TResultado<TFormatoResultado::TLido>& lido, const QByteArray& etag, qint64 idadeMs);
    void falhar(const QString& motivo);

    QUrl m_fonte;
    QNetworkAccessManager m_rede;
    QThreadPool m_decodificacao; ///< One thread; waited for on destruction.
    QByteArray m_etag;
    TLeituraResultado m_ultima;
    bool m_emCurso = false;
    int m_esperaPedidaS = 0;
};
