/*
 * Lists the groups and users to share with and turns the ticked rows into access ids. setZr comes
 * first, since loadData sends nothing without a device; the answer then rebuilds m_rows, and
 * getSelectData reads the result of the ticking. m_selected holds row numbers, which fit only the
 * present m_rows, so the ticks are carried by id through selectionNow and idOfRow whenever the
 * rows are replaced.
 */
#include "sharefilemodel.h"

#include "storages/zandorildevice.h"
#include "types/userinfo.h"
#include "utils/logcategories.h"

ShareFileModel::ShareFileModel(QObject* parent)
    : BaseModel(parent)
{
}

int ShareFileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ShareFileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const QVariant& row = m_rows.at(index.row());
    // The type stored in the variant tells a group from a user, so no separate record of the row's
    // kind has to be kept in step.
    const bool isGroup = row.userType() == qMetaTypeId<UserGroupInfo>();
    switch (role) {
    // The answer is a list for both kinds: a group of three members gives three heads, a single
    // user gives one.
    case UserHeadsRole: {
        QStringList heads;
        if (isGroup) {
            for (const DeviceUserInfo& u : row.value<UserGroupInfo>().members)
                heads << u.headImg;
        } else {
            heads << row.value<DeviceUserInfo>().headImg;
        }
        return heads;
    }
    case UserNameRole:
        return isGroup ? row.value<UserGroupInfo>().gName : row.value<DeviceUserInfo>().markName;
    case SelectedRole:
        return m_selected.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ShareFileModel::roleNames() const
{
    return {{UserHeadsRole, "$UserHeads"}, {UserNameRole, "$UserName"}, {SelectedRole, "$Selected"}};
}

ZandorilDevice* ShareFileModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

QObject* ShareFileModel::zr() const
{
    return m_zr.data();
}

void ShareFileModel::setZr(QObject* zr)
{
    Q_ASSERT(zr);
    m_zr = zr;
    // Connects once. An object that is not a ZandorilDevice leaves m_bound false, so a later call
    // can still connect.
    if (device() && !m_bound) {
        m_bound = true;
        connect(device(), &ZandorilDevice::rGetShareUserAndGroupList, this,
                &ShareFileModel::onGetShareUserAndGroupList);
    }
    emit zrChanged();
}

void ShareFileModel::loadData()
{
    // One request at a time: m_pending stays set until an answer for this handle arrives, failed
    // or not, and calls in between do nothing.
    if (m_pending || !device())
        return;
    m_pending = true;
    device()->getShareUserAndGroupList(handle());
}

void ShareFileModel::onGetShareUserAndGroupList(ZR_HANDLE handle, GetShareUserAndGroupListResp reply)
{
    // The signal also brings answers to requests made with other handles; they are dropped before
    // m_pending is touched, so this model goes on waiting for its own.
    if (handle != this->handle()) {
        qCDebug(lcUi) << handle << " ZR_MYSELF is not me" << this;
        return;
    }
    m_pending = false;
    // A failure returns before the reset, so the earlier rows and ticks are kept.
    if (reply.Failed()) {
        setDefaultState(DS_Error, QString::fromStdString(reply.message));
        return;
    }
    setDefaultState(DS_Normal, QString());
    const QString me = device() ? device()->getCurUserInfo().accessId : QString();
    // Taken before the rows are cleared, because the ids are read from them. A user ticked on row
    // 4 can then be found by access id on row 5 after a group was added above.
    const HeldSelection ticked = selectionNow();
    beginResetModel();
    m_rows.clear();
    m_selected.clear();
    for (const UserGroupInfo& g : reply.groupList)
        m_rows << QVariant::fromValue(g);
    for (const DeviceUserInfo& u : reply.userList) {
        // Only the single users are filtered; a group keeps its members as received.
        if (u.accessId != me)
            m_rows << QVariant::fromValue(u);
    }
    endResetModel();
    selectAgain(ticked);
}

void ShareFileModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    if (m_selected.contains(itemIndex))
        m_selected.remove(itemIndex);
    else
        m_selected.insert(itemIndex, itemIndex);
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emit isCheckChanged();
}

void ShareFileModel::clearAllSelect()
{
    m_selected.clear();
    // An empty list has no first or last index to report, so only isCheckChanged goes out.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1), {SelectedRole});
    emit isCheckChanged();
}

QVariantMap ShareFileModel::getSelectData() const
{
    QStringList ids;
    // QMap gives its keys in ascending order, so the ids follow the list and not the order of
    // ticking. A group of a and b on row 0 with user a on row 3 gives a, b, a: repeated ids are
    // kept.
    for (int row : m_selected.keys()) {
        if (row < 0 || row >= m_rows.size())
            continue;
        const QVariant& v = m_rows.at(row);
        if (v.userType() == qMetaTypeId<UserGroupInfo>()) {
            for (const DeviceUserInfo& u : v.value<UserGroupInfo>().members)
                ids << u.accessId;
        } else {
            ids << v.value<DeviceUserInfo>().accessId;
        }
    }
    return QVariantMap{{QStringLiteral("accessIds"), ids}};
}

HeldSelection ShareFileModel::selectionNow() const
{
    HeldSelection now;
    for (int row : m_selected.keys()) {
        if (row >= 0 && row < m_rows.size())
            now.add(row, idOfRow(row), m_rows.at(row));
    }
    return now;
}

QVariant ShareFileModel::idOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const QVariant& v = m_rows.at(row);
    // The prefix keeps a group apart from a user whose access id has the same text: group 7
    // becomes "group:7".
    if (v.userType() == qMetaTypeId<UserGroupInfo>())
        return QStringLiteral("group:%1").arg(v.value<UserGroupInfo>().gId);
    return v.value<DeviceUserInfo>().accessId;
}

// Replaces all ticks without checking the rows against the list; selectionNow and getSelectData
// skip those out of range.
void ShareFileModel::selectRows(const QList<int>& rows)
{
    m_selected.clear();
    for (int row : rows)
        m_selected.insert(row, row);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1), {SelectedRole});
    emit isCheckChanged();
}
