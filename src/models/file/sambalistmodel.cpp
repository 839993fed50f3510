/*
 * Shows the folders and files of attached storage and copies, deletes or downloads the chosen
 * ones. The rows are USBInfo entries in m_rows, and requests name them by path. fetchMore() needs
 * a chosen disk from the disk list; without one it has that list refreshed and waits for
 * rGetDisk(). With one it asks for page m_pageNo, and rExternalPath() adds the reply to the rows
 * and moves the page on. Copies and deletes start as batched actions, and their reply slots offer
 * the answer to the batch before handling it themselves.
 */
#include "sambalistmodel.h"

#include "models/file/destinationnames.h"
#include "models/file/disklistmodel.h"
#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "types/zrfolderinfo.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {

constexpr int kQueued = 1;
constexpr int kDownloadFailed = 303;
constexpr int kCopyDone = 100270;

// Entries of attached storage go by path.
QString keyOf(const USBInfo& entry)
{
    // "/a/b" gives "p/a/b". An entry without a path gives an empty key, which cannot equal the key
    // of one that has a path.
    return entry.filePath.isEmpty() ? QString() : QStringLiteral("p") + entry.filePath;
}

} // namespace

SambaListModel::SambaListModel(QObject* parent)
    : FileListModel(parent)
{
    m_isFileModel = false;
}

int SambaListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QUrl SambaListModel::iconOf(const USBInfo& entry)
{
    Common::MediaType type = Common::MT_Unknown;
    if (!entry.isFile) {
        type = Common::MT_Folder;
    } else {
        const QStringList parts = entry.name.split(QLatin1Char('.'));
        // "photo.jpg" is judged by "jpg" and ".txt" by "txt". "README" has a single part and
        // "name." ends in an empty one, so both stay MT_Unknown.
        if (parts.size() >= 2 && !parts.last().isEmpty())
            type = Utils::getMediaType(parts.last());
    }
    return Utils::getThumbUrlDefault(type);
}

QVariant SambaListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inRows(index.row()))
        return QVariant();
    const USBInfo& e = m_rows.at(index.row());
    switch (role) {
    case FileNameRole:
        return e.name;
    case FileTimeRole:
        return Utils::dateTimeFormat(e.lastModified, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileSizeRole:
        return e.isFile ? Utils::fileSizeFormat(e.fileLen) : QStringLiteral("--");
    case FileMediaTypeRole:
        return e.type;
    case FileThumbUrlRole:
        return iconOf(e);
    case SelectedRole:
        return m_selectedItems.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SambaListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FileNameRole, "$FileName");
    names.insert(FileTimeRole, "$FileTime");
    names.insert(FileSizeRole, "$FileSize");
    names.insert(FileMediaTypeRole, "$FileType");
    names.insert(FileThumbUrlRole, "$FileThumbUrl");
    names.insert(SelectedRole, "$Selected");
    return names;
}

// Stays true while a page is on its way; fetchMore() itself turns down the repeated requests.
bool SambaListModel::canFetchMore(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_hasMore;
}

Common::ExternalType SambaListModel::storageType() const
{
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    // Without a disk list, or without a chosen disk, the missing value reads as 0 and is returned
    // as that type.
    return Common::ExternalType(disk.value(QStringLiteral("DiskType")).toInt());
}

void SambaListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    if (disk.isEmpty()) {
        // Asked once while the disk list loads: the view may ask many times.
        if (m_waitingForDisks)
            return;
        qCDebug(lcUi) << "UsbListModel::fetchMore - get disks list now.";
        // Set before refresh(), so an answer that comes within the call is not overwritten. It is
        // raised only when there is a disk list, because rGetDisk() is what lowers it, and a flag
        // left up would make later calls return early.
        m_waitingForDisks = !m_disks.isNull();
        if (m_disks)
            m_disks->refresh();
        showLoading();
        return;
    }
    if (m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    // The disk map is not empty here, which happens only with a disk list set, so m_disks needs no
    // further check.
    m_disks->setRefreshSelected(m_disks->currentSelected());
    const auto type = Common::ExternalType(disk.value(QStringLiteral("DiskType")).toInt());
    QString path = m_folder.filePath;
    // A folder without a name is the top of the storage, and so is one named "undefined", the text
    // that JavaScript makes of a missing value. Both are listed from the disk's own path.
    if (m_folder.name.isEmpty() || m_folder.name == QLatin1String("undefined"))
        path = disk.value(QStringLiteral("InternalPath")).toString();
    ZandorilDevice* zr = device();
    if (!zr || !zr->getExternalPath(handle(), type, path, m_pageNo, m_pageSize)) {
        // No reply will lower the flag for a request that was not sent, and while it is up
        // fetchMore() asks for nothing.
        m_isLoading = false;
        return refused();
    }
    showLoading();
}

