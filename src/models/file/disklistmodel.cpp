/*
 * Fills a list model with storage roots of the kind held in m_operType and keeps one row selected.
 * A getter whose kind matches sends a request under this model's handle; the reply slot lets
 * takes() check handle and kind, turns the entries into DiskInfo rows, and leaves it to answered()
 * to store them and emit rGetDisk. A single-disk device gets no request: a reply built here goes
 * through the same slot. A device must be set with setZr(), and the kind with setOperType(),
 * before refresh() can load anything but the default kind.
 */
#include "disklistmodel.h"

#include "storages/zandorildevice.h"
#include "types/deviceinfo.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {

// iconOf() takes the row modulo 3 into this table, so a change in the number of icons needs the
// divisor changed too.
const char* const kIcons[] = {
    "qrc:/compoments/file/images/disk_blue@2x.png",
    "qrc:/compoments/file/images/disk_yellow@2x.png",
    "qrc:/compoments/file/images/disk_green@2x.png",
};

// The model of the device whose single disk the client describes itself.
constexpr int kSingleDiskModel = 1;

} // namespace

DiskListModel::DiskListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Just the name made up here is translated again; names from a device reply stay as sent. The
    // single-disk path leaves one row, so row 0 is the one to rename.
    connect(LanguageSwitch::instance(), &LanguageSwitch::switched, this, [this] {
        if (!m_ownName || m_disks.isEmpty())
            return;
        m_disks[0].name = tr("Hard Disk");
        emit dataChanged(index(0), index(0), {DiskNameRole});
    });
}

ZandorilDevice* DiskListModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

// The colours repeat: row 4 gives 4 % 3 = 1, the second icon. The row must not be negative, as its
// remainder would point before the table.
QString DiskListModel::iconOf(int row)
{
    return QLatin1String(kIcons[row % 3]);
}

int DiskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_disks.size();
}

QVariant DiskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_disks.size())
        return QVariant();
    const DiskInfo& d = m_disks.at(index.row());
    switch (role) {
    case DiskIconRole:
        return iconOf(index.row());
    case DiskNameRole:
        return d.name;
    case DiskSizeRole:
        return Utils::fileSizeFormat(d.userdCapacity) + QLatin1Char('/') + Utils::fileSizeFormat(d.capacity);
    case SelectedRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DiskListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    // The role numbers 0 to 3 coincide with Qt's display, decoration, edit and tooltip roles, so
    // these assignments replace the names the base class gave them.
    names[DiskIconRole] = "$DiskIcon";
    names[DiskNameRole] = "$DiskName";
    names[DiskSizeRole] = "$DiskSize";
    names[SelectedRole] = "$Selected";
    return names;
}

void DiskListModel::setZr(QObject* zr)
{
    m_zr = zr;
    ZandorilDevice* service = device();
    // Binding twice would run the slots twice for one reply. A null object or one of another class
    // leaves m_bound false, so a later call can still bind.
    if (m_bound || !service)
        return;
    connect(service, &ZandorilDevice::rDisklist, this, &DiskListModel::rDiskList);
    connect(service, &ZandorilDevice::rOutsideDir, this, &DiskListModel::rOutsideDir);
    connect(service, &ZandorilDevice::rSambDisks, this, &DiskListModel::rSambDisks);
    m_bound = true;
}

void DiskListModel::setCurrentSelected(int row)
{
    m_selected = row;
    if (row == -1)
        return;
    emit currentSelectedChanged();
    // The old row and the new one both change their selected role, and the old one is no longer
    // known here, so the whole list is announced.
    if (!m_disks.isEmpty())
        emit dataChanged(index(0), index(m_disks.size() - 1), {SelectedRole});
}

void DiskListModel::setRefreshSelected(int row)
{
    // The value written is dropped. The signal alone matters: it makes bindings on refreshSelected
    // read the current selection again.
    Q_UNUSED(row)
    emit refreshSelectedChanged();
}

void DiskListModel::setOperType(int kind)
{
    // Rows already held stay. A reply to a request of the earlier kind that arrives from now on is
    // dropped by takes(), which compares with this value.
    m_operType = kind;
    qCDebug(lcUi) << "DiskListModel::setOperType - " << kind;
    emit operTypeChanged();
}

void DiskListModel::setDiskNum(int num)
{
    m_diskNum = num;
    emit diskNumChanged();
}

void DiskListModel::getDiskList()
{
    ZandorilDevice* zr = device();
    if (m_operType != DeviceDisks || !zr)
        return;
    if (zr->getCurrentDeviceType() != kSingleDiskModel) {
        qCDebug(lcUi) << "---------------DiskListModel-----getDisklist---------";
        zr->getDisklist(handle());
        return;
    }
    // This model has one disk and no disk list: the device's own capacity is it.
    const DeviceInfo info = zr->getCurDeviceInfo();
    DiskInfo disk;
    disk.name = tr("Hard Disk");
    disk.capacity = info.capacity;
    // The device reports what is used: the row shows used over total.
    disk.userdCapacity = info.userdCapacity;
    DiskListResp resp(1, "Success");
    resp.diskModel = 1;
    resp.list.append(disk);
    qCDebug(lcUi) << "----------diskInfo >" << disk.capacity;
    rDiskList(handle(), resp);
    // Set after the reply is taken in, because appendDisks() clears the flag on the way.
    m_ownName = true;
}

