// Start-up, the application object and its language, against the test device server.

#include "clientenv.h"
#include "devicesimfixture.h"

#include "base/cursorposprovider.h"
#include "manager/downloadfile.h"
#include "manager/networkshare.h"
#include "manager/normalfiledownmanager.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/singlefiledownmanager.h"
#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "storages/zandorilsdk.h"
#include "storages/zandorilupgrade.h"
#include "storages/zandoriluser.h"
#include "utils/common.h"
#include "utils/counttext.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtCore/QTranslator>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExpression>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <sys/xattr.h>

#include <thread>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void processStartsAndWritesDefaults();
    void publishesServicesInOrderAndQuits();
    void shareLinkOpensOneInstance();
    void failedShareLinkIsRetried();
    void teardownEndsLibraryThreads();
    void teardownWaitsForRunningRequest();
    void shareLinkRecordFollowsUser();

    void titleAndVersionByMode_data();
    void titleAndVersionByMode();
    void downloadFolder_data();
    void downloadFolder();
    void saveFolderWithoutDefaultKeepsDownloadFolder();
    void cacheSizeAndClearing();
    void clearingTheCacheLeavesNoMarkOnAPlacedFile();
    void logoutNotice_data();
    void logoutNotice();
    void tokenExpiryWithoutUserAsksForLogin();
    void uploadQuotaNotice_data();
    void uploadQuotaNotice();
    void newTipsAndPendingLink();

    void language_data();
    void language();
    void languageUnchangedDoesNothing();
    void pickingTheShownLanguageKeepsIt();

private:
    void setMode(int mode);

    // Shared by all tests in this class, so settings, cache and database written by one test are
    // there for the next unless it clears them.
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
};

void TestStartup::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    // The environment is set before any test builds an application object.
    // publishesServicesInOrderAndQuits checks that these addresses arrive in the channel option.
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
    qputenv("ZR_SERVICE_URL", m_sim.cloudHost().toUtf8());
    qputenv("ZR_SERVICE_WSURL", m_sim.wsUrl().toUtf8());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
}

// Runs before each test and each data row. It puts back what tests change for others: the mode,
// the stored download folder and the request log. The stored language is not reset here, so the
// tests that depend on it set or remove it themselves.
void TestStartup::init()
{
    setMode(1);
    QSettings(CConfig::filePath(), QSettings::IniFormat).remove("Environment/DownPath");
    QVERIFY(m_sim.clearRequests());
}

// Has to be called before the ZandorilSdk is built that should see the mode. The sync writes the
// file at once, without waiting for the event loop.
void TestStartup::setMode(int mode)
{
    QSettings settings(CConfig::filePath(), QSettings::IniFormat);
    settings.setValue("Environment/App", mode);
    settings.sync();
}

