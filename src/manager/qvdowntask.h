#pragma once

#include "downloadfile.h"
#include "models/transfer/downfileinfo.h"
#include "qvtransfertask.h"

#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>
#include <memory>

struct stat;

class FileMd5Asyn;
class Zandoril;
class ZandorilDownload;

// One download of the queue: a file row or a sub row of a folder, fetched into
// its temporary file (resuming what an earlier run left there, but only from
// the same remote version), finished only at the size of the version the
// device named and checked against its MD5 where there is one, retried up to
// 6 times unless the file is not on the device (404) or cannot be written here
// (a full disk among them), and
// moved to a free local name, once: a restart finds the file it placed. An
// empty-folder row and a file of size 0 need no transfer. Lives on a thread of
// its own; every report carries a copy of the row.
class QVDownTask : public QVTransferTask {
    Q_OBJECT
public:
    explicit QVDownTask(QObject* parent = nullptr, QThread* host = nullptr);
    ~QVDownTask() override;

    void initDelegate(Zandoril* session);
    void setFolderName(const QString& name);
    // The application temp folder as the queue found it.
    void setTempFolder(const QString& folder);
    void startTask(DownFileInfo& row);
    void stopTask(bool isDelete) override;
    void startTry();
    DownFileInfo downInfo() const;
    // The descriptor the placed file was marked through, for its row's end.
    DownloadFile::MarkedFile takeMarked() { return std::move(m_marked); }

signals:
    void sStartTask(DownFileInfo downFileInfo);
    void sStopTask(bool isDelete);
    void sStartTry();

    void rDownProgress(DownFileInfo fInfo);
    // The transfer ended short and the row waits to try again, holding the
    // bytes fInfo names.
    void rDownHeld(DownFileInfo fInfo);
    void rDownFinish(DownFileInfo fInfo);
    void rDownPause(DownFileInfo fInfo);
    void rDownError(DownFileInfo fInfo);

private slots:
    void onStartTask(DownFileInfo row);
    void onStopTask(bool isDelete);
    void onStartTry();
    void onDownloadTaskCreate(bool isSucc, QString taskId);
    void onDownloadProgress(qint64 speed, qint64 written);
    void onDownloadFinish();
    void onDownloadPause();
    void onDownloadError(int code, QString msg);
    void resultFileMd5(QString md5);
    void tryUploadData() override;

private:
    void downloadData();
    void finishLocally();
    bool finishPlacedBefore(const struct stat& held);
    void keepWholeFile();
    // Moves the complete temporary file to its free local name.
    void placeFile();
    void fail(int code, const QString& message);
    void showHeld(DownFileInfo& row) const;
    void report(void (QVDownTask::*signal)(DownFileInfo));
    void setRow(const DownFileInfo& row);
    // The temporary file and all its own (a copy of it only in the row's folder).
    void removeTemp();
    void releaseTemp();

    Zandoril* m_session = nullptr;
    std::unique_ptr<ZandorilDownload> m_down;
    std::unique_ptr<FileMd5Asyn> m_md5;
    mutable QMutex m_rowLock;   // downInfo() reads the row from the queue's thread
    DownFileInfo m_row;
    QString m_folderName;
    QString m_tempFolder;
    QString m_tempPath;
    bool m_sideFile = false;  // a validator side file was beside the temporary file when the attempt began
    qint64 m_heldSize = -1;   // the temporary file's size when the transfer ended
    bool m_isDelete = false;
    bool m_stopped = false;   // a stop came; a failure reported after it ends the run
    bool m_checking = false;  // the finished file's MD5 is being read
    std::atomic<bool> m_digestKept{false};   // the library named a digest of the bytes written (its thread)
    QString m_expectedMd5;
    DownloadFile::MarkedFile m_marked;
};
