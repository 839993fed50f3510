/*
 * Lists a device's users and bind requests, and runs the operations a managing user has on them.
 * loadData() sends the requests; the answers are appended to one of three lists, and the list
 * picked by m_dataType is what the view sees. The selection is held both as a row index and as an
 * account id, so that it can follow a user when rows move. Each operation goes to the account
 * service with this model's handle, and its result slot ignores other handles, ends the loading
 * state, then patches the affected user or reloads everything. Results that do not name their
 * account are matched through queues of pending requests.
 */
#include "v2userlistmodel.h"

#include "models/user/scriptobject.h"
#include "storages/zandoriluser.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace {
const char* const kJoinTimeFormat = "yyyy-MM-dd hh:mm";
// Longer than any size the device writes: read no further.
constexpr int kMaxSizeText = 32;
}

// Reads the device's text as a number and a unit in steps of 1024, then formats the byte count.
// "1.2GB" gives "1.2" and "G", power 3, and 1.2 * 1024^3 rounds to 1288490189 bytes. "300 MB",
// "5KiB" and a bare "12" are read too, the last as bytes.
QString V2UserListModel::usedText(const QString& deviceText)
{
    static const QRegularExpression size(QStringLiteral("^(\\d{1,15}(?:\\.\\d{1,6})?)\\s*([KMGTP]?)(?:I?B)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = deviceText.trimmed();
    // Only the trimmed text is measured and matched, but each refusal returns the text exactly as
    // it came, spaces included.
    if (text.size() > kMaxSizeText)
        return deviceText;
    const QRegularExpressionMatch m = size.match(text);
    if (!m.hasMatch())
        return deviceText;
    // The letter's position in " KMGTP" is the exponent: the blank in front stands for no unit and
    // gives 0, K gives 1, P gives 5.
    const int power = QStringLiteral(" KMGTP").indexOf(m.captured(2).toUpper().leftJustified(1, QLatin1Char(' ')));
    const double bytes = m.captured(1).toDouble() * std::pow(1024.0, power);
    // Beyond what 64 bits count is no size a device has.
    if (!std::isfinite(bytes) || bytes >= 9.0e18)
        return deviceText;
    return Utils::fileSizeFormat(qint64(std::llround(bytes)));
}

V2UserListModel::V2UserListModel(QObject* parent)
    : BaseModel(parent)
{
}

int V2UserListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : shown().size();
}

QVariant V2UserListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= shown().size())
        return QVariant();
    const DeviceUserInfo& u = shown().at(index.row());
    switch (role) {
    case UserHeadRole:
        return u.headImg;
    case UserNameRole:
        return u.markName;
    case UserSizeRole:
        return usedText(u.userStore);
    case OwerUserRole:
        return u.permission;
    case IsClearRole:
        return u.isAuth == 0;
    case SelectedRole:
        // Computed from the index, not stored in the row, so a selection change has to announce
        // this role for the old and the new row.
        return index.row() == m_selectIndex;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> V2UserListModel::roleNames() const
{
    return {
        {UserHeadRole, "$UserHead"}, {UserNameRole, "$UserName"}, {UserSizeRole, "$UserSize"},
        {OwerUserRole, "$OwerUser"}, {IsClearRole, "$IsClear"},   {SelectedRole, "$Selected"},
    };
}

QObject* V2UserListModel::user() const
{
    return m_user.data();
}

void V2UserListModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service && "0 != user");
    // Where the assertion is compiled out, an object of another type leaves the current service in
    // place.
    if (!service)
        return;
    // Needed even when the same service is set again, or each result would be handled twice and
    // its rows appended twice.
    if (m_user)
        disconnect(m_user, nullptr, this, nullptr);
    m_user = service;
    connect(service, &ZandorilUser::rV2UserList, this, &V2UserListModel::onV2UserList);
    connect(service, &ZandorilUser::rApplyBindList, this, &V2UserListModel::onApplyBindList);
    connect(service, &ZandorilUser::rDeviceInfo2, this, &V2UserListModel::onDeviceInfo2);
    connect(service, &ZandorilUser::rCreateOperateCode, this, &V2UserListModel::onCreateOperateCode);
    connect(service, &ZandorilUser::rChangeDeviceOwner, this, &V2UserListModel::onChangeDeviceOwner);
    connect(service, &ZandorilUser::rUnBind, this, &V2UserListModel::onUnBind);
    connect(service, &ZandorilUser::rDelInvalidUserRecord, this, &V2UserListModel::onDelInvalidUserRecord);
    connect(service, &ZandorilUser::rConfirmBind, this, &V2UserListModel::onConfirmBind);
    connect(service, &ZandorilUser::rSetUserAlias, this, &V2UserListModel::onSetUserAlias);
    connect(service, &ZandorilUser::rAuthorExteral, this, &V2UserListModel::onAuthorExteral);
    // Someone who does not manage the device starts on list 0, the one onV2UserList() fills for
    // them; a manager starts on the authorised users.
    m_dataType = service->isPermission() ? Authorized : Applying;
    emit userChanged();
}

