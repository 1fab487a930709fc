/*
 * Answers questions about an error's codes; TStatusFb uses the answer to mark a connection lost.
 */
#include "TErroFb.h"

#include <algorithm>
#include <ibase.h>

bool TErroFb::contem(long codigo) const
{
    return std::find(m_codigos.begin(), m_codigos.end(), codigo) != m_codigos.end();
}

// Looks at the whole vector, since the code that tells of the loss may follow a more general one.
// An empty vector gives false.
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
    return std::any_of(codigos.begin(), codigos.end(),
        [](long c) { return std::find(std::begin(perdida), std::end(perdida), c) != std::end(perdida); });
}
