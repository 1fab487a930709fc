/*
 * Polls the fleet's window instances over HTTP and writes each outcome back into the shared TFrota
 * by the instance's name. A short timer checks whether the interval has passed and starts a round;
 * the replies arrive later through the event loop and end as an answer or a failure with its
 * reason.
 */
#include "TSondaFrota.h"

#include "dashboard/TextoPublico.h"
#include "web/RelogioWeb.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

TSondaFrota::TSondaFrota(TFrota& frota, std::function<qint64()> intervaloMs, QObject* parent)
    : QObject(parent)
    , m_frota(frota)
    , m_intervaloMs(std::move(intervaloMs))
    , m_rede(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    // The interval may change (the program publishes its own after start-up): a round is due once it passed.
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (RelogioWeb::agoraMs() - m_ultimaRodadaMs >= m_intervaloMs())
            sondar();
    });
}

void TSondaFrota::comecar()
{
    sondar();
    m_timer->start();
}

void TSondaFrota::sondar()
{
    // Stamped before the requests go out, so slow replies do not push back the next round.
    m_ultimaRodadaMs = RelogioWeb::agoraMs();
    const qint64 intervalo = m_intervaloMs();
    for (const TFrota::Tela& t : m_frota.telas()) {
        if (t.tipo != TFrota::Tipo::Janela)
            continue;
        QNetworkRequest pedido(QUrl(QStringLiteral("http://%1/api/estado.json").arg(t.endereco)));
        // An interval of 10 s gives a timeout of 10 s, one of 60 s gives 30 s.
        pedido.setTransferTimeout(int(std::min<qint64>(intervalo, 30'000)));
        // A redirect is not followed, so only the listed address is asked.
        pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* resposta = m_rede->get(pedido);
        const QString nome = t.nome;
        // The name is captured by value, since the loop's entry is gone when the reply finishes.
        connect(resposta, &QNetworkReply::finished, this, [this, resposta, nome] {
            resposta->deleteLater();
            const QByteArray corpo = resposta->readAll();
            if (resposta->error() != QNetworkReply::NoError) {
                m_frota.falhaJanela(nome, TextoPublico(resposta->errorString()));
                return;
            }
            QJsonParseError erro;
            const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erro);
            // Covers text that is not JSON as well as valid JSON of another kind, such as an
            // array.
            if (!doc.isObject()) {
                m_frota.falhaJanela(nome, QStringLiteral("resposta que não é o estado de um painel"));
                return;
            }
            m_frota.respostaJanela(nome, TFrota::vistaDoEstado(doc.object()), RelogioWeb::agoraMs());
        });
    }
}
