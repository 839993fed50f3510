#pragma once

#include "types/usbinfo.h"
#include "types/zrfileinfo.h"
#include "models/transfer/downfileinfo.h"
#include "manager/downloadfile.h"
#include "manager/networkshare.h"
#include "storages/zandoril.h"
#include "transferqueue.h"
#include "utils/common.h"
#include "utils/ownthread.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <atomic>
#include <memory>

class DBHelp;
class FilesDataTaskHelp;
class QVDownTask;

// The download queue of a session: every chosen file or folder is a row of the
// local database, folders are listed into sub rows when they are added, and one
// download runs at a time. Lives on a thread of its own; the public methods
// only hand their work to it.
class QVDownloadManager : public QObject, private TransferQueue<DownFileInfo> {
    Q_OBJECT
public:
    explicit QVDownloadManager(QObject* parent = nullptr);
    ~QVDownloadManager() override;

    bool init(Zandoril* zr);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void allStart();
    Q_INVOKABLE void allPause();
    Q_INVOKABLE void allDelete();
    void startFiles(QList<DownFileInfo> files);
    void pauseFiles(QList<DownFileInfo> files);
    void deleteFiles(QList<DownFileInfo> files);
    void startFile(DownFileInfo fInfo);
    void pauseFile(DownFileInfo fInfo);
    void deleteFile(DownFileInfo fInfo);
    Q_INVOKABLE void getTotalNum();
    Q_INVOKABLE bool getDownFileList(int pageIndex, int pageSize);
    void nextFile();

    // Build the rows on the caller's thread and queue them; false (and nothing
    // queued) for an empty list.
    bool addDownFiles(ZR_HANDLE handle, QString savePath, QList<ZrFileInfo> files);
    bool addDownFiles(ZR_HANDLE handle, QString savePath, QList<ZrFileInfo> files, int kind);
    bool addExtlinkDownFiles(ZR_HANDLE handle, NetworkShare share, QString savePath, QList<ZrFileInfo> files,
                             int kind);
    bool addDownUsbFiles(ZR_HANDLE handle, QString savePath, QList<USBInfo> files, Common::ExternalType type);

    // Stops every task and the queue; the tasks report their pause later. Safe
    // from any thread: the work itself runs on the manager's thread.
    void stopAllTask();
    bool isRun() const { return isRunFlag(); }
    int taskNum() const { return rowCount(); }
    bool hasDown() const { return finishedSome(); }
    void modeExtlink() { m_mode = 1; }
    bool isExtlink() const { return m_mode == 1; }
    bool isDevice() const { return m_mode == 0; }

    // At start, off the GUI thread, and after a folder is deleted: the
    // queues' temporary files (and side files) in tempFolder whose row is
    // gone, of every user and device, are removed, and so are the single-file
    // fetcher's, which no run leaves to the next: a run killed between a
    // row's end and the drop of its file's second name leaves it there for
    // good. The second name only, never the file placed under the user's
    // name, which keeps no mark of the queue; a copy a killed run was making
    // in a download folder goes too, by the note it left. Nothing goes when
    // the rows could not all be read; stop ends it early.
    static void removeLeftTemp(DBHelp& db, const QString& tempFolder, const std::atomic<bool>* stop = nullptr);

    // How long a held step waits at most for the next file's end; 0 or less:
    // what is left of the queue's own limit. Tests lengthen it.
    static void setHoldTimerMs(int ms);

signals:
    void sStart();
    void sStop(bool isDelete);
    void sAllStart();
    void sAllPause();
    void sAllDelete();
    void sStartFiles(QList<DownFileInfo> files);
    void sPauseFiles(QList<DownFileInfo> files);
    void sDeleteFiles(QList<DownFileInfo> files);
    void sStartFile(DownFileInfo fInfo);
    void sPauseFile(DownFileInfo fInfo);
    void sDeleteFile(DownFileInfo fInfo);
    void sGetTotalNum();
    void sDownFileList(int pageIndex, int pageSize);
    void sNextFile();
    void sAddDownFiles(ZR_HANDLE handle, QString savePath, QList<DownFileInfo> files, int fileType);

