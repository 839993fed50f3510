#pragma once

#include "models/file/basemodel.h"
#include "protocols/apibase.h"
#include "protocols/createpubgroupresp.h"
#include "protocols/getpubgrouplistresp.h"
#include "types/pubgroup.h"
#include "types/userinfo.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The public groups the signed-in user sees, paged by offset from the device,
// with one selected row and the list's own operations (create, rename,
// delete, leave, add members). Rename, delete and leave act on the group a
// menu or dialog was opened on (actOn), by id; a reload keeps the selection
// on the same group.
class PubGroupModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(qint64 totalNum READ totalNum NOTIFY totalNumChanged)
    Q_PROPERTY(qint64 loadNum READ loadNum NOTIFY loadNumChanged)
    Q_PROPERTY(qint64 selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
public:
    enum Roles {
        GNameRole = 257,
        GUserRole,
        CreateTimeRole,
        ModifyTimeRole,
        GSizeRole,
        IsOwerRole,
        SelectedRole,
    };
    static constexpr int kPageSize = 60;

    explicit PubGroupModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QObject* zr() const;
    void setZr(QObject* zr);
    qint64 totalNum() const { return m_totalNum; }
    qint64 loadNum() const { return m_rows.size(); }
    qint64 selectNum() const { return m_selected >= 0 ? 1 : 0; }
    bool isSort() const { return m_isSort; }
    void setIsSort(bool isSort);
    int sortType() const { return m_sortType; }
    void setSortType(int sortType);
    bool isLoading() const { return m_loading; }
    const QList<PubGroup>& rows() const { return m_rows; }

    Q_INVOKABLE void resetData();
    Q_INVOKABLE void refershData();
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus = false);
    Q_INVOKABLE QVariantMap get() const;
    Q_INVOKABLE void createPubGroup(QString name, QString diskSerial);
    Q_INVOKABLE void editPubGroupMember(int gId, int memberAuth, QStringList accessIds);
    Q_INVOKABLE void editPubGroupName(QString newName);
    Q_INVOKABLE void delPubGroup();
    Q_INVOKABLE void exitPubGroup();

signals:
    void zrChanged();
    void totalNumChanged();
    void loadNumChanged();
    void selectNumChanged();
    void isSortChanged();
    void sortTypeChanged();
    void rCreatePubGroup(int code, QString msg, int gId);
    void rEditPubGroupMember(int code, QString msg);

public slots:
    void onGetPubGroupList(ZR_HANDLE handle, GetPubGroupListResp resp);
    void onCreatePubGroup(ZR_HANDLE handle, CreatePubGroupResp resp);
    void onEditPubGroupMember(ZR_HANDLE handle, APIBase resp, int memberAuth);
    void onModifyPubGroupName(ZR_HANDLE handle, APIBase resp, QString name);
    void onDelPubGroup(ZR_HANDLE handle, APIBase resp);
    void onExitPubGroup(ZR_HANDLE handle, APIBase resp);
    void onChangePubGroupOwner(ZR_HANDLE handle, APIBase resp);

protected:
    // The selected group, held by its id with a copy of its record.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { singleSelect(row, true); }
    void selectRows(const QList<int>& rows) override;
    QVariantMap heldRecordMap(const QVariant& record) const override;

private:
    ZandorilDevice* device() const;
    void load();
    void updateEmptyState();
    void clearSelection();
    // A failed operation: the device's code and message as an error toast.
    bool failed(const APIBase& resp);
    // The group a delete or leave named is gone.
    void groupGone(const APIBase& resp);
    int rowOfGroup(int gId) const;
    // The group an operation acts on (chosen()); 0 when there is none.
    int actingGroup() const;

    QPointer<QObject> m_zr;
    bool m_bound = false;
    QList<PubGroup> m_rows;
    UserInfo m_user;
    int m_selected = -1;
    bool m_hasMore = true;
    bool m_loading = false;
    bool m_resetPending = false;
    qint32 m_totalNum = 0;
    int m_offset = 0;
    bool m_isSort = false;
    int m_sortType = 0;
    // Pages asked for before the last reset whose answers are still to come.
    int m_staleReplies = 0;
    // The group the outstanding rename, delete or leave named.
    int m_pendingGroup = 0;
};
