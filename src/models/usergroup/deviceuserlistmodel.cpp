/*
 * Lists device users that can be ticked and hands the ticked account ids to script. Each load
 * rebuilds the ids to leave out, empties the rows and asks the user service for its list; the
 * answer comes later by signal and is filtered against those ids, so they must be set before the
 * request goes out. A tick changes the inherited row set first, then the view and the bound
 * properties are told.
 */
#include "deviceuserlistmodel.h"

#include "models/user/scriptobject.h"
#include "storages/zandoriluser.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

namespace {
const char* const kJoinTimeFormat = "yyyy-MM-dd hh:mm";
}

DeviceUserListModel::DeviceUserListModel(QObject* parent)
    : MultiSelectModel(parent)
{
}

int DeviceUserListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant DeviceUserListModel::data(const QModelIndex& index, int role) const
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
    case SelectedRole:
        return isSelected(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DeviceUserListModel::roleNames() const
{
    return {{UserHeadRole, "$UserHead"}, {UserNameRole, "$UserName"}, {JoinTimeRole, "$JoinTime"},
            {SelectedRole, "$Selected"}};
}

QObject* DeviceUserListModel::user() const
{
    return m_user.data();
}

// A null or an object of another type asserts in a debug build; in a release build it is ignored
// and the present user stays.
void DeviceUserListModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service);
    if (!service)
        return;
    m_user = service;
    if (!m_connected) {
        m_connected = true;
        connect(service, &ZandorilUser::rV2UserList, this, &DeviceUserListModel::onV2UserList);
    }
    emit userChanged();
}

void DeviceUserListModel::loadData()
{
    m_excluded.clear();
    if (m_user) {
        const QString me = m_user->getCurrentUserInfo().accessId;
        if (!me.isEmpty())
            m_excluded << me;
    }
    reload();
}

void DeviceUserListModel::loadData(QJSValue userIds)
{
    m_excluded.clear();
    if (m_user)
        m_excluded << m_user->getCurrentUserInfo().accessId;
    m_excluded << textsOf(userIds);
    reload();
}

void DeviceUserListModel::reload()
{
    // Rows and ticks go in the same reset, as ticks are row numbers and would point at nothing
    // once the rows are gone. The selection signals wait until the reset has ended, so bindings
    // read the final counts.
    beginResetModel();
    m_rows.clear();
    clearSelection();
    endResetModel();
    emitSelection();
    if (!m_user)
        return;
    showLoading();
    m_user->getV2UserList(handle(), 2);
}

void DeviceUserListModel::onV2UserList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list)
{
    if (!isMine(handle, __func__))
        return;
    cancelLading();
    // Code 1 alone is success; on any other the rows stay as they are and just the placeholder
    // state is set again.
    if (code != 1) {
        qCDebug(lcAccount) << "DeviceUserListModel::onV2UserList -" << code << message;
        updateDefaultState();
        return;
    }
    if (!list.isEmpty()) {
        // What the user ticked before this answer stays ticked, by id.
        const HeldSelection before = selectionNow();
        beginResetModel();
        m_rows.clear();
        for (const DeviceUserInfo& u : qAsConst(list)) {
            if (!m_excluded.contains(u.accessId))
                m_rows << u;
        }
        // Must follow the filter loop, since ids are looked up in the new rows: a user ticked at
        // row 4 may now be at row 2.
        selectAgain(before);
        endResetModel();
        emitSelection();
    }
    updateDefaultState();
}

void DeviceUserListModel::updateDefaultState()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No User"); });
    else
        setDefaultState(DS_Normal, QString());
}

void DeviceUserListModel::allSelect()
{
    // Works as a switch: with 3 of 5 rows ticked all 5 become ticked, with 5 of 5 none. Without
    // rows 0 < 0 fails, so the selection is just cleared.
    if (selectNum() < m_rows.size()) {
        for (int i = 0; i < m_rows.size(); ++i)
            select(i);
    } else {
        clearSelection();
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1), {SelectedRole});
    emitSelection();
}

void DeviceUserListModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    toggle(itemIndex);
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emitSelection();
}

QVariant DeviceUserListModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant(m_rows.at(row).accessId) : QVariant();
}

QJSValue DeviceUserListModel::getSelectData() const
{
    QQmlEngine* engine = qmlEngine(this);
    // Script objects need an engine; without one the result is an undefined value.
    if (!engine)
        return QJSValue();
    QStringList ids;
    for (const QVariant& id : chosen().ids())
        ids << id.toString();
    QJSValue object = engine->newObject();
    // createGroup and addUser read the ids under this same key, so the three must change together.
    object.setProperty(QStringLiteral("userIds"), scriptArray(this, ids));
    return object;
}
