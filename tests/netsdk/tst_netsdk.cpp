// The network library end to end against the test device server over loopback.
#include "keptdigest.h"
#include "netsdktest.h"
#include "upgradetestsupport.h"

#include <netsdk/crypto.h>
#include <netsdk/zandoril_network_sdk.h>

#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace sdk::cores;
using namespace netsdktest;
using sdk::plugins::zandoril_network_sdk;

class TstNetsdk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cloudAndDeviceCalls_data();
    void cloudAndDeviceCalls();
    void answersInTheLanguageAsked();
    void unansweredCalls_data();
    void unansweredCalls();
    void deviceCallWithoutConnection();
    void replyCookie_data();
    void replyCookie();

    void switchDevice_data();
    void switchDevice();
    void reconnectAfterRestart();
    void observerMayCallBackIn();

    void download_data();
    void download();
    void downloadFailures_data();
    void downloadFailures();
    void downloadResumeFromShorterFile();
    void downloadDigestOfWholeFileOnly_data();
    void downloadDigestOfWholeFileOnly();
    void downloadContinuesKeptBytesByTheirDigest_data();
    void downloadContinuesKeptBytesByTheirDigest();
    void downloadStopAndRelease_data();
    void downloadStopAndRelease();
    void downloadWritesWhatCameWhileTheRestIsAwaited_data();
    void downloadWritesWhatCameWhileTheRestIsAwaited();
    void releaseFromCallback_data();
    void releaseFromCallback();

    void upload_data();
    void upload();
    void uploadTakenName();
    void uploadCheckByTask_data();
    void uploadCheckByTask();
    void uploadFailure();
    void uploadStopAndResume();
    void uploadReleaseWhileDeviceSilent();

    void concurrentCalls();
    void shutdownEndsWhatIsUnderWay();
    void shareLink_data();
    void shareLink();
    void pushChannel();
    void pushHeldUntilResumed();
    void logHoldsNoSecret();
    void logOpensOnlyItsOwnFile_data();
    void logOpensOnlyItsOwnFile();

private:
    std::unique_ptr<zandoril_network_sdk> loggingTo(const QString& logPath);
    // One download on sdk until its status; obs keeps what it reported.
    void fetchOnce(zandoril_network_sdk& sdk, const model::down_file_info& info, TransferObserver& obs);
    // The test service and its push channel, without a device.
    zandoril::zandoril_channel_option pushOption()
    {
        zandoril::zandoril_channel_option option;
        option.app_url = sim.cloudUrl().toStdString();
        option.ws_url = sim.wsUrl().toStdString();
        option.app_id = kAppId;
        option.app_key = kAppKey;
        return option;
    }
    std::unique_ptr<zandoril_network_sdk> newSdk(const QString& appUrl = QString(), const QString& wsUrl = QString())
    {
        SdkOptions options;
        options.appUrl = appUrl;
        options.wsUrl = wsUrl;
        return netsdktest::newSdk(sim, options);
    }
    bool connectLan(zandoril_network_sdk& sdk) { return netsdktest::connectLan(sim, sdk); }
    model::device_info deviceInfo(int index = 0) { return netsdktest::deviceInfo(sim, index); }
    // One upload over the LAN from its start to its status, then released;
    // true when it finished.
    bool uploadToEnd(zandoril_network_sdk& sdk, const model::up_file_info& info, UploadObserver& obs)
    {
        zandoril::upload* task = sdk.http_upload(info, &obs);
        if (!task || !task->start())
            return false;
        const bool ended = QTest::qWaitFor([&] { return obs.statusCount() == 1; }, 20000);
        sdk.release_upload(task);
        return ended && obs.statuses.front() == zandoril::UPLOAD_FINISHED;
    }

    DeviceSimFixture sim;
    QTemporaryDir tmp;
};

void TstNetsdk::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 2;
    options.extraArgs << QStringLiteral("--poll-hold-ms") << QStringLiteral("3000");
    QVERIFY2(sim.start(options), qPrintable(sim.errorString()));
    // Every request of these tests is checked against its signature.
    QVERIFY(sim.setAppKey(kAppId, kAppKey));
    QVERIFY(tmp.isValid());
}

void TstNetsdk::init()
{
    QVERIFY(sim.clearFaults());
    QVERIFY(sim.clearRequests());
    for (int i = 0; i < sim.deviceCount(); ++i) {
        QVERIFY(sim.setOnline(i, true));
        QVERIFY(sim.setLanReachable(i, true));
    }
}

// ------------------------------------------------------------------ calls

void TstNetsdk::replyCookie_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("cookie");

    QTest::newRow("cookie header") << QByteArray(R"({"echoCookie":"nzqt.sid=s%3Aabc.def"})") << "nzqt.sid=s%3Aabc.def";
    QTest::newRow("session set-cookie") << QByteArray(R"({"echoSetCookie":"xyz123"})") << "xyz123";
    QTest::newRow("no cookie") << QByteArray(R"({"a":1})") << "";
}

// A cloud reply's cookie reaches the caller, whichever header carried it.
void TstNetsdk::replyCookie()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, cookie);

    auto sdk = newSdk();
    protocol::response resp;
    QVERIFY(sdk->http_req(body.toStdString(), "echo", "", "", "/api/v2/oauth/login", 10, &resp));
    QCOMPARE(resp.code, 1);
    QCOMPARE(QString::fromStdString(resp.cookie), cookie);
}

void TstNetsdk::cloudAndDeviceCalls_data()
{
    QTest::addColumn<QString>("kind");   // post, get, device
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("info");

    QTest::newRow("cloud post") << "post" << "/api/v2/some/call" << "" << QByteArray(R"({"a":1,"echoInfo":"fine"})")
                                << 1 << "fine";
    // Any envelope is an answer, whatever its code.
    QTest::newRow("cloud post, failure code") << "post" << "/api/v2/other" << ""
                                              << QByteArray(R"({"echoCode":-1001,"echoInfo":"signed out"})") << -1001
                                              << "signed out";
    QTest::newRow("cloud get") << "get" << "/api/v2/version" << "x=1&y=two" << QByteArray() << 1 << "";
    QTest::newRow("device command") << "device" << "/device/directTransfer.json" << ""
                                    << QByteArray(R"({"offset":5,"echoCode":2150,"echoInfo":"asleep"})") << 2150
                                    << "asleep";
}

void TstNetsdk::cloudAndDeviceCalls()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, extra);
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(QString, info);

    auto sdk = newSdk();
    protocol::response resp;
    bool ok = false;
    if (kind == "post") {
        ok = sdk->http_req(body.toStdString(), "echo", "asked-access", "asked-device", path.toStdString(), 10, &resp);
    } else if (kind == "get") {
        ok = sdk->http_get(extra.toStdString(), "echo", path.toStdString(), &resp);
    } else {
        QVERIFY(connectLan(*sdk));
        QVERIFY(sim.clearRequests());
        ok = sdk->api_req(body.toStdString(), "echo", path.toStdString(), 10, &resp);
    }
    QVERIFY2(ok, resp.info.c_str());
    QCOMPARE(resp.code, code);
    QCOMPARE(QString::fromStdString(resp.info), info);
    // The echo's data is the request body (or the query of a GET).
    const QJsonObject data = parseObject(resp.data);
    if (kind == "get") {
        QCOMPARE(data.value("x").toString(), QString("1"));
        QCOMPARE(data.value("y").toString(), QString("two"));
    } else {
        QCOMPARE(data, QJsonDocument::fromJson(body).object());
    }

    const QJsonArray recs = sim.requests("echo");
    QCOMPARE(recs.size(), 1);
    const QJsonObject rec = recs.at(0).toObject();
    const QJsonObject headers = rec.value("headers").toObject();
    auto header = [&](const char* name) {
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return it.value().toString();
        return QString();
    };
    QCOMPARE(rec.value("path").toString(), path);
    QCOMPARE(rec.value("command").toString(), QString("echo"));
    QCOMPARE(rec.value("method").toString(), kind == "get" ? QString("GET") : QString("POST"));
    QCOMPARE(rec.value("body").toString().toUtf8(), body);
    QCOMPARE(header("X-Zr-App-Id"), QString(kAppId));
    std::string sign;
    crypto::sha1(std::string(kAppId) + "\necho\n" + body.toStdString() + "\n" + kAppKey, sign);
    QCOMPARE(header("X-Zr-Sign"), QString::fromStdString(sign));
    QCOMPARE(header("X-Zr-Version"), QString("2.6"));
    QCOMPARE(header("X-Zr-Lang"), QString("en"));
    if (kind == "device") {
        QCOMPARE(rec.value("role").toString(), QString("device"));
        QVERIFY(!header("X-Zr-Device-Token").isEmpty());
        QVERIFY(header("Cookie").isEmpty());   // the session cookie is for the cloud only
    } else {
        QCOMPARE(rec.value("role").toString(), QString("cloud"));
        QCOMPARE(header("Cookie"), QString("zr_session=session-cookie"));
        QCOMPARE(header("X-Zr-Access-Id"), sim.accessId());
        if (kind == "get")
            QCOMPARE(rec.value("query").toString(), extra);
        QCOMPARE(header("X-Zr-Query-Access-Id"), kind == "post" ? QString("asked-access") : QString());
        QCOMPARE(header("X-Zr-Query-Device-Id"), kind == "post" ? QString("asked-device") : QString());
    }
}

