#include "zandorilthumb.h"

#include "manager/networkshare.h"
#include "storages/thumb/thumbdownloadtask.h"
#include "storages/thumb/thumbpaths.h"
#include "storages/qmlregistration.h"
#include "models/user/cconfig.h"
#include "storages/zandoril.h"
#include "types/zrfileinfo.h"
#include "utils/utils.h"
#include "utils/handoff.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/privatefolder.h"
#include "utils/logcategories.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QVector>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Small requests past this many waiting go to the front: the newest pictures
// on screen first once the queue is long.
constexpr int kLongQueue = 15;
// While the queue is short, the first few waiting keep their turn.
constexpr int kKeepTurn = 5;
// The medium queue keeps the newest request and the two before it.
constexpr int kMediumKept = 2;
// The worker looks at its tasks at least this often (silent downloads).
constexpr int kWorkerPassMs = 100;
// A trim leaves the cache at this share of its bound, so that it does not
// count the folder again at every new picture.
constexpr qint64 kTrimToPercent = 80;
// A picture shown from the cache counts as used again at most this often (its
// time is written then).
constexpr qint64 kTouchAfterSecs = 600;

// Whether the path of the held folder at folder, and of each held folder
// above it, still leads to the folder held.
bool leadsToHeld(QString folder)
{
    for (; OwnFolders::find(folder) >= 0; folder = QFileInfo(folder).path()) {
        if (!OwnFolders::isAtItsPath(folder))
            return false;
    }
    return true;
}

struct CachedFile {
    QString path;
    qint64 size = 0;
    qint64 used = 0;
};

} // namespace

ZandorilThumb::ZandorilThumb(QObject* parent)
    : QThread(parent)
    , m_idleTimeoutMs(ThumbDownloadTask::kIdleTimeoutMs)
    , m_thumbMax(CConfig::kDefaultThumbMaxBytes)
    , m_cacheMax(CConfig::kDefaultThumbCacheMaxBytes)
{
    registerZandorilMetaTypes();
    start();
}

ZandorilThumb::~ZandorilThumb()
{
    reset();
    m_quit = true;
    wake();
    wait();
    handoff::take(this);
}

ZandorilThumb* ZandorilThumb::init(Zandoril* session, const QString& path)
{
    {
        QWriteLocker locker(&m_lock);
        if (session)
            m_zr = session;
    }
    setRoot(path);
    setLimits(CConfig::thumbMaxBytes(), CConfig::thumbCacheMaxBytes());
    if (!isRunning())
        QThread::start();
    return this;
}

void ZandorilThumb::setRoot(const QString& path)
{
    // A cache folder refused (another user's) has no path: nothing is cached.
    const QString root = path.isEmpty() ? QString() : path + QStringLiteral("/thumbs");
    // The cache's own folders, never one a link names: the trim removes
    // what it finds in them.
    for (const char* folder : {"/small", "/medium", "/original"}) {
        if (!root.isEmpty())
            Utils::makePrivatePath(root + QLatin1String(folder));
    }
    {
        QMutexLocker locker(&m_rootLock);
        m_root = root;
    }
    m_cacheBytes = -1; // another folder: counted again at the next trim
    qCDebug(lcThumb) << "ZandorilThumb::init - thumb cached: " << root;
}

QString ZandorilThumb::cacheRoot() const
{
    QMutexLocker locker(&m_rootLock);
    return m_root;
}

void ZandorilThumb::perf(bool redownload, const QString& folder)
{
    {
        QMutexLocker locker(&m_rootLock);
        m_root.clear();
    }
    m_perfRedownload = redownload;
    if (!folder.isEmpty())
        setRoot(folder);
}

void ZandorilThumb::start()
{
    Zandoril* zr = nullptr;
    {
        QWriteLocker locker(&m_lock);
        m_stopped = false;
        zr = m_zr;
    }
    if (zr && zr->is_online())
        m_limit = zr->is_local() ? kLocalLimit : kRemoteLimit;
    wake();
}