void SambaListModel::rGetDisk(ZR_HANDLE handle, int code, bool hasData)
{
    Q_UNUSED(handle) // every level of the page follows the one disk list
    qCDebug(lcUi) << "SambaListModel::rGetDisk - call.";
    m_waitingForDisks = false;
    // The loading shown while the disks were asked for ends with them; the
    // page's disk selector then lists the chosen storage.
    cancelLading();
    // With code 1 and data there is a disk to list, and nothing more is done here. Code 1 without
    // data shows noStorageText(); any other code shows noPermissionText(), whether or not data
    // came.
    if (code == 1 && hasData)
        return;
    setDefaultState(DS_Error, [this, code] { return code == 1 ? noStorageText() : noPermissionText(); });
}

QString SambaListModel::noStorageText() const { return tr("Samba not open"); }

QString SambaListModel::noPermissionText() const { return tr("Samba without permission"); }

void SambaListModel::rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName,
                                   GetExternalFileResp rsp)
{
    Q_UNUSED(type)
    Q_UNUSED(pathName)
    if (!isMine(handle, "SambaListModel::rExternalPath"))
        return;
    cancelLading();
    if (rsp.Failed()) {
        // Lowered ahead of all the returns below. m_pageNo has not moved, so the next request asks
        // for the same page again.
        m_isLoading = false;
        const QString message = QString::fromStdString(rsp.message);
        // A page under an action: its words say what happened, the rows stay.
        if (pageFailedUnderAction())
            return;
        // With no rows the error takes the place of the list; with rows they stay on show and a
        // message tells of the failure.
        if (m_rows.isEmpty())
            setDefaultState(DS_Error, message);
        // A page "select all" asked for: its words say the failure, and what is
        // selected.
        else if (!gatheringFailed(message))
            toastFailure(rsp.code, message);
        return;
    }
    // Pages go by number: an entry put in above the rows held makes the
    // next page bring the last one held again, which is no second row.
    const bool first = m_pageNo == 1;
    const QList<USBInfo> fresh = newEntriesBy(m_rows, rsp.list, first, keyOf);
    if (first) {
        beginResetModel();
        m_rows = fresh;
        endResetModel();
    } else if (!fresh.isEmpty()) {
        // With A, B, C held and a new entry above them, page 2 of size 3 brings C, D, E: D and E
        // are new and go in as rows 3 to 4. A page of nothing but repeats is skipped above, since
        // it would announce a range that ends before it starts.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + fresh.size() - 1);
        m_rows += fresh;
        endInsertRows();
    }
    // With 3 pages in all, the replies to pages 1 and 2 move the number on and the reply to page 3
    // ends the paging. A total of 0 ends it at the first reply.
    if (m_pageNo < rsp.totalPages)
        ++m_pageNo;
    else
        m_hasMore = false;
    m_isLoading = false;
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
}

// Sends no request itself: the rows are emptied inside a reset, and the next page comes when a
// view calls fetchMore().
void SambaListModel::refreshData()
{
    beginResetModel();
    clear();
    m_rows.clear();
    endResetModel();
}

QVariantMap SambaListModel::get(int row)
{
    // -1 stands for the current row. If that is not in the list either, the map comes back empty.
    if (row == -1)
        row = int(m_currentSelected);
    if (!inRows(row))
        return QVariantMap();
    return m_rows.at(row).toJSValue();
}

HeldSelection SambaListModel::selectionNow() const
{
    HeldSelection now;
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        // A selected row number past the end of the list is left out, so the lookup stays in
        // range.
        if (inRows(it.key()))
            now.add(it.key(), qlonglong(it.value()), QVariant::fromValue(m_rows.at(it.key()).toFileInfo()));
    }
    return now;
}

QSet<ItemIdentity> SambaListModel::readingItems() const
{
    QSet<ItemIdentity> items;
    items.reserve(m_rows.size());
    for (const USBInfo& entry : m_rows)
        items.insert(ItemIdentity::ofEntry(entry.filePath, entry.fileLen, entry.lastModified));
    return items;
}

