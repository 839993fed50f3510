// The thumbnail cache against the test device server: pictures in three sizes
// fetched once and then served from disk, queue order and download caps,
// retries, the end of a missing file, silent downloads, text in place of a
// picture, resumed and restarted partial files, cache names that stay in the
// cache folder whatever a device or a link supplies, pictures past their bound
// and a cache folder kept under its bound; links, second names and FIFOs put
// where it keeps a picture, and links swapped in at its folders.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "plantedfifo.h"
#include "queuedspy.h"

#include "manager/networkshare.h"
#include "storages/thumb/thumbdownloadtask.h"
#include "storages/thumb/thumbinfo.h"
#include "storages/thumb/zandorilthumb.h"
#include "types/zrfileinfo.h"
#include "utils/utils.h"

#include <QtCore/QDateTime>
#include <QtCore/QDirIterator>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

// A helper that checks as it goes: the test ends where it failed.
#define FETCHED(call)                                                                                              \
    do {                                                                                                           \
        call;                                                                                                      \
        if (QTest::currentTestFailed())                                                                            \
            return;                                                                                                \
    } while (false)

namespace {

constexpr int kFinished = 100310;

// A picture of the given size whose pixels vary, so that its JPEG is not tiny.
QByteArray pictureBytes(int width, int height, int seed = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5 + seed * 3) % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Sets the time of the file at path hours back.
bool aged(const QString& path, int hours)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600 * hours), QFileDevice::FileModificationTime);
}

// A folder of the cache renamed away (to its name and ".held") and a link to
// the folder outside put at its name, while this lives; then the folder is
// put back and outside removed.
class SwappedFolder {
public:
    SwappedFolder(const QString& folder, const QString& outside)
        : m_folder(folder), m_outside(outside)
    {
        m_made = QDir().rename(folder, folder + ".held") && QFile::link(outside, folder);
    }
    ~SwappedFolder()
    {
        QFile::remove(m_folder);
        QDir().rename(m_folder + ".held", m_folder);
        QDir(m_outside).removeRecursively();
    }
    SwappedFolder(const SwappedFolder&) = delete;
    SwappedFolder& operator=(const SwappedFolder&) = delete;
    bool made() const { return m_made; }

private:
    QString m_folder;
    QString m_outside;
    bool m_made = false;
};

// Picture requests answered "500 device busy", count times.
DeviceSimFixture::Fault busyDevice(int count)
{
    DeviceSimFixture::Fault fail;
    fail.path = QStringLiteral("/netsdk/file");
    fail.hasCode = true;
    fail.code = 500;
    fail.info = QStringLiteral("device busy");
    fail.count = count;
    return fail;
}

QFileInfoList filesUnder(const QString& dir)
{
    QFileInfoList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.fileInfo();
    }
    return out;
}

// A device session that runs a hook on the calling thread once a download has
// started, before the call returns: the test holds the cache's worker there.
// The hook is set on the test's thread while the worker may be starting
// another download: it is handed over under a lock.
class HeldSession : public DeviceSession {
public:
    void setAfterStart(std::function<void()> hook)
    {
        std::lock_guard<std::mutex> lock(m_hookLock);
        m_afterStart = std::move(hook);
    }

    bool device_online(const NetworkShare& share, const device_access_func& access) override
    {
        const bool started = DeviceSession::device_online(share, access);
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(m_hookLock);
            hook = m_afterStart;
        }
        if (started && hook)
            hook();
        return started;
    }

private:
    std::mutex m_hookLock;
    std::function<void()> m_afterStart;
};

// Counts the queued calls delivered to an object (the results its download
// tasks post to it) once each has been handled in full, and lets another
// thread wait for that count.
class DeliveryWatch : public QObject {
public:
    bool waitHandled(int count, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_handled >= count; });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Posted behind the call being delivered: handled once the call is.
        if (event->type() == QEvent::MetaCall)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return false;
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_handled;
        m_done.notify_all();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_handled = 0;
};

} // namespace

class TestThumbCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void threeSizesCachedThenServedFromDisk_data();
    void threeSizesCachedThenServedFromDisk();
    void smallQueueOrder();
    void mediumQueueKeepsTheNewestThree();
    void downloadCaps_data();
    void downloadCaps();
    void retries_data();
    void retries();
    void silentDownloadIsDropped();
    void textInPlaceOfAPicture();
    void emptyAnswerIsNoPicture();
    void partialFileIsResumed();
    void usbLeftoverIsDiscarded();
    void emptyCacheFileIsFetchedAgain();
    void offlineRequestsWaitAndGoOut();
    void stopReleasesRunningAndKeepsQueued();
    void hostileNamesStayInTheCache();
    void oversizedPictureIsGivenUp_data();
    void oversizedPictureIsGivenUp();
    void cacheKeepsUnderItsBound();
    void swappedFolderIsStillTrimmed();
    void removedThroughTheHeldFolder();
    void partialTakenBeforeItsEndIsNotCached_data();
    void partialTakenBeforeItsEndIsNotCached();
    void resultBeforeTheStartReturns_data();
    void resultBeforeTheStartReturns();
    void retryWhileTheFailedTryIsReleased();
    void plantedEntriesAreNotFollowed_data();
    void plantedEntriesAreNotFollowed();
    void swappedCacheFolderTouchesNothingOutside_data();
    void swappedCacheFolderTouchesNothingOutside();
    void folderNotItsOwnGetsNothing_data();
    void folderNotItsOwnGetsNothing();

