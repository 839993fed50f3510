/*
 * Keeps the loaded groups in m_rows and asks the device for more as a view scrolls. fetchMore and
 * refershData go through load, and onGetPubGroupList either replaces the rows or appends to them,
 * depending on m_offset. A reset or refresh while a page is out counts that page in
 * m_staleReplies, so its answer is dropped. Rename, delete and leave remember the group's id in
 * m_pendingGroup, and their answers find the row by that id, because rows can move in the
 * meantime.
 */
#include "pubgroupmodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {
const char* const kTimeFormat = "yyyy-MM-dd HH:mm";
// A delete that leaves fewer rows than this shown reloads the first page, so
// that the view is not left with a short list while groups remain.
constexpr int kReloadBelow = 30;
} // namespace

PubGroupModel::PubGroupModel(QObject* parent)
    : BaseModel(parent)
{
}

int PubGroupModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant PubGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const PubGroup& g = m_rows.at(index.row());
    switch (role) {
    case GNameRole:
        return g.gName;
    case GUserRole:
        return g.userName;
    case CreateTimeRole:
        return Utils::dateTimeFormat(g.createTime, QLatin1String(kTimeFormat));
    case ModifyTimeRole:
        return Utils::dateTimeFormat(g.lastModified, QLatin1String(kTimeFormat));
    case GSizeRole:
        return Utils::fileSizeFormat(g.totalSize);
    case IsOwerRole:
        // An empty account id must not match a group with an empty owner.
        return !m_user.accessId.isEmpty() && g.ower == m_user.accessId;
    case SelectedRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PubGroupModel::roleNames() const
{
    return {{GNameRole, "$GName"},           {GUserRole, "$GUser"}, {CreateTimeRole, "$CreateTime"},
            {ModifyTimeRole, "$ModifyTime"}, {GSizeRole, "$GSize"}, {IsOwerRole, "$IsOwer"},
            {SelectedRole, "$Selected"}};
}

bool PubGroupModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void PubGroupModel::fetchMore(const QModelIndex& parent)
{
    // One page at a time: a second request from the same offset would bring the same groups twice.
    if (parent.isValid() || m_loading || !m_hasMore)
        return;
    load();
}

ZandorilDevice* PubGroupModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

QObject* PubGroupModel::zr() const
{
    return m_zr.data();
}

void PubGroupModel::setZr(QObject* zr)
{
    m_zr = zr;
    ZandorilDevice* service = device();
    if (service && !m_bound) {
        m_bound = true;
        connect(service, &ZandorilDevice::rGetPubGroupList, this, &PubGroupModel::onGetPubGroupList);
        connect(service, &ZandorilDevice::rCreatePubGroup, this, &PubGroupModel::onCreatePubGroup);
        connect(service, &ZandorilDevice::rEditPubGroupMember, this, &PubGroupModel::onEditPubGroupMember);
        connect(service, &ZandorilDevice::rModifyPubGroupName, this, &PubGroupModel::onModifyPubGroupName);
        connect(service, &ZandorilDevice::rDelPubGroup, this, &PubGroupModel::onDelPubGroup);
        connect(service, &ZandorilDevice::rExitPubGroup, this, &PubGroupModel::onExitPubGroup);
        connect(service, &ZandorilDevice::rChangePubGroupOwner, this, &PubGroupModel::onChangePubGroupOwner);
    }
    // IsOwerRole and exitPubGroup work with this copy, which is renewed whenever zr is set with a
    // device present.
    if (service)
        m_user = service->getCurUserInfo();
    emit zrChanged();
}

void PubGroupModel::setIsSort(bool isSort)
{
    // Takes effect with the next request; the rows already held are not sorted again here.
    m_isSort = isSort;
    emit isSortChanged();
}

void PubGroupModel::setSortType(int sortType)
{
    m_sortType = sortType;
    emit sortTypeChanged();
}

// Sends the request for the page at m_offset. Does nothing while another page is out, so callers
// that want to start over clear m_loading first.
void PubGroupModel::load()
{
    ZandorilDevice* service = device();
    if (m_loading || !service)
        return;
    m_loading = true;
    // The loading state is for an empty list only; rows already shown stay visible while more are
    // fetched.
    if (m_rows.isEmpty())
        showLoading();
    // Zero is kept as it is, because it marks a first page even when old rows are still held
    // during a refresh. Any other offset is set to the row count, so the next page starts right
    // behind the rows held.
    if (m_offset > 0)
        m_offset = m_rows.size();
    service->getPubGroupList(handle(), m_offset, kPageSize, m_isSort, m_sortType, 0);
}

void PubGroupModel::updateEmptyState()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Public Group"); });
    else
        setDefaultState(DS_Normal, QString());
}

void PubGroupModel::clearSelection()
{
    const int old = m_selected;
    // Changed before dataChanged goes out, because a view reads SelectedRole again while handling
    // that signal.
    m_selected = -1;
    if (old >= 0 && old < m_rows.size())
        emit dataChanged(index(old), index(old), {SelectedRole});
    emit selectNumChanged();
}

