// The worker pool and the request bridge against the test device server.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "proberecord.h"

#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "utils/secretmask.h"
#include "storages/zandorilnet.h"
#include "storages/zandorilsdk.h"
#include "utils/executer.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QSettings>
#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <atomic>

namespace {

const char* const kPath = "/device/directTransfer.json";

QStringList g_log;
QMutex g_logLock;

// Qt may call a message handler from whichever thread logs, so the append holds g_logLock. The
// tests take the same lock to clear and to read g_log.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    QMutexLocker locker(&g_logLock);
    g_log.append(msg);
}

// The compact form adds no line breaks or padding, and the size of the result is the byte count
// that logLinesAreBounded looks for after "sent:".
std::string json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// The tests share one simulated server, one connected session and one bridge, set up once in
// initTestCase. What a test scripts or sends is wiped by init, but the session's wake-up list is
// not, so a test that reads it must allow for earlier entries.
class TestBridge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void executerRunsNothingWithoutJobOrPool_data();
    void executerRunsNothingWithoutJobOrPool();
    void executerRunsJobOnPool();

    void replyTaking_data();
    void replyTaking();
    void requestWritesRecordFields();
    void recordReadsHostileTextWithoutCrash_data();
    void recordReadsHostileTextWithoutCrash();

    void unreachableDeviceMakesNoCall();
    void sleepingDeviceIsWokenAndRetried_data();
    void sleepingDeviceIsWokenAndRetried();
    void expiredTokenEndsAsNetworkError();
    void cloudSignOut_data();
    void cloudSignOut();
    void cloudCallCopiesCookie();
    void droppedReplyIsNetworkError();
    void failureWithoutWordsSaysWhatFailed_data();
    void failureWithoutWordsSaysWhatFailed();

    void logsHoldNoSecret();
    void logLinesAreBounded_data();
    void logLinesAreBounded();

private:
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    DeviceSession m_session;
    // Holds the address of m_session from initTestCase on. Being declared after it, the bridge is
    // destroyed first and does not outlive the session.
    ZandorilNet m_net;
};

void TestBridge::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_data.isValid());
    // Settings, database and caches of this run stay in a temporary folder, and
    // the test service set points at the test device server.
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
    // Set before a test builds a ZandorilSdk: unreachableDeviceMakesNoCall expects to find this
    // host again in app.appUrl().
    qputenv("ZR_SERVICE_URL", m_sim.cloudHost().toUtf8());
    qputenv("ZR_SERVICE_WSURL", m_sim.wsUrl().toUtf8());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
    QSettings(CConfig::filePath(), QSettings::IniFormat).setValue("Environment/App", 1);
    QVERIFY(m_session.connect(m_sim));
    m_net.setZrNet(&m_session);
    // No pause between wake-up and retry, as sleepingDeviceIsWokenAndRetried goes through up to
    // five of them in a row.
    m_net.setWakeupWaitMs(0);
}

// Qt Test runs this before each test function and before each data row. Request counts therefore
// start at zero for every row, and a fault scripted with count -1, as in
// droppedReplyIsNetworkError, does not leak into the next test.
void TestBridge::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
}

void TestBridge::executerRunsNothingWithoutJobOrPool_data()
{
    QTest::addColumn<bool>("withPool");
    QTest::addColumn<bool>("withJob");
    QTest::addColumn<QString>("warning");
    // Each row leaves out just one of the two things a run needs, so the warning shows which check
    // stopped it.
    QTest::newRow("empty job") << true << false << "Executer::invoke - no need call pool invoke.";
    QTest::newRow("no pool") << false << true << "Executer::invoke - need first set new pool.";
}

void TestBridge::executerRunsNothingWithoutJobOrPool()
{
    QFETCH(bool, withPool);
    QFETCH(bool, withJob);
    QFETCH(QString, warning);
    // Declared before executer, which is given its address, so the pool is destroyed after it.
    QThreadPool pool;
    Executer executer;
    if (withPool)
        executer.setPool(&pool);
    std::atomic<int> runs{0};
    exec_func_call job;
    if (withJob)
        job = [&runs] { ++runs; };
    // Has to come before the call. The test also fails if this exact warning does not arrive, so
    // the line checks the text as well as keeping it out of the output.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    executer.invoke(job);
    // Gives a job that was queued by mistake the time to run; without the wait the count could be
    // read as 0 too early.
    pool.waitForDone(5000);
    QCOMPARE(runs.load(), 0);
}

