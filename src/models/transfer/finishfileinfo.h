#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One finished transfer (upload or download), a row of qv_finish_file.
class FinishFileInfo {
public:
    int fId = 0;
    qint64 fileId = 0;      // device file id of a download, upload row id of an upload
    bool isFolder = false;
    QString fileName;
    QString accessId;
    QString deviceId;
    QString fileMd5;
    QString filePath;       // upload: local source path; download: remote path or address
    QString usbFilePath;
    QString savePath;       // upload: destination as shown; download: local path written
    qint64 fileSize = 0;
    bool isUp = false;
    qint64 createTime = 0;  // ms since the epoch, when the transfer finished
};

Q_DECLARE_METATYPE(FinishFileInfo)
Q_DECLARE_METATYPE(QList<FinishFileInfo>)
