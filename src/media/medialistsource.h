#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

class QObject;

// What the media windows read of the file list they were opened from, through
// the face that list shows QML: its rows by get(row), its service object and
// thumbnail cache (properties zr and thumb), and whether it lists the files of
// a received share link. Any list model offering that face will do.
class MediaListSource {
public:
    // The list's files of one media type, in row order.
    static QList<ZrFileInfo> files(QObject* model, int mediaType);
    // The row's map (get(row)); get(-1) is the file the user opened.
    static QVariantMap get(QObject* model, int row);
    static QObject* service(QObject* model);
    static QObject* thumb(QObject* model);
    // A received link's own files (modeExtlink true, deviceMode false) go
    // through the link service; every other list through the device service.
    static bool modeExtlink(QObject* model);
    static bool deviceMode(QObject* model);
    static bool isLinkFiles(QObject* model) { return modeExtlink(model) && !deviceMode(model); }
};
