/*
 * Records refreshes and works out movements on one low-priority thread that alone touches the
 * database. Both jobs are posted as queued calls to a worker object living there, so they run one
 * at a time in the order posted, and a movement sees the records queued before it. Outcomes come
 * back as signals. Only records count towards the limit of pending work; movements do not.
 */
#include "THistorico.h"

#include "core/Registro.h"
#include "core/TErro.h"
#include "history/TBancoHistorico.h"
#include "history/TCalculoMovimento.h"
#include "pages/TInstantaneoPaginas.h"

#include <QDir>
#include <limits>

THistorico::THistorico(QString caminho, int dias, QObject* parent, bool somenteLeitura)
    : QObject(parent)
    , m_caminho(std::move(caminho))
    , m_dias(dias)
    , m_somenteLeitura(somenteLeitura)
{
    m_linha.setObjectName(QStringLiteral("historico"));
    // No parent: Qt refuses to move an object that has one to another thread. Deletion hangs on
    // the thread's finished signal instead.
    m_trabalhador = new QObject;
    m_trabalhador->moveToThread(&m_linha);
    connect(&m_linha, &QThread::finished, m_trabalhador, &QObject::deleteLater);
    m_linha.start(QThread::LowPriority);
}

THistorico::~THistorico()
{
    // Behind the writes still queued (quit() alone would drop them); the connection is closed on the thread
    // that opened it.
    QMetaObject::invokeMethod(
        m_trabalhador,
        [this] {
            m_banco.reset();
            m_linha.quit();
        },
        Qt::QueuedConnection);
    // The queued lambdas use this object's members, and a QThread must not be destroyed while
    // running, so nothing may be torn down before the thread ends.
    m_linha.wait();
}

void THistorico::registrar(QDateTime hora, std::shared_ptr<const TInstantaneoPaginas> paginas)
{
    // The lambda shares ownership of the pages, keeping them alive until the worker has built the
    // summary from them.
    enfileirar([hora = std::move(hora), paginas = std::move(paginas)] {
        return TRegistroHistorico::DoResumo(hora, *paginas->resumo());
    });
}

void THistorico::registrar(TRegistroHistorico registro)
{
    enfileirar([registro = std::move(registro)] { return registro; });
}

TBancoHistorico& THistorico::banco()
{
    // Opened at first use, so that it happens on the worker thread. If the constructor throws,
    // m_banco stays empty and the next job tries again.
    if (!m_banco)
        m_banco = std::make_unique<TBancoHistorico>(m_caminho, m_dias, m_somenteLeitura);
    return *m_banco;
}

void THistorico::calcularMovimento(
    std::shared_ptr<const TInstantaneoPaginas> paginas, QDateTime agora, QTime inicioTurno)
{
    QMetaObject::invokeMethod(
        m_trabalhador,
        [this, paginas = std::move(paginas), agora = std::move(agora), inicioTurno] {
            std::shared_ptr<const TMovimentoResumo> movimento;
            try {
                // A failed read yields nullopt, which Calcular can tell from an interval that was
                // read and held no entries.
                const auto ler
                    = [&](const TCalculoMovimento::TIntervalo& i) -> std::optional<std::vector<TEntradaHistorico>> {
                    TResultado<std::vector<TEntradaHistorico>> r
                        = banco().ler(QString(), i.desde, i.ate, std::numeric_limits<int>::max());
                    if (!r) {
                        qCWarning(lcApp).noquote() << r.falha().texto;
                        return std::nullopt;
                    }
                    return std::move(r.valor());
                };
                const auto turno = ler(TCalculoMovimento::IntervaloTurno(agora, inicioTurno));
                const auto diaAnterior = ler(TCalculoMovimento::IntervaloDiaAnterior(agora));
                movimento = std::make_shared<const TMovimentoResumo>(
                    TCalculoMovimento::Calcular(*paginas->resumo(), agora, inicioTurno, turno, diaAnterior));
            } catch (const TErro& e) {
                qCWarning(lcApp).noquote() << e.texto();
            } catch (const std::exception& e) {
                qCWarning(lcApp).noquote() << e.what();
            }
            // Reached after a caught exception too, with a null movement, so whoever waits for the
            // signal still gets an answer. Posting to this object makes the emission happen on its
            // thread, and Qt discards the call if the object is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, movimento = std::move(movimento)] { emit movimentoPronto(movimento); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void THistorico::enfileirar(std::function<TRegistroHistorico()> registro)
{
    // Answered at once, before registrar returns, without touching the worker thread.
    if (m_somenteLeitura) {
        emit processado(false);
        return;
    }
    // A record counts until its write has ended, so with eight queued or being written the ninth
    // is refused. Test and increment are separate steps: the limit is exact only while records
    // come from one thread, as the worker only decrements.
    if (m_pendentes->load() >= pendentesMaximos) {
        const QString texto = QStringLiteral("Histórico %1: o disco não acompanha as atualizações; esta não entrou "
                                             "no histórico.")
                                  .arg(QDir::toNativeSeparators(m_caminho));
        qCWarning(lcApp).noquote() << texto;
        emit aviso(texto);
        emit processado(false);
        return;
    }
    ++*m_pendentes;
    QMetaObject::invokeMethod(
        m_trabalhador,
        [this, registro = std::move(registro), pendentes = m_pendentes] {
            bool gravado = false;
            QString texto;
            try {
                // This call also opens the database if needed, which is why m_banco can be used
                // directly below.
                const QString movidoAntes = banco().movidoPara();
                // The record is built inside the try, so an exception while summing up the pages
                // is reported like one from the database.
                const TResultado<void> r = m_banco->gravar(registro());
                gravado = r.ok();
                if (!gravado)
                    texto = r.falha().texto
                        + QStringLiteral(" O painel continua; esta atualização não entrou no "
                                         "histórico.");
                else if (m_banco->movidoPara() != movidoAntes)
                    texto = QStringLiteral("Histórico %1: o arquivo estava danificado; foi guardado como %2 e o "
                                           "histórico recomeçou.")
                                .arg(QDir::toNativeSeparators(m_caminho),
                                    QDir::toNativeSeparators(m_banco->movidoPara()));
            } catch (const TErro& e) {
                texto = QStringLiteral("Histórico %1: %2").arg(QDir::toNativeSeparators(m_caminho), e.texto());
            } catch (const std::exception& e) {
                texto = QStringLiteral("Histórico %1: %2")
                            .arg(QDir::toNativeSeparators(m_caminho), QString::fromLocal8Bit(e.what()));
            }
            // Placed after the handlers so that a failed record frees its place as well; otherwise
            // failures would use up the limit for good.
            --*pendentes;
            if (!texto.isEmpty()) {
                qCWarning(lcApp).noquote() << texto;
                emit aviso(texto);
            }
            emit processado(gravado);
        },
        Qt::QueuedConnection);
}
