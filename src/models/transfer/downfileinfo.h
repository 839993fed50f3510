#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

struct USBInfo;
struct ZrFileInfo;

// One download row: a top row of qv_down_file or, with isSubItem, a row of
// qv_down_sub_file belonging to a queued folder.
class DownFileInfo {
public:
    int fId = 0;
    qint64 fileId = 0;          // the device's file id
    bool isFolder = false;
    int fileType = 0;           // memory only
    QString fileName;
    QString ower;               // owner of the remote file
    QString filePath;           // remote path or address, column downUrl
    QString accessId;
    QString deviceId;
    QString fileMd5;
    QString usbFilePath;
    QString savePath;
    qint64 fileWriteLen = 0;
    qint64 fileSize = 0;
    qint64 createTime = 0;      // ms since the epoch
    int fileState = 0;          // a TransferState (types/transferstate.h)
    QString msg;
    float progress = 0.0f;
    QString taskId;
    int fileCatetory = 0;       // top rows only
    int groupId = 0;            // memory only
    QString saveName;           // local name of a downloaded folder, top rows only
    bool isSubItem = false;     // memory only
    int pId = 0;                // folder row id, sub rows only
    QString pNamePath;          // sub rows only
    int speed = 0;              // memory only
    int num = 0;                // memory only
    QString shareId;
    QString extractedCode;
    bool isEmptyFolder = false; // memory only

    // A waiting row for a remote entry: what the entry itself tells (id, kind,
    // name, paths, owner, checksum, size, category, group). Scope, save folder
    // and parent are the caller's to set.
    static DownFileInfo fromEntry(const ZrFileInfo& entry);
    // The same for an entry of a USB disk, SD card or Samba share, addressed by
    // its path there (usbFilePath) and its address (filePath).
    static DownFileInfo fromEntry(const USBInfo& entry);

    // The QML map form: 26 keys, 64-bit values as decimal text.
    QVariantMap toJSValue() const;
    // Reads the 26 keys back; an empty map changes nothing, a missing key reads
    // as 0, false or empty text.
    void fromJSValue(const QVariantMap& value);

    // Name of this row's temporary file: the MD5 of fId and fileName (sub rows
    // carry a mark of their own, their ids being counted apart from top rows).
    QString getPUID() const;
    // Prefix of every temporary file of the queue of one user and device: a
    // queue empties only the files that carry its own prefix.
    static QString tempPrefix(const QString& accessId, const QString& deviceId);
    // The temporary file in the application temp folder; "" where that
    // folder is not the client's own.
    void getTempSavePath(QString& out) const;
    // The same in tempFolder, that folder as the queue found it last ("" for none).
    QString tempSavePathIn(const QString& tempFolder) const;

    // Chooses the free local name of a downloaded folder in savePath (Photos,
    // Photos(1), ...), creates that folder and hands back its name.
    bool createFolderDir(QString& name, int n) const;
    // The local folder that receives this row, created when missing: savePath
    // for a top row, savePath/folderName/pNamePath for a sub row. False when it
    // cannot be created or would lie outside savePath; out then names it and
    // errno says why (0: no reason known).
    bool createDwonFolder(const QString& folderName, QString& out) const;
    // The same folder's path, nothing made.
    QString downFolderPath(const QString& folderName) const;
    // The first free path for this row's file in folder: name, name(1), ...
    bool getNewDownFile(const QString& folder, QString& out, int n) const;
    // The row's name as one safe local path component.
    QString localName() const;
};

Q_DECLARE_METATYPE(DownFileInfo)
Q_DECLARE_METATYPE(QList<DownFileInfo>)
