// The download queue end to end against the test device server: folders listed
// into rows and written under their numbered local names, one download at a
// time, the end-of-queue toast, pause, start and delete of running rows, a
// failed listing, a second queue's temporary files, and a client killed in
// the middle of a download that resumes after a restart, or killed after it
// placed a file and before it let the file's row go, or whose kept bytes got
// a FIFO beside them; a download folder on another disk than the temporary
// folder, with something put where the copy goes or the client killed while
// it copies; something in the way of a temporary file; a temporary folder's
// disk that fills up.

#include "devicesimfixture.h"
#include "keptdigest.h"
#include "openhandles.h"
#include "plantedfifo.h"
#include "queuesession.h"
#include "recorder.h"
#include "smalldisk.h"
#include "swappedname.h"
#include "transferenv.h"

#include "../db/dbtestutil.h"
#include "manager/downloadfailure.h"
#include "manager/downloadfile.h"
#include "manager/failurereason.h"
#include "manager/filesdatataskhelp.h"
#include "manager/qvdownloadmanager.h"
#include "manager/transfertypes.h"
#include "storages/dbhelp.h"
#include "storages/zandorildevice.h"
#include "types/transferstate.h"
#include "utils/localname.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace {

constexpr int kWaitMs = 60000;

// One queue bound to a session, with its answers collected on the test thread.
struct Queue {
    explicit Queue(QueueSession& s)
        : session(s)
        , manager(new QVDownloadManager(nullptr))
        , started(manager.get(), &QVDownloadManager::rDownloadStart)
        , finished(manager.get(), &QVDownloadManager::rDownloadFinish)
        , paused(manager.get(), &QVDownloadManager::rDownloadPause)
        , failed(manager.get(), &QVDownloadManager::rDownloadError)
        , stopped(manager.get(), &QVDownloadManager::rStop)
        , added(manager.get(), &QVDownloadManager::rAddDownFiles)
        , addedUsb(manager.get(), &QVDownloadManager::rAddDownUsbFiles)
    {
        manager->init(&session);
    }
    // The row each call of a row signal carried.
    static QList<DownFileInfo> rows(const Recorder& r)
    {
        QList<DownFileInfo> out;
        for (int i = 0; i < r.size(); ++i)
            out.append(r.at(i).value(0).value<DownFileInfo>());
        return out;
    }

    QueueSession& session;
    std::unique_ptr<QVDownloadManager> manager;
    Recorder started;
    Recorder finished;
    Recorder paused;
    Recorder failed;
    Recorder stopped;
    Recorder added;
    Recorder addedUsb;
};

} // namespace

class TestDownQueue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void folderOfManyFiles();
    void deviceServiceHandsFilesToTheQueue();
    void treeByKind_data();
    void treeByKind();
    void outsideStorageFolder();
    void hostileNamesStayInside();
    void collidingFolderNamesStayApart();
    void filesRunOneAtATime_data();
    void filesRunOneAtATime();
    void reportsFollowTheDatabase();
    void pauseAndStartFolder();
    void resumedFolderKeepsFinishedFiles_data();
    void resumedFolderKeepsFinishedFiles();
    void folderRowShowsWholeFolder_data();
    void folderRowShowsWholeFolder();
    void removedTaskGivesWayToTheNext();
    void deleteStopsRunningDownload_data();
    void deleteStopsRunningDownload();
    void stoppedTabLeavesRowsPaused_data();
    void stoppedTabLeavesRowsPaused();
    void endedQueueSaysWhy_data();
    void endedQueueSaysWhy();
    void sameFileTwiceIsOneRow();
    void failedListingFailsTheFolder();
    void listingWaitsForLostRoute_data();
    void listingWaitsForLostRoute();
    void bytesOtherThanTheirMd5Fail_data();
    void bytesOtherThanTheirMd5Fail();
    void otherQueuesTemporaryFilesStay();
    void killedClientResumes_data();
    void killedClientResumes();
    void killedAfterPlacingFinishesOnRestart_data();
    void killedAfterPlacingFinishesOnRestart();
    void placedFileLeavesNothingBehind_data();
    void placedFileLeavesNothingBehind();
    void killedAmongUncommittedEndsLosesNone_data();
    void killedAmongUncommittedEndsLosesNone();
    void otherWriterGetsInBetweenSmallFiles();
    void listingCutBetweenPartsIsListedAgain();
    void heldStepKeepsNoLock();
    void placedMarkTakesNoBlock_data();
    void placedMarkTakesNoBlock();
    void leftoversWithoutRowGo_data();
    void leftoversWithoutRowGo();
    void changedPlacedFileIsFetchedAgain_data();
    void changedPlacedFileIsFetchedAgain();
    void startedRowDropsItsFailure_data();
    void startedRowDropsItsFailure();
    void rowShowsWhatItsFileKeeps_data();
    void rowShowsWhatItsFileKeeps();
    void fifoBesideKeptBytesHoldsNoThread_data();
    void fifoBesideKeptBytesHoldsNoThread();
    void crossDiskCopyIsAFileOfItsOwn_data();
    void crossDiskCopyIsAFileOfItsOwn();
    void killedCrossDiskCopyLeavesNothing_data();
    void killedCrossDiskCopyLeavesNothing();
    void folderAtTheTemporaryPath_data();
    void folderAtTheTemporaryPath();
    void copyNoteRemovesNothingElsewhere_data();
    void copyNoteRemovesNothingElsewhere();
    void folderThatPlacedNothingLeavesNoFolder_data();
    void folderThatPlacedNothingLeavesNoFolder();
    void failedFolderAddedAgainStartsOver();
    void fullTemporaryDiskKeepsItsDigest();
    void linkSwappedAtTheTemporaryFolderRedirectsNothing();

private:
    // Starts the client process that queues chosen and downloads it into
    // saveFolder (the download folder when empty).
    void startChild(QProcess& child, const ZrFileInfo& chosen, bool folder, int retryMs, bool noAttributes = false,
                    const QString& saveFolder = QString(), const QStringList& extra = {});
    ZrFileInfo entry(const QString& relPath, int device = 0);
    QString save(const QString& name) const { return m_env->downloads() + "/" + name; }
    // Writes count files under relFolder; returns their contents by relative path.
    QMap<QString, QByteArray> writeFolder(const QString& relFolder, int count, int size, int device = 0);
    void verifyFolder(const QMap<QString, QByteArray>& files, const QString& relFolder, const QString& localFolder);
    int sequence(const QString& table);
    int rowState(const QString& table, int fId);
    // Lets the fetch held as "first" go on; every later one is held as "later".
    bool releaseFirstHoldingLater();
    // The first two file fetches answer at once, the third is held on the device.
    bool holdThirdFetch();
    // Every file fetch from now on finds the file gone (404).
    bool refuseEveryFetch();
    // Every fetch breaks after cut bytes and the client process waits long
    // before trying again: it is killed while its temporary file holds them.
    void killHoldingPart(const ZrFileInfo& chosen, bool folder, qint64 cut);
    void killAfterPlacing(const ZrFileInfo& chosen, const QMap<QString, QByteArray>& files, bool folder,
                          bool noAttributes);
    // The next run after a kill: the device answers plainly again, and q
    // starts with what the database holds and runs until it stops.
    void restartAfterKill(Queue& q, bool noAttributes);

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    QueueSession m_session;
    int m_handle = 1;
};

void TestDownQueue::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    DeviceSimFixture::Options options;
    options.devices = 2;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
}

void TestDownQueue::cleanup()
{
    DownloadFile::setCopySeam(DownloadFile::CopySeam());
    QVDownloadManager::setHoldTimerMs(0);
}

void TestDownQueue::init()
{
    QVTransferTask::setRetryDelayMs(20);
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("DELETE FROM qv_down_file"));
    QVERIFY(db.exec("DELETE FROM qv_down_sub_file"));
    QVERIFY(db.exec("DELETE FROM qv_finish_file"));
    QDir(m_env->downloads()).removeRecursively();
    QDir().mkpath(m_env->downloads());
    QDir(m_env->temp()).removeRecursively();
}

ZrFileInfo TestDownQueue::entry(const QString& relPath, int device)
{
    ZrFileInfo f;
    f.id = m_sim.fileId(device, relPath);
    f.name = QFileInfo(relPath).fileName();
    f.isFile = QFileInfo(m_sim.deviceRoot(device) + "/" + relPath).isFile();
    f.fileLen = f.isFile ? m_sim.readDeviceFile(device, relPath).size() : 0;
    f.filePath = "/" + relPath;
    return f;
}

bool TestDownQueue::releaseFirstHoldingLater()
{
    DeviceSimFixture::Fault later;
    later.path = "/netsdk/file";
    later.count = -1;
    later.holdName = "later";
    return m_sim.scriptFault(later) && m_sim.releaseHeldReplies("first");
}

QMap<QString, QByteArray> TestDownQueue::writeFolder(const QString& relFolder, int count, int size, int device)
{
    QMap<QString, QByteArray> files;
    for (int i = 0; i < count; ++i) {
        const QString rel = QStringLiteral("%1/f%2.bin").arg(relFolder).arg(i, 3, 10, QLatin1Char('0'));
        const QByteArray data = TransferEnv::pattern(size + i, i);
        if (!m_sim.writeDeviceFile(device, rel, data))
            return {};
        files.insert(rel.mid(relFolder.size() + 1), data);
    }
    return files;
}

void TestDownQueue::verifyFolder(const QMap<QString, QByteArray>& files, const QString& relFolder,
                                 const QString& localFolder)
{
    Q_UNUSED(relFolder)
    int seen = 0;
    QDirIterator it(localFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++seen;
    }
    QCOMPARE(seen, files.size());
    for (auto f = files.cbegin(); f != files.cend(); ++f)
        QVERIFY2(TransferEnv::readFile(localFolder + "/" + f.key()) == f.value(), qPrintable(f.key()));
}

int TestDownQueue::sequence(const QString& table)
{
    RawDb db(m_env->dbPath());
    const QVariantList v = db.column("SELECT seq FROM sqlite_sequence WHERE name = ?", {table});
    return v.isEmpty() ? 0 : v.first().toInt();
}

bool TestDownQueue::holdThirdFetch()
{
    DeviceSimFixture::Fault quick;
    quick.path = "/netsdk/file";
    quick.count = 2;
    quick.delayMs = 1;
    DeviceSimFixture::Fault held;
    held.path = "/netsdk/file";
    held.count = 1;
    held.delayMs = 30000;
    return m_sim.scriptFault(quick) && m_sim.scriptFault(held);
}

bool TestDownQueue::refuseEveryFetch()
{
    DeviceSimFixture::Fault gone;
    gone.path = "/netsdk/file";
    gone.count = -1;
    gone.hasCode = true;
    gone.code = 404;
    return m_sim.scriptFault(gone);
}

int TestDownQueue::rowState(const QString& table, int fId)
{
    RawDb db(m_env->dbPath());
    const QVariantList v = db.column(QStringLiteral("SELECT fileState FROM %1 WHERE fId = ?").arg(table), {fId});
    return v.isEmpty() ? 0 : v.first().toInt();
}

// What a file page downloads goes through the tab's device service into its
// queue, and the service answers the page's handle.
void TestDownQueue::deviceServiceHandsFilesToTheQueue()
{
    const QByteArray data(5000, 'h');
    QVERIFY(m_sim.writeDeviceFile(0, "handed.bin", data));
    Queue q(m_session);
    ZandorilDevice device;
    QVERIFY(device.init(&m_session, q.manager.get()));
    Recorder answered(&device, &ZandorilDevice::rAddDownFiles);
    QVERIFY(!device.addDownloadFile(++m_handle, m_env->downloads(), {}));
    QVERIFY(device.addDownloadFile(++m_handle, m_env->downloads(), {entry("handed.bin")}));
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, kWaitMs);
    QCOMPARE(answered.at(0).at(0).toLongLong(), qint64(m_handle));
    QVERIFY(answered.at(0).at(1).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QFile saved(save("handed.bin"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), data);
}

