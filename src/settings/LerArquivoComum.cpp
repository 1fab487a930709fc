/*
 * Reads a small regular file whole into memory, or returns a Portuguese reason for refusing it.
 * The file is opened first and its type and size are taken from the open descriptor, so the checks
 * concern the very file that is read, even if the name is given to another meanwhile. A failed
 * check or read is held in erro until the descriptor has been closed.
 */
#include "LerArquivoComum.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Completes the sentence "não é um arquivo comum, é ...", so each answer carries its own article.
QString tipo(mode_t modo)
{
    if (S_ISDIR(modo))
        return QStringLiteral("uma pasta");
    if (S_ISFIFO(modo))
        return QStringLiteral("um FIFO");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("um dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("um socket");
    return QStringLiteral("de tipo desconhecido");
}
} // namespace

TResultado<QByteArray> LerArquivoComum(const QString& caminho, qint64 maximo)
{
    QByteArray conteudo;
    // Non-blocking: opening a FIFO for reading returns at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TFalha { QString::fromLocal8Bit(std::strerror(errno)), false, {} };
    struct stat st;
    std::optional<QString> erro;
    if (::fstat(fd, &st) != 0)
        erro = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        erro = QStringLiteral("não é um arquivo comum, é %1").arg(tipo(st.st_mode));
    else if (st.st_size > maximo)
        erro
            = QStringLiteral("tem %1 bytes, mais que os %2 que um arquivo destes pode ter").arg(st.st_size).arg(maximo);
    if (!erro) {
        conteudo.resize(qsizetype(st.st_size));
        qint64 lidos = 0;
        // Reads no further than the size fstat gave: a file that grows meanwhile is cut there, and
        // maximo still holds.
        while (lidos < st.st_size) {
            const ssize_t n = ::read(fd, conteudo.data() + lidos, size_t(st.st_size - lidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                erro = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (n == 0)
                break; // shortened meanwhile
            lidos += n;
        }
        // Drops the tail that was never filled: 100 bytes expected and 60 read leaves 60.
        conteudo.resize(qsizetype(lidos));
    }
    ::close(fd);
    if (erro)
        return TFalha { *erro, false, {} };
    return conteudo;
}
