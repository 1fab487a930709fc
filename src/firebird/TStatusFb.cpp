/*
 * Turns a failed client call into a TErroFb. The interface wrappers call checkException, which
 * goes on to lancar when errors are present; lancar gathers text and codes, marks the attachment
 * lost if the codes say so, and throws.
 */
#include "TStatusFb.h"

#include "TAnexoFb.h"
#include "TClienteFb.h"
#include "TErroFb.h"

#include <vector>

namespace {
std::vector<long> codigosDoVetor(const intptr_t* vetor)
{
    std::vector<long> codigos;
    if (!vetor)
        return codigos;
    // An entry is a type and one word, except isc_arg_cstring, which has two: length and address.
    // So {gds, A, string, s, gds, B, end} gives A and B.
    for (const intptr_t* p = vetor; *p != isc_arg_end;) {
        const intptr_t tipo = *p++;
        if (tipo == isc_arg_gds) {
            if (*p != 0)
                codigos.push_back(static_cast<long>(*p));
            ++p;
        } else if (tipo == isc_arg_cstring) {
            p += 2;
        } else {
            ++p;
        }
    }
    return codigos;
}

QString textoDoStatus(Firebird::IStatus* status)
{
    // The last byte is held back from formatStatus, so the text stays terminated.
    char texto[2048] = {};
    TClienteFb::util()->formatStatus(texto, sizeof texto - 1, status);
    const QByteArray bytes(texto);
    // The server's own messages are ASCII; an exception's text may come in any set: UTF-8 when it
    // reads as UTF-8, else the factory's code page.
    QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8.trimmed();
    return TCodificacaoFb::doNome(QStringLiteral("WIN1252")).decodificar(bytes.constData(), bytes.size()).trimmed();
}
} // namespace

TStatusFb::TStatusFb(TAnexoFb* anexo)
    : BaseStatusWrapper(TClienteFb::mestre()->getStatus())
    , m_anexo(anexo)
{
}

TStatusFb::~TStatusFb()
{
    status->dispose();
}

void TStatusFb::checkException(TStatusFb* status)
{
    // Warnings alone do not throw.
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
        status->lancar();
}

void TStatusFb::lancar() const
{
    TErroFb erro(textoDoStatus(status), codigosDoVetor(status->getErrors()));
    // Marked before the throw, so handles let go while it unwinds already skip the server.
    if (m_anexo && erro.conexaoPerdida())
        m_anexo->perdida.store(true);
    throw erro;
}
