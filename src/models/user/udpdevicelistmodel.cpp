/*
 * Lists the devices that answer a scan of the local network, one row per device id. loadData()
 * scans and keeps the rows already there, refreshData() empties the list first; answers then
 * arrive one at a time in onBroadcastDeviceInfo() until a finishing one ends the scan. The
 * scanning flag spans that time and holds off a refresh. Connecting a row only emits its record
 * through rLoginDevice.
 */
#include "udpdevicelistmodel.h"

#include "storages/zandoriludp.h"
#include "storages/zandoriluser.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>

namespace {
using R = DeviceListModel;
}

UdpDeviceListModel::UdpDeviceListModel(QObject* parent)
    : BaseModel(parent)
{
}

int UdpDeviceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant UdpDeviceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const DeviceInfo& d = m_rows.at(index.row());
    switch (role) {
    case R::DeviceIconRole:
        return Utils::getDeviceIcon(d.deviceSN);
    case R::DeviceNameRole:
        return d.deviceOwnerName;
    case R::DeviceSNRole:
        return d.deviceSN;
    case R::DeviceOnlineRole:
        // A row exists only because its device answered a scan, so the record's own online field
        // is not consulted.
        return true;
    case R::DeviceConnectRole:
        // No connection state is kept per row; the role is answered because the role names are
        // shared with DeviceListModel.
        return -1;
    case R::DeviceOwnerRole:
        return d.ownerImg;
    case R::SelectedRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

bool UdpDeviceListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return false;
    DeviceInfo& d = m_rows[index.row()];
    if (role == R::DeviceNameRole)
        d.deviceOwnerName = value.toString();
    else if (role == R::DeviceOnlineRole)
        d.online = value.toBool();
    else if (role == R::DeviceOwnerRole)
        d.ownerImg = value.toString();
    return true;
}

QHash<int, QByteArray> UdpDeviceListModel::roleNames() const
{
    return DeviceListModel::deviceRoleNames();
}

QObject* UdpDeviceListModel::user() const
{
    return m_user.data();
}

void UdpDeviceListModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service);
    if (!service)
        return;
    m_user = service;
    if (!m_connected) {
        m_connected = true;
        connect(service, &ZandorilUser::rBroadcastDeviceInfo, this, &UdpDeviceListModel::onBroadcastDeviceInfo);
    }
    emit userChanged();
}

void UdpDeviceListModel::setScanning(bool on)
{
    if (m_scanning == on)
        return;
    m_scanning = on;
    emit scanningChanged();
}

void UdpDeviceListModel::loadData()
{
    if (!m_user)
        return;
    showLoading();
    if (m_selected != -1) {
        const int old = m_selected;
        // Cleared before the signal, since views call data() while it is handled and must already
        // find the row unselected.
        m_selected = -1;
        if (old < m_rows.size())
            emit dataChanged(index(old), index(old), {R::SelectedRole});
    }
    // Set before the scan starts, so a finish reported during the call is not overwritten.
    setScanning(true);
    m_user->scanUdpDevice(handle());
}

void UdpDeviceListModel::refreshData()
{
    if (m_scanning)
        return;
    beginResetModel();
    m_rows.clear();
    m_selected = -1;
    endResetModel();
    showLoading();
    loadData();
}

void UdpDeviceListModel::connectDevice(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    emit rLoginDevice(m_rows.at(rowIndex).toJSValue());
}

void UdpDeviceListModel::onBroadcastDeviceInfo(ZR_HANDLE handle, DeviceInfo dInfo, bool isFinish)
{
    if (!isMine(handle, __func__))
        return;
    // The first answer already ends the loading display, so found rows show while the scan goes
    // on.
    cancelLading();
    if (isFinish) {
        // The finishing signal adds no row. An empty list gets its "No Device" text only here,
        // once the scan is over.
        updateDefaultState();
        setScanning(false);
        return;
    }
    if (!ZandorilUDP::isDeviceId(dInfo.deviceId) || m_rows.size() >= kMaxRows)
        return;
    // A device can answer more than once, also over several scans; the first record stays.
    for (const DeviceInfo& row : qAsConst(m_rows)) {
        if (row.deviceId == dInfo.deviceId)
            return;
    }
    // New devices go to the end, the current one to the top: with rows A and B, current device C
    // gives C, A, B and selection 0, and a later D lands in row 3.
    int at = m_rows.size();
    const bool current = m_user && dInfo.deviceId == m_user->getCurrentDeviceInfo().deviceId;
    if (current)
        at = 0;
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, dInfo);
    // Set before endInsertRows(), so views that read the new row then get the right selected
    // state.
    if (current)
        m_selected = 0;
    else if (m_selected >= 0 && at <= m_selected)
        ++m_selected;
    endInsertRows();
    updateDefaultState();
}

void UdpDeviceListModel::updateDefaultState()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Device"); });
    else
        setDefaultState(DS_Normal, QString());
}
