/*
 * Keeps the device rows a view shows and brings together what the cloud list, the LAN broadcast
 * and the online check say about them. loadData starts the broadcast and asks for the list;
 * onDeviceList fills or merges the rows and starts a check that asks about one device at a time.
 * regroup then puts the reachable rows first. Requests carry this model's handle, and the handlers
 * whose signal has one drop answers that isMine refuses. Row positions can change with a merge or
 * regroup, so answers about a device are matched by deviceId.
 */
#include "devicelistmodel.h"

#include "storages/zandoriluser.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QHash>

#include <algorithm>

DeviceListModel::DeviceListModel(QObject* parent)
    : BaseModel(parent)
{
}

int DeviceListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const DeviceInfo& d = m_rows.at(index.row());
    switch (role) {
    case DeviceIconRole:
        return Utils::getDeviceIcon(d.deviceSN);
    case DeviceNameRole:
        return d.deviceOwnerName;
    case DeviceSNRole:
        return d.deviceSN;
    case DeviceOnlineRole:
        return reachable(d);
    case DeviceConnectRole:
        // Three states: -1 for every row while nothing connects, otherwise 1 for the connecting
        // row and 0 for the others. With m_connectingRow at 2, row 2 gives 1 and row 0 gives 0.
        return m_connectingRow < 0 ? -1 : (index.row() == m_connectingRow ? 1 : 0);
    case DeviceOwnerRole:
        return d.ownerImg;
    case SelectedRole:
        return d.selected;
    default:
        return QVariant();
    }
}

bool DeviceListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return false;
    DeviceInfo& d = m_rows[index.row()];
    switch (role) {
    case DeviceNameRole:
        d.deviceOwnerName = value.toString();
        break;
    // Writes only the online flag, while reading this role gives what reachable makes of the whole
    // row.
    case DeviceOnlineRole:
        d.online = value.toBool();
        break;
    case DeviceOwnerRole:
        d.ownerImg = value.toString();
        break;
    case SelectedRole:
        d.selected = value.toBool();
        break;
    default:
        break;
    }
    return true;
}

QHash<int, QByteArray> DeviceListModel::roleNames() const
{
    return deviceRoleNames();
}

QHash<int, QByteArray> DeviceListModel::deviceRoleNames()
{
    return {
        {DeviceIconRole, "$DeviceIcon"},     {DeviceNameRole, "$DeviceName"},
        {DeviceSNRole, "$DeviceSN"},         {DeviceOnlineRole, "$DeviceOnline"},
        {DeviceConnectRole, "$DeviceConnect"}, {DeviceOwnerRole, "$DeviceOwner"},
        {SelectedRole, "$Selected"},
    };
}

QObject* DeviceListModel::user() const
{
    return m_user.data();
}

void DeviceListModel::setUser(QObject* user)
{
    // A null or foreign object stops a debug build at the assertion; a release build keeps the
    // user set before.
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service);
    if (!service)
        return;
    m_user = service;
    // The signals are connected once. Connecting again to the same service would run the slots
    // twice for each answer and advance the check twice.
    if (!m_connected) {
        m_connected = true;
        connect(service, &ZandorilUser::rGetDeviceList, this, &DeviceListModel::onDeviceList);
        connect(service, &ZandorilUser::rConnectState, this, &DeviceListModel::onConnectState);
        connect(service, &ZandorilUser::rDeviceisOnline, this, &DeviceListModel::onDeviceisOnline);
        connect(service, &ZandorilUser::rBroadcastFinsh, this, &DeviceListModel::onBroadcastFinsh);
        connect(service, &ZandorilUser::rBroadcastError, this, &DeviceListModel::onBroadcastError);
        connect(service, &ZandorilUser::rDeviceRenamed, this, &DeviceListModel::onDeviceRenamed);
    }
    emit userChanged();
}

// ---- requests ---------------------------------------------------------------

void DeviceListModel::loadData()
{
    if (!m_user)
        return;
    // A reload ends the connecting display. The whole column is announced because the rows go from
    // 1 or 0 back to -1.
    if (m_connectingRow >= 0) {
        m_connectingRow = -1;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(m_rows.size() - 1), {DeviceConnectRole});
    }
    m_user->startBroadcast(handle());
    // Set before the request goes out, so that an answer delivered during the call can still clear
    // it. Otherwise refreshData would stay blocked.
    m_loading = true;
    m_user->getDeviceList(handle());
}