void TestBridge::executerRunsJobOnPool()
{
    Executer owned;
    owned.setPool(); // its own pool, twice the ideal thread count
    QVERIFY(owned.pool());
    QCOMPARE(owned.pool()->maxThreadCount(), 2 * QThread::idealThreadCount());

    std::atomic<int> runs{0};
    std::atomic<bool> offThread{false};
    QThread* caller = QThread::currentThread();
    for (int i = 0; i < 8; ++i)
        owned.invoke([&] {
            // Each job overwrites the flag, so the check below sees the answer of the last one to
            // write, while runs counts all 8.
            offThread = QThread::currentThread() != caller;
            ++runs;
        });
    // The jobs work on locals by reference, so they have to be finished before the counters are
    // read.
    QVERIFY(owned.pool()->waitForDone(5000));
    QCOMPARE(runs.load(), 8);
    QVERIFY(offThread.load());
}

void TestBridge::replyTaking_data()
{
    QTest::addColumn<QString>("echoBody");   // body of the echo command ("" = scripted reply)
    QTest::addColumn<int>("scriptedCode");   // reply code scripted when echoBody is ""
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("fromCalls");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");

    // An empty echoBody makes the test script the reply, here code 1 without data, and from() must
    // still be called once. In rows with a body scriptedCode is not used and stays 0.
    QTest::newRow("success, empty data still read") << "" << 1 << 1 << "scripted" << true << 1 << qint64(0) << "";
    QTest::newRow("success, {} read as no keys") << "{}" << 0 << 1 << "" << true << 1 << qint64(0) << "";
    QTest::newRow("success with fields")
        << R"({"id":7,"name":"a","flag":true,"count":3})" << 0 << 1 << "" << true << 1 << qint64(7) << "a";
    QTest::newRow("null reads as missing")
        << R"({"id":null,"name":null,"flag":null})" << 0 << 1 << "" << true << 1 << qint64(0) << "";
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Had the id passed
    // through a double on its way, it would come back as 9007199254740992.
    QTest::newRow("64-bit id kept") << R"({"id":9007199254740993})" << 0 << 1 << "" << true << 1
                                    << qint64(9007199254740993LL) << "";
    // echoCode and echoInfo in the body become the code and message of the reply. The result is
    // true because an answer came, even though it is a failure, and the id of 5000000000 does not
    // fit 32 bits.
    QTest::newRow("failure with data is read")
        << R"({"echoCode":5001,"echoInfo":"refused","id":5000000000,"name":"kept"})" << 0 << 5001 << "refused"
        << true << 1 << qint64(5000000000LL) << "kept";
    // The counterpart of the row above: a failure that brings no data leaves fromCalls at 0, while
    // a success without data is read.
    QTest::newRow("failure without data not read") << "" << 5002 << 5002 << "scripted" << true << 0 << qint64(0)
                                                   << "";
    // A success whose data does not fit the record is not reported as a success.
    QTest::newRow("wrong type fails the record")
        << R"({"id":"not a number","name":"x"})" << 0 << -1 << "Network Error" << true << 1 << qint64(0) << "x";
    // Reading goes on past a bad field: in the row above id fails and stays 0, yet name still
    // becomes "x". Here name itself fails and stays empty. Both rows end with code -1 while the
    // call returns true.
    QTest::newRow("object where text expected fails")
        << R"({"name":{"a":1}})" << 0 << -1 << "Network Error" << true << 1 << qint64(0) << "";
}

void TestBridge::replyTaking()
{
    QFETCH(QString, echoBody);
    QFETCH(int, scriptedCode);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, result);
    QFETCH(int, fromCalls);
    QFETCH(qint64, id);
    QFETCH(QString, name);

    // The fault covers one reply only. With a body no fault is needed, since the echo command
    // sends the body back as the reply's data.
    if (echoBody.isEmpty())
        QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("echo", scriptedCode, 1, "scripted")));
    ProbeRecord record;
    // Preset to a value no reply contains, so that any write to the cookie shows in the comparison
    // below.
    record.cookie = "untouched";
    QCOMPARE(m_net.apiReqest(echoBody.toStdString(), "echo", kPath, record), result);
    QCOMPARE(record.code, code);
    QCOMPARE(QString::fromStdString(record.message), message);
    QCOMPARE(record.fromCalls, fromCalls);
    QCOMPARE(record.id, id);
    QCOMPARE(record.name, name);
    QCOMPARE(record.cookie, std::string("untouched")); // device commands leave the cookie alone
    QCOMPARE(record.shareKind, 0);
    // Exactly one request: neither a failure code nor a record that cannot be read may cause a
    // second try.
    QCOMPARE(m_sim.requests("echo").size(), 1);
}