// The language the user reads goes with every call from the next one on, and
// the server words its answers in it.
void TstNetsdk::answersInTheLanguageAsked()
{
    auto sdk = newSdk();
    const auto ask = [&] {
        protocol::response resp;
        const bool answered = sdk->http_req(R"({"shareId":"no-such-link"})", "deviceShareGetInfo", "", "",
                                            "/api/v2/tomcat/Drevanto/deviceShare/getInfo", 10, &resp);
        return answered ? QString::fromStdString(resp.info) : QStringLiteral("(not answered)");
    };
    const auto lastLanguage = [&] {
        const QJsonArray recs = sim.requests("deviceShareGetInfo");
        const QJsonObject headers = recs.last().toObject().value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().compare(QLatin1String("X-Zr-Lang"), Qt::CaseInsensitive) == 0)
                return it.value().toString();
        return QString();
    };
    QCOMPARE(ask(), QString("share link does not exist"));
    QCOMPARE(lastLanguage(), QString("en"));
    sdk->set_language("zh");
    QCOMPARE(ask(), QStringLiteral("\u5206\u4eab\u94fe\u63a5\u4e0d\u5b58\u5728"));
    QCOMPARE(lastLanguage(), QString("zh"));
    sdk->set_language("en");
    QCOMPARE(ask(), QString("share link does not exist"));
}

void TstNetsdk::unansweredCalls_data()
{
    QTest::addColumn<QString>("fault");   // refused, dropped, timeout, notEnvelope
    QTest::addColumn<bool>("device");
    QTest::newRow("refused") << "refused" << false;
    QTest::newRow("dropped") << "dropped" << false;
    QTest::newRow("not an envelope") << "notEnvelope" << false;
    QTest::newRow("time-out") << "timeout" << false;
    QTest::newRow("device command dropped") << "dropped" << true;
    QTest::newRow("device command time-out") << "timeout" << true;
}

void TstNetsdk::unansweredCalls()
{
    QFETCH(QString, fault);
    QFETCH(bool, device);
    QString appUrl;
    QString path = device ? "/device/directTransfer.json" : "/api/v2/x";
    if (fault == "refused") {
        // A port that was just free: nothing listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        appUrl = QString("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
    } else if (fault == "dropped") {
        DeviceSimFixture::Fault f;
        f.command = "echo";
        f.drop = true;
        QVERIFY(sim.scriptFault(f));
    } else if (fault == "timeout") {
        DeviceSimFixture::Fault f;
        f.command = "echo";
        f.delayMs = 4000;
        QVERIFY(sim.scriptFault(f));
    } else {
        path = "/relay/no-such-device/netsdk/ping";   // the relay answers plain text
    }
    auto sdk = newSdk(appUrl);
    if (device)
        QVERIFY(connectLan(*sdk));
    protocol::response resp;
    resp.code = 7;
    QElapsedTimer t;
    t.start();
    if (device)
        QVERIFY(!sdk->api_req("{}", "echo", path.toStdString(), 1, &resp));
    else
        QVERIFY(!sdk->http_req("{}", "echo", "", "", path.toStdString(), 1, &resp));
    QCOMPARE(resp.code, -1);
    QVERIFY(!resp.info.empty());
    // The whole request is bounded by its time-out of 1 s.
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
}

void TstNetsdk::deviceCallWithoutConnection()
{
    auto sdk = newSdk();
    protocol::response resp;
    QVERIFY(!sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
    QCOMPARE(resp.code, -1);
    QCOMPARE(resp.info, std::string("no device connection"));
    QVERIFY(!sdk->reconnect_device(&resp));
    QCOMPARE(resp.code, -1);
    model::down_file_info info;
    info.file_id = 1;
    TransferObserver obs;
    QVERIFY(sdk->http_download(info, &obs) == nullptr);
    model::up_file_info up;
    UploadObserver uobs;
    QVERIFY(sdk->http_upload(up, &uobs) == nullptr);
}

// ------------------------------------------------------------------ connection

void TstNetsdk::switchDevice_data()
{
    QTest::addColumn<QString>("setup");   // lan, announced, relay, offline, unknown, local, localWrong
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("role");    // where a device command then goes

    QTest::newRow("same network") << "lan" << true << 1 << int(zandoril::LOCAL_LAN) << "device";
    // The port a device announces on the LAN is where it answers, whatever port says.
    QTest::newRow("announced LAN port") << "announced" << true << 1 << int(zandoril::LOCAL_LAN) << "device";
    QTest::newRow("relay only") << "relay" << true << 1 << int(zandoril::REMOTE_WAN) << "relay";
    // The LAN address now answers as another device.
    QTest::newRow("stale LAN address") << "stale" << true << 1 << int(zandoril::REMOTE_WAN) << "relay";
    QTest::newRow("offline") << "offline" << false << 0 << int(zandoril::NONE) << "";
    QTest::newRow("token refused") << "unknown" << false << 2004 << int(zandoril::NONE) << "";
    QTest::newRow("local account") << "local" << true << 1 << int(zandoril::LOCAL_LAN) << "device";
    QTest::newRow("local account, wrong password") << "localWrong" << false << 2602 << int(zandoril::NONE) << "";
}

void TstNetsdk::switchDevice()
{
    QFETCH(QString, setup);
    QFETCH(bool, ok);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, role);

    model::device_info info = deviceInfo(1);
    if (setup == "relay")
        QVERIFY(sim.setLanReachable(1, false));
    if (setup == "offline")
        QVERIFY(sim.setOnline(1, false));
    if (setup == "unknown")
        info.device_id = "no-such-device";
    if (setup == "stale")
        info.port = std::to_string(sim.devicePort(0));
    if (setup == "announced") {
        info.local_hport = info.port;
        info.port = "1";   // nothing listens there
    }
    if (setup == "local" || setup == "localWrong") {
        info.local_login = true;
        info.account = sim.localAccount(1).toStdString();
        info.password = setup == "local" ? sim.localPassword(1).toStdString() : "wrong";
    }

    auto sdk = newSdk();
    SessionObserver obs;
    sdk->set_observer(&obs);
    protocol::response resp;
    QCOMPARE(sdk->switch_device(info, &resp), ok);
    QCOMPARE(resp.code, code);
    if (setup == "offline")
        QCOMPARE(resp.info, std::string("device offline"));
    if (setup == "local")
        QCOMPARE(parseObject(resp.data).value("account").toString(), sim.localAccount(1));
    const auto seen = obs.networkSeen();
    QVERIFY(!seen.empty());
    QCOMPARE(int(seen.back()), status);

    QVERIFY(sim.clearRequests());
    const bool sent = sdk->api_req("{}", "echo", "/device/directTransfer.json", 10, &resp);
    QCOMPARE(sent, ok);
    if (ok) {
        QCOMPARE(resp.code, 1);
        const QJsonArray recs = sim.requests("echo");
        QCOMPARE(recs.size(), 1);
        QCOMPARE(recs.at(0).toObject().value("role").toString(), role);
        QCOMPARE(recs.at(0).toObject().value("deviceId").toString(), sim.deviceId(1));
    } else {
        QCOMPARE(resp.code, -1);
        QVERIFY(sim.requests("echo").isEmpty());
    }
}

