/*
 * Walks a server cursor one row at a time and turns the columns of the current row into C++ values
 * on demand. proxima has the row's message written into m_buffer, nulo and valor decode that
 * buffer through the column descriptions, and texto, inteiro, numero and dataHora convert what
 * valor gives. Since the next fetch reuses the same buffer, a row's values must be read before
 * proxima is called again.
 */
#include "TCursorFb.h"

#include "TAnexoFb.h"
#include "TColunaFb.h"
#include "TErroFb.h"
#include "TStatusFb.h"

#include <cmath>
#include <ibase.h>

TCursorFb::TCursorFb(std::shared_ptr<TAnexoFb> anexo, Firebird::IResultSet* cursor, Firebird::IMessageMetadata* saida,
    std::shared_ptr<const std::vector<TColunaFb>> colunas)
    : m_cursor(std::move(anexo), cursor)
    , m_colunas(std::move(colunas))
{
    // m_saida releases its reference when it goes, and reset adopts one without adding to the
    // count; without this call the caller's reference would be the one dropped.
    saida->addRef();
    m_saida.reset(saida);
    // The parameter anexo was already moved into m_cursor, so the attachment is reached through
    // the handle.
    TStatusFb st(&m_cursor.anexo());
    m_buffer.assign(m_saida->getMessageLength(&st), 0);
}

bool TCursorFb::proxima()
{
    if (!m_cursor)
        return false;
    try {
        TStatusFb st(&m_cursor.anexo());
        return m_cursor->fetchNext(&st, m_buffer.data()) == Firebird::IStatus::RESULT_OK;
    } catch (const TErroFb& erro) {
        falharNaLeitura(erro);
    }
}

void TCursorFb::falharNaLeitura(const TErroFb& erro) const
{
    // The bound types (BIGINT for INT128, DOUBLE PRECISION for DECFLOAT) are where a conversion
    // overflows; the server's text names no column.
    const QStringList& conversoes = m_cursor.anexo().servidor.conversoes;
    QStringList candidatas;
    for (const TColunaFb& c : *m_colunas)
        if (c.tipo == SQL_INT64 || c.tipo == SQL_DOUBLE)
            candidatas << c.nome;
    // A conversion is blamed only when binds are in force, some column has a candidate type and
    // the status vector holds the arithmetic code; otherwise the server's error passes on
    // unchanged.
    if (conversoes.isEmpty() || candidatas.isEmpty() || !erro.contem(isc_arith_except))
        throw erro;
    // The codes go along with the new text, so callers that decide by them see the same error.
    throw TErroFb(QStringLiteral("Um valor %1 %2 não cabe no tipo para o qual o servidor o converte (SET BIND OF "
                                 "%3): %4")
                      .arg(candidatas.size() == 1 ? QStringLiteral("da coluna") : QStringLiteral("de uma das colunas"),
                          candidatas.join(QStringLiteral(", ")), conversoes.join(QStringLiteral(", ")), erro.texto()),
        erro.codigos());
}

void TCursorFb::fechar()
{
    m_cursor.encerrar();
}

int TCursorFb::colunas() const
{
    return static_cast<int>(m_colunas->size());
}

int TCursorFb::coluna(const QString& nome) const
{
    // With two columns of the same alias the first one wins.
    for (size_t i = 0; i < m_colunas->size(); ++i)
        if ((*m_colunas)[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString TCursorFb::nomeColuna(int coluna) const
{
    // A -1 from coluna becomes a huge index here, and at() then throws std::out_of_range.
    return m_colunas->at(static_cast<size_t>(coluna)).nome;
}

TCodificacaoFb TCursorFb::codificacao(int coluna) const
{
    return m_colunas->at(static_cast<size_t>(coluna)).codificacao;
}

bool TCursorFb::nulo(int coluna) const
{
    return m_colunas->at(static_cast<size_t>(coluna)).nulo(m_buffer.data());
}

TValorFb TCursorFb::valor(int coluna) const
{
    return m_colunas->at(static_cast<size_t>(coluna)).ler(m_buffer.data());
}

QString TCursorFb::texto(int coluna) const
{
    const TValorFb v = valor(coluna);
    if (const auto* t = std::get_if<QString>(&v))
        return *t;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        return n->texto();
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* dh = std::get_if<TDataHora>(&v))
        return dh->dataHora().toString(Qt::ISODateWithMs);
    // Only NULL gets this far: the other alternatives of the variant have returned above.
    return {};
}

qint64 TCursorFb::inteiro(int coluna) const
{
    const TValorFb v = valor(coluna);
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        return n->arredondado();
    if (const auto* d = std::get_if<double>(&v)) {
        // 2^63: the first double past the 64-bit range (NaN fails the test too).
        if (!(std::fabs(*d) < 9223372036854775808.0))
            throw TErroFb(QStringLiteral("O valor %1 da coluna %2 não cabe em 64 bits; o programa não o lê.")
                              .arg(*d)
                              .arg(nomeColuna(coluna)),
                {});
        // The range test has to come first, as llround has no defined result beyond 64 bits.
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(*d);
    }
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (std::holds_alternative<std::monostate>(v))
        return 0;
    throw TErroFb(
        QStringLiteral("A coluna %1 não é um número.").arg(m_colunas->at(static_cast<size_t>(coluna)).nome), {});
}

TNumeroFb TCursorFb::numero(int coluna) const
{
    const TValorFb v = valor(coluna);
    if (const auto* n = std::get_if<TNumeroFb>(&v))
        return *n;
    // What is not an exact number with a scale follows the rules of inteiro: a floating 2.6 comes
    // back as 3 with scale 0, and a text or a date throws.
    return TNumeroFb { inteiro(coluna), 0 };
}

int TCursorFb::casasDecimais(int coluna) const
{
    const TColunaFb& c = m_colunas->at(static_cast<size_t>(coluna));
    switch (c.tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case 32752: // INT128 of Firebird 4, which the Firebird 3 headers do not name
        // The scale is a power of ten, so -2 means two decimal places and the sign is turned.
        return -c.escala;
    default:
        return -1;
    }
}

TDataHora TCursorFb::dataHora(int coluna) const
{
    const TValorFb v = valor(coluna);
    if (const auto* d = std::get_if<TDataHora>(&v))
        return *d;
    if (std::holds_alternative<std::monostate>(v))
        return {};
    throw TErroFb(
        QStringLiteral("A coluna %1 não é uma data.").arg(m_colunas->at(static_cast<size_t>(coluna)).nome), {});
}