// ---- lists --------------------------------------------------------------------

void V2UserListModel::loadData()
{
    if (!m_user)
        return;
    // The answers add to the lists and do not replace them, so a reload has to empty them first,
    // as resetAndReload() does.
    m_user->getV2UserList(handle(), 1);
    // Bind requests are asked for only when the login is not a local one.
    if (!m_user->isLocalLogin())
        m_user->getApplyBindList(handle());
}

void V2UserListModel::setDataType(int dType)
{
    // m_dataType indexes m_lists directly, so a value outside 0 to 2 must not get through.
    if (dType < Applying || dType > Released)
        return;
    beginResetModel();
    m_dataType = dType;
    m_selectIndex = 0;
    endResetModel();
    shownAgain();
}

void V2UserListModel::showAgain()
{
    beginResetModel();
    // A user who moved from row 2 to row 4 is selected at 4; an id no longer in the list gives -1,
    // which becomes row 0.
    m_selectIndex = qMax(0, rowOf(m_selectedId));
    endResetModel();
    shownAgain();
}

void V2UserListModel::shownAgain()
{
    // Taken from the row really selected now, so after a fallback to row 0 it is that row's user
    // who is followed from here on.
    m_selectedId = selectedRow().accessId;
    buildUserInfo();
    if (shown().isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No User"); });
    else
        setDefaultState(DS_Normal, QString());
}

void V2UserListModel::setSelectIndex(int selectIndex)
{
    if (selectIndex == m_selectIndex)
        return;
    const int old = m_selectIndex;
    // Values outside the list are stored as they are: selectedRow() clamps them for display, while
    // hasSelection() turns false and the operations have no target.
    m_selectIndex = selectIndex;
    m_selectedId = selectedRow().accessId;
    buildUserInfo();
    const int n = shown().size();
    // The old index may lie beyond a list that has since become shorter, so both rows are checked
    // before they are announced.
    if (old >= 0 && old < n)
        emit dataChanged(index(old), index(old), {SelectedRole});
    if (selectIndex >= 0 && selectIndex < n)
        emit dataChanged(index(selectIndex), index(selectIndex), {SelectedRole});
}

void V2UserListModel::onV2UserList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list)
{
    if (!isMine(handle, __func__))
        return;
    if (code != 1) {
        qCDebug(lcAccount) << "V2UserListModel::onV2UserList -" << code << message;
        return;
    }
    if (list.isEmpty())
        return;
    const bool manager = isPermission();
    // For a manager isAuth 1 goes to the authorised users and any other value to the released
    // ones; pending requests come through onApplyBindList() instead.
    for (const DeviceUserInfo& u : qAsConst(list)) {
        if (!manager)
            m_lists[Applying] << u;
        else
            m_lists[u.isAuth == 1 ? Authorized : Released] << u;
    }
    showAgain();
}

void V2UserListModel::onApplyBindList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list)
{
    if (!isMine(handle, __func__))
        return;
    if (code != 1 || list.isEmpty()) {
        qCDebug(lcAccount) << "V2UserListModel::onApplyBindList -" << code << message << list.size();
        return;
    }
    // Appended, because for someone who does not manage the device this list also holds the rows
    // from onV2UserList(), and either answer may come first.
    m_lists[Applying] << list;
    showAgain();
}

// The selected user's id stays: the reloaded lists select that user again.
void V2UserListModel::resetAndReload()
{
    beginResetModel();
    for (auto& l : m_lists)
        l.clear();
    m_selectIndex = 0;
    endResetModel();
    // shownAgain() is not used here: with the lists empty it would replace m_selectedId with the
    // id of an empty record, and the reload could not find the user again.
    buildUserInfo();
    loadData();
}

// ---- selected row -------------------------------------------------------------

DeviceUserInfo V2UserListModel::selectedRow() const
{
    // Returns a copy and clamps the index: with three rows, 7 gives the last one and -1 the first.
    // An empty list gives a default record, which userInfo then shows.
    if (shown().isEmpty())
        return DeviceUserInfo();
    if (m_selectIndex >= shown().size())
        return shown().last();
    return shown().at(qMax(0, m_selectIndex));
}

QString V2UserListModel::actingId() const
{
    // Callers treat an empty id as no target and send nothing.
    const HeldSelection picked = chosen();
    return picked.isEmpty() ? QString() : picked.items.first().id.toString();
}

