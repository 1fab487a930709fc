#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

/// One PNG picture, held as the complete file (signature, chunks through IEND).
///
/// The file's structure is checked when it is loaded; its pixels are decoded only when first asked for,
/// because a frames module holds 101 pictures and a progress run shows them one at a time: decoding all
/// of them up front would stall the window's thread at every refresh.
///
/// The decoded pixels are cached inside the object, so it is not thread-safe: it lives on the window's thread.
class TPNGObject
{
public:
    TPNGObject() = default;
    Q_DISABLE_COPY(TPNGObject)

    /// Replaces the contents with a complete PNG file. Signature, chunk lengths, CRCs, the IHDR header and
    /// the presence of IDAT and IEND are checked; a file that fails throws TErro and leaves the picture as it was.
    void carregarDados(const QByteArray& png);
    /// Replaces the contents with the picture encoded as PNG (without alpha when the picture is opaque).
    void carregarImagem(const QImage& imagem);
    /// Copies the content of another picture. The two never share storage afterwards.
    void Assign(const TPNGObject& origem);
    void limpar();

    bool vazia() const { return m_dados.isEmpty(); }
    int largura() const { return m_largura; }
    int altura() const { return m_altura; }
    /// The complete PNG file.
    const QByteArray& dados() const { return m_dados; }

    /// The pixels, decoded at the first call and kept. A null image for an empty picture.
    /// Throws TErro when the data do not decode.
    const QImage& imagem() const;
    bool decodificada() const { return !m_imagem.isNull(); }
    /// Drops the decoded pixels (the file stays); they are decoded again when next asked for. The progress
    /// overlay shows each frame once per run and so holds one frame's pixels at a time, not 101.
    void liberarPixels() const { m_imagem = QImage(); }

private:
    QByteArray m_dados;
    int m_largura = 0;
    int m_altura = 0;
    mutable QImage m_imagem;
};