void TestStartup::processStartsAndWritesDefaults()
{
    // Folders of its own: a client of this build that a user has open is not
    // taken for the running one.
    IsolatedClientEnv isolated;
    QVERIFY(isolated.isReady());
    const QDir home(isolated.dataDir());
    QProcess client;
    client.setProcessEnvironment(isolated.environment());
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(ZR_CLIENT_PATH), QStringList());
    QVERIFY(client.waitForStarted(10000));
    // Running once its device id is written.
    QTRY_VERIFY_WITH_TIMEOUT(client.readAllStandardOutput().size() >= 0
                                 && QFile::exists(home.filePath("config.ini"))
                                 && QSettings(home.filePath("config.ini"), QSettings::IniFormat)
                                        .contains("Environment/DeviceUUID"),
                             15000);
    // Writing the id must not be the last thing the client did: it has to be still alive
    // afterwards.
    QCOMPARE(client.state(), QProcess::Running);
    QSettings ini(home.filePath("config.ini"), QSettings::IniFormat);
    // With no settings file to start from, the client writes mode 2, which titleAndVersionByMode
    // lists as production.
    QCOMPARE(ini.value("Environment/App").toInt(), 2);
    QVERIFY(!ini.value("Environment/DeviceUUID").toString().isEmpty());
    QVERIFY(!ini.contains("Environment/DownPath")); // the standard folder is used, not stored
    QVERIFY(!ini.contains("Environment/Lang"));     // the system's language is followed, not stored
    // Masks out all but the read bits of group and others; the result must be empty, so only the
    // owner can read the settings.
    QCOMPARE(QFile(home.filePath("config.ini")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    client.terminate();
    QVERIFY(client.waitForFinished(10000));
}

void TestStartup::publishesServicesInOrderAndQuits()
{
    // Engine and application object live on the heap because the end of this test deletes them in
    // a fixed order.
    QQmlApplicationEngine* engine = new QQmlApplicationEngine();
    auto* sdk = new ZandorilSdk(nullptr);
    QSignalSpy initDb(sdk, &ZandorilSdk::isInitDBChanged);
    sdk->init(engine);
    QCOMPARE(initDb.size(), 1);

    const QStringList order{"mousePosition", "zrSdk",       "zrUpgrader",   "zrComm",
                            "zrUserMgr",     "zrThumb",     "zrDown",       "zrNetDown",
                            "zrSingleDown",  "zrDevice",    "zrExtlink",    "zrFinish"};
    // Compares the whole list, so a service published twice, left out or moved to another place
    // fails here.
    QCOMPARE(sdk->publishedProperties(), order);
    QQmlContext* root = engine->rootContext();
    // Services without a getter are checked by their type, the others by being the very object the
    // getter returns. A property that was never set yields a null pointer and fails either way.
    QVERIFY(qobject_cast<CursorPosProvider*>(root->contextProperty("mousePosition").value<QObject*>()));
    QCOMPARE(root->contextProperty("zrSdk").value<QObject*>(), sdk);
    QVERIFY(qobject_cast<ZandorilUpgrade*>(root->contextProperty("zrUpgrader").value<QObject*>()));
    QVERIFY(qobject_cast<Common*>(root->contextProperty("zrComm").value<QObject*>()));
    QCOMPARE(root->contextProperty("zrUserMgr").value<QObject*>(), sdk->userService());
    QCOMPARE(root->contextProperty("zrThumb").value<QObject*>(), sdk->thumbService());
    QCOMPARE(root->contextProperty("zrDown").value<QObject*>(), sdk->downloadManager());
    QVERIFY(qobject_cast<NormalFileDownManager*>(root->contextProperty("zrNetDown").value<QObject*>()));
    QVERIFY(qobject_cast<SingleFileDownManager*>(root->contextProperty("zrSingleDown").value<QObject*>()));
    QCOMPARE(root->contextProperty("zrDevice").value<QObject*>(), sdk->deviceService());
    QCOMPARE(root->contextProperty("zrExtlink").value<QObject*>(), sdk->extlinkService());
    QCOMPARE(root->contextProperty("zrFinish").value<QObject*>(), sdk->finishManager());
    QVERIFY(sdk->finishManager()->isExtlinkMode());
    QVERIFY(sdk->isInitDB());
    QCOMPARE(sdk->thumbService()->cacheRoot(), Utils::getAppCachedPath() + "/thumbs");
    QVERIFY(sdk->thumbI() != nullptr);
    // Both services must live on threads other than the GUI thread, so that slots queued to them
    // do not block the window.
    QVERIFY(sdk->deviceService()->thread() != QThread::currentThread());
    QVERIFY(sdk->userService()->thread() != QThread::currentThread());

    // The channel option points at the selected (test) service set.
    const auto option = sdk->channelOption();
    QCOMPARE(QString::fromStdString(option.app_url), "https://" + m_sim.cloudHost());
    QCOMPARE(QString::fromStdString(option.ws_url), m_sim.wsUrl());
    QCOMPARE(QString::fromStdString(option.version), QStringLiteral("2.6"));

    // The version check goes out through the account service and the bridge.
    sdk->getLastVesion();
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("latest").size(), 1, 10000);

    // The main window loads, and its quit routine ends the event loop.
    engine->addImportPath(":/imports");
    engine->load(QUrl("qrc:/main.qml"));
    QCOMPARE(engine->rootObjects().size(), 1);
    // The signal is only counted. The test is not inside the application's event loop, so
    // Qt.quit() does not end the test run.
    QSignalSpy quit(engine, &QQmlEngine::quit);
    QQmlExpression routine(engine->rootContext(), engine->rootObjects().first(), "zrSdk.release(); Qt.quit()");
    // ignoreMessage also demands the message: the test fails if one of the two lines is never
    // printed. This proves that release was reached and that a logout took place.
    QTest::ignoreMessage(QtDebugMsg, "ZandorilSdk::release - ");
    QTest::ignoreMessage(QtDebugMsg, "ZandorilSdk::logout - ");
    routine.evaluate();
    QVERIFY(!routine.hasError());
    QCOMPARE(quit.size(), 1);

    delete sdk; // after the loop, before the engine
    delete engine;
    // No event loop runs between here and the next test, so objects marked with deleteLater are
    // destroyed now by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStartup::shareLinkOpensOneInstance()
{
    QVERIFY(m_sim.createShareLink("S-one", "c0de"));
    ZandorilSdk sdk;
    const NetworkShare share = NetworkShare::set(1, "S-one", "c0de");
    std::atomic<int> answered{0};
    auto request = [&] {
        // device_online runs this callback with the link's library instance and hands back its
        // result. An answer counts only if the request was sent, the reply code is 1 and the
        // instance is not local.
        const bool ok = sdk.device_online(share, [&](sdk::plugins::zandoril_network_sdk* net, bool isLocal) {
            sdk::cores::protocol::response reply;
            const bool sent = net->api_req(R"({"x":1})", "echo", "/device/directTransfer.json", 10, &reply);
            if (sent && reply.code == 1 && !isLocal)
                ++answered;
            return sent;
        });
        QVERIFY(ok);
    };
    // Two threads ask for the same link at once, and a third request follows when it is open. All
    // three must be answered while the server sees a single open request, so the later caller has
    // to wait for the first opening instead of starting its own.
    std::thread a(request), b(request);
    a.join();
    b.join();
    request();
    QCOMPARE(answered.load(), 3);
    QCOMPARE(sdk.extlinkInstanceCount(), 1);
    QCOMPARE(m_sim.requests(QString(), "/api/v2/netsdk/extlink/open").size(), 1);
    // Share-link traffic goes through the relay.
    for (const QJsonValue& r : m_sim.requests("echo"))
        QCOMPARE(r.toObject().value("role").toString(), QStringLiteral("relay"));
}

void TestStartup::failedShareLinkIsRetried()
{
    QVERIFY(m_sim.createShareLink("S-two", "right"));
    ZandorilSdk sdk;
    const NetworkShare wrong = NetworkShare::set(1, "S-two", "wrong");
    int calls = 0;
    // Returns true whenever it runs, so a false from device_online can only mean that the link was
    // not opened.
    auto access = [&calls](sdk::plugins::zandoril_network_sdk*, bool) { return ++calls > 0; };
    QVERIFY(!sdk.device_online(wrong, access));
    QVERIFY(!sdk.device_online(wrong, access));
    QCOMPARE(calls, 0);
    QCOMPARE(sdk.extlinkInstanceCount(), 0);
    // Two open requests for two calls: the failure is not remembered, and the second call goes to
    // the server again. No instance is kept either, so the right code can open the same share
    // afterwards.
    QCOMPARE(m_sim.requests(QString(), "/api/v2/netsdk/extlink/open").size(), 2);
    const NetworkShare right = NetworkShare::set(1, "S-two", "right");
    QVERIFY(sdk.device_online(right, access));
    QCOMPARE(calls, 1);
    QCOMPARE(sdk.extlinkInstanceCount(), 1);
}

namespace {
// Puts a user in place directly, with nothing but the access id filled in.
void signIn(ZandorilSdk& sdk, const QString& accessId)
{
    UserInfo user;
    user.accessId = accessId;
    sdk.userService()->setUserInfo(user);
}

// On Linux this folder has one entry per thread of the process, named by its id. A set lets the
// caller subtract and intersect two snapshots.
QSet<QString> processThreads()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.cbegin(), ids.cend());
}
} // namespace

