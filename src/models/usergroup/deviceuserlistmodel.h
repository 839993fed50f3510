#pragma once

#include "models/usergroup/multiselectmodel.h"
#include "protocols/deviceuserinfo.h"
#include "storages/zandoril.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/QJSValue>

class ZandorilUser;

// The device's users to pick from for a new group or new members: never the
// signed-in user, nor the ids the page leaves out. What is ticked is kept by
// account id when a list answer replaces the rows.
class DeviceUserListModel : public MultiSelectModel {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
public:
    enum Roles {
        UserHeadRole = 257,
        UserNameRole,
        JoinTimeRole,
        SelectedRole,
    };

    explicit DeviceUserListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* user() const;
    void setUser(QObject* user);
    QList<DeviceUserInfo> rows() const { return m_rows; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void loadData(QJSValue userIds);
    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void multiSelect(int itemIndex);
    Q_INVOKABLE QJSValue getSelectData() const;

signals:
    void userChanged();

private slots:
    void onV2UserList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list);

protected:
    QVariant idOfRow(int row) const override;
    QVariant heldRecord(int row) const override { return QVariant::fromValue(m_rows.at(row)); }

private:
    void reload();
    void updateDefaultState();

    QPointer<ZandorilUser> m_user;
    bool m_connected = false;
    QList<DeviceUserInfo> m_rows;
    QStringList m_excluded;
};