void TestDownQueue::folderOfManyFiles()
{
    const QMap<QString, QByteArray> files = writeFolder("Photos", 250, 4096);
    QCOMPARE(files.size(), 250);
    QVERIFY(QDir().mkpath(save("Photos"))); // the name is taken locally: Photos(1)
    const int subsBefore = sequence("qv_down_sub_file");

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Photos")}));
    QTRY_COMPARE_WITH_TIMEOUT(q.added.size(), 1, kWaitMs);
    QCOMPARE(q.added.at(0).at(0).toLongLong(), qint64(m_handle));
    QVERIFY(q.added.at(0).at(1).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);

    // Three pages of a hundred, in order.
    const QJsonArray pages = m_sim.requests("getDirPath");
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject body = QJsonDocument::fromJson(pages.at(i).toObject().value("body").toString().toUtf8()).object();
        QCOMPARE(body.value("pageNo").toInt(), i + 1);
        QCOMPARE(body.value("pageSize").toInt(), 100);
    }
    // One top row, 250 sub rows: the first start tells the folder has 250.
    QCOMPARE(sequence("qv_down_sub_file") - subsBefore, 250);
    QVERIFY(!q.started.isEmpty());
    QCOMPARE(q.rows(q.started).first().num, 250);
    QCOMPARE(q.rows(q.started).first().fileName, QStringLiteral("Photos"));
    // The folder's count of sub rows left goes down by one per finished file,
    // to none, as the table's does.
    int left = 250;
    for (const DownFileInfo& start : q.rows(q.started)) {
        QVERIFY2(start.num == left || start.num == left - 1, qPrintable(QString::number(start.num)));
        left = start.num;
    }
    QCOMPARE(left, 0);

    verifyFolder(files, "Photos", save("Photos(1)"));
    QCOMPARE(QDir(save("Photos")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    QCOMPARE(q.rows(q.finished).size(), 1);
    QCOMPARE(q.rows(q.finished).first().fileState, int(TransferState::Finished));

    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_file").first().toInt(), 0);
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 0);
    // The finished record names the folder actually written.
    QCOMPARE(db.column("SELECT savePath FROM qv_finish_file WHERE isUp = 0"), QVariantList{save("Photos(1)")});
    QCOMPARE(m_session.toasts().count(QStringLiteral("1|File download success|1")), 1);
    QCOMPARE(m_env->tempFiles(), QStringList());
    QCOMPARE(q.manager->taskNum(), 0);
    QVERIFY(!q.manager->isRun());
    QVERIFY(q.manager->hasDown());
}

void TestDownQueue::treeByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("requests");
    // A nested tree: files at two depths and an empty folder; the first level
    // holds `files` files.
    QTest::newRow("device folder") << 0 << "Tree" << "getDirPath" << 3 << 4;
    QTest::newRow("safe box") << 5 << ".safebox/Tree" << "getDirPath" << 3 << 4;
    QTest::newRow("shared by another user") << 1 << "Shared/Tree" << "getUserShareFilesForDir" << 3 << 4;
    QTest::newRow("public group, 150 entries: offsets 0 and 100")
        << 6 << ".pubgroups/7/Tree" << "getPubFileList" << 148 << 5;
    QTest::newRow("share link, 100 entries: a second, empty page")
        << 7 << "Linked/Tree" << "getLinkDirPath" << 98 << 7;
}

void TestDownQueue::treeByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, root);
    QFETCH(QString, command);
    QFETCH(int, files);
    QFETCH(int, requests);
    QMap<QString, QByteArray> expected = writeFolder(root, files, 1000);
    const QByteArray deep = TransferEnv::pattern(5000, 99);
    QVERIFY(m_sim.writeDeviceFile(0, root + "/a/b/deep.txt", deep));
    expected.insert("a/b/deep.txt", deep);
    QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/" + root + "/empty"));

    Queue q(m_session);
    ZrFileInfo folder = entry(root);
    folder.groupId = kind == 6 ? 7 : 0;
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {folder}, kind));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QCOMPARE(q.added.size(), 1);
    QVERIFY(q.added.at(0).at(1).toBool());

    // Tree, a, a/b and empty are listed; the first level takes pages of its own.
    QCOMPARE(m_sim.requests(command).size(), requests);
    const QJsonObject first =
        QJsonDocument::fromJson(m_sim.requests(command).at(0).toObject().value("body").toString().toUtf8()).object();
    if (kind == 5)
        QVERIFY(first.value("isSafetyBox").toBool());
    if (kind == 6)
        QCOMPARE(first.value("groupId").toInt(), 7);
    verifyFolder(expected, root, save("Tree"));
    QVERIFY(QFileInfo(save("Tree/empty")).isDir());
    QCOMPARE(q.rows(q.failed).size(), 0);
    QCOMPARE(q.rows(q.finished).size(), 1);
}

void TestDownQueue::outsideStorageFolder()
{
    QMap<QString, QByteArray> expected = writeFolder("storage/sd/Card", 120, 700);
    const QByteArray deep = TransferEnv::pattern(3000, 5);
    QVERIFY(m_sim.writeDeviceFile(0, "storage/sd/Card/inner/deep.txt", deep));
    expected.insert("inner/deep.txt", deep);

    USBInfo card;
    card.id = m_sim.fileId(0, "storage/sd/Card");
    card.name = "Card";
    card.isFile = false;
    card.filePath = "/storage/sd/Card";
    card.url = card.filePath;
    Queue q(m_session);
    QVERIFY(q.manager->addDownUsbFiles(++m_handle, m_env->downloads(), {card}, Common::ET_SD));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QCOMPARE(q.added.size(), 0);
    QCOMPARE(q.addedUsb.size(), 1);
    QVERIFY(q.addedUsb.at(0).at(1).toBool());

    // Three pages of the card's folder, then its inner folder, by path.
    const QJsonArray pages = m_sim.requests("getSDPath");
    QCOMPARE(pages.size(), 4);
    const QJsonObject first = QJsonDocument::fromJson(pages.at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(first.value("pathName").toString(), QStringLiteral("/storage/sd/Card"));
    QCOMPARE(m_sim.requests("getUDiskPath").size() + m_sim.requests("getDirPath").size(), 0);
    verifyFolder(expected, "storage/sd/Card", save("Card"));
}

void TestDownQueue::hostileNamesStayInside()
{
    const QStringList hostile{"../escape.txt", "a/b.txt", QString("ctl\nname\t.txt"), QString(300, 'n') + ".txt",
                              "..", "/etc/x"};
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < hostile.size(); ++i) {
        const QString rel = QStringLiteral("Hostile/h%1.bin").arg(i);
        const QByteArray data = TransferEnv::pattern(2000 + i, i);
        QVERIFY(m_sim.writeDeviceFile(0, rel, data));
        QVERIFY(!m_sim.control("names/set", {{"deviceId", m_sim.deviceId(0)}, {"path", "/" + rel}, {"name", hostile[i]}})
                     .isEmpty());
        expected.insert(LocalName::component(hostile[i]), data);
    }
    // A folder inside with a hostile name too.
    QVERIFY(m_sim.writeDeviceFile(0, "Hostile/inner/z.bin", "zzz"));
    QVERIFY(!m_sim.control("names/set", {{"deviceId", m_sim.deviceId(0)}, {"path", "/Hostile/inner"}, {"name", "../../up"}})
                 .isEmpty());
    expected.insert(LocalName::component("../../up") + "/z.bin", "zzz");

    Queue q(m_session);
    ZrFileInfo folder = entry("Hostile");
    folder.name = "../../Hostile";
    // Shared by another user: that listing shows the names set above.
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {folder}, 1));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    m_sim.control("names/clear");

    const QString local = save(LocalName::component("../../Hostile"));
    verifyFolder(expected, "Hostile", local);
    // Nothing but that folder in the download folder, nothing beside it.
    QCOMPARE(QDir(m_env->downloads()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{LocalName::component("../../Hostile")});
    QStringList beside = QDir(m_env->root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    beside = beside.filter(QRegularExpression("^(?!quorvella\\.db)"));
    QCOMPARE(QSet<QString>(beside.begin(), beside.end()), (QSet<QString>{"Downloads", "data"}));
}

// Folders named ".." and "." and a file named "_" all reduce to "_": each
// folder takes a numbered name of its own beside the file, and everything is
// saved.
void TestDownQueue::collidingFolderNamesStayApart()
{
    const QMap<QString, QString> shown{{"Odd/d1", ".."}, {"Odd/d2", "."}, {"Odd/f.bin", "_"}};
    QVERIFY(m_sim.writeDeviceFile(0, "Odd/d1/a.bin", "in dot-dot"));
    QVERIFY(m_sim.writeDeviceFile(0, "Odd/d2/b.bin", "in dot"));
    QVERIFY(m_sim.writeDeviceFile(0, "Odd/f.bin", "the file"));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY(!m_sim.control("names/set", {{"deviceId", m_sim.deviceId(0)}, {"path", "/" + it.key()}, {"name", it.value()}})
                     .isEmpty());

    Queue q(m_session);
    // Shared by another user: that listing shows the names set above.
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Odd")}, 1));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    m_sim.control("names/clear");

    QCOMPARE(q.rows(q.failed).size(), 0);
    QCOMPARE(q.rows(q.finished).size(), 1);
    const QString local = save("Odd");
    QCOMPARE(TransferEnv::readFile(local + "/_"), QByteArray("the file"));
    QStringList folders = QDir(local).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    QCOMPARE(folders, QStringList({"_(1)", "_(2)"}));
    QSet<QByteArray> inFolders;
    for (const QString& f : qAsConst(folders)) {
        const QStringList files = QDir(local + "/" + f).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        inFolders.insert(TransferEnv::readFile(local + "/" + f + "/" + files.first()));
    }
    QCOMPARE(inFolders, (QSet<QByteArray>{"in dot-dot", "in dot"}));
}

void TestDownQueue::filesRunOneAtATime_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("all three arrive: the toast once") << -1;
    QTest::newRow("the second is missing: no toast, its row stays failed") << 1;
}

void TestDownQueue::filesRunOneAtATime()
{
    QFETCH(int, failing);
    QList<ZrFileInfo> entries;
    for (int i = 0; i < 3; ++i) {
        const QString rel = QStringLiteral("Three/t%1.bin").arg(i);
        QVERIFY(m_sim.writeDeviceFile(0, rel, TransferEnv::pattern(200000, i)));
        entries.append(entry(rel));
    }
    if (failing >= 0)
        entries[failing].id += 1000000; // the device has no file of that id: 404
    const int toastsBefore = m_session.toasts().size();

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), entries));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);

    // Starts and ends alternate: never two at once, in the order they were added.
    QStringList order;
    const QJsonArray fetches = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(fetches.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(fetches.at(i).toObject().value("query").toString().contains(QString::number(entries[i].id)));
    QStringList started;
    for (const DownFileInfo& r : q.rows(q.started))
        started << r.fileName;
    QCOMPARE(started, (QStringList{"t0.bin", "t1.bin", "t2.bin"}));

    RawDb db(m_env->dbPath());
    if (failing < 0) {
        QCOMPARE(q.rows(q.finished).size(), 3);
        QCOMPARE(m_session.toasts().mid(toastsBefore), QStringList{"1|File download success|1"});
        QCOMPARE(m_env->tempFiles(), QStringList());
    } else {
        QCOMPARE(q.rows(q.finished).size(), 2);
        QCOMPARE(q.rows(q.failed).size(), 1);
        QCOMPARE(q.rows(q.failed).first().msg, DownloadFailure::ofCode(404));
        QCOMPARE(m_session.toasts().mid(toastsBefore), QStringList());
        QCOMPARE(db.column("SELECT fileState FROM qv_down_file"), QVariantList{int(TransferState::Failed)});
    }
}

// A file's end and the next one's start are written together, and reported
// once written: a listener that reads the database when a row is reported,
// from a connection of its own, finds the row as reported or past it (the
// ends of the next files may go in the same commit), never the state before it.
void TestDownQueue::reportsFollowTheDatabase()
{
    const QMap<QString, QByteArray> files = writeFolder("Told", 6, 3000);
    QVERIFY(m_sim.writeDeviceFile(0, "told-a.bin", TransferEnv::pattern(3000, 7)));
    QVERIFY(m_sim.writeDeviceFile(0, "told-b.bin", TransferEnv::pattern(3000, 8)));

    // Declared before the queue: they outlive its thread.
    QStringList seen;
    QStringList wrong;
    QMutex lock;
    const QString dbPath = m_env->dbPath();
    Queue q(m_session);
    // Direct: on the queue's thread, at the moment of the report.
    const auto check = [&](const char* what, const DownFileInfo& row) {
        RawDb db(dbPath);
        QString found;
        if (row.isFolder && QLatin1String(what) == QLatin1String("start")) {
            const int left = db.value("SELECT count(1) FROM qv_down_sub_file WHERE pId = ?", {row.fId}).toInt();
            // Null once the folder went on to the finished.
            const QVariant state = db.value("SELECT fileState FROM qv_down_file WHERE fId = ?", {row.fId});
            if (left > row.num || (state.isValid() && state.toInt() != int(TransferState::Running)))
                found = QStringLiteral("%1 sub rows in state %2").arg(left).arg(state.toString());
        } else if (QLatin1String(what) == QLatin1String("finish")) {
            const int rows = db.value("SELECT count(1) FROM qv_down_file WHERE fId = ?", {row.fId}).toInt();
            if (rows != 0)
                found = QStringLiteral("its row still queued");
        }
        QMutexLocker locked(&lock);
        seen << QStringLiteral("%1 %2").arg(QLatin1String(what), row.fileName);
        if (!found.isEmpty())
            wrong << QStringLiteral("%1 %2 (num %3): %4").arg(QLatin1String(what), row.fileName).arg(row.num).arg(found);
    };
    connect(q.manager.get(), &QVDownloadManager::rDownloadStart, this,
            [&](DownFileInfo row) { check("start", row); }, Qt::DirectConnection);
    connect(q.manager.get(), &QVDownloadManager::rDownloadFinish, this,
            [&](DownFileInfo row) { check("finish", row); }, Qt::DirectConnection);

    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(),
                                    {entry("Told"), entry("told-a.bin"), entry("told-b.bin")}));
    // Every row report goes out before the queue's stop.
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QMutexLocker locked(&lock);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // The folder starts at least once per file and ends once; each file starts and ends once.
    QVERIFY(seen.count(QStringLiteral("start Told")) >= 6);
    QCOMPARE(seen.count(QStringLiteral("finish Told")), 1);
    for (const QString& name : {QStringLiteral("told-a.bin"), QStringLiteral("told-b.bin")}) {
        QCOMPARE(seen.count(QStringLiteral("start ") + name), 1);
        QCOMPARE(seen.count(QStringLiteral("finish ") + name), 1);
    }
    verifyFolder(files, "Told", save("Told"));
}

