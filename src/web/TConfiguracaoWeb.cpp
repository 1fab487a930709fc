/*
 * Reads the web server's address and port from [WEB], address first. Each early return leaves
 * PORTA at its default; a bad value also adds a warning, while a missing or blank port ends the
 * reading silently.
 */
#include "TConfiguracaoWeb.h"

#include "settings/TLeitorIni.h"

TConfiguracaoWeb TConfiguracaoWeb::ler(const QString& arquivoIni)
{
    TConfiguracaoWeb c;
    const TLeitorIni ini = TLeitorIni::doArquivo(arquivoIni);
    const QString secao = QStringLiteral("WEB");
    const QString endereco = ini.lerTexto(secao, QStringLiteral("ENDERECO"), {}).trimmed();
    // A blank key keeps the default address, which then goes through the same check.
    if (!endereco.isEmpty())
        c.ENDERECO = endereco;
    if (QHostAddress(c.ENDERECO).isNull()) {
        c.Avisos << QStringLiteral("ENDERECO=%1 em [WEB] não é um endereço IP: o servidor web não foi ligado. "
                                   "Use 127.0.0.1 (só esta máquina) ou o endereço da rede da fábrica no arquivo %2.")
                        .arg(c.ENDERECO.left(60), arquivoIni);
        return c;
    }
    const auto texto = ini.ler(secao, QStringLiteral("PORTA"));
    if (!texto || texto->trimmed().isEmpty())
        return c;
    const auto porta = TLeitorIni::inteiroDoTexto(*texto);
    if (!porta || *porta < 0 || *porta > 65535) {
        c.Avisos << QStringLiteral("PORTA=%1 em [WEB] não é uma porta de 1 a 65535: o servidor web não foi ligado. "
                                   "Corrija o arquivo %2.")
                        .arg(texto->left(40), arquivoIni);
        return c;
    }
    // The range was checked before this narrowing to 16 bits: unchecked, 65537 would turn into
    // port 1.
    c.PORTA = quint16(*porta);
    return c;
}