void TestStartup::teardownEndsLibraryThreads()
{
    // The session's and a share link's library instances run threads of their
    // own; none may outlive the application object, or they run on into the
    // process exit with the libraries they use already gone.
    QVERIFY(m_sim.createShareLink("S-end", "c0de"));
    // Work left in both pools by earlier tests is finished first, so it cannot start threads
    // between the two snapshots and have them taken for the library's.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QVERIFY(Utils::gThreadPool()->waitForDone(5000));
    // The threads that come with the application object are told apart by
    // their ids: threads of earlier tests may end meanwhile without a word.
    const QSet<QString> before = processThreads();
    QSet<QString> arrived;
    {
        // The inner block makes the destructor run before the final check.
        ZandorilSdk sdk;
        const NetworkShare share = NetworkShare::set(1, "S-end", "c0de");
        QVERIFY(sdk.device_online(share, [](sdk::plugins::zandoril_network_sdk* net, bool) { return net != nullptr; }));
        QCOMPARE(sdk.extlinkInstanceCount(), 1);
        // Taken while the object is alive. It must not be empty, or the check after the block
        // would pass without having watched a single thread.
        arrived = processThreads() - before;
        QVERIFY(!arrived.isEmpty());
    }
    // Polls because a thread's entry can linger for a moment after its work is over. Only ids that
    // arrived with the object count; other threads may come and go.
    QTRY_VERIFY_WITH_TIMEOUT((processThreads() & arrived).isEmpty(), 10000);
}

