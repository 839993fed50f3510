// Roads of uploads that outlive the client, in its real main window
// (qrc:/main.qml with the application object) against the test device server
// with its sample folders, under Xvfb, driven only by clicks, drops and the
// keyboard. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_up_*.png,
// e2e_up_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include "manager/qvuploadtask.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <functional>

namespace {
constexpr int kWait = WindowUser::kWaitMs;
} // namespace

class TestUploadRoads : public RoadTest {
    Q_OBJECT
public:
    TestUploadRoads()
        : RoadTest(QStringLiteral("e2e_up_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void quitInTheFirstChunkThenStartAll();
    void anotherFileOfItsNameLandsWhileTheClientIsAway();

private:
    // The device's files in Documents whose names start with one of these.
    QStringList documentsNamed(const QStringList& starts) const;
    // The local file dropped on Documents (open in the window), until its
    // first chunk is on its way: the device holds the answer.
    bool dropAndHoldTheFirstChunk(const QString& local);
    // The client quits and starts again, the held answer let go; meanwhile
    // runs while no client is there. Signed in, the device open.
    bool quitAndStartAgain(const std::function<bool()>& meanwhile);
    // Start all on the transfer page's uploads, which offer the start of a
    // row paused on close (shot as <shots>paused_on_close), until the queue
    // says the files were uploaded.
    bool startAllUntilUploaded(const QString& shots);
};

void TestUploadRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestUploadRoads::init()
{
    stepStarted();
}

void TestUploadRoads::cleanup()
{
    QVUploadTask::setMd5SizeLimit(0);
    stepEnded();
}

void TestUploadRoads::cleanupTestCase()
{
    endRoad();
}

QStringList TestUploadRoads::documentsNamed(const QStringList& starts) const
{
    QStringList out;
    const QDir documents(m_sim.deviceRoot(0) + QStringLiteral("/Documents"));
    for (const QString& name : documents.entryList(QDir::Files, QDir::Name)) {
        for (const QString& start : starts) {
            if (name.startsWith(start)) {
                out << name;
                break;
            }
        }
    }
    return out;
}

bool TestUploadRoads::dropAndHoldTheFirstChunk(const QString& local)
{
    DeviceSimFixture::Fault hold;
    hold.path = QStringLiteral("/netsdk/upload/chunk");
    hold.holdName = QStringLiteral("chunk");
    WindowUser* u = &user();
    return m_sim.scriptFault(hold) && files().openFolder(QStringLiteral("Documents"))
        && u->drop(u->await([&] { return files().row(QStringLiteral("readme.txt")); }), {QUrl::fromLocalFile(local)})
        && QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("chunk")) == 1; }, kWait);
}

bool TestUploadRoads::quitAndStartAgain(const std::function<bool()>& meanwhile)
{
    return startClient() && m_sim.clearFaults() && m_sim.releaseHeldReplies() && meanwhile()
        && m_client->signIn(m_sim) && m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents"));
}

bool TestUploadRoads::startAllUntilUploaded(const QString& shots)
{
    WindowUser* u = &user();
    if (!u->click(u->awaitNamed(QStringLiteral("transferEntry")))
        || !u->click(u->awaitNamed(QStringLiteral("ts_tab_upload"))) || !u->awaitNamed(QStringLiteral("ts_row_start")))
        return false;
    shot(shots + QStringLiteral("paused_on_close"));
    m_client->toasts->shown.clear();
    if (!u->click(u->awaitNamed(QStringLiteral("ts_all_start"))))
        return false;
    // "File upload success", as the English catalogue words it.
    const QString success = QStringLiteral("success: The files have been uploaded successfully");
    if (QTest::qWaitFor([&] { return m_client->toasts->shown.contains(success); }, kWait))
        return true;
    qWarning() << "toasts shown:" << m_client->toasts->shown.join(QStringLiteral(" | "));
    return false;
}

void TestUploadRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim, true));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// A file is dropped on Documents, whose device folder holds a copy of it under
// another name; the client quits while the file's first chunk is on its way
// (the row is paused on close). Started again, Start all on the transfer page
// sends the file under its own name: the success it reports is this file on
// the device, beside the copy, which is another file.
void TestUploadRoads::quitInTheFirstChunkThenStartAll()
{
    const QByteArray data = pattern(2 * 1024 * 1024 + 4321, 'q');
    const QString local = m_local.filePath(QStringLiteral("trip/dq.bin"));
    QVERIFY(writeLocal(local, data));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/holiday copy.bin"), data));
    QVERIFY(dropAndHoldTheFirstChunk(local));
    shot("first_chunk");

    QVERIFY(quitAndStartAgain([] { return true; }));
    QVERIFY(startAllUntilUploaded(QString()));
    shot("started_all");
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/dq.bin")), data);
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/holiday copy.bin")), data);
    QCOMPARE(documentsNamed({QStringLiteral("dq"), QStringLiteral("holiday")}),
             (QStringList{QStringLiteral("dq.bin"), QStringLiteral("holiday copy.bin")}));
}

// The device (a model whose software takes large files without their MD5)
// is sent a file above that size; the client quits while the file's first
// chunk is on its way, and another file of the same name and size lands in
// Documents meanwhile. Started again, Start all does not take that file for
// this one: the upload goes on under its task and lands whole beside it, under
// the name the device gives it, and the other file stays as it was.
void TestUploadRoads::anotherFileOfItsNameLandsWhileTheClientIsAway()
{
    QVUploadTask::setMd5SizeLimit(1024 * 1024);
    const QByteArray data = pattern(2 * 1024 * 1024 + 4321, 'n');
    const QByteArray other = pattern(data.size(), 'o');
    QVERIFY(data != other);
    const QString local = m_local.filePath(QStringLiteral("trip/dn.bin"));
    QVERIFY(writeLocal(local, data));
    // From a client started afresh, on the device's Documents.
    QVERIFY(quitAndStartAgain([] { return true; }));
    QVERIFY(dropAndHoldTheFirstChunk(local));
    shot("other_first_chunk");

    QVERIFY(quitAndStartAgain(
        [&] { return m_sim.writeDeviceFile(0, QStringLiteral("Documents/dn.bin"), other); }));
    QVERIFY(startAllUntilUploaded(QStringLiteral("other_")));
    shot("other_started_all");
    // The success is this file's bytes on the device, beside the other file.
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/dn (1).bin")), data);
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/dn.bin")), other);
    QCOMPARE(documentsNamed({QStringLiteral("dn")}),
             (QStringList{QStringLiteral("dn (1).bin"), QStringLiteral("dn.bin")}));
}

QTEST_MAIN(TestUploadRoads)
#include "tst_uploadroads.moc"
