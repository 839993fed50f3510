#pragma once

#include "models/file/basemodel.h"
#include "protocols/deviceuserinfo.h"
#include "protocols/getshareuserandgrouplistresp.h"
#include "protocols/usergroupinfo.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// Whom a selection can be shared with: the device's user groups, then its
// users (never the signed-in user); the choice becomes a list of access ids.
// A list read again keeps what was ticked, by id.
class ShareFileModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
public:
    enum Roles {
        UserHeadsRole = 257,
        UserNameRole,
        SelectedRole,
    };

    explicit ShareFileModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const;
    void setZr(QObject* zr);
    bool isCheck() const { return !m_selected.isEmpty(); }
    bool isPending() const { return m_pending; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void multiSelect(int itemIndex);
    Q_INVOKABLE void clearAllSelect();
    // {"accessIds": the selected users' ids, a group's members in member order}.
    Q_INVOKABLE QVariantMap getSelectData() const;

signals:
    void zrChanged();
    void isCheckChanged();

public slots:
    void onGetShareUserAndGroupList(ZR_HANDLE handle, GetShareUserAndGroupListResp reply);

protected:
    // The ticked rows, each held by its id: "group:" and the group's id, or
    // the user's access id.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectRows(const QList<int>& rows) override;

private:
    ZandorilDevice* device() const;

    QPointer<QObject> m_zr;
    bool m_bound = false;
    bool m_pending = false;
    // Groups first, then users; a row holds a UserGroupInfo or a DeviceUserInfo.
    QList<QVariant> m_rows;
    QMap<int, int> m_selected;
};
