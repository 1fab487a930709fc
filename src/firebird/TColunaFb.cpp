/*
 * Turns the fields of a Firebird message buffer into program values and back. doMetadado records
 * each field's offsets, type, length, scale and character set once; ler and escrever then work on
 * the raw buffer with that record alone. Both deal with the null flag before the value. Numbers
 * with a scale stay integers with a power of ten beside them, and dates are moved between two day
 * counts. What cannot be converted ends in recusar, which throws with the column or parameter
 * named, or the text that failed.
 */
#include "TColunaFb.h"

#include "TAnexoFb.h"
#include "TErroFb.h"
#include "TStatusFb.h"

#include <cmath>
#include <cstring>
#include <ibase.h>
#include <limits>

namespace {
// Types of Firebird 4 and later, which the Firebird 3 headers do not name.
constexpr unsigned sqlInt128 = 32752;

// ISC_DATE counts days from 17 November 1858; TDataHora from 30 December 1899.
constexpr qint64 diasAte1899 = 15018;
// ISC_TIME counts tenths of a millisecond; reading drops the last digit and writing leaves it
// zero.
constexpr qint64 decimosDeMsPorMs = 10;

// Copies the bytes instead of casting the pointer, which would break the aliasing rules and
// require p to be aligned for T. T must have exactly the size of the field's type.
template<typename T> T lerCampo(const unsigned char* p)
{
    T valor;
    std::memcpy(&valor, p, sizeof valor);
    return valor;
}

template<typename T> void escreverCampo(unsigned char* p, T valor)
{
    std::memcpy(p, &valor, sizeof valor);
}

// Scales are zero or negative for decimals, so callers pass the scale negated: scale -2 gives 100.
// An exponent of zero or less gives 1, and 18 is the largest whose power fits in 64 bits.
qint64 potenciaDeDez(int expoente)
{
    qint64 p = 1;
    for (int e = 0; e < expoente; ++e)
        p *= 10;
    return p;
}

// Day 15019 at time 10 gives one day and one millisecond after 30 December 1899. diasAte1899 is 64
// bits wide, so the product is too.
TDataHora deIsc(ISC_DATE data, ISC_TIME hora)
{
    return TDataHora::deMilissegundos((data - diasAte1899) * TDataHora::msPorDia + hora / decimosDeMsPorMs);
}

ISC_DATE dataIsc(const TDataHora& d)
{
    qint64 ms = d.milissegundos();
    qint64 dias = ms / TDataHora::msPorDia;
    // Division truncates towards zero, so moments before 30 December 1899 need one day less. With
    // horaIsc, -1 ms becomes day 15017 at 23:59:59.999 instead of day 15018 with a negative time.
    if (ms % TDataHora::msPorDia < 0)
        --dias;
    return static_cast<ISC_DATE>(dias + diasAte1899);
}

ISC_TIME horaIsc(const TDataHora& d)
{
    qint64 resto = d.milissegundos() % TDataHora::msPorDia;
    if (resto < 0)
        resto += TDataHora::msPorDia;
    return static_cast<ISC_TIME>(resto * decimosDeMsPorMs);
}

// Being noreturn, it may end a branch of a function that returns a value, with no return after it.
[[noreturn]] void recusar(const QString& texto)
{
    throw TErroFb(texto, {});
}

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

QString textoInt128(Int128 valor)
{
    const bool negativo = valor < 0;
    // The lowest 128-bit value has no positive counterpart, so the sign is removed in unsigned
    // arithmetic, where the subtraction wraps to the right magnitude.
    UInt128 resto = negativo ? UInt128(0) - static_cast<UInt128>(valor) : static_cast<UInt128>(valor);
    QString digitos;
    // Runs at least once, so zero gives "0". Digits come out lowest first and are therefore
    // prepended.
    do {
        digitos.prepend(QChar(u'0' + static_cast<char16_t>(resto % 10)));
        resto /= 10;
    } while (resto != 0);
    return negativo ? u'-' + digitos : digitos;
}

// A 128-bit integer (INT128, NUMERIC and DECIMAL of more than 18 digits) at its scale, when it fits in
// 64 bits; else an error naming the column: a wrapped number would be a wrong number on the screen.
TValorFb lerInt128(const unsigned char* p, int escala, const QString& coluna)
{
    Int128 valor;
    std::memcpy(&valor, p, sizeof valor);
    if (valor < std::numeric_limits<qint64>::min() || valor > std::numeric_limits<qint64>::max()) {
        // Shows the stored integer and its power of ten apart, such as "12345 × 10^-2", so no
        // digit is lost in the message.
        const QString texto
            = escala == 0 ? textoInt128(valor) : QStringLiteral("%1 × 10^%2").arg(textoInt128(valor)).arg(escala);
        recusar(QStringLiteral("O valor %1 da coluna %2 não cabe em 64 bits; o programa não o lê.").arg(texto, coluna));
    }
    const auto inteiro = static_cast<qint64>(valor);
    // With a scale the integer is kept as stored: 12345 at scale -2 stands for 123.45.
    return escala == 0 ? TValorFb(inteiro) : TNumeroFb { inteiro, escala };
}

// The value as an exact number at the field's scale.
qint64 numeroNaEscala(const TValorFb& valor, int escala, const QString& campo)
{
    // A plain integer gains the field's decimals: 7 into a field of scale -2 is stored as 700.
    if (const auto* i = std::get_if<qint64>(&valor))
        return *i * potenciaDeDez(-escala);
    if (const auto* b = std::get_if<bool>(&valor))
        return (*b ? 1 : 0) * potenciaDeDez(-escala);
    if (const auto* n = std::get_if<TNumeroFb>(&valor)) {
        // 15 at scale -1 into scale -3 has a difference of 2 and becomes 1500. 12345 at scale -3
        // into scale -2 has a difference of -1, so a digit must go and arredondado() takes over
        // with 12345 at scale -1.
        const int diferenca = n->escala - escala;
        if (diferenca >= 0)
            return n->valor * potenciaDeDez(diferenca);
        return TNumeroFb { n->valor, diferenca }.arredondado();
    }
    // Halves round away from zero: 2.5 into a field of scale 0 becomes 3.
    if (const auto* d = std::get_if<double>(&valor))
        return std::llround(*d * static_cast<double>(potenciaDeDez(-escala)));
    recusar(QStringLiteral("O parâmetro %1 espera um número.").arg(campo));
}
} // namespace