private:
    ZandorilThumb& thumb() { return *m_thumb; }
    qint64 put(const QString& rel, const QByteArray& bytes);
    // The request the cache makes for a small thumbnail of id.
    ThumbInfo small(qint64 id) const;
    QString cacheRoot() const { return m_cache.path() + "/thumbs"; }
    int fileRequests(qint64 id);
    // Fetches the original of a picture of 25 000 bytes put on the device
    // for i: its cache path goes to paths and its entry to files.
    void fetchPadded(int i, QueuedSpy& finished, QStringList& paths, QList<ZrFileInfo>& files);

    DeviceSimFixture m_sim;
    HeldSession m_session;
    QTemporaryDir m_cache;
    std::unique_ptr<ZandorilThumb> m_thumb;
};

void TestThumbCache::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    QCOMPARE(m_session.route(), 2); // on the local network
}

void TestThumbCache::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    m_session.setOnline(true);
    QDir(cacheRoot()).removeRecursively();
    m_thumb.reset(new ZandorilThumb());
    thumb().init(&m_session, m_cache.path());
    thumb().start();
}

void TestThumbCache::cleanup()
{
    m_thumb.reset();
    m_session.setAfterStart(nullptr);
}

qint64 TestThumbCache::put(const QString& rel, const QByteArray& bytes)
{
    if (!m_sim.writeDeviceFile(0, rel, bytes))
        return 0;
    return m_sim.fileId(0, rel);
}

ThumbInfo TestThumbCache::small(qint64 id) const
{
    ThumbInfo info(Common::MT_Image, m_sim.deviceId(0));
    info.smallGet(id, QString(), QString(), 0);
    return info;
}

int TestThumbCache::fileRequests(qint64 id)
{
    int n = 0;
    for (const QJsonValue& r : m_sim.requests(QString(), "/netsdk/file"))
        if (r.toObject().value("query").toString().contains(QStringLiteral("id=%1&").arg(id)))
            ++n;
    return n;
}

void TestThumbCache::threeSizesCachedThenServedFromDisk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("edge"); // longest side of the cached picture; 0: the file itself
    QTest::newRow("small") << int(ThumbInfo::Small) << "small" << 240;
    QTest::newRow("medium") << int(ThumbInfo::Medium) << "medium" << 1280;
    QTest::newRow("original") << int(ThumbInfo::Original) << "original" << 0;
}

void TestThumbCache::threeSizesCachedThenServedFromDisk()
{
    QFETCH(int, kind);
    QFETCH(QString, folder);
    QFETCH(int, edge);
    const QByteArray picture = pictureBytes(1600, 1000);
    ZrFileInfo file;
    file.id = put("Pictures/wide.jpg", picture);
    file.name = QStringLiteral("wide.jpg");
    const NetworkShare own(0);
    auto ask = [&] {
        return kind == ThumbInfo::Small ? thumb().get(own, Common::MT_Image, file.id, QString(), QString(), 0)
            : kind == ThumbInfo::Medium ? thumb().medium(own, Common::MT_Image, file)
                                        : thumb().original(own, Common::MT_Image, file);
    };
    QueuedSpy finished(&thumb(), "sFinished");

    const QUrl first = ask();

    QCOMPARE(first, kind == ThumbInfo::Small ? Utils::getThumbUrlDefault(Common::MT_Image) : QUrl());
    QTRY_COMPARE(finished.size(), 1);
    const ThumbInfo info = finished.first().at(0).value<ThumbInfo>();
    QCOMPARE(info.kind, kind);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    const QString path = info.path(cacheRoot());
    QVERIFY(path.startsWith(cacheRoot() + "/" + folder + "/"));
    QVERIFY(!QFile::exists(path + "_tmp"));
    const QImage cached(path);
    QVERIFY(!cached.isNull());
    if (edge == 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), picture);
    } else {
        QCOMPARE(qMax(cached.width(), cached.height()), edge);
    }

    // Asked again: the file at once, and nothing goes to the device.
    QCOMPARE(ask(), QUrl::fromLocalFile(path));
    QCOMPARE(fileRequests(file.id), 1);
}

void TestThumbCache::smallQueueOrder()
{
    thumb().stop(); // the worker takes nothing while the requests queue
    QStringList asked;
    for (int i = 1; i <= 20; ++i) {
        thumb().get(NetworkShare(0), Common::MT_Image, i, QString(), QString(), 0);
        asked << small(i).key();
    }
    thumb().get(NetworkShare(0), Common::MT_Image, 3, QString(), QString(), 0); // already waiting

    // The first five keep their turn; later ones go in after them until 16
    // wait, then each newest goes first.
    QStringList expected = asked.mid(0, 5);
    for (int i = 15; i >= 5; --i)
        expected << asked.at(i);
    for (int i = 16; i < 20; ++i)
        expected.prepend(asked.at(i));
    QCOMPARE(thumb().queuedKeys(true), expected);
    QCOMPARE(thumb().pendingCount(), 20);
}

