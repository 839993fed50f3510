// Roads of a client started on folders where another program of the user's
// planted something beforehand, in its real main window against the test
// device server, driven only by clicks: beside a temporary file that no row
// owns, a note of a copy under way that names a file of the user's outside
// every download folder; and, in a download folder on another disk than the
// client's data (a memory file system), a folder at the hidden name that a
// download's copy takes there. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_planted_*.png, e2e_planted_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "manager/downloadfile.h"
#include "models/transfer/downfileinfo.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

#include <sys/stat.h>

namespace {
constexpr int kWait = WindowUser::kWaitMs;
const QByteArray kVictim = "a file of the user's, outside every download folder";
const QByteArray kKept = "someone's";

// The temporary file of the download row with that id and name, in the
// client's temporary folder.
QString tempOf(int fId, const QString& name, const DeviceSimFixture& sim, const QString& dataDir)
{
    DownFileInfo row;
    row.fId = fId;
    row.fileName = name;
    row.accessId = sim.accessId();
    row.deviceId = sim.deviceId(0);
    return row.tempSavePathIn(dataDir + QStringLiteral("/tmp"));
}

// The hidden name a copy of that temporary file takes in folder.
QString partIn(const QString& folder, const QString& temp)
{
    return folder + QStringLiteral("/.") + QFileInfo(temp).fileName() + QStringLiteral(".part");
}

dev_t deviceOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}
} // namespace

class TestPlantedRoads : public RoadTest {
    Q_OBJECT
public:
    TestPlantedRoads()
        : RoadTest(QStringLiteral("e2e_planted_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startSweepLeavesTheNamedFile();
    void signInAndOpenTheDevice();
    void copyMeetsAFolderAtItsHiddenName();

private:
    std::unique_ptr<QTemporaryDir> m_otherDisk;
    QString m_downloads;
    QString m_leftTemp;
    QString m_victim;
    QString m_inTheWay;
};

void TestPlantedRoads::initTestCase()
{
    m_otherDisk.reset(new QTemporaryDir(QStringLiteral("/dev/shm/zr-planted-XXXXXX")));
    if (!m_otherDisk->isValid() || deviceOf(m_otherDisk->path()) == deviceOf(m_data.path()))
        QSKIP("no second file system (/dev/shm) beside the data folder's");
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/w.bin"), pattern(60000, 'w')));
    m_downloads = m_otherDisk->filePath(QStringLiteral("downloads"));
    QVERIFY(pointClient(m_downloads));

    // A temporary file no row owns, with a copy note that names the user's file.
    m_leftTemp = tempOf(4300, QStringLiteral("gone.bin"), m_sim, m_data.path());
    m_victim = partIn(m_local.filePath(QStringLiteral("outside")), m_leftTemp);
    QVERIFY(writeLocal(m_victim, kVictim));
    QVERIFY(writeLocal(m_leftTemp, "partial"));
    QVERIFY(writeLocal(DownloadFile::copyNotePath(m_leftTemp), QFile::encodeName(m_victim)));
    // The first download's copy finds a folder holding a file at its hidden name.
    m_inTheWay = partIn(m_downloads, tempOf(1, QStringLiteral("w.bin"), m_sim, m_data.path()));
    QVERIFY(writeLocal(m_inTheWay + QStringLiteral("/kept.txt"), kKept));
    QVERIFY(startClient());
}

void TestPlantedRoads::init()
{
    stepStarted();
}

void TestPlantedRoads::cleanup()
{
    stepEnded();
}

void TestPlantedRoads::cleanupTestCase()
{
    endRoad();
}

// The start's sweep removes the temporary file without a row and all beside
// it, its note too; the file the note named stays as it was.
void TestPlantedRoads::startSweepLeavesTheNamedFile()
{
    const QString name = QFileInfo(m_leftTemp).fileName();
    QTRY_COMPARE_WITH_TIMEOUT(QDir(m_data.filePath(QStringLiteral("tmp"))).entryList({name + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::Hidden | QDir::System),
                              QStringList(), kWait);
    QCOMPARE(readLocal(m_victim), kVictim);
}

void TestPlantedRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim, true));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// The file arrives in the client's temporary folder and is copied to the
// download folder on the other disk, where a folder of someone's holds the
// copy's hidden name: the row fails once, naming that path, and the folder
// keeps what it holds.
void TestPlantedRoads::copyMeetsAFolderAtItsHiddenName()
{
    WindowUser* u = &user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("w.bin")));
    QVERIFY(u->click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u->click(u->awaitNamed(QStringLiteral("downFolderOk"))));
    QVERIFY(openTransfers("ts_tab_download"));
    const QString words = QStringLiteral("Download failed, \"%1\" is in the way of the download's temporary file. "
                                         "Remove it, then start the download again.")
                              .arg(QDir::toNativeSeparators(m_inTheWay));
    QTRY_COMPARE_WITH_TIMEOUT(u->awaitNamed(QStringLiteral("ts_status_text"))->property("text").toString(), words,
                              kWait);
    shot("copy_in_the_way");
    QCOMPARE(readLocal(m_inTheWay + QStringLiteral("/kept.txt")), kKept);
    QVERIFY(!QFileInfo::exists(m_downloads + QStringLiteral("/w.bin")));
}

QTEST_MAIN(TestPlantedRoads)
#include "tst_plantedroads.moc"
