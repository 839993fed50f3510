#pragma once

#include "manager/networkshare.h"
#include "models/file/baselistmodel.h"
#include "storages/thumb/thumbinfo.h"
#include "storages/thumb/zandorilthumb.h"
#include "types/extlink.h"
#include "types/zrfileinfo.h"
#include "utils/common.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>

class ZandorilExtlink;
class ZandorilDevice;

// The rows of one level of a share link (its top level, or a folder in it), the
// link and the folder, with selection, roles, opening and download, on the
// file-list base: the viewers take it like any other file list. The page
// requests are ExtlinkFileListModel's.
class ExtlinkFileBaseModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
    Q_PROPERTY(QVariantMap my READ my WRITE setMy NOTIFY myChanged)
    Q_PROPERTY(bool deviceMode READ deviceMode WRITE setDeviceMode NOTIFY deviceModeChanged)
    Q_PROPERTY(QVariantMap extlinkInfo READ extlinkInfo WRITE setExtlinkInfo NOTIFY extlinkInfoChanged)
    Q_PROPERTY(QVariantMap parentModel READ parentModel NOTIFY parentChange)

public:
    // Files of a received link go to the download queue as this kind.
    static constexpr int kLinkDownloadKind = 7;

    explicit ExtlinkFileBaseModel(QObject* parent = nullptr);
    ~ExtlinkFileBaseModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setZr(QObject* zr) override;
    void setThumb(QObject* thumb) override;
    bool isSort() const { return m_isSort; }
    void setIsSort(bool on);
    int sortType() const { return m_sortType; }
    void setSortType(int type);
    QVariantMap my() const { return m_folder.toJSValue(); }
    void setMy(const QVariantMap& map);
    // Invokable as well: the media windows ask a list for its kind through the meta-object.
    Q_INVOKABLE bool deviceMode() const override { return m_deviceMode; }
    void setDeviceMode(bool on);
    QVariantMap extlinkInfo() const { return m_link.toJsonValue(); }
    void setExtlinkInfo(const QVariantMap& map);
    QVariantMap parentModel() const;
    qint64 loadFileNum() const override { return m_rows.size(); }
    // Ticked only once select all has checked the level against its source.
    bool isAll() const override { return coversAll(); }
    bool isCheck() const override { return !m_selectedItems.isEmpty(); }

    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int itemIndex) override;
    Q_INVOKABLE QVariantMap get(int itemIndex) override;
    Q_INVOKABLE void openFileItem(int itemIndex);
    Q_INVOKABLE void fileDownload(QString savePath) override;
    Q_INVOKABLE void fileOpen() override;
    // Ids of the selected folders, in row order (64-bit: device ids are wide).
    Q_INVOKABLE QVariantList getSelectFolderIds() override;

    NetworkShare share() const { return NetworkShare::extlink(m_link.shareId, m_link.code); }
    // Appends the rows of media type type; returns the list's new length.
    int previews(QList<ZrFileInfo>& list, Common::MediaType type) override;
    Q_INVOKABLE bool modeExtlink() const override { return true; }
    // The thumbnail kind of a row: the type of its name's suffix, 22 without one.
    static Common::MediaType thumbType(const ZrFileInfo& file);
    QUrl getThumb(const ZrFileInfo& file) const override;

signals:
    void isSortChanged();
    void sortTypeChanged();
    void myChanged();
    void deviceModeChanged();
    void extlinkInfoChanged();
    void isAuthChanged();
    void parentChange();
    void openFolder(QVariantMap fileInfo);

public slots:
    void onAddDownFiles(ZR_HANDLE handle, bool rs);
    // A thumbnail of the cache is ready (codes 1 and 100310) or failed.
    void onThumbFinished(ThumbInfo info, int code, QString msg);

protected:
    bool validRow(int row) const { return row >= 0 && row < m_rows.size(); }
    // The selected entries, by id, with their records: a download asked for
    // in the folder dialog takes those the dialog was opened on.
    HeldSelection selectionNow() const override { return heldFiles(m_rows); }
    QVariant idOfRow(int row) const override { return fileIdAt(m_rows, row); }
    void selectionChanged(int first, int last);
    ZandorilExtlink* linkService() const;
    ZandorilDevice* deviceService() const;
    ZandorilThumb* thumbService() const { return qobject_cast<ZandorilThumb*>(m_thumb.data()); }

    QList<ZrFileInfo> m_rows;
    Extlink m_link;
    ZrFileInfo m_folder;
    bool m_reloading = false;
    QList<QMetaObject::Connection> m_wiring;

private:
    QMetaObject::Connection m_thumbWiring;
    bool m_isSort = false;
    int m_sortType = 3;
    bool m_deviceMode = false;
};
