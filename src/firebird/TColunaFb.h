#pragma once

#include "TCodificacaoFb.h"
#include "TValorFb.h"

#include <QString>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}
struct TAnexoFb;

/// Where one field of a message lies in its buffer and how to read or write it.
struct TColunaFb
{
    QString nome; ///< the alias (output) or the field name
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    unsigned tipo = 0; ///< SQL_* without the nullable bit
    unsigned tamanho = 0;
    int escala = 0;
    TCodificacaoFb codificacao;

    /// The fields of `metadados`, texts decoded by the sets the attachment knows.
    static std::vector<TColunaFb> doMetadado(Firebird::IMessageMetadata* metadados, TAnexoFb& anexo);

    bool nulo(const unsigned char* buffer) const;
    /// Reads the field; throws TErro for a type this layer does not read (BLOB, ARRAY).
    TValorFb ler(const unsigned char* buffer) const;
    /// Writes `valor` into the field, converting to the field's type; throws TErro when it does not
    /// fit (a text the field's set cannot hold names the character and the set).
    void escrever(unsigned char* buffer, const TValorFb& valor) const;
};
