#pragma once

#include "TReferenciaPaginas.h"
#include "engine/TFiltros.h"

#include <QDate>

/// VARQUELIN_TEST_CONSULTA=RAPIDA: the run sends the lighter statement, and the reference reads the exits
/// as that statement's setting has it.
inline bool ConsultaRapidaDoTeste()
{
    return qEnvironmentVariable("VARQUELIN_TEST_CONSULTA").compare(QLatin1String("RAPIDA"), Qt::CaseInsensitive) == 0;
}

/// The system's filters for the settings of a generated database, as the window builds them on the day the
/// test runs (the reference reads the same settings its own way).
inline TFiltros FiltrosDoSistema(const Referencia::TConfiguracao& c)
{
    TFiltros f;
    f.GrupoMPrima = c.grupoMPrima;
    f.SubGrupoMPrima = c.subGrupoMPrima;
    f.TipoServico = QStringLiteral("P");
    f.Terceiros = QStringLiteral("N");
    f.Setores = c.setores;
    f.ApenasPedidosAmostra = c.apenasPedidosAmostra;
    f.ConsultaRapida = c.consultaRapida;
    f.NumDiasAntes = c.diasAntes;
    f.NumDiasApos = c.diasApos;
    f.DataSaidaInicial = f.DataSaidaFinal = TDataHora::deData(QDate::currentDate());
    return f;
}
