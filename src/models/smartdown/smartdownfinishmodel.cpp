/*
 * Reads the finished tasks in numbered pages and notes whether the device's list moved in between.
 * refershData empties the rows and rewinds m_pageNo to 0; fetchMore asks for the next page, and
 * onBtGetTaskList lets page 1 replace the rows and later pages add tasks not yet held. m_busy
 * keeps a second request from going out while one is pending.
 */
#include "smartdownfinishmodel.h"

#include "models/file/unheldentries.h"
#include "storages/zandorildevice.h"
#include "utils/utils.h"

namespace {

constexpr int kPageSize = 50;

} // namespace

SmartDownFinishModel::SmartDownFinishModel(QObject* parent)
    : SmartDownBaseModel({ FileIconRole, FileNameRole, FileSizeRole, StatusRole, SelectedRole }, parent)
{
}

QVariant SmartDownFinishModel::taskData(const SmartDownInfo& task, int role) const
{
    switch (role) {
    case FileDateRole:
        return Utils::dateTimeFormat(task.finishedTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    case ExceptionRole:
        return task.exception;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SmartDownFinishModel::roleNames() const
{
    QHash<int, QByteArray> names = SmartDownBaseModel::roleNames();
    names.insert(FileDateRole, "$FileDate");
    names.insert(ExceptionRole, "$Exception");
    return names;
}

bool SmartDownFinishModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void SmartDownFinishModel::fetchMore(const QModelIndex& parent)
{
    ZandorilDevice* zr = device();
    if (parent.isValid() || m_busy || !m_hasMore || !zr)
        return;
    m_busy = true;
    emit fileNumChanged();
    ++m_pageNo;
    // Later pages load while rows are already on screen, so only the first one shows loading.
    if (m_pageNo == 1)
        showLoading();
    zr->btGetTaskList(handle(), ListFinished, m_pageNo, kPageSize);
}

void SmartDownFinishModel::refershData()
{
    // The flag is set here and cleared when a list answer arrives, so several refreshes in a row
    // empty the list once.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
    m_selected.clear();
    // The paging state is rewound inside the reset, so a view that asks for rows as soon as the
    // reset ends starts at page 1.
    m_hasMore = true;
    m_busy = false;
    m_pageNo = 0;
    m_rows.clear();
    endResetModel();
    emitCounts();
}

void SmartDownFinishModel::onBtGetTaskList(ZR_HANDLE handle, BTGetTaskListResp dataRsp)
{
    if (!isMine(handle, "onBtGetTaskList"))
        return;
    cancelLading();
    if (dataRsp.Failed()) {
        failed(dataRsp);
        emit fileNumChanged();
        // The failed page is asked again by the next fetch; neither flag may
        // keep the list from asking.
        --m_pageNo;
        m_busy = false;
        m_resetting = false;
        return;
    }
    // With totalPages at 3, the answer to page 2 leaves this true and the answer to page 3 makes
    // it false.
    m_hasMore = m_pageNo < dataRsp.totalPages;
    // Free before the rows change: a view asks for the next page right then.
    m_busy = false;
    m_resetting = false;
    const bool first = m_pageNo <= 1;
    // Page 1 starts a new reading with no earlier count to compare. On a later page, a total of
    // 120 after 121 means the list changed between the two requests.
    if (first)
        m_listingMoved = false;
    else if (dataRsp.totalNum != m_total)
        m_listingMoved = true;
    m_total = dataRsp.totalNum;
    m_gathering.pageTaken();
    if (!dataRsp.list.isEmpty()) {
        if (first) {
            beginResetModel();
            m_rows = dataRsp.list;
            endResetModel();
        } else {
            // Each task once, whatever a page brings again.
            const QList<SmartDownInfo> fresh = unheldEntries(
                m_rows, dataRsp.list, [](const SmartDownInfo& task) { return task.downId; }, m_listingMoved);
            // With nothing fresh the last row would come before the first, a range beginInsertRows
            // does not accept. With 50 rows held and 48 fresh ones, rows 50 to 97 are inserted.
            if (!fresh.isEmpty()) {
                beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + fresh.size() - 1);
                m_rows.append(fresh);
                endInsertRows();
            }
        }
    }
    emptyCheck();
    emitCounts();
}

bool SmartDownFinishModel::gatherAgain()
{
    refershData();
    fetchMore(QModelIndex());
    // True when a page request is out, whether sent by the line above or by a view reacting to the
    // reset. Without a service it stays false.
    return m_busy;
}

void SmartDownFinishModel::allDelete(bool isDeleteFile)
{
    // No downId is named; the scope tells the device which tasks are meant.
    if (!m_rows.isEmpty())
        operate(OpDelete, ListFinished, QString(), isDeleteFile);
}

void SmartDownFinishModel::startIndex(int itemIndex)
{
    if (inList(itemIndex))
        operate(OpStart, OneTask, m_rows.at(itemIndex).downId, false);
}

void SmartDownFinishModel::deleteIndex(int itemIndex, bool isDel)
{
    if (isHeld())
        deleteTasks(chosenIds(), isDel);
    else if (inList(itemIndex))
        deleteTasks({ m_rows.at(itemIndex).downId }, isDel);
}