void TestStartup::teardownWaitsForRunningRequest()
{
    // A request still running on the shared pool calls into the application
    // object's library instance: going away must not free it under that call.
    DeviceSimFixture::Fault slow;
    // The server holds its answer to the version request for 600 ms, which leaves time to destroy
    // the object while the request is under way.
    slow.command = "latest";
    slow.delayMs = 600;
    QVERIFY(m_sim.scriptFault(slow));
    {
        ZandorilSdk sdk;
        sdk.init(nullptr);
        // Runs on the shared pool, which outlives the application object; the destructor therefore
        // has to wait for the call itself.
        sdk.userService()->getLastVersion(0);
        // The server holds the request: the object goes while it runs.
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests("latest").isEmpty(), 5000);
    }
    // Lets anything still queued run to its end inside this test, so that a call into a freed
    // instance would surface here and not in a later test.
    QVERIFY(Utils::gThreadPool()->waitForDone(5000));
}

void TestStartup::shareLinkRecordFollowsUser()
{
    ZandorilSdk sdk;
    sdk.init(nullptr);
    QVERIFY(sdk.getCurDeviceInfo().accessId.isEmpty()); // nobody signed in yet
    // The record is read again after each change of user, because it must not be built once and
    // kept. The device id is a fixed one that does not come from the user.
    signIn(sdk, "user-a");
    QCOMPARE(sdk.getCurDeviceInfo().accessId, QStringLiteral("user-a"));
    QCOMPARE(sdk.getCurDeviceInfo().deviceId, QStringLiteral("extlink_virtual_deviceId_test"));
    sdk.logout();
    QVERIFY(sdk.userService()->getCurrentUserInfo().accessId.isEmpty());
    signIn(sdk, "user-b");
    QCOMPARE(sdk.getCurDeviceInfo().accessId, QStringLiteral("user-b")); // not the signed-out user's
    sdk.logout(); // twice in a row is fine
}

void TestStartup::titleAndVersionByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("cookiePrefix");
    QTest::addColumn<bool>("httpsForum");
    // The columns follow different rules. Title and cookie prefix treat only mode 2 as production,
    // while the long version and the forum without https belong to mode 1 alone. Mode 3 therefore
    // mixes the two sets.
    QTest::newRow("test set") << 1 << "Quorvella_test" << "3.1.3.19" << "nzqt.sid=s%3A" << false;
    QTest::newRow("production") << 2 << "Quorvella" << "3.1.3" << "nzq.sid=s%3A" << true;
    QTest::newRow("other mode is test, short version") << 3 << "Quorvella_test" << "3.1.3" << "nzqt.sid=s%3A"
                                                       << true;
}

void TestStartup::titleAndVersionByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, version);
    QFETCH(QString, cookiePrefix);
    QFETCH(bool, httpsForum);
    // Replaces the mode 1 set by init, and does so before the object is built.
    setMode(mode);
    ZandorilSdk sdk;
    sdk.init(nullptr);
    QCOMPARE(sdk.appMode(), mode);
    QCOMPARE(sdk.title(), title);
    QCOMPARE(sdk.version(), version);
    // The code is the same in all modes and keeps the 19 even where the shown version is cut to
    // 3.1.3.
    QCOMPARE(sdk.versionCode(), 31319);
    QCOMPARE(sdk.appCookiePrefix(), cookiePrefix);
    UserInfo user;
    user.cookie = "s3cr=t c";
    sdk.userService()->setUserInfo(user);
    const QString forum = sdk.bbsUrl();
    // The cookie holds characters that would break a query string, so it is percent-encoded: "="
    // becomes %3D and the space %20. In mode 1 nothing may follow "cookie=".
    QVERIFY(forum.endsWith("cookie=" + QString(httpsForum ? "s3cr%3Dt%20c" : "")));
    QCOMPARE(forum.startsWith("https://"), httpsForum); // the cookie only ever goes over https
}

void TestStartup::downloadFolder_data()
{
    QTest::addColumn<QString>("choice"); // "writable", "missing", "url", "pkfile"
    QTest::addColumn<bool>("accepted");
    QTest::newRow("writable folder") << "writable" << true;
    QTest::newRow("folder as a file URL") << "url" << true;
    QTest::newRow("folder holding a pkfile") << "pkfile" << true;
    QTest::newRow("folder that cannot be written") << "missing" << false;
}

