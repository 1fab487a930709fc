#include "TTipoLinha.h"

#include "pages/TAparencia.h"

#include <atomic>

namespace {
std::atomic<TContraste> contrasteEmUso { TContraste::Normal };

constexpr QChar marcaTotal { 0x03A3 }; // Σ
constexpr QChar marcaAtrasada { 0x25B2 }; // ▲
constexpr QChar marcaDoDia { 0x25CF }; // ●
} // namespace

const TAparenciaLinha& TTiposLinha::aparencia(TTipoLinha tipo, TContraste contraste)
{
    // Indexed by the kind: its order is the enum's.
    static const std::array<TAparenciaLinha, 4> normal { {
        { TTipoLinha::Total, QLatin1StringView("total"), marcaTotal, TAparencia::azulEscuro, TAparencia::branco },
        { TTipoLinha::Atrasada, QLatin1StringView("atrasada"), marcaAtrasada, TAparencia::vermelho,
            TAparencia::branco },
        { TTipoLinha::DoDia, QLatin1StringView("hoje"), marcaDoDia, TAparencia::amarelo, TAparencia::vermelho },
        { TTipoLinha::Comum, QLatin1StringView("comum"), QChar(), QColor(), TAparencia::vermelho },
    } };
    // Dark text on the light rows and white on the dark ones; the overdue red darker and today's yellow
    // deeper, so that under tritanopia it does not meet the white of the later rows.
    static const std::array<TAparenciaLinha, 4> alto { {
        { TTipoLinha::Total, QLatin1StringView("total"), marcaTotal, TAparencia::azulEscuro, TAparencia::branco },
        { TTipoLinha::Atrasada, QLatin1StringView("atrasada"), marcaAtrasada, QColor(176, 0, 0), TAparencia::branco },
        { TTipoLinha::DoDia, QLatin1StringView("hoje"), marcaDoDia, QColor(230, 184, 0), QColor(Qt::black) },
        { TTipoLinha::Comum, QLatin1StringView("comum"), QChar(), QColor(), QColor(Qt::black) },
    } };
    return (contraste == TContraste::Alto ? alto : normal)[size_t(tipo)];
}

const TAparenciaLinha& TTiposLinha::aparencia(TTipoLinha tipo)
{
    return aparencia(tipo, contraste());
}

void TTiposLinha::definirContraste(TContraste contraste)
{
    contrasteEmUso.store(contraste, std::memory_order_relaxed);
}

TContraste TTiposLinha::contraste()
{
    return contrasteEmUso.load(std::memory_order_relaxed);
}

TPrazo PrazoDoDia(TDataHora dia, TDataHora dataReferencia)
{
    const TDataHora d = dia.semHora();
    const TDataHora referencia = dataReferencia.semHora();
    if (d < referencia)
        return TPrazo::Atrasado;
    return d == referencia ? TPrazo::Hoje : TPrazo::Depois;
}
