#pragma once

#include <QtCore/QPair>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "models/extlink/extlinks.h"
#include "models/transfer/downfileinfo.h"
#include "models/transfer/finishfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "types/extlink.h"

class QSqlQuery;
struct sqlite3;

// The local database: transfer queues, finished transfers and opened share
// links, one SQLite file shared by every accessor of the process.
//
// Every object has a base connection name by mode ("db", "up", "down"), but
// SQLite connections may only be used on the thread that opened them, so each
// object opens one connection per calling thread, named uniquely after the
// object and the thread, on first use from that thread. A connection keeps its
// statements prepared, and is closed on its thread when that thread ends or,
// if sooner, when the object goes (at that thread's next use of the database).
//
// The upload and download queues are mirror images: one core, given the
// table pair and its statement texts, serves both halves.
class DBHelp : public QObject {
    Q_OBJECT
public:
    explicit DBHelp(QObject* parent = nullptr);
    // mode < 1: "db", creates tables and migrates; 2: "down"; 1 or > 2: "up".
    explicit DBHelp(int mode, QObject* parent = nullptr);
    // As above on the given file instead of the default one.
    DBHelp(int mode, const QString& filePath, QObject* parent = nullptr);
    // What the constructor does with the file (open it; mode 0 also makes it
    // ready) is done now, or by open(): called by the owner, or by the first
    // use of the object from any thread, whichever comes first.
    enum class OpenAt { Construction, FirstUse };
    DBHelp(int mode, OpenAt when, const QString& filePath = QString(), QObject* parent = nullptr);
    ~DBHelp() override;

    // The file every object made without an explicit path uses: the
    // application-data folder + "quorvella.db", unless overridden here (an
    // empty path restores the default).
    static void setDefaultFilePath(const QString& filePath);
    static QString defaultFilePath();
    // Whether a statement that needs the write lock (a write or a transaction
    // begun outside one) runs on a connection of this process now: a queue
    // that keeps its transaction open lets it go first.
    static bool writerWaiting();
    // How often statements of this process looked again for the write lock
    // another connection held (the calls of their busy handler).
    static quint64 lockLooks();
    // From now on wake runs on context's thread, queued, whenever a statement
    // of this process starts waiting for the write lock another connection
    // holds: a queue that keeps its transaction open lets it go then. The
    // returned id ends it (stopWaking), on context's thread, before it goes.
    static int wakeWhenWriterWaits(QObject* context, std::function<void()> wake);
    static void stopWaking(int id);

    QString filePath() const { return m_path; }
    QString connectionBaseName() const { return m_name; }

    bool isInitDB() const { return m_isInit.load(); }
    // Opens the file as the constructor would, once, on the calling thread
    // (a use from another thread meanwhile waits for it); later calls give
    // the first call's result.
    bool open();
    bool isOpened() const { return m_opened.load(); }
    // Why the file could not be made ready at start-up (mode 0: opened, its
    // tables made, a write allowed), from the first statement that failed.
    enum class InitFailure { None, Damaged, CannotOpen, ReadOnly, DiskFull, Other };
    InitFailure initFailure() const { return m_initFailure; }
    // The driver's text of that failure; empty when nothing failed.
    QString initError() const { return m_initError; }
    // What the user is told: what went wrong with the file (its path named)
    // and what to do, translated; empty when nothing failed.
    QString initFailureMessage() const;
    // The first write since the last call that the file refused for a reason
    // of its own (its disk full, the file damaged, read-only or gone), as a
    // message for the user that names the file or its folder and gives the
    // driver's reason; false when there was none. Cleared by the call.
    bool takeFault(QString& message);

    // How a look at the whole file for damage ended.
    enum class Intact { Whole, Damaged, CutShort };
    // A damaged page shows only when a statement reads it: this reads every
    // page once, on a read-only connection of its own, to the file's end
    // whatever its size and however slowly its disk answers; only
    // stopIntactCheck() cuts it short. Slow on a large file: run it on a
    // thread of its own, never the GUI's, after the object opened. Damage
    // found, early or late in the file, makes the object's start a failed one
    // (isInitDB false, initFailure Damaged and its message). One check at a
    // time per object.
    Intact checkIntact();
    // From any thread: ends the check under way, and any later one at once.
    void stopIntactCheck();

    // Every download row of every user and device, top rows and sub rows,
    // with what names its temporary file: fId, fileName, isSubItem and the
    // scope (a sub row's is its folder's), one by one to each. False when
    // they could not all be read.
    bool readDownTempOwners(const std::function<void(const DownFileInfo&)>& each);

