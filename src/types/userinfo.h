#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// The signed-in user, as the login and profile replies fill it.
struct UserInfo {
    QString weixinId;
    QString unionid;
    QString wxUserName;
    QString wxAvatar;
    QString accessId;
    QString phone;
    QString email;
    QString commId;
    QString cookie; // session cookie text; never logged
};

Q_DECLARE_METATYPE(UserInfo)
