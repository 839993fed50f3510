/*
 * Shows the folders of one storage root as a flat list of rows, backed by a tree that owns them.
 * setDiskInfo() stores the root and resetData() empties the tree and asks the device for the top
 * level. The reply slots tag the entries and hand them to takeListing(), which caches the rows
 * under their parent and shows them. m_loading lets one listing run at a time, and it and m_isEdit
 * block clicks, so that row positions and m_listingFor hold until the answer. A creation goes
 * through addFolderItem(), newFolder() and rCreateFolder().
 */
#include "treemodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"

namespace {

// Group folders: the first 200 by change time, newest first; no further page.
constexpr int kGroupFolderPage = 200;
constexpr int kByChangeTime = 3;
constexpr int kGroupIcon = 5;
// Every row of the tree is a folder (the cell's icon kind).
constexpr int kFolderIcon = 6;

qint64 idOf(const QVariant& value)
{
    bool ok = false;
    const qint64 id = value.toString().toLongLong(&ok);
    return ok ? id : qint64(value.toDouble());
}

} // namespace

TreeModel::TreeModel(QObject* parent)
    : BaseModel(parent)
{
}

TreeModel::~TreeModel() = default;

// Null while no zr is set, once it has been destroyed (m_zr is a QPointer) or when it is of
// another class, so callers test the result before they use it.
ZandorilDevice* TreeModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // The view sees a list, not a tree: no row has children of its own here, and depth reaches the
    // view only through FileLevelRole.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const TreeInfo* row = m_rows.at(index.row());
    switch (role) {
    case FileLevelRole:
        return row->level;
    case DataTypeRole:
        return row->expandState;
    case FileTypeRole:
        return kFolderIcon;
    case FileNameRole:
        return row->folder.name;
    case EditTypeRole:
        return row->editType;
    case DataSelectRole:
        return row->selected;
    default:
        return QVariant();
    }
}

// Writes without signalling: each caller announces the roles it changed.
bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return false;
    TreeInfo* row = m_rows.at(index.row());
    switch (role) {
    case DataSelectRole:
        row->selected = value.toBool();
        break;
    case DataTypeRole:
        row->expandState = value.toInt();
        break;
    case FileIdRole:
        row->folder.fid = value.toLongLong();
        break;
    case FileNameRole:
        row->folder.name = value.toString();
        break;
    case EditTypeRole:
        row->editType = value.toInt();
        break;
    default:
        break;
    }
    return true;
}

QHash<int, QByteArray> TreeModel::roleNames() const
{
    return {
        { FileLevelRole, "$FileLevel" },
        { DataTypeRole, "$DataType" },
        { FileTypeRole, "$FileType" },
        { FileNameRole, "$FileName" },
        { EditTypeRole, "$EditType" },
        { DataSelectRole, "$DataSelect" },
    };
}

void TreeModel::setZr(QObject* zr)
{
    m_zr = zr;
    ZandorilDevice* service = device();
    // The connections are made once, when the first usable device arrives; a second connect would
    // run each slot twice for one reply.
    if (m_bound || !service)
        return;
    connect(service, &ZandorilDevice::rOutsideDir, this, &TreeModel::rOutsideDir);
    connect(service, &ZandorilDevice::rFileDirPath, this, &TreeModel::rFileDirPath);
    connect(service, &ZandorilDevice::rSambDirPath, this, &TreeModel::rSambDirPath);
    connect(service, &ZandorilDevice::rGetPubFileList, this, &TreeModel::rGetPubFileList);
    connect(service, &ZandorilDevice::rCreateFolder, this, &TreeModel::rCreateFolder);
    m_bound = true;
    emit zrChanged();
}

void TreeModel::setDiskInfo(const QVariantMap& root)
{
    // Only the root changes here. The rows on show stay those of the former root until resetData()
    // or clearData() drops them.
    m_root.fromJsonValue(root);
    emit diskInfoChanged();
    emit hasNewFolderChanged();
}

void TreeModel::setIsEdit(bool edit)
{
    m_isEdit = edit;
    emit isEditChanged();
}

bool TreeModel::hasSelect() const
{
    // A root marked isDevice counts as a choice in itself, without a chosen row; getSelectData()
    // then returns the root.
    return m_selected >= 0 || m_root.isDevice;
}

bool TreeModel::hasNewFolder() const
{
    return m_root.diskType == DiskKind || m_root.diskType == GroupKind;
}

