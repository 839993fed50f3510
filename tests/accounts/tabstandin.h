#pragma once

// What the device pages take from their device session, over a real account
// service connected to a device of the test device server: the service
// (zrUserMgr) and the local-account login with its answer.

#include "storages/zandoriluser.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>

class TabStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* zrUserMgr READ zrUserMgr CONSTANT)
public:
    explicit TabStandIn(ZandorilUser* user)
        : m_user(user)
    {
        connect(user, &ZandorilUser::rLoginDevice, this, [this](ZR_HANDLE handle, int code, QString message) {
            if (handle == reinterpret_cast<ZR_HANDLE>(this))
                emit rLoginDevice(code, message);
        });
    }
    QObject* zrUserMgr() const { return m_user; }

    Q_INVOKABLE void loginDevice(QVariantMap value, QString account, QString pwd)
    {
        DeviceInfo device;
        device.fromJSValue(value);
        m_user->loginDevice(reinterpret_cast<ZR_HANDLE>(this), device, account, pwd);
    }

signals:
    void rLoginDevice(int code, QString message);

private:
    ZandorilUser* m_user;
};
