/*
 * Turns the fleet list and the web server's keys into a checked TConfiguracaoWeb. The fleet is
 * read first, so its list is filled even when the server stays off; the address follows, and the
 * port comes last. PORTA starts at 0 and is set only after both address and port have passed, so
 * an early return leaves the server off.
 */
#include "TConfiguracaoWeb.h"

#include "settings/TLeitorIni.h"
#include "settings/TTabelaConfiguracoes.h"

#include <QRegularExpression>

namespace {
/// Only the written forms no one misreads: four decimal numbers with dots (no leading zeros, which some
/// readers take as octal), or an IPv6 address, bare or in brackets. "0", "2130706433" or "127.1" are
/// addresses to the system's parser, and not what anyone meant to write.
std::optional<QString> enderecoEscrito(QString texto)
{
    // "[::1]" becomes "::1", the form QHostAddress parses.
    if (texto.startsWith(QLatin1Char('[')) && texto.endsWith(QLatin1Char(']')))
        texto = texto.mid(1, texto.size() - 2);
    // A colon settles the family, as no dotted IPv4 address contains one.
    if (texto.contains(QLatin1Char(':')))
        return QHostAddress(texto).protocol() == QAbstractSocket::IPv6Protocol ? std::optional(texto) : std::nullopt;
    static const QRegularExpression ipv4(QStringLiteral("^(0|[1-9][0-9]{0,2})(\\.(0|[1-9][0-9]{0,2})){3}$"));
    if (!ipv4.match(texto).hasMatch())
        return std::nullopt;
    for (const QString& parte : texto.split(QLatin1Char('.')))
        if (parte.toInt() > 255)
            return std::nullopt;
    return texto;
}
} // namespace

TConfiguracaoWeb TConfiguracaoWeb::ler(const TLeitorIni& ini, const QString& arquivoIni)
{
    TConfiguracaoWeb c;
    // host:port, the host a name or an address (IPv6 in brackets).
    static const QRegularExpression instancia(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\]):([0-9]{1,5})$"));
    for (const auto& [nome, valor] : ini.chavesDaSecao(QStringLiteral("FROTA"))) {
        // Group 3 is the port: "tela1:8080" gives 8080, while "tela1:70000" matches the pattern
        // and fails the range test. A bad entry costs only itself; the loop goes on with the
        // others.
        const auto m = instancia.match(valor.trimmed());
        if (!m.hasMatch() || m.captured(3).toInt() < 1 || m.captured(3).toInt() > 65535) {
            c.AvisosFrota << QStringLiteral("%1=%2 em [FROTA] não é host:porta (como 192.168.0.21:8080): essa tela "
                                            "ficou fora da lista. Corrija o arquivo %3.")
                                 .arg(nome, valor.left(60), arquivoIni);
            continue;
        }
        c.FROTA.emplace_back(nome, valor.trimmed());
    }
    const TDefinicaoConfiguracao& chaveEndereco = TTabelaConfiguracoes::de(&TConfiguracaoWeb::ENDERECO);
    const TDefinicaoConfiguracao& chavePorta = TTabelaConfiguracoes::de(&TConfiguracaoWeb::PORTA);
    const QString endereco = ini.lerTexto(chaveEndereco.textoSecao(), chaveEndereco.textoChave(), {}).trimmed();
    // Stored before the check, so a refused address still stands in ENDERECO beside its warning.
    c.ENDERECO = endereco.isEmpty() ? chaveEndereco.textoPadrao() : endereco;
    const auto escrito = enderecoEscrito(c.ENDERECO);
    if (!escrito) {
        c.Avisos << QStringLiteral("%1=%2 em [%3] não é um endereço IP escrito com pontos (como 192.168.0.10) "
                                   "ou entre colchetes (IPv6): o servidor web não foi ligado. "
                                   "Use 127.0.0.1 (só esta máquina) ou o endereço da rede da fábrica no arquivo %4.")
                        .arg(chaveEndereco.textoChave(), c.ENDERECO.left(60), chaveEndereco.textoSecao(), arquivoIni);
        return c;
    }
    // The checked form has no brackets, which endereco() needs to parse it.
    c.ENDERECO = *escrito;
    // A missing or blank port is the ordinary way to have no server, so it returns without a
    // warning.
    const auto texto = ini.ler(chavePorta.textoSecao(), chavePorta.textoChave());
    if (!texto || texto->trimmed().isEmpty())
        return c;
    // Decimal digits only: "0x50" is not port 80 to anyone reading the file.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,5}$"));
    // Five digits at most keep toInt from overflowing: "99999" converts and fails the range below,
    // "123456" does not match at all.
    const auto porta
        = decimal.match(texto->trimmed()).hasMatch() ? std::optional(texto->trimmed().toInt()) : std::nullopt;
    // 0 passes without a warning, since it is the written way to keep the server off.
    if (!porta || *porta > 65535) {
        c.Avisos << QStringLiteral("%1=%2 em [%3] não é uma porta de 1 a 65535: o servidor web não foi ligado. "
                                   "Corrija o arquivo %4.")
                        .arg(chavePorta.textoChave(), texto->left(40), chavePorta.textoSecao(), arquivoIni);
        return c;
    }
    c.PORTA = quint16(*porta);
    return c;
}
