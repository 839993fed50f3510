// The head-image fetcher against the test device server, and the network
// image item that shows its results.
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include "base/sknetworkimg.h"
#include "devicesimfixture.h"
#include "plantedfifo.h"
#include "manager/normalfiledownmanager.h"
#include "recorder.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <unistd.h>

namespace {

// PNG is lossless, so a picture made here decodes to exactly the colour asked for, and the tests
// can compare colours for equality.
QByteArray pngBytes(const QColor& color, int w = 4, int h = 4)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// One pixel is enough because the test pictures have a single colour. A null image gives an
// invalid colour, which equals no real one, so a waiting comparison keeps waiting until a picture
// arrives.
QColor colorOf(const QImage& img)
{
    return img.isNull() ? QColor() : QColor(img.pixel(0, 0));
}

} // namespace

// One device server and one fetcher serve all the tests, and init() resets the picture cache, the
// request log and the scripted faults between them. The tests attach their recorders before asking
// for a fetch, then compare the signals, the files on disk and the number of requests the server
// received.
class TestHeadImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void fetchesThenServesFromCache();
    void plantedCacheFileIsNotRead_data();
    void plantedCacheFileIsNotRead();
    void folderNotItsOwnGetsNothing();
    void refusesAddressesWithoutHttp_data();
    void refusesAddressesWithoutHttp();
    void errorThenNextAddress();
    void sameAddressTwiceFetchedOnce();
    void stopDuringFetchEmitsNothing();
    void itemShowsOnlyItsOwnUrl();
    void itemDropsCacheFileThatIsNoPicture();
    void itemRequestsWhenFetcherArrivesLater();

private:
    QString url(const QString& rel) const { return m_sim.deviceUrl(0) + "/static/" + rel; }
    // The name comes from the MD5 of the whole address and ends in ".jpg" whatever was served, so
    // the PNG files of these tests are cached under that ending too.
    QString cacheFileOf(const QString& u) const
    {
        return m_fetcher->headImgPath() + "/" + Utils::stringMd5(u) + ".jpg";
    }
    // Counted on the server's side, so an answer from the cache does not raise it.
    int fetchesOf(const QString& rel) { return m_sim.requests(QString(), "/static/" + rel).size(); }

    QTemporaryDir m_home;
    DeviceSimFixture m_sim;
    ZandorilSdk* m_sdk = nullptr;
    // Initialised with the network object of m_sdk, so it is deleted before m_sdk.
    NormalFileDownManager* m_fetcher = nullptr;
};

void TestHeadImage::initTestCase()
{
    QVERIFY(m_home.isValid());
    zrInitResources();
    // Set before the SDK and the fetcher are created, so that their folders end up in the
    // temporary home. The checks at the end of this method look for "headImg" and "tmp" there.
    qputenv("ZR_DATA_DIR", m_home.path().toUtf8());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_sim.writeDeviceFile(0, "heads/red.png", pngBytes(Qt::red)));
    QVERIFY(m_sim.writeDeviceFile(0, "heads/green.png", pngBytes(Qt::green)));
    QVERIFY(m_sim.writeDeviceFile(0, "heads/blue.png", pngBytes(Qt::blue)));
    // Served like a picture although its bytes are none. itemDropsCacheFileThatIsNoPicture() needs
    // a download that succeeds but cannot be decoded.
    QVERIFY(m_sim.writeDeviceFile(0, "heads/text.png", "not a picture"));
    // 4 << 20 is 4,194,304 bytes, the file that stopDuringFetchEmitsNothing() interrupts.
    QVERIFY(m_sim.writeDeviceFile(0, "heads/big.png", QByteArray(4 << 20, 'x')));
    m_sdk = new ZandorilSdk(nullptr);
    m_fetcher = new NormalFileDownManager(nullptr);
    // A null network object must be refused, and the refusal must leave the fetcher able to accept
    // a proper one in the next call.
    QVERIFY(!m_fetcher->init(nullptr));
    QVERIFY(m_fetcher->init(m_sdk->networkSdk()));
    QVERIFY(QDir(m_home.filePath("headImg")).exists());
    QVERIFY(QDir(m_home.filePath("tmp")).exists());
}

