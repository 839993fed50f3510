#pragma once

#include "models/file/basemodel.h"
#include "protocols/grouplistresp.h"
#include "protocols/usergroupinfo.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/QJSValue>

class ZandorilUser;

// The device's user groups, paged in as the view asks for more, with the
// selected group whose members the detail model shows. The selection is kept
// on its group, by id, when page 1 replaces the rows; a menu or dialog holds
// the group it was opened for (selectionSnapshot), and its answer acts on
// that group's id (actOn), whatever the list did meanwhile.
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
    // Asks the first page again (after a failed page, a page button can call
    // it); a page asked for before is no longer the list's. The operations
    // carry the model's operation handle, so a reload drops none of their
    // answers.
    Q_INVOKABLE void reload();

    // For the detail model.
    QList<DeviceUserInfo> getSelectData() const;
    // The selected group (a default record when none is).
    UserGroupInfo selectedGroup() const;
    // Adds them to the group chosen (held, else selected).
    void addUsers(const QStringList& accessIds);
    // Removes those members from group gId.
    void deleteUsers(qint64 gId, const QStringList& accessIds);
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

protected:
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { selectIndex(row); }
    // The group of before, where it is now; when it is gone, the row that
    // took its place (the last row when it was last), as a delete leaves it.
    void selectRows(const QList<int>& rows) override;
    QVariantMap heldRecordMap(const QVariant& record) const override;

private:
    bool hasSelection() const { return m_selectIndex >= 0 && m_selectIndex < m_rows.size(); }
    // The id of the group an operation acts on (held, else selected); false,
    // and said, when there is none.
    bool actingGroup(qint64& gId);
    // Keeps the selection index on a row, or at 0 without rows.
    void clampSelection();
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
