// A folder download that placed nothing, in the client's real main window
// (qrc:/main.qml with the application object) against the test device
// server, under Xvfb, driven only by clicks and answered dialogs: the device
// refuses every file of a chosen folder, so its row fails and no empty folder
// of it is left in the downloads folder; the user then chooses the same folder
// again in the file list while its failed row is still in the download list,
// and clicks Download: the folder starts over and arrives whole, and the
// window says it was added. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_words3_*.png, e2e_words3_failed_<step>.png).
#include "roadclient.h"

#include "../db/dbtestutil.h"
#include "devicesimfixture.h"
#include "manager/qvtransfertask.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const QString kFolder = QStringLiteral("Failing");
// The folder's files, by their path under it: one in a sub folder, so that
// the client makes a folder on the way to it.
const QStringList kFiles{QStringLiteral("top.bin"), QStringLiteral("Sub/inner.bin")};

QByteArray contentOf(int i)
{
    return pattern(60000 + i, char('a' + i));
}

} // namespace

class TestWordRoads3 : public RoadTest {
    Q_OBJECT
public:
    TestWordRoads3()
        : RoadTest(QStringLiteral("e2e_words3_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void folderThatPlacedNothingLeavesNoFolder();
    void failedFolderChosenAgainStartsOver();

private:
    QString downloads() const { return m_local.filePath(QStringLiteral("Downloads")); }
    // Every name under the downloads folder, relative to it.
    QStringList placed() const;
    // The folder chosen in the device's file list, Download, and the save
    // dialog's OK; the first toast that follows.
    QString downloadTheFolder();
    QString rowText() { return user().awaitNamed(QStringLiteral("ts_status_text"))->property("text").toString(); }
};

void TestWordRoads3::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    for (int i = 0; i < kFiles.size(); ++i)
        QVERIFY(m_sim.writeDeviceFile(0, kFolder + QLatin1Char('/') + kFiles[i], contentOf(i)));
    QVERIFY(pointClient(downloads()));
    // The retries of a refused file follow each other at once.
    QVTransferTask::setRetryDelayMs(20);
    QVERIFY(startClient());
}

void TestWordRoads3::init()
{
    stepStarted();
}

void TestWordRoads3::cleanup()
{
    stepEnded();
}

void TestWordRoads3::cleanupTestCase()
{
    endRoad();
    QVTransferTask::setRetryDelayMs(0);
}

QStringList TestWordRoads3::placed() const
{
    QStringList found;
    QDirIterator it(downloads(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(downloads().size() + 1);
    found.sort();
    return found;
}

QString TestWordRoads3::downloadTheFolder()
{
    WindowUser& u = user();
    const FilePages& p = files();
    if (!u.click(u.awaitNamed(QStringLiteral("homeEntry"))) || !p.openHomeEntry(QStringLiteral("all"))
        || !p.backToTheRoot() || !p.shows(kFolder) || !p.selectRow(kFolder)
        || !u.click(p.toolButton(QStringLiteral("download"))))
        return QString();
    return m_client->toasts->firstAfter([&] { return u.click(u.awaitNamed("downFolderOk")); });
}

void TestWordRoads3::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// The device refuses every file of the folder: its row in the download list
// fails, and the downloads folder holds nothing of it.
void TestWordRoads3::folderThatPlacedNothingLeavesNoFolder()
{
    DeviceSimFixture::Fault gone;
    gone.path = QStringLiteral("/netsdk/file");
    gone.count = -1;
    gone.hasCode = true;
    gone.code = 404;
    QVERIFY(m_sim.scriptFault(gone));

    QCOMPARE(downloadTheFolder(), QStringLiteral("success: The 1 item has been added to the download queue"));
    QVERIFY(openTransfers("ts_tab_download"));
    QTRY_VERIFY_WITH_TIMEOUT(rowText().startsWith(QStringLiteral("Download failed")), kWait);
    QVERIFY(m_sim.clearFaults());
    QCOMPARE(queueRows().size(), 1);
    shot("folder_failed");
    QCOMPARE(placed(), QStringList());
}

// The failed row still listed, the user chooses the folder again and clicks
// Download: the window says it was added, and the folder arrives whole.
void TestWordRoads3::failedFolderChosenAgainStartsOver()
{
    QCOMPARE(downloadTheFolder(), QStringLiteral("success: The 1 item has been added to the download queue"));
    QVERIFY(openTransfers("ts_tab_download"));
    shot("folder_again");
    for (int i = 0; i < kFiles.size(); ++i) {
        const QString local = downloads() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFiles[i];
        QTRY_COMPARE_WITH_TIMEOUT(readLocal(local), contentOf(i), kWait);
    }
    QTRY_COMPARE_WITH_TIMEOUT(queueRows().size(), 0, kWait);
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    QCOMPARE(db.value("SELECT count(1) FROM qv_finish_file").toInt(), 1);
}

QTEST_MAIN(TestWordRoads3)
#include "tst_wordroads3.moc"
