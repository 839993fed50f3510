/*
 * Lists a folder or the hits of a search page by page, keeps a selection by row, and runs file
 * operations on it. fetchMore() asks the device; rFilelist() or rSearchFilelist() puts the rows in
 * and settles m_loadNum or m_pageNo, m_hasMore and m_isLoading. Operations send under opHandle(),
 * and their reply slots check isMine() first. Those started as a batch offer the answer to
 * batched(), and change rows, toast and call stateChanged() themselves only if it declines. Rows
 * may move while a request is out, so replies find files by id.
 */
#include "filelistmodel.h"

#include "models/file/destinationnames.h"

#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/deviceinfo.h"
#include "types/replycode.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"
#include "utils/utils.h"

#include <algorithm>
#include <functional>

namespace {
// The pages "select all" keeps out at once: the device answers the next ones
// while the window takes one in, and a page's round of thread wake-ups
// overlaps the others'.
constexpr int kPagesOut = 3;
} // namespace

FileListModel::FileListModel(QObject* parent)
    : BaseListModel(parent)
{
}

// Gives null when no object is set, when it has been destroyed (m_zr is a QPointer) or when it is
// of another class; callers treat that as a request that could not be sent.
ZandorilDevice* FileListModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.size();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inList(index.row()))
        return QVariant();
    const ZrFileInfo& f = m_list.at(index.row());
    switch (role) {
    case FileNameRole:
        return f.name;
    case FileSizeRole:
        return f.isFile ? Utils::fileSizeFormat(f.fileLen) : QStringLiteral("--");
    case FileTimeRole:
        return Utils::dateTimeFormat(f.lastModified, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileMediaTypeRole:
        return f.type;
    case FileThumbUrlRole:
        return getThumb(f);
    case FileIsLoveRole:
        return f.isCollect > 0;
    case FileIsShareRole:
        // Just the value 1 reads as not shared. shared() writes 0 for everyone and 2 for chosen
        // users, so both show the mark.
        return f.publicType != 1;
    case FileIsLabelRole:
        return f.labelId > 0;
    case SelectedRole:
        return m_selectedItems.contains(index.row());
    case EditTypeRole:
        return f.editType;
    default:
        return QVariant();
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!inList(index.row()))
        return false;
    if (role == FileNameRole)
        m_list[index.row()].name = value.toString();
    else if (role == EditTypeRole)
        m_list[index.row()].editType = value.toInt();
    return true;
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    QHash<int, QByteArray> names = BaseListModel::roleNames();
    names.insert(FileNameRole, "$FileName");
    names.insert(FileSizeRole, "$FileSize");
    names.insert(FileTimeRole, "$FileTime");
    names.insert(FileMediaTypeRole, "$FileType");
    names.insert(FileThumbUrlRole, "$FileThumbUrl");
    names.insert(FileIsLoveRole, "$FileIsLove");
    names.insert(FileIsShareRole, "$FileIsShare");
    names.insert(FileIsLabelRole, "$FileIsLabel");
    names.insert(SelectedRole, "$Selected");
    names.insert(EditTypeRole, "$EditType");
    return names;
}

bool FileListModel::canFetchMore(const QModelIndex& parent) const
{
    // This stays true while a page is out; fetchMore() itself turns away the extra request.
    Q_UNUSED(parent)
    return m_hasMore;
}

