#pragma once

#include "storages/thumb/thumbi.h"
#include "storages/thumb/thumbinfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QReadWriteLock>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class ThumbDownloadTask;
class Zandoril;
struct ZrFileInfo;

// The thumbnail cache of a session: answers at once with the cached file, and
// otherwise queues the picture, fetches it on its worker thread through the
// session's library instance, keeps it under "<cache>/thumbs" and announces it
// with sFinished. At most 5 downloads run at once, 20 on the local network.
// A picture past its bound is given up; the cache folder is kept under its
// bound by its worker, the least recently used pictures going first (the
// caches of all sessions share the folder, so the files' times are the clock).
class ZandorilThumb : public QThread, public ThumbI {
    Q_OBJECT
public:
    static constexpr int kRemoteLimit = 5;
    static constexpr int kLocalLimit = 20;
    // The result of a picture whose folder the client cannot have as its own.
    static constexpr int kNoFolder = -403;

    explicit ZandorilThumb(QObject* parent = nullptr);
    ~ZandorilThumb() override;

    // Binds the session and makes "<path>/thumbs" with its three folders, then
    // starts the worker. Called once.
    ZandorilThumb* init(Zandoril* session, const QString& path);
    // Lets downloads start again; the limit follows the session's network.
    void start();
    // No download starts; running ones are released. Returns once they are.
    // Queued requests stay. Not for the worker thread.
    void stop();
    // Empties both queues, then stop().
    void clear();
    // Drops the waiting medium and original requests.
    void cancel();
    // Stopped and without a session; only the destructor does this.
    void reset();
    ZandorilThumb* setDownMaxCount(int count);
    int downMaxCount() const { return m_limit.load(); }
    int pendingCount();
    int runningCount();
    bool isStopped() const { return m_stopped.load(); }
    QString cacheRoot() const;
    // Load tests: the cache forgets its folder and, given one, keeps its
    // pictures under folder + "/thumbs" from now on, so a test run neither
    // fills nor deletes the user's own cache. redownload is kept for the run.
    void perf(bool redownload, const QString& folder);
    bool perfRedownload() const { return m_perfRedownload.load(); }
    // Deletes the cached small thumbnail of file; true when one was deleted.
    bool removeThumb(const ZrFileInfo& file);

    // The keys waiting in the small (or medium) queue, first to go first.
    QStringList queuedKeys(bool small);

    // Seam for tests: how long a download may stay silent (10 s).
    void setIdleTimeoutMs(qint64 ms) { m_idleTimeoutMs.store(ms); }
    // The largest small or medium picture fetched and the size the cache folder
    // is kept under (init reads both from the settings); 0 or less: default.
    void setLimits(qint64 thumbMaxBytes, qint64 cacheMaxBytes);
    // Trims the cache folder to its bound now; on the caller's thread.
    void trimCache();

    QUrl get(const NetworkShare& share, Common::MediaType type, qint64 fileId, const QString& owner,
        const QString& fileMd5, int fileCatetory) override;
    QUrl medium(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file) override;
    QUrl original(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file) override;
    // The original when it is cached (isOriginal then true), else the medium
    // picture unless isOriginal asks for the original; empty while fetched.
    virtual QUrl medium(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file, bool& isOriginal);

signals:
    // One request is done: codes 1 and 100310 mean the picture is now at the
    // path of info; any other code is a failure.
    void sFinished(ThumbInfo info, int code, QString message);

public slots:
    void rFinished(ThumbInfo info, int code, QString message);
    void oRelease(ThumbInfo info, int code, QString msg);

protected:
    void run() override;

private:
    QUrl exsitThumb(const ThumbInfo& info);
    bool pendingThumb(const ThumbInfo& info);
    // Each serves at most one request of its queue; true when it made progress
    // (served from the cache or started a download).
    bool hasOwnFolder(const ThumbInfo& info);
    bool executeSmall();
    bool executeMedium();
    bool execute(bool small);
    ThumbInfo request(const NetworkShare& share, Common::MediaType type);
    ThumbDownloadTask* takeReleasable();
    // What a picture of this request may take.
    qint64 boundOf(const ThumbInfo& info) const;
    // Counts a picture put in the cache; trims once the bound is passed.
    void cached(qint64 bytes);
    void releaseAll();
    void wake();

    // Makes root + "/thumbs" with its three folders the cache's place.
    void setRoot(const QString& path);

    Zandoril* m_zr = nullptr;
    mutable QMutex m_rootLock; // the folder changes under a load test
    QString m_root;
    std::atomic<bool> m_perfRedownload {false};
    QMap<QString, ThumbDownloadTask*> m_running;
    QList<ThumbInfo> m_small;
    QList<ThumbInfo> m_medium;
    QReadWriteLock m_lock;
    std::atomic<int> m_limit {kRemoteLimit};
    std::atomic<qint64> m_execCount {0};
    std::atomic<bool> m_stopped {false};
    std::atomic<bool> m_quit {false};
    std::atomic<qint64> m_idleTimeoutMs;
    std::atomic<qint64> m_thumbMax;
    std::atomic<qint64> m_cacheMax;
    // Bytes of the cache folder by the last count plus what was added since;
    // -1 until first counted.
    std::atomic<qint64> m_cacheBytes {-1};
    std::mutex m_trimMutex;

    // Wakes the worker (work queued, a task done, a state change) and the
    // callers of stop() (a task released).
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeWorker;
    std::condition_variable m_released;
    bool m_pokes = false;
};
