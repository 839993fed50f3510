#include "transferlistmodel.h"

#include "manager/qvfinishmanager.h"

#include <algorithm>

TransferListModel::TransferListModel(QObject* parent)
    : BaseModel(parent)
{
    connect(&m_gathering, &AllGathering::fetchingChanged, this, &BaseModel::fetchingAllChanged);
}

QVFinishManager* TransferListModel::reader() const
{
    return m_reader.data();
}

void TransferListModel::setReader(QVFinishManager* reader)
{
    m_reader = reader;
}

void TransferListModel::loadIfWanted()
{
    if (m_reader && m_wanted)
        loadData();
}

bool TransferListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cursor.more();
}

void TransferListModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        loadData();
}

void TransferListModel::loadData()
{
    // A view may ask before QML has bound the reader: it loads once bound.
    m_wanted = true;
    if (!m_reader || !m_cursor.begin())
        return;
    if (showsLoading())
        showLoading();
    requestRows(m_cursor.firstPage() ? 0 : rowCount(), m_cursor.rowsAsked());
    requestCounts();
}

void TransferListModel::resetData()
{
    // Also while a reload is under way: its answer may predate what made this
    // one (rows deleted meanwhile) and is dropped. Every row shown is read
    // again in one request, so that none leaves the view to come back later.
    reloading();
    m_cursor.restart(rowCount());
    loadData();
}

void TransferListModel::pageDone(int received)
{
    m_cursor.done(received);
    if (!m_cursor.more())
        keepOnlyShown();
    dataCheck();
    emit loadNumChanged();
    // A row shown that is not chosen (a task queued since): "all" no longer holds.
    if (!fetchingAll())
        m_gathering.check();
    emitSelection();
}

void TransferListModel::rGetTotalNum(bool rs, int num)
{
    if (!rs)
        return;
    m_total = num;
    emit totalNumChanged();
    emit isAllChanged();
}

void TransferListModel::emitSelection()
{
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

void TransferListModel::selectionChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {selectedRole()});
    emitSelection();
}

// ---- the choice -------------------------------------------------------------------

bool TransferListModel::everyRowSelected() const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (!isSelected(row))
            return false;
    }
    return true;
}

bool TransferListModel::isAll() const
{
    // Every task there is: each row read chosen, none left unread that is
    // not, and no more in the list than are chosen.
    return !fetchingAll() && !m_chosen.isEmpty() && everyRowSelected() && m_chosen.size() >= m_total
        && (allChosen() || !m_cursor.more());
}

void TransferListModel::allSelect()
{
    // "All" was taken but the list has tasks it did not take (queued since):
    // the head box shows it, and its click takes them all anew.
    if (allChosen() && !fetchingAll() && !isAll())
        m_gathering.gathered(false);
    m_gathering.toggle();
}

void TransferListModel::gatherAll()
{
    m_goneWhileGathering.clear();
    if (!m_reader) {
        m_gathering.gathered(false);
        return;
    }
    m_allAsk.renew();
    requestAll(m_allAsk.value());
}

void TransferListModel::takeAll(bool rs, const HeldSelection& all)
{
    if (!rs) {
        // The rows read stay chosen; "all" does not hold.
        m_gathering.gathered(false);
        emitSelection();
        return;
    }
    m_chosen.clear();
    m_rank = 0;
    for (const HeldItem& item : all.items) {
        const qint64 id = item.id.toLongLong();
        if (!m_goneWhileGathering.contains(id))
            m_chosen.insert(id, Chosen{m_rank++, item.record});
    }
    m_goneWhileGathering.clear();
    m_gathering.gathered(true);
    m_gathering.check();
    selectionChanged();
}

void TransferListModel::endGathering()
{
    if (fetchingAll())
        m_gathering.gathered(false);
}

void TransferListModel::choose(int row)
{
    m_chosen.insert(rowFId(row), Chosen{m_rank++, recordOfRow(row)});
}

void TransferListModel::singleSelect(int itemIndex)
{
    const int rows = rowCount();
    if (itemIndex < -1 || itemIndex >= rows)
        return;
    endGathering();
    // A click replaces the choice, tasks not shown included.
    const bool wasSelected = itemIndex >= 0 && isSelected(itemIndex);
    m_chosen.clear();
    if (itemIndex >= 0 && !wasSelected)
        choose(itemIndex);
    m_gathering.check();
    selectionChanged();
}

void TransferListModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= rowCount())
        return;
    endGathering();
    if (!m_chosen.remove(rowFId(itemIndex)))
        choose(itemIndex);
    m_gathering.check();
    emit dataChanged(index(itemIndex), index(itemIndex), {selectedRole()});
    emitSelection();
}

void TransferListModel::selectRows(const QList<int>& rows)
{
    m_chosen.clear();
    for (int row : rows) {
        if (row >= 0 && row < rowCount())
            choose(row);
    }
    selectionChanged();
}

void TransferListModel::taskGone(int fId)
{
    if (fetchingAll())
        m_goneWhileGathering.insert(fId);
    if (!m_chosen.remove(fId))
        return;
    for (int row = 0; row < rowCount(); ++row) {
        if (rowFId(row) == fId)
            emit dataChanged(index(row), index(row), {selectedRole()});
    }
    emitSelection();
}

void TransferListModel::shownRowGone()
{
    if (!m_cursor.loading() || m_cursor.firstPage())
        return;
    m_cursor.askAgain();
    loadData();
}

void TransferListModel::unchoose(const QList<int>& ids)
{
    for (int id : ids) {
        if (fetchingAll())
            m_goneWhileGathering.insert(id);
        m_chosen.remove(id);
    }
    selectionChanged();
}

void TransferListModel::chooseNone()
{
    if (allChosen())
        cancelAll();
    else
        selectRows({});
}

void TransferListModel::keepOnlyShown()
{
    if (m_chosen.isEmpty() || fetchingAll())
        return;
    QSet<qint64> shown;
    for (int row = 0; row < rowCount(); ++row)
        shown.insert(rowFId(row));
    for (auto it = m_chosen.begin(); it != m_chosen.end();) {
        if (shown.contains(it.key()))
            ++it;
        else
            it = m_chosen.erase(it);
    }
}

HeldSelection TransferListModel::selectionNow() const
{
    // The rows shown in their order, each with its record as it is now; then
    // the tasks chosen that are not read yet, in the order they were chosen.
    HeldSelection now;
    QSet<qint64> shown;
    for (int row = 0; row < rowCount(); ++row) {
        const qint64 id = rowFId(row);
        if (m_chosen.contains(id) && !shown.contains(id)) {
            shown.insert(id);
            now.add(row, qlonglong(id), recordOfRow(row));
        }
    }
    QList<QPair<qint64, qint64>> away; // rank, id
    for (auto it = m_chosen.cbegin(); it != m_chosen.cend(); ++it) {
        if (!shown.contains(it.key()))
            away.append({it.value().rank, it.key()});
    }
    std::sort(away.begin(), away.end());
    for (const auto& a : away)
        now.add(-1, qlonglong(a.second), m_chosen.value(a.second).record);
    return now;
}

QVariant TransferListModel::idOfRow(int row) const
{
    return row >= 0 && row < rowCount() ? QVariant(qlonglong(rowFId(row))) : QVariant();
}
