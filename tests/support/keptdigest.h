// The download library's kept digest, computed here independently: XXH3's
// 128 bits over a file's first bytes, as "xxh128:" and the canonical hex.
#pragma once

#include <xxhash.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

// "" when the file holds fewer than count bytes.
inline QString keptDigestOf(const QString& path, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    XXH3_state_t* state = XXH3_createState();
    XXH3_128bits_reset(state);
    qint64 left = count;
    while (left > 0) {
        const QByteArray block = file.read(qMin<qint64>(left, 1 << 20));
        if (block.isEmpty())
            break;
        XXH3_128bits_update(state, block.constData(), size_t(block.size()));
        left -= block.size();
    }
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state));
    XXH3_freeState(state);
    if (left > 0)
        return QString();
    return QStringLiteral("xxh128:") +
           QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(canonical.digest), 16).toHex());
}