void TestThumbCache::mediumQueueKeepsTheNewestThree()
{
    thumb().stop();
    QStringList keys;
    for (int i = 1; i <= 5; ++i) {
        ZrFileInfo file;
        file.id = i;
        QCOMPARE(thumb().medium(NetworkShare(0), Common::MT_Image, file), QUrl());
        ThumbInfo info(Common::MT_Image, m_sim.deviceId(0));
        info.fileId = i;
        keys << info.mediumGet().key();
    }
    QCOMPARE(thumb().queuedKeys(false), (QStringList {keys[4], keys[3], keys[2]}));
}

void TestThumbCache::downloadCaps_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<int>("cap");
    QTest::newRow("remote") << false << 5;
    QTest::newRow("local network") << true << 20;
}

void TestThumbCache::downloadCaps()
{
    QFETCH(bool, local);
    QFETCH(int, cap);
    DeviceSession remote;
    if (!local) {
        QVERIFY(m_sim.setLanReachable(0, false));
        QVERIFY(remote.connect(m_sim));
        QVERIFY(m_sim.setLanReachable(0, true));
        QCOMPARE(remote.route(), 4);
        m_thumb.reset(new ZandorilThumb());
        thumb().init(&remote, m_cache.path());
        thumb().start();
    }
    QCOMPARE(thumb().downMaxCount(), cap);
    DeviceSimFixture::Fault slow;
    slow.path = QStringLiteral("/netsdk/file");
    slow.delayMs = 3000;
    slow.count = -1;
    QVERIFY(m_sim.scriptFault(slow));
    QVERIFY(m_sim.clearRequests());
    const QByteArray picture = pictureBytes(64, 64);
    for (int i = 0; i < 30; ++i)
        thumb().get(NetworkShare(0), Common::MT_Image, put(QStringLiteral("many/p%1.jpg").arg(i), picture), QString(),
            QString(), 0);

    QTRY_COMPARE(thumb().runningCount(), cap);
    QCOMPARE(thumb().pendingCount(), 30 - cap);
    QTRY_COMPARE(m_sim.requests(QString(), "/netsdk/file").size(), cap);
    QCOMPARE(thumb().runningCount(), cap);
    thumb().clear();
    QCOMPARE(thumb().runningCount(), 0);
    m_thumb.reset(); // before the session it uses goes
}

void TestThumbCache::retries_data()
{
    QTest::addColumn<int>("failures"); // scripted failed answers before a good one
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("success");
    QTest::newRow("twice, then a picture") << 2 << 3 << true;
    QTest::newRow("three times") << 3 << 3 << false;
    // -1: the file is gone from the device; its "404" answer ends the tries.
    QTest::newRow("missing file") << -1 << 1 << false;
}

void TestThumbCache::retries()
{
    QFETCH(int, failures);
    QFETCH(int, requests);
    QFETCH(bool, success);
    const qint64 id = put("Pictures/r.jpg", pictureBytes(300, 200));
    if (failures < 0)
        QVERIFY(QFile::remove(m_sim.deviceRoot(0) + "/Pictures/r.jpg"));
    if (failures > 0)
        QVERIFY(m_sim.scriptFault(busyDevice(failures)));
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);

    QTRY_COMPARE(finished.size(), 1);
    QTRY_COMPARE(thumb().runningCount(), 0);
    QCOMPARE(fileRequests(id), requests);
    const int code = finished.first().at(1).toInt();
    const ThumbInfo info = finished.first().at(0).value<ThumbInfo>();
    if (success) {
        QCOMPARE(code, kFinished);
        QVERIFY(QFile::exists(info.path(cacheRoot())));
    } else {
        QVERIFY(code != kFinished && code != 1);
        QCOMPARE(info.tries, failures < 0 ? ThumbInfo::kTries : 0); // a missing file used no retry
        QVERIFY(finished.first().at(2).toString().startsWith(failures < 0 ? "404 " : "500 "));
        QVERIFY(!QFile::exists(info.path(cacheRoot())));
    }
    finished.settle();
    QCOMPARE(finished.size(), 1);
}

void TestThumbCache::silentDownloadIsDropped()
{
    const qint64 id = put("Pictures/s.jpg", pictureBytes(64, 64));
    thumb().setIdleTimeoutMs(300);
    DeviceSimFixture::Fault slow;
    slow.path = QStringLiteral("/netsdk/file");
    slow.delayMs = 5000;
    QVERIFY(m_sim.scriptFault(slow));
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);

    QTRY_COMPARE(thumb().runningCount(), 1);
    QTRY_COMPARE(thumb().runningCount(), 0); // released after the silence
    QCOMPARE(thumb().pendingCount(), 0); // and not asked again
    finished.settle();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(fileRequests(id), 1);
}