void TstNetsdk::reconnectAfterRestart()
{
    auto sdk = newSdk();
    SessionObserver obs;
    sdk->set_observer(&obs);
    QVERIFY(connectLan(*sdk));
    protocol::response resp;
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 10, &resp));
    QCOMPARE(resp.code, 1);

    QVERIFY(sim.restartDevice(0));
    // The old token is gone with the restart.
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 10, &resp));
    QCOMPARE(resp.code, 20403);

    QVERIFY(sdk->reconnect_device(&resp));
    QCOMPARE(resp.code, 1);
    QCOMPARE(int(obs.networkSeen().back()), int(zandoril::LOCAL_LAN));
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 10, &resp));
    QCOMPARE(resp.code, 1);
    // A fresh token was fetched for the reconnection.
    QCOMPARE(sim.requests(QString(), "/api/v2/netsdk/device/token").size(), 2);
}

// The connection status arrives with no library lock held: an observer that
// reconnects from inside the callback must not hang.
void TstNetsdk::observerMayCallBackIn()
{
    struct Reentrant : zandoril::zandoril_observer {
        zandoril_network_sdk* sdk = nullptr;
        std::atomic<int> calls{0};
        std::atomic<bool> innerOk{false};
        void on_network_status(zandoril::network_status, const std::string&) override
        {
            if (calls++ == 0) {
                protocol::response resp;
                innerOk = sdk->reconnect_device(&resp) && resp.code == 1;
            }
        }
    };
    auto sdk = newSdk();
    Reentrant obs;
    obs.sdk = sdk.get();
    sdk->set_observer(&obs);
    auto outer = std::async(std::launch::async, [&] {
        protocol::response resp;
        return sdk->switch_device(deviceInfo(), &resp) && resp.code == 1;
    });
    QCOMPARE(outer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    QVERIFY(outer.get());
    QVERIFY(obs.innerOk.load());
    QCOMPARE(obs.calls.load(), 2);
}

// ------------------------------------------------------------------ downloads

void TstNetsdk::download_data()
{
    QTest::addColumn<QString>("by");      // id, path, url
    QTest::addColumn<bool>("stream");
    QTest::addColumn<bool>("lan");
    QTest::addColumn<int>("offset");

    const int sizes[] = {0, 1000, 2500000};
    for (const char* by : {"id", "path", "url"})
        for (bool stream : {false, true})
            for (int offset : sizes)
                QTest::addRow("%s %s from %d", by, stream ? "stream" : "file", offset)
                    << by << stream << true << offset;
    QTest::newRow("id file via relay") << "id" << false << false << 1000;
    QTest::newRow("id stream via relay") << "id" << true << false << 0;
}

void TstNetsdk::download()
{
    QFETCH(QString, by);
    QFETCH(bool, stream);
    QFETCH(bool, lan);
    QFETCH(int, offset);

    const QByteArray content = randomBytes(3 * 1024 * 1024 + 17, 11);
    const QString rel = "media/clip one.bin";
    QVERIFY(sim.writeDeviceFile(0, rel, content));
    if (!lan)
        QVERIFY(sim.setLanReachable(0, false));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));

    model::down_file_info info;
    info.offset = offset;
    if (by == "id") {
        info.type = 0;
        info.file_id = sim.fileId(0, rel);
        QVERIFY(info.file_id != 0);
        info.owner = sim.accessId().toStdString();
    } else if (by == "path") {
        info.type = 1;
        info.path = QUrl::toPercentEncoding("/" + rel).toStdString();
        info.url = "smb://share/x y";
    } else {
        info.type = 3;
        info.url = (sim.deviceUrl(0) + "/static/" + QUrl::toPercentEncoding(rel, "/")).toStdString();
    }
    // A file that already holds the first bytes, and junk after them.
    const QString save = tmp.filePath(QString("dl-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    info.save_path = save.toStdString();
    QVERIFY(writeFile(save, content.left(offset) + QByteArray(5000, 'J')));

    TransferObserver obs;
    zandoril::download* task = nullptr;
    if (stream)
        task = lan ? sdk->http_download_stream(info, &obs) : sdk->p2p_download_stream(info, &obs);
    else
        task = lan ? sdk->http_download(info, &obs) : sdk->p2p_download(info, &obs);
    QVERIFY(task);
    QVERIFY(task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_download(task);

    QCOMPARE(obs.statuses.front(), zandoril::DOWNLOAD_FINISHED);
    QCOMPARE(obs.statusCount(), 1);
    QVERIFY(!obs.progress.empty());
    QCOMPARE(obs.progress.back().first, (long long)content.size());
    QCOMPARE(obs.progress.back().second, (long long)content.size());
    if (stream) {
        QVERIFY(obs.streamInOrder);
        QCOMPARE(obs.firstStreamOffset, (long long)offset);
        QVERIFY(obs.streamed == content.mid(offset));
        QCOMPARE(readFile(save).size(), offset + 5000);   // left alone
    } else {
        QVERIFY(readFile(save) == content);
    }
    const QJsonArray recs = sim.requests();
    bool sawRange = false;
    for (const QJsonValue& v : recs) {
        const QJsonObject h = v.toObject().value("headers").toObject();
        for (auto it = h.begin(); it != h.end(); ++it)
            if (it.key().compare("Range", Qt::CaseInsensitive) == 0)
                sawRange = it.value().toString() == QString("bytes=%1-").arg(offset);
    }
    QCOMPARE(sawRange, offset > 0);
}

void TstNetsdk::downloadFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("stream");
    QTest::addColumn<int>("errCode");
    QTest::newRow("missing file") << "missing" << false << 404;
    QTest::newRow("missing file, stream") << "missing" << true << 404;
    QTest::newRow("dropped mid-way") << "cut" << false << -1;
    QTest::newRow("dropped mid-way, stream") << "cut" << true << -1;
    QTest::newRow("device asleep") << "asleep" << false << 2150;
    QTest::newRow("wrong share code") << "shareCode" << false << 2202;
}

void TstNetsdk::downloadFailures()
{
    QFETCH(QString, fault);
    QFETCH(bool, stream);
    QFETCH(int, errCode);

    const QByteArray content = randomBytes(2 * 1024 * 1024, 5);
    QVERIFY(sim.writeDeviceFile(0, "f/a.bin", content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    model::down_file_info info;
    info.file_id = sim.fileId(0, "f/a.bin");
    info.save_path = tmp.filePath("failed.bin").toStdString();
    if (fault == "missing") {
        info.file_id = 987654321;
    } else if (fault == "cut") {
        DeviceSimFixture::Fault f;
        f.path = "/netsdk/file";
        f.cutAfterBytes = 100000;
        QVERIFY(sim.scriptFault(f));
    } else if (fault == "asleep") {
        DeviceSimFixture::Fault f;
        f.path = "/netsdk/file";
        f.hasCode = true;
        f.code = 2150;
        QVERIFY(sim.scriptFault(f));
    } else if (fault == "shareCode") {
        QVERIFY(sim.createShareLink("dl-share", "right"));
        info.share_id = "dl-share";
        info.share_code = "wrong";
    }
    TransferObserver obs;
    zandoril::download* task = stream ? sdk->http_download_stream(info, &obs) : sdk->http_download(info, &obs);
    QVERIFY(task);
    QVERIFY(task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_download(task);
    QCOMPARE(obs.statusCount(), 1);
    QVERIFY(obs.statuses.front() != zandoril::DOWNLOAD_FINISHED);
    QCOMPARE(obs.errCodes.front(), errCode);
    // An error reply is never taken for file bytes.
    if (fault != "cut") {
        QVERIFY(obs.streamed.isEmpty());
        QCOMPARE(readFile(tmp.filePath("failed.bin")).size(), 0);
    }
}

// A resume offset beyond what the local file holds must not leave a hole of
// zeros: the download continues from the file's real end.
void TstNetsdk::downloadResumeFromShorterFile()
{
    const QByteArray content = randomBytes(300000, 9);
    QVERIFY(sim.writeDeviceFile(0, "f/short.bin", content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    const QString save = tmp.filePath("short.bin");
    QVERIFY(writeFile(save, content.left(1000)));
    model::down_file_info info;
    info.file_id = sim.fileId(0, "f/short.bin");
    info.save_path = save.toStdString();
    info.offset = 200000;
    TransferObserver obs;
    fetchOnce(*sdk, info, obs);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(obs.statuses.front(), zandoril::DOWNLOAD_FINISHED);
    QVERIFY(readFile(save) == content);
}

void TstNetsdk::fetchOnce(zandoril_network_sdk& sdk, const model::down_file_info& info,
                          TransferObserver& obs)
{
    zandoril::download* task = sdk.http_download(info, &obs);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk.release_download(task);
}

// The MD5 of the bytes written comes with a file written whole from its first
// byte for a caller that named an MD5, never for bytes continued after held ones:
// a small file's computed as it comes, a larger one's on a thread of its own.
void TstNetsdk::downloadDigestOfWholeFileOnly_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("digest");
    for (const int size : {4096 + 3, 200000}) {
        QTest::addRow("%d, whole, MD5 named", size) << size << true << 0 << true;
        QTest::addRow("%d, whole, no MD5 named", size) << size << false << 0 << false;
        QTest::addRow("%d, continued after held bytes", size) << size << true << 1000 << false;
    }
    // At the size up to which the MD5 is computed as the bytes come, and past it.
    QTest::newRow("64 KiB, whole, MD5 named") << 64 * 1024 << true << 0 << true;
    QTest::newRow("64 KiB + 1, whole, MD5 named") << 64 * 1024 + 1 << true << 0 << true;
    QTest::newRow("empty, MD5 named") << 0 << true << 0 << true;
    // Past the backlog the hashing thread waits for once it has caught up, and
    // not a whole number of its reads: the tail comes by the file's end alone.
    QTest::newRow("9 MiB + 3, whole, MD5 named") << 9 * 1024 * 1024 + 3 << true << 0 << true;
}

void TstNetsdk::downloadDigestOfWholeFileOnly()
{
    QFETCH(int, size);
    QFETCH(bool, named);
    QFETCH(int, held);
    QFETCH(bool, digest);
    const QByteArray content = randomBytes(size, 12);
    const std::string md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toStdString();
    QVERIFY(sim.writeDeviceFile(0, "f/digest.bin", content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    const QString save = tmp.filePath("digest.bin");
    QVERIFY(writeFile(save, content.left(held)));
    model::down_file_info info;
    info.file_id = sim.fileId(0, "f/digest.bin");
    info.save_path = save.toStdString();
    info.offset = held;
    if (named)
        info.file_md5 = md5;
    TransferObserver obs;
    fetchOnce(*sdk, info, obs);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(obs.statuses.front(), zandoril::DOWNLOAD_FINISHED);
    QVERIFY(readFile(save) == content);
    QCOMPARE(obs.digests, digest ? std::vector<std::string>{md5} : std::vector<std::string>());
}

namespace {
// Records the kept digests a download gives, with the rest.
struct KeptObserver : TransferObserver {
    std::vector<std::pair<long long, std::string>> kept;
    void on_kept(long long done, const std::string& digest) override
    {
        enter("kept");
        std::lock_guard<std::mutex> l(m);
        kept.emplace_back(done, digest);
    }
};
} // namespace

// A download cut part-way names the digest of the bytes it left (which an
// independent reckoning of them agrees with); a resume naming that digest
// continues after them, and its MD5 of the whole file counts them too. A
// digest that is not theirs, or one of an older form, continues nothing.
void TstNetsdk::downloadContinuesKeptBytesByTheirDigest_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("continued");
    const int large = 3 * 1024 * 1024 + 11;
    const int small = 60 * 1024 + 11;   // its MD5 computed as the bytes come, the held ones read back first
    QTest::newRow("the digest given: continued") << large << "given" << true;
    QTest::newRow("another digest of the same form: from byte 0") << large << "forged" << false;
    QTest::newRow("the MD5 of the same bytes, an older form: from byte 0") << large << "md5" << false;
    QTest::newRow("small, the digest given: continued") << small << "given" << true;
    QTest::newRow("small, another digest: from byte 0") << small << "forged" << false;
}

void TstNetsdk::downloadContinuesKeptBytesByTheirDigest()
{
    QFETCH(int, size);
    QFETCH(QString, named);
    QFETCH(bool, continued);
    const QByteArray content = randomBytes(size, 14);
    const std::string md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toStdString();
    QVERIFY(sim.writeDeviceFile(0, "f/kept.bin", content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    const QString save = tmp.filePath("kept.bin");
    model::down_file_info info;
    info.file_id = sim.fileId(0, "f/kept.bin");
    info.save_path = save.toStdString();
    info.file_md5 = md5;
    DeviceSimFixture::Fault cut;
    cut.path = "/netsdk/file";
    cut.cutAfterBytes = size * 2 / 3;
    QVERIFY(sim.scriptFault(cut));
    KeptObserver first;
    fetchOnce(*sdk, info, first);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(first.statuses.front() != zandoril::DOWNLOAD_FINISHED);
    QVERIFY(first.digests.empty());
    QVERIFY(!first.kept.empty());
    // Every byte that came before the cut is in the file and kept, the last
    // ones too, though they filled no whole block of the writes.
    const long long held = first.kept.back().first;
    QCOMPARE(held, qint64(cut.cutAfterBytes));
    QCOMPARE(held, QFileInfo(save).size());
    QCOMPARE(QString::fromStdString(first.kept.back().second), keptDigestOf(save, held));

    info.offset = held;
    if (named == "given")
        info.kept_digest = first.kept.back().second;
    else if (named == "forged")
        info.kept_digest = "xxh128:" + std::string(32, '0');
    else
        info.kept_digest = QCryptographicHash::hash(content.left(int(held)), QCryptographicHash::Md5).toHex().toStdString();
    QVERIFY(sim.clearRequests());
    KeptObserver second;
    fetchOnce(*sdk, info, second);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(second.statuses.front(), zandoril::DOWNLOAD_FINISHED);
    QVERIFY(readFile(save) == content);
    QCOMPARE(second.digests, std::vector<std::string>{md5});
    // The digest held before is replaced by one of the whole file: a file
    // that then cannot be put in place is not fetched again.
    QVERIFY(!second.kept.empty());
    QCOMPARE(second.kept.back().first, qint64(content.size()));
    QCOMPARE(QString::fromStdString(second.kept.back().second), keptDigestOf(save, content.size()));
    const QJsonArray asked = sim.requests(QString(), "/netsdk/file");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).toObject().value("headers").toObject().value("Range").toString(),
             continued ? QStringLiteral("bytes=%1-").arg(held) : QString());
}

void TstNetsdk::downloadWritesWhatCameWhileTheRestIsAwaited_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("holdAfter");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<bool>("md5");
    for (const bool md5 : {false, true}) {
        const char* named = md5 ? ", MD5 named" : "";
        QTest::addRow("a few bytes%s", named) << 4 * 1024 * 1024 << qint64(100) << 0 << md5;
        QTest::addRow("past a MiB%s", named) << 4 * 1024 * 1024 << qint64(3 * 1024 * 1024 + 5) << 0 << md5;
        // Paused long enough for a digest of a part to be given as the rest
        // begins to come; many MiB still come after it.
        QTest::addRow("a few bytes, paused over a second, then many MiB%s", named)
            << 32 * 1024 * 1024 << qint64(100) << 1100 << md5;
    }
}

// The server pauses its answer: every byte that came is in the file and
// counted by progress before the rest arrives. Where a kept digest was given,
// the last one names the whole file; where an MD5 was named, the one given
// (its hashing waited for the rest meanwhile) is the whole file's.
void TstNetsdk::downloadWritesWhatCameWhileTheRestIsAwaited()
{
    QFETCH(int, size);
    QFETCH(qint64, holdAfter);
    QFETCH(int, pauseMs);
    QFETCH(bool, md5);
    const QString hold = QString("awaited%1_%2_%3").arg(holdAfter).arg(pauseMs).arg(md5);
    const QString url = upgradetest::servePackage(sim, "awaited.bin", size);
    QVERIFY(!url.isEmpty());
    auto sdk = newSdk();
    model::down_file_info info;
    info.type = 3;
    info.url = QString(url + "?hold=" + hold + "&holdAfter=" + QString::number(holdAfter)).toStdString();
    const QString save = tmp.filePath("awaited.bin");
    info.save_path = save.toStdString();
    const std::string served = QCryptographicHash::hash(upgradetest::servedBytes(sim, "awaited.bin"),
                                                        QCryptographicHash::Md5).toHex().toStdString();
    if (md5)
        info.file_md5 = served;
    KeptObserver obs;
    zandoril::download* task = sdk->http_download(info, &obs);
    QVERIFY(task && task->start());
    // The bytes reach the file before their progress is reported: the test
    // waits for both while the rest is held back.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(save).size(), holdAfter, 20000);
    const auto lastProgress = [&obs] {
        std::lock_guard<std::mutex> l(obs.m);
        return obs.progress.empty() ? qint64(-1) : qint64(obs.progress.back().second);
    };
    QTRY_COMPARE_WITH_TIMEOUT(lastProgress(), holdAfter, 5000);
    QCOMPARE(obs.statusCount(), 0);
    QTest::qWait(pauseMs);
    QVERIFY(upgradetest::release(sim, hold));
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_download(task);
    QCOMPARE(obs.statuses.front(), int(zandoril::DOWNLOAD_FINISHED));
    QCOMPARE(upgradetest::fileBytes(save), upgradetest::servedBytes(sim, "awaited.bin"));
    QCOMPARE(obs.digests, md5 ? std::vector<std::string>{served} : std::vector<std::string>());
    // Whatever a digest named, it named the bytes the file holds.
    for (const auto& kept : obs.kept)
        QCOMPARE(QString::fromStdString(kept.second), keptDigestOf(save, kept.first));
    if (pauseMs > 0) {
        QVERIFY(!obs.kept.empty());
        QCOMPARE(obs.kept.back().first, QFileInfo(save).size());
    }
}

void TstNetsdk::downloadStopAndRelease_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("release while the device is silent") << "silent";
    QTest::newRow("stop from a progress callback") << "callback";
    QTest::newRow("release right after start, repeated") << "race";
    QTest::newRow("release while the MD5 waits for more of the file") << "md5 waits";
}

// No status after stop or release, release returns promptly, nothing hangs.
void TstNetsdk::downloadStopAndRelease()
{
    QFETCH(QString, when);
    const QByteArray content = randomBytes(4 * 1024 * 1024, 3);
    QVERIFY(sim.writeDeviceFile(0, "f/big.bin", content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    model::down_file_info info;
    info.file_id = sim.fileId(0, "f/big.bin");
    info.save_path = tmp.filePath("big.bin").toStdString();

    if (when == "md5 waits") {
        // The answer stops after a MiB and some bytes: the file's MD5, named,
        // has hashed what came and waits for more. The release ends it at
        // once, with no status, while the device still holds the rest.
        const qint64 holdAfter = 1024 * 1024 + 5;
        const QString url = upgradetest::servePackage(sim, "md5waits.bin", content.size());
        QVERIFY(!url.isEmpty());
        model::down_file_info held;
        held.type = 3;
        held.url = QString(url + "?hold=md5waits&holdAfter=" + QString::number(holdAfter)).toStdString();
        const QString save = tmp.filePath("md5waits.bin");
        held.save_path = save.toStdString();
        held.file_md5 = QCryptographicHash::hash(upgradetest::servedBytes(sim, "md5waits.bin"), QCryptographicHash::Md5)
                            .toHex()
                            .toStdString();
        TransferObserver obs;
        zandoril::download* task = sdk->http_download(held, &obs);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(save).size(), holdAfter, 20000);
        sdk->release_download(task);
        QCOMPARE(obs.statusCount(), 0);
        QVERIFY(obs.digests.empty());
        QVERIFY(upgradetest::release(sim, "md5waits"));
    } else if (when == "silent") {
        // The device holds its answer until the test lets it go.
        DeviceSimFixture::Fault f;
        f.path = "/netsdk/file";
        f.holdName = QStringLiteral("silent device");
        QVERIFY(sim.scriptFault(f));
        TransferObserver obs;
        zandoril::download* task = sdk->http_download(info, &obs);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(sim.heldReplies(f.holdName), 1, 20000);
        sdk->release_download(task);
        // Released while the device was still silent: the release did not wait for it.
        QCOMPARE(sim.heldReplies(f.holdName), 1);
        QVERIFY(sim.releaseHeldReplies(f.holdName));
        QCOMPARE(obs.callbacks.load(), 0);
    } else if (when == "callback") {
        TransferObserver obs;
        obs.stopOnFirst = true;
        zandoril::download* task = sdk->http_download_stream(info, &obs);
        QVERIFY(task);
        obs.self = task;
        QVERIFY(task->start());
        QTRY_VERIFY_WITH_TIMEOUT(obs.progressCount() > 0, 10000);
        sdk->release_download(task);
        QCOMPARE(obs.statusCount(), 0);
        QVERIFY(obs.streamed.size() < content.size());
    } else {
        for (int i = 0; i < 20; ++i) {
            // Every other one hashes the file on a thread of its own too.
            info.file_md5 = i % 2 ? QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toStdString()
                                  : std::string();
            TransferObserver obs;
            zandoril::download* task = sdk->http_download(info, &obs);
            QVERIFY(task && task->start());
            sdk->release_download(task);
            const int after = obs.callbacks.load();
            QVERIFY(obs.statusCount() <= 1);
            if (obs.statusCount() == 1)
                QCOMPARE(obs.statuses.front(), zandoril::DOWNLOAD_FINISHED);
            QCOMPARE(obs.callbacks.load(), after);   // nothing once release returned
        }
        // A second release of the same task is ignored.
        TransferObserver obs;
        zandoril::download* task = sdk->http_download(info, &obs);
        QVERIFY(task);
        sdk->release_download(task);
        sdk->release_download(task);
    }
}

void TstNetsdk::releaseFromCallback_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("callback");   // the callback that releases
    QTest::addColumn<bool>("other");         // it releases another transfer, not its own

    QTest::newRow("download, own progress") << false << "progress" << false;
    QTest::newRow("download, own stream chunk") << false << "stream" << false;
    QTest::newRow("download, own status") << false << "status" << false;
    QTest::newRow("upload, own task id") << true << "task" << false;
    QTest::newRow("upload, own progress") << true << "progress" << false;
    QTest::newRow("upload, own status") << true << "status" << false;
    QTest::newRow("download, from another transfer's progress") << false << "progress" << true;
}

// A transfer may be released from any thread, from inside its own callbacks
// too: nothing aborts, and once release returns no callback of it follows.
void TstNetsdk::releaseFromCallback()
{
    QFETCH(bool, upload);
    QFETCH(QString, callback);
    QFETCH(bool, other);

    const QByteArray content = randomBytes(3 * 1024 * 1024 + 7, 17);
    QVERIFY(sim.writeDeviceFile(0, "rel/src.bin", content));
    const QString local = tmp.filePath("rel-up.bin");
    QVERIFY(writeFile(local, content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));

    zandoril_network_sdk* net = sdk.get();
    std::atomic<bool> released{false};
    std::atomic<int> after{0};
    zandoril::download* victim = nullptr;
    TransferObserver victimObs;
    if (other) {
        // The victim waits on a silent device while the other transfer runs.
        DeviceSimFixture::Fault f;
        f.path = "/netsdk/file";
        f.delayMs = 8000;
        QVERIFY(sim.scriptFault(f));
        model::down_file_info info;
        info.file_id = sim.fileId(0, "rel/src.bin");
        victim = sdk->http_download_stream(info, &victimObs);
        QVERIFY(victim && victim->start());
        QTRY_COMPARE_WITH_TIMEOUT(sim.requests(QString(), "/netsdk/file").size(), 1, 5000);
    }
    std::function<void()> release;
    auto hook = [&](const char* which) {
        if (released.load()) {
            ++after;
            return;
        }
        if (callback == QLatin1String(which)) {
            release();
            released = true;
        }
    };

    TransferObserver down;
    UploadObserver up;
    if (upload) {
        QVERIFY(sim.writeDeviceFile(0, "rel-up/.keep", ""));
        model::up_file_info info;
        info.file_name = "rel.bin";
        info.file_size = content.size();
        info.local_path = local.toStdString();
        info.dir_id = sim.fileId(0, "rel-up");
        zandoril::upload* task = sdk->http_upload(info, &up);
        QVERIFY(task);
        release = [net, task] { net->release_upload(task); };
        up.hook = hook;
        QVERIFY(task->start());
    } else {
        model::down_file_info info;
        info.file_id = sim.fileId(0, "rel/src.bin");
        info.save_path = tmp.filePath("rel-down.bin").toStdString();
        zandoril::download* task = callback == "stream" ? sdk->http_download_stream(info, &down)
                                                        : sdk->http_download(info, &down);
        QVERIFY(task);
        if (other)
            release = [net, victim] { net->release_download(victim); };
        else
            release = [net, task] { net->release_download(task); };
        down.hook = hook;
        QVERIFY(task->start());
    }
    QTRY_VERIFY_WITH_TIMEOUT(released.load(), 20000);
    if (other) {
        // The releasing transfer goes on to its end; the victim is silent.
        QTRY_COMPARE_WITH_TIMEOUT(down.statusCount(), 1, 20000);
        QCOMPARE(down.statuses.front(), zandoril::DOWNLOAD_FINISHED);
        sdk.reset();
        QCOMPARE(victimObs.callbacks.load(), 0);
        return;
    }
    // Destroying the instance waits for every transfer thread: whatever would
    // still have come has come by then.
    sdk.reset();
    QCOMPARE(after.load(), 0);
    QVERIFY(upload ? up.statusCount() <= 1 : down.statusCount() <= 1);
}

// ------------------------------------------------------------------ uploads

void TstNetsdk::upload_data()
{
    QTest::addColumn<bool>("lan");
    QTest::addColumn<int>("size");
    QTest::newRow("lan, several chunks") << true << 3 * 1024 * 1024 + 5;
    QTest::newRow("relay, several chunks") << false << 2 * 1024 * 1024 + 1;
    QTest::newRow("empty file") << true << 0;
}

void TstNetsdk::upload()
{
    QFETCH(bool, lan);
    QFETCH(int, size);
    const QByteArray content = randomBytes(size, 21);
    const QString local = tmp.filePath(QString("up-%1.bin").arg(size));
    QVERIFY(writeFile(local, content));
    QVERIFY(sim.writeDeviceFile(0, "up/.keep", ""));
    if (!lan)
        QVERIFY(sim.setLanReachable(0, false));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));

    model::up_file_info info;
    info.file_name = QString("up-%1-%2.bin").arg(size).arg(lan).toStdString();
    info.file_size = size;
    info.local_path = local.toStdString();
    info.dir_id = sim.fileId(0, "up");
    QVERIFY(info.dir_id != 0);
    UploadObserver obs;
    zandoril::upload* task = lan ? sdk->http_upload(info, &obs) : sdk->p2p_upload(info, &obs);
    QVERIFY(task);
    QVERIFY(task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_upload(task);

    QCOMPARE(obs.statuses.front(), zandoril::UPLOAD_FINISHED);
    QCOMPARE(obs.tasks.size(), size_t(1));
    QVERIFY(!obs.tasks.front().empty());
    QVERIFY(!obs.progress.empty());
    QCOMPARE(obs.progress.back(), std::make_pair((long long)size, (long long)size));
    for (size_t i = 1; i < obs.progress.size(); ++i)
        QVERIFY(obs.progress[i].second > obs.progress[i - 1].second);
    QVERIFY(sim.readDeviceFile(0, "up/" + QString::fromStdString(info.file_name)) == content);
    const QJsonArray chunks = sim.requests(QString(), "/netsdk/upload/chunk");
    QCOMPARE(chunks.size(), (size + 1024 * 1024 - 1) / (1024 * 1024));
    for (const QJsonValue& v : chunks)
        QCOMPARE(v.toObject().value("role").toString(), lan ? QString("device") : QString("relay"));
}

// The device gives a taken name another one and says so with the task; a
// later check under that name, with the file's MD5, finds the file whole and
// sends nothing.
void TstNetsdk::uploadTakenName()
{
    const QByteArray content = randomBytes(5000, 33);
    const QString local = tmp.filePath("taken.bin");
    QVERIFY(writeFile(local, content));
    QVERIFY(sim.writeDeviceFile(0, "taken/t.bin", "another file"));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    model::up_file_info info;
    info.file_name = "t.bin";
    info.file_size = content.size();
    info.local_path = local.toStdString();
    info.dir_id = sim.fileId(0, "taken");
    UploadObserver obs;
    QVERIFY(uploadToEnd(*sdk, info, obs));
    QCOMPARE(obs.names, std::vector<std::string>{"t (1).bin"});
    QVERIFY(sim.readDeviceFile(0, "taken/t (1).bin") == content);

    QVERIFY(sim.clearRequests());
    info.check_whole = true;
    info.check_name = obs.names.front();
    info.file_md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toStdString();
    UploadObserver again;
    QVERIFY(uploadToEnd(*sdk, info, again));
    QCOMPARE(sim.requests(QString(), "/netsdk/upload/check").size(), 1);
    QCOMPARE(sim.requests(QString(), "/netsdk/upload/create").size(), 0);
    QVERIFY(!sim.deviceFileExists(0, "taken/t (2).bin"));
}

void TstNetsdk::uploadCheckByTask_data()
{
    QTest::addColumn<QString>("since");    // what became of the file the task made
    QTest::addColumn<QString>("placed");   // where it is whole then; empty: it is not
    // Renamed through the device, or in its folder by other means (a Samba
    // user): the device follows the file on its disk.
    QTest::newRow("renamed on the device") << "renamed" << "mine.bin";
    QTest::newRow("renamed on the device's disk") << "renamed on disk" << "mine.bin";
    QTest::newRow("moved on the device's disk") << "moved on disk" << "inner/mine.bin";
    QTest::newRow("deleted") << "deleted" << "";
    QTest::newRow("of other bytes now") << "changed" << "";
    // Its bytes under its name, but in another file put in its place.
    QTest::newRow("replaced by a copy under its name") << "replaced" << "";
}

// A check that names a task the device finished is answered by the file that
// task made, whatever it is called now; a copy of the same bytes under another
// name, and the name asked, do not count. A file that is gone or changed
// since is not whole: the file is sent again as a new task.
void TstNetsdk::uploadCheckByTask()
{
    QFETCH(QString, since);
    QFETCH(QString, placed);
    const bool whole = !placed.isEmpty();
    const QByteArray content = randomBytes(7000, 45);
    const QString local = tmp.filePath("bytask.bin");
    QVERIFY(writeFile(local, content));
    const QString folder = "bytask-" + QString(since).replace(' ', '-');
    QVERIFY(sim.writeDeviceFile(0, folder + "/copy of t.bin", content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    model::up_file_info info;
    info.file_name = "t.bin";
    info.file_size = content.size();
    info.file_md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toStdString();
    info.local_path = local.toStdString();
    info.dir_id = sim.fileId(0, folder);
    UploadObserver obs;
    QVERIFY(uploadToEnd(*sdk, info, obs));
    QCOMPARE(obs.tasks.size(), size_t(1));

    const QString made = folder + "/t.bin";
    const QString root = sim.deviceRoot(0) + "/";
    if (since == "renamed") {
        const QJsonObject renamed = sim.deviceCommand(
            0, "modifyFile2", {{"fileId", double(sim.fileId(0, made))}, {"newFileName", placed}});
        QCOMPARE(renamed.value("code").toInt(), 1);
    } else if (since.endsWith("on disk")) {
        QVERIFY(QDir().mkpath(QFileInfo(root + folder + "/" + placed).absolutePath()));
        QVERIFY(QFile::rename(root + made, root + folder + "/" + placed));
    } else if (since == "deleted") {
        QVERIFY(QFile::remove(root + made));
    } else if (since == "replaced") {
        QVERIFY(QFile::remove(root + made));
        QVERIFY(sim.writeDeviceFile(0, made, content));
    } else {
        QByteArray other = content;
        other[0] = char(other[0] ^ 0x5a);
        QVERIFY(sim.writeDeviceFile(0, made, other));
    }

    QVERIFY(sim.clearRequests());
    info.task_id = obs.tasks.front();
    info.check_whole = true;
    UploadObserver again;
    QVERIFY(uploadToEnd(*sdk, info, again));
    QCOMPARE(sim.requests(QString(), "/netsdk/upload/check").size(), 1);
    QCOMPARE(sim.requests(QString(), "/netsdk/upload/create").size(), whole ? 0 : 1);
    QCOMPARE(sim.readDeviceFile(0, folder + "/copy of t.bin"), content);
    if (whole) {
        QCOMPARE(sim.readDeviceFile(0, folder + "/" + placed), content);
        QVERIFY(!sim.deviceFileExists(0, made));
    } else {
        // Sent as a new task, under the file's own name (taken: another one).
        QCOMPARE(again.tasks.size(), size_t(1));
        QVERIFY(again.tasks.front() != info.task_id);
        const std::string placedNow = again.names.empty() ? std::string() : again.names.front();
        QCOMPARE(sim.readDeviceFile(0, folder + "/" + QString::fromStdString(placedNow)), content);
    }
}

void TstNetsdk::uploadFailure()
{
    const QByteArray content = randomBytes(5000, 2);
    const QString local = tmp.filePath("fail-up.bin");
    QVERIFY(writeFile(local, content));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    model::up_file_info info;
    info.file_name = "fail-up.bin";
    info.file_size = content.size();
    info.local_path = local.toStdString();
    info.dir_id = 99999999;   // no such folder
    UploadObserver obs;
    zandoril::upload* task = sdk->http_upload(info, &obs);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_upload(task);
    QCOMPARE(obs.statuses.front(), zandoril::TRANSFER_FAILED);
    QCOMPARE(obs.errCodes.front(), 404);

    // A local file that cannot be read does not start.
    info.local_path = tmp.filePath("does-not-exist").toStdString();
    UploadObserver obs2;
    task = sdk->http_upload(info, &obs2);
    QVERIFY(task);
    QVERIFY(!task->start());
    sdk->release_upload(task);
    QCOMPARE(obs2.callbacks.load(), 0);
}

// Stopped after its first chunk, the upload resumes with its task id where the
// device left off and ends with the exact bytes.
void TstNetsdk::uploadStopAndResume()
{
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 100, 33);
    const QString local = tmp.filePath("resume-up.bin");
    QVERIFY(writeFile(local, content));
    QVERIFY(sim.writeDeviceFile(0, "up/.keep", ""));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    model::up_file_info info;
    info.file_name = "resume-up.bin";
    info.file_size = content.size();
    info.local_path = local.toStdString();
    info.dir_id = sim.fileId(0, "up");

    UploadObserver first;
    first.stopOnFirst = true;
    zandoril::upload* task = sdk->http_upload(info, &first);
    QVERIFY(task);
    first.self = task;
    QVERIFY(task->start());
    QTRY_VERIFY_WITH_TIMEOUT(first.progressCount() > 0, 10000);
    sdk->release_upload(task);
    QCOMPARE(first.statusCount(), 0);
    QCOMPARE(first.tasks.size(), size_t(1));
    QCOMPARE(sim.requests(QString(), "/netsdk/upload/chunk").size(), 1);
    QVERIFY(!sim.deviceFileExists(0, "up/resume-up.bin"));

    QVERIFY(sim.clearRequests());
    info.task_id = first.tasks.front();
    UploadObserver second;
    task = sdk->http_upload(info, &second);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(second.statusCount(), 1, 20000);
    sdk->release_upload(task);
    QCOMPARE(second.statuses.front(), zandoril::UPLOAD_FINISHED);
    QCOMPARE(second.tasks.front(), info.task_id);
    const QJsonArray chunks = sim.requests(QString(), "/netsdk/upload/chunk");
    QCOMPARE(chunks.size(), 3);
    QVERIFY(chunks.at(0).toObject().value("query").toString().contains("offset=1048576"));
    QVERIFY(sim.readDeviceFile(0, "up/resume-up.bin") == content);
}

void TstNetsdk::uploadReleaseWhileDeviceSilent()
{
    const QByteArray content = randomBytes(100000, 8);
    const QString local = tmp.filePath("silent-up.bin");
    QVERIFY(writeFile(local, content));
    QVERIFY(sim.writeDeviceFile(0, "up/.keep", ""));
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    DeviceSimFixture::Fault f;
    f.path = "/netsdk/upload/chunk";
    f.delayMs = 8000;
    QVERIFY(sim.scriptFault(f));
    model::up_file_info info;
    info.file_name = "silent-up.bin";
    info.file_size = content.size();
    info.local_path = local.toStdString();
    info.dir_id = sim.fileId(0, "up");
    UploadObserver obs;
    zandoril::upload* task = sdk->http_upload(info, &obs);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(sim.requests(QString(), "/netsdk/upload/chunk").size(), 1, 10000);
    const int before = obs.callbacks.load();
    QElapsedTimer t;
    t.start();
    sdk->release_upload(task);
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(obs.callbacks.load(), before);
    QCOMPARE(obs.statusCount(), 0);
    QVERIFY(!sim.deviceFileExists(0, "up/silent-up.bin"));
}

// ------------------------------------------------------------------ concurrency, links, push

void TstNetsdk::concurrentCalls()
{
    auto sdk = newSdk();
    QVERIFY(connectLan(*sdk));
    const int threads = 8;
    const int perThread = 15;
    std::atomic<int> good{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::string body = "{\"i\":" + std::to_string(i) + ",\"t\":" + std::to_string(t) + "}";
                protocol::response resp;
                const bool ok = (i % 2) ? sdk->api_req(body, "echo", "/device/directTransfer.json", 10, &resp)
                                        : sdk->http_req(body, "echo", "", "", "/api/v2/echo", 10, &resp);
                if (ok && resp.code == 1 && resp.data == body)
                    ++good;
            }
        });
    }
    for (auto& th : pool)
        th.join();
    QCOMPARE(good.load(), threads * perThread);
}

// An owner about to go shuts the instance down: a call and a download the
// server holds end at once, no status follows, later calls are not sent, and
// the instance then goes while the server still holds their answers.
void TstNetsdk::shutdownEndsWhatIsUnderWay()
{
    const QByteArray content = randomBytes(256 * 1024, 5);
    QVERIFY(sim.writeDeviceFile(0, "f/held.bin", content));
    auto sdk = newSdk(QString(), sim.wsUrl());
    QVERIFY(connectLan(*sdk));
    for (const char* path : {"/device/directTransfer.json", "/netsdk/file"}) {
        DeviceSimFixture::Fault f;
        f.path = QString::fromLatin1(path);
        f.holdName = QStringLiteral("shutdown");
        QVERIFY(sim.scriptFault(f));
    }
    protocol::response resp;
    std::promise<bool> answered;
    std::thread caller(
        [&] { answered.set_value(sdk->api_req("{}", "echo", "/device/directTransfer.json", 30, &resp)); });
    model::down_file_info info;
    info.file_id = sim.fileId(0, "f/held.bin");
    info.save_path = tmp.filePath("held.bin").toStdString();
    TransferObserver obs;
    zandoril::download* task = sdk->http_download(info, &obs);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(sim.heldReplies("shutdown"), 2, 10000);

    sdk->shutdown();
    caller.join();
    QVERIFY(!answered.get_future().get());
    QCOMPARE(resp.code, -1);
    protocol::response later;
    QVERIFY(!sdk->api_req("{}", "echo", "/device/directTransfer.json", 30, &later));
    QCOMPARE(sim.requests("echo").size(), 1);
    sdk->release_download(task);
    sdk.reset();
    QCOMPARE(sim.heldReplies("shutdown"), 2);
    QCOMPARE(obs.statusCount(), 0);
    QVERIFY(sim.releaseHeldReplies("shutdown"));
}

void TstNetsdk::shareLink_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("replyCode");
    QTest::newRow("right code") << "4321" << true << 1;
    QTest::newRow("wrong code") << "0000" << false << 2202;
}

