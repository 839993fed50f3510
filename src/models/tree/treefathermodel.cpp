/*
 * Fills a folder picker with its roots through a chain of requests, in which each answer adds its
 * rows and asks for the next listing. The longest chain runs from disks to network shares, outside
 * folders and groups; the kind of operation, the device model and the upload right shorten it. A
 * reset calls moveOn before starting a new chain, and each answer slot checks its handle before
 * touching the list. Rows are only added between resets, which is why the selection can be kept as
 * a row number.
 */
#include "treefathermodel.h"

#include "storages/zandorildevice.h"
#include "types/deviceinfo.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"

namespace {

// The device model with one built-in disk and no disk list.
constexpr int kSingleDiskModel = 1;
// Groups the picker offers: the first 300 by creation time, newest first.
constexpr int kGroupPage = 300;
constexpr int kGroupsByCreation = 1;

// Icon kinds of the roots (the dialog's cell pictures).
constexpr int kIconDisk = 0;
constexpr int kIconSamba = 3;
constexpr int kIconGroup = 5;

} // namespace

TreeFatherModel::TreeFatherModel(QObject* parent)
    : BaseModel(parent)
{
    // The names and headings the client gives are worded as they are shown.
    connect(LanguageSwitch::instance(), &LanguageSwitch::switched, this, [this] {
        // The client's own texts are translated when data() is read, so announcing the two text
        // roles is enough and no listing has to be asked again.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(m_rows.size() - 1), {FileNameRole, GroupTextRole});
    });
}

