/*
 * Presents share links through the file-list roles, so a view built for files can show them.
 * setLinks swaps the rows in one reset; data and roleNames answer for them. The selection is held
 * by row number in m_selectedItems, while selectionNow and idOfRow turn rows into link ids.
 */
#include "myextlinklistmodel.h"

#include "utils/utils.h"

#include <QtCore/QUrl>

int MyExtlinkListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_links.size();
}

QVariant MyExtlinkListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_links.size())
        return QVariant();
    const Extlink& link = m_links.at(index.row());
    switch (role) {
    case FileNameRole:
        return link.title;
    // The size role carries text here, so a delegate must not treat it as a number.
    case FileSizeRole:
        return link.userNickname;
    case FileTimeRole:
        return Utils::dateTimeFormat(link.createdDate, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileMediaTypeRole:
        return 0;
    case FileThumbUrlRole:
        return QUrl(QStringLiteral("qrc:/compoments/base/Image/fileType/type_label@2x.png"));
    case SelectedRole:
        return m_selectedItems.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MyExtlinkListModel::roleNames() const
{
    // Qt's own role names stay; the folder list's are replaced by these.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FileNameRole, "$FileName");
    names.insert(FileSizeRole, "$FileSize");
    names.insert(FileTimeRole, "$FileTime");
    names.insert(FileMediaTypeRole, "$FileType");
    names.insert(FileThumbUrlRole, "$FileThumbUrl");
    names.insert(FileIsLoveRole, "$FileIsLove");
    names.insert(FileIsShareRole, "$FileIsShare");
    names.insert(FileIsLabelRole, "$FileIsLabel");
    names.insert(SelectedRole, "$Selected");
    return names;
}

void MyExtlinkListModel::setLinks(const QList<Extlink>& links)
{
    beginResetModel();
    m_links = links;
    // Keys are row numbers and would tick unrelated links in the new list, so they go before
    // endResetModel lets views read again.
    m_selectedItems.clear();
    endResetModel();
}

HeldSelection MyExtlinkListModel::selectionNow() const
{
    HeldSelection now;
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        // A key past the end is skipped: with 3 links, key 3 fails the test and at() is not
        // reached.
        if (it.key() >= 0 && it.key() < m_links.size())
            now.add(it.key(), qlonglong(m_links.at(it.key()).fileId), QVariant::fromValue(m_links.at(it.key())));
    }
    return now;
}

QVariant MyExtlinkListModel::idOfRow(int row) const
{
    // Same qlonglong form as in selectionNow, so both give equal ids for one link.
    return row >= 0 && row < m_links.size() ? QVariant(qlonglong(m_links.at(row).fileId)) : QVariant();
}

QVariantMap MyExtlinkListModel::heldRecordMap(const QVariant& record) const
{
    return record.userType() == qMetaTypeId<Extlink>() ? record.value<Extlink>().toJsonValue() : QVariantMap();
}
