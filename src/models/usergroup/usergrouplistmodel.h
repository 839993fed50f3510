#pragma once

#include "models/file/basemodel.h"
#include "protocols/grouplistresp.h"
#include "protocols/usergroupinfo.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/QJSValue>

class ZandorilUser;

// The device's user groups, paged in as the view asks for more, with the
// selected group whose members the detail model shows.
class UserGroupListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY selectDataChange)
public:
    enum Roles {
        UserNameRole = 257,
        UserNumRole,
        HeadListRole,
        SelectedRole,
    };

    explicit UserGroupListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QObject* user() const;
    void setUser(QObject* user);
    int currentIndex() const { return m_selectIndex; }
    bool fetching() const { return m_fetching; }
    int lastPage() const { return m_page; }
    QList<UserGroupInfo> rows() const { return m_rows; }

    Q_INVOKABLE void selectIndex(int itemIndex);
    Q_INVOKABLE void createGroup(QJSValue data);
    Q_INVOKABLE void renameGroup(QString newName);
    Q_INVOKABLE void deleteGroup();
    Q_INVOKABLE QString getCruUserName() const;
    // Asks the first page again (after a failed page, a page button can call it).
    Q_INVOKABLE void reload();

    // For the detail model.
    QList<DeviceUserInfo> getSelectData() const;
    void addUsers(const QStringList& accessIds);
    void deleteUsers(const QList<int>& memberIndexes);
    void renameUser(const QString& alias, const QString& accessId);

signals:
    void userChanged();
    void selectDataChange();

private slots:
    void onGetGroupList(ZR_HANDLE handle, GroupListResp dataRsp);
    void onCreateGroup(ZR_HANDLE handle, int code, QString message);
    void onDelGroup(ZR_HANDLE handle, int code, QString message);
    void onUpdateGroupName(ZR_HANDLE handle, int code, QString message, QString newName);
    void onOpGroupMember(ZR_HANDLE handle, int code, QString message);

private:
    bool hasSelection() const { return m_selectIndex >= 0 && m_selectIndex < m_rows.size(); }
    void requestPage(int page);
    // A success or error toast with the reply's code and message; true on success.
    bool toast(int code, const QString& message);

    QPointer<ZandorilUser> m_user;
    QList<UserGroupInfo> m_rows;
    int m_page = 0;
    bool m_hasMore = true;
    bool m_fetching = false;
    int m_selectIndex = 0;
    // Renames in flight: the group each was asked for, with the name sent.
    QList<QPair<qint64, QString>> m_renames;
    // Deletes in flight, in the order they were asked for.
    QList<qint64> m_deletes;
};
