#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One label (tag) of the user.
struct LabelInfo {
    qint64 id = 0;
    QString name;
    qint64 updateTime = 0; // ms
    QString owner; // access id
    qint64 imgId = 0; // picture shown for the label
    qint64 fileNum = 0; // files attached
};

Q_DECLARE_METATYPE(LabelInfo)
