#pragma once

#include "TCodificacaoFb.h"
#include "TServidorFb.h"

#include <QString>
#include <atomic>
#include <firebird/Interface.h>
#include <map>

/// What an attachment's transactions, statements and cursors share with it (held by shared_ptr, so
/// no handle outlives the state it needs): the attachment interface, whether the connection is
/// known to be lost (then handles are released without a word to the server), the texts' character
/// sets, and the count of statements sent.
struct TAnexoFb
{
    Firebird::IAttachment* anexo = nullptr;
    std::atomic_bool perdida { false };
    std::atomic_int comandos { 0 };
    /// The database's default set.
    TCodificacaoFb codificacaoBanco;
    /// The attachment's set: the statement texts go in it.
    TCodificacaoFb codificacaoAnexo;
    /// The sets of this database by number (name, bytes of the widest character), for sets not known
    /// by number.
    std::map<unsigned, std::pair<QString, int>> conjuntos;
    TServidorFb servidor;

    TCodificacaoFb codificacao(unsigned conjunto) const;
};