HeldSelection V2UserListModel::selectionNow() const
{
    HeldSelection now;
    // Stricter than selectedRow(): an index outside the list is not clamped, so an operation
    // cannot land on a neighbouring row. A row without an account id cannot be held either.
    if (hasSelection() && !selectedRow().accessId.isEmpty())
        now.add(m_selectIndex, selectedRow().accessId, QVariant::fromValue(selectedRow()));
    return now;
}

QVariant V2UserListModel::idOfRow(int row) const
{
    return row >= 0 && row < shown().size() ? QVariant(shown().at(row).accessId) : QVariant();
}

QVariantMap V2UserListModel::heldRecordMap(const QVariant& record) const
{
    QVariantMap map;
    // A record of another type gives an empty map; a matching one gives the same fields as
    // userInfo.
    if (record.userType() == qMetaTypeId<DeviceUserInfo>()) {
        for (const auto& field : userFields(record.value<DeviceUserInfo>()))
            map.insert(field.first, field.second);
    }
    return map;
}

int V2UserListModel::rowOf(const QString& accessId) const
{
    // An empty id must not match, or a row without an id would pass for the user being looked for.
    if (accessId.isEmpty())
        return -1;
    for (int i = 0; i < shown().size(); ++i) {
        if (shown().at(i).accessId == accessId)
            return i;
    }
    return -1;
}

ScriptFields V2UserListModel::userFields(const DeviceUserInfo& u) const
{
    // The one source of field names for both userInfo and held records. isPermission tells about
    // the signed-in user and is the same for each row; owerUser is the row's own permission.
    return {
        {QStringLiteral("headImg"), u.headImg},
        {QStringLiteral("markName"), u.markName},
        {QStringLiteral("userStore"), usedText(u.userStore)},
        {QStringLiteral("owerUser"), u.permission},
        {QStringLiteral("joinTime"), Utils::dateTimeFormat(u.createTime, QLatin1String(kJoinTimeFormat))},
        {QStringLiteral("isAuth"), u.isAuth},
        {QStringLiteral("isPermission"), isPermission()},
        {QStringLiteral("exteralDevice"), u.exteralDevice},
    };
}

void V2UserListModel::buildUserInfo()
{
    // The object is a snapshot of the selected user, so each change of selection or data has to
    // build it anew.
    m_userInfo = scriptObject(this, userFields(selectedRow()));
    emit userInfoChanged();
}

bool V2UserListModel::isPermission() const
{
    return m_user && m_user->isPermission();
}

bool V2UserListModel::hasSetSafeCode() const
{
    return m_user && m_user->hasSetDeviceSafeCode();
}

// ---- operations ---------------------------------------------------------------

void V2UserListModel::setSafeCode(QString code)
{
    if (!m_user)
        return;
    // finished() takes the loading state off again when the result comes.
    showLoading();
    m_user->createOperateCode(handle(), code);
}

void V2UserListModel::setOwerUser(QString safeCode)
{
    // The target is settled before showLoading(): without one no request goes out, and no result
    // would come to end the loading state.
    const QString accessId = actingId();
    if (!m_user || accessId.isEmpty())
        return;
    showLoading();
    m_user->changeDeviceOwner(handle(), accessId, safeCode);
}

void V2UserListModel::unBindUser(QString safeCode)
{
    const QString accessId = actingId();
    if (!m_user || accessId.isEmpty())
        return;
    showLoading();
    m_user->unBind(handle(), accessId, safeCode);
}

void V2UserListModel::clearUserData(QString safeCode)
{
    const QString accessId = actingId();
    if (!m_user || accessId.isEmpty())
        return;
    showLoading();
    m_user->delInvalidUserRecord(handle(), accessId, safeCode);
}

void V2UserListModel::confirmBind(bool isAgree)
{
    if (!m_user || !hasSelection())
        return;
    showLoading();
    // Acts on the selected row itself and not through actingId(). The result names no account, so
    // the id is queued and answers are paired with requests in order.
    const QString applicant = selectedRow().accessId;
    m_bindFor << applicant;
    m_user->confirmBind(handle(), applicant, m_user->getCurrentDeviceInfo().deviceId, isAgree);
}

void V2UserListModel::setUserAlias(QString newName)
{
    if (!m_user || !hasSelection())
        return;
    const DeviceUserInfo row = selectedRow();
    // An unchanged name sends no request and leaves nothing pending.
    if (newName == row.markName)
        return;
    // Queued before the call, so the entry is there however soon the result arrives. The new name
    // is the key, as the result echoes it.
    m_aliasFor << qMakePair(newName, row.accessId);
    m_user->setUserAlias(handle(), newName, row.accessId);
}

