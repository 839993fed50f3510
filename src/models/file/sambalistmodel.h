#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/usbdeletefileresp.h"
#include "types/usbinfo.h"

#include <QtCore/QPointer>

class DiskListModel;

// One folder of a storage the device reaches (a Samba share here, a USB disk or
// an SD card in UsbListModel), paged by number and addressed by path: copy the
// selection into the device, download it, delete it on the storage. The storage
// is the selected entry of the page's disk list; the folder is `my` (its root
// while `my` is empty). The folder list's own rows stay empty.
class SambaListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(QVariant diskModel READ diskModel WRITE setDiskModel NOTIFY diskModelChanged)
    // False while more pages may come: the rows loaded are no total yet.
    Q_PROPERTY(bool totalKnown READ totalKnown NOTIFY loadFileNumChanged)
public:
    Q_INVOKABLE explicit SambaListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE QVariantMap get(int row) override;
    Q_INVOKABLE void refreshData() override;
    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int row, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int row) override;
    Q_INVOKABLE void sortRow() override {}
    Q_INVOKABLE void fileDownload(QString savePath) override;
    Q_INVOKABLE void fileCopyTo(QVariantMap target) override;
    Q_INVOKABLE void fileCopyTo2(qint64 saveDirId, QString diskSerial) override;
    Q_INVOKABLE void fileDelete() override;

    int previews(QList<ZrFileInfo>& out, Common::MediaType type) override;
    bool isAll() const override;
    // A share's or a disk's listing carries no total of its entries: a
    // "select all" reads the folder once more to confirm what it gathered.
    qint64 sourceTotal() const override { return -1; }
    qint64 loadFileNum() const override { return m_rows.size(); }
    bool totalKnown() const { return !m_hasMore; }
    bool isCheck() const override { return !m_selectedItems.isEmpty(); }
    void stateChanged(OperType kind) override;
    int removeItems(const QMap<int, qint64>& rows) override;
    int removeItem(qint64 fileId) override;
    void bind(bool service) override;
    void unbind() override {}
    QVariantMap my() const override { return m_folder.toJSValue(); }
    void setMy(QVariantMap my) override;
    bool isFileModel() const override { return false; }

    QVariant diskModel() const;
    void setDiskModel(const QVariant& model);
    const QList<USBInfo>& entries() const { return m_rows; }
    // The type icon of an entry: folder, the suffix's kind, or unknown.
    static QUrl iconOf(const USBInfo& entry);

signals:
    void diskModelChanged();

public slots:
    void rGetDisk(ZR_HANDLE handle, int code, bool hasData);
    void rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, GetExternalFileResp rsp);
    void onFileCopy(ZR_HANDLE handle, APIBase resp);
    void rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                         CopySambToDeviceResp rsp);
    void rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp rsp);
    void rAddDownUsbFiles(ZR_HANDLE handle, int rs);

protected:
    // What the USB twin does differently.
    virtual int copySourceKind() const { return 2; }
    virtual bool currentFollowsCheck() const { return true; }
    virtual bool sendCopyToDisk(qint64 saveDirId, const QString& diskSerial, const QStringList& paths);
    virtual void bindCopyResults();
    virtual QString noStorageText() const;
    virtual QString noPermissionText() const;
    // The loading shown while a delete runs, and its end.
    virtual void deleteStarted() { showLoading(); }
    virtual void deleteEnded() { cancelLading(); }

    bool inRows(int row) const { return row >= 0 && row < m_rows.size(); }
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    bool confirmsByReadingAgain() const override { return true; }
    // An entry is its path with the size and time listed.
    QSet<ItemIdentity> readingItems() const override;
    void chooseAgain(const BatchedAction::Items& items) override;
    using FileListModel::chooseAgain;
    void settleLike(const BaseListModel& shown) override;
    void actionSettled(const BatchedAction::Items& left, BaseListModel* whole) override;
    // The entries read again laid over the rows shown, by path.
    void layOverEntries(const QList<USBInfo>& read);
    // An entry copy from this storage names every entry first.
    // Starts the copy of what an operation acts on: send sends it for the
    // paths given (false: nothing went out).
    void startCopy(const std::function<bool(const QStringList& paths)>& send, BatchedAction::Destination destination);
    // A copy into the device finished: toast and state change.
    void copiedToDisk(const APIBase& rsp, const QString& failure, OperType kind);
    Common::ExternalType storageType() const;

    QPointer<DiskListModel> m_disks;
    USBInfo m_folder;
    QList<USBInfo> m_rows;
    // The entries handed to the download queue by the last download.
    int m_queued = 0;
    bool m_waitingForDisks = false;
};
