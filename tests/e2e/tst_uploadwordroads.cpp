// What an upload's row says, in the client's real main window (qrc:/main.qml
// with the application object) against the test device server, under Xvfb,
// driven only by clicks, keys and answered choosers, in English and then in
// Chinese: the first state of an upload that has sent nothing yet, an upload
// whose connection broke off on every try, one the device gave no task for.
// Each says what happened and what to do, in the window's language.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_upwords_*.png,
// e2e_upwords_failed_<step>.png when a step failed).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "manager/qvtransfertask.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

QString text(const char* context, const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate(context, source, comment);
}

// A failed upload's row, in the language installed now.
QString failedRow(const QString& why)
{
    return text("transfer", "%1, %2", "a failure, then why").arg(text("transfer", "Upload failed"), why);
}

const char kBrokeOff[] = "The connection to the device broke off. Check the network, then start the upload again.";
const char kNoTask[] = "The device lost track of this upload. Start the upload again.";

} // namespace

class TestUploadWordRoads : public RoadTest {
    Q_OBJECT
public:
    TestUploadWordRoads()
        : RoadTest(QStringLiteral("e2e_upwords_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void firstStateSaysItPrepares();
    void failuresSayWhy();
    void chineseWindowSaysWhyInChinese();

private:
    // Upload > Upload files on the device's home, the chooser answered with a
    // new file of this computer, the destination "Documents".
    bool upload(const QString& name);
    // What the upload row of that file says (empty: no such row shown).
    QString rowSaid(const QString& name);
    // The file uploaded while the device holds its answer to the task: its
    // row reads words (a screenshot then), and once the answer goes the file
    // lands.
    bool firstStateReads(const QString& name, const QString& words);
};

void TestUploadWordRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    // The retries of a broken transfer follow each other at once.
    QVTransferTask::setRetryDelayMs(20);
    QVERIFY(startClient());
}

void TestUploadWordRoads::init()
{
    stepStarted();
}

void TestUploadWordRoads::cleanup()
{
    stepEnded();
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
}

void TestUploadWordRoads::cleanupTestCase()
{
    endRoad();
    QVTransferTask::setRetryDelayMs(0);
}

bool TestUploadWordRoads::upload(const QString& name)
{
    WindowUser& u = user();
    const QString path = m_local.filePath(QStringLiteral("up/") + name);
    // Contents of its own: the device takes a file it holds already without its bytes.
    if (!writeLocal(path, pattern(5000 + name.size(), char(qHash(name)))) || !u.click(u.awaitNamed("homeEntry"))
        || !u.click(u.awaitNamed("uploadMenu")))
        return false;
    WindowUser::answerNextChooser({path});
    return u.click(u.awaitNamed("upFileEntry")) && files().pick(QString(), QStringLiteral("Documents"));
}

QString TestUploadWordRoads::rowSaid(const QString& name)
{
    for (QQuickItem* row : queueRows()) {
        if (row->property("fileName").toString() != name)
            continue;
        for (QQuickItem* i : user().shown()) {
            if (i->objectName() == QLatin1String("ts_status_text") && row->isAncestorOf(i))
                return i->property("text").toString();
        }
    }
    return QString();
}

bool TestUploadWordRoads::firstStateReads(const QString& name, const QString& words)
{
    DeviceSimFixture::Fault hold;
    hold.path = QStringLiteral("/netsdk/upload/create");
    hold.holdName = name;
    m_client->toasts->shown.clear();
    if (!m_sim.scriptFault(hold) || !upload(name))
        return false;
    // The toast that takes the file in, in the language of the moment.
    const QString added = QCoreApplication::translate("ZandorilTab", "%1 file Add upload file completed", nullptr, 1)
                              .arg(1);
    if (!QTest::qWaitFor([&] { return m_client->toasts->shown.join(QLatin1Char('\n')).contains(added); }, kWait)) {
        qWarning() << "the toasts shown:" << m_client->toasts->shown << "not" << added;
        return false;
    }
    if (!openTransfers("ts_tab_upload") || !QTest::qWaitFor([&] { return m_sim.heldReplies(name) == 1; }, kWait))
        return false;
    const bool read = QTest::qWaitFor([&] { return rowSaid(name) == words; }, kWait) && user().drawn();
    shot(QStringLiteral("preparing_") + m_client->sdk->property("language").toString());
    if (!read)
        qWarning() << "the row of" << name << "reads" << rowSaid(name);
    return read && m_sim.releaseHeldReplies(name)
        && QTest::qWaitFor([&] { return m_sim.deviceFileExists(0, QStringLiteral("Documents/") + name); }, kWait);
}

void TestUploadWordRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// An upload that has sent nothing yet (the device holds its answer to the
// task) says it prepares the file, in plain English.
void TestUploadWordRoads::firstStateSaysItPrepares()
{
    QVERIFY(firstStateReads(QStringLiteral("first.bin"), QStringLiteral("Preparing the file")));
}

// A connection that breaks off on every try, and a device that gives no
// task: each row fails saying what happened and what to do.
void TestUploadWordRoads::failuresSayWhy()
{
    DeviceSimFixture::Fault cut;
    cut.path = QStringLiteral("/netsdk/upload/chunk");
    cut.drop = true;
    cut.count = -1;
    QVERIFY(m_sim.scriptFault(cut));
    QVERIFY(upload(QStringLiteral("cut.bin")));
    QVERIFY(openTransfers("ts_tab_upload"));
    QTRY_COMPARE_WITH_TIMEOUT(rowSaid(QStringLiteral("cut.bin")), failedRow(QLatin1String(kBrokeOff)), kWait);
    QVERIFY(m_sim.clearFaults());

    DeviceSimFixture::Fault noTask;
    noTask.path = QStringLiteral("/netsdk/upload/create");
    noTask.hasRaw = true;
    noTask.raw = R"({"code":1,"info":"","data":{"taskId":"","received":0}})";
    noTask.count = -1;
    QVERIFY(m_sim.scriptFault(noTask));
    QVERIFY(m_client->showDevice(m_sim.deviceId(0)));
    QVERIFY(upload(QStringLiteral("notask.bin")));
    QVERIFY(openTransfers("ts_tab_upload"));
    QTRY_COMPARE_WITH_TIMEOUT(rowSaid(QStringLiteral("notask.bin")), failedRow(QLatin1String(kNoTask)), kWait);
    QVERIFY(user().drawn());
    shot("failed_en");
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral("Documents/cut.bin")));
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral("Documents/notask.bin")));
}

