#include "usergroupdetailmodel.h"

#include "models/user/scriptobject.h"
#include "models/usergroup/usergrouplistmodel.h"
#include "utils/utils.h"

#include <QtQml/QQmlEngine>

namespace {
const char* const kJoinTimeFormat = "yyyy-MM-dd hh:mm";
}

UserGroupDetailModel::UserGroupDetailModel(QObject* parent)
    : MultiSelectModel(parent)
{
}

int UserGroupDetailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant UserGroupDetailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const DeviceUserInfo& u = m_rows.at(index.row());
    switch (role) {
    case UserHeadRole:
        return u.headImg;
    case UserNameRole:
        return u.markName;
    case JoinTimeRole:
        return Utils::dateTimeFormat(u.createTime, QLatin1String(kJoinTimeFormat));
    case DataTypeRole:
        return index.row() == 0 ? 1 : 0;
    case SelectedRole:
        return isSelected(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> UserGroupDetailModel::roleNames() const
{
    return {{UserHeadRole, "$UserHead"}, {UserNameRole, "$UserName"}, {JoinTimeRole, "$JoinTime"},
            {DataTypeRole, "$DataType"}, {SelectedRole, "$Selected"}};
}

QObject* UserGroupDetailModel::userGroup() const
{
    return m_group.data();
}

void UserGroupDetailModel::setUserGroup(QObject* group)
{
    auto* model = qobject_cast<UserGroupListModel*>(group);
    if (!model || model == m_group)
        return;
    if (m_group)
        disconnect(m_group, nullptr, this, nullptr);
    m_group = model;
    connect(model, &UserGroupListModel::selectDataChange, this, &UserGroupDetailModel::onDataChange);
    emit userGroupChanged();
}

void UserGroupDetailModel::onDataChange()
{
    loadData();
}

void UserGroupDetailModel::loadData()
{
    const QList<DeviceUserInfo> members = m_group ? m_group->getSelectData() : QList<DeviceUserInfo>();
    beginResetModel();
    clearSelection();
    m_rows.clear();
    if (!members.isEmpty())
        m_rows << DeviceUserInfo() << members;
    endResetModel();
    emitSelection();
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Group"); });
    else
        setDefaultState(DS_Normal, QString());
}

void UserGroupDetailModel::multiSelect(int itemIndex)
{
    if (itemIndex >= m_rows.size())
        return;
    if (itemIndex < 1) {
        QStringList ids;
        for (const DeviceUserInfo& u : qAsConst(m_rows))
            ids << u.accessId;
        emit showUserAlert(scriptArray(this, ids));
        return;
    }
    toggle(itemIndex);
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emitSelection();
}

void UserGroupDetailModel::setSelect(int itemIndex)
{
    if (!isMember(itemIndex))
        return;
    select(itemIndex);
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emitSelection();
}

void UserGroupDetailModel::renameUser(QString newName)
{
    const QList<int> rows = selectedRows();
    if (!m_group || rows.isEmpty() || !isMember(rows.first()))
        return;
    m_group->renameUser(newName, m_rows.at(rows.first()).accessId);
}

void UserGroupDetailModel::deleteUser()
{
    QList<int> positions;
    for (int row : selectedRows()) {
        if (isMember(row))
            positions << row - 1;
    }
    if (m_group && !positions.isEmpty())
        m_group->deleteUsers(positions);
}

void UserGroupDetailModel::addUser(QJSValue userData)
{
    const QStringList accessIds = textsOf(userData.property(QStringLiteral("userIds")));
    if (m_group && !accessIds.isEmpty())
        m_group->addUsers(accessIds);
}

QString UserGroupDetailModel::getCruUserName() const
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !isMember(rows.first()))
        return QString();
    return m_rows.at(rows.first()).markName;
}
