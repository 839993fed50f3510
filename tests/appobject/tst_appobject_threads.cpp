// The application object as the worker pool meets it: jobs that open share
// links and read the session's settings from pool threads, against the test
// device server.

#include "clientenv.h"
#include "devicesimfixture.h"

#include "manager/networkshare.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriluser.h"
#include "types/userinfo.h"
#include "utils/handoff.h"
#include "utils/utils.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtCore/QThreadPool>
#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

QStringList offThreadUses()
{
    QMutexLocker lock(&g_logMutex);
    return g_log.filter(QStringLiteral("off the GUI thread"));
}

// Runs job on the shared worker pool, as the services run their requests.
void onPool(std::function<void()> job)
{
    Utils::gThreadPool()->start(std::move(job));
}

bool openLink(ZandorilSdk& sdk, const QString& shareId, const QString& code)
{
    const NetworkShare share = NetworkShare::set(1, shareId, code);
    return sdk.device_online(share, [](sdk::plugins::zandoril_network_sdk* net, bool) { return net != nullptr; });
}

// Where the QR-login state is asked; the tests below have the server hold it.
const QString kStatePath = QStringLiteral("/api/v2/oauth/v2.5/web/verifyCodeV2.json");

} // namespace

class TstAppObjectThreads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void poolJobsNeverTouchTheSettingsStore();
    void oneSlowLinkDoesNotHoldUpAnother();
    void loginPollsEndBeforeTheLibraryGoes();
    void busyServicesGoBeforeTheLibrary();
    void accountRequestsAfterTheObjectWentRunNothing();
    void linkRecordReadWhileSigningOut();
    void quittingFreesWhatThePagesRead();

private:
    // An initialised application object; the server holds the next state
    // request delayMs before it answers.
    std::unique_ptr<ZandorilSdk> sdkWithHeldStatePoll(int delayMs);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
};

void TstAppObjectThreads::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
    QSettings settings(CConfig::filePath(), QSettings::IniFormat);
    settings.setValue("Environment/App", 1);
}

void TstAppObjectThreads::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    g_log.clear();
    g_previous = qInstallMessageHandler(collect);
}

void TstAppObjectThreads::cleanup()
{
    Utils::gThreadPool()->waitForDone(30000);
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

void TstAppObjectThreads::poolJobsNeverTouchTheSettingsStore()
{
    QVERIFY(m_sim.createShareLink("S-pool", "c0de"));
    ZandorilSdk sdk;
    const auto guiOption = sdk.channelOption();
    const QString guiPath = sdk.downloadPath();
    const QString guiKey = sdk.deviceUUID();
    QVERIFY(offThreadUses().isEmpty());

    // What the request jobs ask of the session, from pool threads, while the
    // GUI thread changes the settings the user may change.
    std::atomic<int> done{0};
    std::atomic<int> opened{0};
    std::atomic<int> sameOption{0};
    const int jobs = 6;
    for (int i = 0; i < jobs; ++i) {
        onPool([&] {
            const auto option = sdk.channelOption();
            if (option.app_url == guiOption.app_url && option.ws_url == guiOption.ws_url
                && option.app_id == guiOption.app_id && option.app_key == guiOption.app_key)
                ++sameOption;
            sdk.appUrl();
            sdk.appWsUrl();
            sdk.downloadPath();
            sdk.deviceUUID();
            if (openLink(sdk, "S-pool", "c0de"))
                ++opened;
            ++done;
        });
    }
    while (done.load() < jobs) {
        sdk.setDefaultPath(done.load() % 2 == 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QCOMPARE(opened.load(), jobs);
    QCOMPARE(sameOption.load(), jobs);
    QCOMPARE(sdk.downloadPath(), guiPath);
    QCOMPARE(sdk.deviceUUID(), guiKey);
    QVERIFY2(offThreadUses().isEmpty(), qPrintable(offThreadUses().join('\n')));
}

void TstAppObjectThreads::oneSlowLinkDoesNotHoldUpAnother()
{
    QVERIFY(m_sim.createShareLink("S-slow", "c0de"));
    QVERIFY(m_sim.createShareLink("S-quick", "c0de"));
    // The first opening of the slow link is held by the server.
    DeviceSimFixture::Fault hold;
    hold.path = QStringLiteral("/api/v2/netsdk/extlink/open");
    hold.delayMs = 8000;
    QVERIFY(m_sim.scriptFault(hold));
    ZandorilSdk sdk;

    std::atomic<bool> slowDone{false};
    std::atomic<bool> quickDone{false};
    onPool([&] {
        openLink(sdk, "S-slow", "c0de");
        slowDone = true;
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), hold.path).size(), 1, 10000);
    onPool([&] {
        openLink(sdk, "S-quick", "c0de");
        quickDone = true;
    });
    // The other link opens while the slow one is still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(quickDone.load(), 6000);
    QVERIFY(!slowDone.load());
    QTRY_VERIFY_WITH_TIMEOUT(slowDone.load(), 20000);
    QCOMPARE(sdk.extlinkInstanceCount(), 2);
}

std::unique_ptr<ZandorilSdk> TstAppObjectThreads::sdkWithHeldStatePoll(int delayMs)
{
    DeviceSimFixture::Fault hold;
    hold.path = kStatePath;
    hold.delayMs = delayMs;
    if (!m_sim.scriptFault(hold))
        return nullptr;
    std::unique_ptr<ZandorilSdk> sdk(new ZandorilSdk(nullptr));
    sdk->init(nullptr);
    return sdk;
}

void TstAppObjectThreads::loginPollsEndBeforeTheLibraryGoes()
{
    // The QR-login poller works on a thread of its own, which the event loop's
    // end does not stop: the application object going (as the client quits)
    // must end it before it frees the library instance the poller calls.
    std::unique_ptr<ZandorilSdk> sdk = sdkWithHeldStatePoll(500);
    QVERIFY(sdk);
    ZandorilUser* user = sdk->userService();

    user->getAppLoginState(QStringLiteral("code-under-way"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), kStatePath).size(), 1, 10000);
    user->getAppLoginState(QStringLiteral("code-queued"));
    sdk.reset();

    // The poll under way was waited for, the queued one dropped: the poller's
    // thread is over when the object is gone (the service itself outlives it).
    QVERIFY(user->endLoginPolls(0));
    const QJsonArray polls = m_sim.requests(QString(), kStatePath);
    QCOMPARE(polls.size(), 1);
    QVERIFY(polls.first().toObject().value("query").toString().contains("code-under-way"));
}

void TstAppObjectThreads::busyServicesGoBeforeTheLibrary()
{
    // The services on threads of their own are deleted there, and on the way
    // release their transfers through the library instance: the application
    // object waits for them, also for one whose thread is busy as it goes.
    std::unique_ptr<ZandorilSdk> sdk = sdkWithHeldStatePoll(1000);
    QVERIFY(sdk);
    const QList<QPointer<QObject>> services{sdk->downloadManager(), sdk->finishManager(), sdk->extlinkService(),
                                            sdk->deviceService()};

    // The download manager's thread waits for a reply the server holds (asked
    // through an instance of the test's own).
    auto own = std::make_shared<sdk::plugins::zandoril_network_sdk>();
    QCOMPARE(own->init(sdk->channelOption()), 0);
    auto busyOver = std::make_shared<std::atomic<bool>>(false);
    const std::string path = (kStatePath + QStringLiteral("?code=busy")).toStdString();
    handoff::queuedCall(sdk->downloadManager(), [own, busyOver, path] {
        sdk::cores::protocol::response reply;
        own->http_get(std::string(), "getCode", path, &reply);
        busyOver->store(true);
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), kStatePath).size(), 1, 10000);
    sdk.reset();

    QVERIFY(busyOver->load());
    for (const QPointer<QObject>& service : services)
        QVERIFY2(service.isNull(), service ? service->metaObject()->className() : "");
}

