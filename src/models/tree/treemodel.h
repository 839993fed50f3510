#pragma once

#include "models/file/basemodel.h"
#include "models/tree/treeinfo.h"
#include "protocols/createdirresp.h"
#include "protocols/filedirpathresp.h"
#include "protocols/getpubfilelistresp.h"
#include "protocols/outsidedirresp.h"
#include "protocols/sambadirpathresp.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

class ZandorilDevice;

// The folder tree of the picker's right column: the folders of one storage
// root as a flat list with levels, fetched lazily once per folder, opened and
// closed on click, with a "New Folder" row named in place.
class TreeModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QVariantMap diskInfo READ diskInfo WRITE setDiskInfo NOTIFY diskInfoChanged)
    Q_PROPERTY(bool isEdit READ isEdit WRITE setIsEdit NOTIFY isEditChanged)
    Q_PROPERTY(bool hasSelect READ hasSelect NOTIFY hasSelectChanged)
    Q_PROPERTY(bool hasNewFolder READ hasNewFolder NOTIFY hasNewFolderChanged)
public:
    // Folder kinds (ZrFolderInfo::diskType): how a folder's children are listed.
    enum Kind { DiskKind = 0, UsbKind = 1, SambaKind = 2, GroupKind = 3 };
    enum Roles {
        FileLevelRole = 257,
        DataTypeRole = 258,
        FileTypeRole = 259,
        FileIdRole = 260,
        FileNameRole = 261,
        EditTypeRole = 262,
        DataSelectRole = 263,
    };

    explicit TreeModel(QObject* parent = nullptr);
    ~TreeModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    QVariantMap diskInfo() const { return m_root.toJsonValue(); }
    void setDiskInfo(const QVariantMap& root);
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool edit);
    bool hasSelect() const;
    bool hasNewFolder() const;

    Q_INVOKABLE void clearData();
    // The ids of the folders being moved: never listed. Numbers or decimal text.
    Q_INVOKABLE void resetData(const QVariantList& fIds = QVariantList());
    Q_INVOKABLE void selectWithIndex(int rowIndex);
    Q_INVOKABLE QVariantMap getSelectData();
    Q_INVOKABLE void addFolderItem();
    Q_INVOKABLE void newFolder(int rowIndex, QString newName);

signals:
    void zrChanged();
    void diskInfoChanged();
    void isEditChanged();
    void hasSelectChanged();
    void hasNewFolderChanged();

public slots:
    void rOutsideDir(ZR_HANDLE handle, OutsidedirResp resp);
    void rFileDirPath(ZR_HANDLE handle, FileDirPathResp resp);
    void rSambDirPath(ZR_HANDLE handle, SambaDirPathResp resp);
    void rGetPubFileList(ZR_HANDLE handle, GetPubFileListResp resp);
    void rCreateFolder(ZR_HANDLE handle, CreateDirResp resp);

private:
    using Rows = std::vector<std::unique_ptr<TreeInfo>>;

    ZandorilDevice* device() const;
    void dropRows();
    void loadData();
    void list(TreeInfo* folder);
    void listAs(TreeInfo* folder, int kind);
    bool expecting(int kind, const char* slot) const;
    void takeListing(QList<ZrFolderInfo> entries, bool newFolderHere);
    TreeInfo* makeNewFolderRow(const TreeInfo* parent) const;
    void openCached(TreeInfo* row, std::unique_ptr<TreeInfo> newFolder);
    void close(int rowIndex);
    void setState(TreeInfo* row, int state);
    void refresh(TreeInfo* row, const QVector<int>& roles);
    Rows& childrenOf(TreeInfo* parent) { return parent ? parent->children : m_top; }
    QString pathOf(const TreeInfo* row) const;
    void dataCheck();

    QPointer<QObject> m_zr;
    bool m_bound = false;
    ZrFolderInfo m_root;
    Rows m_top; // the root's children: owns every row, shown or cached
    QList<TreeInfo*> m_rows; // what the view shows, in display order
    int m_selected = -1;
    bool m_loading = false;
    int m_loadingKind = -1; // which listing is in flight
    TreeInfo* m_listingFor = nullptr; // its folder; null for the root
    bool m_newFolderPending = false; // the listing in flight ends with a "New Folder" row
    bool m_isEdit = false;
    QList<qint64> m_excluded;
    TreeInfo* m_creating = nullptr;
    int m_createsOut = 0; // creations whose answer has not come
};