void FileListModel::fetchMore(const QModelIndex& parent)
{
    // A folder is asked by position (m_loadNum entries already given), a search by page number, so
    // the two replies advance different counters.
    Q_UNUSED(parent)
    if (m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    ZandorilDevice* zr = device();
    bool sent = false;
    // The order asked for is kept because placeRow() later uses it to put a new or renamed folder
    // entry where this listing would have it. A search gets a default order instead.
    m_listOrder = hasKeyword() ? ListOrder() : ListOrder::of(ListOrder::Modified, false);
    if (zr && hasKeyword())
        sent = zr->searchFilelist(handle(), diskNo(), m_my.id, m_keyword, false, m_pageNo, m_pageSize);
    else if (zr)
        sent = zr->getFilelist(handle(), diskNo(), m_my.id, m_loadNum, m_pageSize, m_listOrder.ascending,
                               m_listOrder.column);
    // Without clearing m_isLoading here the guard at the top would turn away later requests, since
    // no reply will come to clear it. The placeholder appears just when there are no rows to keep
    // showing.
    if (!sent) {
        m_isLoading = false;
        refused();
        if (m_list.isEmpty())
            setDefaultState(DS_Error, [] { return tr("Network Error"); });
        return;
    }
    showLoading();
}

QVariantMap FileListModel::my() const
{
    return m_my.toJSValue();
}

void FileListModel::setMy(QVariantMap my)
{
    m_my.fromJSValue(my);
    emit myChanged();
}

void FileListModel::setIsFileModel(bool isFileModel)
{
    m_isFileModel = isFileModel;
    emit isFileModelChanged();
}

void FileListModel::takeRows(const QList<ZrFileInfo>& rows, bool replace)
{
    putRows(freshRows(rows, replace), replace);
}

QList<ZrFileInfo> FileListModel::freshRows(const QList<ZrFileInfo>& rows, bool replace)
{
    // The ids already held are passed along just for an append; a replacement starts afresh, so
    // the old rows must not count as duplicates.
    return newEntries(m_list, rows, replace, replace ? nullptr : &m_tally.ids());
}

void FileListModel::putRows(const QList<ZrFileInfo>& fresh, bool replace)
{
    // A replacement resets the model even when the new list is empty, so old rows go. An empty
    // append must send no signals: with 10 rows held, 3 new ones are announced as 10 to 12, but
    // none would give the invalid range 10 to 9.
    if (replace) {
        beginResetModel();
        m_list = fresh;
        endResetModel();
    } else if (!fresh.isEmpty()) {
        beginInsertRows(QModelIndex(), m_list.size(), m_list.size() + fresh.size() - 1);
        m_list.append(fresh);
        endInsertRows();
    }
}

void FileListModel::settleLike(const BaseListModel& shown)
{
    BaseListModel::settleLike(shown);
    // Takes over the folder and the mode of the shown list, so that requests sent from here ask
    // for the same folder. A list of another class has neither, and just the base part is taken.
    if (const auto* list = qobject_cast<const FileListModel*>(&shown)) {
        m_my = list->m_my;
        m_isFileModel = list->m_isFileModel;
    }
}

void FileListModel::actionSettled(const BatchedAction::Items& left, BaseListModel* whole)
{
    // A second reading replaces the rows before the removal, so that entries the action took away
    // are also removed from what was read.
    if (auto* read = qobject_cast<FileListModel*>(whole))
        takeRowsOf(*read);
    if (!left.isEmpty()) {
        const QSet<ItemIdentity> gone(left.cbegin(), left.cend());
        // The counters go down by what was really removed here. An item already missing from the
        // rows lowers neither of them, and neither falls below 0.
        const int removed = removeAllIn(m_list, [&gone](const ZrFileInfo& f) { return gone.contains(identityOf(f)); });
        m_loadNum = qMax(0, m_loadNum - removed);
        setFileNum(qMax<qint64>(0, m_fileNum - removed));
    }
    stateChanged(OT_Page);
}

// Rows are matched by id and changed in place when each row on both sides has a usable id. A
// single USB or Samba entry, or an id of 0, makes the match unreliable, and the whole model is
// reset.
void FileListModel::takeRowsOf(const FileListModel& read)
{
    const auto byId = [](const ZrFileInfo& f) { return f.id != 0 && !f.isUsb && !f.isSamba; };
    // The selection is held by row number, and those numbers mean nothing once the other list's
    // rows are in.
    m_selectedItems.clear();
    const bool byIds = std::all_of(m_list.cbegin(), m_list.cend(), byId)
        && std::all_of(read.m_list.cbegin(), read.m_list.cend(), byId);
    if (byIds) {
        layOverRows(m_list, read.m_list, [](const ZrFileInfo& f) { return f.id; }, rowMoves());
        if (!m_list.isEmpty())
            emit dataChanged(index(0), index(m_list.size() - 1));
    } else {
        beginResetModel();
        m_list = read.m_list;
        endResetModel();
    }
    // The paging state comes along with the rows: the next fetch must go on from where that
    // reading stopped, not from where this list was.
    m_pageNo = read.m_pageNo;
    m_loadNum = read.m_loadNum;
    m_hasMore = read.m_hasMore;
    m_listOrder = read.m_listOrder;
    m_listingMoved = read.m_listingMoved;
    setFileNum(read.m_fileNum);
    emit loadFileNumChanged();
}

bool FileListModel::changedWhileGathered() const
{
    return listingDiffers();
}

bool FileListModel::gatherAgain()
{
    // The refresh empties the list and sends nothing, so the first page is asked here. fetchMore()
    // clears m_isLoading when the request is refused, which makes the flag tell whether a reading
    // is under way.
    refreshData();
    fetchMore(QModelIndex());
    return m_isLoading;
}

// Used for replies counted in pages. Page 1 replaces the rows and later pages are appended.
void FileListModel::takePage(const QList<ZrFileInfo>& rows, qint64 totalPages, qint64 fileNum)
{
    const bool first = m_pageNo == 1;
    takeRows(rows, first);
    // Page 3 of 5 with rows moves on to 4; page 5 of 5 ends the list. An empty page after the
    // first ends it as well, or a total that is too high would keep the requests coming.
    if (m_pageNo < totalPages && (first || !rows.isEmpty()))
        ++m_pageNo;
    else
        m_hasMore = false;
    // Cleared before the signals below, since a listener that asks for the next page would
    // otherwise be turned away by fetchMore().
    m_isLoading = false;
    takeTotal(fileNum, first);
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
}

void FileListModel::listFailed(const APIBase& resp, bool toastWithRows)
{
    // m_hasMore and the paging position stay as they are, so the same page can be asked for again.
    m_isLoading = false;
    const QString message = QString::fromStdString(resp.message);
    // A page under an action: its words say what happened, the rows stay.
    if (pageFailedUnderAction())
        return;
    if (m_list.isEmpty())
        setDefaultState(DS_Error, message);
    // A page "select all" asked for: its words say the failure, and what is
    // selected.
    if (gatheringFailed(message))
        return;
    if (!m_list.isEmpty() || toastWithRows)
        notifyStatus(resp.code, message, ToastError);
}

void FileListModel::rFilelist(ZR_HANDLE handle, DirPathResp resp)
{
    if (!isMine(handle, "FileListModel::rFilelist"))
        return;
    // With pages out ahead, each answer is taken in in the order its page
    // was asked: one that overtook the page before it waits for it.
    if (m_inFlight.early(resp))
        return m_inFlight.keep(resp);
    takeAnswer(resp);
    // The loop reuses resp for answers that were waiting. With pages out at 200 and 300, the
    // answer for 300 arriving first is kept; once the one for 200 is in, the loop takes 300 as
    // well.
    while (m_inFlight.next(resp))
        takeAnswer(resp);
}

void FileListModel::takeAnswer(const DirPathResp& resp)
{
    m_inFlight.taken(resp);
    cancelLading();
    if (resp.Failed()) {
        // The pages behind a failed one would leave a hole in the rows.
        dropPagesOut();
        // Kept: the toast also goes out when the placeholder shows the message.
        listFailed(resp, true);
        return;
    }
    // Read before m_loadNum grows below: position 0 marks the first page, whose rows replace the
    // old ones.
    const bool first = m_loadNum == 0;
    const QList<ZrFileInfo> fresh = freshRows(resp.list, first);
    // The position the device's next page starts from: every entry it gave,
    // those already held included.
    m_loadNum += resp.list.size();
    // Must run before putRows(): it adds the count of new entries to the size of m_list, which
    // would count them twice if the rows were already in.
    askAhead(resp, fresh.size(), first);
    putRows(fresh, first);
    takeTotal(resp.fileNum, first);
    if (m_loadNum >= m_fileNum)
        m_hasMore = false;
    if (!first && resp.list.isEmpty() && m_hasMore) {
        // The device ran dry before its own total: nothing more to ask for.
        m_listingMoved = true;
        m_hasMore = false;
    }
    // Pages asked ahead of one that was not whole start where the device
    // has no page to give now.
    if (!m_hasMore || resp.list.size() < m_pageSize)
        dropPagesOut();
    // While pages asked ahead are still out the list counts as loading, so fetchMore() does not
    // ask for them again. If a page of 100 asked at 100 brings 40, the position is 140 while the
    // next page out was asked at 200; those pages were dropped just above, and the flag falls.
    m_isLoading = !m_inFlight.isEmpty();
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
}

void FileListModel::askAhead(const DirPathResp& resp, int fresh, bool first)
{
    // Only a whole page of new entries with more behind it, while "select
    // all" gathers: the next pages are asked before this one's rows go in,
    // so that the device answers while the window takes them in.
    if (first || fresh == 0 || resp.list.size() < m_pageSize || !fetchingAll())
        return;
    const int rowsAfter = m_list.size() + fresh;
    // Goes on behind the last page still out, or from the intake's position when none is. With
    // pages of 100, m_loadNum at 200 and nothing out, the pages at 200, 300 and 400 are asked, as
    // long as each start lies below the device's total.
    qint64 at = m_inFlight.isEmpty() ? m_loadNum : m_inFlight.last() + m_pageSize;
    while (m_inFlight.count() < kPagesOut && at < resp.fileNum && askAt(at, rowsAfter))
        at += m_pageSize;
}

bool FileListModel::askAt(qint64 at, int rowsAfter)
{
    // The list asks from m_loadNum: it names this page's position while it
    // asks, and the intake's position again after.
    const int intakeAt = m_loadNum;
    m_loadNum = int(at);
    // fetchMore() refuses while this flag is set and leaves it set when a request went out. It is
    // therefore cleared before the call and read after it.
    m_isLoading = false;
    const bool sent = gatherAhead(rowsAfter) && m_isLoading;
    m_loadNum = intakeAt;
    // Set even after a refusal, because the answer being taken in is not finished; takeAnswer()
    // works the flag out again from the pages that are out.
    m_isLoading = true;
    if (sent)
        m_inFlight.asked(at);
    return sent;
}

void FileListModel::dropPagesOut()
{
    if (m_inFlight.isEmpty())
        return;
    // Their answers are dropped with the handle they were asked under.
    moveOn();
    m_inFlight.clear();
}

void FileListModel::rSearchFilelist(ZR_HANDLE handle, QString keyword, bool isSafeBox, DirPathResp resp)
{
    Q_UNUSED(keyword)
    Q_UNUSED(isSafeBox)
    if (!isMine(handle, "FileListModel::rSearchFilelist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        // With no rows held the placeholder already shows the message, so false leaves the toast
        // out; a failed folder page passes true and gets both.
        listFailed(resp, false);
        return;
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void FileListModel::stateChanged(OperType kind)
{
    // Row -1 clears the whole selection.
    if (dropsSelection(kind))
        singleSelect(-1);
    // A rename changes neither the number of entries nor how many are loaded, so the counters need
    // no announcement.
    if (kind == OT_Rename)
        return;
    emit fileNumChanged();
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    // The same words as the total's check gives them: a page that changes
    // them (to words nobody sees while rows show) draws a frame for nothing.
    dataCheck();
}

void FileListModel::dataCheck()
{
    if (m_list.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No File"); });
    else
        setDefaultState(DS_Normal, QString());
}

// A reload asked while a page is out wins: the page's answer is no longer
// this list's, and its busy overlay ends here (the reload shows its own).
void FileListModel::abandonLoad()
{
    if (!m_isLoading)
        return;
    moveOn();
    m_inFlight.clear();
    m_isLoading = false;
    cancelLading();
}

void FileListModel::resetData()
{
    // First of all the page still out is given up: its answer would otherwise land in the new
    // listing, and m_isLoading would stop the fetch below.
    abandonLoad();
    clear();
    fetchMore(QModelIndex());
}

void FileListModel::refreshData()
{
    // Empties the rows and sends no request. Afterwards a view may ask through canFetchMore() and
    // fetchMore(), while gatherAgain() calls fetchMore() itself.
    qCDebug(lcUi) << "FileListModel::refreshData - call.";
    abandonLoad();
    emit myChanged();
    beginResetModel();
    clear();
    m_list.clear();
    endResetModel();
    emit selectNumChanged();
}

void FileListModel::search(QString keyword)
{
    // The keyword must be in place before the refresh, because fetchMore() chooses between search
    // and folder listing by it.
    setKeyword(keyword);
    refreshData();
}

void FileListModel::changedRole(int row, int role)
{
    // A negative row stands for the whole list; an empty list has no range to announce.
    if (row >= 0) {
        emit dataChanged(index(row), index(row), {role});
    } else if (!m_list.isEmpty()) {
        emit dataChanged(index(0), index(m_list.size() - 1), {role});
    }
}

void FileListModel::allSelect()
{
    toggleAll();
}

// Row -1 clears the selection, a row not yet selected becomes the sole one, and a selected row
// clears everything unless isFocus is set. A row outside the list changes nothing.
void FileListModel::singleSelect(int row, bool isFocus)
{
    if (row != -1 && !inList(row))
        return;
    if (row == -1) {
        m_selectedItems.clear();
    } else if (m_selectedItems.contains(row)) {
        if (isFocus) // a right click or double click keeps a multiple selection
            return;
        m_selectedItems.clear();
    } else {
        m_selectedItems.clear();
        // The id is stored beside the row number so that a reply can still find the file after
        // rows have come, gone or moved.
        m_selectedItems.insert(row, m_list.at(row).id);
        setCurrentSelected(row);
    }
    // Rows selected before lose their mark too, so the whole list is announced and not just this
    // row.
    changedRole(-1, SelectedRole);
    announceSelection();
}

void FileListModel::multiSelect(int row)
{
    if (!inList(row))
        return;
    // Toggles this row and leaves the others alone, which is why a single row is announced
    // afterwards.
    if (m_selectedItems.contains(row)) {
        m_selectedItems.remove(row);
    } else {
        m_selectedItems.insert(row, m_list.at(row).id);
        setCurrentSelected(row);
    }
    changedRole(row, SelectedRole);
    announceSelection();
}

bool FileListModel::isAll() const
{
    // A listing that changed while its pages were gathered does not count as wholly selected, even
    // if the selection covers it.
    return coversAll() && !changedWhileGathered();
}

bool FileListModel::everyRowChosen() const
{
    // Row numbers told apart, from the first row to the last: every row.
    const int n = m_list.size();
    // Map keys are distinct and sorted, so n keys running from 0 to n - 1 leave no gap. With 3
    // rows, keys 0 and 2 fail by count, and 0, 1 and 5 fail by the last key. The size test comes
    // first, as firstKey() and lastKey() need a map that is not empty.
    return n > 0 && m_selectedItems.size() == n && m_selectedItems.firstKey() == 0
        && m_selectedItems.lastKey() == n - 1;
}

bool FileListModel::selectIsFiles() const
{
    // Asked on every change of the selection, a page of "select all" too.
    if (everyRowChosen())
        return m_tally.notFiles() == 0;
    // The slow way, for a partial selection. Keys outside the list are skipped, a Samba entry
    // counts as no file, and an empty selection ends in true.
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (inList(it.key()) && (!m_list.at(it.key()).isFile || m_list.at(it.key()).isSamba))
            return false;
    }
    return true;
}

bool FileListModel::selectIsLoves() const
{
    if (everyRowChosen())
        return m_tally.unloved() == 0;
    // As with the files test, an empty selection gives true; one entry with isCollect at 0 is
    // enough for false.
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (inList(it.key()) && m_list.at(it.key()).isCollect == 0)
            return false;
    }
    return true;
}

QVariantMap FileListModel::get(int row)
{
    // -1 asks for the current row. If that is outside the list as well, the map comes back empty.
    if (row == -1)
        row = int(m_currentSelected);
    if (!inList(row))
        return QVariantMap();
    // Works on a copy, so the path built here does not get into the list: an upPath of "/a" in a
    // folder named "b" becomes "/a/b".
    ZrFileInfo copy = m_list.at(row);
    copy.upPath = m_my.upPath;
    if (!m_my.name.isEmpty())
        copy.upPath += QLatin1Char('/') + m_my.name;
    return copy.toJSValue();
}

void FileListModel::addEditorData()
{
    // A local row for the name being typed. It carries 0 where rNewFolder() puts the device's id,
    // so takeRowsOf() will not match rows by id while it is there.
    ZrFileInfo row;
    row.newFolder(0, tr("New folder"), 0);
    beginInsertRows(QModelIndex(), 0, 0);
    m_list.prepend(row);
    endInsertRows();
}

void FileListModel::setDataEditor(int rowIndex)
{
    qCDebug(lcUi) << "-----rowIndex:" << rowIndex;
    if (!inList(rowIndex))
        return;
    m_list[rowIndex].editType = 1;
    changedRole(rowIndex, EditTypeRole);
}

int FileListModel::removeItems(const QMap<int, qint64>& rows)
{
    // The map holds the rows as they were when the request left; rows may
    // have come or gone since, so each file is found again by its id.
    QList<int> now;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const int row = rowOf(it.key(), it.value());
        // Two entries of the map can lead to the same row, for example when both carry the same
        // id; removing it twice would take out a neighbour.
        if (row >= 0 && !now.contains(row))
            now.append(row);
    }
    // From the highest row down, so that a removal does not shift the rows still to go: with 2 and
    // 5, taking 2 first would move the other to 4.
    std::sort(now.begin(), now.end(), std::greater<int>());
    for (int row : qAsConst(now)) {
        beginRemoveRows(QModelIndex(), row, row);
        m_list.removeAt(row);
        endRemoveRows();
    }
    qCDebug(lcUi) << "------------------------removeItems:" << rows.size();
    // They left the device's listing too: its next page starts as many earlier.
    m_loadNum = qMax(0, m_loadNum - now.size());
    // What left the list: a refresh since the request may have taken some of
    // the rows out already.
    return now.size();
}

int FileListModel::dropRows(const QMap<int, qint64>& rows)
{
    const int gone = removeItems(rows);
    // removeItems() adjusts the loading position but not the total; that is done here, by the rows
    // really removed and not by the size of the map.
    if (gone > 0)
        setFileNum(qMax<qint64>(0, m_fileNum - gone));
    return gone;
}

int FileListModel::removeItem(qint64 fileId)
{
    return removeFirstIn(m_list, [fileId](const ZrFileInfo& entry) { return entry.id == fileId; }) ? 1 : 0;
}

int FileListModel::previews(QList<ZrFileInfo>& out, Common::MediaType type)
{
    // Matches are added to whatever out already holds, and the count returned covers those earlier
    // entries too.
    for (const ZrFileInfo& f : m_list) {
        if (f.type == type)
            out.append(f);
    }
    return out.size();
}

void FileListModel::rThumbFinished(ThumbInfo info, int code, QString msg)
{
    Q_UNUSED(msg)
    qCDebug(lcUi) << "FileListModel::rThumbFinished - " << info.fileId;
    if (code != 1 && code != 100310)
        return;
    for (int row = 0; row < m_list.size(); ++row) {
        // The checksum must match along with the id, so a thumbnail made from other content of the
        // same file does not refresh the row. The signal makes the view ask data() for the
        // thumbnail again.
        if (m_list.at(row).id == info.fileId && m_list.at(row).fileMd5 == info.fileMd5) {
            changedRole(row, FileThumbUrlRole);
            return;
        }
    }
}

void FileListModel::bind(bool service)
{
    ZandorilDevice* zr = device();
    // true binds the device's replies, false the thumbnail signal. Unique connections allow
    // repeated calls; without them a second bind would handle one reply twice, for example
    // inserting a new folder two times.
    if (service && zr) {
        const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
        connect(zr, &ZandorilDevice::rNewFolder, this, &FileListModel::rNewFolder, how);
        connect(zr, &ZandorilDevice::rFilelist, this, &FileListModel::rFilelist, how);
        connect(zr, &ZandorilDevice::rDirRename, this, &FileListModel::rDirRename, how);
        connect(zr, &ZandorilDevice::rFileRename, this, &FileListModel::rFileRename, how);
        connect(zr, &ZandorilDevice::rFileDelete, this, &FileListModel::rFileDelete, how);
        connect(zr, &ZandorilDevice::rFileMove, this, &FileListModel::rFileMove, how);
        connect(zr, &ZandorilDevice::rFileMoveToSafeBox, this, &FileListModel::rFileMoveToSafeBox, how);
        connect(zr, &ZandorilDevice::rFileCollect, this, &FileListModel::rFileCollect, how);
        connect(zr, &ZandorilDevice::rSearchFilelist, this, &FileListModel::rSearchFilelist, how);
        connect(zr, &ZandorilDevice::rAddDownFiles, this, &FileListModel::rAddDownFiles, how);
        connect(zr, &ZandorilDevice::rFileCopy, this, &FileListModel::onFileCopy, how);
        connect(zr, &ZandorilDevice::rFileCreateExtlink, this, &FileListModel::rFileCreateExtlink, how);
        connect(zr, &ZandorilDevice::rLabelRelate, this, &FileListModel::rLabelRelate, how);
        connect(zr, &ZandorilDevice::rDelLabelRelate, this, &FileListModel::rDelLabelRelate, how);
        connect(zr, &ZandorilDevice::rShareFileToAll, this, &FileListModel::onShareFileToAll, how);
        connect(zr, &ZandorilDevice::rShareFileToUsers, this, &FileListModel::onShareFileToUsers, how);
        connect(zr, &ZandorilDevice::rDiskCopyToUsb, this, &FileListModel::rDiskCopyToUsb, how);
        connect(zr, &ZandorilDevice::rDiskCopyToSamb, this, &FileListModel::rDiskCopyToSamb, how);
    } else if (!service && m_thumb) {
        // These signatures are matched as text at run time, so a change to the slot's arguments
        // must be repeated here; the compiler will not notice a mismatch.
        connect(m_thumb.data(), SIGNAL(sFinished(ThumbInfo, int, QString)), this,
                SLOT(rThumbFinished(ThumbInfo, int, QString)), Qt::UniqueConnection);
    }
}

// ---- file operations ----------------------------------------------------------------

namespace {

// Toast codes of the folder list's operations: 1002N0 success, 1002N1 failure.
constexpr int kQueued = 1;
constexpr int kDownloadFailed = 303;
constexpr int kNoSafeBoxPassword = -1;
constexpr int kNewFolderDone = 100210;
constexpr int kNewFolderFailed = 100211;
constexpr int kRenameDone = 100220;
constexpr int kDeleteDone = 100230;
constexpr int kDeleteFailed = 100231;
constexpr int kMoveDone = 100240;
constexpr int kMoveFailed = 100241;
constexpr int kSafeBoxDone = 100250;
constexpr int kSafeBoxFailed = 100251;
constexpr int kCollectDone = 100260;
constexpr int kCollectFailed = 100261;
constexpr int kNameTaken = 2021; // the device's own message explains the clash
constexpr int kRefreshBelowRows = 30;

} // namespace

bool FileListModel::requireSelection(int code)
{
    // Without a held snapshot, an action that has to wait for "select all" stops here with no
    // toast, since something is being selected. A held snapshot already fixes the files and skips
    // the wait.
    if (!isHeld() && waitsForAll())
        return false;
    if (!acting().isEmpty())
        return true;
    notifyStatus(code, tr("not selected item."), ToastInfo);
    return false;
}

void FileListModel::refused()
{
    notifyStatus(ToastCode::NetworkError, tr("Network Error"), ToastError);
}

void FileListModel::toastFailure(int code, const QString& text)
{
    notifyStatus(code, text, ToastError);
}

void FileListModel::toastSuccess(int code, const QString& text)
{
    notifyStatus(code, text, ToastSuccess);
}

int FileListModel::rowOf(int row, qint64 fileId) const
{
    // Tries the remembered row first and searches the list just when it no longer holds that id.
    // renamed() passes -1 to go straight to the search. -1 comes back when the file has left the
    // list.
    if (inList(row) && m_list.at(row).id == fileId)
        return row;
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).id == fileId)
            return i;
    }
    return -1;
}

