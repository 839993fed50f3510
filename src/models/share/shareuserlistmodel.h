#pragma once

#include "models/file/basemodel.h"
#include "protocols/deviceuserinfo.h"
#include "protocols/getshareuserlistresp.h"

#include <QtCore/QPointer>

class ZandorilDevice;

// The users who share files on the device, paged by number, with one
// selected user whose files the Share tab then shows; a first page that
// replaces the rows keeps that user selected, by access id.
class ShareUserListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
public:
    enum Roles {
        UserHeadRole = 257,
        UserNameRole,
        SelectedRole,
    };

    explicit ShareUserListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QObject* zr() const;
    void setZr(QObject* zr);
    bool isLoading() const { return m_busy; }
    const QList<DeviceUserInfo>& rows() const { return m_rows; }

    Q_INVOKABLE void singleSelect(int itemIndex);

signals:
    void zrChanged();
    void selectData(QString accessId, QString userName);

public slots:
    void onGetShareUserList(ZR_HANDLE handle, GetShareUserListResp dataRsp);

protected:
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectRows(const QList<int>& rows) override;

private:
    ZandorilDevice* device() const;

    QPointer<QObject> m_zr;
    bool m_bound = false;
    QList<DeviceUserInfo> m_rows;
    bool m_hasMore = true;
    bool m_busy = false;
    int m_pageNo = 0;
    int m_selected = -1;
};