void TestDownQueue::pauseAndStartFolder()
{
    const QMap<QString, QByteArray> files = writeFolder("Pausing", 4, 100000);
    // Each fetch waits a little on the device, so the pause meets a running one.
    DeviceSimFixture::Fault slow;
    slow.path = "/netsdk/file";
    slow.count = 1;
    slow.delayMs = 30000;
    QVERIFY(m_sim.scriptFault(slow));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Pausing")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 1 && !q.started.isEmpty(), kWaitMs);
    const DownFileInfo folder = q.rows(q.started).first();

    q.manager->pauseFile(folder);
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QVERIFY(!q.paused.isEmpty());
    QCOMPARE(q.rows(q.paused).first().fId, folder.fId);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT fileState FROM qv_down_file WHERE fId = ?", {folder.fId}),
             QVariantList{int(TransferState::Paused)});
    QCOMPARE(db.column("SELECT DISTINCT fileState FROM qv_down_sub_file WHERE pId = ?", {folder.fId}),
             QVariantList{int(TransferState::Paused)});
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_sub_file WHERE pId = ?", {folder.fId}).first().toInt(), 4);

    q.manager->startFile(folder);
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 2, kWaitMs);
    QCOMPARE(q.rows(q.finished).size(), 1);
    verifyFolder(files, "Pausing", save("Pausing"));
}

void TestDownQueue::removedTaskGivesWayToTheNext()
{
    QList<ZrFileInfo> entries;
    for (int i = 0; i < 2; ++i) {
        const QString rel = QStringLiteral("Removed/r%1.bin").arg(i);
        QVERIFY(m_sim.writeDeviceFile(0, rel, TransferEnv::pattern(100000, i)));
        entries.append(entry(rel));
    }
    // The first fetch is held far longer than the test waits.
    DeviceSimFixture::Fault held;
    held.path = "/netsdk/file";
    held.count = 1;
    held.delayMs = 3 * kWaitMs;
    QVERIFY(m_sim.scriptFault(held));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), entries));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 1 && !q.started.isEmpty(), kWaitMs);
    const DownFileInfo first = q.rows(q.started).first();
    QCOMPARE(first.fileName, QStringLiteral("r0.bin"));

    // Its task removed by the row's id, the queue goes on: the other file runs,
    // and the removed one, still waiting in the table, runs again afterwards.
    QVERIFY(QMetaObject::invokeMethod(q.manager.get(), "onRemoveTask", Qt::QueuedConnection, Q_ARG(int, first.fId)));
    QTRY_COMPARE_WITH_TIMEOUT(q.rows(q.finished).size(), 2, kWaitMs);
    for (int i = 0; i < 2; ++i) {
        QFile file(QDir(m_env->downloads()).filePath(QStringLiteral("r%1.bin").arg(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), TransferEnv::pattern(100000, i));
    }
}

void TestDownQueue::deleteStopsRunningDownload_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("delete the folder: its running file stops") << false;
    QTest::newRow("delete everything") << true;
}

void TestDownQueue::deleteStopsRunningDownload()
{
    QFETCH(bool, all);
    writeFolder("Deleting", 3, 100000);
    DeviceSimFixture::Fault cutThenWait;
    cutThenWait.path = "/netsdk/file";
    cutThenWait.count = -1;
    cutThenWait.cutAfterBytes = 50000; // a partial temporary file, then retries
    QVERIFY(m_sim.scriptFault(cutThenWait));
    QVTransferTask::setRetryDelayMs(600000);

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Deleting")}));
    // The partial file, and beside it its version and the client's digest of its bytes.
    QTRY_VERIFY_WITH_TIMEOUT(m_env->tempFiles().size() == 3 && !q.started.isEmpty(), kWaitMs);
    const DownFileInfo folder = q.rows(q.started).first();
    const int fetches = m_sim.requests(QString(), "/netsdk/file").size();

    if (all)
        q.manager->allDelete();
    else
        q.manager->deleteFile(folder);
    QTRY_VERIFY_WITH_TIMEOUT(m_env->tempFiles().isEmpty(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty(), kWaitMs);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_file").first().toInt(), 0);
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 0);
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), fetches);
    QVERIFY(!QFileInfo::exists(save("Deleting/f000.bin")));
}

void TestDownQueue::resumedFolderKeepsFinishedFiles_data()
{
    QTest::addColumn<bool>("reopened"); // the tab closes and opens again, else the user pauses and starts
    QTest::newRow("paused and started") << false;
    QTest::newRow("tab closed and opened again") << true;
}

// Two files of a folder are done when it stops; when it runs again only the
// others are fetched, and the folder holds each file once.
void TestDownQueue::resumedFolderKeepsFinishedFiles()
{
    QFETCH(bool, reopened);
    const QMap<QString, QByteArray> files = writeFolder("Resumed", 4, 50000);
    QVERIFY(holdThirdFetch());

    auto q = std::make_unique<Queue>(m_session);
    QVERIFY(q->manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Resumed")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 3, kWaitMs);
    RawDb db(m_env->dbPath());
    QTRY_COMPARE_WITH_TIMEOUT(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 2, kWaitMs);
    // The start is reported from the queue's thread: it may not be here yet.
    QTRY_VERIFY_WITH_TIMEOUT(!q->started.isEmpty(), kWaitMs);
    const DownFileInfo folder = Queue::rows(q->started).first();
    if (reopened) {
        q->manager->stopAllTask();
        q.reset();
        q = std::make_unique<Queue>(m_session);
        QVERIFY(m_sim.clearFaults());
        q->manager->start();
    } else {
        q->manager->pauseFile(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!q->paused.isEmpty() && !q->manager->isRun(), kWaitMs);
        QVERIFY(m_sim.clearFaults());
        q->manager->startFile(folder);
    }
    QTRY_COMPARE_WITH_TIMEOUT(q->finished.size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!q->manager->isRun(), kWaitMs);
    verifyFolder(files, "Resumed", save("Resumed"));
    // The two that were done are not fetched again.
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 3 + 2);
}

void TestDownQueue::folderRowShowsWholeFolder_data()
{
    QTest::addColumn<int>("stop"); // 0 runs through; 1 paused after two files; 2 the same, its row then as older versions kept it
    QTest::newRow("one run") << 0;
    QTest::newRow("paused after two files and started again") << 1;
    QTest::newRow("row stored with one file's size by an older version") << 2;
}

// A folder row carries the folder's size and the bytes of its finished files
// plus the running one, in its reports, in the table and in its finished
// record. A row that older versions left with one file's size there counts up
// to what its files still hold.
void TestDownQueue::folderRowShowsWholeFolder()
{
    QFETCH(int, stop);
    // Files of four sizes: none of them is the folder's.
    QMap<QString, QByteArray> files;
    qint64 whole = 0;
    for (int i = 0; i < 4; ++i) {
        const QString rel = QStringLiteral("Whole/w%1.bin").arg(i);
        const QByteArray data = TransferEnv::pattern(40000 * (i + 1), i);
        QVERIFY(m_sim.writeDeviceFile(0, rel, data));
        files.insert(QFileInfo(rel).fileName(), data);
        whole += data.size();
    }
    if (stop > 0)
        QVERIFY(holdThirdFetch());

    struct Shown {
        bool start;
        qint64 written;
        qint64 size;
        qint64 stored; // the folder row's size in the table at a start
    };
    QList<Shown> shown; // declared before the queue: it outlives its thread
    QMutex lock;
    const QString dbPath = m_env->dbPath();
    Queue q(m_session);
    const auto note = [&](bool start, const DownFileInfo& row) {
        if (!row.isFolder)
            return;
        Shown s{start, row.fileWriteLen, row.fileSize, -1};
        if (start)
            s.stored = RawDb(dbPath).value("SELECT fileSize FROM qv_down_file WHERE fId = ?", {row.fId}).toLongLong();
        QMutexLocker locked(&lock);
        shown.append(s);
    };
    connect(q.manager.get(), &QVDownloadManager::rDownloadStart, this,
            [&](DownFileInfo row) { note(true, row); }, Qt::DirectConnection);
    connect(q.manager.get(), &QVDownloadManager::rDownloadProgress, this,
            [&](DownFileInfo row) { note(false, row); }, Qt::DirectConnection);
    // Each report of a run: the same size, bytes that only grow, from what was
    // done before the run to the whole of it.
    const auto checkRun = [&](qint64 size, qint64 doneBefore, qint64 doneAfter) {
        QMutexLocker locked(&lock);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().written, doneBefore);
        qint64 last = doneBefore;
        for (const Shown& s : qAsConst(shown)) {
            QCOMPARE(s.size, size);
            if (s.start)
                QCOMPARE(s.stored, size);
            QVERIFY2(s.written >= last && s.written <= size, qPrintable(QString::number(s.written)));
            last = s.written;
        }
        QCOMPARE(last, doneAfter);
        shown.clear();
    };

    RawDb db(dbPath);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Whole")}));
    qint64 size = whole;
    qint64 done = 0;
    if (stop > 0) {
        QTRY_COMPARE_WITH_TIMEOUT(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 2, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!q.started.isEmpty(), kWaitMs);
        q.manager->pauseFile(Queue::rows(q.started).first());
        QTRY_VERIFY_WITH_TIMEOUT(!q.paused.isEmpty() && !q.manager->isRun(), kWaitMs);
        const QVariantList left = db.column("SELECT fileSize FROM qv_down_sub_file ORDER BY fileSize");
        QCOMPARE(left.size(), 2);
        const qint64 leftBytes = left.at(0).toLongLong() + left.at(1).toLongLong();
        done = whole - leftBytes;
        checkRun(whole, 0, done);
        if (QTest::currentTestFailed())
            return;
        if (stop == 2) {
            // What the bytes done before were is lost with such a row: it counts
            // from what its files still hold.
            QVERIFY(db.exec("UPDATE qv_down_file SET fileSize = ?, fileWriteLen = ?", {left.at(0), 5000}));
            size = leftBytes;
            done = 0;
        }
        QVERIFY(m_sim.clearFaults());
        q.manager->allStart();
    }
    QTRY_COMPARE_WITH_TIMEOUT(q.finished.size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!q.manager->isRun(), kWaitMs);
    checkRun(size, done, size);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Queue::rows(q.finished).first().fileSize, size);
    QCOMPARE(db.column("SELECT fileSize FROM qv_finish_file WHERE isUp = 0"), QVariantList{size});
    verifyFolder(files, "Whole", save("Whole"));
}

void TestDownQueue::stoppedTabLeavesRowsPaused_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a file stays paused until started") << false;
    QTest::newRow("a folder runs on with its paused file") << true;
}

void TestDownQueue::stoppedTabLeavesRowsPaused()
{
    QFETCH(bool, folder);
    const QMap<QString, QByteArray> files = writeFolder("Closing", 2, 100000);
    DeviceSimFixture::Fault slow;
    slow.path = "/netsdk/file";
    slow.count = 1;
    slow.delayMs = 30000;
    QVERIFY(m_sim.scriptFault(slow));

    Queue q(m_session);
    const ZrFileInfo chosen = folder ? entry("Closing") : entry("Closing/f000.bin");
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {chosen}));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 1 && !q.started.isEmpty(), kWaitMs);
    const DownFileInfo row = q.rows(q.started).first();

    q.manager->stopAllTask(); // the tab closes or reconnects
    QVERIFY(!q.manager->isRun());
    RawDb db(m_env->dbPath());
    QTRY_COMPARE_WITH_TIMEOUT(db.column("SELECT count(1) FROM qv_down_sub_file WHERE fileState = 3").first().toInt() +
                                  db.column("SELECT count(1) FROM qv_down_file WHERE fileState = 3").first().toInt(),
                              1, kWaitMs);
    QCOMPARE(rowState("qv_down_file", row.fId), folder ? int(TransferState::Running) : int(TransferState::Paused));

    // The next connection starts the queue again.
    const int stops = q.stopped.size();
    q.manager->start();
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), stops + 1, kWaitMs);
    if (folder) {
        verifyFolder(files, "Closing", save("Closing"));
    } else {
        QCOMPARE(rowState("qv_down_file", row.fId), int(TransferState::Paused));
        QVERIFY(!QFileInfo::exists(save("f000.bin")));
    }
}

void TestDownQueue::endedQueueSaysWhy_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("note");
    QTest::newRow("its tab closed") << "tab" << QString(TransferState::PausedOnClose);
    QTest::newRow("the client quit") << "quit" << QString(TransferState::PausedOnQuit);
    QTest::newRow("the account logged out") << "logout" << QString(TransferState::PausedOnLogout);
}

