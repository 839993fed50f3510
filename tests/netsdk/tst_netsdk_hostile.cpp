// The network library against a hostile or broken server: replies that would
// cost without bound or hold numbers out of every range, ranged answers that
// do not match the range asked, transfers that trickle, requests whose
// signature does not match, a push server that never holds a poll; a save
// path that is a link or a FIFO.
#include "netsdktest.h"
#include "plantedfifo.h"

#include <netsdk/json_number.h>
#include <netsdk/req_proto.h>

#include <QtTest>

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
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
    void savesOnlyToARegularFile_data();
    void savesOnlyToARegularFile();
    void minimumSpeed_data();
    void minimumSpeed();
    void signatureChecked_data();
    void signatureChecked();
    void numberReader_data();
    void numberReader();
    void outOfRangeNumbers_data();
    void outOfRangeNumbers();
    void hostilePushReply_data();
    void hostilePushReply();
    void hostilePingReply_data();
    void hostilePingReply();
    void pushPollsBackOffFromInstantAnswers();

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

void TstNetsdkHostile::savesOnlyToARegularFile_data()
{
    QTest::addColumn<QString>("kind");   // what is at the save path: link (to a file outside), fifo
    QTest::addColumn<int>("offset");
    QTest::newRow("link, from the first byte") << "link" << 0;
    QTest::newRow("link, resumed") << "link" << 1000;
    QTest::newRow("FIFO, from the first byte") << "fifo" << 0;
    QTest::newRow("FIFO, resumed") << "fifo" << 1000;
}

// The save path is the client's own file: a link there is not followed (the
// file it names is neither written nor cut short) and a FIFO is not waited
// on; neither is taken for the file.
void TstNetsdkHostile::savesOnlyToARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, offset);
    const QByteArray content = randomBytes(50000, 23);
    QVERIFY(sim.writeDeviceFile(0, "saved/a.bin", content));
    const QString save = tmp.filePath(QStringLiteral("planted-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    const QString outside = save + "-outside";
    const QByteArray outsideText = content.left(offset) + "a file of the user's";
    QVERIFY(writeFile(outside, outsideText));
    std::unique_ptr<PlantedFifo> fifo;
    if (kind == "link") {
        QVERIFY(QFile::link(outside, save));
    } else {
        fifo.reset(new PlantedFifo(save, 10000));
        QVERIFY(fifo->made());
    }
    auto sdk = newSdk(sim);
    QVERIFY(connectLan(sim, *sdk));
    model::down_file_info info;
    info.file_id = sim.fileId(0, "saved/a.bin");
    info.save_path = save.toStdString();
    info.offset = offset;
    TransferObserver obs;
    zandoril::download* task = sdk->http_download(info, &obs);
    QVERIFY(task);
    const bool started = task->start();
    const bool waited = fifo && fifo->released();
    if (started)
        QTRY_COMPARE_WITH_TIMEOUT(obs.statusCount(), 1, 20000);
    sdk->release_download(task);
    fifo.reset();
    QVERIFY2(!waited, "the library waited on a FIFO at the save path");
    QVERIFY2(!started, "the library saved to something other than a file of its own");
    QCOMPARE(readFile(outside), outsideText);
    QVERIFY(QFileInfo(save).isSymLink() == (kind == "link"));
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

namespace {

DeviceSimFixture::Fault rawReply(const QString& path, const QByteArray& body, int count = 1)
{
    DeviceSimFixture::Fault f;
    f.path = path;
    f.count = count;
    f.hasRaw = true;
    f.raw = body;
    return f;
}

} // namespace

void TstNetsdkHostile::numberReader_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("isInt64");
    QTest::addColumn<qint64>("int64");
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<QString>("text");   // empty: not a whole number

    const qint64 min64 = std::numeric_limits<qint64>::min();
    const qint64 max64 = std::numeric_limits<qint64>::max();
    QTest::newRow("zero") << QByteArray("0") << true << qint64(0) << true << "0";
    QTest::newRow("-2^63") << QByteArray("-9223372036854775808") << true << min64 << false << "-9223372036854775808";
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << true << max64 << false << "9223372036854775807";
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0) << false
                          << "9223372036854775808";
    QTest::newRow("2^64 - 1") << QByteArray("18446744073709551615") << false << qint64(0) << false
                              << "18446744073709551615";
    QTest::newRow("2^64") << QByteArray("18446744073709551616") << false << qint64(0) << false << "";
    QTest::newRow("-2^64") << QByteArray("-18446744073709551616") << false << qint64(0) << false << "";
    QTest::newRow("-2^63 - 1, a float that rounds to -2^63") << QByteArray("-9223372036854775809") << false
                                                            << qint64(0) << false << "";
    QTest::newRow("1e19, a whole float") << QByteArray("1e19") << false << qint64(0) << false << "";
    QTest::newRow("2^31") << QByteArray("2147483648") << true << qint64(2147483648LL) << false << "2147483648";
    QTest::newRow("-2^31") << QByteArray("-2147483648") << true << qint64(-2147483648LL) << true << "-2147483648";
    QTest::newRow("a fraction is truncated") << QByteArray("-12.9") << true << qint64(-12) << true << "";
    QTest::newRow("a whole float") << QByteArray("4.0") << true << qint64(4) << true << "4";
    QTest::newRow("1e-400 reads as 0") << QByteArray("1e-400") << true << qint64(0) << true << "0";
    QTest::newRow("text") << QByteArray("\"12\"") << false << qint64(0) << false << "";
    QTest::newRow("boolean") << QByteArray("true") << false << qint64(0) << false << "";
    QTest::newRow("null") << QByteArray("null") << false << qint64(0) << false << "";
    QTest::newRow("object") << QByteArray("{}") << false << qint64(0) << false << "";
}