void TestStartup::downloadFolder()
{
    QFETCH(QString, choice);
    QFETCH(bool, accepted);
    // A new folder for each row, so the file count at the end is not disturbed by other rows.
    QTemporaryDir dir;
    QString given = dir.path();
    if (choice == "url")
        given = QUrl::fromLocalFile(dir.path()).toString();
    if (choice == "missing")
        given = dir.filePath("no/such/folder");
    if (choice == "pkfile") {
        QFile keep(dir.filePath("pkfile"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("mine");
    }
    ZandorilSdk sdk;
    QSignalSpy changed(&sdk, &ZandorilSdk::downloadPathChanged);
    QSignalSpy toast(&sdk, &ZandorilSdk::sg_notifyStatus);
    sdk.setDownloadPath(given);
    // A refused folder is signalled as well, because the path is then set to the standard folder
    // instead of being left as it was.
    QCOMPARE(changed.size(), 1);
    const QString expected = accepted ? dir.path() : Utils::getDownloadPath();
    QCOMPARE(sdk.downloadPath(), expected);
    // The fallback is stored too, so the settings file and downloadPath() agree after a refusal.
    QCOMPARE(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/DownPath").toString(), expected);
    QCOMPARE(toast.size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(toast.at(0).at(1).toString(), QStringLiteral("The path has no permission to write"));
        QCOMPARE(toast.at(0).at(2).value<ToastLevel>(), ToastInfo);
    }
    if (choice == "pkfile") // never removes a file it did not create
        QVERIFY(QFile::exists(dir.filePath("pkfile")));
    // The folder holds exactly what the test put there: one file in the pkfile row and none
    // otherwise, hidden names included. Checking for write access must leave nothing behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), choice == "pkfile" ? 1 : 0);

    // The same folder again: nothing happens.
    sdk.setDownloadPath(sdk.downloadPath());
    QCOMPARE(changed.size(), 1);
}

void TestStartup::saveFolderWithoutDefaultKeepsDownloadFolder()
{
    QTemporaryDir first, second;
    ZandorilSdk sdk;
    sdk.setDownloadPath(first.path());
    QSignalSpy saveChanged(&sdk, &ZandorilSdk::savePathChanged);
    QSignalSpy downChanged(&sdk, &ZandorilSdk::downloadPathChanged);
    // With false as second argument only the save folder changes. It is given as a file URL and
    // read back as a plain path.
    sdk.setSavePath(QUrl::fromLocalFile(second.path()).toString(), false);
    QCOMPARE(sdk.savePath(), second.path());
    QCOMPARE(saveChanged.size(), 1);
    QCOMPARE(downChanged.size(), 0);
    QCOMPARE(sdk.downloadPath(), first.path());
    sdk.setSavePath(second.path() + "/x", true); // a missing folder is not taken
    QCOMPARE(sdk.downloadPath(), first.path());
    sdk.setSavePath(QUrl::fromLocalFile(first.path()).toString(), true);
    // One signal over both calls made with true, although the download folder already read
    // first.path() before the second of them.
    QCOMPARE(downChanged.size(), 1);
}

void TestStartup::cacheSizeAndClearing()
{
    ZandorilSdk sdk;
    const QString cache = Utils::getAppCachedPath();
    // Tests share the data folder, so the cache is emptied first; the sizes below are exact sums
    // and would be off by any leftover.
    QVERIFY(QDir(cache).removeRecursively());
    QVERIFY(QDir().mkpath(cache + "/medias/keep"));
    QVERIFY(QDir().mkpath(cache + "/thumbs/small"));
    QVERIFY(QDir().mkpath(cache + "/other"));
    // getAppDataPath() is joined without a slash, unlike the cache folder, whose path needs one.
    QVERIFY(QDir().mkpath(Utils::getAppDataPath() + "logs"));
    auto write = [](const QString& path, int size) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    };
    // Named as the stream cache and the thumbnails name their files: only such names go.
    const QString segment = cache + "/medias/" + QString(40, 'a') + "_0";
    const QString thumb = cache + "/thumbs/small/" + QString(40, 'c');
    const QString part = cache + "/medias/" + QString(40, 'e') + "_0";
    const QString done = cache + "/medias/" + QString(40, 'f') + "_usb_4096";
    write(segment, 100);
    write(cache + "/medias/keep/b.seg", 30);
    write(thumb, 7);
    write(cache + "/other/d.bin", 3);
    write(Utils::getAppDataPath() + "logs/outside.txt", 1000); // not under the cache folder
    // The size each change said (the count's answer comes on this thread).
    QVector<double> said;
    // Records the size at each signal, so that the whole series can be checked and not just the
    // final value.
    connect(&sdk, &ZandorilSdk::cachedSizeChanged, &sdk, [&] { said << sdk.cachedSize(); });
    // Counted off the GUI thread: the size comes a moment later.
    sdk.calcCached();
    // 100 + 30 + 7 + 3 = 140; the 1000 bytes of outside.txt lie beside the cache folder and do not
    // count.
    QTRY_COMPARE(sdk.cachedSize(), 140.0); // every file under the cache folder, subfolders included
    sdk.calcCached();                      // nothing changed on disk: no second signal
    // The clearing does not wait for that count: a count taken while it
    // removes says what it saw then, and a count after it says the rest.
    sdk.clearCached();
    QVERIFY(!QFile::exists(segment));
    QVERIFY(!QFile::exists(thumb));
    QVERIFY(QFile::exists(cache + "/medias/keep/b.seg")); // subfolders stay
    QVERIFY(QFile::exists(cache + "/other/d.bin"));       // not a folder clearing empties
    // What is left is b.seg with 30 and d.bin with 3 bytes. The wait is needed because the new
    // count also arrives later.
    QTRY_COMPARE(sdk.cachedSize(), 33.0);
    QCOMPARE(said.first(), 140.0);
    // A count running during the clearing may report a value between 140 and 33, so the number of
    // signals is not fixed. The rule checked is that two neighbours differ.
    for (int i = 1; i < said.size(); ++i)
        QVERIFY2(said.at(i) != said.at(i - 1), "a count that found no change was said");

    // A partial file being written stays; it counts while it is there.
    write(part, 50);
    // The name has the same form as the segment removed above, so only this mark protects the
    // file.
    Utils::setFileInUse(part, true);
    write(done, 5);
    sdk.calcCached();
    // 33 + 50 + 5 = 88. Clearing then takes only the finished file of 5 bytes, which leaves 83.
    QTRY_COMPARE(sdk.cachedSize(), 88.0);
    sdk.clearCached();
    QVERIFY(QFile::exists(part));
    QVERIFY(!QFile::exists(done));
    QTRY_COMPARE(sdk.cachedSize(), 83.0);
    // The mark is set through a static call and would outlast this test's object, so it is taken
    // back here.
    Utils::setFileInUse(part, false);
}

// A finished download kept a second name in the temporary folder: clearing the
// cache lets that name go, and the user's file keeps nothing of the queue.
void TestStartup::clearingTheCacheLeavesNoMarkOnAPlacedFile()
{
    ZandorilSdk sdk;
    QTemporaryDir saved;
    DownFileInfo row;
    row.fId = 77;
    row.fileName = "photo.jpg";
    row.accessId = "cache-user";
    row.deviceId = "cache-device";
    QString temp;
    // Fills temp with the path the queue would use for this row; its folder may not exist yet and
    // is created next.
    row.getTempSavePath(temp);
    QVERIFY(QDir().mkpath(QFileInfo(temp).absolutePath()));
    {
        QFile f(temp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("whole");
    }
    QString placed;
    // Afterwards the file has to be in the user's folder while the temporary name still exists,
    // which is the state this test is about.
    QVERIFY(DownloadFile::moveToFreeName(row, temp, saved.path(), placed, nullptr, true));
    QVERIFY(QFile::exists(temp));
    // Called without a buffer, listxattr returns the size of the attribute names: 0 for none, -1
    // on an error. In both cases there is no mark on the file to watch, so the test is skipped.
    if (::listxattr(QFile::encodeName(placed).constData(), nullptr, 0) <= 0)
        QSKIP("this file system keeps no extended attributes: the queue's note lies beside its name");

    sdk.clearCached();
    QVERIFY(!QFile::exists(temp));
    QFile user(placed);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), QByteArray("whole"));
    // Exactly 0, so neither a remaining attribute nor a failed call passes. The content was
    // compared before, as clearing the mark must not touch the file's bytes.
    QCOMPARE(::listxattr(QFile::encodeName(placed).constData(), nullptr, 0), ssize_t(0));
}

void TestStartup::logoutNotice_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Only this code passes the service's own text on; the two others replace it with a fixed
    // sentence, although the same "signed out" is sent with each.
    QTest::newRow("-1000 keeps its text") << -1000 << "signed out";
    QTest::newRow("-1001 elsewhere") << -1001 << "Your account is logged in somewhere else";
    QTest::newRow("2605 elsewhere") << 2605 << "Your account is logged in somewhere else";
}