// Forgets every row and the listing in flight. m_selected is left alone, so both callers set it to
// -1 beforehand. m_createsOut also stays, because it counts answers that are still to come,
// whatever tree is shown by then.
void TreeModel::dropRows()
{
    // The answer to the old rows' listing belongs to nothing shown now: it is
    // dropped, so its overlay ends here. A creation's answer still comes and
    // ends its own.
    moveOn();
    if (m_loading && m_createsOut == 0)
        cancelLading();
    // Cleared so that the loadData() that follows in resetData() is not turned away by listAs(),
    // even if the old listing has not been answered.
    m_loading = false;
    beginResetModel();
    // m_rows holds plain pointers into the rows that m_top owns, so both go within one model
    // reset, and the two row pointers below are nulled before anything could follow them.
    m_rows.clear();
    m_top.clear();
    m_creating = nullptr;
    m_listingFor = nullptr;
    m_newFolderPending = false;
    endResetModel();
}

void TreeModel::clearData()
{
    m_selected = -1;
    setIsEdit(false);
    m_root.isDevice = false;
    // With no valid kind, loadData() lists nothing and hasNewFolder() turns false.
    m_root.diskType = -1;
    emit hasSelectChanged();
    emit hasNewFolderChanged();
    dropRows();
}

void TreeModel::resetData(const QVariantList& fIds)
{
    // The excluded ids must be in place before loadData(), as takeListing() filters each listing
    // of this tree by them, at every level.
    m_excluded.clear();
    for (const QVariant& id : fIds)
        m_excluded.append(idOf(id));
    m_selected = -1;
    setIsEdit(false);
    emit hasSelectChanged();
    emit hasNewFolderChanged();
    dropRows();
    loadData();
}

void TreeModel::loadData()
{
    setDefaultState(DS_Normal, QString());
    if (m_root.diskType >= DiskKind && m_root.diskType <= GroupKind)
        listAs(nullptr, m_root.diskType);
}

// A folder's children: group and disk folders by id, outside ones by path.
void TreeModel::list(TreeInfo* folder)
{
    const ZrFolderInfo& f = folder->folder;
    // The path decides first, and the kind only picks between the two ways that go with it. This
    // is why the reply slots must stamp diskType on each entry: the next level is listed by it.
    if (f.filePath.isEmpty())
        listAs(folder, f.diskType == GroupKind ? GroupKind : DiskKind);
    else
        listAs(folder, f.diskType == SambaKind ? SambaKind : UsbKind);
}

// Starts the one listing allowed at a time; a call made during another is dropped, not queued. The
// kind and the folder are kept because the reply slots check the first and takeListing() attaches
// the rows to the second. A null folder means the root.
void TreeModel::listAs(TreeInfo* folder, int kind)
{
    ZandorilDevice* zr = device();
    if (m_loading || !zr)
        return;
    m_loading = true;
    m_loadingKind = kind;
    m_listingFor = folder;
    // The overlay is raised only over an empty list; opening a folder leaves the rows in view.
    if (m_rows.isEmpty())
        showLoading();
    const ZrFolderInfo& f = folder ? folder->folder : m_root;
    switch (kind) {
    case DiskKind:
        zr->getFileDirPath(handle(), f.serialNo, f.fid, m_root.isSafeBox, false);
        break;
    case UsbKind:
        zr->getOutsideDir(handle(), f.filePath);
        break;
    case SambaKind:
        zr->getSambDirPath(handle(), f.filePath);
        break;
    default:
        zr->getPubFileList(handle(), 0, kGroupFolderPage, false, kByChangeTime, int(f.groupId), f.fid, true,
                           QString());
        break;
    }
}

// A listing reply is taken only while that listing is in flight: one from
// before a reset of the tree is not this tree's.
bool TreeModel::expecting(int kind, const char* slot) const
{
    if (m_loading && m_loadingKind == kind)
        return true;
    qCDebug(lcUi) << "TreeModel::" << slot << "no such listing in flight; reply dropped.";
    return false;
}

void TreeModel::rFileDirPath(ZR_HANDLE handle, FileDirPathResp resp)
{
    if (!isMine(handle, "rFileDirPath") || !expecting(DiskKind, "rFileDirPath"))
        return;
    for (ZrFolderInfo& entry : resp.list) {
        entry.diskType = DiskKind;
        entry.isSafeBox = m_root.isSafeBox;
    }
    takeListing(resp.list, true);
}

