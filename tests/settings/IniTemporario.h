#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

/// A settings file holding `conteudo`, given by its path to `ler` while it exists; what `ler` returns.
template<typename Ler> auto lerIniTemporario(const QByteArray& conteudo, Ler&& ler)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Varquelin.ini"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    f.close();
    return ler(caminho);
}
