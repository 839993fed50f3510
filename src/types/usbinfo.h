#pragma once

#include "types/mediatypetable.h"
#include "types/zrfileinfo.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One entry of a USB disk, SD card or Samba share attached to the device; it is
// addressed by its path, not by id.
struct USBInfo {
    int type = 0; // media type, as mediaType() computes it
    qint64 fileLen = 0;
    QString filePath; // path on the external storage
    qint64 id = 0;
    bool isDevice = false;
    bool isFile = true;
    bool isHidden = false;
    int isImport = 1;
    qint64 lastModified = 0; // ms
    QString name;
    QString parent;
    QString size; // size text as the device gives it
    QString url;

    // Sets type from the name's suffix for a file, the folder type otherwise, and
    // returns it.
    int mediaType()
    {
        type = isFile ? MediaTypeTable::ofName(name) : int(MediaTypeTable::Folder);
        return type;
    }

    // Map form: the 13 fields (64-bit values as decimal text) and "isUsb" true,
    // the same keys and forms as a ZrFileInfo map. Reading an empty map changes
    // nothing; "isUsb" is not read.
    QVariantMap toJSValue() const;
    void fromJSValue(const QVariantMap& map);
    // The entry as a file record addressed by path (isUsb set).
    ZrFileInfo toFileInfo() const;
};

Q_DECLARE_METATYPE(USBInfo)