void TreeModel::rOutsideDir(ZR_HANDLE handle, OutsidedirResp resp)
{
    if (!isMine(handle, "rOutsideDir") || !expecting(UsbKind, "rOutsideDir"))
        return;
    for (ZrFolderInfo& entry : resp.list)
        entry.diskType = UsbKind;
    takeListing(resp.list, false);
}

void TreeModel::rSambDirPath(ZR_HANDLE handle, SambaDirPathResp resp)
{
    if (!isMine(handle, "rSambDirPath") || !expecting(SambaKind, "rSambDirPath"))
        return;
    for (ZrFolderInfo& entry : resp.list)
        entry.diskType = SambaKind;
    takeListing(resp.list, false);
}

void TreeModel::rGetPubFileList(ZR_HANDLE handle, GetPubFileListResp resp)
{
    if (!isMine(handle, "rGetPubFileList") || !expecting(GroupKind, "rGetPubFileList"))
        return;
    QList<ZrFolderInfo> entries;
    // Group listings bring files of another type, so each is rebuilt as a folder. The group id is
    // copied from the root because listAs() takes it from the folder being opened.
    for (const ZrFileInfo& file : resp.list) {
        ZrFolderInfo folder;
        folder.fid = file.id;
        folder.name = file.name;
        folder.serialNo = m_root.serialNo;
        folder.groupId = m_root.groupId;
        folder.type = kGroupIcon;
        folder.diskType = GroupKind;
        entries.append(folder);
    }
    takeListing(entries, true);
}

// Inserts the listed folders (and the pending "New Folder" row first) below
// the folder the listing was for, and opens it.
void TreeModel::takeListing(QList<ZrFolderInfo> entries, bool newFolderHere)
{
    cancelLading();
    TreeInfo* parent = m_listingFor;
    // New rows go directly below their parent. For a parent at row 2 with level 1 and three new
    // folders, at is 3, the rows become 3 to 5 and their level is 2. For the root, at and level
    // are both 0.
    const int at = parent ? m_rows.indexOf(parent) + 1 : 0;
    const int level = parent ? parent->level + 1 : 0;
    const QString serial = parent ? parent->folder.serialNo : m_root.serialNo;
    Rows fresh;
    if (newFolderHere && m_newFolderPending)
        fresh.emplace_back(makeNewFolderRow(parent));
    bool listed = false;
    for (ZrFolderInfo& entry : entries) {
        if (m_excluded.contains(entry.fid))
            continue;
        auto row = std::make_unique<TreeInfo>();
        row->level = level;
        entry.serialNo = serial;
        row->folder = entry;
        row->parent = parent;
        fresh.push_back(std::move(row));
        listed = true;
    }
    if (!fresh.empty()) {
        beginInsertRows(QModelIndex(), at, at + int(fresh.size()) - 1);
        Rows& cache = childrenOf(parent);
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            // The plain pointer is taken before the move empties fresh[i]. It stays valid when the
            // cache vector grows, since only the owning pointers move and not the rows themselves.
            m_rows.insert(at + int(i), fresh[i].get());
            cache.push_back(std::move(fresh[i]));
        }
        endInsertRows();
    }
    // NoChildren stops later clicks from asking the device again. It is also set when every entry
    // was excluded. A pending "New Folder" row alone is enough for Open.
    if (parent)
        setState(parent, (listed || (newFolderHere && m_newFolderPending)) ? TreeInfo::Open : TreeInfo::NoChildren);
    m_newFolderPending = false;
    m_listingFor = nullptr;
    m_loading = false;
    dataCheck();
}

// A "New Folder" row under parent (null: the root). Its folder names the
// parent folder's id and says where the device is to create it: a group
// folder, or a folder of a disk (the safe box included).
TreeInfo* TreeModel::makeNewFolderRow(const TreeInfo* parent) const
{
    auto* row = new TreeInfo;
    row->editType = TreeInfo::Naming;
    row->level = parent ? parent->level + 1 : 0;
    row->parent = const_cast<TreeInfo*>(parent);
    const ZrFolderInfo& above = parent ? parent->folder : m_root;
    ZrFolderInfo& f = row->folder;
    // Until the device answers, fid holds the id of the parent folder, not of the new one.
    // rCreateFolder() compares it with the answer's parentId and then replaces it by the new id.
    f.fid = above.fid;
    f.name = tr("New Folder");
    f.serialNo = above.serialNo;
    f.isSafeBox = above.isSafeBox;
    if (above.diskType == GroupKind) {
        f.diskType = GroupKind;
        f.groupId = m_root.groupId;
        f.type = kGroupIcon;
    } else {
        f.diskType = DiskKind;
        f.type = above.type;
    }
    return row;
}