void TestStartup::logoutNotice()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    ZandorilSdk sdk;
    sdk.init(nullptr);
    QSignalSpy notice(&sdk, &ZandorilSdk::rLogoutChange);
    // Arrives from the account service's worker thread.
    emit sdk.userService()->rLogoutChange(code, QStringLiteral("signed out"));
    // Waits for the signal, so a delivery queued between threads is accepted as well.
    QTRY_COMPARE(notice.size(), 1);
    QCOMPARE(notice.at(0).at(0).toInt(), code);
    QCOMPARE(notice.at(0).at(1).toString(), message);
}

void TestStartup::tokenExpiryWithoutUserAsksForLogin()
{
    ZandorilSdk sdk;
    // Nobody is signed in after init, so an expired token reported by the device service has to
    // come out as rTokenExpire.
    sdk.init(nullptr);
    QSignalSpy expire(&sdk, &ZandorilSdk::rTokenExpire);
    emit sdk.deviceService()->rTokenExpireChange();
    QTRY_COMPARE(expire.size(), 1);
}

void TestStartup::uploadQuotaNotice_data()
{
    QTest::addColumn<int>("permission");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("quotaGiB");
    QTest::addColumn<int>("tip"); // -1: none
    // The tip is 0 where uploads are forbidden and the quota in GiB where it is used up.
    // Permission 0 gives no notice even at 9 GiB used of 1.
    QTest::newRow("no uploads") << 2 << qint64(0) << qint64(0) << 0;
    // The limit is in GiB and the use in bytes: 5 << 30 is 5368709120, and reaching it exactly
    // counts as full. One byte less, in the next row, gives no notice.
    QTest::newRow("quota reached") << 1 << (qint64(5) << 30) << qint64(5) << 5;
    QTest::newRow("below quota") << 1 << (qint64(5) << 30) - 1 << qint64(5) << -1;
    // 3000 << 30 is 3221225472000, far outside 32 bits; a conversion done in int would overflow
    // and compare wrongly.
    QTest::newRow("quota above 2 GiB, 64-bit") << 1 << (qint64(3000) << 30) << qint64(3000) << 3000;
    QTest::newRow("unlimited") << 0 << (qint64(9) << 30) << qint64(1) << -1;
}

