/*
 * Shows failed copy tasks as a paged list and sends retry or delete commands for them. resetData
 * starts the reading, since m_hasMore is false until then; loadData asks for one page at a time,
 * and onCopyFileFailLists replaces the rows with page 1 or appends a later page. m_selected maps
 * row numbers to task ids, so it has to be cleared or rebuilt whenever rows move. Retry and delete
 * share one answer slot, which removes the tasks by id and may read the list again from page 1.
 */
#include "copyfailmodel.h"

#include "models/file/unheldentries.h"
#include "storages/zandorildevice.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"
#include "utils/utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

constexpr int kPageSize = 50;
// A list this short that misses tasks on later pages is read again.
constexpr int kRefillBelow = 30;
// The action a failed task was, as the copy commands name it.
const char* const kCopyAction = "Copy To";

} // namespace

CopyFailModel::CopyFailModel(QObject* parent)
    : BaseModel(parent)
{
    // isAll is answered by m_gathering, so a change of its fetching state is passed on twice: as
    // the base class's signal and, through that, as isAllChanged.
    connect(&m_gathering, &AllGathering::fetchingChanged, this, &BaseModel::fetchingAllChanged);
    connect(this, &BaseModel::fetchingAllChanged, this, &CopyFailModel::isAllChanged);
}

ZandorilDevice* CopyFailModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int CopyFailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

// Group targets are named by groupName, the others by the parent folder's name. Type 2 with the
// parent "Films" gives the SMB label, the colon and "Films"; type 6 ignores the parent's name. An
// unlisted type gives an empty text.
QString CopyFailModel::targetText(const CopyFileInfo& task)
{
    QString label;
    QString target = task.getParentFileName();
    switch (task.type) {
    case 1: case 3: case 4: case 8: case 10:
        label = tr("Copy to person");
        break;
    case 2:
        label = tr("Copy to SMB");
        break;
    case 5:
        label = tr("Copy to peripheral");
        break;
    case 6: case 7: case 9: case 11:
        label = tr("Copy to group");
        target = task.groupName;
        break;
    default:
        return QString();
    }
    // The colon is the language's own: full-width in Chinese only.
    return tr("%1：%2").arg(label, target);
}

QString CopyFailModel::errorText(int failcode)
{
    switch (failcode) {
    case 2014: return tr("Capacity is full");
    case 2012: return tr("Source is not exit");
    case 6004: return tr("Group is not exit");
    case 2001: case 2002: return tr("Without permission");
    case 2201: return tr("Unauthorized operation");
    case 404: return tr("File does not exist");
    case 20203: return tr("Space by remove");
    case 20204: return tr("Peripheral by remove");
    case 20205: return tr("Folder by remove");
    // A code without words of ours: that the copy failed, and the code.
    default:
        // The action is looked up in the translation context "CommandAction"; tr() would search
        // this class's own context instead.
        return ToastText::ofFailure(failcode, QString(), ToastText::Answerer::Device,
                                    QCoreApplication::translate("CommandAction", kCopyAction));
    }
}

QVariant CopyFailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const CopyFileInfo& task = m_rows.at(index.row());
    switch (role) {
    // Only the last extension counts: "a.tar.gz" is typed by "gz".
    case FileTypeRole:
        return int(Utils::getMediaType(QFileInfo(task.name).suffix()));
    case FileNameRole:
        return task.name;
    case FileInfoRole:
        return targetText(task);
    case FileNumRole:
        return task.num;
    case ErrorMsgRole:
        return errorText(task.failcode);
    case SelectedRole:
        return m_selected.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> CopyFailModel::roleNames() const
{
    return {
        { FileTypeRole, "$FileType" },
        { FileNameRole, "$FileName" },
        { FileInfoRole, "$FileInfo" },
        { FileNumRole, "$FileNum" },
        { ErrorMsgRole, "$ErrorMsg" },
        { SelectedRole, "$Selected" },
    };
}

void CopyFailModel::setZr(QObject* zr)
{
    m_zr = zr;
    emit zrChanged();
    ZandorilDevice* service = device();
    // Setting the same service again must not connect a second time, or each answer would run its
    // slot twice.
    if (m_bound || !service)
        return;
    connect(service, &ZandorilDevice::rCopyFileFailLists, this, &CopyFailModel::onCopyFileFailLists);
    connect(service, &ZandorilDevice::rRetryCopyTask, this, &CopyFailModel::onRetryCopyTask);
    // Delete shares the retry slot: both answers carry the tasks that were sent, and on success
    // both take them out of the list.
    connect(service, &ZandorilDevice::rDeleteCopyFailLists, this, &CopyFailModel::onRetryCopyTask);
    m_bound = true;
}

bool CopyFailModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void CopyFailModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid() && m_hasMore)
        loadData();
}

