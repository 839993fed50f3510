#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// One failed copy task that the device lists.
struct CopyFileInfo {
    QString name;
    QString sourceFile;
    QString tagFile; // target path
    QString groupName;
    int num = 3; // file count shown for the task
    int type = 1; // copy kind
    qint64 curOperId = 0; // the id that retry and delete take
    int failcode = 0;
    int operationType = 0;
};

Q_DECLARE_METATYPE(CopyFileInfo)
