#pragma once

// How many descriptors of this process are open on the file at path: by the
// file itself (its disk and inode), so a descriptor opened through another
// name of it, or one whose name was removed since, counts too. -1 when path
// names no file.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <sys/stat.h>

inline int openHandlesOn(const QString& path)
{
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return -1;
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        struct stat st {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &st) == 0 && st.st_dev == file.st_dev &&
            st.st_ino == file.st_ino)
            ++n;
    }
    return n;
}