// Empties the list and leaves it ready for a first page, but sends no request: with m_hasMore
// true, the page is asked for when a view calls fetchMore. Further calls do nothing until an
// answer ends the reset.
void PubGroupModel::resetData()
{
    if (m_resetPending)
        return;
    m_resetPending = true;
    // The answer still on its way belongs to the old list and has to be skipped when it comes.
    if (m_loading)
        ++m_staleReplies;
    clearSelection();
    beginResetModel();
    m_hasMore = true;
    m_loading = false;
    m_offset = 0;
    m_rows.clear();
    endResetModel();
}

// Reloads the first page without emptying the list. Skipped when more than one page is held, since
// the first page replaces all rows: at offset 60 it still runs, at 120 it would cut the list back
// to 60.
void PubGroupModel::refershData()
{
    if (m_resetPending || m_offset > kPageSize)
        return;
    m_resetPending = true;
    if (m_loading)
        ++m_staleReplies;
    // The rows stay until the first page replaces them, and the selection
    // with them: the page then selects the same group again, by id.
    m_hasMore = true;
    // Must be cleared before load(), which otherwise returns without asking.
    m_loading = false;
    m_offset = 0;
    load();
}

void PubGroupModel::onGetPubGroupList(ZR_HANDLE handle, GetPubGroupListResp resp)
{
    if (!isMine(handle, __func__))
        return;
    cancelLading();
    // A page asked for before a reset belongs to the list as it was.
    if (m_staleReplies > 0) {
        // With one page out when the list is reset and a new one asked for, the count is 1: the
        // first answer is dropped and lowers it to 0, the second is used. This counts on answers
        // arriving in the order of the requests.
        --m_staleReplies;
        return;
    }
    if (resp.Failed()) {
        qCWarning(lcUi) << "-----SPubGroupModel::onGetPubGroupList:" << resp.code << QString::fromStdString(resp.message);
        // A failed page ends the reset too: otherwise no refresh asks again.
        m_loading = false;
        m_resetPending = false;
        // With nothing to show, the error fills the view; with rows present a toast reports it and
        // the rows stay.
        if (m_rows.isEmpty())
            setDefaultState(DS_Error, QString::fromStdString(resp.message));
        else
            notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
        return;
    }
    // Offset 0 means a first page, which replaces the rows. The selection is read beforehand,
    // while the row number still points at the old group, and set again afterwards by id.
    if (m_offset == 0) {
        const HeldSelection before = selectionNow();
        beginResetModel();
        m_rows = resp.list;
        m_selected = -1;
        endResetModel();
        selectAgain(before);
    } else if (!resp.list.isEmpty()) {
        // The last row is inclusive: 60 rows held and 60 received insert rows 60 to 119. An empty
        // page must not get here, as its range would end before it starts.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + resp.list.size() - 1);
        m_rows.append(resp.list);
        endInsertRows();
    }
    m_offset = m_rows.size();
    // An empty page ends the list whatever total the device claims.
    m_hasMore = !resp.list.isEmpty() && m_rows.size() < resp.totalNum;
    // Loading ends only now: a view that asks for more while the rows change
    // must not start a page from the old offset.
    m_loading = false;
    m_resetPending = false;
    m_totalNum = resp.totalNum;
    emit totalNumChanged();
    emit loadNumChanged();
    updateEmptyState();
}

QVariantMap PubGroupModel::get() const
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return QVariantMap();
    return m_rows.at(m_selected).toJsonValue();
}

// Selects one row, or none for -1. Choosing the selected row again clears the selection, unless
// isFocus is set, in which case it stays.
void PubGroupModel::singleSelect(int itemIndex, bool isFocus)
{
    if (itemIndex == -1 && m_selected == -1)
        return;
    if (itemIndex == m_selected) {
        if (!isFocus)
            clearSelection();
        return;
    }
    // Lets -1 through: with row 3 selected, -1 unselects row 3 and reports the change for it
    // alone.
    if (itemIndex < -1 || itemIndex >= m_rows.size())
        return;
    const int old = m_selected;
    m_selected = itemIndex;
    if (old >= 0 && old < m_rows.size())
        emit dataChanged(index(old), index(old), {SelectedRole});
    if (m_selected >= 0)
        emit dataChanged(index(m_selected), index(m_selected), {SelectedRole});
    emit selectNumChanged();
}

void PubGroupModel::createPubGroup(QString name, QString diskSerial)
{
    if (!device())
        return;
    // The answer handler ends the loading state; rows are not added here or there, so a new group
    // shows only after a reload.
    showLoading();
    device()->createPubGroup(handle(), name, diskSerial);
}

void PubGroupModel::editPubGroupMember(int gId, int memberAuth, QStringList accessIds)
{
    if (!device())
        return;
    showLoading();
    device()->editPubGroupMember(handle(), gId, memberAuth, accessIds);
}

void PubGroupModel::editPubGroupName(QString newName)
{
    const int gId = actingGroup();
    if (gId == 0 || !device())
        return;
    showLoading();
    // Remembered because the answer brings the new name but not the group's id.
    m_pendingGroup = gId;
    device()->modifyPubGroupName(handle(), m_pendingGroup, newName);
}

