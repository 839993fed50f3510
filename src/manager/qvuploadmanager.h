#pragma once

#include "models/transfer/uploadfileinfo.h"
#include "storages/zandoril.h"
#include "transferqueue.h"
#include "types/zrfolderinfo.h"
#include "utils/ownthread.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class DBHelp;
class QTimer;
class QVUploadTask;

// The upload queue of a session: every chosen file or folder is a row of the
// local database (a folder's content as sub rows, written when it is added),
// up to three uploads run at once on the same local network and one
// otherwise, and the remote folders of a folder upload are made on the device
// first. Lives on a thread of its own; the public methods only hand their work
// to it.
class QVUploadManager : public QObject, private TransferQueue<UploadFileInfo> {
    Q_OBJECT
public:
    // The longest file name the device takes.
    static constexpr int kMaxNameLength = 200;
    // Uploads that run at once when the device is reached directly on the LAN.
    static constexpr int kLanUploadsAtOnce = 3;

    explicit QVUploadManager(QObject* parent = nullptr);
    ~QVUploadManager() override;

    bool init(Zandoril* zr);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void allStart();
    Q_INVOKABLE void allPause();
    Q_INVOKABLE void allDelete();
    void startUpFiles(QList<UploadFileInfo> list);
    void pauseUpFiles(QList<UploadFileInfo> list);
    void deleteUpFiles(QList<UploadFileInfo> list);
    void startUpFile(UploadFileInfo fInfo);
    void pauseUpFile(UploadFileInfo fInfo);
    void deleteFile(UploadFileInfo fInfo);
    Q_INVOKABLE void getTotalNum();
    Q_INVOKABLE bool getUpFileList(int pageIndex, int pageSize);
    bool addUpFiles(ZrFolderInfo fInfo, QList<QUrl> paths, bool isForce);
    void nextFile();

    // Stops every task and the queue; the tasks report their pause later. Safe
    // from any thread: the work itself runs on the manager's thread.
    void stopAllTask();
    bool isRun() const { return isRunFlag(); }
    int taskNum() const { return rowCount(); }
    bool hasUp() const { return finishedSome(); }

    // Remote folders of a folder upload. The top folder is made once per
    // folder row; an outside destination makes none ahead (every file's chain
    // holds it).
    bool createParentFolder(UploadFileInfo& folder, qint64& dirId, QString& path, int& code);
    bool createParentFolder(UploadFileInfo& folder, qint64& dirId, int& code);
    // The folders between the uploaded folder and the row, made under the
    // manager's folder lock (tasks run side by side).
    bool createUpFolder(UploadFileInfo& row, qint64& dirId, QString& path, int& code);
    bool createUpFolder(UploadFileInfo& row, qint64& dirId, int& code);
    bool createUpFolder(UploadFileInfo& row, QStringList& names, qint64& dirId, int& code);
    bool createUpFolder(UploadFileInfo& row, QString& path, int& code);

    // From a library thread, before a file's first chunk goes: the task id
    // and the name the device gave the row are written on the manager's
    // thread (with the checksums waiting for their batch, and with the ids of
    // the uploads asking meanwhile, in one commit); done() runs once that is
    // in the file, or the task was let go.
    void keepIdsNow(QObject* task, const UploadFileInfo& row, std::function<void()> done);

    // The folder names from the uploaded folder down to the row's own folder:
    // below it for a device destination, starting with it for an outside one.
    // False when the row does not lie inside its uploaded folder.
    static bool folderChain(const UploadFileInfo& row, bool outside, QStringList& names);
    // An outside destination as the device names it.
    static QString outsidePath(const QString& path, bool isPCDevice);

signals:
    void sStart();
    void sStop();
    void sAllStart();
    void sAllPause();
    void sAllDelete();
    void sStartUpFiles(QList<UploadFileInfo> list);
    void sPauseUpFiles(QList<UploadFileInfo> list);
    void sDeleteUpFiles(QList<UploadFileInfo> list);
    void sStartUpFile(UploadFileInfo fInfo);
    void sPauseUpFile(UploadFileInfo fInfo);
    void sDeleteFile(UploadFileInfo fInfo);
    void sGetTotalNum();
    void sUpFileList(int pageIndex, int pageSize);
    void sAddUpFiles(ZrFolderInfo fInfo, QList<QUrl> paths, bool isForce);
    void sNextFile();

