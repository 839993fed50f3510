#pragma once

#include "models/usergroup/multiselectmodel.h"
#include "protocols/deviceuserinfo.h"

#include <QtCore/QPointer>
#include <QtQml/QJSValue>

class UserGroupListModel;

// The members of the group selected in a group list: an add-member row first,
// then one row per member. Members are ticked for renaming and removal, held
// by account id with the group they were shown for: a menu or dialog acts on
// those members of that group, whatever the lists do meanwhile. The group's
// own rows reloaded keep their ticks, by id; another group's start with none.
class UserGroupDetailModel : public MultiSelectModel {
    Q_OBJECT
    Q_PROPERTY(QObject* userGroup READ userGroup WRITE setUserGroup NOTIFY userGroupChanged)
public:
    enum Roles {
        UserHeadRole = 257,
        UserNameRole,
        JoinTimeRole,
        DataTypeRole,
        SelectedRole,
    };

    explicit UserGroupDetailModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* userGroup() const;
    void setUserGroup(QObject* group);
    QList<DeviceUserInfo> rows() const { return m_rows; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void multiSelect(int itemIndex);
    Q_INVOKABLE void setSelect(int itemIndex);
    Q_INVOKABLE void renameUser(QString newName);
    Q_INVOKABLE void deleteUser();
    Q_INVOKABLE void addUser(QJSValue userData);
    Q_INVOKABLE QString getCruUserName() const;

signals:
    void userGroupChanged();
    void showUserAlert(QJSValue userIds);

private slots:
    void onDataChange();

protected:
    QVariant idOfRow(int row) const override;
    // The member and the group it was shown for: {"gId", "accessId",
    // "markName", "headImg"}.
    QVariant heldRecord(int row) const override;

private:
    bool isMember(int row) const { return row >= 1 && row < m_rows.size(); }

    QPointer<UserGroupListModel> m_group;
    // The group whose members the rows are (0: none).
    qint64 m_gId = 0;
    QList<DeviceUserInfo> m_rows;
};
