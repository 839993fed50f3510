#pragma once

#include "models/file/basemodel.h"
#include "protocols/apibase.h"
#include "protocols/getpubgroupmemlistresp.h"
#include "protocols/pubgroupuserinfo.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The members of a group (userType 1) or the device's users who can still be
// added (2), with the owner's changes of owner, right and membership. A change
// acts on the member its menu or question was opened on (actOn), by access id.
class PubGroupUserModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(int selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
    Q_PROPERTY(int userType READ userType WRITE setUserType NOTIFY userTypeChanged)
    Q_PROPERTY(int groupId READ groupId WRITE setGroupId NOTIFY groupIdChanged)
    Q_PROPERTY(QString accId READ accId WRITE setAccId NOTIFY accIdChanged)
public:
    enum Roles {
        UserHeadRole = 257,
        UserNameRole,
        JoinTimeRole,
        AuthTypeRole,
        SelectedRole,
    };
    // At most this many users are listed; there is no further page.
    static constexpr int kListSize = 200;

    explicit PubGroupUserModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const;
    void setZr(QObject* zr);
    bool isAll() const { return !m_rows.isEmpty() && m_selected.size() == m_rows.size(); }
    int selectNum() const { return m_selected.size(); }
    bool isCheck() const { return !m_selected.isEmpty(); }
    int userType() const { return m_userType; }
    void setUserType(int type);
    int groupId() const { return m_groupId; }
    void setGroupId(int id);
    QString accId() const { return m_accId; }
    void setAccId(const QString& accId);
    const QList<PubGroupUserInfo>& rows() const { return m_rows; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE QVariantMap get() const;
    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void multiSelect(int itemIndex);
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus = false);
    Q_INVOKABLE QVariantMap getSelectData() const;
    Q_INVOKABLE void changePubGroupOwner();
    Q_INVOKABLE void editPubGroupMember(int authType);
    Q_INVOKABLE void delPubGroupMember();

signals:
    void zrChanged();
    void isAllChanged();
    void selectNumChanged();
    void isCheckChanged();
    void userTypeChanged();
    void groupIdChanged();
    void accIdChanged();
    void rChangePubGroupOwner();

public slots:
    void onGetPubGroupMemList(ZR_HANDLE handle, GetPubGroupMemListResp resp);
    void onChangePubGroupOwner(ZR_HANDLE handle, APIBase resp);
    void onEditPubGroupMember(ZR_HANDLE handle, APIBase resp, int memberAuth);
    void onDelPubGroupMember(ZR_HANDLE handle, APIBase resp);

protected:
    // The selected users in row order, held by access id with their records.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { singleSelect(row, true); }
    void selectRows(const QList<int>& rows) override;
    QVariantMap heldRecordMap(const QVariant& record) const override;

private:
    ZandorilDevice* device() const;
    int firstSelected() const { return m_selected.isEmpty() ? -1 : m_selected.firstKey(); }
    int rowOf(const QString& accId) const;
    // A user in the map form get() gives.
    static QVariantMap mapOf(const PubGroupUserInfo& u);
    // The first member an operation acts on (chosen()) becomes the target of
    // a change, which then shows its wait; false (nothing to send) without
    // one, or while another change is under way.
    bool claimTarget();
    void announceSelection();
    void refreshSelected(int row = -1);
    // Ends the change: the row of its member, or -1 (gone, or another group shown).
    int takeTarget();
    // Cancels the overlay; a failure becomes an error toast and answers true.
    bool failed(const APIBase& resp);

    QPointer<QObject> m_zr;
    bool m_bound = false;
    QString m_accId;
    int m_groupId = 0;
    int m_userType = 2;
    QList<PubGroupUserInfo> m_rows;
    QMap<int, int> m_selected;
    QString m_target; // the member the change under way acts on
    int m_targetGroup = 0; // and the group it was sent for
    bool m_listing = false; // a listing is out
};
