#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One download that the device runs itself, as the device reports it. status and
// exception keep the device's codes.
struct SmartDownInfo {
    QString downId;
    int taskId = 0;
    int status = 0;
    int fileType = 0;
    QString fileName;
    qint64 totalTime = 0;
    int progress = 0;
    int exception = 0;
    qint64 recvSize = 0;
    qint64 size = 0;
    int speed = 0;
    qint64 finishedTime = 0; // ms
    QString mime_type;
    bool isExternal = false;
    int isFile = 0; // a number here, unlike the file lists
    QString fileMd5;
    qint64 fileId = 0;
};

Q_DECLARE_METATYPE(SmartDownInfo)
