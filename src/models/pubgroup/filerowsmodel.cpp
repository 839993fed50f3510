/*
 * Keeps the rows of a file list and shows them to a view, with the selection held as a map from
 * row index to file id. A view's fetchMore() raises the loading flag and calls loadData(), which a
 * derived list supplies; takeRows() merges a page, and loadingDone() or pageFailed() ends it.
 * Since the selection is keyed by row, code that moves or removes rows has to clear or rebuild it.
 * A download hands the acting files to the device's queue and ends in onAddDownFiles(), whether or
 * not something was queued.
 */
#include "filerowsmodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {
const char* const kTimeFormat = "yyyy-MM-dd HH:mm";
// Toast codes of the hand-off to the download queue.
constexpr int kQueued = -1;
constexpr int kNotQueued = 303;
constexpr int kNotSelected = 1;
constexpr int kNotBuilt = 100201;
} // namespace

FileRowsModel::FileRowsModel(QObject* parent)
    : BaseListModel(parent)
{
}

ZandorilDevice* FileRowsModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int FileRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant FileRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ZrFileInfo& f = m_rows.at(index.row());
    switch (role) {
    case FileNameRole:
        return f.name;
    case FileIconRole: {
        // The row is const here and mediaType() computes into the object it is called on, so it
        // works on a copy.
        ZrFileInfo copy = f;
        return copy.mediaType();
    }
    case FileSizeRole:
        return f.isFile ? Utils::fileSizeFormat(f.fileLen) : QStringLiteral("--");
    case FileTimeRole:
        return Utils::dateTimeFormat(timeOf(f), QLatin1String(kTimeFormat));
    case FileThumbUrlRole:
        return getThumb(f);
    case SelectedRole:
        // The lookup is by row index, so a selection left over from before a row shift would mark
        // the wrong file.
        return m_selectedItems.contains(index.row());
    case UserHeadRole:
        return f.userHead;
    case UserNameRole:
        return f.userName;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> FileRowsModel::roleNames() const
{
    return {{FileNameRole, "$FileName"},         {FileIconRole, "$FileIcon"}, {FileSizeRole, "$FileSize"},
            {FileTimeRole, "$FileTime"},         {FileThumbUrlRole, "$FileThumbUrl"},
            {SelectedRole, "$Selected"},         {UserHeadRole, "$UserHead"}, {UserNameRole, "$UserName"}};
}

bool FileRowsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void FileRowsModel::fetchMore(const QModelIndex& parent)
{
    // The loading flag stops a view that keeps asking while it scrolls from requesting the same
    // page twice.
    if (parent.isValid() || m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    loadData();
}

void FileRowsModel::bind(bool service)
{
    // bind() may run again for the same source; the unique flag keeps one signal from calling its
    // slot twice.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    if (service && device()) {
        connect(device(), &ZandorilDevice::rAddDownFiles, this, &FileRowsModel::onAddDownFiles, how);
    } else if (!service && m_thumb) {
        // The signal and slot are named by string and matched at run time, so this signature has
        // to stay in step with onThumbFinished().
        connect(m_thumb.data(), SIGNAL(sFinished(ThumbInfo, int, QString)), this,
                SLOT(onThumbFinished(ThumbInfo, int, QString)), how);
    }
}

void FileRowsModel::resetData()
{
    // Until loadingDone() lowers this flag, further resets are ignored, so each reset needs a page
    // request that ends there, by success or failure.
    if (m_resetPending)
        return;
    m_resetPending = true;
    // The page still out belongs to the old listing. With one page out the count becomes 1: the
    // next answer is dropped by staleReply() and the one after it is taken, as long as answers
    // come in the order asked.
    if (m_isLoading)
        ++m_staleReplies;
    m_selectedItems.clear();
    emit selectNumChanged();
    beginResetModel();
    // Makes canFetchMore() true again, so the emptied list can ask for its first page.
    m_hasMore = true;
    m_isLoading = false;
    m_pageNo = 1;
    m_loadNum = 0;
    m_rows.clear();
    endResetModel();
    announceSelection();
}

void FileRowsModel::dataCheck()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No File"); });
    else
        setDefaultState(DS_Normal, QString());
}

