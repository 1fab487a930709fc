#include "TListaSenhas.h"

#include "TErro.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

QString TListaSenhas::arquivoPadrao()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Varquelin.senhas");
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
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw TErro(QStringLiteral("O arquivo de senhas %1 pode ser lido por outros usuários. "
                                   "Proteja-o com: chmod 600 %1")
                        .arg(arquivo));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw TErro(QStringLiteral("O arquivo de senhas %1 não pôde ser lido: %2").arg(arquivo, f.errorString()));
    // Plain "N=senha" lines: a password may hold any character, so no INI quoting rules apply.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    const QByteArray prefixo = QByteArray::number(chave) + '=';
    for (QByteArray linha : linhas) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.startsWith(prefixo))
            return QString::fromUtf8(linha.mid(prefixo.size()));
    }
    throw TErro(QStringLiteral("O arquivo de senhas %1 não tem a entrada %2 (CHAVE=%2 nas configurações).")
                    .arg(arquivo)
                    .arg(chave));
}