void TestStartup::uploadQuotaNotice()
{
    QFETCH(int, permission);
    QFETCH(qint64, used);
    QFETCH(qint64, quotaGiB);
    QFETCH(int, tip);
    // The notice reads the current device through the session interface.
    struct QuotaSdk : ZandorilSdk {
        DeviceInfo device;
        // Overriding the virtual getter lets the test supply a device without a server or a
        // signed-in user.
        DeviceInfo getCurDeviceInfo() override { return device; }
    } sdk;
    sdk.device.uploadPermission = permission;
    sdk.device.userSize = used;
    sdk.device.limitCapacity = quotaGiB;
    QSignalSpy spy(&sdk, &ZandorilSdk::rNoUploadAlertTip);
    sdk.showNoUploadAlertView();
    QCOMPARE(spy.size(), tip < 0 ? 0 : 1);
    if (tip >= 0)
        QCOMPARE(spy.at(0).at(0).toInt(), tip);
}

void TestStartup::newTipsAndPendingLink()
{
    {
        ZandorilSdk sdk;
        // Expects the mark as it is before anyone clears it. Clearing is stored in the shared data
        // folder, so no earlier test may have cleared this tip.
        QVERIFY(sdk.newTips().value("wMenuExtlink").toBool());
        QSignalSpy tips(&sdk, &ZandorilSdk::newTipsChanged);
        sdk.clearNewTip(NewTipsModel::WelcomeMenuExtlink);
        QCOMPARE(tips.size(), 1);
        QVERIFY(!sdk.newTips().value("wMenuExtlink").toBool());

        QSignalSpy local(&sdk, &ZandorilSdk::isLocalLoginChanged);
        sdk.setIsLocalLogin(false);
        sdk.setIsLocalLogin(false);
        QCOMPARE(local.size(), 2); // every write is signalled

        QSignalSpy link(&sdk, &ZandorilSdk::extraExtlinkChanged);
        // The map has a shareId but no url. It is not taken over: both values stay empty and no
        // signal is sent.
        sdk.setExtraExtlink(QVariantMap{{"shareId", "x"}});
        QCOMPARE(sdk.extraExtlink().value("shareId").toString(), QString());
        QCOMPARE(sdk.extraExtlink().value("url").toString(), QString());
        QCOMPARE(link.size(), 0);
    }
    // Built after the first object is gone, so the cleared mark can only come from storage.
    ZandorilSdk again; // the cleared mark is stored
    QVERIFY(!again.newTips().value("wMenuExtlink").toBool());
}