void TestBridge::requestWritesRecordFields()
{
    ProbeRecord request;
    // Above the 32-bit range, so a narrowing on the way out or back would change it.
    request.id = 6000000000LL;
    request.name = QStringLiteral("n\u00e4me");
    request.flag = true;
    ProbeRecord reply;
    QVERIFY(m_net.apiReqest(request.to_string(), "echo", kPath, reply));

    const QJsonArray recorded = m_sim.requests("echo");
    QCOMPARE(recorded.size(), 1);
    // The server records the body as a string inside its own JSON, so it is parsed a second time
    // here to get at the fields that were sent.
    const QJsonObject sent =
        QJsonDocument::fromJson(recorded.at(0).toObject().value("body").toString().toUtf8()).object();
    QVERIFY(sent.contains("ids"));
    QVERIFY(sent.value("ids").isNull()); // an empty list is sent as null
    // QJsonValue gives numbers as double, which is exact here because 6000000000 is far below
    // 2^53.
    QCOMPARE(qint64(sent.value("id").toDouble()), 6000000000LL);
    QCOMPARE(recorded.at(0).toObject().value("path").toString(), QString::fromLatin1(kPath));

    // And back: every field round-trips, 64-bit intact.
    QCOMPARE(reply.id, 6000000000LL);
    QCOMPARE(reply.name, request.name);
    QCOMPARE(reply.flag, true);
    // The null that was sent for ids reads back as an empty list.
    QVERIFY(reply.ids.isEmpty());
}

void TestBridge::recordReadsHostileTextWithoutCrash_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("malformed") << R"({"id": 1,)";
    QTest::newRow("array") << "[1,2,3]";
    QTest::newRow("text") << R"("just text")";
    // From here on the JSON is well formed and only the values do not fit: an object as a list
    // element, 1e300 for the int count, and the text "x" among numbers.
    QTest::newRow("list of objects") << R"({"ids":[{"a":1}]})";
    QTest::newRow("huge number") << R"({"count": 1e300})";
    QTest::newRow("negative into list") << R"({"ids":[-1, "x"]})";
}

// Reads the record directly, without server or bridge. Surviving the text is not enough: from()
// has to return false in each row, which is what lets a caller turn it into a failure.
void TestBridge::recordReadsHostileTextWithoutCrash()
{
    QFETCH(QString, text);
    ProbeRecord record;
    QVERIFY(!record.from(text.toStdString()));
}

void TestBridge::unreachableDeviceMakesNoCall()
{
    // The application object reaches devices only through share links; an
    // unknown link cannot be opened, so nothing is sent to any device.
    ZandorilSdk app;
    QCOMPARE(app.appUrl(), m_sim.cloudHost());
    ZandorilNet net;
    net.setZrNet(&app);
    ProbeRecord record;
    // False means that no answer was obtained, unlike an answer with a failure code, for which the
    // call returns true. The record still gets code -1 and a message to show.
    QVERIFY(!net.apiReqest("{}", "echo", kPath, record));
    QCOMPARE(record.code, -1);
    QCOMPARE(QString::fromStdString(record.message), QStringLiteral("Network Error"));
    QCOMPARE(record.fromCalls, 0);
    QCOMPARE(m_sim.requests("echo").size(), 0);

    // A session without any device gives the same answer without a library call.
    DeviceSession offline;
    ZandorilNet net2;
    net2.setZrNet(&offline);
    ProbeRecord record2;
    // offline was never connected, so its is_online() is false and device_online() returns before
    // it would run the access function.
    QVERIFY(!net2.apiReqest("{}", "echo", kPath, record2));
    QCOMPARE(record2.code, -1);
    QCOMPARE(m_sim.requests("echo").size(), 0);
}

void TestBridge::sleepingDeviceIsWokenAndRetried_data()
{
    QTest::addColumn<int>("sleepyReplies");
    QTest::addColumn<int>("notices");
    QTest::addColumn<int>("code");
    // Three sleepy replies take three wake-ups, and the fourth request succeeds. With six, the
    // first request and its five retries are all answered 2150, and that code is what the caller
    // gets.
    QTest::newRow("wakes after three") << 3 << 3 << 1;
    QTest::newRow("gives up after five retries") << 6 << 5 << 2150;
}

