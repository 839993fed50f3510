#include "transferqueuemodel.h"

#include "manager/qvfinishmanager.h"

QObject* TransferQueueModel::zrfs() const
{
    return m_reader.data();
}

QVFinishManager* TransferQueueModel::reader() const
{
    return m_reader.data();
}

void TransferQueueModel::setZrfs(QObject* reader)
{
    m_reader = qobject_cast<QVFinishManager*>(reader);
    if (m_reader)
        bindReader(m_reader);
    emit zrfsChanged();
    if (m_reader && m_wanted)
        loadData();
}

QHash<int, QByteArray> TransferQueueModel::roleNames() const
{
    return {
        {FileTypeRole, "$FileType"}, {FileNameRole, "$FileName"}, {ReceiveSizeRole, "$ReceiveSize"},
        {WriteSizeRole, "$WriteSize"}, {FileSizeRole, "$FileSize"}, {StatusRole, "$Status"},
        {PValRole, "$PVal"}, {SpeedRole, "$Speed"}, {MsgRole, "$Msg"}, {SelectedRole, "$Selected"},
    };
}

bool TransferQueueModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cursor.more();
}

void TransferQueueModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        loadData();
}

void TransferQueueModel::loadData()
{
    // A view may ask before QML has bound the reader: it loads once bound.
    m_wanted = true;
    if (!m_reader || !m_cursor.begin())
        return;
    if (showsLoading())
        showLoading();
    requestPage(m_cursor.nextPage(), kPageSize);
    requestTotal();
    getTaskState();
}

void TransferQueueModel::resetData()
{
    // The old rows stay shown until page 1 replaces them. A reload asked while
    // one is under way follows a change the first read may predate (rows the
    // queue deleted meanwhile): that answer is dropped and page 1 asked again.
    m_cursor.restart();
    m_finishCount = 0;
    // The reload starts with nothing chosen; a question already open holds
    // its own snapshot, and a click meanwhile is kept by id (applyPage).
    m_select.clear();
    emitSelection();
    loadData();
}

void TransferQueueModel::pageDone(int received)
{
    dataCheck();
    m_cursor.done(received);
    emit loadNumChanged();
    emitSelection();
}

void TransferQueueModel::dataCheck()
{
    if (rowCount() > 0)
        setDefaultState(DS_Normal, QString());
    else
        setDefaultState(DS_Empty, [this] { return emptyText(); });
}

void TransferQueueModel::emitSelection()
{
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

void TransferQueueModel::rGetTotalNum(bool rs, int num)
{
    if (!rs)
        return;
    m_total = num;
    emit totalNumChanged();
}

void TransferQueueModel::setTaskState(int state)
{
    m_taskState = state;
    emit taskStateChanged();
}

// ---- selection --------------------------------------------------------------------

void TransferQueueModel::allSelect()
{
    const int rows = rowCount();
    if (m_select.size() < rows) {
        m_select.clear();
        for (int i = 0; i < rows; ++i)
            m_select.insert(i, rowFId(i));
    } else {
        m_select.clear();
    }
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {SelectedRole});
    emitSelection();
}

void TransferQueueModel::singleSelect(int itemIndex)
{
    const int rows = rowCount();
    if (itemIndex == -1) {
        m_select.clear();
    } else if (itemIndex < 0 || itemIndex >= rows) {
        return;
    } else if (m_select.contains(itemIndex)) {
        m_select.clear();
    } else {
        m_select.clear();
        m_select.insert(itemIndex, rowFId(itemIndex));
    }
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {SelectedRole});
    emitSelection();
}

void TransferQueueModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= rowCount())
        return;
    if (!m_select.remove(itemIndex))
        m_select.insert(itemIndex, rowFId(itemIndex));
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emitSelection();
}

void TransferQueueModel::selectionRowRemoved(int row)
{
    QMap<int, qint64> shifted;
    for (auto it = m_select.cbegin(); it != m_select.cend(); ++it) {
        if (it.key() < row)
            shifted.insert(it.key(), it.value());
        else if (it.key() > row)
            shifted.insert(it.key() - 1, it.value());
    }
    const bool changed = shifted.size() != m_select.size();
    m_select = shifted;
    if (changed)
        emitSelection();
}

HeldSelection TransferQueueModel::selectionNow() const
{
    HeldSelection now;
    for (auto it = m_select.cbegin(); it != m_select.cend(); ++it) {
        if (it.key() >= 0 && it.key() < rowCount())
            now.add(it.key(), qlonglong(it.value()), recordOfRow(it.key()));
    }
    return now;
}

QVariant TransferQueueModel::idOfRow(int row) const
{
    return row >= 0 && row < rowCount() ? QVariant(qlonglong(rowFId(row))) : QVariant();
}

void TransferQueueModel::selectRows(const QList<int>& rows)
{
    m_select.clear();
    for (int row : rows) {
        if (row >= 0 && row < rowCount())
            m_select.insert(row, rowFId(row));
    }
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
    emitSelection();
}