void FileListModel::markRows(const QMap<int, qint64>& rows, const std::function<void(ZrFileInfo&)>& mark, int role)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const int row = rowOf(it.key(), it.value());
        // A file that left the list while the request was out is skipped; the others still get
        // their mark.
        if (row < 0)
            continue;
        mark(m_list[row]);
        changedRole(row, role);
    }
}

void FileListModel::newFolder(QString name)
{
    ZandorilDevice* zr = device();
    if (!zr || !zr->newFolder(opHandle(), diskNo(), m_my.id, name, false))
        return refused();
    showLoading();
}

void FileListModel::rNewFolder(ZR_HANDLE handle, qint64 parentId, QString dirName, bool isSafeBox, CreateDirResp resp)
{
    Q_UNUSED(parentId)
    Q_UNUSED(isSafeBox)
    if (!isMine(handle, "FileListModel::rNewFolder"))
        return;
    cancelLading();
    if (resp.Failed()) {
        notifyStatus(kNewFolderFailed, QString::fromStdString(resp.message),
                     resp.code == kNameTaken ? ToastInfo : ToastError);
        return;
    }
    ZrFileInfo row;
    row.newFolder(0, dirName, resp.dirId);
    // A Samba entry at the top keeps its place, and the new folder goes below it.
    const int at = !m_list.isEmpty() && m_list.first().isSamba ? 1 : 0;
    beginInsertRows(QModelIndex(), at, at);
    m_list.insert(at, row);
    endInsertRows();
    // The device lists it among the rows held: its next page starts one later.
    ++m_loadNum;
    // The selection must follow the insertion before placeRow() moves the row again: with the
    // folder at 0, a selected row 3 becomes 4. placeRow() then adjusts the selection for its own
    // move, from these numbers.
    followRows([at](int old) { return old >= at ? old + 1 : old; });
    placeRow(at);
    // The folder now holds one entry more: the total never reads below the rows shown.
    ++m_fileNum;
    emit fileNumChanged();
    toastSuccess(kNewFolderDone, tr("Operation Successfully."));
    stateChanged(OT_NewFolder);
}

