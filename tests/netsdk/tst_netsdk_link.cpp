// The network library's link to a device over time: a connected device that
// stops answering is reported, its route changes or ends, and a reconnection
// brings it back; a device slow to answer keeps its route; the push channel's
// pace.
#include "netsdktest.h"
#include "watch_pace.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

using namespace sdk::cores;
using namespace netsdktest;

class TstNetsdkLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void deviceLoss_data();
    void deviceLoss();
    void deviceStillAnswering();
    void busyDeviceKeepsItsRoute_data();
    void busyDeviceKeepsItsRoute();
    void silentDeviceLostInBound();
    void pushBacksOff_data();
    void pushBacksOff();

private:
    // An instance connected on the LAN, reporting to obs, whose watch looks
    // at the device only after a failed call; null when it did not connect.
    std::unique_ptr<zandoril_network_sdk> connectedSdk(SessionObserver& obs, SdkOptions options = SdkOptions());
    // A device call that the device drops: the watch looks at the device.
    bool failCall(zandoril_network_sdk& sdk);
    int pings() { return sim.requests(QString(), "/netsdk/ping").size(); }

    DeviceSimFixture sim;
    QTemporaryDir tmp;
};

void TstNetsdkLink::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    QVERIFY2(sim.start(options), qPrintable(sim.errorString()));
    QVERIFY(sim.setAppKey(kAppId, kAppKey));
    QVERIFY(tmp.isValid());
}

void TstNetsdkLink::init()
{
    QVERIFY(sim.clearFaults());
    QVERIFY(sim.setPollHold(3000));
    QVERIFY(sim.clearRequests());
    QVERIFY(sim.setOnline(0, true));
    QVERIFY(sim.setLanReachable(0, true));
}

void TstNetsdkLink::deviceLoss_data()
{
    QTest::addColumn<bool>("viaRelay");     // connected through the relay from the start
    QTest::addColumn<QString>("loss");      // offline, lanOnly
    QTest::addColumn<QString>("noticedBy"); // call, download, upload, heartbeat
    QTest::addColumn<int>("after");         // the state reported in the end

    QTest::newRow("offline, noticed by a failed command") << false << "offline" << "call" << int(zandoril::NONE);
    QTest::newRow("offline, noticed by a failed download") << false << "offline" << "download" << int(zandoril::NONE);
    QTest::newRow("offline, noticed by a failed upload") << false << "offline" << "upload" << int(zandoril::NONE);
    QTest::newRow("offline, noticed with no call made") << false << "offline" << "heartbeat" << int(zandoril::NONE);
    QTest::newRow("offline behind the relay") << true << "offline" << "call" << int(zandoril::NONE);
    QTest::newRow("LAN lost, the relay still answers") << false << "lanOnly" << "call"
                                                       << int(zandoril::REMOTE_WAN);
    QTest::newRow("LAN lost with no call made, the relay answers") << false << "lanOnly" << "heartbeat"
                                                                   << int(zandoril::REMOTE_WAN);
}

