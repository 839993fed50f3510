/*
 * Lists the members of one group for a dialog and carries out changes on a chosen one. loadData
 * clears everything and requests a single listing for the group and user type set before. The
 * three change requests first go through claimTarget, which records the member's id and group and
 * lets one change run at a time; each answer frees that claim. Listing and change can be out
 * together, and m_listing decides which of them takes the loading overlay down.
 */
#include "pubgroupusermodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {
const char* const kJoinTimeFormat = "yyyy-MM-dd hh:mm";
} // namespace

PubGroupUserModel::PubGroupUserModel(QObject* parent)
    : BaseModel(parent)
{
}

int PubGroupUserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant PubGroupUserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const PubGroupUserInfo& u = m_rows.at(index.row());
    switch (role) {
    case UserHeadRole:
        return u.headImg;
    case UserNameRole:
        return u.markName;
    case JoinTimeRole:
        return Utils::dateTimeFormat(u.createTime, QLatin1String(kJoinTimeFormat));
    case AuthTypeRole:
        // The owner shows as manager whatever right the device reports for it.
        return u.accId == m_accId ? 0 : u.memberAuthority;
    case SelectedRole:
        return m_selected.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PubGroupUserModel::roleNames() const
{
    return {{UserHeadRole, "$UserHead"}, {UserNameRole, "$UserName"}, {JoinTimeRole, "$JoinTime"},
            {AuthTypeRole, "$AuthType"}, {SelectedRole, "$Selected"}};
}

ZandorilDevice* PubGroupUserModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

QObject* PubGroupUserModel::zr() const
{
    return m_zr.data();
}

void PubGroupUserModel::setZr(QObject* zr)
{
    m_zr = zr;
    ZandorilDevice* service = device();
    // Connected once, so setting the device again does not run each slot twice per answer.
    if (service && !m_bound) {
        m_bound = true;
        connect(service, &ZandorilDevice::rGetPubGroupMemList, this, &PubGroupUserModel::onGetPubGroupMemList);
        connect(service, &ZandorilDevice::rChangePubGroupOwner, this, &PubGroupUserModel::onChangePubGroupOwner);
        connect(service, &ZandorilDevice::rEditPubGroupMember, this, &PubGroupUserModel::onEditPubGroupMember);
        connect(service, &ZandorilDevice::rDelPubGroupMember, this, &PubGroupUserModel::onDelPubGroupMember);
    }
    emit zrChanged();
}

void PubGroupUserModel::setUserType(int type)
{
    // Like the group id, only stored here; loadData sends it with the next listing.
    m_userType = type;
    emit userTypeChanged();
}

void PubGroupUserModel::setGroupId(int id)
{
    // Also compared in takeTarget, so changing it keeps a late answer for the former group away
    // from the rows.
    m_groupId = id;
    emit groupIdChanged();
}

void PubGroupUserModel::setAccId(const QString& accId)
{
    // Marks the owner's row in AuthTypeRole and goes out with an ownership change.
    m_accId = accId;
    emit accIdChanged();
}

void PubGroupUserModel::announceSelection()
{
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

// Repaints the tick of one row, or of all rows when the row is negative. An empty list has no
// valid first or last index to report, hence the early return.
void PubGroupUserModel::refreshSelected(int row)
{
    if (m_rows.isEmpty())
        return;
    if (row >= 0)
        emit dataChanged(index(row), index(row), {SelectedRole});
    else
        emit dataChanged(index(0), index(m_rows.size() - 1), {SelectedRole});
}

void PubGroupUserModel::loadData()
{
    // Another opening of the dialog (maybe for another group): the last
    // listing is answered to nobody. A change under way still ends with its
    // own answer.
    moveOn();
    beginResetModel();
    m_selected.clear();
    m_rows.clear();
    endResetModel();
    // Announced even without a device, since the rows and ticks are gone either way.
    announceSelection();
    if (!device())
        return;
    // From here until the listing's answer the overlay belongs to the listing; failed() leaves it
    // up meanwhile.
    m_listing = true;
    showLoading();
    device()->getPubGroupMemList(handle(), 0, kListSize, m_userType, m_groupId);
}

void PubGroupUserModel::onGetPubGroupMemList(ZR_HANDLE handle, GetPubGroupMemListResp resp)
{
    if (!isMine(handle, __func__))
        return;
    m_listing = false;
    cancelLading();
    if (resp.Failed()) {
        qCWarning(lcUi) << "onGetPubGroupMemList: code:" << resp.code << " message:"
                        << QString::fromStdString(resp.message);
        setDefaultState(DS_Error, QString::fromStdString(resp.message));
        return;
    }
    if (!resp.list.isEmpty()) {
        // Has to be read before the rows are replaced, as it pairs the ticked row numbers with the
        // ids in the old rows.
        const HeldSelection before = selectionNow();
        beginResetModel();
        // Keeps at most as many members as were asked for, should the device send more.
        m_rows = resp.list.mid(0, kListSize);
        m_selected.clear();
        endResetModel();
        selectAgain(before);
    }
    // Judged by the rows held: after loadData cleared them, an empty answer ends in the empty
    // state.
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No User"); });
    else
        setDefaultState(DS_Normal, QString());
}

QVariantMap PubGroupUserModel::get() const
{
    const int row = firstSelected();
    if (row < 0 || row >= m_rows.size())
        return QVariantMap();
    return mapOf(m_rows.at(row));
}

// Gives the right exactly as the device reported it, whereas AuthTypeRole shows 0 for the owner.
QVariantMap PubGroupUserModel::mapOf(const PubGroupUserInfo& u)
{
    return QVariantMap{{QStringLiteral("accId"), u.accId},
                       {QStringLiteral("headImg"), u.headImg},
                       {QStringLiteral("markName"), u.markName},
                       {QStringLiteral("memberAuthority"), u.memberAuthority},
                       {QStringLiteral("createTime"), u.createTime}};
}

// Ticks all rows unless all are ticked already: 3 of 5 becomes 5, and 5 of 5 becomes none.
void PubGroupUserModel::allSelect()
{
    if (m_selected.size() < m_rows.size()) {
        for (int row = 0; row < m_rows.size(); ++row)
            m_selected.insert(row, row);
    } else {
        m_selected.clear();
    }
    refreshSelected();
    announceSelection();
}

// Flips the tick of one row and leaves the others as they are; a row out of range is ignored.
void PubGroupUserModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    if (m_selected.contains(itemIndex))
        m_selected.remove(itemIndex);
    else
        m_selected.insert(itemIndex, itemIndex);
    refreshSelected(itemIndex);
    announceSelection();
}

// Leaves only the given row ticked, or none for -1. Choosing a ticked row clears the whole
// selection, other ticks included, unless isFocus is set, which leaves everything as it was.
void PubGroupUserModel::singleSelect(int itemIndex, bool isFocus)
{
    if (itemIndex == -1) {
        m_selected.clear();
    } else if (itemIndex < 0 || itemIndex >= m_rows.size()) {
        return;
    } else if (m_selected.contains(itemIndex)) {
        if (isFocus)
            return;
        m_selected.clear();
    } else {
        m_selected.clear();
        m_selected.insert(itemIndex, itemIndex);
    }
    // The ticks just removed may have been anywhere, so the whole list is repainted.
    refreshSelected();
    announceSelection();
}

QVariantMap PubGroupUserModel::getSelectData() const
{
    // Under a dialog's snapshot, the users ticked when it opened, by id.
    QStringList ids;
    for (const QVariant& id : chosen().ids())
        ids << id.toString();
    return QVariantMap{{QStringLiteral("userIds"), ids}};
}

int PubGroupUserModel::rowOf(const QString& accId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).accId == accId)
            return row;
    }
    return -1;
}

