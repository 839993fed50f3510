/*
 * Reads the downloads in progress with a single request for page 1 and swaps all rows on each
 * answer. loadData asks; onBtGetTaskList carries the selection over the swap and works out
 * taskState from the rows. refershData drops the selection first, then loads. Start, pause and
 * delete go through operate, and a successful answer to them makes the base class call
 * refershData.
 */
#include "smartdownmodel.h"

#include "storages/zandorildevice.h"
#include "utils/utils.h"

namespace {

constexpr int kPageSize = 50;

} // namespace

SmartDownModel::SmartDownModel(QObject* parent)
    : SmartDownBaseModel({ FileIconRole, FileNameRole, FileSizeRole, StatusRole, SelectedRole }, parent)
{
}

QVariant SmartDownModel::taskData(const SmartDownInfo& task, int role) const
{
    switch (role) {
    case ReceiveSizeRole:
        return Utils::fileSizeFormat(task.recvSize);
    case PValRole:
        // A progress of 45 is served as 0.45.
        return task.progress / 100.0;
    case SpeedRole:
        return Utils::fileSizeFormat(task.speed) + QStringLiteral("/s");
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SmartDownModel::roleNames() const
{
    QHash<int, QByteArray> names = SmartDownBaseModel::roleNames();
    names.insert(ReceiveSizeRole, "$ReceiveSize");
    names.insert(PValRole, "$PVal");
    names.insert(SpeedRole, "$Speed");
    return names;
}

void SmartDownModel::loadData()
{
    ZandorilDevice* zr = device();
    emit fileNumChanged();
    if (!zr)
        return;
    // Loading shows only while there are no rows, so the repeated reads of a filled list do not
    // cover it.
    if (m_rows.isEmpty())
        showLoading();
    zr->btGetTaskList(handle(), ListInProgress, 1, kPageSize);
}

void SmartDownModel::refershData()
{
    // Cleared before the read, so the answer has no selection to carry over unless a row is picked
    // meanwhile.
    m_selected.clear();
    emitCounts();
    loadData();
}

void SmartDownModel::onBtGetTaskList(ZR_HANDLE handle, BTGetTaskListResp dataRsp)
{
    if (!isMine(handle, "onBtGetTaskList"))
        return;
    cancelLading();
    if (dataRsp.Success()) {
        // The list is read every ten seconds: the tasks chosen stay chosen,
        // found by downId on the new rows, never by the rows they had.
        const HeldSelection before = selectionNow();
        beginResetModel();
        // The keys are row numbers of the old list and could mark other tasks in the new one.
        m_selected.clear();
        m_rows = dataRsp.list;
        endResetModel();
        selectAgain(before);
        emptyCheck();
        emitCounts();
    } else {
        failed(dataRsp);
        emit fileNumChanged();
    }
    // Runs after a failure too; the state then comes from the rows still held.
    updateTaskState();
}

void SmartDownModel::updateTaskState()
{
    int paused = 0;
    for (const SmartDownInfo& task : qAsConst(m_rows))
        paused += task.status == kPaused ? 1 : 0;
    const int others = m_rows.size() - paused;
    // Two paused tasks out of five give SomePaused, five out of five AllPaused. An empty list has
    // 0 of both and gives NonePaused.
    m_taskState = paused > 0 && others > 0 ? SomePaused : paused > 0 ? AllPaused : NonePaused;
    emit taskStateChanged();
}

void SmartDownModel::allStart()
{
    if (!m_rows.isEmpty())
        operate(OpStart, AllTasks, QString(), false);
}

void SmartDownModel::allPause()
{
    if (!m_rows.isEmpty())
        operate(OpPause, AllTasks, QString(), false);
}

void SmartDownModel::allDelete(bool isDeleteFile)
{
    // The scope is 3 here, not the 2 that allStart and allPause send: together with OpDelete, 2 is
    // what the finished list sends to delete its own tasks.
    if (!m_rows.isEmpty())
        operate(OpDelete, AllInProgress, QString(), isDeleteFile);
}

void SmartDownModel::deleteTask(int itemIndex, bool isDel)
{
    if (!isHeld()) {
        if (inList(itemIndex))
            operate(OpDelete, OneTask, m_rows.at(itemIndex).downId, isDel);
        return;
    }
    // Each task gets its own command and so its own answer; every one that succeeds reads the list
    // again.
    for (const QString& downId : chosenIds())
        operate(OpDelete, OneTask, downId, isDel);
}

void SmartDownModel::startTask(int itemIndex)
{
    if (inList(itemIndex))
        operate(OpStart, OneTask, m_rows.at(itemIndex).downId, false);
}

void SmartDownModel::pauseTask(int itemIndex)
{
    if (inList(itemIndex))
        operate(OpPause, OneTask, m_rows.at(itemIndex).downId, false);
}