    void rStart();
    void rStop();
    void rGetTotalNum(bool rs, int num);
    void rUpFileList(int rs, QList<UploadFileInfo> files);
    void rAddUpFiles(bool rs);
    void rAddUpFiles2(ZrFolderInfo fInfo, QList<QUrl> paths, bool isUp);
    void rUploadStart(UploadFileInfo fInfo);
    void rUploadProgress(UploadFileInfo fInfo);
    void rUploadFinish(UploadFileInfo fInfo);
    void rUploadPause(UploadFileInfo fInfo);
    void rUploadError(UploadFileInfo fInfo);

private slots:
    void oStart();
    void oStop();
    void oAllStart();
    void oAllPause();
    void oAllDelete();
    void oStartUpFiles(QList<UploadFileInfo> list);
    void oPauseUpFiles(QList<UploadFileInfo> list);
    void oDeleteUpFiles(QList<UploadFileInfo> list);
    void oStartUpFile(UploadFileInfo fInfo);
    void oPauseUpFile(UploadFileInfo fInfo);
    void oDeleteFile(UploadFileInfo fInfo);
    void oGetTotalNum();
    void oUpFileList(int pageIndex, int pageSize);
    void oAddUpFiles(ZrFolderInfo fInfo, QList<QUrl> paths, bool isForce);
    void oNextFile();

    void onUploadTaskId(UploadFileInfo fInfo, QString taskId);
    void onUploadMD5(UploadFileInfo fInfo);
    void onUploadProgress(UploadFileInfo fInfo);
    void onUploadLastChunk(UploadFileInfo fInfo);
    void onUploadFinish(UploadFileInfo fInfo);
    void onUploadPause(UploadFileInfo fInfo);
    void onUploadError(UploadFileInfo fInfo);

public slots:
    // Deletes the task running the row with this id (its thread ends with it)
    // and picks what runs next. On the manager's thread: other threads call it
    // queued.
    void onRemoveTask(int fId);

private:
    // TransferQueue
    Zandoril* session() const override { return m_zr; }
    DBHelp* db() const override { return m_db.get(); }
    int capacity() override;
    QString refuseRow(const UploadFileInfo& row) override;
    QString refuseFolder(const UploadFileInfo& folder) override;
    Relist relistFolder(UploadFileInfo& folder, QString& message) override;
    bool prepareLaunch(UploadFileInfo& row, QString& message) override;
    QVTransferTask* createTask(UploadFileInfo& row, QThread* host) override;
    UploadFileInfo taskRow(QVTransferTask* task) const override;
    void launchRow(const UploadFileInfo& row) override { uploadData(row); }
    // Starts the row's upload into its remote folder, then picks the next.
    void uploadData(UploadFileInfo row);
    void prepareSubRow(UploadFileInfo& sub) override;
    void drained(bool finishedSomething) override;
    void storeFault(const QString& message) override;
    void emitRow(RowEvent event, const UploadFileInfo& row) override;
    void emitStarted() override { emit rStart(); }
    void emitStopped() override { emit rStop(); }
    void emitTotal(bool ok, int count) override { emit rGetTotalNum(ok, count); }
    void emitPage(int ok, const QList<UploadFileInfo>& rows) override { emit rUpFileList(ok, rows); }
    void runFlagChanged() override;
    void countChanged() override;

    void takeScope();
    void onAddUpFiles(const ZrFolderInfo& fInfo, const QList<QUrl>& paths);
    UploadFileInfo rowOf(const ZrFolderInfo& dest, const QString& destPath, const QString& localPath);
    bool keepAskedName(UploadFileInfo& folder, const QString& name);
    // One "createDir" (or "createPubDir") of the top folder under name.
    bool askFolder(const UploadFileInfo& folder, const QString& name, qint64& dirId, int& code, QString& proposed,
                   bool& answered);

    // Checksums are written together, a moment later, or with the next task
    // id written (which follows them at once): a commit of their own was a
    // large share of a small file's cost, and a restart can read the file
    // again. A row that pauses or fails and anything that deletes or adds
    // rows write them first. Task ids and device names are written before
    // the bytes they cover go (keepIdsNow).
    void keepIds(const UploadFileInfo& row, const QString& taskId, const QString& md5, const QString& remoteName);
    void dropIds(const UploadFileInfo& row);
    bool writeIds();
    void writeIdsNow();

    Zandoril* m_zr = nullptr;
    std::unique_ptr<DBHelp> m_db;
    QMap<qint64, UploadFileInfo> m_ids;   // rows with ids to write, by row key
    QTimer* m_idTimer = nullptr;
    struct IdsNow {
        QObject* task;   // compared, never used
        UploadFileInfo row;
        std::function<void()> done;
    };
    QMutex m_nowLock;
    QList<IdsNow> m_nowIds;   // under m_nowLock
    QMutex m_folderLock;   // one chain of remote folders at a time
    qint64 m_launchDirId = 0;
    QString m_launchPath;
    OwnThread m_thread;
};