// A queue ends while a file downloads: its row stays paused and says why,
// whatever ended it; a queue made after a quit or a log out (the next
// session) says its tab closed when that is what ends it.
void TestDownQueue::endedQueueSaysWhy()
{
    QFETCH(QString, end);
    QFETCH(QString, note);
    QVERIFY(m_sim.writeDeviceFile(0, "Ending/e.bin", TransferEnv::pattern(100000, 4)));
    DeviceSimFixture::Fault slow;
    slow.path = "/netsdk/file";
    slow.count = -1;
    slow.delayMs = 30000;
    QVERIFY(m_sim.scriptFault(slow));
    RawDb db(m_env->dbPath());
    const auto stored = [&db] {
        return QStringList{db.value("SELECT fileState FROM qv_down_file").toString(),
                           db.value("SELECT msg FROM qv_down_file").toString()};
    };
    const QString paused = QString::number(TransferState::Paused);

    auto q = std::make_unique<Queue>(m_session);
    QVERIFY(q->manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Ending/e.bin")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 1 && !q->started.isEmpty(),
                             kWaitMs);
    if (end == "quit")
        TransferEnd::clientQuits();
    else if (end == "logout")
        TransferEnd::userLogsOut();
    q.reset();
    QCOMPARE(stored(), (QStringList{paused, note}));

    // The next session's queue, its row started by the user, then its tab closed.
    q = std::make_unique<Queue>(m_session);
    DBHelp reader(2, m_env->dbPath());
    DownFileInfo row;
    QVERIFY(reader.getDownFileWidthFId(db.value("SELECT fId FROM qv_down_file").toInt(), row));
    q->manager->startFile(row);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT fileState FROM qv_down_file").toInt(), int(TransferState::Running),
                              kWaitMs);
    q.reset();
    QCOMPARE(stored(), (QStringList{paused, QString(TransferState::PausedOnClose)}));
}

void TestDownQueue::sameFileTwiceIsOneRow()
{
    QVERIFY(m_sim.writeDeviceFile(0, "Twice/t.bin", TransferEnv::pattern(30000)));
    ZrFileInfo missing = entry("Twice/t.bin");
    DeviceSimFixture::Fault gone;
    gone.path = "/netsdk/file";
    gone.hasCode = true;
    gone.code = 404;
    QVERIFY(m_sim.scriptFault(gone));
    const int rowsBefore = sequence("qv_down_file");

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, save("first"), {missing}));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QCOMPARE(q.rows(q.failed).size(), 1);

    QVERIFY(q.manager->addDownFiles(++m_handle, save("second"), {missing}));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 2, kWaitMs);
    RawDb db(m_env->dbPath());
    QCOMPARE(sequence("qv_down_file") - rowsBefore, 1);
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 1);
    // The row kept its save folder.
    QCOMPARE(TransferEnv::readFile(save("first/t.bin")), TransferEnv::pattern(30000));
    QVERIFY(!QFileInfo::exists(save("second")));
}

void TestDownQueue::failedListingFailsTheFolder()
{
    const QMap<QString, QByteArray> files = writeFolder("Unlisted", 5, 3000);
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getDirPath", 500, 1, "device busy")));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Unlisted")}));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QVERIFY(q.added.at(0).at(1).toBool());
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT fileState FROM qv_down_file"), QVariantList{int(TransferState::Failed)});
    QCOMPARE(db.column("SELECT msg FROM qv_down_file"), QVariantList{DownloadFailure::notListed("device busy")});
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 0);
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 0);
    QVERIFY(!QFileInfo::exists(save("Unlisted")));

    // Started again, it is listed again and arrives whole.
    q.manager->allStart();
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 2, kWaitMs);
    verifyFolder(files, "Unlisted", save("Unlisted"));
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 1);
}

void TestDownQueue::listingWaitsForLostRoute_data()
{
    QTest::addColumn<bool>("back");   // the route comes back within the bound
    QTest::newRow("route back") << true;
    QTest::newRow("route not back") << false;
}

// The device goes out of reach while its folder's second page is asked for,
// and the library gives the route up: the listing is not failed for that, it
// waits for the route. Back, it goes on from that page and every file comes
// once (no page taken twice, none missed); not back within the bound, the
// folder fails saying the device could not be reached.
void TestDownQueue::listingWaitsForLostRoute()
{
    QFETCH(bool, back);
    FilesDataTaskHelp::setRouteWait(20, back ? kWaitMs : 300);
    const auto restore = qScopeGuard([this] {
        FilesDataTaskHelp::setRouteWait(0, 0);
        m_sim.setOnline(0, true);
        if (m_session.route() == 0)
            m_session.reconnect();
    });
    const QString folder = QStringLiteral("Roaming%1").arg(back);
    const QMap<QString, QByteArray> files = writeFolder(folder, 250, 3000);
    const int subsBefore = sequence("qv_down_sub_file");
    DeviceSimFixture::Fault first;
    first.command = "getDirPath";
    first.delayMs = 1;
    DeviceSimFixture::Fault second = first;
    second.delayMs = 0;
    second.holdName = QStringLiteral("second page %1").arg(back);
    second.holdBefore = true;
    QVERIFY(m_sim.scriptFault(first) && m_sim.scriptFault(second));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry(folder)}));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(second.holdName), 1, kWaitMs);
    QVERIFY(m_sim.setOnline(0, false));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.route(), 0, kWaitMs);
    QVERIFY(m_sim.releaseHeldReplies(second.holdName));
    if (back) {
        QVERIFY(m_sim.setOnline(0, true));
        QVERIFY(m_session.reconnect());
    }
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QVERIFY(q.added.at(0).at(1).toBool());
    RawDb db(m_env->dbPath());
    if (!back) {
        QCOMPARE(db.column("SELECT fileState FROM qv_down_file"), QVariantList{int(TransferState::Failed)});
        const QString unreached = FailureReason::keep("FilesDataTaskHelp", "The device could not be reached");
        QCOMPARE(db.column("SELECT msg FROM qv_down_file"), QVariantList{DownloadFailure::notListed(unreached)});
        QCOMPARE(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 0);
        return;
    }
    // The second page was asked again, once it could be answered, and then the third.
    QList<int> asked;
    for (const QJsonValue& r : m_sim.requests("getDirPath")) {
        const QJsonObject body = QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object();
        asked.append(body.value("pageNo").toInt());
    }
    QCOMPARE(asked, (QList<int>{1, 2, 2, 3}));
    QCOMPARE(sequence("qv_down_sub_file") - subsBefore, 250);
    const QJsonArray fetched = m_sim.requests(QString(), "/netsdk/file");
    QSet<QString> each;
    for (const QJsonValue& r : fetched)
        each.insert(r.toObject().value("query").toString());
    QCOMPARE(fetched.size(), 250);
    QCOMPARE(each.size(), 250);
    verifyFolder(files, folder, save(folder));
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 1);
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_file").first().toInt(), 0);
}

// The device names a file's MD5 and sends other bytes of the same size: the
// file is not placed and its row fails, however it was chosen; the next start
// fetches it whole again. A small file's MD5 is computed as its bytes come, a
// larger one's on a thread of its own: both refuse.
void TestDownQueue::bytesOtherThanTheirMd5Fail_data()
{
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<int>("size");
    QTest::newRow("a file chosen alone") << false << 3000;
    QTest::newRow("a file of a chosen folder") << true << 3000;
    QTest::newRow("a larger file chosen alone") << false << 600 * 1024;
    QTest::newRow("a larger file of a chosen folder") << true << 600 * 1024;
}

void TestDownQueue::bytesOtherThanTheirMd5Fail()
{
    QFETCH(bool, inFolder);
    QFETCH(int, size);
    const QByteArray content = TransferEnv::pattern(size, 5);
    QVERIFY(m_sim.writeDeviceFile(0, "Checked/sum.bin", content));
    ZrFileInfo chosen = entry(inFolder ? "Checked" : "Checked/sum.bin");
    if (!inFolder)
        chosen.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    DeviceSimFixture::Fault other;
    other.path = "/netsdk/file";
    other.count = -1;
    other.hasRaw = true;
    other.raw = TransferEnv::pattern(content.size(), 6);
    QVERIFY(other.raw != content);
    QVERIFY(m_sim.scriptFault(other));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {chosen}));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QVERIFY(!m_sim.requests(QString(), "/netsdk/file").isEmpty());
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT fileState FROM qv_down_file"), QVariantList{int(TransferState::Failed)});
    QCOMPARE(db.column("SELECT msg FROM qv_down_file"), QVariantList{DownloadFailure::checkFailed()});
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 0);
    const QString placed = inFolder ? save("Checked/sum.bin") : save("sum.bin");
    QVERIFY(!QFileInfo::exists(placed));

    QVERIFY(m_sim.clearFaults());
    q.manager->allStart();
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 2, kWaitMs);
    QCOMPARE(TransferEnv::readFile(placed), content);
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 1);
}

void TestDownQueue::otherQueuesTemporaryFilesStay()
{
    // Another tab's partial download, the link queue's, and a file of someone
    // else entirely share the temporary folder.
    DownFileInfo other;
    other.fId = 5;
    other.fileName = "big.iso";
    other.accessId = m_sim.accessId();
    other.deviceId = m_sim.deviceId(1);
    QString otherTemp;
    other.getTempSavePath(otherTemp);
    const QString foreign = m_env->temp() + "/head-image.part";
    DownFileInfo stale;
    stale.fId = 999;
    stale.fileName = "old";
    stale.accessId = m_sim.accessId();
    stale.deviceId = m_sim.deviceId(0);
    QString staleTemp;
    stale.getTempSavePath(staleTemp);
    for (const QString& p : {otherTemp, foreign, staleTemp}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("partial");
    }
    // The stale one is the second name of a file placed for the user.
    QString placed;
    QVERIFY(DownloadFile::moveToFreeName(stale, staleTemp, m_env->root(), placed, nullptr, true));

    QVERIFY(m_sim.writeDeviceFile(0, "Own/o.bin", TransferEnv::pattern(10000)));
    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Own/o.bin")}));
    QTRY_COMPARE_WITH_TIMEOUT(q.stopped.size(), 1, kWaitMs);
    QCOMPARE(q.rows(q.finished).size(), 1);
    QVERIFY(!QFile::exists(staleTemp)); // this queue's own leftovers go
    QVERIFY(QFile::exists(otherTemp));
    QVERIFY(QFile::exists(foreign));
    // The user's file stays, with nothing of the queue.
    QCOMPARE(TransferEnv::readFile(placed), QByteArray("partial"));
    QCOMPARE(::listxattr(QFile::encodeName(placed).constData(), nullptr, 0), ssize_t(0));
}

void TestDownQueue::killedClientResumes_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("changed");
    QTest::newRow("a file") << false << 4 * 1024 * 1024 << false;
    QTest::newRow("a folder") << true << 4 * 1024 * 1024 << false;
    // Past the test server's MD5 bound: the device names the version by size
    // and time, and only the client's own digest tells its kept bytes apart.
    QTest::newRow("a file named by size and time") << false << 17 * 1024 * 1024 + 5 << false;
    QTest::newRow("a file named by size and time, its kept bytes changed: fetched again")
        << false << 17 * 1024 * 1024 + 5 << true;
}

void TestDownQueue::killedClientResumes()
{
    QFETCH(bool, folder);
    QFETCH(int, size);
    QFETCH(bool, changed);
    const qint64 cut = 1536 * 1024;
    const QMap<QString, QByteArray> files = writeFolder("Resume", folder ? 3 : 1, size);
    const ZrFileInfo chosen = folder ? entry("Resume") : entry("Resume/f000.bin");

    killHoldingPart(chosen, folder, cut);
    if (QTest::currentTestFailed())
        return;
    if (changed) {
        // Between the kill and the next start, inside the bytes it kept.
        QFile kept(m_env->temp() + "/" + m_env->tempFiles().first());
        QVERIFY(kept.open(QIODevice::ReadWrite) && kept.seek(cut / 3) && kept.write("edited") == 6);
    }

    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    Queue q(m_session);
    q.manager->start();
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    const QJsonArray fetches = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(fetches.size(), folder ? 3 : 1);
    QCOMPARE(fetches.at(0).toObject().value("headers").toObject().value("Range").toString(),
             changed ? QString() : QStringLiteral("bytes=%1-").arg(cut));
    if (folder)
        verifyFolder(files, "Resume", save("Resume"));
    else
        QCOMPARE(TransferEnv::readFile(save("f000.bin")), files.first());
    QCOMPARE(m_env->tempFiles(), QStringList());
}

