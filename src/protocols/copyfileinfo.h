#pragma once

#include <QtCore/QFileInfo>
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

    // The target folder's name: tagFile without its last component, cut at
    // the first dot of what is left ("/a/Photos.2020/x.jpg" gives "Photos").
    QString getParentFileName() const
    {
        const int slash = tagFile.lastIndexOf(QLatin1Char('/'));
        return QFileInfo(slash < 0 ? tagFile : tagFile.left(slash)).baseName();
    }
};

Q_DECLARE_METATYPE(CopyFileInfo)