void TreeModel::setState(TreeInfo* row, int state)
{
    row->expandState = state;
    refresh(row, { DataTypeRole });
}

void TreeModel::refresh(TreeInfo* row, const QVector<int>& roles)
{
    // A row that is cached under a closed folder is not in m_rows and needs no signal.
    const int at = m_rows.indexOf(row);
    if (at >= 0)
        emit dataChanged(index(at), index(at), roles);
}

void TreeModel::dataCheck()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Data"); });
    else
        setDefaultState(DS_Normal, QString());
}

// The first click on a closed folder selects and opens it, the next one closes it. As the clicked
// row is selected before anything is inserted or removed, and both happen only below it,
// m_selected still points to the same row afterwards.
void TreeModel::selectWithIndex(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size() || m_loading || m_isEdit)
        return;
    TreeInfo* row = m_rows.at(rowIndex);
    if (rowIndex != m_selected) {
        if (m_selected >= 0 && m_selected < m_rows.size()) {
            m_rows.at(m_selected)->selected = false;
            emit dataChanged(index(m_selected), index(m_selected), { DataSelectRole });
        }
        row->selected = true;
        emit dataChanged(index(rowIndex), index(rowIndex), { DataSelectRole });
        m_selected = rowIndex;
        emit hasSelectChanged();
    }
    switch (row->expandState) {
    case TreeInfo::Closed:
        // An empty cache on a closed row means it has not been fetched, since a fetched folder
        // without children is NoChildren.
        if (row->children.empty())
            list(row);
        else
            openCached(row, nullptr);
        break;
    case TreeInfo::Open:
        close(rowIndex);
        break;
    default:
        break;
    }
}

// Shows a closed folder's cached children again (closed themselves), with a
// new "New Folder" row first when one is given.
void TreeModel::openCached(TreeInfo* row, std::unique_ptr<TreeInfo> newFolder)
{
    if (newFolder)
        row->children.insert(row->children.begin(), std::move(newFolder));
    const int at = m_rows.indexOf(row) + 1;
    if (!row->children.empty()) {
        beginInsertRows(QModelIndex(), at, at + int(row->children.size()) - 1);
        int i = at;
        for (const auto& child : row->children) {
            // close() removed the rows of deeper levels too, but left their parents marked Open.
            // They must start closed here, or the next click would try to close a folder whose
            // children are not shown.
            if (child->expandState == TreeInfo::Open)
                child->expandState = TreeInfo::Closed;
            m_rows.insert(i++, child.get());
        }
        endInsertRows();
    }
    setState(row, TreeInfo::Open);
}

// Hides every row below the folder that is deeper than it; they stay cached.
void TreeModel::close(int rowIndex)
{
    TreeInfo* row = m_rows.at(rowIndex);
    int end = rowIndex + 1;
    // Depth alone marks the end of the subtree. With levels 0, 1, 2, 1, 0 and the first row
    // closed, end stops at 4 and rows 1 to 3 are removed.
    while (end < m_rows.size() && m_rows.at(end)->level > row->level)
        ++end;
    if (end > rowIndex + 1) {
        beginRemoveRows(QModelIndex(), rowIndex + 1, end - 1);
        m_rows.erase(m_rows.begin() + rowIndex + 1, m_rows.begin() + end);
        endRemoveRows();
    }
    setState(row, TreeInfo::Closed);
}

QString TreeModel::pathOf(const TreeInfo* row) const
{
    QString path;
    // Built from the row upwards, so each name goes in front: for B inside A the result is "/A/B".
    // The root's own name is not part of it, as its direct children have a null parent.
    for (const TreeInfo* at = row; at; at = at->parent)
        path.prepend(QLatin1Char('/') + at->folder.name);
    return path;
}

QVariantMap TreeModel::getSelectData()
{
    if (m_selected >= 0 && m_selected < m_rows.size()) {
        TreeInfo* row = m_rows.at(m_selected);
        // The path is worked out at the moment of asking, and it ends with the chosen folder's own
        // name.
        row->folder.upPath = pathOf(row);
        return row->folder.toJsonValue();
    }
    if (m_root.isDevice)
        return m_root.toJsonValue();
    return QVariantMap();
}