void ZandorilThumb::stop()
{
    {
        QWriteLocker locker(&m_lock);
        m_stopped = true;
        for (ThumbDownloadTask* task : qAsConst(m_running))
            task->setRelease();
    }
    wake();
    if (QThread::currentThread() == this || !isRunning())
        return;
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    for (;;) {
        {
            QReadLocker locker(&m_lock);
            if (m_running.isEmpty())
                return;
        }
        if (m_released.wait_for(lock, std::chrono::milliseconds(kWorkerPassMs)) == std::cv_status::timeout)
            qCDebug(lcThumb) << "ZandorilThumb::stop - wait...";
    }
}

void ZandorilThumb::clear()
{
    {
        QWriteLocker locker(&m_lock);
        m_small.clear();
        m_medium.clear();
    }
    stop();
}

void ZandorilThumb::cancel()
{
    QWriteLocker locker(&m_lock);
    m_medium.clear();
}

void ZandorilThumb::reset()
{
    QWriteLocker locker(&m_lock);
    m_stopped = true;
    m_zr = nullptr;
}

ZandorilThumb* ZandorilThumb::setDownMaxCount(int count)
{
    m_limit = count;
    wake();
    return this;
}

void ZandorilThumb::setLimits(qint64 thumbMaxBytes, qint64 cacheMaxBytes)
{
    m_thumbMax = thumbMaxBytes > 0 ? thumbMaxBytes : CConfig::kDefaultThumbMaxBytes;
    m_cacheMax = cacheMaxBytes > 0 ? cacheMaxBytes : CConfig::kDefaultThumbCacheMaxBytes;
}

qint64 ZandorilThumb::boundOf(const ThumbInfo& info) const
{
    // An original is the file itself, which may be large, but never larger
    // than the whole cache.
    return info.isOriginal() ? m_cacheMax.load() : qMin(m_thumbMax.load(), m_cacheMax.load());
}

void ZandorilThumb::cached(qint64 bytes)
{
    if (bytes <= 0)
        return;
    const qint64 known = m_cacheBytes.load();
    if (known >= 0 && known + bytes <= m_cacheMax.load()) {
        m_cacheBytes += bytes;
        return;
    }
    trimCache();
}

// Counts the folder and, past the bound, deletes the least recently used
// pictures down to a share of it. Pictures being fetched are left alone.
void ZandorilThumb::trimCache()
{
    std::lock_guard<std::mutex> trimming(m_trimMutex);
    const QString root = cacheRoot();
    if (root.isEmpty())
        return;
    QSet<QString> busy;
    {
        QReadLocker locker(&m_lock);
        for (ThumbDownloadTask* task : qAsConst(m_running))
            busy.insert(task->save_to_tmp_path());
    }
    QVector<CachedFile> files;
    qint64 total = 0;
    for (const char* name : {"/small", "/medium", "/original"}) {
        // Listed through the folder's held descriptor: whatever took its name
        // since (a link, another folder) is not the cache.
        const QString folder = root + QLatin1String(name);
        const PrivateFolder::Descriptor fd(PrivateFolder::open(QString(), folder));
        for (const PrivateFolder::Entry& entry : PrivateFolder::entries(fd.get())) {
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (!S_ISREG(entry.st.st_mode) || busy.contains(path))
                continue;
            const qint64 used = qint64(entry.st.st_mtim.tv_sec) * 1000 + entry.st.st_mtim.tv_nsec / 1000000;
            files.append({path, qint64(entry.st.st_size), used});
            total += qint64(entry.st.st_size);
        }
    }
    const qint64 max = m_cacheMax.load();
    if (total > max) {
        std::sort(files.begin(), files.end(),
                  [](const CachedFile& a, const CachedFile& b) { return a.used < b.used; });
        const qint64 target = max / 100 * kTrimToPercent;
        for (const CachedFile& f : qAsConst(files)) {
            if (total <= target)
                break;
            if (ThumbPaths::isUnder(f.path, root) && Utils::removeOwnFile(f.path, &ThumbInfo::isCacheName))
                total -= f.size;
        }
        qCDebug(lcThumb) << "ZandorilThumb::trimCache - kept" << total << "bytes of at most" << max;
    }
    m_cacheBytes = total;
}

int ZandorilThumb::pendingCount()
{
    QReadLocker locker(&m_lock);
    return m_small.size() + m_medium.size();
}