ZandorilDevice* TreeFatherModel::device() const
{
    // Null when the object is missing or of another class, so callers test the result before using
    // it.
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int TreeFatherModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TreeFatherModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ZrFolderInfo& root = m_rows.at(index.row());
    switch (role) {
    case FileTypeRole:
        return root.type;
    case FileNameRole:
        // Only row 0 can carry a name worded by the client, because loadData puts the built-in or
        // safe box disk in first. The other rows show the name they were listed with.
        return index.row() == 0 && m_ownName ? tr(m_ownName) : root.name;
    case GroupTextRole:
        // Kept as its source text.
        return tr(root.caption.toLatin1().constData());
    case DataSelectRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TreeFatherModel::roleNames() const
{
    return {
        { FileTypeRole, "$FileType" },
        { FileNameRole, "$FileName" },
        { GroupTextRole, "$GroupText" },
        { DataSelectRole, "$DataSelect" },
    };
}

void TreeFatherModel::setZr(QObject* zr)
{
    m_zr = zr;
    ZandorilDevice* service = device();
    // The signals are connected once; a second connection would run each slot twice for one
    // answer.
    if (m_bound || !service)
        return;
    connect(service, &ZandorilDevice::rDisklist, this, &TreeFatherModel::onDisklist);
    connect(service, &ZandorilDevice::rSambDisks, this, &TreeFatherModel::onSambDisks);
    connect(service, &ZandorilDevice::rOutsideDir, this, &TreeFatherModel::onOutsideDir);
    connect(service, &ZandorilDevice::rGetPubGroupList, this, &TreeFatherModel::onGetPubGroupList);
    m_bound = true;
    emit zrChanged();
}

void TreeFatherModel::setDataType(int dataType)
{
    m_dataType = dataType;
    emit dataTypeChanged();
}

void TreeFatherModel::setGroupInfo(const QVariantMap& group)
{
    m_group.fromJsonValue(group);
    emit groupInfoChanged();
}

bool TreeFatherModel::singleDisk() const
{
    ZandorilDevice* zr = device();
    // Without a device the answer is false, the same as for a model with several disks.
    return zr && zr->getCurrentDeviceType() == kSingleDiskModel;
}

bool TreeFatherModel::noUploadPower() const
{
    ZandorilDevice* zr = device();
    return zr && zr->zrNet() && zr->zrNet()->noUploadPower();
}

void TreeFatherModel::resetData(const QVariantMap& shown)
{
    // Starting from a fresh record keeps nothing of the root shown at the previous opening.
    m_shown = ZrFolderInfo();
    m_shown.fromJsonValue(shown);
    // A chain still under way belongs to the previous opening (maybe of
    // another kind of operation): its answers are not this one's, and its
    // wait ends here.
    moveOn();
    cancelLading();
    // This must be cleared before loadData: a list built locally runs through to its selection
    // within that call, and selectFirst leaves alone any selection of 0 or more.
    m_selected = -1;
    beginResetModel();
    m_rows.clear();
    m_groups.clear();
    endResetModel();
    loadData();
}

void TreeFatherModel::busy()
{
    if (m_rows.isEmpty())
        showLoading();
}

void TreeFatherModel::loadData()
{
    // Both values describe the disk of one opening: m_safeBox marks the roots built in onDisklist,
    // and m_ownName overrides the name of row 0.
    m_safeBox = false;
    m_ownName = nullptr;
    ZandorilDevice* zr = device();
    if (!zr)
        return;
    if (m_dataType == SafeBoxMove) {
        m_safeBox = true;
        DiskListResp disks(1, "Success");
        DiskInfo disk;
        m_ownName = QT_TR_NOOP("SafeBox Disk");
        disk.name = tr(m_ownName);
        disk.serialNo = zr->diskNo();
        disks.list.append(disk);
        // The made-up answer goes through the slot for real ones, under the model's current
        // handle, so its rows are built the same way.
        onDisklist(handle(), disks);
        return;
    }
    if (m_dataType == GroupMove) {
        GetPubGroupListResp groups;
        groups.code = 1;
        groups.message = "Success";
        // The one group set beforehand is the whole list, and no request is sent.
        groups.list.append(m_group);
        onGetPubGroupList(handle(), groups);
        return;
    }
    if (!singleDisk()) {
        loadOtherDevice();
        return;
    }
    // Without the upload right a single disk offers no root except for a move, and the empty list
    // is reported as "No Disk".
    if (m_dataType != Move && noUploadPower()) {
        dataCheck();
        return;
    }
    // The single disk is the device itself; its figures are the device's.
    const DeviceInfo info = zr->getCurDeviceInfo();
    DiskListResp disks(1, "Success");
    DiskInfo disk;
    m_ownName = QT_TR_NOOP("Hard Disk");
    disk.name = tr(m_ownName);
    disk.capacity = info.capacity;
    disk.userdCapacity = info.userdCapacity;
    disks.list.append(disk);
    onDisklist(handle(), disks);
}

void TreeFatherModel::loadOtherDevice()
{
    busy();
    setDefaultState(DS_Normal, QString());
    // Without the upload right the disks, shares and outside folders are passed over and only
    // groups are offered. A move still starts with the disks.
    if (m_dataType != Move && noUploadPower())
        askGroups();
    else
        device()->getDisklist(handle());
}

void TreeFatherModel::askGroups()
{
    if (ZandorilDevice* zr = device())
        zr->getPubGroupList(handle(), 0, kGroupPage, false, kGroupsByCreation, 0);
}

void TreeFatherModel::askOutside()
{
    if (ZandorilDevice* zr = device())
        zr->getOutsideDir(handle(), QString());
}

void TreeFatherModel::append(const QList<ZrFolderInfo>& roots)
{
    if (roots.isEmpty())
        return;
    // With 2 roots present and 3 arriving, the new rows are 2 to 4. An empty list would give an
    // invalid range, hence the return above.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + roots.size() - 1);
    m_rows.append(roots);
    endInsertRows();
}

void TreeFatherModel::onDisklist(ZR_HANDLE handle, DiskListResp resp)
{
    if (!isMine(handle, "onDisklist"))
        return;
    cancelLading();
    // A failed disk listing ends the chain here, so no later listing is asked and nothing is
    // selected.
    if (resp.Failed()) {
        setDefaultState(DS_Error, QString::fromStdString(resp.message));
        return;
    }
    QList<ZrFolderInfo> roots;
    for (const DiskInfo& disk : resp.list) {
        ZrFolderInfo root;
        root.name = disk.name;
        root.serialNo = disk.serialNo;
        root.isDevice = true;
        // A disk with a capacity of 1000 and 400 in use shows 600 free.
        root.freeCapacity = disk.capacity - disk.userdCapacity;
        root.totalCapacity = disk.capacity;
        root.type = kIconDisk;
        root.diskType = 0;
        root.isSafeBox = m_safeBox;
        root.caption = QLatin1String(QT_TR_NOOP("Disk File"));
        roots.append(root);
    }
    append(roots);
    // A safe box move has just its one disk to offer, so the chain stops and that disk is selected
    // at once.
    if (m_dataType == SafeBoxMove || m_dataType == GroupMove) {
        if (m_rows.isEmpty())
            setDefaultState(DS_Error, [] { return tr("No disks"); });
        else
            selectWithIndex(0);
        return;
    }
    // The wait is shown only while there is no root yet; once some are listed, the rest are added
    // without covering them.
    busy();
    // A copy on the device or a move goes straight to the groups. Otherwise a single disk skips
    // the shares and goes on to the outside folders. The member handle() needs this-> because the
    // parameter has the same name.
    if (m_dataType == CopyToDevice || m_dataType == Move)
        askGroups();
    else if (singleDisk())
        askOutside();
    else if (ZandorilDevice* zr = device())
        zr->getSambDisks(this->handle());
}

void TreeFatherModel::onSambDisks(ZR_HANDLE handle, GetSamDisksResp resp)
{
    if (!isMine(handle, "onSambDisks"))
        return;
    cancelLading();
    QList<ZrFolderInfo> roots;
    for (const SambInfo& share : resp.list) {
        ZrFolderInfo root;
        root.name = share.name;
        root.serialNo = share.serialNo;
        root.filePath = share.filePath;
        root.isDevice = true;
        root.freeCapacity = share.freeSpace;
        root.totalCapacity = share.totalSpace;
        // The type picks the picture and diskType the kind of root, and their numbers differ: a
        // share has 3 and 2, a group 5 and 3.
        root.type = kIconSamba;
        root.diskType = 2;
        root.caption = QLatin1String(QT_TR_NOOP("Disk File"));
        roots.append(root);
    }
    append(roots);
    busy();
    // A device without shares adds no rows here and the chain still goes on.
    askOutside();
}

void TreeFatherModel::onOutsideDir(ZR_HANDLE handle, OutsidedirResp resp)
{
    if (!isMine(handle, "onOutsideDir"))
        return;
    cancelLading();
    QList<ZrFolderInfo> roots;
    for (const ZrFolderInfo& entry : resp.list) {
        ZrFolderInfo root;
        root.name = entry.name;
        root.filePath = entry.filePath;
        root.isDevice = entry.isDevice;
        root.lastModified = entry.lastModified;
        root.type = entry.type;
        root.freeCapacity = entry.freeCapacity;
        root.totalCapacity = entry.totalCapacity;
        root.diskType = 1;
        root.caption = QLatin1String(QT_TR_NOOP("Disk File"));
        roots.append(root);
    }
    append(roots);
    // The chain ends here for a single disk and for a download, neither of which is offered groups
    // after the outside folders.
    if (singleDisk() || m_dataType == DeviceDownload) {
        dataCheck();
        selectFirst();
        return;
    }
    busy();
    askGroups();
}

void TreeFatherModel::onGetPubGroupList(ZR_HANDLE handle, GetPubGroupListResp resp)
{
    if (!isMine(handle, "onGetPubGroupList"))
        return;
    cancelLading();
    QList<ZrFolderInfo> roots;
    for (const PubGroup& group : resp.list) {
        ZrFolderInfo root;
        root.name = group.gName;
        root.groupId = group.gId;
        root.serialNo = group.diskSerial;
        root.isDevice = true;
        root.freeCapacity = group.totalSize;
        root.type = kIconGroup;
        root.diskType = 3;
        root.caption = QLatin1String(QT_TR_NOOP("Group File"));
        roots.append(root);
        // The whole group is kept under its id because the root built above does not carry the
        // right that mayAddTo asks for.
        m_groups.insert(group.gId, group);
    }
    append(roots);
    dataCheck();
    selectFirst();
}

void TreeFatherModel::dataCheck()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Disk"); });
    else
        setDefaultState(DS_Normal, QString());
}

void TreeFatherModel::selectFirst()
{
    // A root the user chose while this last listing was on its way stays
    // chosen, with the folder it loaded: rows are only added until the next
    // opening, so its row still names the root chosen.
    if (m_rows.isEmpty() || m_selected >= 0)
        return;
    // Row 0 is the fallback when no root matches. With two disks and then group 9 listed, and
    // group 9 shown before, row 2 is selected.
    int first = 0;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (isShownRoot(m_rows.at(row))) {
            first = row;
            break;
        }
    }
    selectWithIndex(first);
}