std::vector<TColunaFb> TColunaFb::doMetadado(Firebird::IMessageMetadata* metadados, TAnexoFb& anexo)
{
    std::vector<TColunaFb> colunas;
    TStatusFb st(&anexo);
    const unsigned total = metadados->getCount(&st);
    colunas.reserve(total);
    for (unsigned i = 0; i < total; ++i) {
        TColunaFb c;
        // Falls back to the field's name when there is no alias.
        c.nome = QString::fromUtf8(metadados->getAlias(&st, i));
        if (c.nome.isEmpty())
            c.nome = QString::fromUtf8(metadados->getField(&st, i));
        c.deslocamento = metadados->getOffset(&st, i);
        c.deslocamentoNulo = metadados->getNullOffset(&st, i);
        // The lowest bit only says that the field may be null. A nullable VARCHAR comes as 449 and
        // is kept as 448, SQL_VARYING, which the switches below compare with.
        c.tipo = metadados->getType(&st, i) & ~1u;
        c.tamanho = metadados->getLength(&st, i);
        c.escala = metadados->getScale(&st, i);
        // Only the low byte is the set's number: 0x0104 gives 4, which is UTF8. With the higher
        // bits left in, doConjunto would not recognise it.
        const unsigned conjunto = metadados->getCharSet(&st, i) & 0xFFu;
        c.codificacao = anexo.codificacao(conjunto);
        colunas.push_back(std::move(c));
    }
    return colunas;
}

bool TColunaFb::nulo(const unsigned char* buffer) const
{
    // Any value but zero counts as null; escrever uses -1.
    return lerCampo<short>(buffer + deslocamentoNulo) != 0;
}