// A connected device that stops answering is reported: CONNECTE while another
// route is looked for, then the route found or NONE. After NONE the instance
// has no connection until reconnect_device, which the device tab runs from
// that report.
void TstNetsdkLink::deviceLoss()
{
    QFETCH(bool, viaRelay);
    QFETCH(QString, loss);
    QFETCH(QString, noticedBy);
    QFETCH(int, after);

    const QByteArray content = randomBytes(200000, 5);
    QVERIFY(sim.writeDeviceFile(0, "loss/a.bin", content));
    const qint64 fileId = sim.fileId(0, "loss/a.bin");
    const QString local = tmp.filePath("loss-up.bin");
    QVERIFY(writeFile(local, content));
    if (viaRelay)
        QVERIFY(sim.setLanReachable(0, false));

    SdkOptions options;
    // Only the heartbeat rows rely on the heartbeat; the others must not wait for it.
    options.heartbeatSeconds = noticedBy == "heartbeat" ? 1 : 0;
    auto sdk = newSdk(sim, options);
    SessionObserver obs;
    sdk->set_observer(&obs);
    QVERIFY(connectLan(sim, *sdk));
    const int connected = viaRelay ? int(zandoril::REMOTE_WAN) : int(zandoril::LOCAL_LAN);
    QCOMPARE(obs.lastNetwork(), connected);

    if (loss == "offline")
        QVERIFY(sim.setOnline(0, false));
    else
        QVERIFY(sim.setLanReachable(0, false));

    protocol::response resp;
    if (noticedBy == "call") {
        QVERIFY(!sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
    } else if (noticedBy == "download") {
        model::down_file_info info;
        info.file_id = fileId;
        info.save_path = tmp.filePath("loss-down.bin").toStdString();
        TransferObserver down;
        zandoril::download* task = viaRelay ? sdk->p2p_download(info, &down) : sdk->http_download(info, &down);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(down.statusCount(), 1, 20000);
        sdk->release_download(task);
        QCOMPARE(down.errCodes.front(), -1);
    } else if (noticedBy == "upload") {
        model::up_file_info info;
        info.file_name = "loss-up.bin";
        info.file_size = content.size();
        info.local_path = local.toStdString();
        info.dir_id = 0;
        UploadObserver up;
        zandoril::upload* task = sdk->http_upload(info, &up);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(up.statusCount(), 1, 20000);
        sdk->release_upload(task);
        QCOMPARE(up.errCodes.front(), -1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(obs.lastNetwork(), after, 20000);
    const auto seen = obs.networkSeen();
    QVERIFY(seen.size() >= 3);
    QCOMPARE(int(seen[seen.size() - 2]), int(zandoril::CONNECTE));

    if (after == zandoril::REMOTE_WAN) {
        // Device calls now take the relay.
        QVERIFY(sim.clearRequests());
        QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
        QCOMPARE(resp.code, 1);
        QCOMPARE(sim.requests("echo").at(0).toObject().value("role").toString(), QString("relay"));
        return;
    }
    // No connection any more: nothing is sent until the device tab reconnects.
    QVERIFY(sim.clearRequests());
    QVERIFY(!sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
    QCOMPARE(resp.info, std::string("no device connection"));
    QVERIFY(sim.requests("echo").isEmpty());
    model::down_file_info info;
    info.file_id = fileId;
    TransferObserver none;
    QVERIFY(sdk->http_download(info, &none) == nullptr);

    QVERIFY(sim.setOnline(0, true));
    QVERIFY(sdk->reconnect_device(&resp));
    QCOMPARE(resp.code, 1);
    QCOMPARE(obs.lastNetwork(), connected);
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
    QCOMPARE(resp.code, 1);
}

// A call that failed on its own (the device dropped that one request) makes
// the library look at the device, which still answers: nothing is reported
// and calls go on on the same route.
void TstNetsdkLink::deviceStillAnswering()
{
    SessionObserver obs;
    auto sdk = connectedSdk(obs);
    QVERIFY(sdk);
    QVERIFY(sim.clearRequests());
    QVERIFY(failCall(*sdk));
    protocol::response resp;
    QTRY_VERIFY_WITH_TIMEOUT(!sim.requests(QString(), "/netsdk/ping").isEmpty(), 10000);
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
    QCOMPARE(resp.code, 1);
    QCOMPARE(sim.requests("echo").last().toObject().value("role").toString(), QString("device"));
    const auto seen = obs.networkSeen();
    QCOMPARE(seen.size(), size_t(1));
    QCOMPARE(int(seen.front()), int(zandoril::LOCAL_LAN));
}

namespace {

// The watch's waits at a tenth in the tests of a slow device: its tries on
// the LAN wait 200, 500 and 1000 ms, its search then 200 ms on the LAN and
// 500 ms on the relay.
constexpr int kPace = 10;
constexpr qint64 kTriesMs = (2000 + 5000 + 10000) * kPace / 100;
constexpr qint64 kSearchMs = (2000 + 5000) * kPace / 100;
// What a loaded machine may add to the waits.
constexpr qint64 kSlackMs = 10000;

// Sets the watch's pace for one test.
struct WatchPace {
    explicit WatchPace(int percent) { sdk::netsdk_detail::set_watch_pace(percent); }
    ~WatchPace() { sdk::netsdk_detail::set_watch_pace(100); }
};

} // namespace

std::unique_ptr<zandoril_network_sdk> TstNetsdkLink::connectedSdk(SessionObserver& obs, SdkOptions options)
{
    options.heartbeatSeconds = 0;
    auto sdk = newSdk(sim, options);
    sdk->set_observer(&obs);
    return connectLan(sim, *sdk) ? std::move(sdk) : nullptr;
}

bool TstNetsdkLink::failCall(zandoril_network_sdk& sdk)
{
    DeviceSimFixture::Fault f;
    f.command = "echo";
    f.drop = true;
    protocol::response resp;
    return sim.scriptFault(f) && !sdk.api_req("{}", "echo", "/device/directTransfer.json", 5, &resp);
}

void TstNetsdkLink::busyDeviceKeepsItsRoute_data()
{
    QTest::addColumn<bool>("receiving");   // else: pings answered late
    QTest::newRow("pings answered after the first wait, within the second") << false;
    QTest::newRow("pings unanswered while a download receives") << true;
}

// A busy device is not a lost one: a ping answered after the first wait but
// within the longer second one, or bytes that keep coming to a download on
// the route while no ping is answered, keep the route; nothing is reported.
void TstNetsdkLink::busyDeviceKeepsItsRoute()
{
    QFETCH(bool, receiving);
    WatchPace pace(kPace);
    QVERIFY(sim.writeDeviceFile(0, "busy/slow.bin", randomBytes(6000, 3)));
    SdkOptions options;
    options.minSpeedBytes = 0;
    SessionObserver obs;
    auto sdk = connectedSdk(obs, options);
    QVERIFY(sdk);
    QVERIFY(sim.clearRequests());

    DeviceSimFixture::Fault ping;
    ping.path = "/netsdk/ping";
    const QString holdName = QStringLiteral("busy pings %1").arg(QTest::currentDataTag());
    if (receiving) {
        ping.count = -1;
        ping.holdName = holdName;
    } else {
        ping.count = 2;
        ping.delayMs = 350;   // past the first wait (200 ms), within the second (500 ms)
    }
    QVERIFY(sim.scriptFault(ping));
    TransferObserver down;
    zandoril::download* task = nullptr;
    if (receiving) {
        // A byte every 2 ms: the download receives all through the tries.
        DeviceSimFixture::Fault trickle;
        trickle.path = "/netsdk/file";
        trickle.trickleMs = 2;
        QVERIFY(sim.scriptFault(trickle));
        model::down_file_info info;
        info.file_id = sim.fileId(0, "busy/slow.bin");
        info.save_path = tmp.filePath("busy-slow.bin").toStdString();
        task = sdk->http_download(info, &down);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(sim.requests(QString(), "/netsdk/file").size(), 1, 10000);
    }
    // Three failed calls, each making the watch look again once it is done
    // with the look before: a watch that gave the route up would have said
    // so before its third ping (two missed tries, then the search).
    for (int looks = 1; looks <= 3; ++looks) {
        QVERIFY(failCall(*sdk));
        QTRY_VERIFY_WITH_TIMEOUT(pings() >= looks, kTriesMs + kSearchMs + kSlackMs);
    }
    const auto seen = obs.networkSeen();
    QCOMPARE(seen.size(), size_t(1));
    QCOMPARE(int(seen.front()), int(zandoril::LOCAL_LAN));
    if (task)
        sdk->release_download(task);
    QVERIFY(sim.releaseHeldReplies(holdName));
    // Calls go on on the same route.
    protocol::response resp;
    QVERIFY(sdk->api_req("{}", "echo", "/device/directTransfer.json", 5, &resp));
    QCOMPARE(sim.requests("echo").last().toObject().value("role").toString(), QString("device"));
}

// A device that answers nothing any more is given up, but only after every
// try on its route, each waiting longer, and the search of the others: no
// sooner than the tries' waits, and within the tries' and the search's.
void TstNetsdkLink::silentDeviceLostInBound()
{
    WatchPace pace(kPace);
    SessionObserver obs;
    auto sdk = connectedSdk(obs);
    QVERIFY(sdk);
    DeviceSimFixture::Fault ping;
    ping.path = "/netsdk/ping";
    ping.count = -1;
    ping.holdName = QStringLiteral("silent pings");
    QVERIFY(sim.scriptFault(ping));
    QVERIFY(sim.clearRequests());

    QElapsedTimer waited;
    waited.start();
    QVERIFY(failCall(*sdk));
    QTRY_COMPARE_WITH_TIMEOUT(obs.lastNetwork(), int(zandoril::NONE), kTriesMs + kSearchMs + kSlackMs);
    const qint64 elapsed = waited.elapsed();
    QVERIFY2(elapsed >= kTriesMs, qPrintable(QStringLiteral("lost after %1 ms").arg(elapsed)));
    QVERIFY2(elapsed < kTriesMs + kSearchMs + kSlackMs, qPrintable(QStringLiteral("lost after %1 ms").arg(elapsed)));
    const auto seen = obs.networkSeen();
    QCOMPARE(seen.size(), size_t(3));
    QCOMPARE(int(seen[1]), int(zandoril::CONNECTE));
    // Three tries on the LAN, then the LAN and the relay once each.
    QCOMPARE(pings(), 5);
    QVERIFY(sim.releaseHeldReplies(ping.holdName));
}

void TstNetsdkLink::pushBacksOff_data()
{
    QTest::addColumn<QString>("answer");   // empty: at once with no event; failure: at once with a failure
    QTest::newRow("answered at once with no event") << "empty";
    QTest::newRow("answered at once with a failure") << "failure";
    QTest::newRow("not answered") << "dropped";
}

// A push server that answers every poll at once, empty or failing, is not
// polled in a tight loop: the pause between polls grows (1 s, 2 s, ...).
// An event still comes through, and a poll the server holds again is
// followed at once by the next.
void TstNetsdkLink::pushBacksOff()
{
    QFETCH(QString, answer);
    QVERIFY(sim.setPollHold(0));
    if (answer != "empty") {
        DeviceSimFixture::Fault f;
        f.path = "/push";
        f.count = -1;
        f.hasCode = answer == "failure";
        f.code = 500;
        f.drop = answer == "dropped";
        QVERIFY(sim.scriptFault(f));
    }
    SdkOptions options;
    options.wsUrl = sim.wsUrl();
    auto sdk = newSdk(sim, options);
    SessionObserver obs;
    sdk->set_observer(&obs);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests(QString(), "/push").size() >= 3, 20000);
    const QJsonArray polls = sim.requests(QString(), "/push");
    const qint64 first = qint64(polls.at(1).toObject().value("ms").toDouble() - polls.at(0).toObject().value("ms").toDouble());
    const qint64 second = qint64(polls.at(2).toObject().value("ms").toDouble() - polls.at(1).toObject().value("ms").toDouble());
    QVERIFY2(first >= 900, qPrintable(QString::number(first)));
    QVERIFY2(second >= 1800, qPrintable(QString::number(second)));

    // The server holds polls again: an event gets through.
    QVERIFY(sim.clearFaults());
    QVERIFY(sim.setPollHold(3000));
    const std::string event = "after the pause: " + answer.toStdString();
    QVERIFY(sim.pushEvent("ws", 0, "", QString::fromStdString(event), sim.accessId()));
    auto arrived = [&] {
        std::lock_guard<std::mutex> l(obs.m);
        return std::find(obs.pushes.begin(), obs.pushes.end(), event) != obs.pushes.end();
    };
    QTRY_VERIFY_WITH_TIMEOUT(arrived(), 20000);
}

QTEST_GUILESS_MAIN(TstNetsdkLink)
#include "tst_netsdk_link.moc"