    bool init();
    bool init2(const QString& name);
    bool createTable();
    void updateDBStruct();
    bool ifTableColExist(const QString& table, const QString& column);

    // ---- Upload queue ----------------------------------------------------------
    // Inserts a batch of top rows in one transaction and then, for folders,
    // the rows of their content in parts (a folder's content counts once it
    // is whole). A folder that cannot be listed is queued on its own as a
    // failed row (state 4) whose message names what could not be read, with
    // no content rows; the rest of the batch is queued all the same. The
    // caller's list is not changed.
    bool addUploadFile(QList<UploadFileInfo>& files);
    bool getFileIdWithPath(const QString& uId, int& fId);
    // Walks the folder and stores its content under the folder row pId in
    // parts, in place of content stored only in part; false, adding nothing,
    // when the folder cannot be listed (error, when given, says why).
    bool addUploadSubFile(int pId, const QString& folderPath, QString* error = nullptr);
    // Whether the folder row's content was cut short while it was stored.
    bool uploadContentCut(int fId);
    // Lists what a queued folder uploads: every file (and link inside the
    // folder) and every empty folder. False when a folder cannot be listed.
    bool getFolderSubFiles(const QString& folderPath, QList<UploadFileInfo>& out);

    bool getUploadFileTotalNum(const QString& accessId, const QString& deviceId, int& count);
    bool getUploadFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                           QList<UploadFileInfo>& out);
    // The pages' rows from offset, count of them; a negative count reads to
    // the end (every top row of the pair, in one statement).
    bool getUploadFileRows(int offset, int count, const QString& accessId, const QString& deviceId,
                           QList<UploadFileInfo>& out);
    bool getTopUploadFileList(const QString& accessId, const QString& deviceId, QList<UploadFileInfo>& out);
    bool getTopUploadSubFileList(const UploadFileInfo& folder, QList<UploadFileInfo>& out);
    bool hasUploadSubFileList(const UploadFileInfo& folder, QList<UploadFileInfo>& out);
    bool getUploadFailFileList(int pageNo, int pageSize, const UploadFileInfo& folder, QList<UploadFileInfo>& out);
    bool getUploadFileWidthFId(int fId, UploadFileInfo& info);
    int getUploadSubFileNum(int pId);
    qint64 getUploadSubFileBytes(int pId);
    void parseUploadFileData(QSqlQuery& query, QList<UploadFileInfo>& out);

    bool updateUploadFileMd5(int fId, const QString& md5, bool subRow);
    bool updateUploadFileTaskId(int fId, const QString& taskId);
    bool updateUploadSubFileTaskId(int fId, const QString& taskId);
    bool updateUploadRemoteName(int fId, const QString& name, bool subRow);
    // Several rows' task ids, checksums and device names in one transaction:
    // a row's non-empty taskId, fileMd5 and remoteName are written (fId,
    // isSubItem name the row).
    bool updateUploadIds(const QList<UploadFileInfo>& rows);
    bool updateUploadFileStatus(const UploadFileInfo& info);
    bool updateUploadFileStatus(const UploadFileInfo& info, bool folderRowOnly);
    FinishFileInfo upInfoToFinishInfo(const UploadFileInfo& info);
    bool addFinishFile(FinishFileInfo& finished);
    bool updateUploadFileStatusToStart(const QString& accessId, const QString& deviceId);
    bool updateUploadFileStatusToPause(const QString& accessId, const QString& deviceId);
    bool updateUploadFileStatus(bool toStart, const QString& accessId, const QString& deviceId);
    bool updateUploadSubFileStatus(bool toStart, const QString& accessId, const QString& deviceId);
    bool updateUploadFilePDirOrPPath(int fId, qint64 pDirId, const QString& pExternalPath);

    bool deleteUploadFile(const UploadFileInfo& info);
    bool deleteAllUploadFile(const QString& accessId, const QString& deviceId);
    bool hasUploadFileWithFilePath(const QStringList& paths, const QString& accessId, const QString& deviceId);
    bool getUpFileState(const QString& accessId, const QString& deviceId, int& state);
    bool hasUploadFile(UploadFileInfo& info);

    // ---- Download queue --------------------------------------------------------
    // Inserts one top row; on success the record's fId is the new row's id.
    bool addDownFile(DownFileInfo& info);
    bool addDownSubFile(DownFileInfo& info);
    // Batches (sub rows by isSubItem), all or nothing.
    bool addDownFile(QList<DownFileInfo>& files);
    // One folder's listing (every row's pId is the folder's fId), stored in
    // parts: none of it counts as the folder's until all of it is stored, and
    // storing it again replaces a listing stored only in part.
    bool addDownSubFile(QList<DownFileInfo>& files);
    bool hasDownFile(DownFileInfo& info);
    bool getDownFileFid(DownFileInfo& info, int& fId);
    bool getDownFileWidthFId(int fId, DownFileInfo& info);
    int getDownSubFileNum(int pId);
    qint64 getDownSubFileBytes(int pId);
    bool getDownFileTotalNum(const QString& accessId, const QString& deviceId, int& count);
    bool getDownFileState(const QString& accessId, const QString& deviceId, int& state);

    bool getDownFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                         QList<DownFileInfo>& out);
    // The pages' rows from offset, count of them; a negative count reads to
    // the end (every top row of the pair, in one statement).
    bool getDownFileRows(int offset, int count, const QString& accessId, const QString& deviceId,
                         QList<DownFileInfo>& out);
    bool getTopDownFileList(const QString& accessId, const QString& deviceId, QList<DownFileInfo>& out);
    bool getTopDwonSubFileList(const DownFileInfo& folder, QList<DownFileInfo>& out);
    bool haspDwonSubFileList(const DownFileInfo& folder, QList<DownFileInfo>& out);
    bool getDownFailFileList(int pageNo, int pageSize, const DownFileInfo& folder, QList<DownFileInfo>& out);
    void parseDownFileData(QSqlQuery& query, QList<DownFileInfo>& out);

    bool updateDownFileStatus(const DownFileInfo& info);
    bool updateDownFileStatus(const DownFileInfo& info, bool folderRowOnly);
    bool updateDownFileStatusToStart(const QString& accessId, const QString& deviceId);
    bool updateDownFileStatusToPause(const QString& accessId, const QString& deviceId);
    bool updateDownFileStatus(bool toStart, const QString& accessId, const QString& deviceId);
    bool updateDownSubFileStatus(bool toStart, const QString& accessId, const QString& deviceId);
    bool updateDownFileSaveName(int fId, const QString& saveName);
    bool updateDownFileTaskId(int fId, const QString& taskId);

    bool deleteDownFile(const DownFileInfo& info);
    bool deleteAllDownFile(const QString& accessId, const QString& deviceId);
    FinishFileInfo downInfoToFinishInfo(const DownFileInfo& info);

    // ---- Finished transfers ----------------------------------------------------
    bool getFinishFileTotalNum(const QString& accessId, const QString& deviceId, int& count);
    bool getFinishFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                           QList<FinishFileInfo>& out);
    // The pages' rows from offset, count of them; a negative count (SQLite's
    // "none") reads to the end (every finished row of the pair, in one
    // statement).
    bool getFinishFileRows(int offset, int count, const QString& accessId, const QString& deviceId,
                           QList<FinishFileInfo>& out);
    bool deleteAllFinishFile(const QString& accessId, const QString& deviceId);
    bool deleteFinishFiles(const QList<FinishFileInfo>& rows);
    bool hasFinishFileWithFilePath(const QStringList& paths, const QString& accessId, const QString& deviceId);

    // ---- Opened share links ----------------------------------------------------
    bool getExtlinkList(const QString& accessId, const QString& deviceId, Extlinks& links);
    // newOid, when given, receives the new row's id.
    bool addExtlink(const QString& accessId, const QString& deviceId, const Extlink& link,
                    qint64* newOid = nullptr);
    // By row id within the scope; a link never read back (oid -1) by its URL.
    bool removeExtlink(const QString& accessId, const QString& deviceId, const Extlink& link);
    bool existExtlink(const QString& accessId, const QString& deviceId, const QString& url);
    bool updateExtlink(const QString& accessId, const QString& deviceId, const QString& url, const Extlink& link);
    // Extraction codes an older version left in the link and download tables
    // (and inside stored link addresses), as (share id, code) pairs, and the
    // columns overwritten empty.
    bool takeOutExtlinkCodes(QList<QPair<QString, QString>>& codes);

    // The writes of one step on the calling thread's connection, in one
    // commit: each keeps its own all-or-nothing, and none is in the file (nor
    // seen by other connections) before commit(), which the end of the
    // object makes at the latest. Inside another batch it does nothing.
    class Batch {
    public:
        explicit Batch(DBHelp& db);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // False when what was written in the batch was rolled back.
        bool commit();
        // Commits what was written so far; later writes go each on its own.
        // Called before a write of another connection on this thread, which
        // would otherwise wait for a batch that nothing there can end.
        void yield();
        const DBHelp* owner() const { return &m_db; }

    private:
        bool end();

        DBHelp& m_db;
        bool m_active = false;
        bool m_yielded = false;
        bool m_yieldCommitted = false;
    };

    // Writes kept in memory until commit(), then put in the file in one short
    // transaction: the write lock is held for the writes alone, not for what
    // the thread does between them (a file made on a disk another program
    // keeps busy can take a fifth of a second, and a writer of another thread
    // would wait as long). Any other statement of the same object on this
    // thread first puts what is kept in the file, in its own transaction, so
    // the thread reads what it wrote and its writes keep their order. A write
    // that fails rolls back what was put in the file with it.
    class WriteBehind {
    public:
        explicit WriteBehind(DBHelp& db);
        ~WriteBehind();
        WriteBehind(const WriteBehind&) = delete;
        WriteBehind& operator=(const WriteBehind&) = delete;
        void add(std::function<bool()> write);
        // Puts what is kept in the file. onWritten, when set, hears of each
        // put: whether it is in the file. False when anything added since
        // the object was made was rolled back.
        bool commit();
        void setOnWritten(std::function<void(bool)> onWritten) { m_onWritten = std::move(onWritten); }

    private:
        friend class DBHelp;
        bool flush();

        DBHelp& m_db;
        std::vector<std::function<bool()>> m_writes;
        std::function<void(bool)> m_onWritten;
        bool m_failed = false;
        bool m_flushing = false;
    };

    // How a folder's rows are stored in parts: the statements that drop rows
    // stored only in part and that mark the folder, and the log label.
    struct PartTexts {
        const char* cut;
        const char* mark;
        const char* label;
    };