void TestHeadImage::cleanupTestCase()
{
    delete m_fetcher;
    delete m_sdk;
}

void TestHeadImage::init()
{
    // The folder is removed and made again, not just emptied. That also undoes the change of owner
    // left by folderNotItsOwnGetsNothing(), which would otherwise make the fetches of later tests
    // fail.
    QDir(m_fetcher->headImgPath()).removeRecursively();
    QDir().mkpath(m_fetcher->headImgPath());
    m_sim.clearRequests();
    m_sim.clearFaults();
}

void TestHeadImage::fetchesThenServesFromCache()
{
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    const QString u = url("heads/red.png");
    // The call only queues the address. The answer comes through rDownFinish with the address, the
    // path of the cached file and the decoded picture.
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.at(0).at(0).toString(), u);
    QCOMPARE(done.at(0).at(1).toString(), cacheFileOf(u));   // moved out of the temporary folder
    QCOMPARE(colorOf(done.at(0).at(2).value<QImage>()), QColor(Qt::red));
    QVERIFY(QFile::exists(cacheFileOf(u)));
    QVERIFY(!QFile::exists(m_fetcher->tmpPath() + "/" + Utils::stringMd5(u) + ".jpg"));
    QCOMPARE(fetchesOf("heads/red.png"), 1);

    QString cached;
    // Asks for the cached file directly: the return value says whether it exists, and the path
    // comes back in the second argument.
    QVERIFY(m_fetcher->exitsFile(u, cached));
    QCOMPARE(cached, cacheFileOf(u));

    // Second request: served from the cache, no network access.
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
    QCOMPARE(done.at(1).at(1).toString(), cacheFileOf(u));
    // Two answers but still one request on the server shows that the second came from the cache.
    QCOMPARE(fetchesOf("heads/red.png"), 1);
}

// The pictures' folder is another user's, holding a file of a picture's
// name: it is neither shown nor replaced, nothing is fetched into it, and the
// request ends with an error.
void TestHeadImage::folderNotItsOwnGetsNothing()
{
    if (::geteuid() != 0)
        QSKIP("only root can hand a folder to another user");
    const QString u = url("heads/red.png");
    {
        // The block closes the file, so its bytes are on disk before the folder changes hands.
        QFile theirs(cacheFileOf(u));
        QVERIFY(theirs.open(QIODevice::WriteOnly) && theirs.write("theirs") == 6);
    }
    // Only the folder gets the new owner, the file inside keeps its own. Since root may write
    // there anyway, the error expected below cannot come from plain file permissions: the fetcher
    // has to look at the owner.
    QVERIFY(::chown(QFile::encodeName(m_fetcher->headImgPath()).constData(), 65534, 65534) == 0);
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    Recorder failed(m_fetcher, &NormalFileDownManager::rDownError);
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QCOMPARE(done.count(), 0);
    QCOMPARE(fetchesOf("heads/red.png"), 0);
    QFile theirs(cacheFileOf(u));
    QVERIFY(theirs.open(QIODevice::ReadOnly));
    QCOMPARE(theirs.readAll(), QByteArray("theirs"));
    // The file planted above is still the only one, so no partial or renamed download was left
    // beside it.
    QCOMPARE(QDir(m_fetcher->headImgPath()).entryList(QDir::Files), QStringList{QFileInfo(cacheFileOf(u)).fileName()});
}

void TestHeadImage::refusesAddressesWithoutHttp_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain path") << QString("/tmp/a.png");
    // Refused as well, so the "http" test is case-sensitive.
    QTest::newRow("upper case") << QString("HTTP://127.0.0.1/a.png");
    QTest::newRow("ftp") << QString("ftp://127.0.0.1/a.png");
}

