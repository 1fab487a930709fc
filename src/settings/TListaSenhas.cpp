#include "TListaSenhas.h"

#include "LerArquivoComum.h"
#include "TLeitorIni.h"
#include "core/TErro.h"

#include <QFile>
#include <QFileInfo>

QString TListaSenhas::arquivoPadrao(const QString& pastaPrograma)
{
    return pastaPrograma + QStringLiteral("/Varquelin.senhas");
}

QString TListaSenhas::SenhaDaChave(int chave, const QString& arquivo)
{
    if (chave < 1 || chave > 4)
        return {};
    const QFileInfo info(arquivo);
    if (!info.exists())
        throw TErro(QStringLiteral("O arquivo de senhas %1 não existe. Crie-o com a linha %2=<senha> "
                                   "e proteja-o com: chmod 600 %1")
                        .arg(arquivo)
                        .arg(chave));
    // What it is comes first: a folder or a FIFO is not "readable by others", it is not a password list.
    const TResultado<QByteArray> lido = LerArquivoComum(arquivo, tamanhoMaximo);
    if (!lido)
        throw TErro(QStringLiteral("O arquivo de senhas %1 não pôde ser lido: %2.").arg(arquivo, lido.falha().texto));
    const QByteArray& conteudo = lido.valor();
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw TErro(QStringLiteral("O arquivo de senhas %1 pode ser lido por outros usuários. "
                                   "Proteja-o com: chmod 600 %1")
                        .arg(arquivo));
    // Plain "N=senha" lines: a password may hold any character, so no INI quoting rules apply. The bytes
    // are decoded as the settings file's are (a byte-order mark, UTF-16).
    const QStringList linhas = TLeitorIni::textoDoArquivo(conteudo).split(QLatin1Char('\n'));
    const QString prefixo = QString::number(chave) + QLatin1Char('=');
    for (QString linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size());
    }
    throw TErro(QStringLiteral("O arquivo de senhas %1 não tem a entrada %2 (CHAVE=%2 nas configurações).")
                    .arg(arquivo)
                    .arg(chave));
}