// Reserves the single change slot for the first chosen member. Returns false, with nothing
// altered, when nobody is chosen, there is no device or another change is still out; callers send
// only on true.
bool PubGroupUserModel::claimTarget()
{
    const HeldSelection picked = chosen();
    if (picked.isEmpty() || !device())
        return false;
    if (!m_target.isEmpty()) {
        qCDebug(lcUi) << "PubGroupUserModel - a change is under way; nothing sent.";
        return false;
    }
    // The id, not the row, is kept, because the list may be reloaded or reordered before the
    // answer arrives. The group is kept beside it for takeTarget.
    m_target = picked.items.first().id.toString();
    m_targetGroup = m_groupId;
    showLoading();
    return true;
}

void PubGroupUserModel::changePubGroupOwner()
{
    // Changes go out under opHandle(), apart from the listing's handle(), so that reopening the
    // dialog does not cut them off from their answers.
    if (claimTarget())
        device()->changePubGroupOwner(opHandle(), m_groupId, m_accId, m_target);
}

void PubGroupUserModel::editPubGroupMember(int authType)
{
    if (claimTarget())
        device()->editPubGroupMember(opHandle(), m_groupId, authType, {m_target});
}

void PubGroupUserModel::delPubGroupMember()
{
    if (claimTarget())
        device()->delPubGroupMember(opHandle(), m_groupId, {m_target});
}

