#include "types/zrfileinfo.h"

#include "utils/privatefile.h"

#include <QtCore/QCryptographicHash>

#include <unistd.h>

bool fileInfoSavePath(const ZrFileInfo& info, const QString& dir, QString& out)
{
    const auto hex = [](const QString& text, QCryptographicHash::Algorithm algorithm) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), algorithm).toHex());
    };
    const QString identity = info.isUsb
        ? QStringLiteral("usb_") + hex(info.url, QCryptographicHash::Md5) + QLatin1Char('_') + info.name
        : info.fileMd5 + QLatin1Char('_') + info.name;
    out = dir + QLatin1Char('/') + (info.isUsb ? QStringLiteral("usb_") : QString())
        + hex(identity, QCryptographicHash::Sha1);
    // Kept only while it is the cache's own file (no link, no second name of
    // a file elsewhere); anything else goes and a file is made anew. Both by
    // the cache folder's held descriptor, so that a folder swapped in at its
    // path since receives nothing.
    struct stat st {};
    if (PrivateFile::entryOf(out, st) && PrivateFile::isOwn(st) && qint64(st.st_size) == info.fileLen)
        return true;
    const int fd = PrivateFile::create(out);
    if (fd < 0)
        return false;
    // One resize: the file is sparse, nothing is written into it.
    const bool sized = info.fileLen >= 0 && ::ftruncate(fd, info.fileLen) == 0;
    ::close(fd);
    return sized;
}