QStringList ZandorilThumb::queuedKeys(bool small)
{
    QReadLocker locker(&m_lock);
    QStringList keys;
    for (const ThumbInfo& info : qAsConst(small ? m_small : m_medium))
        keys << info.key();
    return keys;
}

int ZandorilThumb::runningCount()
{
    QReadLocker locker(&m_lock);
    return m_running.size();
}

void ZandorilThumb::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_pokes = true;
    }
    m_wakeWorker.notify_all();
}

// ---- look-ups -------------------------------------------------------------------

QUrl ZandorilThumb::exsitThumb(const ThumbInfo& info)
{
    const QString root = cacheRoot();
    if (root.isEmpty())
        return QUrl();
    const QString path = info.path(root);
    const QString folder = QFileInfo(path).path();
    // Looked at and touched by the held descriptor of its folder, never by
    // its path: a link swapped in at the cache's folders since they were
    // made leads nowhere else. A folder the client refused (another user's)
    // is not held: its pictures are not the cache's.
    const OwnFolders::Place at = OwnFolders::place(path);
    if (!at.held())
        return QUrl();
    struct stat st {};
    const PrivateFolder::Descriptor look(PrivateFile::lookAt(at.dir, at.name, st));
    if (!look.isOpen())
        return QUrl();
    if (PrivateFile::isOwn(st) && st.st_size > 0) {
        // Used now: the trim takes the pictures not shown for longest first.
        if (QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtim.tv_sec) > kTouchAfterSecs) {
            // The name itself is touched, never what a link there names, and
            // nothing is opened (a FIFO would hold the thread).
            const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
            ::utimensat(at.dir, at.name.constData(), times, AT_SYMLINK_NOFOLLOW);
        }
        // The picture is shown by its path while that leads to the held
        // folder; by the folder's descriptor once another took its name.
        if (leadsToHeld(folder))
            return QUrl::fromLocalFile(path);
        const QString held = OwnFolders::openName(path);
        return held.isEmpty() ? QUrl() : QUrl::fromLocalFile(held);
    }
    // An empty file is what an interrupted write leaves, anything but the
    // cache's own file is none of its pictures: fetch again.
    if (ThumbPaths::isUnder(path, root))
        Utils::removeOwnFile(path, &ThumbInfo::isCacheName);
    return QUrl();
}

bool ZandorilThumb::pendingThumb(const ThumbInfo& info)
{
    const QString key = info.key();
    if (m_running.contains(key))
        return true;
    for (const ThumbInfo& waiting : qAsConst(m_small))
        if (waiting.key() == key)
            return true;
    return false;
}

ThumbInfo ZandorilThumb::request(const NetworkShare& share, Common::MediaType type)
{
    QString prefix;
    {
        QReadLocker locker(&m_lock);
        if (m_zr)
            prefix = m_zr->appDeviceId();
    }
    ThumbInfo info(type, prefix);
    info.setShare(share.kind(), share.shareId(), share.code());
    return info;
}

QUrl ZandorilThumb::get(const NetworkShare& share, Common::MediaType type, qint64 fileId, const QString& owner,
    const QString& fileMd5, int fileCatetory)
{
    ThumbInfo info = request(share, type);
    info.smallGet(fileId, owner, fileMd5, fileCatetory);
    const QUrl cached = exsitThumb(info);
    if (!cached.isEmpty())
        return cached;
    bool queued = false;
    {
        QWriteLocker locker(&m_lock);
        if (!pendingThumb(info)) {
            if (m_small.size() > kLongQueue)
                m_small.prepend(info);
            else
                m_small.insert(qMin(kKeepTurn, m_small.size()), info);
            queued = true;
        }
    }
    if (queued)
        wake();
    return Utils::getThumbUrlDefault(type);
}

QUrl ZandorilThumb::medium(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file)
{
    bool isOriginal = false;
    return medium(share, type, file, isOriginal);
}

QUrl ZandorilThumb::original(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file)
{
    bool isOriginal = true;
    return medium(share, type, file, isOriginal);
}