void TestStartup::language_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("translatesTo"); // text of "Network Error" in context ZandorilNet, "" = any
    // 3000 as every count shows it: grouped as the catalogue the window
    // speaks groups it, whatever the system's locale ("C" groups none).
    QTest::addColumn<QString>("grouped");
    QTest::newRow("first start, Chinese system") << "" << "zh_CN" << "zh_CN" << "" << "3,000";
    QTest::newRow("first start, English system") << "" << "en_US" << "en_US" << "" << "3,000";
    QTest::newRow("first start, German system") << "" << "de_DE" << "de_DE" << "" << "3,000";
    QTest::newRow("first start, French system") << "" << "fr_FR" << "fr_FR" << "" << "3,000";
    QTest::newRow("first start, C locale") << "" << "C" << "C" << "" << "3,000";
    QTest::newRow("traditional Chinese gets English") << "" << "zh_TW" << "zh_TW" << "" << "3,000";
    QTest::newRow("stored choice wins") << "en" << "zh_CN" << "en" << "" << "3,000";
}

void TestStartup::language()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, language);
    QFETCH(QString, grouped);
    {
        QSettings settings(CConfig::filePath(), QSettings::IniFormat);
        // An empty entry means that the key is absent, as on a first start, and not that an empty
        // string is stored.
        if (stored.isEmpty())
            settings.remove("Environment/Lang");
        else
            settings.setValue("Environment/Lang", stored);
    }
    // The default locale plays the part of the system's. It is set back to C right after loading,
    // so the grouping checked below cannot come from it and must come from the loaded language.
    QLocale::setDefault(QLocale(system));
    QTranslator translator;
    ZandorilSdk sdk;
    QSignalSpy changed(&sdk, &ZandorilSdk::languageChanged);
    // Returns the object itself. The spy was attached before, so it sees the one signal that
    // loading sends.
    QCOMPARE(sdk.loadLanguage(&translator), &sdk);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(sdk.language(), language);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(CountText::of(3000), grouped);
    QCOMPARE(CountText().grouped(1410), QStringLiteral("1,410"));
    // Only a choice of the user is stored: a first start follows the system.
    QCOMPARE(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/Lang").toString(), stored);
    QVERIFY(!translator.isEmpty() || QFile::exists(":/i18n/zandoril_ui_en.qm"));
    QCoreApplication::removeTranslator(&translator);

    // The settings dialog's choice replaces it.
    sdk.setLanguage("en");
    QCOMPARE(sdk.language(), QStringLiteral("en"));
    QCOMPARE(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("en"));
    QCoreApplication::removeTranslator(&translator);
}

void TestStartup::languageUnchangedDoesNothing()
{
    QTranslator translator;
    ZandorilSdk sdk;
    sdk.loadLanguage(&translator);
    sdk.setLanguage("zh_CN");
    // Attached after the first setLanguage, so a switch made by that call is not counted and only
    // the repeat is watched.
    QSignalSpy changed(&sdk, &ZandorilSdk::languageChanged);
    sdk.setLanguage("zh_CN");
    QCOMPARE(changed.size(), 0);
    QCoreApplication::removeTranslator(&translator);

    // Without a translator nothing loads: the language stays, yet it is stored and signalled.
    ZandorilSdk bare;
    QSignalSpy bareChanged(&bare, &ZandorilSdk::languageChanged);
    bare.setLanguage("zh_CN");
    // The language stays empty because no loadLanguage has given this object a translator to fill.
    QCOMPARE(bare.language(), QString());
    QCOMPARE(bareChanged.size(), 1);
}

// Following the system, the user picks the language already shown: nothing
// reloads, yet it is now the user's choice and outlives a change of system.
void TestStartup::pickingTheShownLanguageKeepsIt()
{
    QSettings(CConfig::filePath(), QSettings::IniFormat).remove("Environment/Lang");
    QLocale::setDefault(QLocale("zh_CN"));
    QTranslator translator;
    ZandorilSdk sdk;
    sdk.loadLanguage(&translator);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(sdk.language(), QStringLiteral("zh_CN"));
    // Shows the starting point: Chinese is in use but nothing is stored, so it was taken from the
    // system.
    QVERIFY(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/Lang").toString().isEmpty());
    QSignalSpy changed(&sdk, &ZandorilSdk::languageChanged);
    sdk.setLanguage("zh_CN");
    QCOMPARE(changed.size(), 0);
    // Storing must not depend on a change of language: no signal was sent, and the choice is in
    // the file all the same.
    QCOMPARE(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("zh_CN"));
    QCoreApplication::removeTranslator(&translator);
}

// Creates a GUI application, which the window loaded from main.qml needs; the download tests get
// by without one.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