void TestThumbCache::textInPlaceOfAPicture()
{
    ZrFileInfo file;
    file.id = put("Documents/page.jpg", "<html><body>Not found, sorry.</body></html>\n");
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().original(NetworkShare(0), Common::MT_Image, file);

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), -1);
    QCOMPARE(finished.first().at(2).toString(), QStringLiteral("file is not image data"));
    QCOMPARE(fileRequests(file.id), 3);
    QCOMPARE(filesUnder(cacheRoot()).size(), 0); // neither a picture nor a partial file
}

void TestThumbCache::emptyAnswerIsNoPicture()
{
    ZrFileInfo file;
    file.id = put("Pictures/empty.jpg", QByteArray());
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().original(NetworkShare(0), Common::MT_Image, file);

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), -1);
    QCOMPARE(filesUnder(cacheRoot()).size(), 0);
}

void TestThumbCache::partialFileIsResumed()
{
    const QByteArray picture = pictureBytes(900, 700, 5);
    QVERIFY(picture.size() > 40000);
    ZrFileInfo file;
    file.id = put("Pictures/big.jpg", picture);
    DeviceSimFixture::Fault cut;
    cut.path = QStringLiteral("/netsdk/file");
    cut.cutAfterBytes = 20000;
    QVERIFY(m_sim.scriptFault(cut));
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().original(NetworkShare(0), Common::MT_Image, file);

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    QFile cached(finished.first().at(0).value<ThumbInfo>().path(cacheRoot()));
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), picture);
    const QJsonArray sent = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(
        sent.last().toObject().value("headers").toObject().value("Range").toString(), QStringLiteral("bytes=20000-"));
}

void TestThumbCache::usbLeftoverIsDiscarded()
{
    const QByteArray picture = pictureBytes(400, 300, 9);
    put("storage/usb/DCIM/u.jpg", picture);
    ZrFileInfo file;
    file.isUsb = true;
    file.filePath = QStringLiteral("/storage/usb/DCIM/u.jpg");
    file.url = file.filePath;
    ThumbInfo info(Common::MT_Image, m_sim.deviceId(0));
    info.isUsb = 1;
    info.filePath = file.filePath;
    info.url = file.url;
    info.mediumGet();
    // An earlier attempt left junk behind; the entry is always asked from its start.
    QFile leftover(info.path(cacheRoot()) + "_tmp");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(QByteArray(5000, 'j'));
    leftover.close();
    QueuedSpy finished(&thumb(), "sFinished");

    QCOMPARE(thumb().medium(NetworkShare(0), Common::MT_Image, file), QUrl());

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    QFile cached(info.path(cacheRoot()));
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), picture);
    QVERIFY(!QFile::exists(info.path(cacheRoot()) + "_tmp"));
}

void TestThumbCache::emptyCacheFileIsFetchedAgain()
{
    const qint64 id = put("Pictures/e.jpg", pictureBytes(100, 100));
    const QString path = small(id).path(cacheRoot());
    QFile interrupted(path);
    QVERIFY(interrupted.open(QIODevice::WriteOnly));
    interrupted.close();
    QueuedSpy finished(&thumb(), "sFinished");

    QCOMPARE(thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0),
        Utils::getThumbUrlDefault(Common::MT_Image));

    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(QFileInfo(path).size() > 0);
}

void TestThumbCache::offlineRequestsWaitAndGoOut()
{
    const qint64 id = put("Pictures/o.jpg", pictureBytes(100, 100));
    m_session.setOnline(false);
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);

    QTRY_COMPARE(thumb().pendingCount(), 1);
    QCOMPARE(fileRequests(id), 0);
    m_session.setOnline(true);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    QCOMPARE(thumb().pendingCount(), 0);
}

void TestThumbCache::stopReleasesRunningAndKeepsQueued()
{
    DeviceSimFixture::Fault slow;
    slow.path = QStringLiteral("/netsdk/file");
    slow.delayMs = 3000;
    slow.count = 2;
    QVERIFY(m_sim.scriptFault(slow));
    thumb().setDownMaxCount(2);
    const QByteArray picture = pictureBytes(64, 64);
    QList<qint64> ids;
    for (int i = 0; i < 4; ++i) {
        ids << put(QStringLiteral("stop/p%1.jpg").arg(i), picture);
        thumb().get(NetworkShare(0), Common::MT_Image, ids.last(), QString(), QString(), 0);
    }
    QTRY_COMPARE(thumb().runningCount(), 2);

    thumb().stop(); // returns once both running downloads are released

    QCOMPARE(thumb().runningCount(), 0);
    QCOMPARE(thumb().pendingCount(), 2);
    QueuedSpy finished(&thumb(), "sFinished");
    thumb().start();
    thumb().setDownMaxCount(2);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(thumb().pendingCount(), 0);
}