void SambaListModel::chooseAgain(const BatchedAction::Items& items)
{
    // Row numbers may have shifted since the items were chosen, so they are looked up by identity.
    // Items no longer listed drop out of the selection.
    const QSet<ItemIdentity> chosen(items.cbegin(), items.cend());
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        const USBInfo& e = m_rows.at(row);
        if (chosen.contains(ItemIdentity::ofEntry(e.filePath, e.fileLen, e.lastModified)))
            rows << row;
    }
    selectRows(rows);
}

void SambaListModel::settleLike(const BaseListModel& shown)
{
    FileListModel::settleLike(shown);
    if (const auto* list = qobject_cast<const SambaListModel*>(&shown)) {
        // A reading needs the folder and the disk list to ask for the same path. They are set
        // directly, without the change signals and without connecting to the disk list.
        m_folder = list->m_folder;
        m_disks = list->m_disks;
    }
}

void SambaListModel::actionSettled(const BatchedAction::Items& left, BaseListModel* whole)
{
    // whole is a fresh reading of the list; when it is null or of another type, the rows shown are
    // kept and only the entries in left are taken out.
    if (auto* read = qobject_cast<SambaListModel*>(whole)) {
        // The selection is keyed by row number, so it is dropped before the rows shift; kept, it
        // would mark other entries.
        m_selectedItems.clear();
        layOverEntries(read->m_rows);
        // The paging place comes from the reading together with its rows, so the next page follows
        // on from them.
        m_pageNo = read->m_pageNo;
        m_hasMore = read->m_hasMore;
        m_listingMoved = read->m_listingMoved;
    }
    if (!left.isEmpty()) {
        const QSet<ItemIdentity> gone(left.cbegin(), left.cend());
        removeAllIn(m_rows, [&gone](const USBInfo& e) {
            return gone.contains(ItemIdentity::ofEntry(e.filePath, e.fileLen, e.lastModified));
        });
    }
    stateChanged(OT_Page);
}

void SambaListModel::layOverEntries(const QList<USBInfo>& read)
{
    // A reset would take a scrolled view back to its top and lay every row
    // anew: rows still there keep their place. Entries go by path, each
    // numbered once here.
    QHash<QString, qint64> numberOf;
    const QList<USBInfo>& shown = m_rows;
    for (const QList<USBInfo>* entries : {&shown, &read}) {
        // layOverRows() tells rows apart by a number, so each path gets one: a known path keeps
        // its own, a new one takes the current count. With /a, /b shown and /b, /c read, they
        // become 0, 1 and 2. /b has 1 in both lists and stays, /a leaves and /c comes in.
        for (const USBInfo& e : *entries)
            numberOf.insert(e.filePath, numberOf.value(e.filePath, numberOf.size()));
    }
    layOverRows(m_rows, read, [&numberOf](const USBInfo& e) { return numberOf.value(e.filePath); }, rowMoves());
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1));
}

QVariant SambaListModel::idOfRow(int row) const
{
    return inRows(row) ? QVariant(qlonglong(m_rows.at(row).id)) : QVariant();
}

bool SambaListModel::isAll() const
{
    return coversAll();
}

void SambaListModel::allSelect()
{
    toggleAll();
}

// Row -1 clears the selection, and a row outside the list changes and signals nothing. A row
// already selected is deselected along with all others, unless isFocus is set, which makes it the
// sole selection. Clearing leaves the current row as it is.
void SambaListModel::singleSelect(int row, bool isFocus)
{
    if (row == -1) {
        m_selectedItems.clear();
    } else if (!inRows(row)) {
        return;
    } else if (m_selectedItems.contains(row) && !isFocus) {
        m_selectedItems.clear(); // a second click deselects
    } else {
        m_selectedItems.clear();
        m_selectedItems.insert(row, m_rows.at(row).id);
        setCurrentSelected(row);
    }
    // The rows that lost their mark may be anywhere, so the whole range is announced, but for the
    // selection role alone.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1), {SelectedRole});
    announceSelection();
}

void SambaListModel::multiSelect(int row)
{
    if (!inRows(row))
        return;
    // remove() returns 0 when the row was not selected, so this one call both unchecks a checked
    // row and finds one to check.
    if (m_selectedItems.remove(row) == 0) {
        m_selectedItems.insert(row, m_rows.at(row).id);
        if (currentFollowsCheck())
            setCurrentSelected(row);
    }
    emit dataChanged(index(row), index(row), {SelectedRole});
    announceSelection();
}