void TstNetsdk::shareLink()
{
    QFETCH(QString, code);
    QFETCH(bool, ok);
    QFETCH(int, replyCode);
    QVERIFY(sim.createShareLink("share-1", "4321", 1));
    const QByteArray content = randomBytes(70000, 4);
    QVERIFY(sim.writeDeviceFile(1, "shared/s.bin", content));

    // A link instance has no user and no observer.
    std::unique_ptr<zandoril_network_sdk> sdk(new zandoril_network_sdk());
    zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.app_id = kAppId;
    option.app_key = kAppKey;
    sdk->init(option);

    model::extlink_info link;
    link.share_id = "share-1";
    link.code = code.toStdString();
    protocol::response resp;
    QCOMPARE(sdk->extlink_device(link, &resp), ok);
    QCOMPARE(resp.code, replyCode);
    if (!ok) {
        QVERIFY(!resp.info.empty());
        QVERIFY(!sdk->api_req("{}", "echo", "/device/directTransfer.json", 10, &resp));
        return;
    }
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 10, &resp));
    QCOMPARE(resp.code, 1);
    const QJsonArray recs = sim.requests("echo");
    QCOMPARE(recs.last().toObject().value("role").toString(), QString("relay"));

    model::down_file_info info;
    info.file_id = sim.fileId(1, "shared/s.bin");
    info.share_kind = 1;
    info.share_id = "share-1";
    info.share_code = "4321";
    info.save_path = tmp.filePath("shared.bin").toStdString();
    TransferObserver obs;
    zandoril::download* task = sdk->p2p_download(info, &obs);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_download(task);
    QCOMPARE(obs.statuses.front(), zandoril::DOWNLOAD_FINISHED);
    QVERIFY(readFile(tmp.filePath("shared.bin")) == content);
}