void CopyFailModel::loadData()
{
    ZandorilDevice* zr = device();
    if (m_busy || !zr)
        return;
    // Set before the request goes out. The answer clears it, so setting it after the call could
    // leave the model busy if the answer came back within the call.
    m_busy = true;
    if (m_rows.isEmpty())
        showLoading();
    zr->copyFileFailLists(handle(), m_pageNo, kPageSize);
}

void CopyFailModel::resetData()
{
    // One reset at a time: the flag holds until a page answer, good or failed, clears it.
    if (m_resetting)
        return;
    m_resetting = true;
    m_selected.clear();
    emit isAllChanged();
    emit isCheckChanged();
    beginResetModel();
    // Paging state is put back inside the reset because a view may fetch as soon as endResetModel
    // signals. The loadData below then finds m_busy set and returns, so page 1 is asked once.
    m_hasMore = true;
    m_busy = false;
    m_pageNo = 1;
    m_rows.clear();
    endResetModel();
    loadData();
}

void CopyFailModel::onCopyFileFailLists(ZR_HANDLE handle, CopyFileFailListsResp respData)
{
    if (!isMine(handle, "onCopyFileFailLists"))
        return;
    cancelLading();
    if (respData.Failed()) {
        const QString message = QString::fromStdString(respData.message);
        // Neither flag may outlive a failed page, or the list never asks again.
        m_busy = false;
        m_resetting = false;
        if (m_rows.isEmpty())
            setDefaultState(DS_Error, message);
        // A page "select all" asked for: its words say so, and what is selected.
        else if (!m_gathering.failed(message))
            notifyStatus(respData.code, message, ToastError);
        return;
    }
    // Paging moves on before the rows change: a view asks for the next page right then.
    const bool append = m_pageNo > 1;
    // With totalPages 3, the answers to pages 1 and 2 move m_pageNo on to 2 and 3. For page 3 the
    // test 3 < 3 fails, so paging ends and m_pageNo stays 3. The append flag is taken first
    // because m_pageNo names the answered page only until the increment.
    m_hasMore = m_pageNo < respData.totalPages;
    if (m_hasMore)
        ++m_pageNo;
    m_busy = false;
    m_resetting = false;
    m_gathering.pageTaken();
    if (append) {
        // Each task once, whatever a page brings again.
        const QList<CopyFileInfo> fresh = unheldEntries(
            m_rows, respData.list, [](const CopyFileInfo& task) { return task.curOperId; }, m_listingMoved);
        // A count that differs from the previous answer's means the device's list changed between
        // two pages. The comparison needs the old m_fileNum, which is overwritten further down,
        // and the mark stays until the next first page.
        if (respData.fileNum != m_fileNum)
            m_listingMoved = true;
        // With 50 rows held and 20 new ones the inserted range is 50 to 69. With none it would be
        // 50 to 49, which is no valid range for beginInsertRows.
        if (!fresh.isEmpty()) {
            beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + fresh.size() - 1);
            m_rows.append(fresh);
            endInsertRows();
        }
    } else {
        // A first page starts the listing afresh, so earlier signs of movement no longer count and
        // selected row numbers no longer fit.
        m_listingMoved = false;
        beginResetModel();
        m_rows = respData.list;
        m_selected.clear();
        endResetModel();
    }
    m_fileNum = respData.fileNum;
    emit fileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

void CopyFailModel::selectionChanged(int first, int last)
{
    // Goes before the signals, because isAll is read from m_gathering when they arrive. Callers
    // with an empty list pass 0 and -1, which skips dataChanged but still announces both
    // properties.
    m_gathering.check();
    if (last >= first)
        emit dataChanged(index(first), index(last), { SelectedRole });
    emit isAllChanged();
    emit isCheckChanged();
}

void CopyFailModel::allSelect()
{
    m_gathering.toggle();
}

// True when page 1 is on its way, false when resetData could not ask for it, for instance without
// a device.
bool CopyFailModel::gatherAgain()
{
    resetData();
    return m_busy;
}

