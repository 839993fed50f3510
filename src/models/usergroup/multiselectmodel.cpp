/*
 * Keeps ticks as a set of row numbers and turns them into ids with records when a snapshot is
 * needed.
 */
#include "multiselectmodel.h"

#include <algorithm>

bool MultiSelectModel::isAll() const
{
    // An empty list does not count as all ticked, though 0 equals 0.
    const int rows = rowCount();
    return rows > 0 && m_selected.size() == rows;
}

QList<int> MultiSelectModel::selectedRows() const
{
    QList<int> rows = m_selected.values();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MultiSelectModel::toggle(int row)
{
    // remove returns false when the row was not ticked, which is when it must be added.
    if (!m_selected.remove(row))
        m_selected.insert(row);
}

void MultiSelectModel::emitSelection()
{
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

HeldSelection MultiSelectModel::selectionNow() const
{
    HeldSelection now;
    for (int row : selectedRows()) {
        const QVariant id = idOfRow(row);
        if (id.isValid())
            now.add(row, id, heldRecord(row));
    }
    return now;
}

void MultiSelectModel::selectRows(const QList<int>& rows)
{
    m_selected = QSet<int>(rows.cbegin(), rows.cend());
}