void TstAppObjectThreads::accountRequestsAfterTheObjectWentRunNothing()
{
    // The account service outlives the application object and, without an
    // event loop that ended, keeps its thread: a request asked of it later
    // (a page going away, a timer) must not reach the freed library instance.
    std::unique_ptr<ZandorilSdk> sdk(new ZandorilSdk(nullptr));
    sdk->init(nullptr);
    ZandorilUser* user = sdk->userService();
    sdk.reset();

    QObject scope;
    std::atomic<int> answers{0};
    connect(user, &ZandorilUser::rGetAppLoginUrl, &scope, [&answers] { ++answers; }, Qt::DirectConnection);
    user->getAppLoginUrl();
    // Queued behind the request on the service's thread, then the pool drained:
    // a job the request started has ended by now.
    std::atomic<bool> behind{false};
    handoff::queuedCall(user, [&behind] { behind = true; });
    QTRY_VERIFY_WITH_TIMEOUT(behind.load(), 10000);
    QVERIFY(Utils::gThreadPool()->waitForDone(30000));
    QCOMPARE(answers.load(), 0);
    QCOMPARE(m_sim.requests(QString(), QStringLiteral("/api/v2/oauth/v2.5/web/getCode.json")).size(), 0);
}

void TstAppObjectThreads::linkRecordReadWhileSigningOut()
{
    // Link jobs read the share-link record on pool threads while signing out
    // replaces it on this one: each read is a copy of its own (a sanitizer run
    // reports any shared access).
    std::unique_ptr<ZandorilSdk> sdk(new ZandorilSdk(nullptr));
    sdk->init(nullptr);
    UserInfo user;
    user.accessId = QStringLiteral("reader-0001");
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    ZandorilSdk* app = sdk.get();
    onPool([app, &stop, &reads] {
        while (!stop.load()) {
            const QString device = app->getCurDeviceInfo().deviceId;
            if (!device.isEmpty() && !device.startsWith(QLatin1String("extlink_virtual_deviceId")))
                return;
            ++reads;
        }
    });
    for (int i = 0; i < 200 || reads.load() < 200; ++i) {
        sdk->userService()->setUserInfo(user);
        sdk->logout();
    }
    stop = true;
    QVERIFY(Utils::gThreadPool()->waitForDone(30000));
    QVERIFY(reads.load() >= 200);
}

void TstAppObjectThreads::quittingFreesWhatThePagesRead()
{
    // The pages' objects go with the application object, after the engine
    // that showed them; only the account service outlives it (its thread ends
    // with the event loop).
    std::unique_ptr<ZandorilSdk> sdk(new ZandorilSdk(nullptr));
    auto* owned = new QQmlApplicationEngine();
    sdk->init(owned);
    QMap<QString, QPointer<QObject>> published;
    for (const QString& name : sdk->publishedProperties())
        published.insert(name, owned->rootContext()->contextProperty(name).value<QObject*>());
    QVERIFY(published.value("zrComm") && published.value("zrUpgrader") && published.value("zrSingleDown"));
    delete owned;
    sdk.reset();
    for (auto it = published.cbegin(); it != published.cend(); ++it) {
        if (it.key() != QLatin1String("zrUserMgr"))
            QVERIFY2(it.value().isNull(), qPrintable(it.key()));
    }
}

QTEST_MAIN(TstAppObjectThreads)
#include "tst_appobject_threads.moc"