void TestBridge::sleepingDeviceIsWokenAndRetried()
{
    QFETCH(int, sleepyReplies);
    QFETCH(int, notices);
    QFETCH(int, code);
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("echo", 2150, sleepyReplies, "asleep")));
    // The session keeps its notices from row to row, so only those after this position belong to
    // the current one.
    const int before = m_session.wakeups().size();
    ProbeRecord record;
    QVERIFY(m_net.apiReqest(R"({"id":3})", "echo", kPath, record));
    QCOMPARE(record.code, code);
    // A wake-up is one notice shown and one hidden, so three wake-ups give six entries, in
    // alternating order.
    QVector<bool> expected;
    for (int i = 0; i < notices; ++i)
        expected << true << false;
    QCOMPARE(m_session.wakeups().mid(before), expected);
    // For the first row this is qMin(3, 4) + 1 = 4 requests, the last being the one that succeeds.
    // For the second it is qMin(6, 6) + 0 = 6.
    QCOMPARE(m_sim.requests("echo").size(), qMin(sleepyReplies, notices + 1) + (code == 1 ? 1 : 0));
    if (code == 2150)
        QCOMPARE(QString::fromStdString(record.message), QStringLiteral("asleep"));
}

void TestBridge::expiredTokenEndsAsNetworkError()
{
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("echo", 20403, 1, "token expired")));
    // A spy records only what is emitted after it is attached, so it is created before the call.
    QSignalSpy expired(&m_net, &ZandorilNet::rTokenExpireChange);
    ProbeRecord record;
    // Unlike other failure codes, 20403 does not reach the caller: the call returns false, and the
    // reply's own code and words give way to -1 and "Network Error". The signal is what tells of
    // the expiry.
    QVERIFY(!m_net.apiReqest(R"({"id":3})", "echo", kPath, record));
    QCOMPARE(expired.size(), 1);
    QCOMPARE(record.code, -1);
    QCOMPARE(QString::fromStdString(record.message), QStringLiteral("Network Error"));
    QCOMPARE(record.fromCalls, 0);
}

void TestBridge::cloudSignOut_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("-1000") << -1000;
    QTest::newRow("-1001") << -1001;
}

void TestBridge::cloudSignOut()
{
    QFETCH(int, code);
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("echo", code, 1, "signed in elsewhere")));
    QSignalSpy logout(&m_net, &ZandorilNet::rLogoutChange);
    ProbeRecord record;
    // The call counts as answered and returns true, so a caller has to look at the record to
    // notice the sign-out.
    QVERIFY(m_net.httpReqest(R"({"id":3})", "echo", "/api/v2/echo", record));
    QCOMPARE(logout.size(), 1);
    // The signal carries the code first and the service's words second, both unchanged.
    QCOMPARE(logout.at(0).at(0).toInt(), code);
    QCOMPARE(logout.at(0).at(1).toString(), QStringLiteral("signed in elsewhere"));
    // The caller's record stays a failure and its data is not read.
    QVERIFY(record.Failed());
    QCOMPARE(record.code, code);
    QCOMPARE(record.fromCalls, 0);
}

void TestBridge::cloudCallCopiesCookie()
{
    ProbeRecord record;
    QVERIFY(m_net.httpReqest(R"({"id":11,"name":"cloud"})", "echo", "/api/v2/echo", record));
    QCOMPARE(record.code, 1);
    QCOMPARE(record.id, qint64(11));
    QCOMPARE(record.name, QStringLiteral("cloud"));
    // init emptied the request list, so entry 0 is the call just made. Its role shows that it
    // arrived as a cloud call and not as a device command.
    QCOMPARE(m_sim.requests("echo").at(0).toObject().value("role").toString(), QStringLiteral("cloud"));

    ProbeRecord got;
    QVERIFY(m_net.httpGet("", "echo", "/api/v2/echo", got));
    QCOMPARE(got.code, 1);
}

