// The network library against a hostile or broken server: replies that would
// cost without bound, ranged answers that do not match the range asked,
// transfers that trickle, requests whose signature does not match.
#include "netsdktest.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace sdk::cores;
using namespace netsdktest;

class TstNetsdkHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void boundedReplies_data();
    void boundedReplies();
    void rangedAnswers_data();
    void rangedAnswers();
    void minimumSpeed_data();
    void minimumSpeed();
    void signatureChecked_data();
    void signatureChecked();

private:
    DeviceSimFixture sim;
    QTemporaryDir tmp;
};

void TstNetsdkHostile::initTestCase()
{
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QVERIFY(sim.setAppKey(kAppId, kAppKey));
    QVERIFY(tmp.isValid());
}

void TstNetsdkHostile::init()
{
    QVERIFY(sim.clearFaults());
    QVERIFY(sim.clearRequests());
    QVERIFY(sim.setOnline(0, true));
    QVERIFY(sim.setLanReachable(0, true));
}

void TstNetsdkHostile::boundedReplies_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<qint64>("arrayBytes");   // an envelope whose data is an array of zeros this long
    QTest::addColumn<int>("nestDepth");       // or arrays nested this deep
    QTest::addColumn<bool>("answered");

    QTest::newRow("an envelope far past the size cap") << false << qint64(40 * 1024 * 1024) << 0 << false;
    QTest::newRow("an envelope just past the size cap") << true << qint64(9 * 1024 * 1024) << 0 << false;
    QTest::newRow("millions of values under the size cap") << true << qint64(6 * 1024 * 1024) << 0 << false;
    QTest::newRow("nesting too deep") << false << qint64(0) << 5000 << false;
    // What a real reply may hold still goes through whole.
    QTest::newRow("a large reply within bounds") << true << qint64(600 * 1024) << 0 << true;
    QTest::newRow("nesting within bounds") << false << qint64(0) << 100 << true;
}

