#pragma once

#include "protocols/apibase.h"
#include "protocols/getlatestresp.h"
#include "storages/zandoril.h"
#include "storages/zandorilnet.h"
#include "types/deviceinfo.h"
#include "types/userinfo.h"
#include "utils/executer.h"

class QThread;

// The account service: the signed-in user and current device, and the cloud calls
// of accounts and devices. Lives on a thread of its own; every request runs as a
// job on the shared worker pool.
class ZandorilUser : public ZandorilNet, public Executer {
    Q_OBJECT
public:
    explicit ZandorilUser(QObject* parent = nullptr);
    ~ZandorilUser() override;

    bool init(Zandoril* session);

    void clear();
    UserInfo& getCurrentUserInfo() { return m_user; }
    DeviceInfo& getCurrentDeviceInfo() { return m_device; }
    void setDeviceInfo(DeviceInfo& device);
    void resetDeviceInfo();
    int getCurrentDeviceType();

    void connectDevice(ZR_HANDLE handle, DeviceInfo& device);
    void setVersion(ZR_HANDLE handle, QString version);
    void getLastVersion(ZR_HANDLE handle);

signals:
    void rDeviceInfoChange();
    void rResetViewData();
    void rConnectState(int code, QString message, bool isTry);
    void rSetVersion(ZR_HANDLE handle, APIBase record);
    void rGetLastVersion(ZR_HANDLE handle, GetLatestResp record);

    void sConnectDevice(ZR_HANDLE handle, DeviceInfo device);
    void sSetVersion(ZR_HANDLE handle, QString version);
    void sGetLastVersion(ZR_HANDLE handle);

private slots:
    void oConnectDevice(ZR_HANDLE handle, DeviceInfo device);
    void oSetVersion(ZR_HANDLE handle, QString version);
    void oGetLastVersion(ZR_HANDLE handle);

private:
    QThread* m_thread = nullptr;
    QString m_deviceUUID;
    UserInfo m_user;
    DeviceInfo m_device;
};
