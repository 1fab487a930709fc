/*
 * Replaces a file's contents in one step, and tells whether a folder is a link into a place other
 * users may write to. The writer fills a uniquely named file beside the destination, sets its
 * mode, syncs it and renames it over the name; the first failure's errno is kept for the returned
 * reason.
 */
#include "GravarPorTroca.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString motivo(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped, and a call
// interrupted by a signal is tried again.
bool escreverTudo(int fd, const QByteArray& conteudo)
{
    const char* p = conteudo.constData();
    qint64 faltam = conteudo.size();
    while (faltam > 0) {
        const ssize_t n = ::write(fd, p, size_t(faltam));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        faltam -= n;
    }
    return true;
}
} // namespace

TResultado<void> GravarPorTroca(const QString& caminho, const QByteArray& conteudo)
{
    const QFileInfo destino(caminho);
    // For "/etc/app.ini" this gives "/etc/.app.ini.XXXXXX"; the same folder matters because rename
    // cannot cross file systems.
    QByteArray modelo
        = QFile::encodeName(destino.absolutePath() + QStringLiteral("/.") + destino.fileName()) + ".XXXXXX";
    // mkstemp creates the name exclusively: it never opens an existing file or follows a link.
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        return TFalha { motivo(errno), false, {} };
    // mkstemp creates the file for its owner alone, so the mode is widened for other readers. The
    // sync comes before the rename, so that a crash does not leave the name on contents that never
    // reached the disk.
    bool ok = ::fchmod(fd, 0644) == 0 && escreverTudo(fd, conteudo) && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno.
    int erro = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        erro = errno;
    }
    if (ok && ::rename(modelo.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        ok = false;
        erro = errno;
    }
    if (!ok) {
        ::unlink(modelo.constData());
        // A write that returns 0 may leave errno at 0; EIO then keeps the reason from reading as
        // success.
        return TFalha { motivo(erro != 0 ? erro : EIO), false, {} };
    }
    return {};
}

std::optional<QString> LinkParaPastaDeOutros(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (!info.isSymLink())
        return std::nullopt;
    const QString alvo = info.canonicalFilePath();
    struct stat st;
    if (alvo.isEmpty() || ::stat(QFile::encodeName(alvo).constData(), &st) != 0)
        return std::nullopt; // a dangling link: nothing can be written through it
    // Root as owner is accepted, but the mode still counts: a link to a root-owned folder with
    // mode 1777 is reported.
    const bool donoOutro = st.st_uid != ::geteuid() && st.st_uid != 0;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || donoOutro)
        return alvo;
    return std::nullopt;
}