QUrl ZandorilThumb::medium(const NetworkShare& share, Common::MediaType type, const ZrFileInfo& file, bool& isOriginal)
{
    ThumbInfo info = request(share, type);
    info.fileId = file.id;
    info.owner = file.ower;
    info.fileMd5 = file.fileMd5;
    info.name = file.name;
    info.isUsb = file.isUsb ? 1 : 0;
    info.url = file.url;
    info.filePath = file.filePath;
    info.fileCatetory = file.fileCatetory;

    ThumbInfo original = info;
    original.originalGet();
    QUrl cached = exsitThumb(original);
    if (!cached.isEmpty()) {
        isOriginal = true;
        return cached;
    }
    const bool wantOriginal = isOriginal;
    ThumbInfo wanted = info;
    if (wantOriginal) {
        wanted = original;
    } else {
        wanted.mediumGet();
        cached = exsitThumb(wanted);
        if (!cached.isEmpty()) {
            isOriginal = false;
            return cached;
        }
    }
    {
        QWriteLocker locker(&m_lock);
        while (m_medium.size() > kMediumKept)
            m_medium.removeLast();
        m_medium.prepend(wanted);
    }
    qCDebug(lcThumb) << "ZandorilThumb::medium - type " << type << ", fileId " << file.id << ", isUsb " << file.isUsb
                     << ", url " << file.url;
    wake();
    return QUrl();
}

bool ZandorilThumb::removeThumb(const ZrFileInfo& file)
{
    ZrFileInfo copy = file;
    ThumbInfo info = request(NetworkShare(0), Common::MediaType(copy.mediaType()));
    info.smallGet(file.id, file.ower, file.fileMd5, file.fileCatetory);
    const QString root = cacheRoot();
    if (root.isEmpty())
        return false;
    const QString path = info.path(root);
    // Looked at through the held folder, never through what took its name.
    struct stat cached {};
    if (!PrivateFile::entryOf(path, cached) || cached.st_size == 0 || !ThumbPaths::isUnder(path, root))
        return false;
    return Utils::removeOwnFile(path, &ThumbInfo::isCacheName);
}

// ---- the worker -----------------------------------------------------------------

void ZandorilThumb::run()
{
    while (!m_quit) {
        if (ThumbDownloadTask* task = takeReleasable()) {
            Zandoril* zr = nullptr;
            {
                QReadLocker locker(&m_lock);
                zr = m_zr;
            }
            task->release(zr);
            const qint64 saved = task->savedBytes();
            delete task;
            m_released.notify_all();
            cached(saved);
            continue;
        }
        bool progress = false;
        if (!m_stopped && runningCount() < m_limit && pendingCount() > 0) {
            progress = executeMedium();
            if (runningCount() < m_limit)
                progress = executeSmall() || progress;
        }
        if (progress)
            continue;
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        if (!m_pokes && !m_quit)
            m_wakeWorker.wait_for(lock, std::chrono::milliseconds(kWorkerPassMs));
        m_pokes = false;
    }
    releaseAll();
    handoff::give(this); // seen by the destructor once wait() returns
}

ThumbDownloadTask* ZandorilThumb::takeReleasable()
{
    QWriteLocker locker(&m_lock);
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it.value()->canRelease()) {
            ThumbDownloadTask* task = it.value();
            m_running.erase(it);
            return task;
        }
    }
    return nullptr;
}

void ZandorilThumb::releaseAll()
{
    QMap<QString, ThumbDownloadTask*> left;
    {
        QWriteLocker locker(&m_lock);
        left.swap(m_running);
    }
    for (ThumbDownloadTask* task : qAsConst(left)) {
        task->setRelease();
        task->release(nullptr);
        delete task;
    }
    m_released.notify_all();
}

// The picture's folder as the client's own, made again where a link took its
// place; one it cannot have (another user's, a file in its place) gets
// nothing written into it, and the type's picture stays on screen.
bool ZandorilThumb::hasOwnFolder(const ThumbInfo& info)
{
    const QString root = cacheRoot();
    const QString folder = root.isEmpty() ? QString() : QFileInfo(info.path(root)).path();
    if (!folder.isEmpty() && Utils::makePrivatePath(folder) && PrivateFolder::isOwn(folder))
        return true;
    qCWarning(lcThumb) << "ZandorilThumb - the thumbnail folder is not the client's own, nothing is fetched into it:"
                       << folder;
    return false;
}

bool ZandorilThumb::executeSmall() { return execute(true); }

bool ZandorilThumb::executeMedium() { return execute(false); }

