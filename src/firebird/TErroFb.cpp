/*
 * Classifies a database error by searching its status codes for known ISC values. The three static
 * tests each keep their own list and share algumDe; they take a bare vector of codes, so no
 * exception object is needed, and an empty vector matches none of them.
 */
#include "TErroFb.h"

#include <algorithm>
#include <ibase.h>

bool TErroFb::contem(long codigo) const
{
    // Looks past the first code, because the telling one may stand later in the vector.
    return std::find(m_codigos.begin(), m_codigos.end(), codigo) != m_codigos.end();
}

namespace {
template<std::size_t N> bool algumDe(const std::vector<long>& codigos, const long (&procurados)[N])
{
    // One match anywhere is enough, so the order of either list does not matter.
    return std::any_of(codigos.begin(), codigos.end(),
        [&](long c) { return std::find(std::begin(procurados), std::end(procurados), c) != std::end(procurados); });
}
} // namespace

bool TErroFb::ConexaoPerdida(const std::vector<long>& codigos)
{
    static constexpr long perdida[] = {
        isc_network_error,
        isc_net_read_err,
        isc_net_write_err,
        isc_net_connect_err,
        isc_net_connect_listen_err,
        isc_net_server_shutdown,
        isc_lost_db_connection,
        isc_conn_lost,
        isc_connect_reject,
        isc_shutdown,
        isc_shutinprog,
        isc_att_shutdown,
        isc_bad_db_handle,
    };
    return algumDe(codigos, perdida);
}

bool TErroFb::ObjetoDesconhecido(const std::vector<long>& codigos)
{
    static constexpr long desconhecido[] = {
        isc_dsql_relation_err,
        isc_dsql_field_err,
        isc_dsql_procedure_err,
        isc_dsql_function_err,
    };
    return algumDe(codigos, desconhecido);
}

bool TErroFb::ConexaoRecusadaOuPerdida(const std::vector<long>& codigos)
{
    // isc_network_error also carries the system's reason (host not found, connection refused).
    static constexpr long semConexao[] = {
        isc_network_error,
        isc_net_read_err,
        isc_net_write_err,
        isc_connect_reject,
        isc_conn_lost,
        isc_lost_db_connection,
        isc_att_shutdown,
    };
    return algumDe(codigos, semConexao);
}
