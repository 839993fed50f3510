#pragma once

#include "manager/qvuploadmanager.h"
#include "queuerowsmodel.h"
#include "uploadfileinfo.h"

// The upload queue's calls as the shared list core makes them.
struct UploadQueueCalls {
    using Row = UploadFileInfo;
    using Manager = QVUploadManager;
    static void startMany(Manager& m, const QList<Row>& rows) { m.startUpFiles(rows); }
    static void pauseMany(Manager& m, const QList<Row>& rows) { m.pauseUpFiles(rows); }
    static void deleteMany(Manager& m, const QList<Row>& rows) { m.deleteUpFiles(rows); }
    static void startOne(Manager& m, const Row& row) { m.startUpFile(row); }
    static void pauseOne(Manager& m, const Row& row) { m.pauseUpFile(row); }
    static void deleteOne(Manager& m, const Row& row) { m.deleteFile(row); }
};

// The upload tab's list (QML: UploadFileModel): the rows of the session's
// upload queue page by page, kept in step by the queue's reports; every button
// becomes a request to the queue.
class UploadFileModel : public QueueRowsModel<UploadQueueCalls> {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
public:
    explicit UploadFileModel(QObject* parent = nullptr);

    QObject* zr() const { return manager(); }
    void setZr(QObject* manager);

public slots:
    void rUploadStart(UploadFileInfo fInfo) { onStart(fInfo); }
    void rUploadProgress(UploadFileInfo fInfo) { onProgress(fInfo); }
    void rUploadFinish(UploadFileInfo fInfo) { applyFinish(fInfo); }
    void rUploadPause(UploadFileInfo fInfo) { onPause(fInfo); }
    void rUploadError(UploadFileInfo fInfo) { onError(fInfo); }
    void rAddUpFiles(bool rs);
    void rUpFileList(int rs, QList<UploadFileInfo> files);
    void rGetUpFileState(int state) { setTaskState(state); }
    void rUpFileAll(ZR_HANDLE ask, bool rs, QList<UploadFileInfo> files) { takeAll(ask, rs, files); }

signals:
    void zrChanged();

protected:
    void bindReader(QVFinishManager* reader) override;
    void requestRows(int offset, int count) override;
    void requestAll(ZR_HANDLE ask) override;
    void getTaskState() override;
    QString emptyText() const override { return tr("No Upload Task"); }
    bool showsLoading() const override { return true; }
};
