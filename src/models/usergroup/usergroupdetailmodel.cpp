/*
 * Shows the members of the group selected in a group list model and passes changes to them back to
 * that model. Its selectDataChange signal triggers loadData, which copies the group's members
 * behind a blank first row. Renames, removals and additions go out through the group list; when
 * one succeeds, that list reloads and signals again, which brings the new members here. Row 0 is
 * never a member, so member code works on rows from 1 up.
 */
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
        // 1 marks the blank first row, 0 a member.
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
    // Setting the same list again does nothing, so its signal is not connected twice; null is
    // ignored too and the old list stays.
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
    const UserGroupInfo group = m_group ? m_group->selectedGroup() : UserGroupInfo();
    // The same group reloaded (after a member change, a page of groups) keeps
    // its members ticked; another group's members are not the ones ticked.
    const HeldSelection before = group.gId == m_gId ? selectionNow() : HeldSelection();
    // The snapshot above is taken while m_rows and m_gId still describe the old rows; both then
    // change inside one reset.
    beginResetModel();
    m_gId = group.gId;
    m_rows.clear();
    // A group of 2 members gives 3 rows; one without members gives none, not even the blank first
    // row.
    if (!group.members.isEmpty())
        m_rows << DeviceUserInfo() << group.members;
    selectAgain(before);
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
    // Anything below 1 raises the alert instead of ticking, since members start at row 1.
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
    // Unlike multiSelect this only adds the tick, so a second call on the same row leaves it
    // ticked.
    select(itemIndex);
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emitSelection();
}

void UserGroupDetailModel::renameUser(QString newName)
{
    const HeldSelection picked = chosen();
    if (picked.isEmpty()) {
        notifyNothingSelected();
        return;
    }
    // Of several picked members only the first is renamed.
    if (m_group)
        m_group->renameUser(newName, picked.items.first().id.toString());
}

void UserGroupDetailModel::deleteUser()
{
    const HeldSelection picked = chosen();
    if (picked.isEmpty()) {
        notifyNothingSelected();
        return;
    }
    // Every member held was shown for one group: the first names it.
    const qint64 gId = picked.items.first().record.toMap().value(QStringLiteral("gId")).toLongLong();
    QStringList accessIds;
    for (const QVariant& id : picked.ids())
        accessIds << id.toString();
    if (m_group)
        m_group->deleteUsers(gId, accessIds);
}

void UserGroupDetailModel::addUser(QJSValue userData)
{
    const QStringList accessIds = textsOf(userData.property(QStringLiteral("userIds")));
    // No group is passed here: addUsers settles it from the group list's own choice.
    if (m_group && !accessIds.isEmpty())
        m_group->addUsers(accessIds);
}

QVariant UserGroupDetailModel::idOfRow(int row) const
{
    return isMember(row) ? QVariant(m_rows.at(row).accessId) : QVariant();
}

QVariant UserGroupDetailModel::heldRecord(int row) const
{
    // The row must exist, as at() requires a valid index; selectionNow asks idOfRow first, which
    // rejects row 0 and rows outside the list.
    const DeviceUserInfo& u = m_rows.at(row);
    return QVariantMap{{QStringLiteral("gId"), qlonglong(m_gId)},
                       {QStringLiteral("accessId"), u.accessId},
                       {QStringLiteral("markName"), u.markName},
                       {QStringLiteral("headImg"), u.headImg}};
}

QString UserGroupDetailModel::getCruUserName() const
{
    // Ascending order makes this the topmost ticked member: with rows 3 and 1 ticked, row 1 gives
    // the name.
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !isMember(rows.first()))
        return QString();
    return m_rows.at(rows.first()).markName;
}