void TestThumbCache::hostileNamesStayInTheCache()
{
    const QByteArray picture = pictureBytes(120, 90);
    ZrFileInfo usb;
    usb.isUsb = true;
    usb.filePath = QStringLiteral("/storage/usb/../../../../etc/x.jpg");
    usb.url = QStringLiteral("../../../../tmp/evil");
    const NetworkShare link = NetworkShare::set(1, QStringLiteral("../../../../tmp/evil-share"), QStringLiteral("code"));
    const qint64 id = put("Pictures/h.jpg", picture);
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().get(link, Common::MT_Image, id, QStringLiteral("../../owner"), QStringLiteral("../../md5"), 0);
    thumb().medium(link, Common::MT_Image, usb);

    QTRY_COMPARE(finished.size(), 2);
    for (const QVariantList& call : qAsConst(finished)) {
        const QString path = call.at(0).value<ThumbInfo>().path(cacheRoot());
        QVERIFY2(QFileInfo(path).absolutePath().startsWith(cacheRoot() + "/"), qPrintable(path));
        QVERIFY(QRegularExpression("^[0-9a-f]{40}$").match(QFileInfo(path).fileName()).hasMatch());
    }
    // Nothing was written beside the cache folder.
    for (const QFileInfo& f : filesUnder(m_cache.path()))
        QVERIFY2(f.absoluteFilePath().startsWith(cacheRoot() + "/"), qPrintable(f.absoluteFilePath()));
    // The link's picture and the device's own are two cache files.
    ThumbInfo own = small(id);
    ThumbInfo shared = small(id);
    shared.setShare(1, link.shareId(), link.code());
    QVERIFY(own.cacheName() != shared.cacheName());
}

void TestThumbCache::oversizedPictureIsGivenUp_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("thumbMax");
    QTest::addColumn<qint64>("cacheMax");
    QTest::newRow("small picture past the thumbnail bound") << int(ThumbInfo::Small) << qint64(1000) << qint64(0);
    QTest::newRow("original past the cache bound") << int(ThumbInfo::Original) << qint64(0) << qint64(20000);
}

// A device that answers a thumbnail with far more than a picture: the
// download is given up at the bound, nothing is kept and it is not asked again.
void TestThumbCache::oversizedPictureIsGivenUp()
{
    QFETCH(int, kind);
    QFETCH(qint64, thumbMax);
    QFETCH(qint64, cacheMax);
    thumb().setLimits(thumbMax, cacheMax);
    const QByteArray picture = pictureBytes(1600, 1000, 3);
    QVERIFY(picture.size() > 40000);
    ZrFileInfo file;
    file.id = put("Pictures/huge.jpg", picture);
    file.name = QStringLiteral("huge.jpg");
    QueuedSpy finished(&thumb(), "sFinished");

    if (kind == ThumbInfo::Small)
        thumb().get(NetworkShare(0), Common::MT_Image, file.id, QString(), QString(), 0);
    else
        thumb().original(NetworkShare(0), Common::MT_Image, file);

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), ThumbDownloadTask::kTooLarge);
    QCOMPARE(fileRequests(file.id), 1);
    QTRY_COMPARE(thumb().runningCount(), 0);
    QCOMPARE(filesUnder(cacheRoot()).size(), 0);
}

void TestThumbCache::fetchPadded(int i, QueuedSpy& finished, QStringList& paths, QList<ZrFileInfo>& files)
{
    QByteArray picture = pictureBytes(120, 90, i);
    picture.append(QByteArray(25000 - picture.size(), '\0'));
    ZrFileInfo file;
    file.id = put(QStringLiteral("Pictures/p%1.jpg").arg(i), picture);
    file.name = QStringLiteral("p%1.jpg").arg(i);
    files << file;
    const int before = finished.size();
    thumb().original(NetworkShare(0), Common::MT_Image, file);
    QTRY_COMPARE(finished.size(), before + 1);
    QCOMPARE(finished.last().at(1).toInt(), kFinished);
    paths << finished.last().at(0).value<ThumbInfo>().path(cacheRoot());
}

// Pictures fetched one after another into a cache bounded at 100 000 bytes:
// past the bound the least recently used go first, and one shown again
// meanwhile counts as used.
void TestThumbCache::cacheKeepsUnderItsBound()
{
    const qint64 bound = 100000;
    thumb().setLimits(0, bound);
    QueuedSpy finished(&thumb(), "sFinished");
    QStringList paths;
    QList<ZrFileInfo> files;
    for (int i = 0; i < 3; ++i)
        FETCHED(fetchPadded(i, finished, paths, files));
    QVERIFY(aged(paths[0], 3) && aged(paths[1], 2) && aged(paths[2], 1));
    // The oldest is shown again: it is the most recently used of the three now.
    QCOMPARE(thumb().original(NetworkShare(0), Common::MT_Image, files[0]), QUrl::fromLocalFile(paths[0]));
    FETCHED(fetchPadded(3, finished, paths, files));
    FETCHED(fetchPadded(4, finished, paths, files));

    // The trim runs on the worker after the last picture was reported, and
    // removes one file after the other: its end is both gone.
    QTRY_VERIFY(!QFile::exists(paths[1]) && !QFile::exists(paths[2]));
    for (int i : {0, 3, 4})
        QVERIFY2(QFile::exists(paths[i]), qPrintable(paths[i]));
    qint64 total = 0;
    for (const QFileInfo& f : filesUnder(cacheRoot()))
        total += f.size();
    QVERIFY(total <= bound);
}

