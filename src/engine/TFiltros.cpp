/*
 * Copies the settings into the criteria of one run, working out both ends of the window from the
 * reference date.
 */
#include "TFiltros.h"

#include "settings/TParametros.h"

TFiltros TFiltros::daConfiguracao(const TParametros& c, TDataHora dataReferencia)
{
    TFiltros f;
    f.GrupoMPrima = c.GRUPO_MPRIMA;
    f.SubGrupoMPrima = c.SUBGRUPO_MPRIMA;
    f.TipoServico = c.TIPO_SERVICO;
    f.Terceiros = c.TERCEIROS;
    f.DataSaidaInicial = c.DataInicial(dataReferencia);
    f.DataSaidaFinal = c.DataFinal(dataReferencia);
    f.Setores = c.SETORES;
    // The run computes its own window from the server's date it reads first.
    f.NumDiasAntes = c.NUM_DIAS_ANTES_DATABASE;
    f.NumDiasApos = c.NUM_DIAS_APOS_DATABASE;
    // Only a capital "S" turns this on; "s", an empty text or any other value leaves it off.
    f.ApenasPedidosAmostra = c.APENAS_PEDIDOS_AMOSTRA == QLatin1String("S");
    f.ConsultaRapida = c.CONSULTA_RAPIDA;
    return f;
}