void FileListModel::fileRename(int row, QString newName)
{
    Q_UNUSED(row) // kept: the pages pass 0; the current row is renamed
    // Under a dialog's snapshot, the row selected when it opened.
    const FileSelection picked = acting();
    const int current = int(m_currentSelected);
    // A snapshot counts just when it holds exactly one file; otherwise the current row is used and
    // must lie in the list.
    const bool held = isHeld() && picked.files.size() == 1;
    if (!held && !inList(current)) {
        notifyStatus(ToastCode::NothingSelected, tr("not selected item."), ToastInfo);
        return;
    }
    const ZrFileInfo f = held ? picked.files.first() : m_list.at(current);
    QString name = newName;
    // The extension is kept for files: "report.txt" renamed to "summary" becomes "summary.txt". A
    // name whose sole dot comes first has no extension, and folders take the new name as it is.
    const int dot = f.name.lastIndexOf(QLatin1Char('.'));
    if (f.isFile && dot > 0)
        name += f.name.mid(dot);
    // Compared after the extension is back on, so confirming the old name sends no request.
    if (name == f.name)
        return;
    ZandorilDevice* zr = device();
    const bool sent = zr
        && (f.isFile ? zr->fileRename(opHandle(), f.id, name, false) : zr->dirRename(opHandle(), f.id, name, false));
    if (!sent)
        return refused();
    showLoading();
}