TValorFb TColunaFb::ler(const unsigned char* buffer) const
{
    // Decided before the type, so a null in a column of an unreadable type is still read without
    // an error.
    if (nulo(buffer))
        return std::monostate {};
    const unsigned char* p = buffer + deslocamento;
    switch (tipo) {
    case SQL_TEXT:
        // A CHAR is read at its full length, so the spaces that pad it stay in the text.
        return codificacao.decodificar(reinterpret_cast<const char*>(p), tamanho);
    case SQL_VARYING: {
        // A two-byte length comes before the text; tamanho is the room for the text alone, not the
        // bytes in use.
        const auto n = lerCampo<unsigned short>(p);
        return codificacao.decodificar(reinterpret_cast<const char*>(p + sizeof(unsigned short)), n);
    }
    case SQL_SHORT:
        return escala == 0 ? TValorFb(qint64(lerCampo<ISC_SHORT>(p))) : TNumeroFb { lerCampo<ISC_SHORT>(p), escala };
    case SQL_LONG:
        return escala == 0 ? TValorFb(qint64(lerCampo<ISC_LONG>(p))) : TNumeroFb { lerCampo<ISC_LONG>(p), escala };
    case SQL_INT64:
        return escala == 0 ? TValorFb(qint64(lerCampo<ISC_INT64>(p))) : TNumeroFb { lerCampo<ISC_INT64>(p), escala };
    case sqlInt128:
        return lerInt128(p, escala, nome);
    case SQL_FLOAT:
        return double(lerCampo<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return lerCampo<double>(p);
    case SQL_TIMESTAMP: {
        const auto t = lerCampo<ISC_TIMESTAMP>(p);
        return deIsc(t.timestamp_date, t.timestamp_time);
    }
    case SQL_TYPE_DATE:
        return deIsc(lerCampo<ISC_DATE>(p), 0);
    case SQL_TYPE_TIME:
        // A time alone falls on day zero of TDataHora, 30 December 1899; a date alone, above,
        // falls at midnight.
        return TDataHora::deMilissegundos(lerCampo<ISC_TIME>(p) / decimosDeMsPorMs);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_NULL:
        return std::monostate {};
    default:
        recusar(QStringLiteral("A coluna %1 tem um tipo (%2) que o programa não lê.").arg(nome).arg(tipo));
    }
}

void TColunaFb::escrever(unsigned char* buffer, const TValorFb& valor) const
{
    unsigned char* p = buffer + deslocamento;
    if (std::holds_alternative<std::monostate>(valor)) {
        // Only the flag changes; the value's bytes keep what they held. Returning here lets a
        // field of any type be set to null, also one that the switch below refuses.
        escreverCampo<short>(buffer + deslocamentoNulo, -1);
        return;
    }
    // The buffer is used again between executions, so a null set earlier must be taken back.
    escreverCampo<short>(buffer + deslocamentoNulo, 0);
    switch (tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        // Integers and scaled numbers are written out as text; logical values, doubles and dates
        // are refused.
        QString texto;
        if (const auto* t = std::get_if<QString>(&valor))
            texto = *t;
        else if (const auto* i = std::get_if<qint64>(&valor))
            texto = QString::number(*i);
        else if (const auto* n = std::get_if<TNumeroFb>(&valor))
            texto = n->texto();
        else
            recusar(QStringLiteral("O parâmetro %1 espera um texto.").arg(nome));
        const std::optional<QByteArray> bytes = codificacao.codificar(texto);
        if (!bytes)
            recusar(QStringLiteral("O texto \"%1\" tem o caractere \"%2\", que o conjunto de caracteres %3 do banco "
                                   "de dados não tem.")
                        .arg(texto, codificacao.primeiroSemCodigo(texto), codificacao.nome()));
        // Compares bytes, not characters: "é" takes one byte in WIN1252 and two in UTF8. The check
        // must come before the copies below, which would otherwise run into the next field.
        if (static_cast<unsigned>(bytes->size()) > tamanho)
            recusar(QStringLiteral("O texto \"%1\" é longo demais para o parâmetro %2 (%3 bytes no máximo).")
                        .arg(texto, nome)
                        .arg(tamanho));
        if (tipo == SQL_VARYING) {
            escreverCampo<unsigned short>(p, static_cast<unsigned short>(bytes->size()));
            std::memcpy(p + sizeof(unsigned short), bytes->constData(), bytes->size());
        } else {
            // Fills the whole field first, so a shorter text leaves nothing of the previous value
            // behind it.
            std::memset(p, ' ', tamanho);
            std::memcpy(p, bytes->constData(), bytes->size());
        }
        return;
    }
    case SQL_SHORT:
        escreverCampo<ISC_SHORT>(p, static_cast<ISC_SHORT>(numeroNaEscala(valor, escala, nome)));
        return;
    case SQL_LONG:
        escreverCampo<ISC_LONG>(p, static_cast<ISC_LONG>(numeroNaEscala(valor, escala, nome)));
        return;
    case SQL_INT64:
        escreverCampo<ISC_INT64>(p, numeroNaEscala(valor, escala, nome));
        return;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        // A scaled number is divided out: 12345 at scale -2 gives 123.45. Unlike the exact numeric
        // types above, these refuse a logical value.
        double d = 0;
        if (const auto* x = std::get_if<double>(&valor))
            d = *x;
        else if (const auto* n = std::get_if<TNumeroFb>(&valor))
            d = static_cast<double>(n->valor) / static_cast<double>(potenciaDeDez(-n->escala));
        else if (const auto* i = std::get_if<qint64>(&valor))
            d = static_cast<double>(*i);
        else
            recusar(QStringLiteral("O parâmetro %1 espera um número.").arg(nome));
        if (tipo == SQL_FLOAT)
            escreverCampo<float>(p, static_cast<float>(d));
        else
            escreverCampo<double>(p, d);
        return;
    }
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME: {
        const auto* d = std::get_if<TDataHora>(&valor);
        if (!d)
            recusar(QStringLiteral("O parâmetro %1 espera uma data.").arg(nome));
        // A date field drops the time of day and a time field drops the day, without an error.
        if (tipo == SQL_TIMESTAMP)
            escreverCampo<ISC_TIMESTAMP>(p, ISC_TIMESTAMP { dataIsc(*d), horaIsc(*d) });
        else if (tipo == SQL_TYPE_DATE)
            escreverCampo<ISC_DATE>(p, dataIsc(*d));
        else
            escreverCampo<ISC_TIME>(p, horaIsc(*d));
        return;
    }
    case SQL_BOOLEAN: {
        const auto* b = std::get_if<bool>(&valor);
        if (!b)
            recusar(QStringLiteral("O parâmetro %1 espera um valor lógico.").arg(nome));
        *p = *b ? 1 : 0;
        return;
    }
    default:
        // INT128 fields also end here: ler reads them, but the only thing that can be written to
        // them is null.
        recusar(QStringLiteral("O parâmetro %1 tem um tipo (%2) que o programa não escreve.").arg(nome).arg(tipo));
    }
}
