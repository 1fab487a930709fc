#include "TTipoLinha.h"

#include "pages/TAparencia.h"

const TAparenciaLinha& TTiposLinha::aparencia(TTipoLinha tipo)
{
    // Indexed by the kind: its order is the enum's.
    static const std::array<TAparenciaLinha, 4> tabela { {
        { TTipoLinha::Total, QLatin1StringView("total"), TAparencia::azulEscuro, TAparencia::branco },
        { TTipoLinha::Atrasada, QLatin1StringView("atrasada"), TAparencia::vermelho, TAparencia::branco },
        { TTipoLinha::DoDia, QLatin1StringView("hoje"), TAparencia::amarelo, TAparencia::vermelho },
        { TTipoLinha::Comum, QLatin1StringView("comum"), QColor(), TAparencia::vermelho },
    } };
    return tabela[size_t(tipo)];
}

TPrazo PrazoDoDia(TDataHora dia, TDataHora dataReferencia)
{
    const TDataHora d = dia.semHora();
    const TDataHora referencia = dataReferencia.semHora();
    if (d < referencia)
        return TPrazo::Atrasado;
    return d == referencia ? TPrazo::Hoje : TPrazo::Depois;
}