void TstNetsdk::pushChannel()
{
    SessionObserver obs;
    {
        // The client starts the library before it names the account, so the
        // first poll is already held for nobody when the account arrives.
        std::unique_ptr<zandoril_network_sdk> sdk(new zandoril_network_sdk());
        sdk->init(pushOption());
        sdk->set_observer(&obs);
        QTRY_COMPARE_WITH_TIMEOUT(sim.requests(QString(), "/push").size(), 1, 10000);
        model::user_info user;
        user.access_id = sim.accessId().toStdString();
        sdk->set_user_info(user);

        QVERIFY(sim.pushEvent("status", 3001, "device renamed", "", sim.accessId()));
        QVERIFY(sim.pushEvent("ws", 0, "", R"({"kind":"fileChanged"})", sim.accessId()));
        QVERIFY(sim.pushEvent("ws", 0, "", "for someone else", "another-account"));
        QTRY_VERIFY_WITH_TIMEOUT(obs.statusCount() == 1 && obs.pushCount() == 1, 10000);
        QCOMPARE(obs.statuses.front().first, 3001);
        QCOMPARE(obs.statuses.front().second, std::string("device renamed"));
        QCOMPARE(obs.pushes.front(), std::string(R"({"kind":"fileChanged"})"));
        // Events are delivered once: later polls ask from the last sequence on.
        QVERIFY(sim.pushEvent("ws", 0, "", "second", sim.accessId()));
        QTRY_COMPARE_WITH_TIMEOUT(obs.pushCount(), size_t(2), 10000);
        const int polls = sim.requests(QString(), "/push").size();
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests(QString(), "/push").size() > polls, 10000);
        QElapsedTimer t;
        t.start();
        sdk.reset();   // a poll is being held by the server right now
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }
    QCOMPARE(obs.statusCount(), size_t(1));
    QCOMPARE(obs.pushCount(), size_t(2));
    QCOMPARE(obs.pushes.back(), std::string("second"));
}

