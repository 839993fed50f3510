/*
 * Pages a user's groups in from the service, tracks one selected row and sends group and member
 * changes as asynchronous requests. List pages carry handle() and are dropped once a reload moves
 * on, while changes carry opHandle() and are answered in their own slots. A created group or a
 * changed member leads to a reload of page 1; a delete or a group rename is patched into the rows.
 * Accepted pages, selections and successful deletes emit selectDataChange, on which listeners can
 * read selectedGroup again. Without a service the requests are not sent.
 */
#include "usergrouplistmodel.h"

#include "models/user/scriptobject.h"
#include "storages/zandoriluser.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>

UserGroupListModel::UserGroupListModel(QObject* parent)
    : BaseModel(parent)
{
}

int UserGroupListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant UserGroupListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const UserGroupInfo& g = m_rows.at(index.row());
    switch (role) {
    case UserNameRole:
        return g.gName;
    case UserNumRole:
        return g.gmNum;
    case HeadListRole: {
        QStringList heads;
        for (const DeviceUserInfo& m : g.members)
            heads << m.headImg;
        return heads;
    }
    case SelectedRole:
        return index.row() == m_selectIndex;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> UserGroupListModel::roleNames() const
{
    return {{UserNameRole, "$UserName"}, {UserNumRole, "$UserNum"}, {HeadListRole, "$HeadList"},
            {SelectedRole, "$Selected"}};
}

QObject* UserGroupListModel::user() const
{
    return m_user.data();
}

void UserGroupListModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service);
    if (!service)
        return;
    // Drops the old service's connections to this model, the lambda's included as it has this as
    // its context, so setting the same service twice does not deliver answers twice.
    if (m_user)
        disconnect(m_user, nullptr, this, nullptr);
    m_user = service;
    connect(service, &ZandorilUser::rGetGroupList, this, &UserGroupListModel::onGetGroupList);
    connect(service, &ZandorilUser::rCreateGroup, this, &UserGroupListModel::onCreateGroup);
    connect(service, &ZandorilUser::rDelGroup, this, &UserGroupListModel::onDelGroup);
    connect(service, &ZandorilUser::rUpdateGroupName, this, &UserGroupListModel::onUpdateGroupName);
    connect(service, &ZandorilUser::rAddGroupMember, this, &UserGroupListModel::onOpGroupMember);
    connect(service, &ZandorilUser::rDelGroupMember, this, &UserGroupListModel::onOpGroupMember);
    // The alias answer has an extra string that onOpGroupMember does not take, so a lambda leaves
    // it out.
    connect(service, &ZandorilUser::rSetUserAlias, this,
            [this](ZR_HANDLE handle, int code, QString message, QString) { onOpGroupMember(handle, code, message); });
    emit userChanged();
}

// ---- paging -------------------------------------------------------------------

bool UserGroupListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void UserGroupListModel::fetchMore(const QModelIndex& parent)
{
    // A view may call this repeatedly while scrolling. m_fetching stops a second call before the
    // page is answered, which would otherwise push m_page on by two.
    if (parent.isValid() || m_fetching || !m_hasMore || !m_user)
        return;
    m_fetching = true;
    requestPage(m_page + 1);
}

void UserGroupListModel::requestPage(int page)
{
    // Recorded before the answer comes: onGetGroupList reads m_page to know which page it has
    // received.
    m_page = page;
    m_user->getGroupList(handle(), page);
}

void UserGroupListModel::reload()
{
    if (!m_user)
        return;
    // A page still on its way would be taken for this page 1: it is dropped.
    moveOn();
    m_page = 0;
    requestPage(1);
}

