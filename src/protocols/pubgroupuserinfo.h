#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// One member of a public group, or a user that can be added to one.
struct PubGroupUserInfo {
    QString accId; // the user's access id
    QString headImg;
    QString markName;
    int memberAuthority = 0; // 0 manager, 1 editor, 2 browse only
    qint64 createTime = 0;
};

Q_DECLARE_METATYPE(PubGroupUserInfo)