void FileRowsModel::announceRows()
{
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

void FileRowsModel::takeRows(const QList<ZrFileInfo>& rows, bool replace)
{
    const QList<ZrFileInfo> fresh = newEntries(m_rows, rows, replace);
    if (replace) {
        // What was selected stays so where the new rows still hold it.
        const HeldSelection before = selectionNow();
        // The selection is emptied inside the reset because its keys point into the old rows;
        // selectAgain() then restores it by what was held.
        beginResetModel();
        m_rows = fresh;
        m_selectedItems.clear();
        endResetModel();
        // A list gathered again for "select all" has every row selected already.
        if (!allChosen())
            selectAgain(before);
    } else if (!fresh.isEmpty()) {
        // Qt takes the last index inclusively: 60 rows held and 20 fresh ones announce 60 to 79.
        // An empty page would put the last index before the first, hence the check above.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + fresh.size() - 1);
        m_rows.append(fresh);
        endInsertRows();
    }
}

void FileRowsModel::actionSettled(const BatchedAction::Items& left, BaseListModel* whole)
{
    // Cleared before the rows change, while its row keys still fit them.
    clearSelection();
    if (auto* read = qobject_cast<FileRowsModel*>(whole)) {
        layOverRows(m_rows, read->m_rows, [](const ZrFileInfo& f) { return f.id; }, rowMoves());
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(m_rows.size() - 1));
        // The paging state comes along with the rows, so the next page continues where the whole
        // reading stopped.
        m_loadNum = read->m_loadNum;
        m_hasMore = read->m_hasMore;
        m_listingMoved = read->m_listingMoved;
        setFileNum(read->m_fileNum);
    }
    if (!left.isEmpty()) {
        // Only rows really held are counted: with 60 loaded and 3 of the files found, the loaded
        // count drops to 57 and the total by 3, neither going below zero.
        const int gone = removeIds(idsOfKeys(left).values());
        m_loadNum = qMax(0, m_loadNum - gone);
        setFileNum(qMax<qint64>(0, m_fileNum - gone));
    }
    announceRows();
    dataCheck();
}

// True means a page is under way: the one just asked for, or one already out if an earlier reset
// was still pending.
bool FileRowsModel::gatherAgain()
{
    resetData();
    fetchMore(QModelIndex());
    return m_isLoading;
}

// Each true result uses up one counted answer, so call it once per page answer.
bool FileRowsModel::staleReply()
{
    if (m_staleReplies == 0)
        return false;
    --m_staleReplies;
    return true;
}

void FileRowsModel::loadingDone()
{
    m_isLoading = false;
    m_resetPending = false;
}

// The failure is offered to a running action first, then to "select all", and only then gets a
// toast of its own. An empty list shows the error placeholder instead of that last toast.
void FileRowsModel::pageFailed(const APIBase& resp, const char* where)
{
    qCWarning(lcUi) << where << resp.code << QString::fromStdString(resp.message);
    // A failed page ends the reset too, so that a refresh can ask again.
    loadingDone();
    // A page under an action: its words say what happened, the rows stay.
    if (pageFailedUnderAction())
        return;
    if (m_rows.isEmpty())
        setDefaultState(DS_Error, QString::fromStdString(resp.message));
    // A page "select all" asked for: its words say the failure, and what is
    // selected.
    if (gatheringFailed(QString::fromStdString(resp.message)))
        return;
    if (!m_rows.isEmpty())
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
}

void FileRowsModel::allSelect()
{
    toggleAll();
}

// -1 clears the selection and other indices outside the rows do nothing. Choosing an already
// selected row clears everything: with rows 2 and 5 selected, choosing 2 leaves none, while with
// isFocus set both stay.
void FileRowsModel::singleSelect(int itemIndex, bool isFocus)
{
    if (itemIndex == -1) {
        m_selectedItems.clear();
    } else if (itemIndex < 0 || itemIndex >= m_rows.size()) {
        return;
    } else if (m_selectedItems.contains(itemIndex)) {
        if (isFocus)
            return;
        m_selectedItems.clear();
    } else {
        m_selectedItems.clear();
        m_selectedItems.insert(itemIndex, m_rows.at(itemIndex).id);
        setCurrentSelected(itemIndex);
    }
    // Any row may have lost its mark, so the whole range is repainted. An empty list has no valid
    // index to report.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1), {SelectedRole});
    announceSelection();
}

// Toggles one row and leaves the others selected, so only that row needs repainting.
void FileRowsModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    if (m_selectedItems.contains(itemIndex)) {
        m_selectedItems.remove(itemIndex);
    } else {
        m_selectedItems.insert(itemIndex, m_rows.at(itemIndex).id);
        setCurrentSelected(itemIndex);
    }
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    announceSelection();
}