// Settings > Chinese: back in the device's tab the rows say why in Chinese;
// an upload that has sent nothing yet says it in Chinese too.
void TestUploadWordRoads::chineseWindowSaysWhyInChinese()
{
    QVERIFY(m_client->switchLanguage("languageChinese", QStringLiteral("zh_CN")));
    QVERIFY(m_client->showDevice(m_sim.deviceId(0)));
    const QString brokeOff = text("ZandorilUpload", kBrokeOff);
    QVERIFY(brokeOff.contains(QStringLiteral("\u4e2d\u65ad")));   // "broke off"
    QTRY_COMPARE_WITH_TIMEOUT(rowSaid(QStringLiteral("cut.bin")), failedRow(brokeOff), kWait);
    const QString noTask = text("ZandorilUpload", kNoTask);
    QVERIFY(noTask.contains(QStringLiteral("\u4e0a\u4f20")));   // "upload"
    QCOMPARE(rowSaid(QStringLiteral("notask.bin")), failedRow(noTask));
    shot("failed_zh");

    // "Preparing the file", as the English says, not "parsing".
    QVERIFY(firstStateReads(QStringLiteral("second.bin"), QStringLiteral("\u6b63\u5728\u51c6\u5907\u6587\u4ef6")));
}

QTEST_MAIN(TestUploadWordRoads)
#include "tst_uploadwordroads.moc"