void TestDownQueue::killHoldingPart(const ZrFileInfo& chosen, bool folder, qint64 cut)
{
    DeviceSimFixture::Fault cutEach;
    cutEach.path = "/netsdk/file";
    cutEach.count = -1;
    cutEach.cutAfterBytes = cut;
    QVERIFY(m_sim.scriptFault(cutEach));

    QProcess child;
    startChild(child, chosen, folder, 600000);
    QVERIFY(child.waitForStarted(kWaitMs));
    // The partial file, and beside it the version its bytes belong to and
    // the client's digest of them.
    const auto holding = [&] {
        const QStringList names = m_env->tempFiles();
        if (names.size() != 3 || names.at(1) != names.first() + ".k" || names.at(2) != names.first() + ".v" ||
            QFileInfo(m_env->temp() + "/" + names.first()).size() != cut)
            return false;
        return TransferEnv::readFile(m_env->temp() + "/" + names.at(1)).startsWith(QByteArray::number(cut) + ' ');
    };
    QTRY_VERIFY_WITH_TIMEOUT(holding(), kWaitMs);
    child.kill(); // SIGKILL: nothing is written on the way out
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // What the kill left: a digest that agrees with the bytes it counts.
    const QString temp = m_env->temp() + "/" + m_env->tempFiles().first();
    QCOMPARE(TransferEnv::readFile(temp + ".k"), QByteArray::number(cut) + ' ' + keptDigestOf(temp, cut).toLatin1());
}

void TestDownQueue::startChild(QProcess& child, const ZrFileInfo& chosen, bool folder, int retryMs,
                               bool noAttributes, const QString& saveFolder, const QStringList& extra)
{
    const DeviceSession::Target t = DeviceSession::targetOf(m_sim, 0);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(ZR_TRANSFER_CHILD,
                QStringList{"down", "cloudUrl=" + t.cloudUrl, "cloudHost=" + t.cloudHost, "accessId=" + t.accessId,
                            "deviceId=" + t.deviceId, "deviceSn=" + t.deviceSn, "port=" + QString::number(t.port),
                            "db=" + m_env->dbPath(), "retryMs=" + QString::number(retryMs),
                            "save=" + (saveFolder.isEmpty() ? m_env->downloads() : saveFolder),
                            "id=" + QString::number(chosen.id), "name=" + chosen.name,
                            "size=" + QString::number(chosen.fileLen), QString("folder=") + (folder ? "1" : "0"),
                            QString("noAttributes=") + (noAttributes ? "1" : "0")} +
                    extra);
}

// Starts the client process on chosen and kills it once it put the first file
// in place and before it let the file's row go: the database is held from the
// moment that file arrives.
void TestDownQueue::killAfterPlacing(const ZrFileInfo& chosen, const QMap<QString, QByteArray>& files, bool folder,
                                     bool noAttributes)
{
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.holdName = "first";
    QVERIFY(m_sim.scriptFault(hold));
    QProcess child;
    startChild(child, chosen, folder, 20, noAttributes);
    QVERIFY(child.waitForStarted(kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("first"), 1, kWaitMs);

    // The database is held while the first file arrives; any later fetch
    // waits for good.
    RawDb lock(m_env->dbPath());
    QVERIFY(lock.exec("BEGIN IMMEDIATE"));
    QVERIFY(releaseFirstHoldingLater());
    // The first file in place, whole (which one a folder fetches first is
    // the device's order).
    const QString local = folder ? save("Placed") : m_env->downloads();
    const auto placedWhole = [&] {
        const QStringList names = QDir(local).entryList(QDir::Files);
        return names.size() == 1 && files.contains(names.first()) &&
               QFileInfo(local + "/" + names.first()).size() == files.value(names.first()).size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(placedWhole(), kWaitMs);
    child.kill();
    QVERIFY(child.waitForFinished(kWaitMs));
    QVERIFY(lock.exec("ROLLBACK"));
    // The killed run's next fetch, held for good, goes with it.
    QVERIFY(m_sim.releaseHeldReplies("later"));
}

void TestDownQueue::restartAfterKill(Queue& q, bool noAttributes)
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    DownloadFile::CopySeam seam;
    seam.noAttributes = noAttributes;
    DownloadFile::setCopySeam(seam);
    q.manager->start();
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
}

void TestDownQueue::killedAfterPlacingFinishesOnRestart_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("noAttributes");
    QTest::newRow("a file") << false << false;
    QTest::newRow("a folder") << true << false;
    // Placed under a note beside the temporary file instead of a mark on it.
    QTest::newRow("a file, no extended attributes") << false << true;
    QTest::newRow("a folder, no extended attributes") << true << true;
}

// The client is killed after it put a file in place and before it let the
// file's row go: held out of the database meanwhile, it cannot have let it go.
// The next run finishes that row with the file there, fetching nothing again
// and leaving no numbered copy.
void TestDownQueue::killedAfterPlacingFinishesOnRestart()
{
    QFETCH(bool, folder);
    QFETCH(bool, noAttributes);
    const QMap<QString, QByteArray> files = writeFolder("Placed", folder ? 3 : 1, 512 * 1024);
    const ZrFileInfo chosen = folder ? entry("Placed") : entry("Placed/f000.bin");

    killAfterPlacing(chosen, files, folder, noAttributes);
    if (QTest::currentTestFailed())
        return;

    Queue q(m_session);
    restartAfterKill(q, noAttributes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(q.rows(q.failed).size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), folder ? 2 : 0);
    QCOMPARE(m_env->tempFiles(), QStringList());
    if (folder) {
        verifyFolder(files, "Placed", save("Placed"));
    } else {
        QCOMPARE(QDir(m_env->downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"f000.bin"});
        QCOMPARE(TransferEnv::readFile(save("f000.bin")), files.first());
    }
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_file").first().toInt(), 0);
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 1);
    if (!folder)
        QCOMPARE(db.column("SELECT savePath FROM qv_finish_file"), QVariantList{save("f000.bin")});
}

// The ends of small files are committed a few at a time while the next ones
// run. A client killed with several of them placed and not yet committed
// loses none and fetches none again: the next run finds each placed by its
// temporary name (or its note).
void TestDownQueue::killedAmongUncommittedEndsLosesNone_data()
{
    QTest::addColumn<bool>("noAttributes");
    QTest::newRow("marked") << false;
    QTest::newRow("no extended attributes: a note") << true;
}

void TestDownQueue::killedAmongUncommittedEndsLosesNone()
{
    QFETCH(bool, noAttributes);
    const int count = 300;
    const QMap<QString, QByteArray> files = writeFolder("Many", count, 512);
    QProcess child;
    startChild(child, entry("Many"), true, 20, noAttributes);
    QVERIFY(child.waitForStarted(kWaitMs));
    // Files in place beyond those whose ends are in the file: counted in the
    // folder first, so that none placed later is taken for one of them.
    RawDb db(m_env->dbPath());
    const auto uncommitted = [&] {
        const int placed = QDir(save("Many")).entryList(QDir::Files).size();
        const int left = db.value("SELECT count(1) FROM qv_down_sub_file").toInt();
        return left == 0 ? 0 : placed - (count - left);
    };
    // Such a moment passes at the next commit: it is seen once and the kill
    // follows at once (a QTRY would read it again and may find it gone).
    QVERIFY(QTest::qWaitFor([&] { return uncommitted() >= 2; }, kWaitMs));
    child.kill();
    QVERIFY(child.waitForFinished(kWaitMs));
    const int fetchedBefore = m_sim.requests(QString(), "/netsdk/file").size();
    QVERIFY(fetchedBefore < count);

    Queue q(m_session);
    restartAfterKill(q, noAttributes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(q.rows(q.failed).size(), 0);
    // Each file fetched once; only the one under way at the kill may be again.
    const int fetched = fetchedBefore + m_sim.requests(QString(), "/netsdk/file").size();
    QVERIFY2(fetched <= count + 1, qPrintable(QString::number(fetched)));
    verifyFolder(files, "Many", save("Many"));
    QCOMPARE(m_env->tempFiles(), QStringList());
    QCOMPARE(db.value("SELECT count(1) FROM qv_down_sub_file").toInt(), 0);
    QCOMPARE(db.value("SELECT count(1) FROM qv_down_file").toInt(), 0);
}

// Between two commits the queue holds the database's write lock. A write of
// another thread (another queue's, the finished list's) that waits for it
// goes first: it gets in again and again while the files run, never kept out
// until they end or its wait runs out.
void TestDownQueue::otherWriterGetsInBetweenSmallFiles()
{
    const int count = 1500;
    writeFolder("Busy", count, 64);
    Queue q(m_session);
    std::atomic<bool> queueStopped{false};
    connect(q.manager.get(), &QVDownloadManager::rStop, this, [&] { queueStopped = true; }, Qt::DirectConnection);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Busy")}));
    QTRY_VERIFY_WITH_TIMEOUT(QDir(save("Busy")).entryList(QDir::Files).size() >= 10, kWaitMs);

    std::atomic<bool> stop{false};
    std::atomic<int> inWhileRunning{0};
    std::atomic<int> refused{0};
    const QString dbPath = m_env->dbPath();
    std::unique_ptr<QThread> writer(QThread::create([&] {
        DBHelp other(0, dbPath);
        while (!stop.load()) {
            if (!other.deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device")))
                ++refused;
            else if (!queueStopped.load())
                ++inWhileRunning;
            QThread::msleep(2);
        }
    }));
    writer->start();
    QTRY_VERIFY_WITH_TIMEOUT(queueStopped.load(), 4 * kWaitMs);
    stop = true;
    QVERIFY(writer->wait(4 * kWaitMs));
    QCOMPARE(refused.load(), 0);
    QVERIFY2(inWhileRunning.load() >= 3, qPrintable(QString::number(inWhileRunning.load())));
    QCOMPARE(q.rows(q.failed).size(), 0);
    QCOMPARE(QDir(save("Busy")).entryList(QDir::Files).size(), count);
}

// A client killed while a big folder's listing is half stored (between two
// of its parts) leaves a folder that the
// next run lists again: it arrives whole, each file fetched once, and is not
// reported finished with files missing.
void TestDownQueue::listingCutBetweenPartsIsListedAgain()
{
    const int count = 1200;
    const QMap<QString, QByteArray> files = writeFolder("Parts", count, 16);
    QProcess child;
    child.setReadChannel(QProcess::StandardOutput);
    startChild(child, entry("Parts"), true, 20, false, QString(),
               {QStringLiteral("dieBetweenParts=%1").arg(count)});
    QVERIFY(child.waitForStarted(kWaitMs));
    QVERIFY(child.waitForFinished(kWaitMs));
    QVERIFY2(child.exitStatus() == QProcess::CrashExit,
             qPrintable("the listing was stored whole before the client was killed: " + child.readAll()));
    RawDb db(m_env->dbPath());
    const int half = db.value("SELECT count(1) FROM qv_down_sub_file").toInt();
    QVERIFY2(half > 0 && half < count, qPrintable(QString::number(half)));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);

    Queue q(m_session);
    restartAfterKill(q, false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(q.rows(q.failed).size(), 0);
    verifyFolder(files, "Parts", save("Parts"));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), count);
    QCOMPARE(db.value("SELECT count(1) FROM qv_down_sub_file").toInt(), 0);
    QCOMPARE(db.value("SELECT count(1) FROM qv_down_file").toInt(), 0);
    QCOMPARE(db.value("SELECT count(1) FROM qv_finish_file").toInt(), 1);
}

// A step the queue holds while the next file runs keeps its files' ends in
// memory, not the write lock: while the queue's thread is busy between two
// files (held here by the test, as the next file's start on a disk another
// program keeps busy holds it), a write of another thread gets in at once.
// The ends go to the file before the queue's next read of its own, which
// finds them there.
void TestDownQueue::heldStepKeepsNoLock()
{
    writeFolder("Held", 3, 64);
    QVERIFY(holdThirdFetch());
    QVDownloadManager::setHoldTimerMs(10 * 60 * 1000);
    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Held")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size(), 3, kWaitMs);

    auto entered = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        q.manager.get(), [entered, go] { entered->release(); go->acquire(); }, Qt::QueuedConnection);
    auto letGo = qScopeGuard([go] { go->release(); });
    QVERIFY(entered->tryAcquire(1, kWaitMs));
    std::atomic<int> written{-1};
    const QString dbPath = m_env->dbPath();
    std::unique_ptr<QThread> writer(QThread::create([&] {
        DBHelp other(0, dbPath);
        written = other.deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device")) ? 1 : 0;
    }));
    writer->start();
    const bool writerEnded = writer->wait(kWaitMs);
    letGo.dismiss();
    go->release();
    QVERIFY(writerEnded);
    QCOMPARE(written.load(), 1);

    Recorder page(q.manager.get(), &QVDownloadManager::rDownFileList);
    QVERIFY(q.manager->getDownFileList(1, 10));
    QTRY_COMPARE_WITH_TIMEOUT(page.size(), 1, kWaitMs);
    const QList<DownFileInfo> rows = page.at(0).value(1).value<QList<DownFileInfo>>();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().num, 1);
    RawDb db(dbPath);
    const QVariantList left = db.column(QStringLiteral("SELECT COUNT(*) FROM qv_down_sub_file WHERE fileState <> ?"),
                                        {int(TransferState::Finished)});
    QCOMPARE(left.value(0).toInt(), 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 3);
}

// A file placed and let go leaves nothing in the temporary folder while the
// next one runs: no note per file written there and left for the end.
void TestDownQueue::placedFileLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("noAttributes");
    QTest::newRow("marked") << false;
    QTest::newRow("no extended attributes: a note") << true;
}