void DiskListModel::getOutsideList()
{
    if (m_operType == OutsideStorages && device())
        device()->getOutsideDir(handle(), QString());
}

void DiskListModel::getSmbList()
{
    if (m_operType == SambaShares && device())
        device()->getSambDisks(handle());
}

void DiskListModel::refresh()
{
    qCDebug(lcUi) << "DiskListModel::refresh - m_operType " << m_operType;
    getDiskList();
    getOutsideList();
    getSmbList();
}

void DiskListModel::reset()
{
    beginResetModel();
    m_disks.clear();
    m_selected = -1;
    endResetModel();
    setDiskNum(0);
}

QVariantMap DiskListModel::get()
{
    // setCurrentSelected() stores a row without checking it, so both ends of the range are checked
    // here.
    if (m_disks.isEmpty() || m_selected < 0 || m_selected >= m_disks.size()) {
        qCDebug(lcUi) << "--------------DiskListModel::get()---------";
        return QVariantMap();
    }
    return m_disks.at(m_selected).toSelectedMap();
}

// Replaces the rows rather than adding to them; an empty list changes nothing. With row 4 selected
// and 3 disks coming in, the selection moves to row 0.
void DiskListModel::appendDisks(const QList<DiskInfo>& disks)
{
    if (disks.isEmpty())
        return;
    beginResetModel();
    m_disks = disks;
    m_ownName = false;
    endResetModel();
    setDiskNum(m_disks.size());
    // A reload with fewer disks than the selected row would leave nothing
    // selected for good: the first disk is taken instead.
    if (m_selected == -1 || m_selected >= m_disks.size())
        setCurrentSelected(0);
}

bool DiskListModel::takes(ZR_HANDLE handle, int kind, const char* slot, const APIBase& resp, int entries)
{
    if (handle != this->handle()) {
        qCDebug(lcUi) << handle << " ZR_MYSELF is not me" << this;
        return false;
    }
    qCDebug(lcUi) << slot << "- code " << resp.code << ", message " << QString::fromStdString(resp.message) << ", "
                  << entries;
    return m_operType == kind;
}

void DiskListModel::answered(const APIBase& resp, const QList<DiskInfo>& rows)
{
    // A refusal and an empty success both end here: listeners get the reply's code with no data,
    // and the rows held before stay.
    if (rows.isEmpty()) {
        emit rGetDisk(handle(), resp.code, false);
        return;
    }
    appendDisks(rows);
    if (m_operType == DeviceDisks)
        m_loaded = true;
    emit rGetDisk(handle(), 1, true);
}

void DiskListModel::rDiskList(ZR_HANDLE handle, DiskListResp resp)
{
    if (takes(handle, DeviceDisks, "DiskListModel::rDiskList", resp, resp.list.size()))
        answered(resp, resp.Success() ? resp.list : QList<DiskInfo>());
}

void DiskListModel::rOutsideDir(ZR_HANDLE handle, OutsidedirResp resp)
{
    if (!takes(handle, OutsideStorages, "DiskListModel::rOutsideDir", resp, resp.list.size()))
        return;
    QList<DiskInfo> rows;
    for (const ZrFolderInfo& f : resp.Success() ? resp.list : QList<ZrFolderInfo>()) {
        DiskInfo d;
        d.dataType = OutsideStorages;
        d.name = f.name;
        d.serialNo = f.filePath;
        d.internalPath = f.filePath;
        d.capacity = f.totalCapacity;
        // The device gives total and free, the row shows used: 500 in total with 120 free makes
        // 380.
        d.userdCapacity = f.totalCapacity - f.freeCapacity;
        d.diskType = f.type;
        rows.append(d);
    }
    answered(resp, rows);
}

void DiskListModel::rSambDisks(ZR_HANDLE handle, GetSamDisksResp resp)
{
    if (!takes(handle, SambaShares, "DiskListModel::rSambDisks", resp, resp.list.size()))
        return;
    QList<DiskInfo> rows;
    for (const SambInfo& s : resp.Success() ? resp.list : QList<SambInfo>()) {
        DiskInfo d;
        d.dataType = SambaShares;
        d.diskType = 3;
        d.name = s.name;
        d.serialNo = s.serialNo;
        d.internalPath = s.filePath;
        d.capacity = s.totalSpace;
        d.userdCapacity = s.totalSpace - s.freeSpace;
        rows.append(d);
    }
    answered(resp, rows);
}
