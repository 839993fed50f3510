#pragma once

#include "models/file/basemodel.h"
#include "types/deviceinfo.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilUser;

// The signed-in account's devices for the device grid. Two sources run side by
// side: the cloud list (then a cloud online check of one device after the
// other) and the presence broadcast on the local network. Reachable devices
// (online in the cloud or seen on the LAN) come first; a refreshed list is
// merged into the rows by device id, so rows keep their places and states.
class DeviceListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(bool isConnect READ isConnect NOTIFY isConnectChanged)
public:
    enum Roles {
        DeviceIconRole = 257,
        DeviceNameRole,
        DeviceSNRole,
        DeviceOnlineRole,
        DeviceConnectRole,
        DeviceOwnerRole,
        SelectedRole,
    };

    explicit DeviceListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;
    // The roles of a device cell, shared by the lists of devices.
    static QHash<int, QByteArray> deviceRoleNames();

    QObject* user() const;
    void setUser(QObject* user);
    bool isConnect() const { return false; } // kept: the grid binds it, nothing sets it

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void refreshData();
    Q_INVOKABLE void connectDevice(int rowIndex);
    Q_INVOKABLE void loginLocalAccount();
    Q_INVOKABLE int count() const { return m_rows.size(); }

    // The rows as they stand (tests and the pages' helpers).
    QList<DeviceInfo> rows() const { return m_rows; }

signals:
    void userChanged();
    void isConnectChanged();
    void rConnectState(int code, QString message);
    void rNoDevice();
    void rLoginLocalAccount(QVariantMap value);

private slots:
    void onDeviceList(ZR_HANDLE handle, int code, QString message, QList<DeviceInfo> devList);
    void onConnectState(ZR_HANDLE handle, DeviceInfo dInfo, int code, QString message, bool isTry);
    void onDeviceisOnline(ZR_HANDLE handle, int code, QString message, QString deviceId);
    void onBroadcastFinsh(ZR_HANDLE handle);
    void onBroadcastError(ZR_HANDLE handle, QString message);
    // Renamed in a device's tab: the row of that device shows the name at once.
    void onDeviceRenamed(QString deviceId, QString deviceName);

private:
    static bool reachable(const DeviceInfo& d) { return d.online || d.udpOnline; }
    void merge(const QList<DeviceInfo>& fresh);
    // Reachable devices first, each group in its order; one model reset.
    void regroup();
    void regroup(QList<DeviceInfo> rows);
    void updateDefaultState();
    void startCheck();
    void checkNext();
    // The LAN address a presence reply gave for the row, if any.
    void applyLan(DeviceInfo& row) const;
    void changed(int row, int role);

    QPointer<ZandorilUser> m_user;
    bool m_connected = false;
    bool m_refreshFailed = false;
    QList<DeviceInfo> m_rows;
    int m_checkPos = -1;
    QString m_checkDevice; // the device whose online check is out
    int m_connectingRow = -1;
    bool m_loading = false;
};
