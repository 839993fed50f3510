#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// One share link.
class Extlink {
public:
    qint64 oid = -1;            // row id in qv_extlink_list, -1 until read from it
    QString modify_date;
    QString create_date;
    qint64 createdDate = 0;
    qint64 reportCount = 0;
    QString shareId;
    QString deviceId;
    QString deviceName;
    QString title;
    QString userId;
    QString userNickname;
    bool extractedCode = true;
    QString url;
    QString code;
    qint64 fileId = 0;
    QString deviceToken;
    QString dcsCookie;
    int userVisitTime = 0;
    int resVisitTime = 0;
};

Q_DECLARE_METATYPE(Extlink)
