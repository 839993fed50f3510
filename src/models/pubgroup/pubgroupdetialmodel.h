/*
 * Declares the object a QML header binds to. The view sets zr and groupInfo, then calls loadData,
 * and reads the results through the properties as their change signals arrive.
 */
#pragma once

#include "protocols/apibase.h"
#include "protocols/getpubgroupdetailresp.h"
#include "protocols/getpubgroupmemlistresp.h"
#include "protocols/pubgroupuserinfo.h"
#include "storages/zandoril.h"
#include "types/pubgroup.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The header of an opened group: the user's right in it, whether the user owns
// it, the member count and the first three members' avatars. Any member change
// made elsewhere (a dialog's model) reloads it.
class PubGroupDetialModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QVariantMap groupInfo READ groupInfo WRITE setGroupInfo NOTIFY groupInfoChanged)
    Q_PROPERTY(int memberAuthority READ memberAuthority NOTIFY memberAuthorityChanged)
    Q_PROPERTY(bool isOwer READ isOwer NOTIFY isOwerChanged)
    Q_PROPERTY(QVariantMap userInfo READ userInfo NOTIFY userInfoChanged)
public:
    // Both the number of members asked for and the most that are kept from an answer.
    static constexpr int kHeadCount = 3;
    static constexpr int kMaxShownCount = 99;

    explicit PubGroupDetialModel(QObject* parent = nullptr);

    QObject* zr() const;
    void setZr(QObject* zr);
    QVariantMap groupInfo() const { return m_group.toJsonValue(); }
    void setGroupInfo(const QVariantMap& map);
    int memberAuthority() const { return m_group.memberAuthority; }
    bool isOwer() const;
    QVariantMap userInfo() const;

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void editPubGroupMember(int gId, int memberAuth, QStringList accessIds);

signals:
    void zrChanged();
    void groupInfoChanged();
    void memberAuthorityChanged();
    void isOwerChanged();
    void userInfoChanged();
    // Emitted by loadData once the old members are cleared and before any request goes out, even
    // when there is no device.
    void willLoadData();

public slots:
    void onGetPubGroupMemList(ZR_HANDLE handle, GetPubGroupMemListResp resp);
    void onGetPubGroupDetail(ZR_HANDLE handle, GetPubGroupDetailResp resp);
    void onDelPubGroupMember(ZR_HANDLE handle, APIBase resp);
    void onEditPubGroupMember(ZR_HANDLE handle, APIBase resp, int memberAuth);

public:
    // What this model's requests carry.
    ZR_HANDLE handle() const { return m_handle.value(); }

private:
    ZandorilDevice* device() const;
    // Tells whether an answer belongs to a request of this model, since the device's signals reach
    // all models connected to it.
    bool isMine(ZR_HANDLE handle) const;

    ZrHandle m_handle;
    // Not owned; becomes null by itself when the object is destroyed, and device() then returns
    // null.
    QPointer<QObject> m_zr;
    // Set by the first setZr that brings a device, so the connections are made once.
    bool m_bound = false;
    PubGroup m_group;
    // Already limited to kMaxShownCount, so it is not the exact total for large groups.
    int m_memberCount = 0;
    QList<PubGroupUserInfo> m_members;
};