void FileListModel::renamed(qint64 fileId, const QString& newName, const APIBase& resp, const QString& filePath)
{
    cancelLading();
    if (resp.Failed()) {
        toastFailure(resp.code, QString::fromStdString(resp.message));
        return;
    }
    // The row that holds the renamed file now, wherever the list has moved it.
    const int at = rowOf(-1, fileId);
    if (at >= 0) {
        ZrFileInfo& f = m_list[at];
        f.name = newName;
        f.filePath = filePath;
        f.lastModified = Utils::nowMs();
        changedRole(at, FileNameRole);
        // Comes last because f refers into m_list, and placing may move or remove that very row.
        placeRow(at);
    }
    toastSuccess(kRenameDone, tr("Operation Successfully."));
    stateChanged(OT_Rename);
}

// Moves a row to where the listing's order wants it and returns its new row, or -1 if it was taken
// out. Without a known order, or for a Samba entry, the row stays where it is.
int FileListModel::placeRow(int row)
{
    if (!m_listOrder.known || !inList(row) || m_list.at(row).isSamba)
        return row;
    const ZrFileInfo& f = m_list.at(row);
    // Its place among the others: after every Samba entry and every row that
    // the order puts before it.
    int place = 0;
    for (int i = 0; i < m_list.size(); ++i) {
        if (i != row && (m_list.at(i).isSamba || m_listOrder.before(m_list.at(i), f)))
            ++place;
    }
    const int last = m_list.size() - 1;
    // Last among the loaded rows with more to come means that its true place may lie beyond them.
    // The row is taken out and the next page starts one earlier, so that a later page can bring it
    // in at its real place.
    if (place == last && m_hasMore) {
        beginRemoveRows(QModelIndex(), row, row);
        m_list.removeAt(row);
        endRemoveRows();
        m_loadNum = qMax(0, m_loadNum - 1);
        followRows([row](int old) { return old == row ? -1 : old > row ? old - 1 : old; });
        emit loadFileNumChanged();
        return -1;
    }
    // Qt refuses a move of a row onto itself, so an unchanged place must end here.
    if (place == row)
        return row;
    // beginMoveRows names the row before which it goes, as the rows stand.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), place > row ? place + 1 : place);
    // The list's own move takes the final position, unlike the call above: from 2 to 5 Qt is told
    // 6 and the list 5; from 5 to 2 both are told 2.
    m_list.move(row, place);
    endMoveRows();
    // The rows between the old and the new place close up by one. After a move from 2 to 5, rows
    // 3, 4 and 5 become 2, 3 and 4; after one from 5 to 2, rows 2, 3 and 4 become 3, 4 and 5.
    followRows([row, place](int old) {
        if (old == row)
            return place;
        if (row < place && old > row && old <= place)
            return old - 1;
        if (place < row && old >= place && old < row)
            return old + 1;
        return old;
    });
    return place;
}