void TestHeadImage::refusesAddressesWithoutHttp()
{
    QFETCH(QString, address);
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    Recorder failed(m_fetcher, &NormalFileDownManager::rDownError);
    // The refusal is the return value alone, and no error signal follows.
    QVERIFY(!m_fetcher->addDwonFile(address));
    // A fetch that does get queued afterwards is the only one answered.
    const QString u = url("heads/green.png");
    // Silence cannot be waited for, so this good address serves as a marker: once it is answered,
    // an answer to the refused one would have shown up in the counts.
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.at(0).at(0).toString(), u);
    QCOMPARE(failed.count(), 0);
}

void TestHeadImage::errorThenNextAddress()
{
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    Recorder failed(m_fetcher, &NormalFileDownManager::rDownError);
    const QString missing = url("heads/none.png");
    const QString next = url("heads/blue.png");
    // The failing address goes first, so the finished second one proves that an error does not
    // stall the queue.
    QVERIFY(m_fetcher->addDwonFiles({missing, next}));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    // Needs no wait of its own: addresses are handled in order, so the error was sent before the
    // next picture finished.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), missing);
    QVERIFY(failed.at(0).at(1).toInt() != sdk::cores::zandoril::DOWNLOAD_FINISHED);
    QCOMPARE(done.at(0).at(0).toString(), next);
    QVERIFY(!QFile::exists(cacheFileOf(missing)));
}

void TestHeadImage::sameAddressTwiceFetchedOnce()
{
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    const QString u = url("heads/green.png");
    // Two additions in quick succession: one fetch at a time, the second from the cache.
    QVERIFY(m_fetcher->addDwonFile(u));
    // Added before the first fetch can have been answered, since no events are processed between
    // the two calls. Both additions still get their own rDownFinish.
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
    QCOMPARE(fetchesOf("heads/green.png"), 1);
    QCOMPARE(done.at(1).at(1).toString(), cacheFileOf(u));
}

void TestHeadImage::plantedCacheFileIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a picture outside") << "link";
    QTest::newRow("a second name of a picture outside") << "hard link";
    QTest::newRow("a FIFO") << "fifo";
}

// Something other than a picture the fetcher saved takes a cached picture's
// name: a link or a second name of a picture elsewhere, or a FIFO. It is
// neither shown nor waited on: the picture is fetched anew, shown, and put
// in its place, and the picture elsewhere stays as it was.
void TestHeadImage::plantedCacheFileIsNotRead()
{
    QFETCH(QString, kind);
    const QString u = url("heads/red.png");
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString outside = elsewhere.filePath("blue.png");
    const QByteArray blue = pngBytes(Qt::blue);
    {
        // Closed at the end of the block, so the picture is complete before a link or a second
        // name points at it.
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(blue) == blue.size());
    }
    PlantedEntry planted(kind, outside, cacheFileOf(u), 10000);
    QVERIFY(planted.made());
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QVERIFY2(!planted.waitedOn(), "the fetcher waited on the FIFO at the cached picture's name");
    // The colour tells which source was used: the picture outside is blue and the served one is
    // red.
    QCOMPARE(colorOf(done.at(0).at(2).value<QImage>()), QColor(Qt::red));
    QCOMPARE(fetchesOf("heads/red.png"), 1);
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Saving through the link or into the shared file would have changed these bytes, so the
    // fetcher has to replace the name, not write into what it finds there.
    QCOMPARE(kept.readAll(), blue);
    QVERIFY(!QFileInfo(cacheFileOf(u)).isSymLink());
    QCOMPARE(colorOf(QImage(cacheFileOf(u))), QColor(Qt::red));
}

