/*
 * Fits the shared queue list to downloads. A set of static forwarders gives the template its row
 * type, its manager type and the manager's calls, so user actions run from the base through them
 * to the manager. Reports come back the other way, through slots that pass each row to the base's
 * handlers.
 */
#pragma once

#include "downfileinfo.h"
#include "manager/qvdownloadmanager.h"
#include "queuerowsmodel.h"

// The download queue's calls as the shared list core makes them.
struct DownloadQueueCalls {
    using Row = DownFileInfo;
    using Manager = QVDownloadManager;
    static void startMany(Manager& m, const QList<Row>& rows) { m.startFiles(rows); }
    static void pauseMany(Manager& m, const QList<Row>& rows) { m.pauseFiles(rows); }
    // The base passes these rows in reverse of their chosen order and has already dropped them
    // from the selection.
    static void deleteMany(Manager& m, const QList<Row>& rows) { m.deleteFiles(rows); }
    static void startOne(Manager& m, const Row& row) { m.startFile(row); }
    static void pauseOne(Manager& m, const Row& row) { m.pauseFile(row); }
    static void deleteOne(Manager& m, const Row& row) { m.deleteFile(row); }
};

// The download tab's list (QML: DownloadFileModel), the twin of the upload
// list over a download queue (a device's or the share links').
class DownloadFileModel : public QueueRowsModel<DownloadQueueCalls> {
    Q_OBJECT
    Q_PROPERTY(QObject* down READ down WRITE setDown NOTIFY downChanged)
public:
    explicit DownloadFileModel(QObject* parent = nullptr);

    QObject* down() const { return manager(); }
    void setDown(QObject* manager);

public slots:
    // The handlers live in a class template, which cannot carry Q_OBJECT, so the slots are
    // declared here.
    void rDownloadStart(DownFileInfo fInfo) { onStart(fInfo); }
    void rDownloadProgress(DownFileInfo fInfo) { onProgress(fInfo); }
    // Takes the row out of the list instead of updating it.
    void rDownloadFinish(DownFileInfo fInfo) { applyFinish(fInfo); }
    void rDownloadPause(DownFileInfo fInfo) { onPause(fInfo); }
    // The row stays listed with its message.
    void rDownloadError(DownFileInfo fInfo) { onError(fInfo); }
    void rDownFileList(int rs, QList<DownFileInfo> files);
    void rGetDownFileState(int state) { setTaskState(state); }
    void rDownFileAll(ZR_HANDLE ask, bool rs, QList<DownFileInfo> files) { takeAll(ask, rs, files); }

signals:
    void downChanged();

protected:
    void bindReader(QVFinishManager* reader) override;
    void requestRows(int offset, int count) override;
    void requestAll(ZR_HANDLE ask) override;
    void getTaskState() override;
    QString emptyText() const override { return tr("No Download Task"); }
};