void FileListModel::followRows(const std::function<int(int)>& newRow)
{
    // A new map is filled because shifting keys in place could overwrite one not yet visited: with
    // 3 and 4 both moving up, 3 would land on 4. A negative result drops the row from the
    // selection.
    QMap<int, qint64> moved;
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        const int to = newRow(it.key());
        if (to >= 0)
            moved.insert(to, it.value());
    }
    m_selectedItems = moved;
    const int current = newRow(int(m_currentSelected));
    if (current >= 0)
        setCurrentSelected(current);
}

void FileListModel::rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyFileResp resp)
{
    Q_UNUSED(isSafeBox)
    if (isMine(handle, "FileListModel::rFileRename"))
        renamed(fileId, newName, resp, resp.filePath);
}

void FileListModel::rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyDirResp resp)
{
    Q_UNUSED(isSafeBox)
    if (isMine(handle, "FileListModel::rDirRename"))
        renamed(fileId, newName, resp, resp.filePath);
}

void FileListModel::fileDelete()
{
    if (!requireSelection())
        return;
    startDelete(
        keysOfIds(acting().items),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            return zr.fileDelete(opHandle(), idsOfKeys(keys), false);
        },
        [](ZandorilDevice& zr) { zr.showLoading(); });
}

void FileListModel::rFileDelete(ZR_HANDLE handle, QMap<int, qint64> rows, DeleteDirOrFileResp resp)
{
    if (!isMine(handle, "FileListModel::rFileDelete"))
        return;
    // The overlay of fileDelete() was shown through the device, so it is ended there and not
    // through the list.
    if (ZandorilDevice* zr = device())
        zr->cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    // A batch that takes the answer also sees to the rows and messages, so nothing below may run
    // for it.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, resp.batches.done, kDeleteFailed, failure)))
        return;
    if (resp.Failed())
        return toastFailure(kDeleteFailed, failure);
    // Runs before the size test below, which compares the total with the rows and needs both
    // without the deleted files. With 25 rows left of 200 the list reloads; with 25 of 25 it
    // stays.
    dropRows(rows);
    toastSuccess(kDeleteDone, tr("Operation Successfully."));
    stateChanged(OT_Delete);
    // Too few rows left to fill the view: page the rest in again from the start.
    if (m_fileNum != m_list.size() && m_list.size() <= kRefreshBelowRows)
        refreshData();
}

void FileListModel::fileMove(qint64 folderId, QString diskSerial)
{
    Q_UNUSED(folderId)
    Q_UNUSED(diskSerial)
    // Only the safe-box list moves by id and serial; the folder list sends
    // nothing, so it shows nothing either (an overlay here would never end).
    qCDebug(lcUi) << "FileListModel::fileMove - not a move of this list.";
}

void FileListModel::fileMove(QVariantMap target)
{
    if (!requireSelection())
        return;
    ZrFolderInfo to;
    to.fromJsonValue(target);
    // Sends the keys it is handed rather than reading the selection, and holds its own copy of the
    // target, so it does not depend on locals of this call.
    const auto send = [this, to](const BatchedAction::Items& keys) {
        ZandorilDevice* zr = device();
        if (!zr)
            return false;
        showLoading();
        zr->fileMove(opHandle(), to, idsOfKeys(keys));
        return true;
    };
    if (!batched().start(BatchedAction::Moved, keysOfIds(acting().items), send))
        refused();
}

void FileListModel::rFileMove(ZR_HANDLE handle, APIBase resp, QMap<int, qint64> rows)
{
    if (!isMine(handle, "FileListModel::rFileMove"))
        return;
    cancelLading();
    // The files go one by one and the first refusal stops the rest: the
    // answer does not tell which went.
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, kMoveFailed, failure)))
        return;
    if (resp.Failed())
        return toastFailure(kMoveFailed, failure);
    dropRows(rows);
    toastSuccess(kMoveDone, tr("Operation Successfully."));
    stateChanged(OT_Move);
}

QVariantList FileListModel::getSelectFolderIds()
{
    qCDebug(lcUi) << "-----int:" << sizeof(qint64);
    QVariantList ids;
    for (const ZrFileInfo& f : selectedRows()) {
        if (!f.isFile)
            ids.append(f.id);
    }
    return ids;
}

void FileListModel::fileCopyTo(QVariantMap target)
{
    if (!requireSelection(kQueued))
        return;
    ZrFolderInfo to;
    to.fromJsonValue(target);
    startBatched(
        BatchedAction::Copied, BatchedAction::StaysOnce,
        [this, to](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
            zr.fileCopy(opHandle(), 0, to, 0, ids, QStringList());
            return true;
        },
        DestinationNames::to(device(), to, acting().files, this));
}

void FileListModel::onFileCopy(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, "FileListModel::onFileCopy"))
        return;
    cancelLading();
    // The answer names no file: the outcome knows what it sent, and reads
    // the destination after a refusal.
    if (batched().answered(
            BatchedAction::Answer::ofIds(resp, {}, {}, ToastCode::Failure, QString::fromStdString(resp.message))))
        return;
    if (resp.Failed()) {
        toastFailure(ToastCode::Failure, QString::fromStdString(resp.message));
        return;
    }
    toastSuccess(ToastCode::Success, tr("Copy to success"));
    stateChanged(OT_Copy);
}

void FileListModel::fileCopyTo2(qint64 kind, QString target)
{
    // A kind the pages never pass sends nothing, and shows no overlay.
    if (requireSelection() && (kind == 2 || kind == 3))
        startCopyOut(kind, target);
}

void FileListModel::startCopyOut(qint64 kind, const QString& target)
{
    // A USB folder is read by its path, a Samba share's root by its serial.
    startBatched(BatchedAction::Copied, BatchedAction::StaysOnce,
                 [this, kind, target](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     return kind == 2 ? zr.diskCopyToUsb(opHandle(), target, ids)
                                      : zr.diskCopyToSamb(opHandle(), target, QString(), ids);
                 },
                 kind == 2 ? DestinationNames::toPath(device(), Common::ET_UDisk, target, acting().files, this)
                           : DestinationNames::toSambaShare(device(), target, acting().files, this));
}

// Returns true when the answer has been dealt with, by the batch or by a failure toast, and the
// caller must stop. false leaves a plain success for the caller to announce.
bool FileListModel::copiedOut(const APIBase& resp, const QMap<int, qint64>& rows)
{
    cancelLading();
    // What the device did of a refused copy is read at its destination.
    const QString failure = QString::fromStdString(resp.message);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, ToastCode::Failure, failure)))
        return true;
    if (resp.Failed())
        toastFailure(ToastCode::Failure, failure);
    return resp.Failed();
}

