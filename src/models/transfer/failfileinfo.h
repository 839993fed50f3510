#pragma once

#include <QtCore/QString>

// One failed file of a transferred folder, as the failed-files dialog lists it.
struct FailFileInfo {
    int fId = 0;          // the sub row's id
    QString fileName;
    QString accessId;
    QString deviceId;
    QString filePath;     // the sub row's filePath
    QString targetPath;   // an upload's upPath, a download's savePath
    qint64 fileSize = 0;
    QString msg;
    bool converted = false;
    qint64 createTime = 0;
};