// Three originals are cached, then their folder is renamed away and a link
// to a folder outside, holding a large file of a cache name, takes its name.
// With the bound lowered, the next small picture's trim counts the folder
// the cache holds and empties it, least recently used first; the file
// outside is neither counted nor removed.
void TestThumbCache::swappedFolderIsStillTrimmed()
{
    thumb().setLimits(0, 100000);
    QueuedSpy finished(&thumb(), "sFinished");
    QStringList paths;
    QList<ZrFileInfo> files;
    for (int i = 0; i < 3; ++i)
        FETCHED(fetchPadded(i, finished, paths, files));
    QVERIFY(aged(paths[0], 3) && aged(paths[1], 2) && aged(paths[2], 1));
    const QString folder = cacheRoot() + "/original";
    const QString outside = m_cache.path() + "/outside";
    const QString outsideFile = outside + "/" + QString(40, QLatin1Char('a'));
    QVERIFY(QDir().mkpath(outside));
    {
        QFile f(outsideFile);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(90000, 'u')) == 90000);
    }
    QVERIFY(aged(outsideFile, 5));
    const SwappedFolder swap(folder, outside);
    QVERIFY(swap.made());

    thumb().setLimits(0, 60000);
    const qint64 id = put("Pictures/small.jpg", pictureBytes(300, 200, 7));
    thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);
    QTRY_COMPARE(finished.size(), 4);
    QCOMPARE(finished.last().at(1).toInt(), kFinished);

    const auto held = [&](int i) { return folder + ".held/" + QFileInfo(paths[i]).fileName(); };
    QTRY_VERIFY(!QFile::exists(held(0)) && !QFile::exists(held(1)));
    QVERIFY2(QFile::exists(held(2)), qPrintable(held(2)));
    QVERIFY(QFile::exists(small(id).path(cacheRoot())));
    QCOMPARE(QFileInfo(outsideFile).size(), qint64(90000));
}

// A picture's cached small thumbnail is dropped after its folder was renamed
// away and a link to an empty folder outside took its name: the one the
// cache holds goes, and nothing is made or removed outside.
void TestThumbCache::removedThroughTheHeldFolder()
{
    ZrFileInfo file;
    file.id = put("Pictures/dropped.jpg", pictureBytes(300, 200, 6));
    file.name = QStringLiteral("dropped.jpg");
    file.isFile = true;
    QueuedSpy finished(&thumb(), "sFinished");
    thumb().get(NetworkShare(0), Common::MT_Image, file.id, QString(), QString(), 0);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    const QString cached = small(file.id).path(cacheRoot());
    const QString folder = QFileInfo(cached).path();
    const QString outside = m_cache.path() + "/outside";
    QVERIFY(QDir().mkpath(outside));
    const SwappedFolder swap(folder, outside);
    QVERIFY(swap.made());

    QVERIFY(thumb().removeThumb(file));

    QVERIFY(!QFile::exists(folder + ".held/" + QFileInfo(cached).fileName()));
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestThumbCache::partialTakenBeforeItsEndIsNotCached_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a picture outside") << "link";
    QTest::newRow("a second name of a picture outside") << "hard link";
    QTest::newRow("a FIFO") << "fifo";
}

// While the device's answer (no bytes at all) is on its way, something else
// takes the partial picture's name: a link or a second name of a picture
// outside, or a FIFO. The end looks at the partial picture through the
// folder's descriptor: nothing there becomes the cached picture, the FIFO is
// never waited on, and the picture outside keeps its bytes.
void TestThumbCache::partialTakenBeforeItsEndIsNotCached()
{
    QFETCH(QString, kind);
    ZrFileInfo file;
    file.id = put("Pictures/late.jpg", QByteArray());
    file.name = QStringLiteral("late.jpg");
    ThumbInfo info = small(file.id);
    info.originalGet();
    const QString cached = info.path(cacheRoot(), "jpg");
    const QString outside = m_cache.path() + "/outside.jpg";
    const QByteArray outsideBytes = pictureBytes(64, 64, 2);
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(outsideBytes) == outsideBytes.size());
    }
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.hold = true;
    QVERIFY(m_sim.scriptFault(hold));
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().original(NetworkShare(0), Common::MT_Image, file);
    QTRY_COMPARE(m_sim.heldReplies(), 1);
    QVERIFY(QDir().mkpath(QFileInfo(cached).path()));
    PlantedEntry entry(kind, outside, cached + ThumbInfo::kPartSuffix, 10000);
    QVERIFY(entry.made());
    QVERIFY(m_sim.releaseHeldReplies());

    QTRY_COMPARE(finished.size(), 1);
    QVERIFY2(!entry.waitedOn(), "the cache waited on a FIFO");
    QVERIFY(finished.first().at(1).toInt() != kFinished);
    struct stat st {};
    QVERIFY2(::lstat(QFile::encodeName(cached).constData(), &st) != 0, "something was cached as the picture");
    QFile after(outside);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), outsideBytes);
}

void TestThumbCache::resultBeforeTheStartReturns_data()
{
    QTest::addColumn<int>("failures"); // failed answers before the picture
    QTest::newRow("picture") << 0;
    QTest::newRow("failed once, then the picture") << 1;
}