void TestDownQueue::placedFileLeavesNothingBehind()
{
    QFETCH(bool, noAttributes);
    DownloadFile::CopySeam seam;
    seam.noAttributes = noAttributes;
    DownloadFile::setCopySeam(seam);
    const QMap<QString, QByteArray> files = writeFolder("Trail", 3, 4096);
    DeviceSimFixture::Fault first;
    first.path = "/netsdk/file";
    first.holdName = "first";
    QVERIFY(m_sim.scriptFault(first));
    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Trail")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("first"), 1, kWaitMs);
    QVERIFY(releaseFirstHoldingLater());

    // The second file is at the device: the first one's row is let go while
    // it runs (its end is committed a moment after it, with any next ones').
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("later"), 1, kWaitMs);
    RawDb db(m_env->dbPath());
    QTRY_COMPARE_WITH_TIMEOUT(db.column("SELECT count(1) FROM qv_down_sub_file").first().toInt(), 2, kWaitMs);
    const QStringList placed = QDir(save("Trail")).entryList(QDir::Files);
    QCOMPARE(placed.size(), 1);
    // Only the running file's own temporary file, nothing of the first.
    QTRY_COMPARE_WITH_TIMEOUT(m_env->tempFiles().size(), 1, kWaitMs);
    // Let go with its row: the first file keeps no mark, and the queue holds
    // it open no longer, while the next one runs.
    const QString firstPlaced = save("Trail") + "/" + placed.first();
    QCOMPARE(::listxattr(QFile::encodeName(firstPlaced).constData(), nullptr, 0), ssize_t(0));
    QCOMPARE(openHandlesOn(firstPlaced), 0);
    QCOMPARE(m_sim.heldReplies("later"), 1);
    const QStringList left = m_env->tempFiles();
    QCOMPARE(left.size(), 1);
    QCOMPARE(QFileInfo(m_env->temp() + "/" + left.first()).size(), qint64(0));

    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies("later"));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    verifyFolder(files, "Trail", save("Trail"));
    QCOMPARE(m_env->tempFiles(), QStringList());
    // Nor does a placed file keep anything of the queue's own.
    for (const QString& name : QDir(save("Trail")).entryList(QDir::Files)) {
        const QByteArray path = QFile::encodeName(save("Trail") + "/" + name);
        QCOMPARE(::listxattr(path.constData(), nullptr, 0), ssize_t(0));
    }
}

namespace {
const char* const kPlacedAttribute = "user.zandoril.placed";
// What ext4 (256-byte inodes) keeps of an attribute of that name inside the
// file itself; a longer value takes a disk block of its own.
constexpr ssize_t kRoomInside = 56;

qint64 blocksOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) : -1;
}

// Whether the file system under folder keeps a value of kRoomInside bytes
// under the mark's name without a block for it.
bool keepsMarkInside(const QString& folder)
{
    const QString probe = folder + "/probe";
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    const qint64 before = blocksOf(probe);
    const QByteArray value(int(kRoomInside), 'm');
    const bool set =
        ::setxattr(QFile::encodeName(probe).constData(), kPlacedAttribute, value.constData(), size_t(value.size()), 0) == 0;
    const bool inside = set && blocksOf(probe) == before;
    QFile::remove(probe);
    return inside;
}
} // namespace

void TestDownQueue::placedMarkTakesNoBlock_data()
{
    QTest::addColumn<int>("fId");
    QTest::addColumn<qint64>("createTime");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("modified");   // seconds since the epoch
    QTest::newRow("a small file") << 7 << qint64(1700000000123) << qint64(4096) << qint64(1700000000);
    QTest::newRow("the largest numbers") << std::numeric_limits<int>::max() << qint64(99999999999999)
                                         << (qint64(1) << 40) << qint64(8589934591);
}

// The queue's mark on a placed file is small enough to be kept inside the
// file: a longer one takes a disk block of its own, allocated at every
// placing and freed at every row's end, which in a folder of small files
// costs more than the rest of the placing. It still tells the placed file.
void TestDownQueue::placedMarkTakesNoBlock()
{
    QFETCH(int, fId);
    QFETCH(qint64, createTime);
    QFETCH(qint64, size);
    QFETCH(qint64, modified);
    DownFileInfo row;
    row.fId = fId;
    row.createTime = createTime;
    row.fileName = "marked.bin";
    row.accessId = m_sim.accessId();
    row.deviceId = m_sim.deviceId(0);
    QString temp;
    row.getTempSavePath(temp);
    QFile file(temp);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));   // sparse: no block of its own either
    file.close();
    const struct timespec times[2] = {{modified, 0}, {modified, 999999999}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(temp).constData(), times, 0) == 0);
    const qint64 blocks = blocksOf(temp);

    QString placed;
    DownloadFile::MarkedFile marked;
    QVERIFY(DownloadFile::moveToFreeName(row, temp, m_env->downloads(), placed, nullptr, true, &marked));
    // The placed file, held by the descriptor it was marked through.
    QCOMPARE(openHandlesOn(placed), 1);
    const ssize_t mark = ::getxattr(QFile::encodeName(temp).constData(), kPlacedAttribute, nullptr, 0);
    QVERIFY(mark > 0);
    QVERIFY2(mark <= kRoomInside, qPrintable(QString::number(mark)));
    if (keepsMarkInside(m_env->downloads()))
        QCOMPARE(blocksOf(placed), blocks);

    struct stat held {};
    QVERIFY(::lstat(QFile::encodeName(temp).constData(), &held) == 0);
    QString found;
    QVERIFY(DownloadFile::placedBefore(row, temp, held, m_env->downloads(), found));
    QCOMPARE(found, placed);
    DownFileInfo other = row;
    other.createTime = createTime - 1;
    QVERIFY(!DownloadFile::placedBefore(other, temp, held, m_env->downloads(), found));
    DownloadFile::dropPlacedTemp(temp, std::move(marked));
    QCOMPARE(::listxattr(QFile::encodeName(placed).constData(), nullptr, 0), ssize_t(0));
    QCOMPARE(openHandlesOn(placed), 0);
    QVERIFY(!QFileInfo::exists(temp));
}

void TestDownQueue::changedPlacedFileIsFetchedAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("noAttributes");
    QTest::newRow("edited in place, size and time kept") << "in place" << false;
    QTest::newRow("edited in place, no extended attributes") << "in place" << true;
    QTest::newRow("edited, another size") << "resized" << false;
    QTest::newRow("moved elsewhere") << "moved" << false;
}

// The client is killed after it put a file in place and before it let the
// row go, and the user then changes the file: the next run does not take the
// changed file for the one it placed (an edit that keeps the size and puts the
// modification time back included), fetches the file again under a free name,
// and leaves the user's file as the user left it, with no mark of the queue.
void TestDownQueue::changedPlacedFileIsFetchedAgain()
{
    QFETCH(QString, change);
    QFETCH(bool, noAttributes);
    const QMap<QString, QByteArray> files = writeFolder("Placed", 1, 256 * 1024);
    killAfterPlacing(entry("Placed/f000.bin"), files, false, noAttributes);
    if (QTest::currentTestFailed())
        return;
    const QString placed = save("f000.bin");
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(placed).constData(), &st) == 0);
    // Later than the placing's own change of the file, as a user's edit is.
    const qint64 placedAt = qint64(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1000000;
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > placedAt + DownloadFile::kPlacingMs + 50, kWaitMs);

    QByteArray edited = files.first();
    edited.replace(1000, 5, "EDIT!");
    QString userFile = placed;
    if (change == "moved") {
        userFile = m_env->root() + "/moved.bin";
        QVERIFY(QFile::rename(placed, userFile));
        edited = files.first();
    } else {
        if (change == "resized")
            edited.append("more");
        QFile f(placed);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(edited), qint64(edited.size()));
        f.close();
        if (change == "in place") {
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(placed).constData(), times, 0) == 0);
        }
    }

    Queue q(m_session);
    restartAfterKill(q, noAttributes);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(q.rows(q.failed).size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1);
    const QString fetched = change == "moved" ? placed : save("f000(1).bin");
    QCOMPARE(TransferEnv::readFile(fetched), files.first());
    QCOMPARE(TransferEnv::readFile(userFile), edited);
    for (const QString& path : {fetched, userFile})
        QCOMPARE(::listxattr(QFile::encodeName(path).constData(), nullptr, 0), ssize_t(0));
    QCOMPARE(m_env->tempFiles(), QStringList());
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT savePath FROM qv_finish_file"), QVariantList{fetched});
}

void TestDownQueue::startedRowDropsItsFailure_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("all");
    QTest::newRow("a file started again") << false << false;
    QTest::newRow("a file, all started again") << false << true;
    QTest::newRow("a folder started again") << true << false;
    QTest::newRow("a folder, all started again") << true << true;
}

// A row that failed because its folder could not be written says so; once
// the folder is mended and the row started again, nothing of that failure
// shows while it runs or when it finishes, nor stays in the database.
void TestDownQueue::startedRowDropsItsFailure()
{
    QFETCH(bool, folder);
    QFETCH(bool, all);
    const QMap<QString, QByteArray> files = writeFolder("Mended", folder ? 2 : 1, 4096);
    const ZrFileInfo chosen = folder ? entry("Mended") : entry("Mended/f000.bin");
    // A file where the save folder should be: nothing can be written there.
    const QString target = save("blocked");
    QFile blocker(target);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, target, {chosen}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.failed).size(), 1);
    const DownFileInfo failed = q.rows(q.failed).first();
    QVERIFY(!failed.msg.isEmpty());
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT msg FROM qv_down_file"), QVariantList{failed.msg});

    QVERIFY(QFile::remove(target));
    QVERIFY(QDir().mkpath(target));
    q.started.clear();
    q.stopped.clear();
    if (all)
        q.manager->allStart();
    else
        q.manager->startFile(failed);   // the row as the list holds it, its message with it
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.failed).size(), 1);
    QVERIFY(!q.started.isEmpty());
    for (const DownFileInfo& start : q.rows(q.started))
        QVERIFY2(start.msg.isEmpty(), qPrintable(start.msg));
    QCOMPARE(q.rows(q.finished).size(), 1);
    QCOMPARE(q.rows(q.finished).first().msg, QString());
    if (folder)
        verifyFolder(files, "Mended", target + "/Mended");
    else
        QCOMPARE(TransferEnv::readFile(target + "/f000.bin"), files.first());
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_file").first().toInt(), 0);
}

void TestDownQueue::rowShowsWhatItsFileKeeps_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("versionKept");
    QTest::newRow("running when the client was killed") << int(TransferState::Running) << true;
    QTest::newRow("paused") << int(TransferState::Paused) << true;
    // Bytes of no known version are not continued: the start is from byte 0.
    QTest::newRow("paused, its version lost") << int(TransferState::Paused) << false;
}

// After a restart a download's row shows the bytes its temporary file keeps,
// which its next start continues from, not the amount last written to the
// database before the client ended.
void TestDownQueue::rowShowsWhatItsFileKeeps()
{
    QFETCH(int, state);
    QFETCH(bool, versionKept);
    const int size = 4 * 1024 * 1024;
    const qint64 cut = 1536 * 1024;
    writeFolder("Kept", 1, size);
    killHoldingPart(entry("Kept/f000.bin"), false, cut);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_sim.clearFaults());

    // The database keeps the held bytes once the retry waits; a client killed
    // before that left an older count there.
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("UPDATE qv_down_file SET fileState = ?, fileWriteLen = 16384", {state}));
    if (!versionKept)
        QVERIFY(QFile::remove(m_env->temp() + "/" + m_env->tempFiles().last()));
    Queue q(m_session);
    Recorder page(q.manager.get(), &QVDownloadManager::rDownFileList);
    QVERIFY(q.manager->getDownFileList(1, 20));
    QTRY_COMPARE_WITH_TIMEOUT(page.size(), 1, kWaitMs);
    const QList<DownFileInfo> rows = page.at(0).at(1).value<QList<DownFileInfo>>();
    QCOMPARE(rows.size(), 1);
    const qint64 shown = versionKept ? cut : 0;
    QCOMPARE(rows.first().fileWriteLen, shown);
    QCOMPARE(rows.first().progress, float(double(shown) / size));
    QCOMPARE(rows.first().fileState, state);
}

void TestDownQueue::fifoBesideKeptBytesHoldsNoThread_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("FIFO as the validator") << ".v";
    QTest::newRow("FIFO as the digest") << ".k";
}

// A FIFO in place of what a killed run kept beside its bytes: the queue's
// thread does not wait on it while it shows the row or starts it, and the
// queue then quits with the row under way.
void TestDownQueue::fifoBesideKeptBytesHoldsNoThread()
{
    QFETCH(QString, suffix);
    writeFolder("Fifo", 1, 4 * 1024 * 1024);
    killHoldingPart(entry("Fifo/f000.bin"), false, 1536 * 1024);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_sim.clearFaults());
    const QString side = m_env->temp() + "/" + m_env->tempFiles().first() + suffix;
    QVERIFY(QFile::remove(side));
    PlantedFifo fifo(side, kWaitMs / 2);
    QVERIFY(fifo.made());
    {
        Queue q(m_session);
        Recorder page(q.manager.get(), &QVDownloadManager::rDownFileList);
        QVERIFY(q.manager->getDownFileList(1, 20));
        QTRY_COMPARE_WITH_TIMEOUT(page.size(), 1, kWaitMs);
        q.manager->start();
        QTRY_VERIFY_WITH_TIMEOUT(!q.started.isEmpty(), kWaitMs);
    }
    QVERIFY2(!fifo.released(), "the queue's thread waited on a FIFO in its temporary folder");
}

