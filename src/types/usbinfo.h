#pragma once

#include "types/mediatypetable.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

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
};

Q_DECLARE_METATYPE(USBInfo)