void TestBridge::droppedReplyIsNetworkError()
{
    DeviceSimFixture::Fault fault;
    fault.command = "echo";
    fault.drop = true;
    fault.count = -1; // the library may retry a dropped keep-alive connection once
    QVERIFY(m_sim.scriptFault(fault));
    ProbeRecord device, cloud, get;
    // The fault goes by command name alone, so it hits the device call and both cloud calls. All
    // three must end alike, with false, code -1 and no data read.
    QVERIFY(!m_net.apiReqest("{}", "echo", kPath, device));
    QVERIFY(!m_net.httpReqest("{}", "echo", "/api/v2/echo", cloud));
    QVERIFY(!m_net.httpGet("", "echo", "/api/v2/echo", get));
    for (const ProbeRecord* r : {&device, &cloud, &get}) {
        QCOMPARE(r->code, -1);
        QCOMPARE(QString::fromStdString(r->message), QStringLiteral("Network Error"));
        QCOMPARE(r->fromCalls, 0);
    }
}

// A failure the device or the service gives no words for reads, wherever it
// is shown, as what could not be done and its code; its own words stay.
void TestBridge::failureWithoutWordsSaysWhatFailed_data()
{
    QTest::addColumn<QString>("call");   // "device", "cloud" or "get"
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("message");

    const QString device = QStringLiteral("The device could not carry out this request (code %1).");
    const QString service = QStringLiteral("The service could not carry out this request (code %1).");
    QTest::newRow("device, empty") << "device" << 7444 << "" << device.arg(7444);
    // A space and a tab count as no words, so the standard sentence takes their place.
    QTest::newRow("device, blanks") << "device" << 7555 << " \t" << device.arg(7555);
    QTest::newRow("device, words") << "device" << 7666 << "label exists" << "label exists";
    QTest::newRow("cloud, empty") << "cloud" << 4017 << "" << service.arg(4017);
    // Code 0 is a failure here too, and is named in the sentence like any other code.
    QTest::newRow("cloud GET, empty") << "get" << 0 << "" << service.arg(0);
    QTest::newRow("cloud, words") << "cloud" << 4017 << "too many tries" << "too many tries";
    // A command that an action of the user's sends names that action.
    QTest::newRow("device, an action's command")
        << "device modifyFile2" << 7444 << "" << "Rename failed: the device could not carry out this request (code 7444).";
    // The command decides the wording: code 4017 with no words gives the general sentence for
    // echo, but one that opens with the action's name for deviceShareReport.
    QTest::newRow("cloud, an action's command")
        << "cloud deviceShareReport" << 4017 << ""
        << "Report Extlink failed: the service could not carry out this request (code 4017).";
}

void TestBridge::failureWithoutWordsSaysWhatFailed()
{
    QFETCH(QString, call);
    QFETCH(int, code);
    QFETCH(QString, info);
    QFETCH(QString, message);
    // "device <command>": that command in place of echo.
    const QStringList parts = call.split(QLatin1Char(' '));
    // "device modifyFile2" splits into two parts and sends modifyFile2; a plain "cloud" has one
    // part and sends echo. The fault below must carry the same command as the request, or it would
    // not apply.
    const std::string command = parts.size() > 1 ? parts.at(1).toStdString() : std::string("echo");
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(QString::fromStdString(command), code, 1, info)));
    ProbeRecord record;
    if (parts.first() == QLatin1String("device"))
        QVERIFY(m_net.apiReqest("{}", command, kPath, record));
    else if (parts.first() == QLatin1String("cloud"))
        QVERIFY(m_net.httpReqest("{}", command, "/api/v2/echo", record));
    else
        QVERIFY(m_net.httpGet("", command, "/api/v2/echo", record));
    // Only the message is filled in. The code stays as the server sent it, so callers can still
    // branch on it.
    QCOMPARE(record.code, code);
    QCOMPARE(QString::fromStdString(record.message), message);
}