void PubGroupModel::delPubGroup()
{
    const int gId = actingGroup();
    if (gId == 0 || !device())
        return;
    showLoading();
    m_pendingGroup = gId;
    device()->delPubGroup(handle(), {m_pendingGroup});
}

void PubGroupModel::exitPubGroup()
{
    const int gId = actingGroup();
    if (gId == 0 || !device())
        return;
    showLoading();
    m_pendingGroup = gId;
    device()->exitPubGroup(handle(), m_pendingGroup, m_user.accessId);
}

// Returns true after showing the error, so handlers can simply leave; on success it does nothing.
bool PubGroupModel::failed(const APIBase& resp)
{
    if (resp.Success())
        return false;
    notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
    return true;
}

void PubGroupModel::onCreatePubGroup(ZR_HANDLE handle, CreatePubGroupResp resp)
{
    if (!isMine(handle, __func__))
        return;
    cancelLading();
    if (!failed(resp))
        emit rCreatePubGroup(resp.code, QString::fromStdString(resp.message), resp.groupId);
}

void PubGroupModel::onEditPubGroupMember(ZR_HANDLE handle, APIBase resp, int memberAuth)
{
    Q_UNUSED(memberAuth)
    if (!isMine(handle, __func__))
        return;
    cancelLading();
    if (failed(resp))
        return;
    notifyStatus(1, tr("Add Member Success"), ToastSuccess);
    emit rEditPubGroupMember(resp.code, QString::fromStdString(resp.message));
}

void PubGroupModel::onModifyPubGroupName(ZR_HANDLE handle, APIBase resp, QString name)
{
    if (!isMine(handle, __func__))
        return;
    cancelLading();
    // The row is looked up only now, as a reload may have moved the group or dropped it; -1 then
    // leaves the list alone.
    const int row = rowOfGroup(m_pendingGroup);
    if (failed(resp) || row < 0)
        return;
    m_rows[row].gName = name;
    emit dataChanged(index(row), index(row), {GNameRole});
}

int PubGroupModel::rowOfGroup(int gId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).gId == gId)
            return row;
    }
    return -1;
}

// Shared end of delete and leave: takes the row out, then brings offset, empty state and total
// into line with what is left.
void PubGroupModel::groupGone(const APIBase& resp)
{
    cancelLading();
    if (failed(resp))
        return;
    // The row of the group the request named, wherever it is now.
    const int row = rowOfGroup(m_pendingGroup);
    if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    m_selected = -1;
    // Follows the removal so that no group is skipped: with 60 rows held and one removed, the next
    // page starts at 59.
    m_offset = m_rows.size();
    updateEmptyState();
    m_totalNum = qMax(0, m_totalNum - 1);
    emit totalNumChanged();
    emit loadNumChanged();
    emit selectNumChanged();
    // Applies only while the device has more groups than are held. Going from 31 of 100 to 30 of
    // 99 resets the list; going from 5 of 5 to 4 of 4 does not.
    if (m_totalNum != m_rows.size() && m_rows.size() <= kReloadBelow)
        resetData();
}

void PubGroupModel::onDelPubGroup(ZR_HANDLE handle, APIBase resp)
{
    if (isMine(handle, __func__))
        groupGone(resp);
}

void PubGroupModel::onExitPubGroup(ZR_HANDLE handle, APIBase resp)
{
    if (isMine(handle, __func__))
        groupGone(resp);
}

void PubGroupModel::onChangePubGroupOwner(ZR_HANDLE handle, APIBase resp)
{
    Q_UNUSED(handle) // any owner change: the rows' owner menus follow it
    if (resp.Success())
        resetData();
}

// ---- held selection -------------------------------------------------------------

HeldSelection PubGroupModel::selectionNow() const
{
    HeldSelection now;
    // Holds at most one entry; the copied record stays readable after the rows are replaced.
    if (m_selected >= 0 && m_selected < m_rows.size())
        now.add(m_selected, m_rows.at(m_selected).gId, QVariant::fromValue(m_rows.at(m_selected)));
    return now;
}

QVariant PubGroupModel::idOfRow(int row) const
{
    // An invalid QVariant for a row out of range, which cannot be mistaken for a group id.
    return row >= 0 && row < m_rows.size() ? QVariant(m_rows.at(row).gId) : QVariant();
}

void PubGroupModel::selectRows(const QList<int>& rows)
{
    // After the rows were replaced: nothing shows as selected yet.
    m_selected = rows.isEmpty() ? -1 : rows.first();
    if (m_selected >= 0)
        emit dataChanged(index(m_selected), index(m_selected), {SelectedRole});
    emit selectNumChanged();
}

QVariantMap PubGroupModel::heldRecordMap(const QVariant& record) const
{
    // A record of another type gives an empty map rather than a default group.
    return record.userType() == qMetaTypeId<PubGroup>() ? record.value<PubGroup>().toJsonValue() : QVariantMap();
}

int PubGroupModel::actingGroup() const
{
    // Callers treat 0 as no group and send nothing.
    const HeldSelection picked = chosen();
    return picked.isEmpty() ? 0 : picked.items.first().id.toInt();
}