void SambaListModel::stateChanged(OperType kind)
{
    if (dropsSelection(kind))
        singleSelect(-1, false);
    if (kind == OT_Rename)
        return;
    emit fileNumChanged();
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    // Runs after each change except a rename, so the "No File" state comes and goes with the rows.
    setDefaultState(m_rows.isEmpty() ? DS_Empty : DS_Normal, [] { return tr("No File"); });
}

int SambaListModel::removeItem(qint64 fileId)
{
    return removeFirstIn(m_rows, [fileId](const USBInfo& entry) { return entry.id == fileId; }) ? 1 : 0;
}

int SambaListModel::removeItems(const QMap<int, qint64>& rows)
{
    int removed = 0;
    // The loop runs over the map's values, the ids. The keys are row numbers, which go stale as
    // soon as the first row is removed.
    for (qint64 id : rows)
        removed += removeItem(id);
    return removed;
}

void SambaListModel::fileCopyTo(QVariantMap target)
{
    // A copy of nothing would be answered as done: refused before it is sent.
    if (!requireSelection(kQueued))
        return;
    ZrFolderInfo folder;
    folder.fromJsonValue(target);
    startCopy(
        [this, folder](const QStringList& paths) {
            ZandorilDevice* zr = device();
            if (zr)
                zr->fileCopy(opHandle(), copySourceKind(), folder, 0, QMap<int, qint64>(), paths);
            return zr != nullptr;
        },
        DestinationNames::to(device(), folder, acting().files, this));
}

void SambaListModel::startCopy(const std::function<bool(const QStringList& paths)>& send,
                               BatchedAction::Destination destination)
{
    // Turns the batch's keys back into paths for the sender, and shows loading only when the
    // sender took them. The sender is captured by value, so it does not hang on the caller's local
    // variable.
    const auto sent = [this, send](const BatchedAction::Items& keys) {
        if (!send(pathsOfKeys(keys)))
            return false;
        showLoading();
        return true;
    };
    if (!batched().start(BatchedAction::Copied, keysOfFiles(acting().files), sent, BatchedAction::StaysOnce,
                         std::move(destination)))
        refused();
}

void SambaListModel::onFileCopy(ZR_HANDLE handle, APIBase resp)
{
    // The Samba list takes the folder list's copy answer; see UsbListModel.
    Q_UNUSED(handle)
    Q_UNUSED(resp)
}

bool SambaListModel::sendCopyToDisk(qint64 saveDirId, const QString& diskSerial, const QStringList& paths)
{
    ZandorilDevice* zr = device();
    return zr && zr->sambCopyToDisk(opHandle(), saveDirId, diskSerial, paths);
}

void SambaListModel::fileCopyTo2(qint64 saveDirId, QString diskSerial)
{
    if (!requireSelection(kQueued))
        return;
    const auto send = [this, saveDirId, diskSerial](const QStringList& paths) {
        return sendCopyToDisk(saveDirId, diskSerial, paths);
    };
    startCopy(send, DestinationNames::toFolder(device(), diskSerial, saveDirId, acting().files, this));
}

void SambaListModel::copiedToDisk(const APIBase& rsp, const QString& failure, OperType kind)
{
    cancelLading();
    // The copy goes by path, so no ids are handed over. An answer the batch takes ends here; the
    // messages below serve one that belongs to no batch.
    if (batched().answered(BatchedAction::Answer::ofIds(rsp, {}, {}, ToastCode::Failure, failure)))
        return;
    if (rsp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    stateChanged(kind);
    toastSuccess(kCopyDone, tr("Operation Successfully."));
}

void SambaListModel::rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial,
                                     QList<QString> fileNames, CopySambToDeviceResp rsp)
{
    Q_UNUSED(saveDirId)
    Q_UNUSED(fileNames)
    Q_UNUSED(diskSerial)
    if (!isMine(handle, "SambaListModel::rSambCopyToDisk"))
        return;
    copiedToDisk(rsp, ReplyWords::ofFailed(rsp), OT_SambCopyToDisk);
}

void SambaListModel::fileDelete()
{
    if (!requireSelection(kQueued))
        return;
    // The keys are taken from what the action covers, and the first lambda turns those it is
    // handed into paths. deleteStarted() in the second has its counterpart in deleteEnded(), which
    // the reply slot calls before it looks at the result.
    startDelete(
        keysOfFiles(acting().files),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            return zr.usbDelteFile(opHandle(), pathsOfKeys(keys));
        },
        [this](ZandorilDevice&) { deleteStarted(); });
}