// The device answers, and the cache handles the download's result, while the
// worker that started the download is still inside the call that started it.
// The result must count all the same: the picture arrives, or its retry goes
// out, and nothing is left running.
void TestThumbCache::resultBeforeTheStartReturns()
{
    QFETCH(int, failures);
    const qint64 id = put("Pictures/early.jpg", pictureBytes(200, 150));
    if (failures > 0)
        QVERIFY(m_sim.scriptFault(busyDevice(failures)));
    DeliveryWatch watch;
    thumb().installEventFilter(&watch);
    std::atomic<int> starts {0};
    std::atomic<bool> held {true};
    m_session.setAfterStart([&] {
        // Each start waits until the result of its own download is handled.
        const int n = ++starts;
        held = held && watch.waitHandled(n, 5000);
    });
    QueuedSpy finished(&thumb(), "sFinished");

    thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);

    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(held); // every result was handled before its start returned
    QCOMPARE(starts.load(), failures + 1);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    QVERIFY(QFile::exists(finished.first().at(0).value<ThumbInfo>().path(cacheRoot())));
    QTRY_COMPARE(thumb().runningCount(), 0);
    QCOMPARE(thumb().pendingCount(), 0);
    thumb().removeEventFilter(&watch);
}

// A small thumbnail fails while the worker is starting a medium picture; its
// retry is queued before the failed try is released, and the worker takes it
// in the same pass. The retry waits for the release instead of being taken
// for a duplicate of the try that already ended.
void TestThumbCache::retryWhileTheFailedTryIsReleased()
{
    const qint64 small = put("Pictures/retry.jpg", pictureBytes(200, 150, 1));
    ZrFileInfo picture;
    picture.id = put("Pictures/view.jpg", pictureBytes(800, 600, 2));
    picture.name = QStringLiteral("view.jpg");
    DeviceSimFixture::Fault fail = busyDevice(1);
    fail.holdName = QStringLiteral("first");
    QVERIFY(m_sim.scriptFault(fail));
    QueuedSpy finished(&thumb(), "sFinished");
    thumb().get(NetworkShare(0), Common::MT_Image, small, QString(), QString(), 0);
    QTRY_COMPARE(m_sim.heldReplies(QStringLiteral("first")), 1);

    DeliveryWatch watch;
    thumb().installEventFilter(&watch);
    std::atomic<bool> held {false};
    std::atomic<bool> first {true};
    m_session.setAfterStart([&] {
        // Starting the medium picture: the small one fails now, and its
        // result is handled before the worker goes on.
        if (first.exchange(false))
            held = m_sim.releaseHeldReplies(QStringLiteral("first")) && watch.waitHandled(1, 5000);
    });
    QCOMPARE(thumb().medium(NetworkShare(0), Common::MT_Image, picture), QUrl());

    QTRY_COMPARE(finished.size(), 2);
    QVERIFY(held);
    for (const QVariantList& call : qAsConst(finished)) {
        QCOMPARE(call.at(1).toInt(), kFinished);
        QVERIFY(QFile::exists(call.at(0).value<ThumbInfo>().path(cacheRoot())));
    }
    QCOMPARE(fileRequests(small), 2);
    QTRY_COMPARE(thumb().runningCount(), 0);
    thumb().removeEventFilter(&watch);
}

void TestThumbCache::plantedEntriesAreNotFollowed_data()
{
    QTest::addColumn<QString>("place");   // the partial picture, or the cached one
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file outside as the partial picture") << "partial" << "link";
    QTest::newRow("a second name of a file outside as the partial picture") << "partial" << "hard link";
    QTest::newRow("a FIFO as the partial picture") << "partial" << "fifo";
    QTest::newRow("a link to a picture outside as a cached one") << "cached" << "link";
    QTest::newRow("a second name of a picture outside as a cached one") << "cached" << "hard link";
}

// Something other than the cache's own file where it keeps a picture: it is
// never shown as the cache's, the picture fetched is a file of its own,
// nothing waits on a FIFO, and a file outside keeps its bytes and its time.
void TestThumbCache::plantedEntriesAreNotFollowed()
{
    QFETCH(QString, place);
    QFETCH(QString, kind);
    const QByteArray picture = pictureBytes(300, 200, 9);
    const qint64 id = put("Pictures/planted.jpg", picture);
    const ThumbInfo info = small(id);
    const QString cached = info.path(cacheRoot());
    const QString planted = place == "cached" ? cached : info.path(cacheRoot(), "jpg") + "_tmp";
    QVERIFY(QDir().mkpath(QFileInfo(planted).path()));
    const QString outside = m_cache.path() + "/outside.jpg";
    const QByteArray outsideBytes = pictureBytes(64, 64, 3);
    QFile outsideFile(outside);
    QVERIFY(outsideFile.open(QIODevice::WriteOnly) && outsideFile.write(outsideBytes) == outsideBytes.size());
    outsideFile.close();
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-3);
    QVERIFY(outsideFile.open(QIODevice::ReadWrite) &&
            outsideFile.setFileTime(longAgo, QFileDevice::FileModificationTime));
    outsideFile.close();
    PlantedEntry entry(kind, outside, planted, 10000);
    QVERIFY(entry.made());
    QueuedSpy finished(&thumb(), "sFinished");

    const QUrl shown = thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);
    QCOMPARE(shown, Utils::getThumbUrlDefault(Common::MT_Image));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toInt(), kFinished);
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(cached).constData(), &st) == 0);
    QVERIFY2(S_ISREG(st.st_mode) && st.st_nlink == 1, "the picture is not a file of its own");
    QVERIFY(!QImage(cached).isNull());
    QVERIFY2(!entry.waitedOn(), "the cache waited on a FIFO");
    QFile after(outside);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), outsideBytes);
    QCOMPARE(QFileInfo(outside).lastModified().toUTC().toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());
}

