/*
 * Fetches another instance's result over HTTP and turns the outcome into a signal. buscar() sends
 * the request and sets m_emCurso, and aoResponder() sorts the answer by status. A 200 body goes to
 * the pool's thread and comes back to aoDecodificar() through a queued call, while the other
 * answers end at once. m_emCurso stays set through the decoding, so m_etag and m_ultima change
 * together with no second request in between.
 */
#include "TSeguidorFonte.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

TSeguidorFonte::TSeguidorFonte(QUrl fonte, QObject* parent)
    : QObject(parent)
    , m_fonte(std::move(fonte))
{
    // The source is on the factory's network: a proxy of the machine's environment is for the internet.
    m_rede.setProxy(QNetworkProxy::NoProxy);
    // A redirect is not followed: its 3xx status reaches aoResponder() and ends as a failure.
    m_rede.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_decodificacao.setMaxThreadCount(1);
    connect(&m_rede, &QNetworkAccessManager::finished, this, &TSeguidorFonte::aoResponder);
}

TSeguidorFonte::~TSeguidorFonte()
{
    // The decoding task uses `this`, so it has to end before the members go.
    m_decodificacao.waitForDone();
}

void TSeguidorFonte::buscar(int prazoMs)
{
    if (m_emCurso)
        return;
    m_emCurso = true;
    QUrl url = m_fonte;
    url.setPath(caminho());
    QNetworkRequest pedido(url);
    // Qt takes a transfer timeout of 0 as none at all, hence at least 1 ms.
    pedido.setTransferTimeout(std::max(1, prazoMs));
    if (!m_etag.isEmpty())
        pedido.setRawHeader("If-None-Match", m_etag);
    m_rede.get(pedido);
}

void TSeguidorFonte::aoResponder(QNetworkReply* resposta)
{
    resposta->deleteLater();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Seconds only: the date form is for waits far longer than a source's first refresh.
    bool esperaLida = false;
    const int espera = resposta->rawHeader("Retry-After").trimmed().toInt(&esperaLida);
    // Set anew by each answer: "120" gives 120, while a missing, unreadable or negative value
    // gives 0.
    m_esperaPedidaS = esperaLida && espera > 0 ? espera : 0;
    bool idadeLida = false;
    const qint64 idadeMs = resposta->rawHeader(TFormatoResultado::cabecalhoIdade).toLongLong(&idadeLida);
    // A 304 without a readable age does not match here and falls through to the failure for other
    // statuses.
    if (status == 304 && idadeLida) {
        // Cleared before the signal, so that a slot may call buscar() directly.
        m_emCurso = false;
        TLeituraResultado leitura = m_ultima;
        leitura.idadeMs = std::max<qint64>(0, idadeMs);
        emit inalterado(leitura);
        return;
    }
    if (status == 200 && resposta->error() == QNetworkReply::NoError) {
        if (!idadeLida) {
            falhar(QStringLiteral("a resposta não diz a idade dos dados (%1).")
                       .arg(QLatin1String(TFormatoResultado::cabecalhoIdade)));
            return;
        }
        const QByteArray corpo = resposta->readAll();
        const QByteArray etag = resposta->rawHeader("ETag");
        // A large result takes a while to read: off the dashboard's thread, which waits for nothing.
        m_decodificacao.start([this, corpo, etag, idadeMs] {
            // Shared, so that the queued call can carry the decoded result between the threads
            // without copying it.
            std::shared_ptr<TResultado<TFormatoResultado::TLido>> lido;
            try {
                lido = std::make_shared<TResultado<TFormatoResultado::TLido>>(TFormatoResultado::decodificar(corpo));
            } catch (const std::exception& e) {
                // Nothing may leave a pool's thread; out of memory is the one thing the decoder may throw.
                lido = std::make_shared<TResultado<TFormatoResultado::TLido>>(
                    TFalha { QStringLiteral("a resposta não pôde ser lida (%1).").arg(QString::fromLocal8Bit(e.what())),
                        false, {} });
            }
            // Queued to this object's thread: the members are not touched from the pool's thread.
            QMetaObject::invokeMethod(
                this, [this, lido, etag, idadeMs] { aoDecodificar(*lido, etag, idadeMs); }, Qt::QueuedConnection);
        });
        return;
    }
    if (status == 404) {
        falhar(QStringLiteral("ela não tem %1. É um Varquelin de uma versão anterior? Instale a mesma versão nas "
                              "duas máquinas.")
                   .arg(caminho()));
    } else if (status != 0) {
        // At most 200 bytes of the answer's body go into the message.
        const QString corpo = QString::fromUtf8(resposta->read(200)).trimmed();
        falhar(QStringLiteral("ela respondeu %1 %2%3")
                   .arg(status)
                   .arg(resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                       corpo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1").arg(corpo)));
    } else if (resposta->error() == QNetworkReply::OperationCanceledError) {
        falhar(QStringLiteral("ela não respondeu a tempo."));
    } else {
        falhar(QStringLiteral("ela não respondeu (%1).").arg(resposta->errorString()));
    }
}

void TSeguidorFonte::aoDecodificar(TResultado<TFormatoResultado::TLido>& lido, const QByteArray& etag, qint64 idadeMs)
{
    if (!lido) {
        falhar(lido.falha().texto);
        return;
    }
    m_emCurso = false;
    // The tag is kept only once its body was decoded. After an unreadable body the earlier tag
    // still matches m_ultima, so a later 304 refers to the right result.
    m_etag = etag;
    m_ultima = lido.valor().leitura;
    m_ultima.idadeMs = std::max<qint64>(0, idadeMs);
    emit concluido(lido.valor().resultado, m_ultima);
}

void TSeguidorFonte::falhar(const QString& motivo)
{
    m_emCurso = false;
    emit falhou(TFalha { QStringLiteral("A fonte dos dados %1 não pôde ser lida: %2")
                             .arg(m_fonte.toDisplayString(QUrl::RemoveUserInfo), motivo),
        true, {} });
}