void SambaListModel::rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp rsp)
{
    if (!isMine(handle, "SambaListModel::rUsbDelteFile"))
        return;
    deleteEnded();
    const QString failure = ReplyWords::ofFailed(rsp);
    if (batched().answered(pathAnswerOf(rsp, fileNames, failure)))
        return;
    if (rsp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    // Rows are found by the paths that come back with the reply, not by row number, so a list that
    // changed meanwhile loses the right ones. They go before stateChanged(), which checks whether
    // the list is now empty.
    for (const QString& path : qAsConst(fileNames))
        removeByPathIn(m_rows, path);
    stateChanged(OT_UsbDelete);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
}

void SambaListModel::fileDownload(QString savePath)
{
    if (!requireSelection(kQueued))
        return;
    // The entries still listed of what the download acts on, in its order
    // (entries of attached storage go by path).
    QList<USBInfo> entries;
    // A path no longer listed adds nothing, and the break takes one entry for each path.
    for (const QString& path : selectedPaths()) {
        for (const USBInfo& entry : qAsConst(m_rows)) {
            if (entry.filePath == path) {
                entries << entry;
                break;
            }
        }
    }
    qCDebug(lcUi) << "UsbListModel::fileDownload - to path: " << savePath << ", down files." << entries.size();
    ZandorilDevice* zr = device();
    if (!zr)
        return refused();
    // Kept for rAddDownUsbFiles(), whose reply carries no count, and set before sending so that it
    // is there when the reply comes.
    m_queued = entries.size();
    showLoading();
    if (!zr->addDownUsbFiles(opHandle(), savePath, entries, storageType())) {
        // Nothing was queued and no answer will come.
        cancelLading();
        toastFailure(kDownloadFailed, tr("Failed to add file to download"));
    }
}

void SambaListModel::rAddDownUsbFiles(ZR_HANDLE handle, int rs)
{
    if (!isMine(handle, "SambaListModel::rAddDownUsbFiles"))
        return;
    cancelLading();
    // A result of 0 means that nothing was queued; any other value is taken as success.
    if (!rs)
        return toastFailure(kDownloadFailed, tr("Failed to add file to download"));
    // The count is given twice: to tr(), which picks the plural form by it, and to arg(), which
    // puts it in the text.
    notifyStatus(kQueued, tr("%1 File have been added for download", nullptr, m_queued).arg(m_queued), ToastInfo);
}

int SambaListModel::previews(QList<ZrFileInfo>& out, Common::MediaType type)
{
    for (const USBInfo& e : m_rows) {
        if (e.type == type)
            out.append(e.toFileInfo());
    }
    // Counts what out held before as well: 2 entries already there and 3 matches give 5.
    return out.size();
}

void SambaListModel::setMy(QVariantMap my)
{
    // Loads nothing by itself; the new folder takes effect with the next fetchMore().
    m_folder.fromJSValue(my);
    emit myChanged();
}

QVariant SambaListModel::diskModel() const
{
    return QVariant::fromValue<QObject*>(m_disks.data());
}

void SambaListModel::setDiskModel(const QVariant& model)
{
    // A value that is no DiskListModel leaves m_disks null, and fetchMore() then finds no disk to
    // list.
    m_disks = qobject_cast<DiskListModel*>(model.value<QObject*>());
    // A page may set the service first: the disk list's answers are bound now.
    if (m_disks && device())
        connect(m_disks.data(), &DiskListModel::rGetDisk, this, &SambaListModel::rGetDisk, Qt::UniqueConnection);
    emit diskModelChanged();
}

void SambaListModel::bindCopyResults()
{
    // The device is used without a check, so this must be called with one present, as bind() does
    // after its own test.
    ZandorilDevice* zr = device();
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rFileCopy, this, &SambaListModel::onFileCopy, how);
    connect(zr, &ZandorilDevice::rSambCopyToDisk, this, &SambaListModel::rSambCopyToDisk, how);
}

void SambaListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    // The disk list may not be set yet; setDiskModel() then makes this connection, and the unique
    // type keeps the two from doubling it.
    if (m_disks)
        connect(m_disks.data(), &DiskListModel::rGetDisk, this, &SambaListModel::rGetDisk, how);
    connect(zr, &ZandorilDevice::rExternalPath, this, &SambaListModel::rExternalPath, how);
    bindCopyResults();
    connect(zr, &ZandorilDevice::rUsbDelteFile, this, &SambaListModel::rUsbDelteFile, how);
    connect(zr, &ZandorilDevice::rAddDownUsbFiles, this, &SambaListModel::rAddDownUsbFiles, how);
}
