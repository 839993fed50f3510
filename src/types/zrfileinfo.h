#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One file or folder on the device, on an external storage of the device, or on
// this computer. Times are milliseconds since the epoch.
struct ZrFileInfo {
    ZrFileInfo() = default;
    // A sample row of the media section list: type, name, times, size and its
    // section key; every other field at its default.
    ZrFileInfo(int type, const QString& name, qint64 lastModified, qint64 fileLen, const QString& section);

    bool local = false;
    int type = 0; // media type, as mediaType() computes it
    QString name;
    bool isFile = false;
    bool isHidden = false;
    bool isSamba = false;
    QString filePath;
    QString parent;
    qint64 lastModified = 0;
    qint64 fileLen = 0;
    qint64 id = 0;
    int downStatus = 0;
    int status = 0;
    int publicType = 1; // 1 not shared
    int isCollect = 0;
    QString ower; // access id of the owner
    qint64 createTime = 0;
    qint64 labelId = 0;
    QString mime_type;
    QString fileMd5;
    QString size; // size as display text, carried unchanged
    qint64 videoTime = 0;
    QString sectionCache;
    QString url;
    bool isUsb = false;
    qint64 shareTime = 0;
    qint64 deleteTime = 0;
    QString userHead;
    QString userName;
    qint64 groupId = 0;
    int fileCatetory = 0;
    QString upPath;
    int editType = 0;
    int mode = 0; // 0 the session's own device, 1 a share link
    QString shareId;
    QString extractedCode;

    // The QML map form: 30 keys, 64-bit values as decimal text so that QML's
    // doubles never carry them.
    QVariantMap toJSValue() const;
    // Reads the map form back. An empty map changes nothing; a missing key resets
    // its field; "publicType" is never read (kept: the pages hand back maps whose
    // share state the row itself knows better).
    void fromJSValue(const QVariantMap& map);
    // Turns the record into the placeholder row of a folder being created.
    ZrFileInfo& newFolder(qint64 parentId, const QString& name, qint64 id);
    // Identity: a USB entry by its path, anything else by id and checksum.
    bool equals(const ZrFileInfo& other) const;
    bool isLocal() const { return local; }

    // Date-section key: the local midnight of lastModified's day in ms, as decimal
    // text; computed on the first call and kept.
    QString sectionName();
    // Sets type from the entry's kind and name suffix and returns it.
    int mediaType();
};

// Names and prepares the cache file of a streamed file in dir: out is set to its
// path (a hash of the file's identity and name, so nothing a device supplies
// becomes part of it; "usb_" first for an outside-storage entry). True when the
// file exists with exactly fileLen bytes, made so (sparse) when it did not.
// Built with the client's files (src/media), not with these value types: the
// file is made through the cache folder's held descriptor.
bool fileInfoSavePath(const ZrFileInfo& info, const QString& dir, QString& out);

Q_DECLARE_METATYPE(ZrFileInfo)
Q_DECLARE_METATYPE(QList<ZrFileInfo>)