void UserGroupListModel::onGetGroupList(ZR_HANDLE handle, GroupListResp dataRsp)
{
    if (!isMine(handle, __func__))
        return;
    if (dataRsp.Failed()) {
        qCDebug(lcAccount) << "UserGroupListModel::onGetGroupList -" << dataRsp.code
                           << QString::fromStdString(dataRsp.message);
        // A failed page ends the fetch: the view may ask for it again.
        m_fetching = false;
        // Takes back the step made by requestPage: if page 3 fails, m_page returns to 2 and the
        // next fetchMore asks for page 3 again.
        if (m_page > 0)
            --m_page;
        return;
    }
    // With 3 pages in total, page 2 leaves more to fetch and page 3 does not.
    m_hasMore = m_page < dataRsp.totalPages;
    if (m_page <= 1) {
        // Page 1 replaces the rows (another client may have added or deleted
        // groups): the selection stays on its group.
        const HeldSelection before = selectionNow();
        beginResetModel();
        m_rows = dataRsp.list;
        selectAgain(before);
        endResetModel();
    } else if (!dataRsp.list.isEmpty()) {
        // The last argument is inclusive: 5 groups added to 20 rows are announced as 20 to 24.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + dataRsp.list.size() - 1);
        m_rows << dataRsp.list;
        endInsertRows();
    }
    m_fetching = false;
    emit selectDataChange();
}

// ---- selection and operations ---------------------------------------------------

void UserGroupListModel::selectIndex(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    const int old = m_selectIndex;
    m_selectIndex = itemIndex;
    // SelectedRole is computed from m_selectIndex, so the row that loses the selection must be
    // repainted as well, unless it is the same row or no longer exists.
    if (old != itemIndex && old >= 0 && old < m_rows.size())
        emit dataChanged(index(old), index(old), {SelectedRole});
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    // Sent even when the row was already selected, so a repeated choice makes the detail model
    // load again.
    emit selectDataChange();
}

void UserGroupListModel::createGroup(QJSValue data)
{
    if (!m_user)
        return;
    const QString name = data.property(QStringLiteral("groupName")).toString();
    const QStringList members = textsOf(data.property(QStringLiteral("userIds")));
    showLoading();
    m_user->createGroup(opHandle(), name, members);
}

void UserGroupListModel::renameGroup(QString newName)
{
    qint64 gId = 0;
    if (!m_user || !actingGroup(gId))
        return;
    // Noted before sending, so that the answer, which brings the name but no group id, can be
    // traced to its group.
    m_renames << qMakePair(gId, newName);
    m_user->updateGroupName(opHandle(), gId, newName);
}

void UserGroupListModel::deleteGroup()
{
    qint64 gId = 0;
    if (!m_user || !actingGroup(gId))
        return;
    // The answer brings no group id; onDelGroup takes it from the front of this queue.
    m_deletes << gId;
    showLoading();
    m_user->delGroup(opHandle(), gId);
}

QString UserGroupListModel::getCruUserName() const
{
    return hasSelection() ? m_rows.at(m_selectIndex).gName : QString();
}

QList<DeviceUserInfo> UserGroupListModel::getSelectData() const
{
    return selectedGroup().members;
}

UserGroupInfo UserGroupListModel::selectedGroup() const
{
    return hasSelection() ? m_rows.at(m_selectIndex) : UserGroupInfo();
}

void UserGroupListModel::addUsers(const QStringList& accessIds)
{
    qint64 gId = 0;
    if (!m_user || accessIds.isEmpty() || !actingGroup(gId))
        return;
    m_user->addGroupMember(opHandle(), gId, accessIds);
}

void UserGroupListModel::deleteUsers(qint64 gId, const QStringList& accessIds)
{
    // The group id comes from the caller and not from actingGroup, so the removal stays on the
    // group the members were picked from.
    if (!m_user || accessIds.isEmpty())
        return;
    m_user->delGroupMember(opHandle(), gId, accessIds);
}

void UserGroupListModel::renameUser(const QString& alias, const QString& accessId)
{
    if (m_user)
        m_user->setUserAlias(opHandle(), alias, accessId);
}

// ---- held selection -------------------------------------------------------------

HeldSelection UserGroupListModel::selectionNow() const
{
    HeldSelection now;
    // Without rows m_selectIndex is still 0, so hasSelection decides whether there is a group to
    // keep.
    if (hasSelection())
        now.add(m_selectIndex, idOfRow(m_selectIndex), QVariant::fromValue(m_rows.at(m_selectIndex)));
    return now;
}