bool ZandorilThumb::execute(bool small)
{
    ThumbInfo info;
    Zandoril* zr = nullptr;
    {
        QWriteLocker locker(&m_lock);
        QList<ThumbInfo>& queue = small ? m_small : m_medium;
        if (queue.isEmpty())
            return false;
        info = queue.takeFirst();
        zr = m_zr;
        auto running = m_running.constFind(info.key());
        if (running != m_running.constEnd()) {
            // A try of the same picture that has ended (a retry queued by its
            // result) waits until the worker has released it, first thing on
            // the next pass; one still on its way answers this request too.
            if (running.value()->canRelease())
                queue.prepend(info);
            return true;
        }
    }
    if (!exsitThumb(info).isEmpty()) {
        emit sFinished(info, sdk::cores::zandoril::DOWNLOAD_FINISHED, QStringLiteral("ok"));
        return true;
    }
    if (!hasOwnFolder(info)) {
        emit sFinished(info, kNoFolder, QStringLiteral("thumb cache folder is not the client's own."));
        return true;
    }
    auto* task = new ThumbDownloadTask(cacheRoot(), m_idleTimeoutMs.load(), boundOf(info));
    task->init(info);
    connect(task, &ThumbDownloadTask::rFinished, this, &ZandorilThumb::rFinished);
    {
        // Entered before the download starts: a picture can arrive, and its
        // result be handled, before create() has even returned.
        QWriteLocker locker(&m_lock);
        if (m_stopped) {
            (small ? m_small : m_medium).prepend(info);
            delete task;
            return false;
        }
        qCDebug(lcThumb) << (small ? "ZandorilThumb::executeSmall - " : "ZandorilThumb::executeMedium - ")
                         << m_execCount.load();
        ++m_execCount;
        m_running.insert(info.key(), task);
    }
    if (zr && task->create(zr))
        return true;
    // Offline or refused: try again later, after the others.
    {
        QWriteLocker locker(&m_lock);
        auto it = m_running.find(info.key());
        if (it != m_running.end() && it.value() == task)
            m_running.erase(it);
        (info.isSmall() ? m_small : m_medium).append(info);
    }
    delete task;
    m_released.notify_all();
    return false;
}

// ---- results ----------------------------------------------------------------------

void ZandorilThumb::rFinished(ThumbInfo info, int code, QString message)
{
    {
        // The result of the task now running under the key, not of one
        // released before it (same picture, asked again).
        QReadLocker locker(&m_lock);
        const auto it = m_running.constFind(info.key());
        if (it == m_running.constEnd())
            return;
        if (sender() && sender() != it.value())
            return;
    }
    oRelease(info, code, message);
}

void ZandorilThumb::oRelease(ThumbInfo info, int code, QString msg)
{
    qCDebug(lcThumb) << "ZandorilThumb::oRelease - >>>>>>>>>>>>>>>>>>>>>>>>>>>>>> " << code << ", msg " << msg
                     << ", file " << info.fileId << "_" << info.fileMd5 << ", m_exec_count " << m_execCount.load()
                     << ", pending " << pendingCount();
    bool finished = true;
    {
        QWriteLocker locker(&m_lock);
        auto it = m_running.find(info.key());
        if (it == m_running.end())
            return;
        // Stays in the map until the worker releases it, so the same file is
        // not queued again meanwhile.
        it.value()->setRelease();
        const bool success = code == 1 || code == sdk::cores::zandoril::DOWNLOAD_FINISHED;
        // A picture past its bound would be as large again: not tried again.
        const bool missing = (msg.size() > 4 && msg.startsWith(QLatin1String("404")))
            || code == ThumbDownloadTask::kTooLarge;
        if (!success && !missing && info.tries > 1) {
            --info.tries;
            (info.isSmall() ? m_small : m_medium).append(info);
            finished = false;
        } else if (!success && !missing) {
            info.tries = 0;
            qCWarning(lcThumb) << "ZandorilThumb::oRelease - thumb down failed, override max count, " << info.fileId
                               << "_" << info.fileMd5;
        } else if (missing) {
            qCWarning(lcThumb) << "ZandorilThumb::oRelease - " << 404 << ", " << msg;
        }
    }
    wake();
    if (finished)
        emit sFinished(info, code, msg);
}
