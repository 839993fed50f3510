/*
 * Lists the disks of the current device and keeps one of them chosen. setZr supplies the device,
 * resetData empties the list and asks for the disks, and onDisklist fills the rows and settles the
 * choice. Where the device does not list its disk, resetData builds the answer itself and sends it
 * down the same path. m_selected is a row number, or -1 for no choice.
 */
#include "diskmodel.h"

#include "models/file/disklistmodel.h"
#include "storages/zandorildevice.h"
#include "types/deviceinfo.h"
#include "utils/utils.h"

namespace {
// The model whose one built-in disk the device does not list.
constexpr int kSingleDiskModel = 1;
} // namespace

DiskModel::DiskModel(QObject* parent)
    : BaseModel(parent)
{
}

int DiskModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant DiskModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const DiskInfo& d = m_rows.at(index.row());
    switch (role) {
    case DiskNameRole:
        return d.name;
    case DiskIconRole:
        // The icon follows the row's position, not anything in the disk's data.
        return DiskListModel::iconOf(index.row());
    case DiskSizeRole:
        return Utils::fileSizeFormat(d.userdCapacity) + QLatin1String(" / ") + Utils::fileSizeFormat(d.capacity);
    case SelectedRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DiskModel::roleNames() const
{
    return {{DiskNameRole, "$DiskName"}, {DiskIconRole, "$DiskIcon"}, {DiskSizeRole, "$DiskSize"},
            {SelectedRole, "$Selected"}};
}

ZandorilDevice* DiskModel::device() const
{
    // Null when no object is set or it is of another type, so callers check the result.
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

QObject* DiskModel::zr() const
{
    return m_zr.data();
}

void DiskModel::setZr(QObject* zr)
{
    m_zr = zr;
    // Connected once: setting the same device again would otherwise run onDisklist twice for one
    // answer.
    if (device() && !m_bound) {
        m_bound = true;
        connect(device(), &ZandorilDevice::rDisklist, this, &DiskModel::onDisklist);
    }
    emit zrChanged();
}

void DiskModel::resetData()
{
    // An answer to an earlier opening is not this one's: its disks would come
    // twice and move the choice.
    moveOn();
    // The answer to a dropped request no longer gets as far as cancelLading in onDisklist, so its
    // loading view is ended here.
    cancelLading();
    beginResetModel();
    m_rows.clear();
    m_selected = -1;
    endResetModel();
    emit isCheckChanged();
    ZandorilDevice* service = device();
    if (!service)
        return;
    const DeviceInfo info = service->getCurDeviceInfo();
    if (info.deviceId.isEmpty())
        return;
    if (service->getCurrentDeviceType() != kSingleDiskModel) {
        showLoading();
        service->getDisklist(handle());
        return;
    }
    DiskInfo disk;
    disk.name = tr("Hard Disk");
    disk.capacity = info.capacity;
    // The device reports what is used; the row shows used over total.
    disk.userdCapacity = info.userdCapacity;
    DiskListResp resp(1, "Success");
    resp.diskModel = 1;
    resp.list.append(disk);
    // Passing the current handle lets the built answer through the isMine check like a real one.
    onDisklist(handle(), resp);
}

void DiskModel::onDisklist(ZR_HANDLE handle, DiskListResp resp)
{
    if (!isMine(handle, "onDisklist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        // Rows already shown stay after a failure; the message takes their place only when there
        // are none.
        if (m_rows.isEmpty())
            setDefaultState(DS_Empty, QString::fromStdString(resp.message));
        return;
    }
    if (resp.list.isEmpty()) {
        setDefaultState(m_rows.isEmpty() ? DS_Empty : DS_Normal, [] { return tr("No disk"); });
        return;
    }
    // Taken before the rows are replaced, because it pairs the row with its serial number: if row
    // 1 was chosen and the new list has another order, row 1 may now be a different disk.
    const HeldSelection before = selectionNow();
    beginResetModel();
    m_rows = resp.list;
    m_selected = -1;
    endResetModel();
    setDefaultState(DS_Normal, QString());
    selectAgain(before);
    // The list is not empty here, so row 0 exists and a successful answer leaves a disk chosen.
    if (m_selected < 0)
        singleSelect(0);
}

QVariantMap DiskModel::get() const
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return QVariantMap();
    return m_rows.at(m_selected).toSelectedMap();
}

void DiskModel::singleSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    setSelected(itemIndex);
}

void DiskModel::setSelected(int row)
{
    // m_selected changes before the signals, so that views reading SelectedRole get the new state.
    // Going from row 0 to row 2 repaints both; going to -1 repaints only the old row. The new row
    // is not range checked here, so callers pass a valid one or -1.
    const int old = m_selected;
    m_selected = row;
    if (old >= 0 && old < m_rows.size())
        emit dataChanged(index(old), index(old), {SelectedRole});
    if (row >= 0)
        emit dataChanged(index(row), index(row), {SelectedRole});
    emit isCheckChanged();
}

HeldSelection DiskModel::selectionNow() const
{
    HeldSelection now;
    if (m_selected >= 0 && m_selected < m_rows.size())
        now.add(m_selected, idOfRow(m_selected));
    return now;
}

QVariant DiskModel::idOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows.at(row).serialNo;
}

void DiskModel::selectRows(const QList<int>& rows)
{
    // One disk at most can be chosen: the first row given counts, and an empty list clears the
    // choice.
    setSelected(rows.isEmpty() ? -1 : rows.first());
}
