/*
 * Describes one picture request and derives its place in the cache: key() joins the identifying
 * fields, cacheName() hashes them, and path() adds the folder of the kind. For a USB entry, isUsb,
 * url and filePath have to be set before mediumGet() or originalGet(), which compute its fileMd5
 * from them.
 */
#include "thumbinfo.h"

#include "manager/networkshare.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

ThumbInfo::ThumbInfo(Common::MediaType type, const QString& prefix_)
    : mediaType(type)
    , prefix(prefix_)
{
}

ThumbInfo& ThumbInfo::smallGet(qint64 fileId_, const QString& owner_, const QString& fileMd5_, int fileCatetory_)
{
    kind = Small;
    fileId = fileId_;
    owner = owner_;
    fileMd5 = fileMd5_;
    fileCatetory = fileCatetory_;
    return *this;
}

void ThumbInfo::nameUsbEntry()
{
    if (isUsb == 1)
        fileMd5 = QStringLiteral("usb_") + Utils::md5(url + filePath);
}

ThumbInfo& ThumbInfo::mediumGet()
{
    kind = Medium;
    nameUsbEntry();
    return *this;
}

ThumbInfo& ThumbInfo::originalGet()
{
    kind = Original;
    nameUsbEntry();
    return *this;
}

ThumbInfo& ThumbInfo::setShare(int shareType_, const QString& shareId_, const QString& shareCode_)
{
    shareType = shareType_;
    shareId = shareId_;
    shareCode = shareCode_;
    return *this;
}

NetworkShare ThumbInfo::share() const
{
    return NetworkShare::set(shareType, shareId, shareCode);
}

QString ThumbInfo::key() const
{
    // With prefix "p", file 42 and Small this gives "p_42_1"; share id "abc" with shareType 1
    // makes it "p_42_1_abc".
    QString k = prefix + QLatin1Char('_') + (isUsb == 1 ? fileMd5 : QString::number(fileId)) + QLatin1Char('_')
        + QString::number(kind);
    if (shareType == 1)
        k += QLatin1Char('_') + shareId;
    return k;
}

QString ThumbInfo::cacheName() const
{
    return QString::fromLatin1(QCryptographicHash::hash(key().toUtf8(), QCryptographicHash::Sha1).toHex());
}

const QLatin1String ThumbInfo::kPartSuffix("_tmp");

bool ThumbInfo::isCacheName(const QString& name)
{
    // SHA-1 in hexadecimal is forty lowercase digits, so a change of hash in cacheName() has to
    // change this pattern too.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{40}(%1)?$").arg(kPartSuffix));
    return pattern.match(name).hasMatch();
}

QString ThumbInfo::path(const QString& root, const QString&) const
{
    // isMedium() is true for originals as well, hence the second question.
    const char* folder = !isMedium() ? "/small/" : isOriginal() ? "/original/" : "/medium/";
    return root + QLatin1String(folder) + cacheName();
}