void DeviceListModel::refreshData()
{
    // While a list request is unanswered, a further refresh is ignored and the rows stay.
    if (m_loading)
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    // A check still out belongs to the rows just dropped: its answer is no
    // longer awaited, and the new list starts a check of its own.
    m_checkPos = -1;
    m_checkDevice.clear();
    loadData();
}

void DeviceListModel::connectDevice(int rowIndex)
{
    if (!m_user || rowIndex < 0 || rowIndex >= m_rows.size()) {
        qCDebug(lcAccount) << "DeviceListModel::connectDevice - no row" << rowIndex;
        return;
    }
    if (!reachable(m_rows.at(rowIndex))) {
        emit rConnectState(-1, tr("Device is offline"));
        return;
    }
    m_connectingRow = rowIndex;
    // Covers all the rows, not just the chosen one, since the others change from -1 to 0.
    emit dataChanged(index(0), index(m_rows.size() - 1), {DeviceConnectRole});
    // A copy, so the record handed over does not depend on m_rows staying as it is during the
    // call.
    DeviceInfo device = m_rows.at(rowIndex);
    m_user->connectDeviceTab(handle(), device);
}

void DeviceListModel::loginLocalAccount()
{
    if (m_rows.isEmpty())
        return;
    // After a regroup the first row is a reachable device whenever there is one.
    emit rLoginLocalAccount(m_rows.first().toJSValue());
}

// ---- results ----------------------------------------------------------------

void DeviceListModel::onDeviceList(ZR_HANDLE handle, int code, QString message, QList<DeviceInfo> devList)
{
    if (!isMine(handle, "onDeviceList"))
        return;
    // Cleared before the signal, so a slot that reacts by calling refreshData is not turned away.
    m_loading = false;
    emit sg_cancelLading();
    m_refreshFailed = false;
    // A first list is grouped at once, while a later one is merged to keep the order on screen and
    // the known states. A success without devices leaves existing rows alone and reports rNoDevice
    // only when there are none.
    if (code == 1 && !devList.isEmpty()) {
        if (m_rows.isEmpty())
            regroup(devList);
        else
            merge(devList);
        startCheck();
    } else if (code == 1) {
        if (m_rows.isEmpty())
            emit rNoDevice();
    } else if (!m_rows.isEmpty()) {
        // Only the LAN counts until the cloud answers again (see onBroadcastFinsh).
        m_refreshFailed = true;
    } else {
        emit rNoDevice();
        notifyStatus(code, message, ToastError);
    }
    updateDefaultState();
}

// Rows still in the cloud's list keep their order, rows gone from it are dropped and new devices
// go to the end. Shown B, A, C with a fresh list of D, C, A gives A, C, D.
void DeviceListModel::merge(const QList<DeviceInfo>& fresh)
{
    QHash<QString, DeviceInfo> byId;
    for (const DeviceInfo& d : fresh)
        byId.insert(d.deviceId, d); // an id given twice keeps its later element
    beginResetModel();
    QList<DeviceInfo> rows;
    for (const DeviceInfo& row : qAsConst(m_rows)) {
        auto it = byId.find(row.deviceId);
        if (it == byId.end())
            continue;
        // The cloud's values, but the identity and the states this model keeps.
        DeviceInfo merged = it.value();
        merged.accessId = row.accessId;
        merged.deviceId = row.deviceId;
        merged.deviceSN = row.deviceSN;
        merged.localAT = row.localAT;
        merged.online = row.online;
        merged.udpOnline = row.udpOnline;
        merged.localState = row.localState;
        merged.selected = row.selected;
        merged.userNum = row.userNum;
        merged.capacity = row.capacity;
        merged.userSize = row.userSize;
        merged.residualCapacity = row.residualCapacity;
        merged.userdCapacity = row.userdCapacity;
        merged.hasOperateCode = row.hasOperateCode;
        merged.hasSafetyBoxCode = row.hasSafetyBoxCode;
        merged.appName = row.appName;
        merged.mac = row.mac;
        merged.ssid = row.ssid;
        merged.diskModel = row.diskModel;
        merged.diskNum = row.diskNum;
        merged.mountStatus = row.mountStatus;
        merged.uploadPermission = row.uploadPermission;
        merged.isUploadFile = row.isUploadFile;
        merged.limitCapacity = row.limitCapacity;
        rows << merged;
        // Removing the matched entry leaves only the new devices in byId for the step after the
        // loop.
        byId.erase(it);
    }
    QList<DeviceInfo> added = byId.values();
    // QHash gives its values in no fixed order; sorting by deviceId makes the order of added rows
    // repeatable.
    std::sort(added.begin(), added.end(),
              [](const DeviceInfo& a, const DeviceInfo& b) { return a.deviceId < b.deviceId; });
    rows << added;
    m_rows = rows;
    if (m_connectingRow >= m_rows.size())
        m_connectingRow = -1;
    endResetModel();
}

