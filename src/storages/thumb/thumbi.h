#pragma once

#include "utils/common.h"

#include <QtCore/QUrl>

class NetworkShare;
struct ZrFileInfo;

// What the file lists hold of a session's thumbnail cache. Every operation
// answers at once: the cached file's URL, or a placeholder (small) or an empty
// URL (pictures) while the picture is fetched.
class ThumbI {
public:
    virtual ~ThumbI() = default;

    virtual QUrl get(const NetworkShare& share, Common::MediaType type, qint64 fileId, const QString& owner,
        const QString& fileMd5, int fileCatetory)
        = 0;
    virtual QUrl medium(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file) = 0;
    virtual QUrl original(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file) = 0;
};
