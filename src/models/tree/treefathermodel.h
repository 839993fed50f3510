#pragma once

#include "models/file/basemodel.h"
#include "protocols/disklistresp.h"
#include "protocols/getpubgrouplistresp.h"
#include "protocols/getsamdisksresp.h"
#include "protocols/outsidedirresp.h"
#include "types/pubgroup.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The storage roots of the folder picker's left column: which disks, shares,
// outside storages and public groups the current operation (dataType) may
// write to, gathered by a chain of device requests, one selected at a time.
class TreeFatherModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(int dataType READ dataType WRITE setDataType NOTIFY dataTypeChanged)
    Q_PROPERTY(QVariantMap groupInfo READ groupInfo WRITE setGroupInfo NOTIFY groupInfoChanged)
public:
    // What the picker is asked for (the callers' dataType values).
    enum Operation {
        Upload = 0,
        Move = 1,
        SafeBoxMove = 2,
        Copy = 3,
        GroupMove = 4,
        CopyToDevice = 5,
        DeviceDownload = 6,
    };
    enum Roles { FileTypeRole = 257, FileNameRole = 259, GroupTextRole = 260, DataSelectRole = 261 };

    explicit TreeFatherModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    int dataType() const { return m_dataType; }
    void setDataType(int dataType);
    QVariantMap groupInfo() const { return m_group.toJsonValue(); }
    void setGroupInfo(const QVariantMap& group);

    // shown: the folder of the page the picker was opened from; its root (its
    // disk or its group) is chosen first when the operation offers it, unless
    // the user chose a root before the last listing came.
    Q_INVOKABLE void resetData(const QVariantMap& shown = QVariantMap());
    Q_INVOKABLE void selectWithIndex(int rowIndex);
    Q_INVOKABLE QVariantMap getSelectData();
    // The row of the chosen root (-1: none), for the dialog to show it.
    Q_INVOKABLE int selectedRow() const { return m_selected; }
    // Whether the operation may put files into folder (a map the picker
    // gives): a public group takes files only when this opening listed it
    // with a right to add; the device decides for every other folder.
    Q_INVOKABLE bool mayAddTo(const QVariantMap& folder) const;

signals:
    void zrChanged();
    void dataTypeChanged();
    void groupInfoChanged();
    void selectChange(QVariantMap item);

public slots:
    void onDisklist(ZR_HANDLE handle, DiskListResp resp);
    void onSambDisks(ZR_HANDLE handle, GetSamDisksResp resp);
    void onOutsideDir(ZR_HANDLE handle, OutsidedirResp resp);
    void onGetPubGroupList(ZR_HANDLE handle, GetPubGroupListResp resp);

private:
    ZandorilDevice* device() const;
    bool singleDisk() const;
    bool noUploadPower() const;
    void loadData();
    void loadOtherDevice();
    void busy();
    void append(const QList<ZrFolderInfo>& roots);
    void askGroups();
    void askOutside();
    void dataCheck();
    // Chooses the shown root, else the first, when nothing is chosen yet.
    void selectFirst();
    bool isShownRoot(const ZrFolderInfo& root) const;

    QPointer<QObject> m_zr;
    bool m_bound = false;
    QList<ZrFolderInfo> m_rows;
    // The groups offered, by id, with the user's right in each.
    QHash<qint64, PubGroup> m_groups;
    int m_selected = -1;
    int m_dataType = Upload;
    PubGroup m_group;
    ZrFolderInfo m_shown;
    bool m_safeBox = false;
    // The source text of the first root's name when the client names it (the
    // safe box, the single disk); null when the device does.
    const char* m_ownName = nullptr;
};