void TestHeadImage::stopDuringFetchEmitsNothing()
{
    DeviceSimFixture::Fault slow;
    slow.path = "/static/heads/big.png";
    // The answer is held back for three seconds, which leaves time for stop() to arrive while the
    // fetch is still open.
    slow.delayMs = 3000;
    QVERIFY(m_sim.scriptFault(slow));
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    Recorder failed(m_fetcher, &NormalFileDownManager::rDownError);
    QVERIFY(m_fetcher->addDwonFiles({url("heads/big.png"), url("heads/red.png")}));
    // Waits until the server has seen the request. Stopping earlier would test a queued address,
    // not a running fetch.
    QTRY_COMPARE_WITH_TIMEOUT(fetchesOf("heads/big.png"), 1, 10000);
    m_fetcher->stop();
    // Once stopped, a new address is fetched on its own: the queue was emptied.
    const QString u = url("heads/blue.png");
    QVERIFY(m_fetcher->addDwonFile(u));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.at(0).at(0).toString(), u);
    QCOMPARE(failed.count(), 0);
    // The red picture stood in the queue before the blue one. Had stop() left it there, it would
    // have been requested by now.
    QCOMPARE(fetchesOf("heads/red.png"), 0);
}

void TestHeadImage::itemShowsOnlyItsOwnUrl()
{
    SKNetworkImg item;
    item.setPlaceholder(":/compoments/base/Image/user_head@2x.png");
    const QImage placeholder = item.image();
    QVERIFY(!placeholder.isNull());
    item.setNetDown(m_fetcher);
    const QString u = url("heads/red.png");
    item.setUrl(u);
    // Holds right after setUrl(), because the result can only arrive once the event loop runs.
    QCOMPARE(item.image(), placeholder);
    QTRY_COMPARE_WITH_TIMEOUT(colorOf(item.image()), QColor(Qt::red), 10000);

    // Results for other addresses, and errors, change nothing.
    item.onDownFinish(url("heads/blue.png"), QString(), QImage(2, 2, QImage::Format_RGB32));
    // The address is the item's own, yet an error arriving late must not take away a picture that
    // is already shown.
    item.onDownError(u, 404, "missing");
    QCOMPARE(colorOf(item.image()), QColor(Qt::red));

    // A new url shows the placeholder first; one without "http" is never fetched.
    item.setUrl("not-a-web-address");
    QCOMPARE(item.image(), placeholder);
}

void TestHeadImage::itemDropsCacheFileThatIsNoPicture()
{
    SKNetworkImg item;
    item.setPlaceholder(":/compoments/base/Image/user_head@2x.png");
    const QImage placeholder = item.image();
    Recorder done(m_fetcher, &NormalFileDownManager::rDownFinish);
    const QString u = url("heads/text.png");
    item.setNetDown(m_fetcher);
    item.setUrl(u);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    // The transfer itself succeeded, so the fetcher reports it as finished and passes a null
    // picture. Dropping the bad file is left to the item.
    QVERIFY(done.at(0).at(2).value<QImage>().isNull());
    // Queued to the item: the file goes, the placeholder stays.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(cacheFileOf(u)), 5000);
    QCOMPARE(item.image(), placeholder);

    // A path outside the fetcher's folders is never removed.
    QTemporaryDir other;
    const QString outside = other.filePath("keep.jpg");
    QFile f(outside);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The same call as for a broken cached picture, with the item's own address and a null image.
    // Only the path differs, so the path alone must protect the file.
    item.onDownFinish(u, outside, QImage());
    QVERIFY(QFile::exists(outside));
}

void TestHeadImage::itemRequestsWhenFetcherArrivesLater()
{
    SKNetworkImg item;
    const QString u = url("heads/blue.png");
    item.setUrl(u);
    // The address alone starts nothing while the item has no fetcher.
    QCOMPARE(fetchesOf("heads/blue.png"), 0);
    QVERIFY(item.image().isNull());   // no placeholder set: nothing
    // Setting the fetcher makes the item ask for the address it already has, so the two properties
    // may be set in either order, as QML bindings may do.
    item.setNetDown(m_fetcher);
    QTRY_COMPARE_WITH_TIMEOUT(colorOf(item.image()), QColor(Qt::blue), 10000);
    QCOMPARE(fetchesOf("heads/blue.png"), 1);

    // An object that is not the fetcher is kept but never asked.
    QObject stranger;
    item.setNetDown(&stranger);
    QCOMPARE(item.netDown(), &stranger);
}

QTEST_MAIN(TestHeadImage)
#include "tst_headimage.moc"
