#pragma once

// A figure of this process's /proc/self/status in KiB ("VmRSS:", "VmHWM:"), or 0.
#include <QtCore/QFile>

inline qint64 procStatusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
