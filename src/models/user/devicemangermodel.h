#pragma once

#include "storages/zandoril.h"
#include "utils/toasttext.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>

class ZandorilUser;

// Behind the device management panel: the opened device's details as one
// script object, and the owner's actions on the device (rename, reboot, the
// operate code, unbinding). Works through the device session's account service.
class DeviceMangerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* user READ user WRITE setUser)
    Q_PROPERTY(QJSValue deviceInfo READ deviceInfo NOTIFY deviceInfoChanged)
    Q_PROPERTY(bool isJXP READ isJXP NOTIFY isJXPChanged)
public:
    // Share address of a device while signed in with a local account (no cloud
    // to ask); the serial number follows "?shareDevice=".
    static constexpr const char* kLocalShareBase = "https://share.zandoril.net/device";

    explicit DeviceMangerModel(QObject* parent = nullptr);

    QObject* zr() const { return m_zr.data(); }
    void setZr(QObject* zr);
    QObject* user() const;
    void setUser(QObject* user);
    QJSValue deviceInfo() const { return m_deviceInfo; }
    bool isJXP() const;

    Q_INVOKABLE void getDeviceDtail();
    Q_INVOKABLE void getShareQrCode();
    Q_INVOKABLE void setDeviceName(QString newName);
    Q_INVOKABLE void setSafeCode(QString code);
    Q_INVOKABLE void modifySafeCode(QString oldCode, QString newCode);
    Q_INVOKABLE void reboot();
    Q_INVOKABLE void checkIsOnline();
    Q_INVOKABLE void unBindDevice(QString safeCode);
    Q_INVOKABLE void unBindUserDevice(bool isDelData);

    // The network text of a session state.
    static QString netStateText(bool online, int netState);

signals:
    void zrChanged();
    void deviceInfoChanged();
    void isJXPChanged();
    void rDeviceQrcode(QString qrCodeUrl);
    void rDeviceInfo2(int code, QString message);
    void rSetSafeCode(int rs);
    void rReboot();
    void rIsOnline(int code, QString message);
    void rUnBindDevice();
    void sg_showLoading();
    void sg_cancelLading();
    void sg_notifyStatus(int code, QString message, int level);

public slots:
    void onDeviceInfo2(ZR_HANDLE handle, int code, QString message);
    void onDeviceQrcode(ZR_HANDLE handle, QString qrUrl);
    void onSetDeviceName(ZR_HANDLE handle, int code, QString message);
    void onCreateOperateCode(ZR_HANDLE handle, int code, QString message);
    void onChangeOperateCode(ZR_HANDLE handle, int code, QString message);
    void onDeviceReboot(ZR_HANDLE handle, int code, QString message);
    void onDeviceisOnline(ZR_HANDLE handle, int code, QString message, QString deviceId);
    void onClearDeviceData(ZR_HANDLE handle, int code, QString message);
    void onUserActiviExit(ZR_HANDLE handle, int code, QString message);

public:
    // What this model's requests carry.
    ZR_HANDLE handle() const { return m_handle.value(); }

private:
    bool isMine(ZR_HANDLE handle) const;
    void setDeviceInfo();
    void toast(int code, const QString& message, ToastLevel level)
    {
        emit sg_notifyStatus(code, ToastText::of(code, message, int(level)), int(level));
    }

    ZrHandle m_handle;
    QPointer<QObject> m_zr;
    QPointer<ZandorilUser> m_user;
    QJSValue m_deviceInfo;
};