// A channel held back at init polls only once resumed, and its first poll
// asks from the start: what was queued meanwhile is delivered.
void TstNetsdk::pushHeldUntilResumed()
{
    SessionObserver obs;
    std::unique_ptr<zandoril_network_sdk> sdk(new zandoril_network_sdk());
    sdk->hold_push();
    sdk->init(pushOption());
    sdk->set_observer(&obs);
    // An account of its own: no event of another test is waiting for it.
    const QString account = QStringLiteral("held-push");
    model::user_info user;
    user.access_id = account.toStdString();
    sdk->set_user_info(user);
    QVERIFY(sim.pushEvent("ws", 0, "", "while held", account));
    // Calls go out meanwhile.
    protocol::response resp;
    QVERIFY(sdk->http_req("{}", "echo", "", "", "/api/v2/login", 10, &resp));
    QCOMPARE(sim.requests(QString(), "/push").size(), 0);

    sdk->resume_push();
    QTRY_COMPARE_WITH_TIMEOUT(obs.pushCount(), size_t(1), 10000);
    QCOMPARE(obs.pushes.front(), std::string("while held"));
    // A second resume starts no second channel: the next event comes once.
    sdk->resume_push();
    QVERIFY(sim.pushEvent("ws", 0, "", "after", account));
    QTRY_COMPARE_WITH_TIMEOUT(obs.pushCount(), size_t(2), 10000);
    sdk.reset();
    QCOMPARE(obs.pushCount(), size_t(2));
    QCOMPARE(obs.pushes.back(), std::string("after"));
}

