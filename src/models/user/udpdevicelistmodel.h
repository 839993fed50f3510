#pragma once

#include "models/file/basemodel.h"
#include "models/user/devicelistmodel.h"
#include "types/deviceinfo.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilUser;

// The devices that answer a LAN scan, one row per device id, for a local-account
// login; the account service's current device is pinned to row 0. A scan reply
// is only an address hint: it is listed for the user to sign in to, and changes
// nothing the account service knows.
class UdpDeviceListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
public:
    // The roles are the device grid's (DeviceListModel::Roles).
    // A scan lists at most this many devices.
    static constexpr int kMaxRows = 256;

    explicit UdpDeviceListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* user() const;
    void setUser(QObject* user);
    bool scanning() const { return m_scanning; }
    int selectedRow() const { return m_selected; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void refreshData();
    Q_INVOKABLE void connectDevice(int rowIndex);
    Q_INVOKABLE int count() const { return m_rows.size(); }

signals:
    void userChanged();
    void scanningChanged();
    void rLoginDevice(QVariantMap value);

private slots:
    void onBroadcastDeviceInfo(ZR_HANDLE handle, DeviceInfo dInfo, bool isFinish);

private:
    void setScanning(bool on);
    void updateDefaultState();

    QPointer<ZandorilUser> m_user;
    bool m_connected = false;
    bool m_scanning = false;
    int m_selected = -1;
    QList<DeviceInfo> m_rows;
};
