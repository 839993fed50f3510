/*
 * Tallies a model's rows on demand. The const getters go through count(), which scans the list
 * when the tally is down and returns at once while it stands, hence the mutable fields. The
 * constructor ties the tally to the model's signals: rowsInserted may extend it, the others drop
 * it. The list is held by reference, so it must live as long as the model.
 */
#include "rowtally.h"

#include <QtCore/QAbstractItemModel>

RowTally::RowTally(QAbstractItemModel* model, const QList<ZrFileInfo>& rows, int selectedRole)
    : QObject(model)
    , m_rows(rows)
{
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { appended(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this, selectedRole](const QModelIndex&, const QModelIndex&, const QVector<int>& roles) {
                // An empty role list means that all roles may have changed, so it drops the counts
                // too.
                if (roles.size() != 1 || roles.first() != selectedRole)
                    forget();
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowTally::forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, &RowTally::forget);
    connect(model, &QAbstractItemModel::modelReset, this, &RowTally::forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RowTally::forget);
}

int RowTally::notFiles() const
{
    count();
    return m_notFiles;
}

int RowTally::unloved() const
{
    count();
    return m_unloved;
}

const QSet<qint64>& RowTally::ids() const
{
    count();
    return m_ids;
}

void RowTally::count() const
{
    if (m_counted)
        return;
    m_notFiles = m_unloved = 0;
    m_ids.clear();
    m_ids.reserve(m_rows.size());
    for (const ZrFileInfo& row : m_rows)
        add(row);
    m_rowsCounted = m_rows.size();
    m_counted = true;
}

void RowTally::add(const ZrFileInfo& row) const
{
    if (!row.isFile || row.isSamba)
        ++m_notFiles;
    if (row.isCollect == 0)
        ++m_unloved;
    if (keyedById(row))
        m_ids.insert(row.id);
}

void RowTally::appended(int first, int last)
{
    // Rows put in anywhere but after the rows counted: counted anew.
    if (!m_counted || first != m_rowsCounted || last != m_rows.size() - 1)
        return forget();
    // With 50 rows counted and rows 50 to 99 put in, first is 50 and last is 99, so only those 50
    // are read.
    for (int row = first; row <= last; ++row)
        add(m_rows.at(row));
    m_rowsCounted = m_rows.size();
}
