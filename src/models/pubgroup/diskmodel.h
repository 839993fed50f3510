#pragma once

#include "models/file/basemodel.h"
#include "protocols/diskinfo.h"
#include "protocols/disklistresp.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The device's disks to create a new public group on, with one selected row.
// The single-disk model lists no disks: its one row is made from the device's
// own capacity figures. Each opening takes only its own answer.
class DiskModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
public:
    enum Roles {
        DiskNameRole = 257,
        DiskIconRole,
        DiskSizeRole,
        SelectedRole,
    };

    explicit DiskModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const;
    void setZr(QObject* zr);
    bool isCheck() const { return m_selected >= 0; }

    Q_INVOKABLE void resetData();
    Q_INVOKABLE QVariantMap get() const;
    Q_INVOKABLE void singleSelect(int itemIndex);

signals:
    void zrChanged();
    void isCheckChanged();

public slots:
    void onDisklist(ZR_HANDLE handle, DiskListResp resp);

protected:
    // The chosen disk, by its serial number: the rows an answer brings keep
    // it chosen wherever it is.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectRows(const QList<int>& rows) override;

private:
    ZandorilDevice* device() const;
    // row -1: none.
    void setSelected(int row);

    QPointer<QObject> m_zr;
    bool m_bound = false;
    QList<DiskInfo> m_rows;
    int m_selected = -1;
};