// The one reader of numbers from outside never throws and never gives a
// number that does not fit: where jsoncpp's accessors would throw (2^63 as a
// signed integer, 1e19 as an integer), the read fails and leaves out alone.
void TstNetsdkHostile::numberReader()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, isInt64);
    QFETCH(qint64, int64);
    QFETCH(bool, isInt);
    QFETCH(QString, text);
    Json::Value array;
    QVERIFY(protocol::proto::json_from_string("[" + json.toStdString() + "]", array));
    const Json::Value& v = array[0];

    long long n = 7;
    QCOMPARE(protocol::json_int64(v, n), isInt64);
    QCOMPARE(qint64(n), isInt64 ? int64 : qint64(7));
    int i = 7;
    QCOMPARE(protocol::json_int(v, i), isInt);
    QCOMPARE(i, isInt ? int(int64) : 7);
    std::string out = "untouched";
    QCOMPARE(protocol::json_integer_text(v, out), !text.isEmpty());
    QCOMPARE(QString::fromStdString(out), text.isEmpty() ? QStringLiteral("untouched") : text);
}

void TstNetsdkHostile::outOfRangeNumbers_data()
{
    QTest::addColumn<QString>("call");   // request, switch
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answered");

    QTest::newRow("1e400 in the data") << "request" << QByteArray(R"({"code":1,"info":"","data":{"size":1e400}})")
                                       << false;
    QTest::newRow("-1e400 deep in the data")
        << "request" << QByteArray(R"({"code":1,"info":"","data":{"a":[1,{"b":-1e400}]}})") << false;
    QTest::newRow("a long whole part past the largest double")
        << "request" << (R"({"code":1,"info":"","data":)" + QByteArray(400, '9') + "}") << false;
    QTest::newRow("code past an int") << "request" << QByteArray(R"({"code":2147483648,"info":""})") << false;
    QTest::newRow("2^64 in the data") << "request"
                                      << QByteArray(R"({"code":1,"info":"","data":{"size":18446744073709551616}})")
                                      << true;
    QTest::newRow("1e-400 in the data") << "request" << QByteArray(R"({"code":1,"info":"","data":{"size":1e-400}})")
                                        << true;
    // The library reads this one itself.
    QTest::newRow("1e400 beside the device token")
        << "switch" << QByteArray(R"({"code":1,"info":"","data":{"token":"t","n":1e400}})") << false;
    QTest::newRow("device id 2^64 - 1 beside the device token")
        << "switch" << QByteArray(R"({"code":1,"info":"","data":{"token":"t","deviceId":18446744073709551615}})")
        << false;
}

// A reply holding a number that cannot be held (past the largest double) is
// a failed reply, not a success with its data lost; numbers that jsoncpp
// holds, however large, go through as sent.
void TstNetsdkHostile::outOfRangeNumbers()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, reply);
    QFETCH(bool, answered);
    auto sdk = newSdk(sim);
    protocol::response resp;
    if (call == "switch") {
        QVERIFY(sim.scriptFault(rawReply("/api/v2/netsdk/device/token", reply)));
        // A token the device does not know, or no answer at all: no connection either way.
        QVERIFY(!sdk->switch_device(deviceInfo(sim), &resp));
        return;
    }
    DeviceSimFixture::Fault f = rawReply(QString(), reply);
    f.command = "echo";
    QVERIFY(sim.scriptFault(f));
    QCOMPARE(sdk->http_req("{}", "echo", "", "", "/api/v2/echo", 10, &resp), answered);
    if (!answered) {
        QCOMPARE(resp.code, -1);
        QVERIFY(resp.data.empty());
        return;
    }
    QCOMPARE(resp.code, 1);
    QCOMPARE(QByteArray::fromStdString(resp.data), reply.mid(reply.indexOf("\"data\":") + 7).chopped(1));
}