void FileListModel::rDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> rows, CopyToPeripheralResp resp)
{
    Q_UNUSED(path)
    if (!isMine(handle, "FileListModel::rDiskCopyToUsb") || copiedOut(resp, rows))
        return;
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(OT_Copy);
}

void FileListModel::rDiskCopyToSamb(
    ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> rows, CopyToSambResp resp)
{
    Q_UNUSED(diskSerial)
    Q_UNUSED(path)
    if (!isMine(handle, "FileListModel::rDiskCopyToSamb") || copiedOut(resp, rows))
        return;
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(OT_Download);
}

void FileListModel::copySambaToDisk(qint64 saveDirId, const QString& diskSerial)
{
    if (!requireSelection())
        return;
    ZandorilDevice* zr = device();
    // Goes out by path and not by id, and outside the batch machinery, so a refusal to send is
    // reported here.
    if (!zr || !zr->sambCopyToDisk(opHandle(), saveDirId, diskSerial, selectedPaths()))
        return refused();
    showLoading();
}

// The caller supplies both texts. The handle is not checked here either, so that is left to the
// caller.
void FileListModel::sambaCopiedToDisk(const CopySambToDeviceResp& resp, const QString& failure, const QString& success)
{
    cancelLading();
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    stateChanged(OT_SambCopyToDisk);
    toastSuccess(ToastCode::Success, success);
}

void FileListModel::deleteByPaths()
{
    if (!requireSelection())
        return;
    startDelete(
        keysOfFiles(acting().files),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            return zr.usbDelteFile(opHandle(), pathsOfKeys(keys));
        },
        [this](ZandorilDevice&) { showLoading(); });
}

void FileListModel::startDelete(const BatchedAction::Items& chosen, const DeleteCall& call,
                                const std::function<void(ZandorilDevice& zr)>& sent)
{
    // Adds the network toast to the base class's start, for a delete that could not be sent.
    if (!BaseListModel::startDelete(chosen, call, sent))
        refused();
}

void FileListModel::startBatched(BatchedAction::Verb verb, BatchedAction::Effect effect, const DeviceCall& call,
                                 BatchedAction::Destination destination)
{
    // The overlay goes up after the device accepts the request; shown earlier, a refusal would
    // leave it without an answer to end it. The callable keeps its own copy of call, as it belongs
    // to the batch from here on.
    const auto send = [this, call](const BatchedAction::Items& keys) {
        ZandorilDevice* zr = device();
        if (!zr || !call(*zr, idsOfKeys(keys)))
            return false;
        showLoading();
        return true;
    };
    if (!batched().start(verb, keysOfIds(acting().items), send, effect, std::move(destination)))
        refused();
}

BatchedAction::Answer FileListModel::pathAnswerOf(const UsbDeleteFileResp& rsp, const QList<QString>& paths,
                                                   const QString& failure)
{
    // Result i is the one of path i (the service gathers every batch of a
    // long delete into one answer); an entry not deleted is a refusal of its
    // own, whatever the answer's code. The results of a refused batch tell
    // nothing sure (the service stands in "not deleted" where it gave none):
    // under a refusal's code no result names an entry.
    BatchedAction::Answer answer;
    answer.code = rsp.code;
    answer.plainFailure = failure;
    answer.plainCode = ToastCode::Failure;
    answer.reason = rsp.Failed() ? ToastText::of(rsp.code, QString::fromStdString(rsp.message), ToastError) : QString();
    // In a successful answer for three paths with the results 1, 0 and none, the first is
    // confirmed, the second named as refused and the third just listed as sent.
    for (int i = 0; i < paths.size(); ++i) {
        const ItemIdentity key = ItemIdentity::ofEntry(paths.at(i), 0, 0); // the place: the outcome knows the rest
        answer.sent << key;
        if (i < rsp.deleteFiles.size() && rsp.deleteFiles.at(i).isDelete == 1)
            answer.confirmed << key;
        else if (i < rsp.deleteFiles.size() && !rsp.Failed())
            answer.named << key;
    }
    // A success code is not enough: one confirmed out of three sent still makes the answer a
    // refusal.
    answer.refused = rsp.Failed() || answer.confirmed.size() < answer.sent.size();
    answer.lost = rsp.code == ReplyCode::NetworkError;
    return answer;
}

void FileListModel::fileSharing(QJSValue data)
{
    if (!requireSelection())
        return;
    startSharing(data);
}

void FileListModel::startSharing(const QJSValue& data)
{
    const bool everyone = data.property(QStringLiteral("isPublic")).toBool();
    const QJSValue users = data.property(QStringLiteral("accessIds"));
    QStringList accessIds;
    // If accessIds is missing, its length reads as undefined and becomes 0, so the list of users
    // stays empty.
    const int count = users.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        accessIds << users.property(quint32(i)).toString();
    // Sharing a file again changes nothing: a mark, sent again to what is
    // still there after a refusal.
    startBatched(BatchedAction::Shared, BatchedAction::StaysMarked,
                 [this, everyone, accessIds](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     // The share replies carry no rows, so the ids are remembered when they are
                     // sent; shared() marks these rows later.
                     m_shareRows = ids;
                     if (everyone)
                         zr.shareFileToAll(opHandle(), ids.values());
                     else
                         zr.shareFileToUsers(opHandle(), ids.values(), accessIds);
                     return true;
                 });
}

bool FileListModel::shareEnded(int code, const QString& message)
{
    cancelLading();
    // The signal brings a bare code and message; they are wrapped in a reply so that the same
    // batch and failure checks apply.
    const APIBase resp(code, message.toStdString());
    // The answer names no file (the outcome knows what it sent); the device
    // checks every file before it shares any.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, {}, {}, ToastCode::Failure, message).checkedFirst()))
        return true;
    if (resp.Failed())
        toastFailure(ToastCode::Failure, message);
    return resp.Failed();
}

void FileListModel::onShareFileToAll(ZR_HANDLE handle, int code, QString message)
{
    if (isMine(handle, "FileListModel::onShareFileToAll"))
        shared(code, message, 0);
}

void FileListModel::onShareFileToUsers(ZR_HANDLE handle, int code, QString message)
{
    if (isMine(handle, "FileListModel::onShareFileToUsers"))
        shared(code, message, 2);
}

void FileListModel::shared(int code, const QString& message, int publicType)
{
    // true means that the batch or the failure toast has settled the answer, and no row may be
    // marked.
    if (shareEnded(code, message))
        return;
    markRows(m_shareRows, [publicType](ZrFileInfo& f) { f.publicType = publicType; }, FileIsShareRole);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(OT_Share);
}

void FileListModel::fileCollect()
{
    if (!requireSelection())
        return;
    startBatched(BatchedAction::Favourited, BatchedAction::StaysMarked,
                 [this](ZandorilDevice& zr, const QMap<int, qint64>& ids) { return zr.fileCollect(opHandle(), ids, true); });
}