QVariant UserGroupListModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant(qlonglong(m_rows.at(row).gId)) : QVariant();
}

void UserGroupListModel::selectRows(const QList<int>& rows)
{
    // An empty list leaves the index as it was, and the clamp fits it to the new rows: index 4
    // with 3 rows left becomes 2.
    if (!rows.isEmpty())
        m_selectIndex = rows.first();
    clampSelection();
}

QVariantMap UserGroupListModel::heldRecordMap(const QVariant& record) const
{
    // value() on another type would give a default group that looks like a real record; an empty
    // map tells the two apart.
    if (record.userType() != qMetaTypeId<UserGroupInfo>())
        return QVariantMap();
    const UserGroupInfo g = record.value<UserGroupInfo>();
    return {{QStringLiteral("gId"), qlonglong(g.gId)},
            {QStringLiteral("gName"), g.gName},
            {QStringLiteral("gmNum"), g.gmNum}};
}

bool UserGroupListModel::actingGroup(qint64& gId)
{
    const HeldSelection picked = chosen();
    // gId is left untouched when the result is false, so callers must stop there.
    if (picked.isEmpty()) {
        notifyNothingSelected();
        return false;
    }
    gId = picked.items.first().id.toLongLong();
    return true;
}

void UserGroupListModel::clampSelection()
{
    if (m_selectIndex >= m_rows.size())
        m_selectIndex = m_rows.size() - 1;
    // Must come second: with no rows the test above gives -1, and this one brings it back to 0.
    if (m_selectIndex < 0)
        m_selectIndex = 0;
}

// ---- results --------------------------------------------------------------------

void UserGroupListModel::onCreateGroup(ZR_HANDLE handle, int code, QString message)
{
    onOpGroupMember(handle, code, message);
}

bool UserGroupListModel::toast(int code, const QString& message)
{
    notifyStatus(code, message, code == 1 ? ToastSuccess : ToastError);
    return code == 1;
}

void UserGroupListModel::onDelGroup(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, __func__))
        return;
    // The group the request named, whichever is selected by now.
    const qint64 gId = m_deletes.isEmpty() ? -1 : m_deletes.takeFirst();
    // The queue entry is already taken here, on failure too, so the next answer meets its own id.
    // This relies on answers coming in the order of the requests.
    cancelLading();
    if (!toast(code, message))
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).gId != gId)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        // With the selection at 3, removing row 1 gives 2, still the same group. When the selected
        // row itself goes, the index stays and the next group moves into it.
        if (row < m_selectIndex)
            --m_selectIndex;
        break;
    }
    clampSelection();
    emit selectDataChange();
    // The group now at this index may have just become the selected one, so the view must read its
    // SelectedRole again.
    if (hasSelection())
        emit dataChanged(index(m_selectIndex), index(m_selectIndex), {SelectedRole});
}

void UserGroupListModel::onUpdateGroupName(ZR_HANDLE handle, int code, QString message, QString newName)
{
    if (!isMine(handle, __func__))
        return;
    qint64 gId = -1;
    for (int i = 0; i < m_renames.size(); ++i) {
        // The oldest request with this name is taken, and removed even when the rename failed, so
        // it cannot match a later answer. If no name matches, gId stays -1.
        if (m_renames.at(i).second == newName) {
            gId = m_renames.takeAt(i).first;
            break;
        }
    }
    if (!toast(code, message))
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).gId == gId) {
            // The name is patched in place without a reload; the row is found by id, as it may
            // have moved while the request ran.
            m_rows[row].gName = newName;
            emit dataChanged(index(row), index(row), {UserNameRole});
        }
    }
}

void UserGroupListModel::onOpGroupMember(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, __func__))
        return;
    // Also runs for requests that did not call showLoading, such as addUsers.
    cancelLading();
    // On success page 1 is fetched afresh, and its answer emits selectDataChange, which refreshes
    // the detail rows too. A failure only shows the toast and leaves the rows alone.
    if (toast(code, message))
        reload();
}
