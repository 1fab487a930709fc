#include "TextoVisivel.h"

namespace {
/// The position of the first format character at or after `i`, -1 when there is none; `largura` gets
/// its length in UTF-16 units.
qsizetype proximoDeFormato(const QString& texto, qsizetype i, qsizetype& largura)
{
    const qsizetype n = texto.size();
    for (; i < n; ++i) {
        const QChar c = texto[i];
        char32_t ponto = c.unicode();
        largura = 1;
        if (c.isHighSurrogate() && i + 1 < n && texto[i + 1].isLowSurrogate()) {
            ponto = QChar::surrogateToUcs4(c, texto[i + 1]);
            largura = 2;
        }
        if (QChar::category(ponto) == QChar::Other_Format)
            return i;
        i += largura - 1;
    }
    return -1;
}
} // namespace

QString SemCaracteresDeFormato(const QString& texto)
{
    qsizetype largura = 1;
    qsizetype achado = proximoDeFormato(texto, 0, largura);
    if (achado < 0)
        return texto;
    QString limpo;
    limpo.reserve(texto.size() - largura);
    qsizetype inicio = 0;
    while (achado >= 0) {
        limpo += QStringView(texto).mid(inicio, achado - inicio);
        inicio = achado + largura;
        achado = proximoDeFormato(texto, inicio, largura);
    }
    limpo += QStringView(texto).mid(inicio);
    return limpo;
}
