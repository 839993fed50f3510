#pragma once

#include "protocols/diskinfo.h"
#include "protocols/disklistresp.h"
#include "protocols/getsamdisksresp.h"
#include "protocols/outsidedirresp.h"
#include "storages/zandoril.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The storage roots a file page browses: the device's disks (kind 1), the
// outside storages plugged into it (kind 2) or its Samba shares (kind 3), with
// the selected row. Lists waiting for the roots follow rGetDisk.
class DiskListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(int currentSelected READ currentSelected WRITE setCurrentSelected NOTIFY currentSelectedChanged)
    Q_PROPERTY(int refreshSelected READ currentSelected WRITE setRefreshSelected NOTIFY refreshSelectedChanged)
    Q_PROPERTY(int operType READ operType WRITE setOperType NOTIFY operTypeChanged)
    Q_PROPERTY(int diskNum READ diskNum WRITE setDiskNum NOTIFY diskNumChanged)
public:
    enum Kind { DeviceDisks = 1, OutsideStorages = 2, SambaShares = 3 };
    enum Roles { DiskIconRole = 0, DiskNameRole = 1, DiskSizeRole = 2, SelectedRole = 3 };

    explicit DiskListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    int currentSelected() const { return m_selected; }
    void setCurrentSelected(int row);
    void setRefreshSelected(int row);
    int operType() const { return m_operType; }
    void setOperType(int kind);
    int diskNum() const { return m_diskNum; }
    void setDiskNum(int num);

    Q_INVOKABLE void getDiskList();
    Q_INVOKABLE void getOutsideList();
    Q_INVOKABLE void getSmbList();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void reset();
    // The selected disk's map; empty when none is selected.
    Q_INVOKABLE QVariantMap get();

    bool getInitDiskModel() const { return m_loaded; }
    void appendDisks(const QList<DiskInfo>& disks);
    QList<DiskInfo> disks() const { return m_disks; }

    static QString iconOf(int row);

signals:
    void zrChanged();
    void currentSelectedChanged();
    void refreshSelectedChanged();
    void operTypeChanged();
    void diskNumChanged();
    void rGetDisk(ZR_HANDLE handle, int code, bool hasData);

public slots:
    void rDiskList(ZR_HANDLE handle, DiskListResp resp);
    void rSambDisks(ZR_HANDLE handle, GetSamDisksResp resp);
    void rOutsideDir(ZR_HANDLE handle, OutsidedirResp resp);

public:
    // What this model's requests carry.
    ZR_HANDLE handle() const { return m_handle.value(); }

private:
    ZandorilDevice* device() const;
    // The reply is this model's and of its kind; logs what it carried.
    bool takes(ZR_HANDLE handle, int kind, const char* slot, const APIBase& resp, int entries);
    void answered(const APIBase& resp, const QList<DiskInfo>& rows);

    ZrHandle m_handle;
    QPointer<QObject> m_zr;
    bool m_bound = false;
    QList<DiskInfo> m_disks;
    // The one disk of a single-disk device is named by the client.
    bool m_ownName = false;
    int m_selected = -1;
    int m_operType = DeviceDisks;
    bool m_loaded = false;
    int m_diskNum = 0;
};