void TestThumbCache::swappedCacheFolderTouchesNothingOutside_data()
{
    QTest::addColumn<QString>("swapped"); // below the cache's folder
    QTest::newRow("the thumbnail folder") << "";
    QTest::newRow("the small pictures' folder") << "/small";
}

// Once a picture is cached, the folder it is in (or the one above) is
// renamed away and a link to a folder outside, holding a picture of the same
// name, takes its name: the picture shown again is the cache's own, its time
// is the one written, and the picture outside keeps its bytes and its time.
void TestThumbCache::swappedCacheFolderTouchesNothingOutside()
{
    QFETCH(QString, swapped);
    const QByteArray picture = pictureBytes(300, 200, 5);
    const qint64 id = put("Pictures/swapped.jpg", picture);
    const ThumbInfo info = small(id);
    QueuedSpy finished(&thumb(), "sFinished");
    QCOMPARE(thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0),
             Utils::getThumbUrlDefault(Common::MT_Image));
    QTRY_COMPARE(finished.size(), 1);
    const QString cached = info.path(cacheRoot());
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-3);
    auto age = [&](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.setFileTime(longAgo, QFileDevice::FileModificationTime);
    };
    QVERIFY(age(cached));
    const QByteArray held = [&] {
        QFile f(cached);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const QString folder = cacheRoot() + swapped;
    const QString outside = m_cache.path() + "/outside";
    const QString outsideFile = outside + cached.mid(folder.size());
    QVERIFY(QDir().mkpath(QFileInfo(outsideFile).path()));
    const QByteArray outsideBytes = pictureBytes(64, 64, 3);
    {
        QFile f(outsideFile);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(outsideBytes) == outsideBytes.size());
    }
    QVERIFY(age(outsideFile));
    QVERIFY(QDir().rename(folder, folder + ".held"));
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir().rename(folder + ".held", folder);
        QDir(outside).removeRecursively();
    });
    QVERIFY(QFile::link(outside, folder));

    const QUrl shown = thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);

    QCOMPARE(QFileInfo(outsideFile).lastModified().toUTC().toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());
    QFile after(outsideFile);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), outsideBytes);
    const QString heldFile = folder + ".held" + cached.mid(folder.size());
    QVERIFY2(QFileInfo(heldFile).lastModified().toUTC() > longAgo.addDays(1), "the cached picture was not touched");
    QVERIFY(shown.isLocalFile());
    QFile seen(shown.toLocalFile());
    QVERIFY(seen.open(QIODevice::ReadOnly));
    QVERIFY2(seen.readAll() == held, "the picture shown is not the cache's own");
    QCOMPARE(fileRequests(id), 1);
}

void TestThumbCache::folderNotItsOwnGetsNothing_data()
{
    QTest::addColumn<QString>("plant");
    QTest::newRow("a folder of another user's") << "other user";
    QTest::newRow("a file in the folder's place") << "file";
}

// The folder of the small pictures is one the client cannot have as its own:
// nothing is fetched into it or removed from it, the type's picture stays
// on screen and the request ends.
void TestThumbCache::folderNotItsOwnGetsNothing()
{
    QFETCH(QString, plant);
    if (plant == "other user" && ::geteuid() != 0)
        QSKIP("only root can hand a folder to another user");
    const qint64 id = put("Pictures/refused.jpg", pictureBytes(300, 200, 4));
    const QString folder = cacheRoot() + "/small";
    QVERIFY(QDir(folder).removeRecursively());
    const QString theirs = plant == "file" ? folder : folder + "/" + QFileInfo(small(id).path(cacheRoot())).fileName();
    if (plant == "other user")
        QVERIFY(QDir().mkpath(folder));
    {
        QFile file(theirs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("theirs") == 6);
    }
    if (plant == "other user")
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    QueuedSpy finished(&thumb(), "sFinished");

    QCOMPARE(thumb().get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0),
             Utils::getThumbUrlDefault(Common::MT_Image));
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.first().at(1).toInt() != kFinished);
    QCOMPARE(fileRequests(id), 0);
    if (plant == "other user")
        QCOMPARE(filesUnder(folder).size(), 1);
    QFile file(theirs);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("theirs"));
}

QTEST_GUILESS_MAIN(TestThumbCache)
#include "tst_thumbcache.moc"
