/*
 * Checks, stores and decodes a PNG held as its complete file bytes. Loading walks the chunks first
 * and takes over the bytes and the header's size only once that walk succeeds; a QImage is encoded
 * and then sent through the same path. Pixels are decoded on demand from the stored bytes into a
 * cache, so whatever replaces the bytes must also drop the cached image.
 */
#include "TPNGObject.h"

#include "core/TErro.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <array>
#include <cstdint>

namespace {

const QByteArray assinatura("\x89PNG\r\n\x1a\n", 8);

// CRC-32 of the PNG standard, eight bytes per round ("slicing by 8"): a frames module checks 1.4 MB at every
// refresh, and the byte-at-a-time loop took most of the module's creation.
using TabelasCrc = std::array<std::array<std::uint32_t, 256>, 8>;

// Computed at compile time, so no start-up cost and no initialisation order to mind.
constexpr TabelasCrc tabelasCrc = [] {
    TabelasCrc t {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    // Entry t[s][n] is the remainder of byte n followed by s zero bytes, which is what lets eight
    // separate lookups be joined by XOR.
    for (std::size_t s = 1; s < 8; ++s)
        for (std::size_t n = 0; n < 256; ++n)
            t[s][n] = (t[s - 1][n] >> 8) ^ t[0][t[s - 1][n] & 0xFF];
    return t;
}();

std::uint32_t crc32(const char* dados, qsizetype tamanho)
{
    const auto* p = reinterpret_cast<const unsigned char*>(dados);
    std::uint32_t c = 0xFFFFFFFFu;
    const auto& t = tabelasCrc;
    for (; tamanho >= 8; tamanho -= 8, p += 8) {
        // Only the first four bytes mix with the running CRC. They are assembled by shifts, so the
        // result does not depend on the machine's byte order or on alignment. The first byte has
        // seven more after it in the round and so uses t[7]; the last uses t[0].
        const std::uint32_t a = c
            ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        c = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][p[4]] ^ t[2][p[5]]
            ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // The zero to seven bytes left over go through one at a time.
    for (; tamanho > 0; --tamanho, ++p)
        c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t lerU32(const char* p)
{
    // PNG integers are big-endian. Reading through unsigned char keeps bytes above 0x7F from being
    // sign-extended.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

[[noreturn]] void recusar(const QString& motivo)
{
    throw TErro(QStringLiteral("Imagem PNG inválida: %1.").arg(motivo));
}

struct Cabecalho
{
    int largura = 0;
    int altura = 0;
};

// Walks the chunks without inflating anything: a damaged or truncated file is caught here, at load time,
// and the decoding later meets only files whose every chunk arrived intact.
Cabecalho verificar(const QByteArray& png)
{
    if (!png.startsWith(assinatura))
        recusar(QStringLiteral("assinatura ausente"));
    Cabecalho cabecalho;
    qsizetype pos = assinatura.size();
    bool primeiro = true;
    bool temIdat = false;
    for (;;) {
        // Twelve bytes make the smallest chunk: length, type and CRC around an empty body. A file
        // that runs out before IEND is also refused here.
        if (png.size() - pos < 12)
            recusar(QStringLiteral("arquivo truncado"));
        const std::uint32_t tamanho = lerU32(png.constData() + pos);
        const QByteArray tipo = png.mid(pos + 4, 4);
        // The length is compared with what remains instead of being added to the position, so a
        // huge value cannot overflow. After this test the body and its CRC are known to lie inside
        // the array.
        if (tamanho > 0x7FFFFFFFu || png.size() - pos - 12 < qsizetype(tamanho))
            recusar(QStringLiteral("bloco %1 truncado").arg(QString::fromLatin1(tipo)));
        const char* corpo = png.constData() + pos + 8;
        // The CRC covers the type and the body but not the length field: for an IHDR of 13 bytes,
        // 17 are summed.
        if (crc32(png.constData() + pos + 4, qsizetype(tamanho) + 4) != lerU32(corpo + tamanho))
            recusar(QStringLiteral("bloco %1 corrompido").arg(QString::fromLatin1(tipo)));
        if (primeiro) {
            if (tipo != "IHDR" || tamanho != 13)
                recusar(QStringLiteral("cabeçalho IHDR ausente"));
            const std::uint32_t largura = lerU32(corpo);
            const std::uint32_t altura = lerU32(corpo + 4);
            if (largura == 0 || altura == 0 || largura > 0x7FFF || altura > 0x7FFF)
                recusar(QStringLiteral("dimensões %1 x %2").arg(largura).arg(altura));
            cabecalho = { int(largura), int(altura) };
            primeiro = false;
        }
        temIdat = temIdat || tipo == "IDAT";
        pos += 12 + qsizetype(tamanho);
        if (tipo == "IEND")
            break;
    }
    if (!temIdat)
        recusar(QStringLiteral("sem dados de imagem (IDAT)"));
    return cabecalho;
}

} // namespace

void TPNGObject::carregarDados(const QByteArray& png)
{
    const Cabecalho cabecalho = verificar(png);
    m_dados = png;
    m_largura = cabecalho.largura;
    m_altura = cabecalho.altura;
    m_imagem = QImage();
}

void TPNGObject::carregarImagem(const QImage& imagem)
{
    if (imagem.isNull()) {
        limpar();
        return;
    }
    // Pictures without alpha, palette and greyscale ones included, are written as 24-bit RGB.
    const QImage fonte = imagem.hasAlphaChannel() ? imagem : imagem.convertToFormat(QImage::Format_RGB888);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "PNG");
    if (!escritor.write(fonte))
        throw TErro(QStringLiteral("Não foi possível codificar a imagem PNG: %1.").arg(escritor.errorString()));
    // Loading the encoder's output like any other file takes the size from the header and clears
    // the old pixels.
    carregarDados(png);
}

void TPNGObject::Assign(const TPNGObject& origem)
{
    // Assigning a picture to itself keeps its decoded pixels.
    if (&origem == this)
        return;
    // A deep copy, not a shared one: the caller may keep changing its own picture.
    m_dados = QByteArray(origem.m_dados.constData(), origem.m_dados.size());
    m_largura = origem.m_largura;
    m_altura = origem.m_altura;
    m_imagem = QImage();
}

void TPNGObject::limpar()
{
    m_dados.clear();
    m_largura = 0;
    m_altura = 0;
    m_imagem = QImage();
}

const QImage& TPNGObject::imagem() const
{
    // An empty picture skips this and returns the null image. A failed decode leaves the cache
    // null, so the next call tries again and throws again.
    if (m_imagem.isNull() && !m_dados.isEmpty()) {
        QBuffer buffer;
        buffer.setData(m_dados);
        buffer.open(QIODevice::ReadOnly);
        QImageReader leitor(&buffer, "PNG");
        QImage imagem = leitor.read();
        if (imagem.isNull())
            recusar(leitor.errorString());
        // largura and altura answer from the header before any decoding, so the pixels must agree
        // with them.
        if (imagem.width() != m_largura || imagem.height() != m_altura)
            recusar(QStringLiteral("dimensões decodificadas diferentes do cabeçalho"));
        m_imagem = std::move(imagem);
    }
    return m_imagem;
}