// The row of the member the change named, while the list still shows that
// member's group; -1 otherwise.
int PubGroupUserModel::takeTarget()
{
    // If the change was sent for group 5 and the dialog now shows group 7, the result is -1 and no
    // row is touched, even if the same member is in both.
    const int row = m_groupId == m_targetGroup ? rowOf(m_target) : -1;
    m_target.clear();
    return row;
}

// Called for successful answers too, since it also takes down the overlay that claimTarget put up.
// Returns true after showing the error.
bool PubGroupUserModel::failed(const APIBase& resp)
{
    // A listing out now ends the overlay when it comes.
    if (!m_listing)
        cancelLading();
    if (resp.Success())
        return false;
    notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
    return true;
}

void PubGroupUserModel::onChangePubGroupOwner(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, __func__))
        return;
    // Cleared before the result is checked, so that a failed change does not block the next one.
    m_target.clear();
    if (!failed(resp))
        emit rChangePubGroupOwner();
}

// The answers act on the member the request named, wherever its row is now
// and whatever is selected by then.
void PubGroupUserModel::onEditPubGroupMember(ZR_HANDLE handle, APIBase resp, int memberAuth)
{
    if (!isMine(handle, __func__))
        return;
    // Taken before the failure check for the same reason: claimTarget refuses new changes as long
    // as a target is set.
    const int row = takeTarget();
    if (failed(resp))
        return;
    if (row >= 0) {
        // The new right comes with the answer, so the row is updated without another listing.
        m_rows[row].memberAuthority = memberAuth;
        emit dataChanged(index(row), index(row), {AuthTypeRole});
    }
}

void PubGroupUserModel::onDelPubGroupMember(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, __func__))
        return;
    const int row = takeTarget();
    if (failed(resp))
        return;
    if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        // Rows after it moved up one place: the selection follows them.
        QMap<int, int> moved;
        // With rows 1, 3 and 4 ticked, removing row 3 leaves 1 and 3: the tick on 3 goes and 4
        // becomes 3. Without this the ticks would slide onto other members.
        for (int r : m_selected.keys()) {
            if (r != row)
                moved.insert(r > row ? r - 1 : r, r > row ? r - 1 : r);
        }
        m_selected = moved;
        announceSelection();
    }
}

// ---- held selection -------------------------------------------------------------

HeldSelection PubGroupUserModel::selectionNow() const
{
    HeldSelection now;
    // The keys of a QMap come in ascending order, so the entries follow the order of the list.
    for (int row : m_selected.keys()) {
        if (row >= 0 && row < m_rows.size())
            now.add(row, m_rows.at(row).accId, QVariant::fromValue(m_rows.at(row)));
    }
    return now;
}

QVariant PubGroupUserModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant(m_rows.at(row).accId) : QVariant();
}

void PubGroupUserModel::selectRows(const QList<int>& rows)
{
    // Replaces the former ticks, whose row numbers referred to the old rows.
    m_selected.clear();
    for (int row : rows)
        m_selected.insert(row, row);
    refreshSelected();
    announceSelection();
}

QVariantMap PubGroupUserModel::heldRecordMap(const QVariant& record) const
{
    // A record of another type gives an empty map instead of a blank member.
    return record.userType() == qMetaTypeId<PubGroupUserInfo>() ? mapOf(record.value<PubGroupUserInfo>())
                                                                 : QVariantMap();
}
