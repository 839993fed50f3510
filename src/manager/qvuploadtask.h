#pragma once

#include "models/transfer/uploadfileinfo.h"
#include "qvtransfertask.h"

#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>
#include <memory>

class FileMd5Asyn;
class QVUploadManager;
class Zandoril;
class ZandorilUpload;

// One upload of the queue: a file row, or a sub row of a folder whose remote
// folder chain is made first. Computes the MD5 where the device wants one (it
// lets the device skip a file it already holds) and before every check whether
// the device holds the row whole already, retries up to 6 times 2000 ms apart
// unless the failure rules a retry out, and turns a stop into a pause.
// Lives on a thread of its own; every report carries a copy of the row.
class QVUploadTask : public QVTransferTask {
    Q_OBJECT
public:
    // Files above this size may go without an MD5 on devices that allow it.
    static constexpr qint64 kMd5SizeLimit = 524288000;
    // The size in force (a seam for tests; 0 or less: kMd5SizeLimit).
    static void setMd5SizeLimit(qint64 bytes);
    static qint64 md5SizeLimit();

    explicit QVUploadTask(QObject* parent = nullptr, QThread* host = nullptr);
    ~QVUploadTask() override;

    void initDelegate(Zandoril* session, QVUploadManager* manager);
    void setPDirId(qint64 dirId);
    void setPExternalPath(QString path);
    void startTask(UploadFileInfo& fInfo);
    void stopTask() { stopTask(false); }
    void stopTask(bool isDelete) override;
    void startTry();
    UploadFileInfo upInfo() const;

    // Whether a file of this size is read for its MD5 before it is sent.
    static bool needsMd5(qint64 fileSize, int deviceType, int appCode, bool isPCDevice);
    // Whether a failure with this code is tried again.
    static bool isRetryCode(int code);
    // Whether a row, as read back, may have reached the device in an earlier
    // run (it was running, or the device had given it a task or a name): the
    // device may hold it whole already without the client having seen that,
    // so it is asked first.
    static bool mayBeOnDevice(const UploadFileInfo& row);

signals:
    void sStartTask(UploadFileInfo fInfo);
    void sStopTask();
    void sStartTry();

    void rUploadTaskId(UploadFileInfo fInfo, QString taskId);
    void rUploadMD5(UploadFileInfo fInfo);
    void rUploadProgress(UploadFileInfo fInfo);
    // At most the last chunk is left to send: the queue keeps the bytes sent.
    void rUploadLastChunk(UploadFileInfo fInfo);
    void rUploadFinish(UploadFileInfo fInfo);
    void rUploadPause(UploadFileInfo fInfo);
    void rUploadError(UploadFileInfo fInfo);

private slots:
    void onStartTask(UploadFileInfo fInfo);
    void onStopTask();
    void onStartTry();
    void uploadTaskCreate(UploadFileInfo fInfo, bool isSucc, QString taskId);
    void uploadProgress(UploadFileInfo fInfo, qint64 speed, qint64 sent);
    void uploadLastChunk(UploadFileInfo fInfo);
    void uploadFinish(UploadFileInfo fInfo);
    void uploadPause(UploadFileInfo fInfo);
    void uploadError(UploadFileInfo fInfo, int code, QString msg);
    void resultFileMd5(QString md5);
    void tryUploadData() override;

private:
    void uploadData();
    bool makeFolders(UploadFileInfo& row);
    void startTransfer();
    void finishRow();
    void pauseRow();
    void fail(int code, const QString& message);
    void report(void (QVUploadTask::*signal)(UploadFileInfo), int state);
    void setRow(const UploadFileInfo& row);

    Zandoril* m_session = nullptr;
    QVUploadManager* m_manager = nullptr;
    std::unique_ptr<ZandorilUpload> m_up;
    std::unique_ptr<FileMd5Asyn> m_md5;
    mutable QMutex m_rowLock;   // upInfo() reads the row from the queue's thread
    UploadFileInfo m_row;
    qint64 m_pDirId = 0;
    QString m_pExternalPath;
    bool m_stopped = false;
    std::atomic<bool> m_stopAsked{false};   // set on the caller's thread, at once
    bool m_md5Running = false;
    bool m_ended = false;   // the run's final report went out
    bool m_checkWhole = false;   // the device is asked first whether it holds the file
};
