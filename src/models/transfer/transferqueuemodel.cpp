#include "transferqueuemodel.h"

#include "manager/qvfinishmanager.h"

#include <QtCore/QSet>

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
    // The choice stays: page 1 chooses again, by id, what was chosen.
    m_cursor.restart();
    m_finishCount = 0;
    m_kept.reloading(rowCount());
    loadData();
}

void TransferQueueModel::pageDone(int received)
{
    dataCheck();
    m_cursor.done(received);
    emit loadNumChanged();
    // Read on while a task chosen before is not found again, "select all"
    // wants the rest, or fewer rows show than before the reload.
    if (m_cursor.more() && m_kept.readOn(rowCount()))
        loadData();
    else
        m_kept.settle();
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
    if (isAll()) {
        m_select.clear();
        m_kept.forgetAway();
    } else {
        // Every task, the rows not read yet too: they are read and chosen.
        for (int i = 0; i < rows; ++i)
            m_select.insert(i, rowFId(i));
        // Nothing shown yet: nothing to choose.
        if (m_cursor.more() && rowCount() > 0) {
            m_kept.chooseEverything();
            loadData();
        }
    }
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {SelectedRole});
    emitSelection();
}

void TransferQueueModel::singleSelect(int itemIndex)
{
    const int rows = rowCount();
    if (itemIndex < -1 || itemIndex >= rows)
        return;
    // A click replaces the choice, tasks kept through a reload included.
    const bool wasSelected = m_select.contains(itemIndex);
    m_select.clear();
    m_kept.forgetAway();
    if (itemIndex >= 0 && !wasSelected)
        m_select.insert(itemIndex, rowFId(itemIndex));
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

void TransferQueueModel::rowsReplaced(const HeldSelection& before)
{
    m_kept.replacing();
    selectAgain(before);
    if (m_kept.everything()) {
        for (int row = 0; row < rowCount(); ++row)
            m_select.insert(row, rowFId(row));
    }
    QSet<qlonglong> found;
    for (qint64 id : m_select)
        found.insert(id);
    m_kept.firstPage(before, found);
}

void TransferQueueModel::rowsAppended(int first, int last)
{
    bool chose = false;
    for (int row = first; row <= last; ++row) {
        const int id = rowFId(row);
        if (m_kept.claim(id) || m_kept.everything()) {
            m_select.insert(row, id);
            chose = true;
        }
    }
    if (chose)
        emit dataChanged(index(first), index(last), {SelectedRole});
}

void TransferQueueModel::taskGone(int fId)
{
    bool changed = m_kept.drop(fId);
    for (auto it = m_select.begin(); it != m_select.end();) {
        if (it.value() == fId) {
            const int row = it.key();
            it = m_select.erase(it);
            changed = true;
            if (row < rowCount())
                emit dataChanged(index(row), index(row), {SelectedRole});
        } else {
            ++it;
        }
    }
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
    now.items << m_kept.away().items;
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