    void rStart();
    void rStop();
    void rGetTotalNum(bool rs, int num);
    void rDownFileList(int rs, QList<DownFileInfo> files);
    void rAddDownFiles(ZR_HANDLE handle, bool rs);
    void rAddDownUsbFiles(ZR_HANDLE handle, bool rs);
    void rDownloadStart(DownFileInfo fInfo);
    void rDownloadProgress(DownFileInfo fInfo);
    void rDownloadFinish(DownFileInfo fInfo);
    void rDownloadPause(DownFileInfo fInfo);
    void rDownloadError(DownFileInfo fInfo);

private slots:
    void oStart();
    void oStop(bool isDelete);
    void oAllStart();
    void oAllPause();
    void oAllDelete();
    void oStartFiles(QList<DownFileInfo> files);
    void oPauseFiles(QList<DownFileInfo> files);
    void oDeleteFiles(QList<DownFileInfo> files);
    void oStartFile(DownFileInfo fInfo);
    void oPauseFile(DownFileInfo fInfo);
    void oDeleteFile(DownFileInfo fInfo);
    void oGetTotalNum();
    void oDownFileList(int pageIndex, int pageSize);
    void oNextFile();
    void oAddDownFiles(ZR_HANDLE handle, QString savePath, QList<DownFileInfo> files, int fileType);

    void onDownProgress(DownFileInfo fInfo);
    void onDownHeld(DownFileInfo fInfo);
    void onDownFinish(DownFileInfo fInfo);
    void onDownPause(DownFileInfo fInfo);
    void onDownError(DownFileInfo fInfo);

public slots:
    // Deletes the task running the row with this id (its thread ends with it)
    // and picks what runs next. On the manager's thread: other threads call it
    // queued.
    void onRemoveTask(int fId);

private:
    // TransferQueue
    Zandoril* session() const override { return m_zr; }
    DBHelp* db() const override { return m_db.get(); }
    int capacity() override { return 1; }
    // One download at a time, which mostly waits for the library: it runs
    // here, without a thread of its own.
    bool tasksOnQueueThread() const override { return true; }
    Relist relistFolder(DownFileInfo& folder, QString& message) override;
    bool prepareLaunch(DownFileInfo& row, QString& message) override;
    static void withCode(DownFileInfo& row);
    QVTransferTask* createTask(DownFileInfo& row, QThread* host) override;
    DownFileInfo taskRow(QVTransferTask* task) const override;
    void launchRow(const DownFileInfo& row) override { downloadData(row); }
    // Starts the row's download into its local folder, then picks the next.
    void downloadData(DownFileInfo row);
    void drained(bool finishedSomething) override;
    void storeFault(const QString& message) override;
    void rowDeleted(const DownFileInfo& row) override;
    void allDeleted() override { clearOwnTemp(); }
    void cachesCleared() override { m_named = DownFileInfo(); }
    void finishCommitted(const DownFileInfo& row) override;
    void folderFailed(const DownFileInfo& folder) override;
    bool holdStep(int ms) override;
    void emitRow(RowEvent event, const DownFileInfo& row) override;
    void emitStarted() override { emit rStart(); }
    void emitStopped() override { emit rStop(); }
    void emitTotal(bool ok, int count) override { emit rGetTotalNum(ok, count); }
    void emitPage(int ok, const QList<DownFileInfo>& rows) override;
    void runFlagChanged() override;
    void countChanged() override;

    // The scope (current user and device) of the caller's session.
    void takeScope();
    template <typename Entry>
    QList<DownFileInfo> rowsOf(const QList<Entry>& files, const QString& savePath);
    bool queueRows(ZR_HANDLE handle, const QString& savePath, const QList<DownFileInfo>& rows, int kind);
    bool insertRows(QList<DownFileInfo>& rows, int kind);
    bool insertFolder(DownFileInfo& folder, int kind);
    bool listTree(const DownFileInfo& top, int kind, QList<DownFileInfo>& subRows, QString& message);
    void clearOwnTemp();
    // Runs removeLeftTemp once the requests at hand are served.
    void sweepLater();
    QString tempFolder();

    Zandoril* m_zr = nullptr;
    std::unique_ptr<DBHelp> m_db;
    std::unique_ptr<FilesDataTaskHelp> m_expander;
    QString m_launchFolder;   // local folder name handed to the next sub-row task
    QString m_tempFolder;     // the application temp folder, as this start found it
    // The folder row whose local name is chosen, as stored: its later files
    // need not read it again.
    DownFileInfo m_named;
    bool m_sweepPending = false;
    // Placed files whose rows are not let go yet, by the descriptor they were marked through.
    DownloadFile::MarkedFiles m_marked;
    QTimer* m_settleTimer = nullptr;   // ends a held step; made on the manager's thread
    int m_writerWake = 0;              // ends it when a writer waits (DBHelp::wakeWhenWriterWaits)
    std::atomic<int> m_mode{0};
    OwnThread m_thread;
};