HeldSelection CopyFailModel::selectionNow() const
{
    HeldSelection now;
    for (auto it = m_selected.cbegin(); it != m_selected.cend(); ++it) {
        // Row numbers beyond the current rows are left out, so the result names only tasks the
        // list shows.
        if (it.key() >= 0 && it.key() < m_rows.size())
            now.add(it.key(), qlonglong(it.value()));
    }
    return now;
}

QMap<int, qint64> CopyFailModel::chosenTasks() const
{
    QMap<int, qint64> tasks;
    // Keys are running numbers, not rows: chosen ids 71 and 85 become {0: 71, 1: 85}. removeTasks
    // needs only the values when the answer brings the map back.
    for (const HeldItem& item : chosen().items)
        tasks.insert(tasks.size(), item.id.toLongLong());
    return tasks;
}

QVariant CopyFailModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant(qlonglong(m_rows.at(row).curOperId)) : QVariant();
}

void CopyFailModel::selectRows(const QList<int>& rows)
{
    m_selected.clear();
    for (int row : rows) {
        if (row >= 0 && row < m_rows.size())
            m_selected.insert(row, m_rows.at(row).curOperId);
    }
    // All rows are announced, since the replaced selection may have covered any of them.
    selectionChanged(0, m_rows.size() - 1);
}

void CopyFailModel::clearSelect()
{
    m_selected.clear();
    if (!m_rows.isEmpty())
        selectionChanged(0, m_rows.size() - 1);
}

void CopyFailModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    if (m_selected.contains(itemIndex))
        m_selected.remove(itemIndex);
    else
        m_selected.insert(itemIndex, m_rows.at(itemIndex).curOperId);
    selectionChanged(itemIndex, itemIndex);
}

void CopyFailModel::send(bool retry, const QMap<int, qint64>& tasks)
{
    ZandorilDevice* zr = device();
    // Leaves before showLoading: without a request no answer would come to end the loading.
    if (tasks.isEmpty() || !zr)
        return;
    showLoading();
    if (retry)
        zr->retryCopyTask(handle(), tasks);
    else
        zr->deleteCopyFailLists(handle(), tasks);
}

void CopyFailModel::singleTry(int itemIndex)
{
    if (itemIndex >= 0 && itemIndex < m_rows.size())
        send(true, { { itemIndex, m_rows.at(itemIndex).curOperId } });
}

void CopyFailModel::singleDel(int itemIndex)
{
    if (itemIndex >= 0 && itemIndex < m_rows.size())
        send(false, { { itemIndex, m_rows.at(itemIndex).curOperId } });
}

void CopyFailModel::batchTry()
{
    if (!waitsForAll())
        send(true, chosenTasks());
}

void CopyFailModel::batchDel()
{
    if (!waitsForAll())
        send(false, chosenTasks());
}

// The rows that still show the named tasks, by task id: the list may have
// been read again since the request, so its row numbers mean nothing now.
void CopyFailModel::removeTasks(const QList<qint64>& ids)
{
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (ids.contains(m_rows.at(row).curOperId))
            rows.append(row);
    }
    // The reverse iterators sort in descending order, so each removal leaves the rows still to go
    // in place. For rows 2 and 5, removing 2 first would move the other task to row 4.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) {
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
}

void CopyFailModel::onRetryCopyTask(ZR_HANDLE handle, APIBase respData, QMap<int, qint64> selectItems)
{
    if (!isMine(handle, "onRetryCopyTask"))
        return;
    cancelLading();
    if (respData.Failed()) {
        notifyStatus(respData.code, QString::fromStdString(respData.message), ToastError);
        return;
    }
    if (selectItems.isEmpty())
        return;
    removeTasks(selectItems.values());
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Data"); });
    else
        setDefaultState(DS_Normal, QString());
    // Row numbers moved: a selection by row would name other tasks now.
    m_selected.clear();
    selectionChanged(0, m_rows.size() - 1);
    // Lowers the device's count by the tasks sent, until the next page answer brings the real one.
    m_fileNum -= selectItems.size();
    emit fileNumChanged();
    // With 120 tasks, 50 held and 25 retried, 95 remain against 25 rows, so the list is read
    // again. Had 10 been retried, the 40 rows left would be enough.
    if (m_fileNum != m_rows.size() && m_rows.size() <= kRefillBelow)
        resetData();
}
