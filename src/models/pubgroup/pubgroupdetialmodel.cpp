/*
 * Fills a group's header from two independent device requests, one for the group's detail and one
 * for its first members. setZr connects the answers, setGroupInfo names the group, and loadData
 * then sends both requests under this model's handle. Each answer updates its own part of the
 * state and emits its own signals, so they may arrive in either order. Successful member changes
 * lead back to loadData.
 */
#include "pubgroupdetialmodel.h"

#include "storages/zandorildevice.h"
#include "types/userinfo.h"
#include "utils/logcategories.h"

namespace {
// Member lists of a group: 1 its members.
constexpr int kMembers = 1;
// Totals from here up are shown as kMaxShownCount: 99 stays 99, while 100 and 250 both become 99.
constexpr int kCountCap = 100;
} // namespace

PubGroupDetialModel::PubGroupDetialModel(QObject* parent)
    : QObject(parent)
{
}

ZandorilDevice* PubGroupDetialModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

QObject* PubGroupDetialModel::zr() const
{
    return m_zr.data();
}

void PubGroupDetialModel::setZr(QObject* zr)
{
    m_zr = zr;
    ZandorilDevice* service = device();
    // Connected once: setting the same device again must not make each answer run its slot twice.
    if (service && !m_bound) {
        m_bound = true;
        connect(service, &ZandorilDevice::rGetPubGroupMemList, this, &PubGroupDetialModel::onGetPubGroupMemList);
        connect(service, &ZandorilDevice::rGetPubGroupDetail, this, &PubGroupDetialModel::onGetPubGroupDetail);
        connect(service, &ZandorilDevice::rDelPubGroupMember, this, &PubGroupDetialModel::onDelPubGroupMember);
        connect(service, &ZandorilDevice::rEditPubGroupMember, this, &PubGroupDetialModel::onEditPubGroupMember);
    }
    emit zrChanged();
}

void PubGroupDetialModel::setGroupInfo(const QVariantMap& map)
{
    // Only stores the group; nothing is requested until loadData is called.
    m_group.fromJsonValue(map);
    emit groupInfoChanged();
}

bool PubGroupDetialModel::isOwer() const
{
    ZandorilDevice* service = device();
    if (!service)
        return false;
    const QString me = service->getCurUserInfo().accessId;
    // Without the empty check, a missing account id would match a group whose owner is not known
    // yet and make the user its owner.
    return !me.isEmpty() && me == m_group.ower;
}

QVariantMap PubGroupDetialModel::userInfo() const
{
    QStringList urls;
    for (const PubGroupUserInfo& u : m_members)
        urls << u.headImg;
    return QVariantMap{{QStringLiteral("totalNum"), m_memberCount}, {QStringLiteral("urls"), urls}};
}

bool PubGroupDetialModel::isMine(ZR_HANDLE handle) const
{
    if (m_handle.owns(handle))
        return true;
    qCDebug(lcUi) << handle << " ZR_MYSELF is not me" << this;
    return false;
}

// Empties the member part first, so the previous group's count and avatars are not kept while the
// answers are out. Without a device the header stays empty.
void PubGroupDetialModel::loadData()
{
    m_memberCount = 0;
    m_members.clear();
    emit willLoadData();
    ZandorilDevice* service = device();
    if (!service)
        return;
    service->getPubGroupDetail(handle(), m_group.gId);
    service->getPubGroupMemList(handle(), 0, kHeadCount, kMembers, m_group.gId);
}

void PubGroupDetialModel::editPubGroupMember(int gId, int memberAuth, QStringList accessIds)
{
    // The answer comes back through onEditPubGroupMember, which reloads the header on success.
    if (device())
        device()->editPubGroupMember(handle(), gId, memberAuth, accessIds);
}

void PubGroupDetialModel::onGetPubGroupMemList(ZR_HANDLE handle, GetPubGroupMemListResp resp)
{
    if (!isMine(handle))
        return;
    if (resp.Success()) {
        m_memberCount = resp.totalNum >= kCountCap ? kMaxShownCount : resp.totalNum;
        // A device that sends more than asked for still shows three heads.
        m_members = resp.list.mid(0, kHeadCount);
    } else {
        qCWarning(lcUi) << "onGetPubGroupMemList: code:" << resp.code << " message:"
                        << QString::fromStdString(resp.message);
    }
    // Emitted after a failure too, so that the view drops the old avatars and shows the values
    // loadData cleared.
    emit userInfoChanged();
}

void PubGroupDetialModel::onGetPubGroupDetail(ZR_HANDLE handle, GetPubGroupDetailResp resp)
{
    // A failed answer carries no group: the held one stays as it was. The
    // answer about a group opened before this one is not this group's.
    if (!isMine(handle) || resp.Failed() || (resp.group.gId != 0 && resp.group.gId != m_group.gId))
        return;
    // Only the right and the owner are taken over; the other fields stay as setGroupInfo gave
    // them.
    m_group.memberAuthority = resp.group.memberAuthority;
    m_group.ower = resp.group.ower;
    emit memberAuthorityChanged();
    emit isOwerChanged();
}

void PubGroupDetialModel::onDelPubGroupMember(ZR_HANDLE handle, APIBase resp)
{
    Q_UNUSED(handle) // a change made in any dialog refreshes the header
    if (resp.Success() && m_group.gId != 0)
        loadData();
}

void PubGroupDetialModel::onEditPubGroupMember(ZR_HANDLE handle, APIBase resp, int memberAuth)
{
    // A group id of 0 means no group was set, so there is nothing to reload.
    Q_UNUSED(handle)
    Q_UNUSED(memberAuth)
    if (resp.Success() && m_group.gId != 0)
        loadData();
}
