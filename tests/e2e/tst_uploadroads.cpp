// Roads of uploads that outlive the client, in its real main window
// (qrc:/main.qml with the application object) against the test device server
// with its sample folders, under Xvfb, driven only by clicks, drops and the
// keyboard. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_up_*.png,
// e2e_up_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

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

private:
    // The device's files in Documents whose names start with one of these.
    QStringList documentsNamed(const QStringList& starts) const;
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
    DeviceSimFixture::Fault hold;
    hold.path = QStringLiteral("/netsdk/upload/chunk");
    hold.holdName = QStringLiteral("chunk");
    QVERIFY(m_sim.scriptFault(hold));

    WindowUser* u = &user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(u->drop(u->await([&] { return files().row(QStringLiteral("readme.txt")); }),
                    {QUrl::fromLocalFile(local)}));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("chunk")), 1, kWait);
    shot("first_chunk");

    // Quit, and start again.
    QVERIFY(startClient());
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    u = &user();
    QVERIFY(u->click(u->awaitNamed(QStringLiteral("transferEntry"))));
    QVERIFY(u->click(u->awaitNamed(QStringLiteral("ts_tab_upload"))));
    // The row paused on close offers its start.
    QVERIFY(u->awaitNamed(QStringLiteral("ts_row_start")));
    shot("paused_on_close");
    m_client->toasts->shown.clear();
    QVERIFY(u->click(u->awaitNamed(QStringLiteral("ts_all_start"))));

    // "File upload success", as the English catalogue words it.
    const QString success = QStringLiteral("success: The files have been uploaded successfully");
    QVERIFY2(QTest::qWaitFor([&] { return m_client->toasts->shown.contains(success); }, kWait),
             qPrintable(m_client->toasts->shown.join(QStringLiteral(" | "))));
    shot("started_all");
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/dq.bin")), data);
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/holiday copy.bin")), data);
    QCOMPARE(documentsNamed({QStringLiteral("dq"), QStringLiteral("holiday")}),
             (QStringList{QStringLiteral("dq.bin"), QStringLiteral("holiday copy.bin")}));
}

QTEST_MAIN(TestUploadRoads)
#include "tst_uploadroads.moc"
