#pragma once

#include "manager/networkshare.h"
#include "models/file/basemodel.h"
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
// link and the folder, with selection, roles, opening and download. The page
// requests are ExtlinkFileListModel's.
class ExtlinkFileBaseModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* thumb READ thumb WRITE setThumb NOTIFY thumbChanged)
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
    Q_PROPERTY(QVariantMap my READ my WRITE setMy NOTIFY myChanged)
    Q_PROPERTY(bool deviceMode READ deviceMode WRITE setDeviceMode NOTIFY deviceModeChanged)
    Q_PROPERTY(QVariantMap extlinkInfo READ extlinkInfo WRITE setExtlinkInfo NOTIFY extlinkInfoChanged)
    Q_PROPERTY(QVariantMap parentModel READ parentModel NOTIFY parentChange)
    Q_PROPERTY(qint64 fileNum READ fileNum NOTIFY fileNumChanged)
    Q_PROPERTY(qint64 loadFileNum READ loadFileNum NOTIFY loadFileNumChanged)
    Q_PROPERTY(qint64 selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
    Q_PROPERTY(int currentSelected READ currentSelected NOTIFY selectNumChanged)

public:
    enum Roles {
        FileNameRole = Qt::UserRole + 1,
        FileIconRole = Qt::UserRole + 2,
        FileSizeRole = Qt::UserRole + 3,
        FileTimeRole = Qt::UserRole + 4,
        FileThumbUrlRole = Qt::UserRole + 7,
        SelectedRole = Qt::UserRole + 12,
    };
    static constexpr int kPageSize = 60;
    // Files of a received link go to the download queue as this kind.
    static constexpr int kLinkDownloadKind = 7;

    explicit ExtlinkFileBaseModel(QObject* parent = nullptr);
    ~ExtlinkFileBaseModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    virtual void setZr(QObject* zr);
    QObject* thumb() const;
    void setThumb(QObject* thumb);
    bool isSort() const { return m_isSort; }
    void setIsSort(bool on);
    int sortType() const { return m_sortType; }
    void setSortType(int type);
    QVariantMap my() const { return m_folder.toJSValue(); }
    void setMy(const QVariantMap& map);
    // Invokable as well: the media windows ask a list for its kind through the meta-object.
    Q_INVOKABLE bool deviceMode() const { return m_deviceMode; }
    void setDeviceMode(bool on);
    QVariantMap extlinkInfo() const { return m_link.toJsonValue(); }
    void setExtlinkInfo(const QVariantMap& map);
    QVariantMap parentModel() const;
    qint64 fileNum() const { return m_fileNum; }
    qint64 loadFileNum() const { return m_rows.size(); }
    qint64 selectNum() const { return m_selection.size(); }
    bool isAll() const { return !m_rows.isEmpty() && m_selection.size() >= m_rows.size(); }
    bool isCheck() const { return !m_selection.isEmpty(); }
    int currentSelected() const { return m_current; }

    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus);
    Q_INVOKABLE void singleSelect(int itemIndex) { singleSelect(itemIndex, false); }
    Q_INVOKABLE void multiSelect(int itemIndex);
    Q_INVOKABLE QVariantMap get(int itemIndex) const;
    Q_INVOKABLE void openFileItem(int itemIndex);
    Q_INVOKABLE void fileDownload(QString savePath);
    Q_INVOKABLE void fileOpen();
    // Ids of the selected folders, in row order (64-bit: device ids are wide).
    Q_INVOKABLE QList<qint64> getSelectFolderIds() const;

    NetworkShare share() const { return NetworkShare::extlink(m_link.shareId, m_link.code); }
    // Appends the rows of media type type; returns the list's new length.
    int previews(QList<ZrFileInfo>& list, Common::MediaType type);
    Q_INVOKABLE bool modeExtlink() const { return true; }
    // The thumbnail kind of a row: the type of its name's suffix, 22 without one.
    static Common::MediaType thumbType(const ZrFileInfo& file);

signals:
    void zrChanged();
    void thumbChanged();
    void isSortChanged();
    void sortTypeChanged();
    void myChanged();
    void deviceModeChanged();
    void extlinkInfoChanged();
    void isAuthChanged();
    void parentChange();
    void fileNumChanged();
    void loadFileNumChanged();
    void selectNumChanged();
    void isAllChanged();
    void isCheckChanged();
    void openFolder(QVariantMap fileInfo);

public slots:
    void onAddDownFiles(ZR_HANDLE handle, bool rs);

protected:
    bool mine(ZR_HANDLE handle, const char* where) const;
    bool validRow(int row) const { return row >= 0 && row < m_rows.size(); }
    QUrl getThumb(int row) const;
    // A thumbnail of the cache is ready (codes 1 and 100310) or failed.
    virtual void onThumbFinished(const ThumbInfo& info, int code, const QString& msg);
    void selectionChanged(int first, int last);
    ZandorilExtlink* linkService() const;
    ZandorilDevice* deviceService() const;
    ZandorilThumb* thumbService() const { return m_thumb; }

    QList<ZrFileInfo> m_rows;
    Extlink m_link;
    ZrFileInfo m_folder;
    QMap<int, qint64> m_selection;   // row to file id
    int m_current = -1;
    bool m_more = true;
    bool m_loading = false;
    bool m_reloading = false;
    int m_loaded = 0;
    qint64 m_fileNum = 0;
    QList<QMetaObject::Connection> m_wiring;

private:
    QPointer<QObject> m_zr;
    QPointer<ZandorilThumb> m_thumb;
    QMetaObject::Connection m_thumbWiring;
    bool m_isSort = false;
    int m_sortType = 3;
    bool m_deviceMode = false;
};
