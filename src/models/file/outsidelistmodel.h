#pragma once

#include "models/file/basemodel.h"
#include "protocols/diskinfo.h"
#include "protocols/getsamdisksresp.h"
#include "protocols/outsidedirresp.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The external storages a copy can go to: the device's Samba shares, then its
// outside folders (USB disks, SD cards), asked for one after the other, with
// one chosen row.
class OutsideListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
public:
    enum Roles { DiskNameRole = 257, DiskIconRole, DiskSizeRole, SelectedRole };

    explicit OutsideListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    bool isCheck() const { return m_chosen != -1; }

    Q_INVOKABLE void resetData();
    // The chosen storage's map; empty when none is chosen.
    Q_INVOKABLE QVariantMap get();
    Q_INVOKABLE void singleSelect(int itemIndex);

    QList<DiskInfo> rows() const { return m_rows; }

signals:
    void zrChanged();
    void isCheckChanged();

public slots:
    void onSambDisks(ZR_HANDLE handle, GetSamDisksResp rsp);
    void onOutsideDir(ZR_HANDLE handle, OutsidedirResp rsp);

protected:
    // The chosen storage, by its kind and serial number (a share's) or path
    // (an outside storage's): a reading keeps it chosen wherever it lists it.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectRows(const QList<int>& rows) override;

private:
    ZandorilDevice* device() const;
    void getSambDisks();
    void getOutsideDir();
    // The reading brought rows: the storage chosen before it is chosen again
    // where it is listed, unless the user chose meanwhile.
    void chooseAgain();
    // The reading is over (or failed): a storage it did not list is not chosen.
    void readingDone();
    void dataCheck();
    // row -1: none.
    void setChosen(int row);

    QPointer<QObject> m_zr;
    QList<DiskInfo> m_rows;
    int m_chosen = -1;
    // What was chosen when the reading under way began.
    HeldSelection m_before;
};
