#pragma once

#include "models/file/basemodel.h"
#include "models/user/scriptobject.h"
#include "protocols/deviceuserinfo.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>

#include <array>
#include <functional>

class ZandorilUser;

// The users of the opened device and the accounts asking to bind it, in three
// lists: for a managing user the pending requests (0), the authorised users (1)
// and the released ones (2); for anyone else everything in list 0. Operations
// act on the selected row; a result that changes one row is applied to the row
// the request named (matched by account id), wherever it is by then.
class V2UserListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QJSValue userInfo READ userInfo NOTIFY userInfoChanged)
public:
    enum Roles {
        UserHeadRole = 257,
        UserNameRole,
        UserSizeRole,
        OwerUserRole,
        IsClearRole,
        SelectedRole,
    };
    enum DataType {
        Applying = 0,
        Authorized = 1,
        Released = 2,
    };

    explicit V2UserListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* user() const;
    void setUser(QObject* user);
    QJSValue userInfo() const { return m_userInfo; }
    int dataType() const { return m_dataType; }
    int selectIndex() const { return m_selectIndex; }
    QList<DeviceUserInfo> rows() const { return m_lists[size_t(m_dataType)]; }
    // A user's used size as the device writes it ("1.2GB", "300 MB", "0B"),
    // written as the client writes every size ("1.20 GB"); a text that names
    // no size stays as it came.
    static QString usedText(const QString& deviceText);

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void setDataType(int dType);
    Q_INVOKABLE void setSelectIndex(int selectIndex);
    Q_INVOKABLE bool isPermission() const;
    Q_INVOKABLE bool hasSetSafeCode() const;
    Q_INVOKABLE void setSafeCode(QString code);
    Q_INVOKABLE void setOwerUser(QString safeCode);
    Q_INVOKABLE void unBindUser(QString safeCode);
    Q_INVOKABLE void clearUserData(QString safeCode);
    Q_INVOKABLE void confirmBind(bool isAgree);
    Q_INVOKABLE void setUserAlias(QString newName);
    Q_INVOKABLE void setAuthorExteral(bool auth);

signals:
    void userChanged();
    void userInfoChanged();
    void deviceOnwerChange();

public slots:
    void onV2UserList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list);
    void onApplyBindList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list);
    void onDeviceInfo2(ZR_HANDLE handle, int code, QString message);
    void onCreateOperateCode(ZR_HANDLE handle, int code, QString message);
    void onChangeDeviceOwner(ZR_HANDLE handle, int code, QString message);
    void onUnBind(ZR_HANDLE handle, int code, QString message);
    void onDelInvalidUserRecord(ZR_HANDLE handle, int code, QString message);
    void onConfirmBind(ZR_HANDLE handle, int code, QString message);
    void onSetUserAlias(ZR_HANDLE handle, int code, QString message, QString alias);
    void onAuthorExteral(ZR_HANDLE handle, int code, QString message, int type);

protected:
    // The selected user, held by account id: a dialog's answer (actOn) acts
    // on that user, whatever the lists did meanwhile.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { setSelectIndex(row); }
    QVariantMap heldRecordMap(const QVariant& record) const override;

private:
    QList<DeviceUserInfo>& shown() { return m_lists[size_t(m_dataType)]; }
    const QList<DeviceUserInfo>& shown() const { return m_lists[size_t(m_dataType)]; }
    bool hasSelection() const { return m_selectIndex >= 0 && m_selectIndex < shown().size(); }
    DeviceUserInfo selectedRow() const;
    // The user an operation acts on: the one held by actOn, else the selected
    // row's; empty when there is none.
    QString actingId() const;
    // A user's fields as userInfo shows them, in their order.
    ScriptFields userFields(const DeviceUserInfo& u) const;
    // Shows the current data type again after its lists changed, the
    // selection kept on the same user (row 0 when that user is gone).
    void showAgain();
    // After the shown list was reset: the selected user, userInfo and the
    // empty state follow the selection index.
    void shownAgain();
    // Index of the row with the account id in the shown list, or -1.
    int rowOf(const QString& accessId) const;
    void buildUserInfo();
    void resetAndReload();
    // Applies change to the user with the account id in every list, and tells the view.
    void changeUser(const QString& accessId, const std::function<void(DeviceUserInfo&)>& change);
    // The account of the oldest pending request whose echoed value is value.
    template <typename V>
    static QString takePending(QList<QPair<V, QString>>& pending, const V& value)
    {
        for (int i = 0; i < pending.size(); ++i) {
            if (pending.at(i).first == value)
                return pending.takeAt(i).second;
        }
        return QString();
    }
    // Loading off; with a failure, an error toast; true on success.
    bool finished(int code, const QString& message);

    QPointer<ZandorilUser> m_user;
    std::array<QList<DeviceUserInfo>, 3> m_lists;
    int m_dataType = Applying;
    int m_selectIndex = 0;
    // The selected user's account id, what a list's answer keeps selected.
    QString m_selectedId;
    QJSValue m_userInfo;
    // The account each pending one-row change was asked for, with the value
    // its result echoes (alias text, storage type), oldest first.
    QList<QPair<QString, QString>> m_aliasFor;
    QList<QPair<int, QString>> m_exteralFor;
    QStringList m_bindFor;
};
