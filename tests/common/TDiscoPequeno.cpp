/*
 * Gives a test a tiny file system of its own by running mount and umount. The destructor unmounts
 * only what the constructor managed to mount.
 */
#include "TDiscoPequeno.h"

#include <QDir>
#include <QFile>
#include <QProcess>

TDiscoPequeno::TDiscoPequeno(QString pasta)
    : m_pasta(std::move(pasta))
{
    QDir().mkpath(m_pasta);
    m_montado = QProcess::execute(QStringLiteral("mount"),
                    { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=256k"),
                        QStringLiteral("tmpfs"), m_pasta })
        == 0;
}

TDiscoPequeno::~TDiscoPequeno()
{
    if (m_montado)
        QProcess::execute(QStringLiteral("umount"), { m_pasta });
}

void TDiscoPequeno::encher() const
{
    QFile enchimento(QDir(m_pasta).filePath(QStringLiteral("enchimento")));
    if (!enchimento.open(QIODevice::WriteOnly))
        return;
    const QByteArray bloco(4096, 'x');
    // flush() hands each block to the file system at once, so the loop stops at the first one that
    // does not fit: 256 KiB holds at most 64 blocks of 4096 bytes.
    while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) { }
}