void TestDownQueue::leftoversWithoutRowGo_data()
{
    QTest::addColumn<bool>("noAttributes");
    QTest::newRow("placed file marked") << false;
    QTest::newRow("no extended attributes: placed under a note") << true;
}

// What a run killed between a row's end and the drop of its file's second
// name leaves in the temporary folder (the second name of the placed file,
// and its mark or note) goes at the next start; so do side files left without
// their file. The temporary files of every row still in the database stay,
// whichever user, device or queue they belong to, and so does what is in use
// or not the queue's. The user's file stays, whole, with no mark of the queue.
void TestDownQueue::leftoversWithoutRowGo()
{
    QFETCH(bool, noAttributes);
    DownloadFile::CopySeam seam;
    seam.noAttributes = noAttributes;
    DownloadFile::setCopySeam(seam);
    const auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    };

    // The row's file placed as the queue places it; its end is in the file
    // (the row is gone), the drop of the second name never came.
    DownFileInfo gone;
    gone.fId = 4242;
    gone.createTime = 1700000000000;
    gone.fileName = "left.bin";
    gone.accessId = m_sim.accessId();
    gone.deviceId = m_sim.deviceId(0);
    const QString goneTemp = gone.tempSavePathIn(m_env->temp());
    const QByteArray data = TransferEnv::pattern(300000);
    QVERIFY(write(goneTemp, data));
    QString placed;
    int error = 0;
    QVERIFY(DownloadFile::moveToFreeName(gone, goneTemp, m_env->downloads(), placed, &error, true));
    QVERIFY(QFile::exists(goneTemp));
    QVERIFY(noAttributes ? QFile::exists(DownloadFile::placedPath(goneTemp))
                         : ::getxattr(QFile::encodeName(placed).constData(), "user.zandoril.placed", nullptr, 0) > 0);
    // A side file whose own file went.
    DownFileInfo older = gone;
    older.fId = 4243;
    const QString orphanSide = DownloadFile::validatorPath(older.tempSavePathIn(m_env->temp()));
    QVERIFY(write(orphanSide, "v:10:20"));

    // Rows still there: another device's partial file with its version,
    // another user's folder's sub row, and a row of this queue.
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("INSERT INTO qv_down_file (fId, fileName, accessId, deviceId, isFolder, fileState, createTime) "
                    "VALUES (5, 'big.iso', ?, ?, 0, 3, 1), (6, 'Photos', 'another user', ?, 1, 3, 2), "
                    "(7, 'own.bin', ?, ?, 0, 2, 3)",
                    {m_sim.accessId(), m_sim.deviceId(1), m_sim.deviceId(0), m_sim.accessId(), m_sim.deviceId(0)}));
    QVERIFY(db.exec("INSERT INTO qv_down_sub_file (fId, pId, fileName, fileState, createTime) VALUES (5, 6, 'a.jpg', 2, 1)"));
    DownFileInfo otherDevice;
    otherDevice.fId = 5;
    otherDevice.fileName = "big.iso";
    otherDevice.accessId = m_sim.accessId();
    otherDevice.deviceId = m_sim.deviceId(1);
    DownFileInfo otherUsersSub;
    otherUsersSub.fId = 5;
    otherUsersSub.isSubItem = true;
    otherUsersSub.fileName = "a.jpg";
    otherUsersSub.accessId = "another user";
    otherUsersSub.deviceId = m_sim.deviceId(0);
    DownFileInfo own;
    own.fId = 7;
    own.fileName = "own.bin";
    own.accessId = m_sim.accessId();
    own.deviceId = m_sim.deviceId(0);
    QStringList kept;
    for (const DownFileInfo& row : {otherDevice, otherUsersSub, own}) {
        const QString temp = row.tempSavePathIn(m_env->temp());
        QVERIFY(write(temp, "partial"));
        QVERIFY(write(DownloadFile::validatorPath(temp), "v:100:200"));
        kept << temp << DownloadFile::validatorPath(temp);
    }
    // A file of this process's own at work, whose row is not read yet, and a
    // file that is not the queue's.
    DownFileInfo running = gone;
    running.fId = 4244;
    const QString inUse = running.tempSavePathIn(m_env->temp());
    QVERIFY(write(inUse, "writing"));
    Utils::setFileInUse(inUse, true);
    const QString foreign = m_env->temp() + "/head-image.part";
    QVERIFY(write(foreign, "x"));
    kept << inUse << foreign;

    DBHelp reader(2, m_env->dbPath());
    // Rows that cannot all be read say nothing of which files have none: all stay.
    QVERIFY(db.exec("ALTER TABLE qv_down_sub_file RENAME TO held_aside"));
    const QStringList before = m_env->tempFiles();
    QVDownloadManager::removeLeftTemp(reader, m_env->temp());
    QCOMPARE(m_env->tempFiles(), before);
    QVERIFY(db.exec("ALTER TABLE held_aside RENAME TO qv_down_sub_file"));

    QVDownloadManager::removeLeftTemp(reader, m_env->temp());
    Utils::setFileInUse(inUse, false);
    QStringList left;
    for (const QString& name : m_env->tempFiles())
        left << m_env->temp() + "/" + name;
    std::sort(kept.begin(), kept.end());
    QCOMPARE(left, kept);
    // The user's file, whole, its only name now, with nothing of the queue.
    QCOMPARE(TransferEnv::readFile(placed), data);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(placed).constData(), &st) == 0);
    QCOMPARE(int(st.st_nlink), 1);
    QCOMPARE(::listxattr(QFile::encodeName(placed).constData(), nullptr, 0), ssize_t(0));
}

namespace {
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}
// Where the queue copies a finished file first in a folder on another disk
// than its temporary file: a hidden name of the temporary file's own.
QString partIn(const QString& folder, const QString& temp)
{
    return folder + "/." + QFileInfo(temp).fileName() + ".part";
}
// Whether path itself (not what a link there names) is a regular file with
// no other name.
bool isFileOfItsOwn(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}
QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

void TestDownQueue::crossDiskCopyIsAFileOfItsOwn_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a link to a file outside") << "link";
    QTest::newRow("a second name of a file outside") << "hard link";
    QTest::newRow("a FIFO") << "fifo";
}

// The download folder lies on another disk than the temporary folder, so the
// finished file is copied there under a hidden name first; that name is
// predictable, and something is put there while the file downloads. The copy
// is made anew (never written through a link or a second name, never waiting
// on a FIFO), the file placed is the device's, byte-exact, a file of its own,
// and the file outside stays as it was.
void TestDownQueue::crossDiskCopyIsAFileOfItsOwn()
{
    QFETCH(QString, planted);
    SmallDisk disk(m_env->root() + "/otherdisk", 16);
    if (!disk.mounted())
        QSKIP("No small disk could be mounted for the download folder here.");
    const QString folder = disk.path() + "/Downloads";
    const QString outside = disk.path() + "/outside.txt";
    const QByteArray outsideText = "a file of the user's, outside the download folder";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(TransferEnv::writeFile(outside, outsideText));
    // Less than a pipe holds: a copy written into a FIFO ends, and the FIFO
    // would be placed in the file's stead.
    const QByteArray content = TransferEnv::pattern(40000, 3);
    QVERIFY(m_sim.writeDeviceFile(0, "Cross/c.bin", content));
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.holdName = "first";
    QVERIFY(m_sim.scriptFault(hold));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, folder, {entry("Cross/c.bin")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies("first") == 1 && !q.started.isEmpty(), kWaitMs);
    // The row is at the device: where its copy goes is known now.
    const DownFileInfo row = q.rows(q.started).first();
    const QString part = partIn(folder, row.tempSavePathIn(m_env->temp()));
    PlantedEntry entry(planted, outside, part, kWaitMs / 2);
    QVERIFY(entry.made());
    QVERIFY(m_sim.releaseHeldReplies("first"));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QVERIFY2(!entry.waitedOn(), "the queue waited on a FIFO in the download folder");
    QCOMPARE(TransferEnv::readFile(outside), outsideText);
    QVERIFY(isFileOfItsOwn(outside));
    QCOMPARE(q.rows(q.failed).size(), 0);
    QCOMPARE(q.rows(q.finished).size(), 1);
    QVERIFY2(isFileOfItsOwn(folder + "/c.bin"), "the download was placed as something other than a file of its own");
    QCOMPARE(TransferEnv::readFile(folder + "/c.bin"), content);
    QCOMPARE(everythingIn(folder), QStringList{"c.bin"});
    QCOMPARE(m_env->tempFiles(), QStringList());
}

void TestDownQueue::killedCrossDiskCopyLeavesNothing_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("then");
    QTest::newRow("a file, then Delete") << false << "delete";
    QTest::newRow("a file, then a restart") << false << "restart";
    QTest::newRow("a file of a folder, then Delete of the folder") << true << "delete";
    QTest::newRow("a file whose row went, then the start sweep") << false << "sweep";
}

// The client is killed while it copies a finished file to a download folder
// on another disk. Deleting the row afterwards, the next run's placing, or
// (the row gone) the sweep at start leave nothing of the client's anywhere:
// not the hidden copy in the download folder, not the temporary folder's
// files; names that only look like the copy's (another row's, or this very
// name in another folder) are the user's and stay.
void TestDownQueue::killedCrossDiskCopyLeavesNothing()
{
    QFETCH(bool, folder);
    QFETCH(QString, then);
    SmallDisk disk(m_env->root() + "/otherdisk", 24);
    if (!disk.mounted())
        QSKIP("No small disk could be mounted for the download folder here.");
    const QString saveFolder = disk.path() + "/Downloads";
    QVERIFY(QDir().mkpath(saveFolder));
    const QMap<QString, QByteArray> files = writeFolder("Copied", folder ? 2 : 1, 3 * 1024 * 1024);
    const ZrFileInfo chosen = folder ? entry("Copied") : entry("Copied/f000.bin");
    const qint64 copied = 1024 * 1024;

    QProcess child;
    startChild(child, chosen, folder, 20, false, saveFolder, {"stallCopyAfter=" + QString::number(copied)});
    QVERIFY(child.waitForStarted(kWaitMs));
    const QString local = folder ? saveFolder + "/Copied" : saveFolder;
    QString part;
    const auto copying = [&] {
        const QStringList names = QDir(local).entryList({".q*.part"}, QDir::Files | QDir::Hidden);
        if (names.size() != 1 || QFileInfo(local + "/" + names.first()).size() != copied)
            return false;
        part = local + "/" + names.first();
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(copying(), kWaitMs);
    child.kill();
    QVERIFY(child.waitForFinished(kWaitMs));
    // The user's: this very name in another folder, and another row's.
    const QString elsewhere = disk.path() + "/elsewhere/" + QFileInfo(part).fileName();
    const QString anotherRows = local + "/.q" + QString(12, 'a') + "_" + QString(32, 'b') + ".part";
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    QVERIFY(TransferEnv::writeFile(elsewhere, "the user's"));
    QVERIFY(TransferEnv::writeFile(anotherRows, "the user's too"));

    QVERIFY(m_sim.clearFaults());
    Queue q(m_session);
    if (then == "restart") {
        restartAfterKill(q, false);
        QCOMPARE(q.rows(q.failed).size(), 0);
        QCOMPARE(TransferEnv::readFile(saveFolder + "/f000.bin"), files.first());
    } else if (then == "delete") {
        Recorder page(q.manager.get(), &QVDownloadManager::rDownFileList);
        QVERIFY(q.manager->getDownFileList(1, 20));
        QTRY_COMPARE_WITH_TIMEOUT(page.size(), 1, kWaitMs);
        const QList<DownFileInfo> rows = page.at(0).at(1).value<QList<DownFileInfo>>();
        QCOMPARE(rows.size(), 1);
        q.manager->deleteFile(rows.first());
        QTRY_COMPARE_WITH_TIMEOUT(q.finished.size(), 1, kWaitMs);
    } else {
        RawDb db(m_env->dbPath());
        QVERIFY(db.exec("DELETE FROM qv_down_file"));
        DBHelp reader(2, m_env->dbPath());
        QVDownloadManager::removeLeftTemp(reader, m_env->temp());
    }
    QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(part), "the copy the killed run was making stayed", kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(everythingIn(m_env->temp()), QStringList(), kWaitMs);
    QCOMPARE(TransferEnv::readFile(elsewhere), QByteArray("the user's"));
    QCOMPARE(TransferEnv::readFile(anotherRows), QByteArray("the user's too"));
    QStringList left{QFileInfo(anotherRows).fileName()};
    if (then == "restart")
        left << "f000.bin";
    std::sort(left.begin(), left.end());
    QCOMPARE(everythingIn(local), left);
}

void TestDownQueue::folderAtTheTemporaryPath_data()
{
    QTest::addColumn<bool>("atCopy");
    QTest::addColumn<bool>("holdsAFile");
    QTest::newRow("an empty folder: removed, the file downloaded") << false << false;
    QTest::newRow("a folder holding a file: the row fails once, naming it") << false << true;
    QTest::newRow("at the copy's hidden name, an empty folder: removed, the file placed") << true << false;
    QTest::newRow("at the copy's hidden name, a folder holding a file: fails once, naming it") << true << true;
}

// A folder where a row's temporary file goes, or where its copy to a download
// folder on another disk goes under a hidden name: an empty one of the user's
// is the client's to remove, and the file arrives; one that holds something
// fails the row once, saying which path is in the way, without blaming the
// device (and, at the temporary path, without asking it for anything).
void TestDownQueue::folderAtTheTemporaryPath()
{
    QFETCH(bool, atCopy);
    QFETCH(bool, holdsAFile);
    DownloadFile::CopySeam seam;
    seam.alwaysCopy = atCopy;
    DownloadFile::setCopySeam(seam);
    const QByteArray content = TransferEnv::pattern(60000, 5);
    QVERIFY(m_sim.writeDeviceFile(0, "Way/w.bin", content));
    // The row's id is the next the table gives: its temporary path is known
    // before it is added.
    DownFileInfo row;
    row.fId = sequence("qv_down_file") + 1;
    row.fileName = "w.bin";
    row.accessId = m_sim.accessId();
    row.deviceId = m_sim.deviceId(0);
    const QString temp = row.tempSavePathIn(m_env->temp());
    const QString inTheWay = atCopy ? partIn(m_env->downloads(), temp) : temp;
    QVERIFY(QDir().mkpath(inTheWay));
    if (holdsAFile)
        QVERIFY(TransferEnv::writeFile(inTheWay + "/kept.txt", "someone's"));

    Queue q(m_session);
    Recorder progress(q.manager.get(), &QVDownloadManager::rDownloadProgress);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Way/w.bin")}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.started).first().fId, row.fId);
    if (!holdsAFile) {
        QCOMPARE(q.rows(q.failed).size(), 0);
        QVERIFY(isFileOfItsOwn(save("w.bin")));
        QCOMPARE(TransferEnv::readFile(save("w.bin")), content);
        QCOMPARE(everythingIn(m_env->downloads()), QStringList{"w.bin"});
        QCOMPARE(everythingIn(m_env->temp()), QStringList());
        return;
    }
    QCOMPARE(q.rows(q.failed).size(), 1);
    QCOMPARE(FailureReason::shown(q.rows(q.failed).first().msg),
             QStringLiteral("\"%1\" is in the way of the download's temporary file. Remove it, then start the "
                            "download again.")
                 .arg(QDir::toNativeSeparators(inTheWay)));
    // Failed once: the file was fetched (only the temporary path stops that)
    // and no attempt tried again.
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), atCopy ? 1 : 0);
    if (!atCopy) {
        progress.settle();
        QCOMPARE(progress.size(), 0);
    }
    QCOMPARE(TransferEnv::readFile(inTheWay + "/kept.txt"), QByteArray("someone's"));
    QVERIFY(!QFileInfo::exists(save("w.bin")));
}