private:
    struct Connection;
    class ThreadConnections;
    class Statement;
    class Transaction;
    template <typename Info>
    class Queue;
    struct Walk;
    class LogCopier;

    // Puts the writes this thread keeps behind for db in the file (see WriteBehind).
    static void putWritesBehind(DBHelp& db);
    // The calling thread's connection of this object, opened on first use.
    Connection& connection();
    QSqlDatabase database();
    // After a connection opened: who copies its write-ahead log back.
    void copyLogAway(Connection& c);
    bool openOnThisThread(QSqlDatabase& db);
    bool checkWritable(QSqlDatabase& db);
    Intact runIntactCheck(QSqlDatabase& db, QString& damage);
    // Keeps a failed statement's error when the file itself is at fault.
    void noteFault(const QSqlError& error);
    // The failure of the calling thread's open of the file.
    QSqlError openError(const QSqlDatabase& db);
    // Keeps the first start-up failure; returns false.
    bool initFailed(const QSqlError& error);
    // Runs a statement built on the spot (not kept prepared).
    bool run(QSqlQuery& query, const char* label);

    bool walkFolder(const QString& root, const QString& folderPath, QList<UploadFileInfo>& out, Walk& walk);
    bool listFolder(const QString& folderPath, QList<UploadFileInfo>& out, QString& error);
    bool insertUploadRow(UploadFileInfo info, bool withContent, int& fId);
    bool insertUploadSubRow(int pId, const UploadFileInfo& info);
    bool storeUploadContent(int folderId, const QList<UploadFileInfo>& content);
    bool insertFinishRow(const FinishFileInfo& finished);
    bool insertDownRow(DownFileInfo& info);
    bool insertDownSubRow(DownFileInfo& info);
    bool storeInParts(int folderId, int count, const PartTexts& texts, const std::function<bool(int)>& insertAt);
    bool mark(const PartTexts& texts, int folderId, bool marked);
    void letWaitingWriterIn();
    bool countPaths(const char* label, const QString& sqlTemplate, const QStringList& paths,
                    const QString& accessId, const QString& deviceId);

    QString m_name;
    QString m_path;
    quint64 m_serial = 0;
    int m_mode = 0;
    std::atomic<bool> m_isInit{false};
    std::atomic<bool> m_opened{false};
    // Held while open() runs; its own statements reach connection() again
    // on the same thread, which m_opening lets through.
    std::recursive_mutex m_openMutex;
    bool m_opening = false;
    InitFailure m_initFailure = InitFailure::None;
    QString m_initError;
    std::mutex m_faultMutex;
    InitFailure m_fault = InitFailure::None;
    QString m_faultError;
    bool m_refused = false;   // the file's name was not the client's own file
    QSqlError m_unmade;       // why the tables of a file made now could not be made
    // The check under way: its connection's handle while its statement runs.
    std::mutex m_checkMutex;
    std::condition_variable m_checkWake;
    sqlite3* m_checkHandle = nullptr;
    bool m_checkEnded = true;
    bool m_checkStop = false;
    std::mutex m_threadsMutex;
    // The threads that hold a connection of this object.
    std::vector<std::weak_ptr<ThreadConnections>> m_threads;
};