// A library on the test server that logs to logPath.
std::unique_ptr<zandoril_network_sdk> TstNetsdk::loggingTo(const QString& logPath)
{
    std::unique_ptr<zandoril_network_sdk> sdk(new zandoril_network_sdk());
    zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.ws_url = sim.wsUrl().toStdString();
    option.log_path = logPath.toStdString();
    option.app_id = kAppId;
    option.app_key = kAppKey;
    sdk->init(option);
    return sdk;
}

void TstNetsdk::logHoldsNoSecret()
{
    const QString logPath = tmp.filePath("netsdk.log");
    std::string token;
    {
        std::unique_ptr<zandoril_network_sdk> sdk = loggingTo(logPath);
        model::user_info user;
        user.access_id = sim.accessId().toStdString();
        user.cookie = "session-cookie";
        sdk->set_user_info(user);

        model::device_info info = deviceInfo();
        info.local_login = true;
        info.account = sim.localAccount().toStdString();
        info.password = sim.localPassword().toStdString();
        protocol::response resp;
        QVERIFY(sdk->switch_device(info, &resp));
        token = parseObject(resp.data).value("token").toString().toStdString();
        QVERIFY(!token.empty());
        QVERIFY(sdk->http_req(R"({"password":"body-secret"})", "echo", "", "", "/api/v2/login", 10, &resp));
        QVERIFY(sdk->api_req(R"({"code":"1234"})", "echo", "/device/directTransfer.json", 10, &resp));
        QTRY_VERIFY_WITH_TIMEOUT(!sim.requests(QString(), "/push").isEmpty(), 10000);
    }
    const QByteArray log = readFile(logPath);
    QVERIFY(log.contains("/device/directTransfer.json"));
    for (const std::string& secret : {std::string("session-cookie"), sim.localPassword().toStdString(),
                                      std::string(kAppKey), token, std::string("body-secret")})
        QVERIFY2(!log.contains(QByteArray::fromStdString(secret)), "a secret reached the log");
}

void TstNetsdk::logOpensOnlyItsOwnFile_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a link to a file elsewhere") << "link";
    QTest::newRow("a second name of a file elsewhere") << "hard link";
    QTest::newRow("a FIFO") << "fifo";
}

// Whatever is put at the log's name, the library neither writes through it
// nor waits on it: it logs nothing then.
void TstNetsdk::logOpensOnlyItsOwnFile()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath("netsdk.log");
    const QString elsewhere = dir.filePath("elsewhere.txt");
    {
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("the user's");
    }
    if (planted == "link")
        QVERIFY(QFile::link(elsewhere, logPath));
    else if (planted == "hard link")
        QCOMPARE(::link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(logPath).constData()), 0);
    else
        QCOMPARE(::mkfifo(QFile::encodeName(logPath).constData(), 0600), 0);

    std::unique_ptr<zandoril_network_sdk> sdk = loggingTo(logPath);
    protocol::response resp;
    QVERIFY(sdk->http_req("{}", "echo", "", "", "/api/v2/login", 10, &resp));
    sdk.reset();
    QCOMPARE(readFile(elsewhere), QByteArray("the user's"));
}

QTEST_GUILESS_MAIN(TstNetsdk)
#include "tst_netsdk.moc"