void TstNetsdkHostile::hostilePushReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("delivered");   // pushes it gives

    QTest::newRow("seq 2^63") << QByteArray(R"({"code":1,"data":{"seq":9223372036854775808}})") << 0;
    QTest::newRow("seq 1e19") << QByteArray(R"({"code":1,"data":{"seq":1e19}})") << 0;
    QTest::newRow("seq 1e400") << QByteArray(R"({"code":1,"data":{"seq":1e400}})") << 0;
    QTest::newRow("event kind 2^64 - 1")
        << QByteArray(R"({"code":1,"data":{"seq":0,"events":[{"kind":18446744073709551615}]}})") << 0;
    QTest::newRow("event code 2^63, message 1e19")
        << QByteArray(R"({"code":1,"data":{"seq":0,"events":[{"kind":"ws","code":9223372036854775808,"data":1e19}]}})")
        << 1;
    QTest::newRow("wrong types") << QByteArray(R"({"code":1,"data":{"seq":"1","events":{"kind":"ws"}}})") << 0;
    QTest::newRow("invalid UTF-8") << QByteArray("{\"code\":1,\"data\":{\"seq\":0,\"events\":[{\"kind\":\"ws\","
                                                 "\"data\":\"\xff\xfe\"}]}}")
                                   << 1;
}

// A push reply the client cannot use fails that poll and nothing else: the
// channel polls on and delivers the next real event. (The library's push
// thread reads replies before anyone signs in: one such reply ended the
// client on every start.)
void TstNetsdkHostile::hostilePushReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, delivered);
    QVERIFY(sim.scriptFault(rawReply("/push", reply)));
    SessionObserver obs;
    SdkOptions options;
    options.wsUrl = sim.wsUrl();
    // An account of its own: no event of another row reaches it.
    options.accessId = QStringLiteral("push-%1").arg(QTest::currentDataTag());
    auto sdk = newSdk(sim, options);
    sdk->set_observer(&obs);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests(QString(), "/push").size() >= 2, 10000);
    QCOMPARE(obs.pushCount(), size_t(delivered));
    QVERIFY(sim.pushEvent("ws", 0, "", "after", options.accessId));
    QTRY_COMPARE_WITH_TIMEOUT(obs.pushCount(), size_t(delivered + 1), 10000);
    QCOMPARE(obs.pushes.back(), std::string("after"));
    sdk.reset();
    QCOMPARE(obs.statusCount(), size_t(0));
}

void TstNetsdkHostile::hostilePingReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answers");   // the device counts as answering there
    QTest::newRow("device id 2^64 - 1") << QByteArray(R"({"code":1,"data":{"deviceId":18446744073709551615}})")
                                        << false;
    QTest::newRow("1e400") << QByteArray(R"({"code":1,"data":{"deviceId":1e400}})") << false;
    // Not a device id that can be read: the reply names no other device.
    QTest::newRow("device id 1e19") << QByteArray(R"({"code":1,"data":{"deviceId":1e19}})") << true;
}

// The device watch reads the ping's reply on its own thread: a reply it cannot
// use is a device that did not answer there, never the end of the client.
void TstNetsdkHostile::hostilePingReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, answers);
    SdkOptions options;
    options.heartbeatSeconds = 1;
    SessionObserver obs;
    auto sdk = newSdk(sim, options);
    sdk->set_observer(&obs);
    QVERIFY(connectLan(sim, *sdk));
    QVERIFY(sim.clearRequests());
    QVERIFY(sim.scriptFault(rawReply("/netsdk/ping", reply, -1)));
    auto seen = [&](zandoril::network_status status) {
        const auto states = obs.networkSeen();
        return std::find(states.begin(), states.end(), status) != states.end();
    };
    if (answers) {
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests(QString(), "/netsdk/ping").size() >= 2, 15000);
        QVERIFY(!seen(zandoril::CONNECTE));
        QCOMPARE(obs.lastNetwork(), int(zandoril::LOCAL_LAN));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(seen(zandoril::CONNECTE), 15000);
    QVERIFY(sim.clearFaults());
    protocol::response resp;
    QVERIFY(sdk->reconnect_device(&resp));
    QCOMPARE(obs.lastNetwork(), int(zandoril::LOCAL_LAN));
}

// A push server that answers every poll at once, with events, is asked again
// after a gap that grows while it goes on (250, 500, 1000 ms, ...), never in a
// tight loop; every event still arrives.
void TstNetsdkHostile::pushPollsBackOffFromInstantAnswers()
{
    QVERIFY(sim.scriptFault(
        rawReply("/push", R"({"code":1,"data":{"seq":0,"events":[{"kind":"ws","data":"tick"}]}})", -1)));
    SessionObserver obs;
    SdkOptions options;
    options.wsUrl = sim.wsUrl();
    QElapsedTimer clock;
    clock.start();
    auto sdk = newSdk(sim, options);
    sdk->set_observer(&obs);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests(QString(), "/push").size() >= 4, 15000);
    // Three gaps lie between the first poll and the fourth.
    QVERIFY2(clock.elapsed() >= 250 + 500 + 1000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(obs.pushCount() >= 4, 10000);
    sdk.reset();
    const int polls = sim.requests(QString(), "/push").size();
    QVERIFY2(qint64(polls) <= 4 + clock.elapsed() / 2000, qPrintable(QString::number(polls)));
}

QTEST_GUILESS_MAIN(TstNetsdkHostile)
#include "tst_netsdk_hostile.moc"