QVariantMap FileRowsModel::mapOf(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariantMap();
    ZrFileInfo copy = m_rows.at(row);
    // The returned type is not needed here; the call fills it into the copy before the map is
    // made.
    copy.mediaType();
    return copy.toJSValue();
}

QVariantMap FileRowsModel::get(int itemIndex)
{
    // -1 asks for the selected row with the lowest index. firstKey() must not be called on an
    // empty map, hence the check.
    if (itemIndex == -1)
        return m_selectedItems.isEmpty() ? QVariantMap() : mapOf(m_selectedItems.firstKey());
    return mapOf(itemIndex);
}

void FileRowsModel::openFileItem(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    setCurrentSelected(itemIndex);
    emit openFolder(mapOf(itemIndex));
}

void FileRowsModel::fileOpen()
{
    notifyStatus(kNotBuilt, tr("No Impliment."), ToastInfo);
}

bool FileRowsModel::requireSelection()
{
    // Without a held selection, waiting for "select all" ends the operation here with no "not
    // selected" toast.
    if (!isHeld() && waitsForAll())
        return false;
    if (!acting().isEmpty())
        return true;
    notifyStatus(kNotSelected, tr("not selected item."), ToastInfo);
    return false;
}

QList<int> FileRowsModel::selectedRowList() const
{
    QList<int> rows;
    for (int row : m_selectedItems.keys()) {
        if (row >= 0 && row < m_rows.size())
            rows << row;
    }
    return rows;
}

int FileRowsModel::removeRows(const QList<int>& rows)
{
    QList<int> sorted = rows;
    // Going from the highest index down keeps the remaining ones valid: of rows 1 and 3, removing
    // 1 first would move 3 to 2. The indices must not repeat, since a second 3 would take the row
    // that moved into its place.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    int removed = 0;
    for (int row : sorted) {
        if (row < 0 || row >= m_rows.size())
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

int FileRowsModel::removeIds(const QList<qint64>& ids)
{
    // Indices are gathered first, because removing during the scan would shift the rows still to
    // be looked at.
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (ids.contains(m_rows.at(row).id))
            rows << row;
    }
    return removeRows(rows);
}

void FileRowsModel::fileDownload(QString savePath)
{
    if (!requireSelection())
        return;
    const QList<ZrFileInfo> files = acting().files;
    ZandorilDevice* service = device();
    if (!service)
        return;
    // onAddDownFiles() closes the overlay by the same sessionOverlay() choice, so both places have
    // to agree.
    sessionOverlay() ? service->showLoading() : showLoading();
    if (!service->addDownloadFile(handle(), savePath, files, downloadKind()))
        onAddDownFiles(handle(), false); // nothing queued, no answer follows
}

void FileRowsModel::onAddDownFiles(ZR_HANDLE handle, bool rs)
{
    if (!isMine(handle, "FileRowsModel::onAddDownFiles"))
        return;
    if (sessionOverlay() && device())
        device()->cancelLading();
    else
        cancelLading();
    if (!rs) {
        notifyStatus(kNotQueued, tr("Failed to add file to download"), ToastError);
        // A failed hand-off leaves the selection as it was; only a successful one clears it.
        return;
    }
    notifyStatus(kQueued, tr("Already added to download"), ToastInfo);
    singleSelect(-1);
}

void FileRowsModel::onThumbFinished(ThumbInfo info, int code, QString msg)
{
    Q_UNUSED(msg)
    if (code != 1 && code != 100310)
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        // The checksum has to match too, so a thumbnail of earlier content under the same id does
        // not count for this row.
        if (m_rows.at(row).id == info.fileId && m_rows.at(row).fileMd5 == info.fileMd5) {
            // Only the thumbnail role is announced; the view then reads it again, which calls
            // getThumb() anew.
            emit dataChanged(index(row), index(row), {FileThumbUrlRole});
            return;
        }
    }
}

// Appends to out without clearing it, so the returned size includes entries it already held.
int FileRowsModel::previews(QList<ZrFileInfo>& out, Common::MediaType type)
{
    for (const ZrFileInfo& f : m_rows) {
        ZrFileInfo copy = f;
        if (copy.mediaType() == type)
            out << copy;
    }
    return out.size();
}