// No reply may cost without bound: one past the size cap, or holding too many
// values or levels, is no answer (false, -1) and is refused within the call's
// time-out, before it is built in memory.
void TstNetsdkHostile::boundedReplies()
{
    QFETCH(bool, device);
    QFETCH(qint64, arrayBytes);
    QFETCH(int, nestDepth);
    QFETCH(bool, answered);

    auto sdk = newSdk(sim);
    if (device)
        QVERIFY(connectLan(sim, *sdk));
    DeviceSimFixture::Fault f;
    f.command = "echo";
    f.hugeArrayBytes = arrayBytes;
    f.nestDepth = nestDepth;
    QVERIFY(sim.scriptFault(f));

    const int timeout = 20;
    protocol::response resp;
    QElapsedTimer t;
    t.start();
    const bool ok = device ? sdk->api_req("{}", "echo", "/device/directTransfer.json", timeout, &resp)
                           : sdk->http_req("{}", "echo", "", "", "/api/v2/echo", timeout, &resp);
    QVERIFY2(t.elapsed() < timeout * 1000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(ok, answered);
    if (!answered) {
        QCOMPARE(resp.code, -1);
        QVERIFY(resp.data.empty());
        QVERIFY(!resp.info.empty());
        return;
    }
    QCOMPARE(resp.code, 1);
    // The data comes as sent.
    if (arrayBytes) {
        QVERIFY(resp.data.size() > size_t(arrayBytes) - 64);
        QCOMPARE(resp.data.substr(0, 4), std::string("[0,0"));
    } else {
        QCOMPARE(resp.data, std::string(size_t(nestDepth), '[') + std::string(size_t(nestDepth), ']'));
    }
}

void TstNetsdkHostile::rangedAnswers_data()
{
    QTest::addColumn<QString>("lie");     // how the server answers the range
    QTest::addColumn<bool>("stream");
    QTest::addColumn<int>("offset");      // -1: the file's size
    QTest::addColumn<bool>("finished");

    for (bool stream : {false, true}) {
        const char* kind = stream ? "stream" : "file";
        QTest::addRow("shorter than asked, %s", kind) << "short" << stream << 100000 << false;
        QTest::addRow("longer than the range it names, %s", kind) << "long" << stream << 100000 << false;
        QTest::addRow("starting elsewhere, %s", kind) << "elsewhere" << stream << 100000 << false;
        QTest::addRow("200 with no body, %s", kind) << "empty200" << stream << 100000 << false;
        QTest::addRow("resumed at exactly the end, %s", kind) << "" << stream << -1 << true;
        QTest::addRow("a true answer, %s", kind) << "" << stream << 100000 << true;
    }
}

// A ranged download finishes only when the answer is the range asked: its
// Content-Range starts at the offset and runs to the end of the file, and its
// bytes are that many. Anything else fails and never leaves a wrong file
// reported as finished. Asking from exactly the end of the file finishes.
void TstNetsdkHostile::rangedAnswers()
{
    QFETCH(QString, lie);
    QFETCH(bool, stream);
    QFETCH(int, offset);
    QFETCH(bool, finished);

    const QByteArray content = randomBytes(300000, 21);
    QVERIFY(sim.writeDeviceFile(0, "range/a.bin", content));
    if (offset < 0)
        offset = content.size();
    const QString save = tmp.filePath(QStringLiteral("range-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(writeFile(save, content.left(offset)));
    if (!lie.isEmpty()) {
        DeviceSimFixture::Fault f;
        f.path = "/netsdk/file";
        f.range = lie;
        QVERIFY(sim.scriptFault(f));
    }
    auto sdk = newSdk(sim);
    QVERIFY(connectLan(sim, *sdk));
    model::down_file_info info;
    info.file_id = sim.fileId(0, "range/a.bin");
    info.save_path = save.toStdString();
    info.offset = offset;
    TransferObserver obs;
    zandoril::download* task = stream ? sdk->http_download_stream(info, &obs) : sdk->http_download(info, &obs);
    QVERIFY(task && task->start());
    QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_download(task);

    QCOMPARE(obs.statuses.front(), finished ? zandoril::DOWNLOAD_FINISHED : zandoril::TRANSFER_FAILED);
    if (finished) {
        QCOMPARE(obs.progress.back(), std::make_pair((long long)content.size(), (long long)content.size()));
        if (stream)
            QVERIFY(obs.streamed == content.mid(offset));
        else
            QVERIFY(readFile(save) == content);
        return;
    }
    QCOMPARE(obs.errCodes.front(), -3);
    // Not one byte of a wrong answer was taken for the file.
    QVERIFY(obs.streamed.isEmpty());
    QVERIFY(readFile(save) == content.left(offset));
}

void TstNetsdkHostile::minimumSpeed_data()
{
    QTest::addColumn<QString>("transfer");   // download, stream, upload
    QTest::newRow("download trickling") << "download";
    QTest::newRow("stream trickling") << "stream";
    QTest::newRow("upload chunk reply trickling") << "upload";
}

// A transfer, or the reply to an upload chunk, that trickles at one byte a
// second is given up under the minimum-speed rule (here 1 KiB/s over 2 s)
// instead of running on for ever.
void TstNetsdkHostile::minimumSpeed()
{
    QFETCH(QString, transfer);
    const QByteArray content = randomBytes(200000, 8);
    QVERIFY(sim.writeDeviceFile(0, "slow/a.bin", content));
    QVERIFY(sim.writeDeviceFile(0, "slow-up/.keep", ""));
    const QString local = tmp.filePath("slow-up.bin");
    QVERIFY(writeFile(local, content));
    SdkOptions options;
    options.minSpeedBytes = 1024;
    options.minSpeedSeconds = 2;
    auto sdk = newSdk(sim, options);
    QVERIFY(connectLan(sim, *sdk));
    DeviceSimFixture::Fault f;
    f.path = transfer == "upload" ? "/netsdk/upload/chunk" : "/netsdk/file";
    f.trickleMs = 1000;
    QVERIFY(sim.scriptFault(f));

    int status = 0;
    int errCode = 0;
    if (transfer == "upload") {
        model::up_file_info info;
        info.file_name = "slow.bin";
        info.file_size = content.size();
        info.local_path = local.toStdString();
        info.dir_id = sim.fileId(0, "slow-up");
        UploadObserver obs;
        zandoril::upload* task = sdk->http_upload(info, &obs);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 25000);
        sdk->release_upload(task);
        status = obs.statuses.front();
        errCode = obs.errCodes.front();
    } else {
        model::down_file_info info;
        info.file_id = sim.fileId(0, "slow/a.bin");
        info.save_path = tmp.filePath("slow-down.bin").toStdString();
        TransferObserver obs;
        zandoril::download* task =
            transfer == "stream" ? sdk->http_download_stream(info, &obs) : sdk->http_download(info, &obs);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 25000);
        sdk->release_download(task);
        status = obs.statuses.front();
        errCode = obs.errCodes.front();
    }
    QCOMPARE(status, zandoril::TRANSFER_FAILED);
    QCOMPARE(errCode, -1);
}

void TstNetsdkHostile::signatureChecked_data()
{
    QTest::addColumn<QString>("call");   // cloud, device, download, upload
    QTest::addColumn<bool>("rightKey");
    QTest::addColumn<QByteArray>("cmd");
    for (const char* call : {"cloud", "device", "download", "upload"}) {
        QTest::addRow("%s, right key", call) << call << true << QByteArray("echo");
        QTest::addRow("%s, wrong key", call) << call << false << QByteArray("echo");
    }
    // The line break is left out of the header: the signature covers what is sent.
    QTest::addRow("cloud, command with a line break") << "cloud" << true << QByteArray("ec\r\nho");
    QTest::addRow("device, command with a line break") << "device" << true << QByteArray("ec\nho");
}

// Every request carries a signature the server can check, binary upload
// chunks and bodiless downloads included; one signed with another key is
// refused (code 4030).
void TstNetsdkHostile::signatureChecked()
{
    QFETCH(QString, call);
    QFETCH(bool, rightKey);
    QFETCH(QByteArray, cmd);
    const QByteArray content = randomBytes(1500000, 4);
    QVERIFY(sim.writeDeviceFile(0, "sign/a.bin", content));
    QVERIFY(sim.writeDeviceFile(0, "sign-up/.keep", ""));
    const QString local = tmp.filePath("sign-up.bin");
    QVERIFY(writeFile(local, content));

    auto sdk = newSdk(sim);
    QVERIFY(connectLan(sim, *sdk));
    if (!rightKey) {
        // The same instance, now with another key: the connection stays.
        zandoril::zandoril_channel_option option;
        option.app_url = sim.cloudUrl().toStdString();
        option.app_id = kAppId;
        option.app_key = "not-the-key";
        sdk->init(option);
    }
    const int refused = 4030;
    protocol::response resp;
    if (call == "cloud" || call == "device") {
        const bool ok = call == "cloud"
            ? sdk->http_req("{\"a\":1}", cmd.toStdString(), "", "", "/api/v2/echo", 10, &resp)
            : sdk->api_req("{\"a\":1}", cmd.toStdString(), "/device/directTransfer.json", 10, &resp);
        QVERIFY(ok);
        QCOMPARE(resp.code, rightKey ? 1 : refused);
        return;
    }
    int status = 0;
    int errCode = 0;
    if (call == "download") {
        model::down_file_info info;
        info.file_id = sim.fileId(0, "sign/a.bin");
        info.save_path = tmp.filePath("sign-down.bin").toStdString();
        TransferObserver obs;
        zandoril::download* task = sdk->http_download(info, &obs);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
        sdk->release_download(task);
        status = obs.statuses.front();
        errCode = obs.errCodes.front();
    } else {
        model::up_file_info info;
        info.file_name = QStringLiteral("sign-%1.bin").arg(rightKey).toStdString();
        info.file_size = content.size();
        info.local_path = local.toStdString();
        info.dir_id = sim.fileId(0, "sign-up");
        UploadObserver obs;
        zandoril::upload* task = sdk->http_upload(info, &obs);
        QVERIFY(task && task->start());
        QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
        sdk->release_upload(task);
        status = obs.statuses.front();
        errCode = obs.errCodes.front();
    }
    QCOMPARE(status, rightKey ? (call == "download" ? zandoril::DOWNLOAD_FINISHED : zandoril::UPLOAD_FINISHED)
                              : zandoril::TRANSFER_FAILED);
    QCOMPARE(errCode, rightKey ? 0 : refused);
}

QTEST_GUILESS_MAIN(TstNetsdkHostile)
#include "tst_netsdk_hostile.moc"
