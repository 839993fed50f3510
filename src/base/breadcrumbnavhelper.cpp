/*
 * Keeps a flat list model of crumbs in step with a page's view stack. Rows are added and removed
 * at the end of the trail, and going back emits pushIndex with the depth to return to. While
 * m_isSearch is set, m_searchIndex is the row of the search crumb; going back past that row ends
 * search mode.
 */
#include "breadcrumbnavhelper.h"

#include "utils/logcategories.h"

#include <QtCore/QDebug>

BreadcrumbNavHelper::BreadcrumbNavHelper(QObject* parent) : QAbstractListModel(parent) {}

int BreadcrumbNavHelper::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_trail.size();
}

QVariant BreadcrumbNavHelper::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_trail.size())
        return QVariant();
    const CrumbPath& crumb = m_trail.at(index.row());
    switch (role) {
    case NavNameRole:
        return crumb.getDisplayName();
    case NavIsSearchRole:
        return crumb.isSearch;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BreadcrumbNavHelper::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(NavNameRole, "$NavName");
    roles.insert(NavIsSearchRole, "$NavIsSearch");
    return roles;
}

void BreadcrumbNavHelper::append(const QString& name, bool isSearch)
{
    const int row = m_trail.size();
    beginInsertRows(QModelIndex(), row, row);
    m_trail.append(CrumbPath(name, isSearch));
    endInsertRows();
    emit countChanged();
}

void BreadcrumbNavHelper::search(const QString& keyword)
{
    // A second search reuses the crumb: folders opened from the results are dropped and the row
    // gets the new keyword, so no row is added.
    if (m_isSearch) {
        qCDebug(lcUi) << "BreadcrumbNavHelper::search -------34------count:" << m_searchIndex;
        // Stopping at the search row itself leaves search mode on; nothing happens if that crumb
        // is already last.
        popIndex(m_searchIndex);
        if (m_searchIndex >= 0 && m_searchIndex < m_trail.size()) {
            m_trail[m_searchIndex].name = keyword;
            const QModelIndex idx = index(m_searchIndex);
            emit dataChanged(idx, idx, {NavNameRole});
        }
        emit searchData(keyword, true);
        return;
    }
    qCDebug(lcUi) << "BreadcrumbNavHelper::search -------------count:" << count() - 1;
    append(keyword, true);
    qCDebug(lcUi) << "BreadcrumbNavHelper::search -------------count:" << count() - 1;
    setSearchMode(true, count() - 1);
    emit searchData(keyword, false);
}

// Cuts the trail back to index and tells the page to follow: with 4 crumbs, popIndex(1) removes
// rows 3 and 2, then emits pushIndex(1). The last row or anything beyond it changes nothing and
// emits nothing.
void BreadcrumbNavHelper::popIndex(int index)
{
    // A negative index would otherwise empty the trail, root included.
    if (index < 0 || index >= count() - 1)
        return;
    while (count() - 1 > index)
        removeLast();
    if (m_isSearch && m_searchIndex > index)
        setSearchMode(false, 0);
    emit pushIndex(index);
    emit countChanged();
}

void BreadcrumbNavHelper::pop()
{
    if (count() <= 1)
        return;
    removeLast();
    const int n = count() - 1;
    if (m_isSearch && m_searchIndex > n)
        setSearchMode(false, 0);
    emit pushIndex(n);
    emit countChanged();
}

void BreadcrumbNavHelper::endSearch()
{
    // One below the search row, so that popIndex() removes the search crumb too and thereby clears
    // search mode.
    if (m_isSearch)
        popIndex(m_searchIndex - 1);
}

void BreadcrumbNavHelper::renameRoot(const QString& name)
{
    if (m_trail.isEmpty())
        return;
    m_trail[0].name = name;
    emit dataChanged(index(0), index(m_trail.size() - 1), {NavNameRole});
}

// Emits no countChanged, so callers emit it once after their last removal. The trail must not be
// empty.
void BreadcrumbNavHelper::removeLast()
{
    const int row = m_trail.size() - 1;
    beginRemoveRows(QModelIndex(), row, row);
    m_trail.removeLast();
    endRemoveRows();
}

void BreadcrumbNavHelper::setSearchMode(bool on, int index)
{
    m_isSearch = on;
    m_searchIndex = index;
    emit isSearchChanged();
}
