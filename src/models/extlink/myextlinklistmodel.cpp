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
    case FileSizeRole:
        return link.userNickname;
    case FileTimeRole:
        return Utils::dateTimeFormat(link.createdDate, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileTypeRole:
        return 0;
    case FileThumbUrlRole:
        return QUrl(QStringLiteral("qrc:/compoments/base/Image/fileType/type_label@2x.png"));
    case SelectedRole:
        return m_selection.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MyExtlinkListModel::roleNames() const
{
    QHash<int, QByteArray> names = BaseModel::roleNames();
    names.insert(FileNameRole, "$FileName");
    names.insert(FileSizeRole, "$FileSize");
    names.insert(FileTimeRole, "$FileTime");
    names.insert(FileTypeRole, "$FileType");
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
    m_selection.clear();
    endResetModel();
}

void MyExtlinkListModel::setSelected(int row, bool on)
{
    if (row < 0 || row >= m_links.size())
        return;
    if (on)
        m_selection.insert(row);
    else
        m_selection.remove(row);
    emit dataChanged(index(row), index(row), {SelectedRole});
}