// While a folder of small files downloads, a link to a folder of the user's
// is swapped in and out at the temporary folder's name. The client made its
// temporary folder once and keeps using that very folder: no temporary or
// side file is written into, and nothing is removed from, the folder the
// link names, and every file arrives whole.
void TestDownQueue::linkSwappedAtTheTemporaryFolderRedirectsNothing()
{
    const QMap<QString, QByteArray> files = writeFolder("Swapped", 100, 3000);
    QCOMPARE(files.size(), 100);
    QTemporaryDir user;
    QVERIFY(user.isValid());
    QVERIFY(TransferEnv::writeFile(user.path() + "/mine.txt", "the user's"));
    Queue q(m_session);
    QVERIFY(QFileInfo(m_env->temp()).isDir());
    SwappedName swapped(m_env->temp(), user.path());
    QVERIFY(swapped.made());

    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Swapped")}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    swapped.stop();
    QVERIFY2(swapped.held(), qPrintable(QString::fromLocal8Bit(strerror(swapped.error()))));
    QVERIFY(swapped.rounds() > 0);

    QCOMPARE(everythingIn(user.path()), QStringList{"mine.txt"});
    QCOMPARE(TransferEnv::readFile(user.path() + "/mine.txt"), QByteArray("the user's"));
    QCOMPARE(q.rows(q.failed).size(), 0);
    verifyFolder(files, "Swapped", save("Swapped"));
}

void TestDownQueue::copyNoteRemovesNothingElsewhere_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("identity");
    for (const bool identity : {false, true}) {
        const char* named = identity ? ", the note naming the file's own device and inode" : "";
        QTest::newRow(qPrintable(QStringLiteral("Delete of its row%1").arg(named))) << "delete" << identity;
        QTest::newRow(qPrintable(QStringLiteral("the start sweep, its row gone%1").arg(named))) << "sweep" << identity;
        QTest::newRow(qPrintable(QStringLiteral("the end of a queue that another download empties%1").arg(named)))
            << "drained" << identity;
    }
}

// A note of a copy under way beside a row's temporary file, planted by
// another program of the user's, names a file of the copy's hidden name in a
// folder outside the one the row downloads to, by its path alone or with the
// file's own device and inode. Whatever ends the row's files (its Delete, the
// start sweep once the row went, the end of the queue), that file stays as it
// was; the note itself goes with the rest of the row's.
void TestDownQueue::copyNoteRemovesNothingElsewhere()
{
    QFETCH(QString, then);
    QFETCH(bool, identity);
    Queue q(m_session);
    DownFileInfo row;
    row.fId = 4300;
    row.fileName = "noted.bin";
    row.accessId = m_sim.accessId();
    row.deviceId = m_sim.deviceId(0);
    if (then == "delete") {
        // A row of the queue that failed, and stays.
        QVERIFY(m_sim.writeDeviceFile(0, "Noted/noted.bin", TransferEnv::pattern(20000)));
        QVERIFY(refuseEveryFetch());
        QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Noted/noted.bin")}));
        QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
        QCOMPARE(q.rows(q.failed).size(), 1);
        row = q.rows(q.failed).first();
    }
    const QString temp = row.tempSavePathIn(m_env->temp());
    const QString outside = m_env->root() + "/outside";
    const QString victim = partIn(outside, temp);
    const QByteArray victimText = "a file of the user's, outside every download folder";
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(TransferEnv::writeFile(victim, victimText));
    QVERIFY(QDir().mkpath(m_env->temp()));
    QVERIFY(TransferEnv::writeFile(temp, "partial"));
    struct stat st {};
    QVERIFY(::stat(native(victim).constData(), &st) == 0);
    const QByteArray named = identity ? QByteArray::number(quint64(st.st_dev)) + ' ' +
                                            QByteArray::number(quint64(st.st_ino)) + '\n'
                                      : QByteArray();
    QVERIFY(TransferEnv::writeFile(DownloadFile::copyNotePath(temp), named + QFile::encodeName(victim)));

    if (then == "delete") {
        q.manager->deleteFile(row);
        QTRY_COMPARE_WITH_TIMEOUT(q.finished.size(), 1, kWaitMs);
    } else if (then == "sweep") {
        DBHelp reader(2, m_env->dbPath());
        QVDownloadManager::removeLeftTemp(reader, m_env->temp());
    } else {
        const QByteArray content = TransferEnv::pattern(9000, 2);
        QVERIFY(m_sim.writeDeviceFile(0, "Noted/other.bin", content));
        QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Noted/other.bin")}));
        QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
        QCOMPARE(TransferEnv::readFile(save("other.bin")), content);
    }
    QTRY_COMPARE_WITH_TIMEOUT(everythingIn(m_env->temp()), QStringList(), kWaitMs);
    QCOMPARE(TransferEnv::readFile(victim), victimText);
}

void TestDownQueue::folderThatPlacedNothingLeavesNoFolder_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("usersFolderThere");
    QTest::addColumn<bool>("emptySubFolder");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("every file refused") << "refused" << false << false << QStringList();
    QTest::newRow("a file cut short, tried again, then every file refused")
        << "cut" << false << false << QStringList();
    QTest::newRow("every file refused, the plain name the user's")
        << "refused" << true << false << QStringList{"Failing", "Failing/mine"};
    QTest::newRow("every file refused, an empty sub folder placed")
        << "refused" << false << true << QStringList{"Failing", "Failing/Empty"};
}

// Every file of a chosen folder fails. The local folder the client made for
// it (and the sub folders it made on the way) go when they hold nothing: no
// empty folder is left for a download that placed nothing. A folder of the
// user's stays, and so does an empty folder the download did place.
void TestDownQueue::folderThatPlacedNothingLeavesNoFolder()
{
    QFETCH(QString, failure);
    QFETCH(bool, usersFolderThere);
    QFETCH(bool, emptySubFolder);
    QFETCH(QStringList, left);
    for (int i = 0; i < 2; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Failing/Sub/f%1.bin").arg(i), TransferEnv::pattern(70000, i)));
    if (emptySubFolder)
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/Failing/Empty"));
    if (usersFolderThere)
        QVERIFY(QDir().mkpath(save("Failing/mine")));
    // Cut short first, a file's next attempt holds bytes and looks whether an
    // earlier run placed it.
    if (failure == "cut") {
        DeviceSimFixture::Fault cut;
        cut.path = "/netsdk/file";
        cut.cutAfterBytes = 30000;
        QVERIFY(m_sim.scriptFault(cut));
    }
    QVERIFY(refuseEveryFetch());

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Failing")}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.failed).size(), 1);
    QVERIFY(q.rows(q.failed).first().isFolder);
    QStringList found;
    QDirIterator it(m_env->downloads(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(m_env->downloads().size() + 1);
    found.sort();
    QCOMPARE(found, left);
}

// A folder whose every file failed is chosen again while its failed row is
// in the queue: as a file chosen again does, it starts over and arrives.
void TestDownQueue::failedFolderAddedAgainStartsOver()
{
    const QMap<QString, QByteArray> files = writeFolder("Again", 2, 5000);
    QVERIFY(refuseEveryFetch());

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Again")}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.failed).size(), 1);
    QVERIFY(m_sim.clearFaults());
    q.started.clear();
    q.stopped.clear();
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Again")}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QVERIFY(!q.started.isEmpty());
    verifyFolder(files, "Again", save("Again"));
    RawDb db(m_env->dbPath());
    QCOMPARE(db.column("SELECT count(1) FROM qv_down_file").first().toInt(), 0);
    QCOMPARE(db.column("SELECT count(1) FROM qv_finish_file").first().toInt(), 1);
}

// The temporary folder's disk fills up in the middle of a file the device
// names by size and time only, after the client kept a digest of the bytes it
// had (the first answer broke off, the next went on until the disk was full):
// the row fails once, the digest still names bytes the file holds, and once
// space is freed the download goes on after them, not from the first byte.
void TestDownQueue::fullTemporaryDiskKeepsItsDigest()
{
    SmallDisk disk(m_env->temp(), 6);
    if (!disk.mounted())
        QSKIP("No small disk could be mounted for the temporary folder here.");
    const QByteArray content = TransferEnv::pattern(17 * 1024 * 1024 + 5, 8);
    QVERIFY(m_sim.writeDeviceFile(0, "Full/big.bin", content));
    const qint64 cut = 3 * 1024 * 1024;
    DeviceSimFixture::Fault cutOnce;
    cutOnce.path = "/netsdk/file";
    cutOnce.cutAfterBytes = cut;
    QVERIFY(m_sim.scriptFault(cutOnce));

    Queue q(m_session);
    QVERIFY(q.manager->addDownFiles(++m_handle, m_env->downloads(), {entry("Full/big.bin")}));
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.failed).size(), 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 2);
    const DownFileInfo failed = q.rows(q.failed).first();
    const QString temp = failed.tempSavePathIn(m_env->temp());
    const QByteArray record = TransferEnv::readFile(DownloadFile::digestPath(temp));
    QVERIFY2(!record.isEmpty(), "the digest of the bytes kept was thrown away");
    const QList<QByteArray> fields = record.split(' ');
    QCOMPARE(fields.size(), 2);
    const qint64 kept = fields.at(0).toLongLong();
    QVERIFY2(kept >= cut && kept <= QFileInfo(temp).size(), record.constData());
    QCOMPARE(QString::fromLatin1(fields.at(1)), keptDigestOf(temp, kept));

    QVERIFY(disk.grow(64));
    QVERIFY(m_sim.clearRequests());
    q.stopped.clear();
    q.manager->startFile(failed);
    QTRY_VERIFY_WITH_TIMEOUT(!q.stopped.isEmpty() && !q.manager->isRun(), kWaitMs);
    QCOMPARE(q.rows(q.finished).size(), 1);
    QVERIFY(TransferEnv::readFile(save("big.bin")) == content);
    const QJsonArray fetches = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(fetches.size(), 1);
    QCOMPARE(fetches.at(0).toObject().value("headers").toObject().value("Range").toString(),
             QStringLiteral("bytes=%1-").arg(kept));
}

QTEST_GUILESS_MAIN(TestDownQueue)
#include "tst_downqueue.moc"