void TreeModel::addFolderItem()
{
    if (m_loading || m_isEdit || !hasNewFolder())
        return;
    // With no row chosen the folder is created in the root itself. Its row can go to the top
    // without shifting a selection, because there is none.
    if (m_selected < 0) {
        setIsEdit(true);
        TreeInfo* row = makeNewFolderRow(nullptr);
        beginInsertRows(QModelIndex(), 0, 0);
        m_top.insert(m_top.begin(), std::unique_ptr<TreeInfo>(row));
        m_rows.prepend(row);
        endInsertRows();
        dataCheck();
        return;
    }
    TreeInfo* folder = m_rows.at(m_selected);
    const int kind = folder->folder.diskType;
    // Only disk and group folders, which are addressed by id, can take a new folder here; one
    // known by a path is left alone, before edit mode starts.
    if ((kind != DiskKind && kind != GroupKind) || !folder->folder.filePath.isEmpty())
        return;
    setIsEdit(true);
    // The children have not been fetched yet, so the naming row waits: takeListing() puts it in
    // front of them. Inserted now, it would fill the cache, and selectWithIndex() would then take
    // the folder as fetched.
    if (folder->expandState == TreeInfo::Closed && folder->children.empty()) {
        m_newFolderPending = true;
        list(folder);
        return;
    }
    std::unique_ptr<TreeInfo> row(makeNewFolderRow(folder));
    if (folder->expandState == TreeInfo::Closed) {
        openCached(folder, std::move(row));
        return;
    }
    // The folder is open or known to have no children. In both cases the row goes right below it
    // and first in its cache, so that display and cache keep the same order; a NoChildren folder
    // becomes Open.
    beginInsertRows(QModelIndex(), m_selected + 1, m_selected + 1);
    m_rows.insert(m_selected + 1, row.get());
    folder->children.insert(folder->children.begin(), std::move(row));
    endInsertRows();
    setState(folder, TreeInfo::Open);
}

void TreeModel::newFolder(int rowIndex, QString newName)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size() || !device())
        return;
    TreeInfo* row = m_rows.at(rowIndex);
    // Only a row still being named may be sent, so a second call for the same row does not create
    // the folder twice.
    if (row->editType != TreeInfo::Naming)
        return;
    const QString name = newName.trimmed();
    if (name.isEmpty()) {
        // A name of blanks only would become a folder without a name.
        notifyStatus(0, tr("Folder name cannot be empty"), ToastInfo);
        return;
    }
    row->editType = TreeInfo::Creating;
    // The trimmed name is stored before the request goes out, because rCreateFolder() finds its
    // row by this name and the parent id.
    row->folder.name = name;
    refresh(row, { EditTypeRole, FileNameRole });
    m_creating = row;
    ++m_createsOut;
    showLoading();
    device()->createFolder(opHandle(), row->folder, name);
}

void TreeModel::rCreateFolder(ZR_HANDLE handle, CreateDirResp resp)
{
    if (!isMine(handle, "rCreateFolder"))
        return;
    // Counted down for answers to creations of a dropped tree as well; dropRows() relies on the
    // count to know whether the overlay is still needed.
    if (m_createsOut > 0)
        --m_createsOut;
    // A listing out now ends the overlay when it comes.
    if (!m_loading)
        cancelLading();
    // The row asked for this name under this parent; one made since the tree
    // moved on is another creation's.
    TreeInfo* row = m_creating;
    if (row && (row->folder.fid != resp.parentId || row->folder.name != resp.dirName))
        row = nullptr;
    if (row)
        m_creating = nullptr;
    if (resp.Failed()) {
        if (row) {
            // Back to naming, with edit mode still on, so the user can try another name in the
            // same row.
            row->editType = TreeInfo::Naming;
            refresh(row, { EditTypeRole });
        }
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastInfo);
        return;
    }
    if (!row)
        return;
    row->folder.name = resp.dirName;
    row->folder.fid = resp.dirId;
    row->editType = TreeInfo::Plain;
    refresh(row, { FileNameRole, EditTypeRole, FileIdRole });
    // Ending edit mode lets selectWithIndex() and addFolderItem() work again. The new row is
    // closed with an empty cache, so the first click on it lists it like any other folder.
    setIsEdit(false);
}
