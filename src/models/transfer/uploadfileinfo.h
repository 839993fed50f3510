#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One upload row: a top row of qv_upload_file or, with isSubItem, a row of
// qv_upload_sub_file belonging to a queued folder.
class UploadFileInfo {
public:
    int fId = 0;
    QString uId;                // set by the insert, finds the new row again
    bool isFolder = false;
    int fileType = 0;           // memory only
    QString fileName;           // column name
    QString filePath;           // local absolute path
    QString accessId;
    QString deviceId;
    QString fileMd5;
    qint64 fileWriteLen = 0;
    qint64 fileSize = 0;
    qint64 createTime = 0;      // ms since the epoch
    int fileState = 0;          // a TransferState (types/transferstate.h)
    QString msg;
    float progress = 0.0f;
    QString taskId;
    // The name the device gives the file (another one when the name was
    // taken there), from the task's answer; empty until then. Of a folder
    // row: the name its top folder was last asked for under.
    QString remoteName;
    bool isCover = false;
    bool isSafeBox = false;
    qint64 dirId = 0;           // destination folder id on the device
    QString diskSerial;
    bool isExternal = false;
    QString externalPath;
    qint64 groupId = 0;         // 64-bit like every device id
    int uploadType = 0;
    qint64 pDirId = 0;          // folder created on the device for a folder row
    QString pExternalPath;
    QString upPath;             // destination as shown; the finished row's savePath
    QString pRootPath;          // memory only: local path of a sub row's folder
    bool isSubItem = false;     // memory only
    int pId = 0;                // folder row id, sub rows only
    int speed = 0;              // memory only
    int num = 0;                // memory only
    bool isDirCreated = false;  // memory only
    // Memory only: the row was stored as running when read, so its last run
    // may have reached the device without the client seeing its end.
    bool wasRunning = false;

    // The QML map form: 24 keys, 64-bit values as decimal text. The destination
    // details that QML never needs (outside path, group, parent folder) are not
    // in it.
    QVariantMap toJSValue() const;
    // Reads the 24 keys back; an empty map changes nothing, a missing key reads
    // as 0, false or empty text.
    void fromJSValue(const QVariantMap& value);
};

Q_DECLARE_METATYPE(UploadFileInfo)
Q_DECLARE_METATYPE(QList<UploadFileInfo>)