void FileListModel::fileCancelCollect()
{
    if (!requireSelection())
        return;
    // In the favourites a file taken out leaves the list.
    const auto effect = m_modelType == Common::FT_Love ? BatchedAction::Leaves : BatchedAction::StaysMarked;
    startBatched(BatchedAction::Unfavourited, effect,
                 [this](ZandorilDevice& zr, const QMap<int, qint64>& ids) { return zr.fileCollect(opHandle(), ids, false); });
}

void FileListModel::rFileCollect(ZR_HANDLE handle, QMap<int, qint64> rows, bool isCollect, MyLoveResp resp)
{
    if (!isMine(handle, "FileListModel::rFileCollect"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, kCollectFailed, failure)))
        return;
    if (resp.Failed())
        return toastFailure(kCollectFailed, failure);
    // Mirrors the effect fileCancelCollect() chose: in the favourites list an entry taken out
    // leaves the rows and the total, elsewhere just its mark changes.
    if (m_modelType == Common::FT_Love && !isCollect) {
        dropRows(rows);
    } else {
        const int mark = isCollect ? 1 : 0;
        markRows(rows, [mark](ZrFileInfo& f) { f.isCollect = mark; }, FileIsLoveRole);
    }
    toastSuccess(kCollectDone, tr("Operation Successfully."));
    stateChanged(isCollect ? OT_Collect : OT_CancelCollect);
}

void FileListModel::fileAddToLabel(QList<int> labelIds)
{
    if (!requireSelection())
        return;
    startBatched(BatchedAction::Labelled, BatchedAction::StaysMarked,
                 [this, labelIds](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     return zr.labelRelate(opHandle(), ids, labelIds);
                 });
}

void FileListModel::fileDelFromLabel(qint64 labelId)
{
    if (!requireSelection())
        return;
    // In the label's own list a file taken out leaves it.
    const auto effect = m_modelType == Common::FT_Tag ? BatchedAction::Leaves : BatchedAction::StaysMarked;
    startBatched(BatchedAction::Unlabelled, effect, [this, labelId](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
        return zr.delLabelRelate(opHandle(), ids, labelId);
    });
}

void FileListModel::rLabelRelate(ZR_HANDLE handle, QMap<int, qint64> rows, QList<int> labelIds, RelateLabelResp resp)
{
    Q_UNUSED(labelIds)
    if (!isMine(handle, "FileListModel::rLabelRelate"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, ToastCode::Failure, failure)))
        return;
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    // This 1 is a plain mark, not the label's id: it makes the "greater than 0" test in data()
    // true.
    markRows(rows, [](ZrFileInfo& f) { f.labelId = 1; }, FileIsLabelRole);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(OT_AddToLabel);
}

void FileListModel::rDelLabelRelate(
    ZR_HANDLE handle, QMap<int, qint64> rows, qint64 labelId, DelRelateLabelResp resp)
{
    Q_UNUSED(labelId)
    if (!isMine(handle, "FileListModel::rDelLabelRelate"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, ToastCode::Failure, failure)))
        return;
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    dropRows(rows);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(OT_DelFromLabel);
}

void FileListModel::fileMoveToSafeBox()
{
    ZandorilDevice* zr = device();
    // The password is checked before the selection, so that message comes first even with no file
    // chosen. Without a device the check is passed over, and startBatched() ends in the network
    // toast.
    if (zr && !zr->getCurDeviceInfo().hasSafetyBoxCode) {
        notifyStatus(kNoSafeBoxPassword, tr("Not_set_safebox_pwd"), ToastInfo);
        return;
    }
    if (!requireSelection())
        return;
    startBatched(BatchedAction::MovedToSafeBox, BatchedAction::Leaves,
                 [this](ZandorilDevice& zr, const QMap<int, qint64>& ids) { return zr.fileMoveToSafeBox(opHandle(), ids); });
}

void FileListModel::rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> rows, AddToSafetyBoxResp resp)
{
    if (!isMine(handle, "FileListModel::rFileMoveToSafeBox"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, kSafeBoxFailed, failure)))
        return;
    if (resp.Failed())
        return toastFailure(kSafeBoxFailed, failure);
    dropRows(rows);
    toastSuccess(kSafeBoxDone, tr("Operation Successfully."));
    stateChanged(OT_SafeBox);
}

void FileListModel::fileDownload(QString savePath)
{
    if (!requireSelection(kQueued))
        return;
    ZandorilDevice* zr = device();
    if (!zr)
        return refused();
    const QList<ZrFileInfo> rows = selectedRows();
    // Kept because the reply brings a flag and no count, and rAddDownFiles() needs the number for
    // its text.
    m_downloadCount = rows.size();
    zr->showLoading();
    if (!zr->addDownloadFile(opHandle(), savePath, rows)) {
        // Nothing was queued and no answer will come: end the overlay here.
        zr->cancelLading();
        toastFailure(kDownloadFailed, tr("Failed to add file to download"));
    }
}

void FileListModel::rAddDownFiles(ZR_HANDLE handle, bool rs)
{
    if (!isMine(handle, "FileListModel::rAddDownFiles"))
        return;
    if (ZandorilDevice* zr = device())
        zr->cancelLading();
    if (!rs)
        return toastFailure(kDownloadFailed, tr("Failed to add file to download"));
    toastSuccess(kQueued, tr("%1 File have been added for download", nullptr, m_downloadCount).arg(m_downloadCount));
    stateChanged(OT_Download);
}

void FileListModel::fileCreateExtlink(QString title, QString extractedCode)
{
    // A link of nothing is never asked for.
    if (!requireSelection())
        return;
    ExtlinkResouces resources;
    for (const ZrFileInfo& f : selectedRows())
        resources.append(ExtlinkResouce::from(f));
    ZandorilDevice* zr = device();
    if (!zr || !zr->fileCreateExtlink(opHandle(), title, extractedCode, resources))
        return refused();
    showLoading();
}

void FileListModel::rFileCreateExtlink(ZR_HANDLE handle, CreateExternalLinkResp resp)
{
    if (!isMine(handle, "FileListModel::rFileCreateExtlink"))
        return;
    cancelLading();
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, QString::fromStdString(resp.message));
    // With a code of "ab12" the copied text is the address followed by "&code=ab12"; without a
    // code it is the address alone. An empty address leaves the clipboard as it was.
    if (!resp.link.url.isEmpty()) {
        QString text = resp.link.url;
        if (!resp.link.code.isEmpty())
            text += QStringLiteral("&code=") + resp.link.code;
        Utils::setClipboard(text);
    }
    toastSuccess(ToastCode::Success, tr("Create Extlink Success"));
    stateChanged(OT_Copy);
}

void FileListModel::fileOpen()
{
    notifyStatus(ToastCode::Success, tr("No Impliment."), ToastInfo);
}
