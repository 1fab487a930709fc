/*
 * Loads the database client library from a given folder into the process, by its full path, and
 * turns a failure into a TErro.
 */
#include "BibliotecaCliente.h"

#include "settings/TErro.h"

#include <QFileInfo>
#include <dlfcn.h>

QString BibliotecaCliente::nomeArquivo()
{
    return QStringLiteral("libfbclient.so.2");
}

void BibliotecaCliente::carregar(const QString& pasta)
{
    const QString caminho = pasta + u'/' + nomeArquivo();
    // Checked apart from dlopen so that a missing file gets its own message, without the loader's
    // text.
    if (!QFileInfo::exists(caminho))
        throw TErro(QStringLiteral("A biblioteca do cliente do banco de dados não foi encontrada: %1").arg(caminho));
    // Never closed: the SQL driver keeps using it until the program ends.
    if (!dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_GLOBAL))
        throw TErro(QStringLiteral("A biblioteca do cliente do banco de dados não pôde ser carregada: %1 (%2)")
                        .arg(caminho, QString::fromLocal8Bit(dlerror())));
}