bool TreeFatherModel::isShownRoot(const ZrFolderInfo& root) const
{
    // The kind is compared first, since an id or serial number means something only within its
    // kind.
    if (m_shown.diskType != root.diskType)
        return false;
    if (root.diskType == ZrFolderInfo::GroupKind)
        return m_shown.groupId != 0 && root.groupId == m_shown.groupId;
    // A built-in disk is listed without a serial number, so two empty ones must not count as a
    // match. Roots that are neither group nor disk never match.
    return root.diskType == ZrFolderInfo::DiskKind && !m_shown.serialNo.isEmpty()
        && root.serialNo == m_shown.serialNo;
}

void TreeFatherModel::selectWithIndex(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    // Choosing the selected row again repaints nothing but still emits selectChange. On a real
    // change both the old and the new row are announced, or the old one would keep its mark.
    if (rowIndex != m_selected) {
        const int previous = m_selected;
        m_selected = rowIndex;
        if (previous >= 0 && previous < m_rows.size())
            emit dataChanged(index(previous), index(previous), { DataSelectRole });
        emit dataChanged(index(rowIndex), index(rowIndex), { DataSelectRole });
    }
    emit selectChange(getSelectData());
}

QVariantMap TreeFatherModel::getSelectData()
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return QVariantMap();
    // The reference is not const because the path is written into the stored row: a root named
    // "Photos" gets "/Photos".
    ZrFolderInfo& root = m_rows[m_selected];
    root.upPath = QLatin1Char('/') + root.name;
    return root.toJsonValue();
}

bool TreeFatherModel::mayAddTo(const QVariantMap& folder) const
{
    ZrFolderInfo target;
    target.fromJsonValue(folder);
    // Only groups carry a right of their own to check here; a target of another kind passes.
    if (target.diskType != ZrFolderInfo::GroupKind)
        return true;
    // A group this opening has not listed is one nothing vouches for.
    const auto group = m_groups.constFind(target.groupId);
    // The lookup result is tested before it is used, so an unlisted group gives false.
    return group != m_groups.cend() && group->isAuth();
}
