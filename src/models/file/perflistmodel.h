#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/usbdeletefileresp.h"

#include <QtCore/QPointer>

class DiskListModel;
class ZandorilThumb;

// A load test of the thumbnail service: lists one folder of the chosen disk (or
// one Samba folder), then, pass after pass, asks again for the thumbnail of
// every row whenever the service's queue is short enough, first deleting the
// cached thumbnails or changing the checksum each request carries so that
// every pass downloads again, and counts the results.
class PerfListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(QVariant diskModel READ diskModel WRITE setDiskModel NOTIFY diskModelChanged)
    Q_PROPERTY(qint64 thumbGetCount READ thumbGetCount WRITE setThumbGetCount NOTIFY thumbGetCountChanged)
    Q_PROPERTY(qint64 thumbRetCount READ thumbRetCount WRITE setThumbRetCount NOTIFY thumbRetCountChanged)
public:
    explicit PerfListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE void fileCopyTo2(qint64 saveDirId, QString diskSerial) override;
    Q_INVOKABLE void fileDelete() override;
    void bind(bool service) override;
    void unbind() override {}
    QString diskNo() const override;

    // Starts or stops a run: a script object with "perf", "pending_count",
    // "down_task_max_count", "name", "id" and "need_thumb".
    Q_INVOKABLE void perf(QVariant settings);
    // One pass, when the thumbnail queue is short enough.
    Q_INVOKABLE void perfNext();
    // Where a run keeps the thumbnails it fetches and deletes.
    static QString perfCacheFolder();

    QVariant diskModel() const;
    void setDiskModel(const QVariant& model);
    qint64 thumbGetCount() const { return m_thumbGetCount; }
    qint64 thumbRetCount() const { return m_thumbRetCount; }
    // Kept: a write from QML counts one up, whatever it writes.
    void setThumbGetCount(qint64 ignored);
    void setThumbRetCount(qint64 ignored);
    bool busy() const { return m_working.load() != 0; }
    // A share's listing carries no total: fileNum counts the rows loaded,
    // and a "select all" reads the share once more to confirm what it
    // gathered (its entries told apart by path).
    qint64 sourceTotal() const override { return sambaMode() ? -1 : m_fileNum; }

signals:
    void diskModelChanged();
    void thumbGetCountChanged();
    void thumbRetCountChanged();

public slots:
    void rThumbFinished(ThumbInfo info, int code, QString msg);
    void rGetDisk(ZR_HANDLE handle, int code, bool hasData);
    void rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, GetExternalFileResp resp);
    void rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                         CopySambToDeviceResp resp);
    void rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp resp);
    void rFilelist(ZR_HANDLE handle, DirPathResp resp) override;
    void rSearchFilelist(ZR_HANDLE handle, QString keyword, bool isSafeBox, DirPathResp resp) override;

protected:
    bool confirmsByReadingAgain() const override { return sambaMode(); }

private:
    bool sambaMode() const { return m_modelType == Common::FT_Samb; }
    ZandorilThumb* thumbService() const;
    void fetchFolder();
    void fetchSamba();
    // A page was asked for: the list is loading until it answers.
    void pageOut();
    void release(const char* where);

    QPointer<DiskListModel> m_disks;
    bool m_perfStarted = false;
    bool m_needThumb = false;
    bool m_perftest = false;
    QString m_name;
    int m_down_task_max_count = 1;
    qint64 m_thumbGetCount = 0;
    qint64 m_thumbRetCount = 0;
    qint64 m_pass = 1;
    int m_pendingCount = 3;
};
