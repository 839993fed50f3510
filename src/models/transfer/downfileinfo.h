#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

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
};

Q_DECLARE_METATYPE(DownFileInfo)
Q_DECLARE_METATYPE(QList<DownFileInfo>)