void DeviceListModel::regroup()
{
    regroup(m_rows);
}

void DeviceListModel::regroup(QList<DeviceInfo> rows)
{
    // Stable, so each group keeps its inner order: with only B and D reachable, A, B, C, D becomes
    // B, D, A, C. Working on a by-value copy leaves m_rows unchanged until the reset has begun.
    std::stable_partition(rows.begin(), rows.end(), &DeviceListModel::reachable);
    beginResetModel();
    m_rows = rows;
    endResetModel();
    updateDefaultState();
}

void DeviceListModel::updateDefaultState()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Device"); });
    else
        setDefaultState(DS_Normal, QString());
}

void DeviceListModel::startCheck()
{
    // -1 means no check is running. A check already under way carries on over the merged rows
    // instead of a second one starting.
    if (m_checkPos == -1)
        checkNext();
}

void DeviceListModel::checkNext()
{
    // Starts from -1, so the first call asks about row 0. With three rows, the fourth call reaches
    // 3, ends the check and regroups; with no rows the first call does so.
    ++m_checkPos;
    if (m_user && m_checkPos < m_rows.size()) {
        const DeviceInfo& d = m_rows.at(m_checkPos);
        // Noted before the request, so an answer that comes during the call is recognised as the
        // awaited one.
        m_checkDevice = d.deviceId;
        m_user->deviceisOnline(handle(), d.accessId, d.deviceId);
        return;
    }
    m_checkPos = -1;
    m_checkDevice.clear();
    regroup();
}

void DeviceListModel::onDeviceisOnline(ZR_HANDLE handle, int code, QString message, QString deviceId)
{
    if (!isMine(handle, "onDeviceisOnline"))
        return;
    Q_UNUSED(message)
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).deviceId != deviceId)
            continue;
        DeviceInfo& row = m_rows[i];
        applyLan(row);
        // Any code but 1 counts as offline for the cloud; the LAN state is kept apart in
        // udpOnline.
        row.online = code == 1;
        changed(i, DeviceOnlineRole);
        break;
    }
    // Only the answer the check waits for moves it on; an answer from a check
    // that a refresh abandoned changes its row and nothing else.
    if (m_checkPos != -1 && deviceId == m_checkDevice)
        checkNext();
}

void DeviceListModel::onDeviceRenamed(QString deviceId, QString deviceName)
{
    // The signal has no handle, so the deviceId alone decides which rows take the new name.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).deviceId == deviceId) {
            m_rows[i].deviceOwnerName = deviceName;
            changed(i, DeviceNameRole);
        }
    }
}

void DeviceListModel::applyLan(DeviceInfo& row) const
{
    QString ip;
    if (m_user && m_user->getUdpDeviceIp(row.deviceId, ip)) {
        row.locationIp = ip;
        row.udpOnline = true;
        row.localState = 1;
    } else {
        // Only the flag is taken back; the last known address and localState stay in the row.
        row.udpOnline = false;
    }
}

void DeviceListModel::onBroadcastFinsh(ZR_HANDLE handle)
{
    if (!isMine(handle, "onBroadcastFinsh"))
        return;
    for (int i = 0; i < m_rows.size(); ++i) {
        applyLan(m_rows[i]);
        // After a failed list request the earlier cloud state no longer counts, so a device stays
        // online only through the LAN result just applied.
        if (m_refreshFailed)
            m_rows[i].online = false;
        changed(i, DeviceOnlineRole);
    }
    regroup();
}

void DeviceListModel::onBroadcastError(ZR_HANDLE handle, QString message)
{
    if (!isMine(handle, "onBroadcastError"))
        return;
    notifyStatus(0, message, ToastInfo);
}

void DeviceListModel::onConnectState(ZR_HANDLE handle, DeviceInfo dInfo, int code, QString message, bool isTry)
{
    if (!isMine(handle, "onConnectState"))
        return;
    Q_UNUSED(dInfo)
    Q_UNUSED(message)
    Q_UNUSED(isTry)
    qCDebug(lcAccount) << "DeviceListModel::onConnectState - " << code;
    // Success and failure both end the attempt. Cleared before regroup, whose model reset makes
    // views read the connect role again, so no dataChanged is needed.
    m_connectingRow = -1;
    regroup();
}

void DeviceListModel::changed(int row, int role)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {role});
}
