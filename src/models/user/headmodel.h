#pragma once

#include "protocols/getuserinforesp.h"
#include "storages/zandoril.h"
#include "types/deviceinfo.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>

class ZandorilUser;

// What the user button of the home tab shows: the signed-in user's picture
// and name and the current device, rebuilt whenever the account service's user
// or device changes; the profile is refreshed from the cloud on request.
class HeadModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QJSValue userInfo READ userInfo NOTIFY userInfoChanged)
public:
    explicit HeadModel(QObject* parent = nullptr);

    QObject* user() const;
    void setUser(QObject* user);
    QJSValue userInfo() const { return m_userInfo; }

    Q_INVOKABLE void getUserInfo();

signals:
    void userChanged();
    void userInfoChanged();

public slots:
    void onConnectState(ZR_HANDLE handle, DeviceInfo dInfo, int code, QString message, bool isTry);
    void onResetViewData();
    void onDeviceInfoChange();
    void onGetUserInfo(ZR_HANDLE handle, GetUserInfoResp dataResp);

private:
    void build();

    ZrHandle m_handle;
    QPointer<ZandorilUser> m_user;
    QJSValue m_userInfo;
};
