#pragma once

#include "utils/common.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

class NetworkShare;

// One thumbnail request: which picture of which file, at which size, through
// which share target, under which cache name, with how many tries left. Its key
// names the cache file and identifies the request.
class ThumbInfo {
public:
    enum Kind { Small = 1, Original = 2, Medium = 3 };
    static constexpr int kTries = 3;

    ThumbInfo() = default;
    ThumbInfo(Common::MediaType type, const QString& prefix);

    ThumbInfo& smallGet(qint64 fileId, const QString& owner, const QString& fileMd5, int fileCatetory);
    // Medium and original pictures of a USB entry are named by its address.
    ThumbInfo& mediumGet();
    ThumbInfo& originalGet();
    ThumbInfo& setShare(int shareType, const QString& shareId, const QString& shareCode);
    NetworkShare share() const;

    bool isSmall() const { return kind == Small; }
    bool isMedium() const { return kind != Small; }
    bool isOriginal() const { return kind == Original; }

    // The request's identity: prefix "_" (fileMd5 for a USB entry, else the file
    // id) "_" kind, followed by "_" and the share id when the file comes from a
    // share link. Two requests are the same exactly when their keys are equal.
    QString key() const;
    // The cache file's name: a hash of the key, so that nothing a device or a
    // link supplies becomes part of a local path.
    QString cacheName() const;
    // What a picture's file carries after cacheName() while it is fetched.
    static const QLatin1String kPartSuffix;
    // Whether name is one the cache gives its files: a cacheName(), whole or
    // being fetched.
    static bool isCacheName(const QString& name);
    // The cache file under root: "/small/", "/original/" or "/medium/" +
    // cacheName(). suffix does not enter the name.
    QString path(const QString& root, const QString& suffix = QString()) const;

    Common::MediaType mediaType = Common::MT_None;
    qint64 fileId = 0;
    QString owner;
    QString name;
    QString fileMd5;
    int kind = Small;
    int fileCatetory = 0;
    int isUsb = 0;
    QString url;
    QString filePath;
    int tries = kTries;
    QString prefix;
    int shareType = 0;
    QString shareId;
    QString shareCode;

private:
    void nameUsbEntry();
};

Q_DECLARE_METATYPE(ThumbInfo)