void V2UserListModel::setAuthorExteral(bool auth)
{
    if (!m_user || !hasSelection())
        return;
    // The service takes 1 for allowed and 2 for not allowed; the result echoes the number, and
    // onAuthorExteral() stores it in the user.
    const int type = auth ? 1 : 2;
    const QString accessId = selectedRow().accessId;
    m_exteralFor << qMakePair(type, accessId);
    m_user->authorExteral(handle(), accessId, type);
}

// ---- results ------------------------------------------------------------------

bool V2UserListModel::finished(int code, const QString& message)
{
    // Comes before the code is looked at, so a failure ends the loading state too. Only 1 counts
    // as success.
    cancelLading();
    if (code == 1)
        return true;
    notifyStatus(code, message, ToastError);
    return false;
}

void V2UserListModel::onDeviceInfo2(ZR_HANDLE handle, int, QString)
{
    // The refreshed operate-code flag is read from the service when asked.
    isMine(handle, __func__);
}

void V2UserListModel::onCreateOperateCode(ZR_HANDLE handle, int code, QString message)
{
    // The handle is tested first: a result for another handle must not reach finished(), which
    // would end this model's loading state and might show a foreign error.
    if (!isMine(handle, __func__) || !finished(code, message))
        return;
    // Asks for the device information again so that hasSetSafeCode() can see the new code. The
    // parameter hides the method handle(), hence this->.
    m_user->getDeviceInfo2(this->handle());
    notifyStatus(code, message, ToastSuccess);
}

void V2UserListModel::onChangeDeviceOwner(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, __func__) || !finished(code, message))
        return;
    // This is a local copy, so the changed permission counts only once setDeviceInfo() writes it
    // back, and that happens before deviceOnwerChange is emitted.
    DeviceInfo device = m_user->getCurrentDeviceInfo();
    device.devicePermission = 0;
    m_user->setDeviceInfo(device);
    notifyStatus(code, tr("Change ower user success"), ToastSuccess);
    emit deviceOnwerChange();
}

void V2UserListModel::onUnBind(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, __func__) || !finished(code, message))
        return;
    notifyStatus(code, tr("Unbind user success"), ToastSuccess);
    // Reloaded instead of patched, so that onV2UserList() sorts the users into their lists by
    // their current isAuth.
    resetAndReload();
}

void V2UserListModel::onDelInvalidUserRecord(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, __func__) || !finished(code, message))
        return;
    notifyStatus(code, tr("Delete user data success"), ToastSuccess);
    resetAndReload();
}

void V2UserListModel::onConfirmBind(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, __func__))
        return;
    // Taken before the code is checked, because a failed answer must use up its entry as well;
    // otherwise the next answer would be paired with this applicant.
    const QString applicant = m_bindFor.isEmpty() ? QString() : m_bindFor.takeFirst();
    if (!finished(code, message))
        return;
    notifyStatus(code, message, ToastSuccess);
    auto& applying = m_lists[Applying];
    for (int i = 0; i < applying.size(); ++i) {
        if (applying.at(i).accessId == applicant) {
            applying.removeAt(i);
            break;
        }
    }
    // If the applicant was selected, this moves the selection to the first remaining row, and the
    // reload that follows then keeps that user's id.
    showAgain();
    resetAndReload();
}

void V2UserListModel::onSetUserAlias(ZR_HANDLE handle, int code, QString message, QString alias)
{
    if (!isMine(handle, __func__))
        return;
    // Matched by name, not by order: with "A" and "B" pending, an answer for "B" takes the second
    // entry and leaves the first. Removed on failure too.
    const QString accessId = takePending(m_aliasFor, alias);
    if (finished(code, message)) {
        changeUser(accessId, [&alias](DeviceUserInfo& u) { u.markName = alias; });
        notifyStatus(code, tr("Modify Success"), ToastSuccess);
    }
}

void V2UserListModel::onAuthorExteral(ZR_HANDLE handle, int code, QString message, int type)
{
    if (!isMine(handle, __func__))
        return;
    // Only two types exist, so several requests may share one; the oldest with the echoed type is
    // taken.
    const QString accessId = takePending(m_exteralFor, type);
    if (finished(code, message)) {
        changeUser(accessId, [type](DeviceUserInfo& u) { u.exteralDevice = type; });
        notifyStatus(code, tr("Set Success"), ToastSuccess);
    }
}

void V2UserListModel::changeUser(const QString& accessId, const std::function<void(DeviceUserInfo&)>& change)
{
    // No pending request matched the result, so no user is changed.
    if (accessId.isEmpty())
        return;
    // All three lists are searched, as the user may be in one not shown now, or the view may have
    // switched since the request.
    for (auto& list : m_lists) {
        for (DeviceUserInfo& u : list) {
            if (u.accessId == accessId)
                change(u);
        }
    }
    // Only a row of the shown list has an index to announce; a change in another list appears once
    // setDataType() switches to it.
    const int row = rowOf(accessId);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
    buildUserInfo();
}
