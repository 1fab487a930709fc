#include "TSobreposicaoProgresso.h"

#include "dashboard/TPainel.h"
#include "gui/TProgresso.h"
#include "gui/TdmProgresso.h"
#include "pages/TDisposicaoPagina.h"

#include <QFrame>
#include <cmath>
#include <utility>

TSobreposicaoProgresso::TSobreposicaoProgresso(QWidget& janela, TPainel& painel)
    : m_janela(janela)
    , m_painel(painel)
{
    m_pnProgresso = new QFrame(&m_janela);
    m_pnProgresso->setObjectName(QStringLiteral("pnProgresso"));
    m_pnProgresso->setAutoFillBackground(true);
    m_pnStatus = new QFrame(m_pnProgresso);
    m_pnStatus->setObjectName(QStringLiteral("pnStatus"));
    m_pnProgresso->hide();
}

TSobreposicaoProgresso::~TSobreposicaoProgresso() = default;

void TSobreposicaoProgresso::aplicarMedidas(const TMedidasJanela& medidas)
{
    // A refresh under way keeps the panel it started with: its overlay was built for that size.
    if (!m_progresso) {
        m_pnProgresso->setFixedSize(medidas.PainelProgresso);
        m_pnStatus->setGeometry(0, medidas.PainelProgresso.height() - medidas.AlturaStatusProgresso,
            medidas.PainelProgresso.width(), medidas.AlturaStatusProgresso);
    }
    m_pnProgresso->move(Posicao(m_janela.size(), m_pnProgresso->size()));
}

void TSobreposicaoProgresso::mostrar()
{
    m_pnProgresso->move(Posicao(m_janela.size(), m_pnProgresso->size()));
    m_pnProgresso->raise();
    m_pnProgresso->show();
}

void TSobreposicaoProgresso::iniciar(double escala)
{
    m_progresso = std::make_unique<TProgresso>(m_pnStatus, TdmProgresso::pastaRecursos(), escala);
    TProgresso* progresso = m_progresso.get();
    TRelatorErros& erros = m_painel.Erros();
    // A frame that fails to decode throws here, inside the event loop: it is reported, the run goes on.
    QObject::connect(&m_painel, &TPainel::progressoMensagem, progresso,
        [&erros, progresso](const QString& texto) { erros.protegido([&] { progresso->ExibirMensagem(texto); }); });
    QObject::connect(&m_painel, &TPainel::progressoContagem, progresso,
        [&erros, progresso](int total) { erros.protegido([&] { progresso->IniciarContagem(total); }); });
    // At the end of a large run the engine organises 100,000 rows in a fraction of a second and its hundred
    // percentages arrive together; drawing each frame would hold the window's paints back for that long.
    // Only the latest one queued is drawn, once those already in the queue are through.
    m_percentualPendente = -1;
    QObject::connect(&m_painel, &TPainel::progressoPercentual, progresso, [this, &erros, progresso](int valor) {
        const bool agendado = m_percentualPendente >= 0;
        m_percentualPendente = valor;
        if (agendado)
            return;
        QMetaObject::invokeMethod(
            progresso,
            [this, &erros, progresso] {
                const int ultimo = std::exchange(m_percentualPendente, -1);
                erros.protegido([&] { progresso->ExibirPercentual(ultimo); });
            },
            Qt::QueuedConnection);
    });
}

void TSobreposicaoProgresso::encerrar()
{
    if (!m_progresso)
        return;
    m_progresso->Finalizar();
    m_progresso.reset();
}

void TSobreposicaoProgresso::esconder()
{
    m_pnProgresso->hide();
}

void TSobreposicaoProgresso::descartar()
{
    m_progresso.reset();
}

QPoint TSobreposicaoProgresso::Posicao(QSize areaCliente, QSize painel)
{
    const double escala = MedirJanela(areaCliente).Escala;
    return { areaCliente.width() - painel.width() - int(std::lround(25 * escala)),
        areaCliente.height() - painel.height() - int(std::lround(50 * escala)) };
}
