#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>

// One file or folder to put into a new share link.
struct ExtlinkResouce {
    ExtlinkResouce() = default;
    ExtlinkResouce(int resType, qint64 resId)
        : resType(resType)
        , resId(resId)
    {
    }

    static ExtlinkResouce from(const ZrFileInfo& file) { return ExtlinkResouce(file.isFile ? 1 : 2, file.id); }

    int resType = 0; // 1 a file, 2 a folder
    qint64 resId = 0; // file id, kept whole
};

// The resources of one link to create, in the order they are sent.
typedef QList<ExtlinkResouce> ExtlinkResouces;

Q_DECLARE_METATYPE(ExtlinkResouce)
Q_DECLARE_METATYPE(ExtlinkResouces)