void TestBridge::logsHoldNoSecret()
{
    const QString secrets[] = {"pw-7f3a9c", "code-55XQ", "cookie-91zz", "tok-abc123", "key-ffee01"};
    // Places secrets at the top level, in a nested object and in an object within a list, so
    // masking has to go through the whole tree. The account is no secret and must stay readable.
    QJsonObject body{{"password", secrets[0]},
                     {"code", secrets[1]},
                     {"inner", QJsonObject{{"dcsCookie", secrets[2]}, {"deviceToken", secrets[3]}}},
                     {"list", QJsonArray{QJsonObject{{"deviceKey", secrets[4]}}}},
                     {"account", "visible-account"}};
    {
        // The inner block frees the lock before the calls below. captureLog takes the same mutex,
        // which is not recursive, so a message logged while this thread held it would block for
        // good.
        QMutexLocker locker(&g_logLock);
        g_log.clear();
    }
    QtMessageHandler previous = qInstallMessageHandler(captureLog);
    ProbeRecord device, cloud;
    m_net.apiReqest(json(body), "echo", kPath, device);
    m_net.httpReqest(json(body), "echo", "/api/v2/echo", cloud);
    // Put back before the lock is taken again: a message logged by this thread during the checks
    // would otherwise wait in captureLog on its own lock.
    qInstallMessageHandler(previous);

    QMutexLocker locker(&g_logLock);
    const QString all = g_log.join('\n');
    // These three checks make sure something was captured at all; with an empty log the search for
    // secrets would pass without proving anything.
    QVERIFY(all.contains("echo"));
    QVERIFY(all.contains(QString::fromLatin1(kPath)));
    QVERIFY(all.contains("visible-account"));
    for (const QString& secret : secrets)
        QVERIFY2(!all.contains(secret), qPrintable(secret));
    // The echo reply carried the secrets back: the record still has them.
    QCOMPARE(device.code, 1);

    // A numeric result code is not a secret.
    QVERIFY(SecretMask::body(R"({"code":2150})").find("2150") != std::string::npos);
    // Text that is not JSON has no keys to tell secrets by, so its words must not come through.
    QVERIFY(SecretMask::body("not json at all").find("not json") == std::string::npos);
}

void TestBridge::logLinesAreBounded_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("bigField");
    // A captcha reply carries a picture of about 100 KB; a hostile info text
    // can be as long.
    QTest::newRow("device command, large data") << true << "img";
    QTest::newRow("cloud call, large data") << false << "img";
    // With echoInfo the large text becomes the message of the reply instead of part of its data.
    QTest::newRow("device command, large info") << true << "echoInfo";
    QTest::newRow("cloud call, large info") << false << "echoInfo";
}

// Each log line of a call holds its path, command, code and body sizes, and at
// most a short masked excerpt of the bodies, however large they are.
void TestBridge::logLinesAreBounded()
{
    QFETCH(bool, device);
    QFETCH(QString, bigField);
    // 102400 characters of plain ASCII, thus as many bytes in the body, against the 2048
    // characters allowed for a line.
    const QString big(100 * 1024, QLatin1Char('A'));
    const QString secret = QStringLiteral("pw-ffd0a1");
    const std::string body = json(QJsonObject{{bigField, big}, {"password", secret}, {"account", "acct-7"}});
    {
        QMutexLocker locker(&g_logLock);
        g_log.clear();
    }
    QtMessageHandler previous = qInstallMessageHandler(captureLog);
    ProbeRecord record;
    const QString path = device ? QString::fromLatin1(kPath) : QStringLiteral("/api/v2/echo");
    const bool ok = device ? m_net.apiReqest(body, "echo", kPath, record)
                           : m_net.httpReqest(body, "echo", path.toStdString(), record);
    qInstallMessageHandler(previous);
    QVERIFY(ok);
    QCOMPARE(record.code, 1);

    QMutexLocker locker(&g_logLock);
    QString reply;
    for (const QString& line : qAsConst(g_log)) {
        // Checked for every line captured during the call, not only the reply line, so a large
        // body cannot slip into the log at another step.
        QVERIFY2(line.size() <= 2048, qPrintable(QStringLiteral("a log line of %1 chars").arg(line.size())));
        QVERIFY(!line.contains(secret));
        // The line with the result code is the one that sums up the call. Should several match,
        // the last is kept.
        if (line.contains(QStringLiteral("code:1")))
            reply = line;
    }
    QVERIFY2(!reply.isEmpty(), qPrintable(g_log.join('\n')));
    QVERIFY(reply.contains(path));
    QVERIFY(reply.contains(QStringLiteral("echo")));
    // The full size of the body is logged even though the body itself is cut, so the line still
    // tells how much was sent.
    QVERIFY(reply.contains(QStringLiteral("sent:%1 B").arg(body.size())));
    const QRegularExpressionMatch got = QRegularExpression(QStringLiteral("got:(\\d+) B")).match(reply);
    QVERIFY(got.hasMatch());
    // With img the data comes back, so the reply must be larger than the 102400 bytes of the
    // picture alone. With echoInfo the check only asks for a size above 0.
    QVERIFY(got.captured(1).toLongLong() > (bigField == "img" ? big.size() : 0));
}

// Runs the tests under a QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBridge)
#include "tst_bridge.moc"
