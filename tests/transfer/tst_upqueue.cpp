// The upload queue end to end against the test device server: a nested folder
// lands byte for byte with its empty folders and checksums, up to three
// uploads at once on the same local network and one otherwise, duplicates are
// asked about and then forced, a file the device knows sends no bytes, long
// names, failure codes and a start the library refuses, pause, start and
// delete of running rows, a stop while the checksum runs, an unreadable
// folder, links leaving the folder, group and outside destinations, and a
// client killed in the middle that resumes after a restart.

#include "devicesimfixture.h"
#include "queuesession.h"
#include "recorder.h"
#include "transferenv.h"

#include "../db/dbtestutil.h"
#include "manager/failurereason.h"
#include "manager/qvuploadfolderfinder.h"
#include "manager/qvuploadmanager.h"
#include "storages/dbhelp.h"
#include "manager/qvuploadtask.h"
#include "types/deviceinfo.h"
#include "types/transferstate.h"
#include "utils/handoff.h"
#include "zrresources.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

constexpr int kWaitMs = 60000;

// One queue bound to a session, with its answers collected on the test thread.
struct UpQueue {
    explicit UpQueue(QueueSession& s)
        : manager(new QVUploadManager(nullptr))
        , started(manager.get(), &QVUploadManager::rUploadStart)
        , progress(manager.get(), &QVUploadManager::rUploadProgress)
        , finished(manager.get(), &QVUploadManager::rUploadFinish)
        , paused(manager.get(), &QVUploadManager::rUploadPause)
        , failed(manager.get(), &QVUploadManager::rUploadError)
        , stopped(manager.get(), &QVUploadManager::rStop)
        , added(manager.get(), &QVUploadManager::rAddUpFiles)
        , asked(manager.get(), &QVUploadManager::rAddUpFiles2)
    {
        manager->init(&s);
    }
    static UploadFileInfo row(const Recorder& r, int i = -1)
    {
        return (i < 0 ? r.last() : r.at(i)).value(0).value<UploadFileInfo>();
    }

    std::unique_ptr<QVUploadManager> manager;
    Recorder started;
    Recorder progress;
    Recorder finished;
    Recorder paused;
    Recorder failed;
    Recorder stopped;
    Recorder added;
    Recorder asked;
};

// Turns off, for the calling thread only, the rights override that lets root
// read any folder; false when that cannot be done here.
bool dropFileRightsOverride(bool drop)
{
    if (::geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, caps) != 0)
        return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        if (drop)
            caps[cap / 32].effective &= ~(1u << (cap % 32));
        else
            caps[cap / 32].effective |= caps[cap / 32].permitted & (1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, caps) == 0;
}

QString md5Of(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Queues a task's reports to the queue at the moment the queue's own release
// call is delivered on its thread: they run after the release, as the reports
// of tasks torn down by it do.
class ReportOnRelease : public QObject {
public:
    ReportOnRelease(QVUploadManager* queue, const UploadFileInfo& row)
        : m_queue(queue)
        , m_row(row)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_queue && event->type() == QEvent::MetaCall && !posted.exchange(true)) {
            QMetaObject::invokeMethod(m_queue, "onUploadTaskId", Qt::QueuedConnection, Q_ARG(UploadFileInfo, m_row),
                                      Q_ARG(QString, QStringLiteral("late")));
            QMetaObject::invokeMethod(m_queue, "onUploadMD5", Qt::QueuedConnection, Q_ARG(UploadFileInfo, m_row));
        }
        return false;
    }
    std::atomic<bool> posted{false};

private:
    QVUploadManager* m_queue;
    UploadFileInfo m_row;
};

} // namespace

class TestUpQueue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nestedFolderLandsWhole();
    void parallelUploads_data();
    void parallelUploads();
    void duplicatesAskThenForce();
    void knownFileSendsNoBytes();
    void nameLength_data();
    void nameLength();
    void failureCodes_data();
    void failureCodes();
    void retriedFileKeepsItsFolders();
    void stopAfterLastByteStillFinishes();
    void refusedStartFailsThroughRetries();
    void failureSaysWhatHappened_data();
    void failureSaysWhatHappened();
    void pauseAndStartResume();
    void closedTabLeavesItPausedWithANote();
    void deleteRunningFolderStopsIt();
    void stopDuringChecksumPauses();
    void unreadableFolderFails();
    void linksLeavingTheFolderAreSkipped();
    void destinations_data();
    void destinations();
    void topFolderWhoseAnswerWasLost_data();
    void topFolderWhoseAnswerWasLost();
    void killedRightAfterTheTopFolderWasMade();
    void killedClientResumes();
    void folderCutBetweenPartsIsWalkedAgain();
    void killedInLastChunkAsksFirst_data();
    void killedInLastChunkAsksFirst();
    void killedAfterDeviceFinishedAsksFirst_data();
    void killedAfterDeviceFinishedAsksFirst();
    void killedAfterDeviceFinishedFindsItByItsTask_data();
    void killedAfterDeviceFinishedFindsItByItsTask();
    void killedOnceTheDeviceGaveTheTask_data();
    void killedOnceTheDeviceGaveTheTask();
    void killedAmongSmallFiles_data();
    void killedAmongSmallFiles();
    void sameContentUnderAnotherNameIsAnotherFile_data();
    void sameContentUnderAnotherNameIsAnotherFile();
    void sameNameAndSizeIsAnotherFile_data();
    void sameNameAndSizeIsAnotherFile();
    void restartReadsNoFolder_data();
    void restartReadsNoFolder();
    void fullDataFolderStopsTheQueue();
    void reportQueuedAtTeardownIsDropped();

private:
    ZrFolderInfo deviceFolder(const QString& rel);
    QString local(const QString& rel) const { return m_env->root() + "/local/" + rel; }
    QByteArray writeLocal(const QString& rel, int size);
    // Writes a tree of files and empty folders under rel; contents by path
    // relative to rel.
    QMap<QString, QByteArray> writeTree(const QString& rel, int files);
    void verifyDeviceTree(const QMap<QString, QByteArray>& files, const QStringList& emptyFolders,
                          const QString& deviceRel);
    QList<QUrl> urls(const QStringList& rels) const;
    // Uploads end up in their last state: the queue stopped with nothing running.
    void waitStopped(UpQueue& q, int stops = 1);
    // The child client killed while the device holds its answers, which are
    // then let go, so the next queue meets the device as the kill left it.
    void killAndReleaseHeld(QProcess& child);
    // A child client uploading the local files to the device root (extra:
    // more of its arguments).
    void startUpChild(QProcess& child, const QStringList& paths, const QStringList& extra = QStringList());
    // A queue here starts from what the killed child left (all: with Start
    // all, for paused rows too) and ends with every row finished.
    void restartFinishes(UpQueue& q, int files, bool all = false);
    // The names of the files in the device root.
    QStringList deviceRootFiles() const;
    // A row of the session's device for the local file rel, to the device
    // root, in state; and rows written as the queue would have left them.
    UploadFileInfo rowOfLocal(const QString& rel, int state);
    void storeRows(QList<UploadFileInfo> rows);
    int maxParallel();
    bool delayChunks(int ms);

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    QueueSession m_session;
    int m_seed = 0;
};

void TestUpQueue::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
}

void TestUpQueue::init()
{
    QVTransferTask::setRetryDelayMs(20);
    m_session.setNetState(1);
    m_session.setOnline(true);
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("DELETE FROM qv_upload_file"));
    QVERIFY(db.exec("DELETE FROM qv_upload_sub_file"));
    QVERIFY(db.exec("DELETE FROM qv_finish_file"));
    QDir(m_env->root() + "/local").removeRecursively();
    QVERIFY(QDir().mkpath(m_env->root() + "/local"));
    const QDir root(m_sim.deviceRoot(0));
    for (const QString& e : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (QFileInfo(root.filePath(e)).isDir())
            QDir(root.filePath(e)).removeRecursively();
        else
            QFile::remove(root.filePath(e));
    }
}

void TestUpQueue::cleanup()
{
    m_session.setPCDevice(false);
    QVUploadTask::setMd5SizeLimit(0);
    QVERIFY(m_sim.clearFaults());
    // A test that failed with a reply held must not hand it to the next.
    QVERIFY(m_sim.releaseHeldReplies());
}

ZrFolderInfo TestUpQueue::deviceFolder(const QString& rel)
{
    ZrFolderInfo f;
    if (!rel.isEmpty()) {
        QDir().mkpath(m_sim.deviceRoot(0) + "/" + rel);
        f.fid = m_sim.fileId(0, rel);
    }
    f.serialNo = "DISK-" + m_sim.deviceId(0);
    f.upPath = "/" + rel;
    return f;
}

// Contents differ from test to test: the device recognises what it already
// holds by checksum.
QByteArray TestUpQueue::writeLocal(const QString& rel, int size)
{
    const QByteArray data = TransferEnv::pattern(size, ++m_seed * 13 + size);
    QDir().mkpath(QFileInfo(local(rel)).absolutePath());
    QFile f(local(rel));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QByteArray();
    return data;
}

QMap<QString, QByteArray> TestUpQueue::writeTree(const QString& rel, int files)
{
    static const char* const kFolders[] = {"", "b", "b/c", "b/c/d", "e", "e/f g"};
    QMap<QString, QByteArray> out;
    for (int i = 0; i < files; ++i) {
        const QString folder = QString::fromLatin1(kFolders[i % 6]);
        const QString name = (folder.isEmpty() ? QString() : folder + "/") + QStringLiteral("f%1.bin").arg(i);
        out.insert(name, writeLocal(rel + "/" + name, 1000 + i * 997));
    }
    return out;
}

void TestUpQueue::verifyDeviceTree(const QMap<QString, QByteArray>& files, const QStringList& emptyFolders,
                                   const QString& deviceRel)
{
    const QString base = m_sim.deviceRoot(0) + "/" + deviceRel;
    int seen = 0;
    QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++seen;
    }
    QCOMPARE(seen, files.size());
    for (auto f = files.cbegin(); f != files.cend(); ++f)
        QVERIFY2(TransferEnv::readFile(base + "/" + f.key()) == f.value(), qPrintable(f.key()));
    for (const QString& e : emptyFolders) {
        QVERIFY2(QFileInfo(base + "/" + e).isDir(), qPrintable(e));
        QVERIFY2(QDir(base + "/" + e).isEmpty(), qPrintable(e));
    }
}

QList<QUrl> TestUpQueue::urls(const QStringList& rels) const
{
    QList<QUrl> out;
    for (const QString& r : rels)
        out.append(QUrl::fromLocalFile(local(r)));
    return out;
}

void TestUpQueue::waitStopped(UpQueue& q, int stops)
{
    QTRY_VERIFY_WITH_TIMEOUT(q.stopped.size() >= stops && !q.manager->isRun(), kWaitMs);
}

void TestUpQueue::killAndReleaseHeld(QProcess& child)
{
    child.kill();   // SIGKILL: nothing is written on the way out
    QVERIFY(child.waitForFinished(kWaitMs));
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(), 0, kWaitMs);
    QVERIFY(m_sim.clearRequests());
}

void TestUpQueue::startUpChild(QProcess& child, const QStringList& paths, const QStringList& extra)
{
    const DeviceSession::Target t = DeviceSession::targetOf(m_sim, 0);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(ZR_TRANSFER_CHILD,
                QStringList{"up", "cloudUrl=" + t.cloudUrl, "cloudHost=" + t.cloudHost, "accessId=" + t.accessId,
                            "deviceId=" + t.deviceId, "deviceSn=" + t.deviceSn, "port=" + QString::number(t.port),
                            "db=" + m_env->dbPath(), "retryMs=20", "path=" + paths.join('|')}
                    + extra);
    QVERIFY(child.waitForStarted(kWaitMs));
}

void TestUpQueue::restartFinishes(UpQueue& q, int files, bool all)
{
    if (all)
        q.manager->allStart();
    else
        q.manager->start();
    waitStopped(q);
    QCOMPARE(q.failed.size(), 0);
    QCOMPARE(q.finished.size(), files);
}

QStringList TestUpQueue::deviceRootFiles() const
{
    return QDir(m_sim.deviceRoot(0)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

UploadFileInfo TestUpQueue::rowOfLocal(const QString& rel, int state)
{
    const DeviceInfo& device = m_session.getCurDeviceInfo();
    UploadFileInfo r;
    r.accessId = device.accessId;
    r.deviceId = device.deviceId;
    r.fileName = QFileInfo(rel).fileName();
    r.filePath = local(rel);
    r.fileSize = QFileInfo(local(rel)).size();
    r.fileState = state;
    r.diskSerial = deviceFolder(QString()).serialNo;
    r.upPath = "/";
    return r;
}

void TestUpQueue::storeRows(QList<UploadFileInfo> rows)
{
    DBHelp store(1, m_env->dbPath());
    QVERIFY(store.addUploadFile(rows));
}

bool TestUpQueue::delayChunks(int ms)
{
    DeviceSimFixture::Fault slow;
    slow.path = "/netsdk/upload/chunk";
    slow.count = -1;
    slow.delayMs = ms;
    return m_sim.scriptFault(slow);
}

// The most uploads that were under way at once, from the server's log: each
// task from its first chunk to its finish.
int TestUpQueue::maxParallel()
{
    QMap<QString, QPair<qint64, qint64>> spans;
    for (const QJsonValue& v : m_sim.requests(QString(), "/netsdk/upload/chunk")) {
        const QJsonObject r = v.toObject();
        const QString task = QUrlQuery(r.value("query").toString()).queryItemValue("taskId");
        const qint64 ms = qint64(r.value("ms").toDouble());
        if (!spans.contains(task))
            spans.insert(task, {ms, ms});
    }
    for (const QJsonValue& v : m_sim.requests(QString(), "/netsdk/upload/finish")) {
        const QJsonObject r = v.toObject();
        const QString task = QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object().value("taskId").toString();
        if (spans.contains(task))
            spans[task].second = qint64(r.value("ms").toDouble());
    }
    int best = 0;
    for (const auto& a : spans) {
        int at = 0;
        for (const auto& b : spans) {
            if (b.first <= a.first && a.first < b.second)
                ++at;
        }
        best = qMax(best, at);
    }
    return best;
}

void TestUpQueue::nestedFolderLandsWhole()
{
    const QMap<QString, QByteArray> files = writeTree("Album", 48);
    const QStringList empty{"empty", "b/c/hollow", "e/f g/deep/deeper"};
    for (const QString& e : empty)
        QVERIFY(QDir().mkpath(local("Album/" + e)));

    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder("Backup"), urls({"Album"}), false);
    QTRY_COMPARE_WITH_TIMEOUT(q.added.size(), 1, kWaitMs);
    QVERIFY(q.added.at(0).at(0).toBool());
    waitStopped(q);
    QCOMPARE(q.failed.size(), 0);
    QCOMPARE(q.finished.size(), 1);
    const UploadFileInfo done = UpQueue::row(q.finished);
    QVERIFY(done.isFolder);
    QCOMPARE(done.fileState, int(TransferState::Finished));

    verifyDeviceTree(files, empty, "Backup/Album");
    // Every file was announced with the checksum of its local bytes.
    QMap<QString, QString> announced;
    for (const QJsonValue& v : m_sim.requests(QString(), "/netsdk/upload/create")) {
        const QJsonObject body = QJsonDocument::fromJson(v.toObject().value("body").toString().toUtf8()).object();
        announced.insert(body.value("fileName").toString(), body.value("fileMd5").toString());
    }
    QCOMPARE(announced.size(), files.size());
    for (auto f = files.cbegin(); f != files.cend(); ++f)
        QCOMPARE(announced.value(QFileInfo(f.key()).fileName()), md5Of(f.value()));
    // The top folder once; a chain per file below it.
    QCOMPARE(m_sim.requests("createDir").size(), 1);

    RawDb db(m_env->dbPath());
    QCOMPARE(db.count("qv_upload_file"), 0);
    QCOMPARE(db.count("qv_upload_sub_file"), 0);
    QCOMPARE(db.value("select count(1) from qv_finish_file where isUp = 1 and isFolder = 1").toInt(), 1);
    QCOMPARE(m_session.toasts().filter("File upload success").size(), 1);
}

void TestUpQueue::parallelUploads_data()
{
    QTest::addColumn<int>("netState");
    QTest::addColumn<int>("most");
    QTest::newRow("same local network: three") << 1 << 3;
    QTest::newRow("UPnP: one") << 2 << 1;
    QTest::newRow("remote: one") << 3 << 1;
}

void TestUpQueue::parallelUploads()
{
    QFETCH(int, netState);
    QFETCH(int, most);
    m_session.setNetState(netState);
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        names << QStringLiteral("p%1.bin").arg(i);
        QVERIFY(!writeLocal(names.last(), 1536 * 1024).isEmpty());
    }
    // The first chunks the device gets are held long enough for every upload
    // allowed at once to send its own first chunk meanwhile, however slowly
    // the machine starts them: their spans overlap for certain.
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/upload/chunk";
    hold.count = most;
    hold.delayMs = 3000;
    QVERIFY(m_sim.scriptFault(hold));
    QVERIFY(delayChunks(150));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls(names), false);
    waitStopped(q);
    QCOMPARE(q.finished.size(), 6);
    QCOMPARE(maxParallel(), most);
    for (const QString& n : names)
        QCOMPARE(m_sim.readDeviceFile(0, n), TransferEnv::readFile(local(n)));
}

void TestUpQueue::duplicatesAskThenForce()
{
    const QByteArray one = writeLocal("dup.txt", 3000);
    const QByteArray two = writeLocal("other.txt", 5000);
    UpQueue q(m_session);
    const ZrFolderInfo dest = deviceFolder(QString());

    // Queued already (the queue is held by a slow device meanwhile).
    QVERIFY(delayChunks(400));
    q.manager->addUpFiles(dest, urls({"dup.txt"}), false);
    QTRY_COMPARE_WITH_TIMEOUT(q.started.size(), 1, kWaitMs);
    q.manager->addUpFiles(dest, urls({"other.txt", "dup.txt"}), false);
    QTRY_COMPARE_WITH_TIMEOUT(q.asked.size(), 1, kWaitMs);
    QCOMPARE(q.asked.at(0).at(1).value<QList<QUrl>>(), urls({"other.txt", "dup.txt"}));
    QCOMPARE(q.asked.at(0).at(2).toBool(), true);
    waitStopped(q);
    QVERIFY(m_sim.clearFaults());
    QCOMPARE(q.finished.size(), 1);
    QVERIFY(!m_sim.deviceFileExists(0, "other.txt"));

    // Uploaded before.
    q.manager->addUpFiles(dest, urls({"dup.txt"}), false);
    QTRY_COMPARE_WITH_TIMEOUT(q.asked.size(), 2, kWaitMs);
    QCOMPARE(q.asked.at(1).at(2).toBool(), false);
    QCOMPARE(q.added.size(), 1);

    // The user confirms: both go again, as new rows.
    q.manager->addUpFiles(dest, urls({"other.txt", "dup.txt"}), true);
    waitStopped(q, 2);
    QCOMPARE(q.finished.size(), 3);
    QCOMPARE(m_sim.readDeviceFile(0, "dup.txt"), one);
    QCOMPARE(m_sim.readDeviceFile(0, "dup (1).txt"), one);
    QCOMPARE(m_sim.readDeviceFile(0, "other.txt"), two);
}

void TestUpQueue::knownFileSendsNoBytes()
{
    const QByteArray data = writeLocal("first/photo.jpg", 700 * 1024);
    QVERIFY(QDir().mkpath(local("second")));
    QVERIFY(QFile::copy(local("first/photo.jpg"), local("second/photo-copy.jpg")));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"first/photo.jpg"}), false);
    waitStopped(q);
    QVERIFY(m_sim.clearRequests());

    q.manager->addUpFiles(deviceFolder("Copies"), urls({"second/photo-copy.jpg"}), false);
    waitStopped(q, 2);
    QCOMPARE(q.finished.size(), 2);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/chunk").size(), 0);
    QCOMPARE(m_sim.readDeviceFile(0, "Copies/photo-copy.jpg"), data);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileMd5 from qv_finish_file where fileName = 'photo-copy.jpg'").toString(),
             md5Of(data));
}

void TestUpQueue::nameLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("inFolder");
    QTest::newRow("200 characters") << 200 << false;
    QTest::newRow("201 characters") << 201 << false;
    QTest::newRow("201 characters inside a folder") << 201 << true;
}

void TestUpQueue::nameLength()
{
    QFETCH(int, length);
    QFETCH(bool, inFolder);
    // One byte a character: the local file system takes 255.
    const QString name = QString(length - 4, QLatin1Char('n')) + ".txt";
    const QString rel = inFolder ? "Long/" + name : name;
    const QByteArray data = writeLocal(rel, 100);
    QVERIFY(!data.isEmpty());
    if (inFolder)
        writeLocal("Long/short.txt", 50);
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({inFolder ? "Long" : rel}), false);
    waitStopped(q);
    const bool ok = length <= QVUploadManager::kMaxNameLength;
    QCOMPARE(q.finished.size(), ok ? 1 : 0);
    QCOMPARE(q.failed.size(), ok ? 0 : 1);
    QCOMPARE(m_sim.deviceFileExists(0, rel), ok);
    if (!ok) {
        const UploadFileInfo failed = UpQueue::row(q.failed);
        QCOMPARE(FailureReason::shown(failed.msg), QStringLiteral("File name too long"));
        QCOMPARE(failed.isFolder, inFolder);
    }
    if (inFolder)
        QVERIFY(m_sim.deviceFileExists(0, "Long/short.txt"));   // the folder goes on without it
}

void TestUpQueue::failureCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("times");       // -1: every time
    QTest::addColumn<int>("creates");
    QTest::addColumn<QString>("message");  // empty: it finishes
    QTest::newRow("device full: no retry") << 2014 << -1 << 1 << "Capacity is full";
    QTest::newRow("no permission: no retry") << 2002 << -1 << 1 << "Without permission";
    QTest::newRow("a passing failure is retried") << 500 << 2 << 3 << "";
    QTest::newRow("six retries, then failed") << 500 << -1 << 7 << "Unknown error";
}

void TestUpQueue::failureCodes()
{
    QFETCH(int, code);
    QFETCH(int, times);
    QFETCH(int, creates);
    QFETCH(QString, message);
    const QByteArray data = writeLocal("coded.bin", 4000);
    DeviceSimFixture::Fault f = DeviceSimFixture::Fault::replyCode(QString(), code, times);
    f.path = "/netsdk/upload/create";
    QVERIFY(m_sim.scriptFault(f));
    const int toasts = m_session.toasts().filter("File upload success").size();

    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"coded.bin"}), false);
    waitStopped(q);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), creates);
    if (message.isEmpty()) {
        QCOMPARE(q.finished.size(), 1);
        QCOMPARE(m_sim.readDeviceFile(0, "coded.bin"), data);
        return;
    }
    QCOMPARE(q.failed.size(), 1);
    QCOMPARE(UpQueue::row(q.failed).msg, message);
    QCOMPARE(m_session.toasts().filter("File upload success").size(), toasts);   // a failed row is left
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Failed));
    QCOMPARE(db.value("select msg from qv_upload_file").toString(), message);
}

// A file inside a folder whose transfer is retried keeps the folders made for
// it in that run.
void TestUpQueue::retriedFileKeepsItsFolders()
{
    const QByteArray data = writeLocal("Tree/b/c/y.txt", 900);
    DeviceSimFixture::Fault f = DeviceSimFixture::Fault::replyCode(QString(), 500, 2);
    f.path = "/netsdk/upload/create";
    QVERIFY(m_sim.scriptFault(f));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"Tree"}), false);
    waitStopped(q);
    QCOMPARE(q.finished.size(), 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 3);
    QCOMPARE(m_sim.requests("createDirs").size(), 1);
    QCOMPARE(m_sim.readDeviceFile(0, "Tree/b/c/y.txt"), data);
}

// A stop that comes when every byte is with the device does not interrupt
// the upload: it still finishes.
void TestUpQueue::stopAfterLastByteStillFinishes()
{
    const QByteArray data = writeLocal("last.bin", 1500 * 1024);
    DeviceSimFixture::Fault slowFinish;
    slowFinish.path = "/netsdk/upload/finish";
    slowFinish.delayMs = 1500;
    QVERIFY(m_sim.scriptFault(slowFinish));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"last.bin"}), false);
    QTRY_VERIFY_WITH_TIMEOUT(!q.progress.isEmpty() && UpQueue::row(q.progress).fileWriteLen == data.size(), kWaitMs);
    q.manager->pauseUpFile(UpQueue::row(q.started));
    waitStopped(q);
    QCOMPARE(q.finished.size(), 1);
    QCOMPARE(m_sim.readDeviceFile(0, "last.bin"), data);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.count("qv_upload_file"), 0);
    QCOMPARE(db.value("select count(1) from qv_finish_file where fileName = 'last.bin'").toInt(), 1);
}

// The library cannot start an upload while the session is offline: the row
// goes through the retry rule and fails, never stays "running".
void TestUpQueue::refusedStartFailsThroughRetries()
{
    const QByteArray data = writeLocal("offline.bin", 2000);
    m_session.setOnline(false);
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"offline.bin"}), false);
    waitStopped(q);
    QCOMPARE(q.failed.size(), 1);
    const UploadFileInfo failed = UpQueue::row(q.failed);
    QCOMPARE(FailureReason::shown(failed.msg), QStringLiteral("Network Error"));
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Failed));

    m_session.setOnline(true);
    q.manager->startUpFile(failed);
    waitStopped(q, 2);
    QCOMPARE(q.finished.size(), 1);
    QCOMPARE(m_sim.readDeviceFile(0, "offline.bin"), data);
}

void TestUpQueue::failureSaysWhatHappened_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("english");   // %1: the local file
    QTest::addColumn<QString>("chinese");
    QTest::newRow("the connection breaks off")
        << "cut" << "The connection to the device broke off. Check the network, then start the upload again."
        << QStringLiteral("\u4e0e\u8bbe\u5907\u7684\u8fde\u63a5\u5df2\u4e2d\u65ad\u3002\u8bf7\u68c0\u67e5\u7f51\u7edc"
                          "\uff0c\u7136\u540e\u91cd\u65b0\u5f00\u59cb\u4e0a\u4f20\u3002");
    QTest::newRow("the file cannot be read")
        << "unreadable" << "The file could not be read to check it. Make sure it can be opened, then start the upload again."
        << QStringLiteral("\u65e0\u6cd5\u8bfb\u53d6\u8be5\u6587\u4ef6\u4ee5\u8fdb\u884c\u6821\u9a8c\u3002\u8bf7\u786e"
                          "\u8ba4\u6587\u4ef6\u53ef\u4ee5\u6253\u5f00\uff0c\u7136\u540e\u91cd\u65b0\u5f00\u59cb\u4e0a"
                          "\u4f20\u3002");
    // Checked, then cut short before its bytes go.
    QTest::newRow("the file shrinks before it is sent")
        << "shrinks"
        << "The file \"%1\" could not be read while it was sent. Make sure it is still there and unchanged, then start "
           "the upload again."
        << QStringLiteral("\u53d1\u9001\u65f6\u65e0\u6cd5\u8bfb\u53d6\u6587\u4ef6\u201c%1\u201d\u3002\u8bf7\u786e"
                          "\u8ba4\u8be5\u6587\u4ef6\u4ecd\u5728\u539f\u5904\u4e14\u672a\u88ab\u6539\u52a8\uff0c"
                          "\u7136\u540e\u91cd\u65b0\u5f00\u59cb\u4e0a\u4f20\u3002");
    QTest::newRow("the device gives no task")
        << "no task" << "The device lost track of this upload. Start the upload again."
        << QStringLiteral("\u8bbe\u5907\u4e22\u5931\u4e86\u6b64\u6b21\u4e0a\u4f20\u7684\u4efb\u52a1\u3002\u8bf7"
                          "\u91cd\u65b0\u5f00\u59cb\u4e0a\u4f20\u3002");
    QTest::newRow("the device would resume past the file's end")
        << "far offset" << "The device asked to go on from a point the file does not have. Start the upload again."
        << QStringLiteral("\u8bbe\u5907\u8981\u6c42\u4ece\u6587\u4ef6\u4e2d\u4e0d\u5b58\u5728\u7684\u4f4d\u7f6e"
                          "\u7ee7\u7eed\u4e0a\u4f20\u3002\u8bf7\u91cd\u65b0\u5f00\u59cb\u4e0a\u4f20\u3002");
}

// A failed upload says what happened and what to do, in the language the
// user reads it in: a connection that broke off on every try, a file that
// cannot be read for its checksum (a link to a folder), one cut short after
// its checksum, a device that gave no task for it, one that would resume it
// past its end.
void TestUpQueue::failureSaysWhatHappened()
{
    QFETCH(QString, how);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    const QString name = QStringLiteral("worded.bin");
    DeviceSimFixture::Fault f;
    f.path = QStringLiteral("/netsdk/upload/create");
    f.count = -1;
    if (how == QLatin1String("unreadable")) {
        QVERIFY(QDir().mkpath(local("AFolder")));
        QVERIFY(QFile::link(local("AFolder"), local(name)));
    } else {
        QVERIFY(!writeLocal(name, 3000).isEmpty());
        if (how == QLatin1String("cut")) {
            f.path = QStringLiteral("/netsdk/upload/chunk");
            f.drop = true;
        } else if (how == QLatin1String("shrinks")) {
            f.count = 1;
            f.holdName = name;
        } else {
            f.hasRaw = true;
            f.raw = how == QLatin1String("no task") ? R"({"code":1,"info":"","data":{"taskId":"","received":0}})"
                                                    : R"({"code":1,"info":"","data":{"taskId":"far","received":3001}})";
        }
        QVERIFY(m_sim.scriptFault(f));
    }
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({name}), false);
    if (how == QLatin1String("shrinks")) {
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(name), 1, kWaitMs);
        QVERIFY(QFile::resize(local(name), 1000));
        QVERIFY(m_sim.releaseHeldReplies(name));
    }
    waitStopped(q);
    QCOMPARE(q.failed.size(), 1);
    const QString kept = UpQueue::row(q.failed).msg;
    QVERIFY(!m_sim.deviceFileExists(0, name));

    zrInitResources();
    for (const auto& [language, words] : {std::make_pair("en", english), std::make_pair("zh_CN", chinese)}) {
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + QLatin1String(language)));
        QCoreApplication::installTranslator(&catalogue);
        const QString shown = FailureReason::shown(kept);
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(shown, QString(words).replace(QLatin1String("%1"), QDir::toNativeSeparators(local(name))));
    }
}

void TestUpQueue::pauseAndStartResume()
{
    const QByteArray data = writeLocal("big.bin", 16 * 1024 * 1024);
    QVERIFY(delayChunks(150));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"big.bin"}), false);
    QTRY_VERIFY_WITH_TIMEOUT(!q.progress.isEmpty() && UpQueue::row(q.progress).fileWriteLen >= 2 * 1024 * 1024,
                             kWaitMs);
    q.manager->pauseUpFile(UpQueue::row(q.started));
    QTRY_VERIFY_WITH_TIMEOUT(q.paused.size() >= 2, kWaitMs);   // at once, and when the task has stopped
    waitStopped(q);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    const QString taskId = db.value("select taskId from qv_upload_file").toString();
    QVERIFY(!taskId.isEmpty());
    QVERIFY(!m_sim.deviceFileExists(0, "big.bin"));

    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    q.manager->startUpFile(UpQueue::row(q.paused));
    waitStopped(q, 2);
    QCOMPARE(q.finished.size(), 1);
    QCOMPARE(m_sim.readDeviceFile(0, "big.bin"), data);
    // It went on where it stopped, under the same task.
    const QJsonArray chunks = m_sim.requests(QString(), "/netsdk/upload/chunk");
    QVERIFY(!chunks.isEmpty());
    const QUrlQuery first(chunks.at(0).toObject().value("query").toString());
    QCOMPARE(first.queryItemValue("taskId"), taskId);
    QVERIFY(first.queryItemValue("offset").toLongLong() >= 2 * 1024 * 1024);
}

// The tab closes while a file uploads: its row stays paused, saying why, when
// the tab opens again, and the user's start takes it on and drops the note.
void TestUpQueue::closedTabLeavesItPausedWithANote()
{
    const QByteArray data = writeLocal("closing.bin", 8 * 1024 * 1024);
    QVERIFY(delayChunks(150));
    auto q = std::make_unique<UpQueue>(m_session);
    q->manager->addUpFiles(deviceFolder(QString()), urls({"closing.bin"}), false);
    QTRY_VERIFY_WITH_TIMEOUT(!q->progress.isEmpty(), kWaitMs);
    const UploadFileInfo started = UpQueue::row(q->started);
    q.reset(); // the tab closes
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    QCOMPARE(db.value("select msg from qv_upload_file").toString(), QString(TransferState::PausedOnClose));

    QVERIFY(m_sim.clearFaults());
    q = std::make_unique<UpQueue>(m_session); // the tab opens again
    q->manager->start();
    waitStopped(*q);
    QVERIFY(q->started.isEmpty());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    // The row as the list read it.
    UploadFileInfo row = started;
    row.fileState = TransferState::Paused;
    row.fileWriteLen = db.value("select fileWriteLen from qv_upload_file").toLongLong();
    row.progress = db.value("select progress from qv_upload_file").toFloat();
    row.msg = db.value("select msg from qv_upload_file").toString();

    q->manager->startUpFile(row);
    QTRY_COMPARE_WITH_TIMEOUT(q->finished.size(), 1, kWaitMs);
    QVERIFY(UpQueue::row(q->started, 0).msg.isEmpty());
    QCOMPARE(m_sim.readDeviceFile(0, "closing.bin"), data);
}

void TestUpQueue::deleteRunningFolderStopsIt()
{
    for (int i = 0; i < 4; ++i)
        QVERIFY(!writeLocal(QStringLiteral("Gone/g%1.bin").arg(i), 3 * 1024 * 1024).isEmpty());
    QVERIFY(delayChunks(150));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"Gone"}), false);
    QTRY_VERIFY_WITH_TIMEOUT(!q.progress.isEmpty(), kWaitMs);
    q.manager->deleteFile(UpQueue::row(q.started));
    QTRY_COMPARE_WITH_TIMEOUT(q.finished.size(), 1, kWaitMs);   // the list drops the row
    waitStopped(q);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.count("qv_upload_file"), 0);
    QCOMPARE(db.count("qv_upload_sub_file"), 0);
    QCOMPARE(db.count("qv_finish_file"), 0);
    // The running files (three side by side) stopped in the middle, and the
    // fourth never began.
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/finish").size(), 0);
    const QJsonArray creates = m_sim.requests(QString(), "/netsdk/upload/create");
    QVERIFY(creates.size() <= 3);
    for (const QJsonValue& v : creates)
        QVERIFY(!v.toObject().value("body").toString().contains("g0.bin"));
    QDirIterator it(m_sim.deviceRoot(0) + "/Gone", QDir::Files);
    QVERIFY(!it.hasNext());
}

void TestUpQueue::stopDuringChecksumPauses()
{
    // A large file whose checksum takes a while (sparse: nothing to write).
    QFile f(local("huge.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(qint64(2) * 1024 * 1024 * 1024));
    f.close();
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"huge.bin"}), false);
    QTRY_COMPARE_WITH_TIMEOUT(q.started.size(), 1, kWaitMs);
    q.manager->pauseUpFile(UpQueue::row(q.started));
    waitStopped(q);
    QCOMPARE(q.failed.size(), 0);
    QVERIFY(q.paused.size() >= 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 0);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    QCOMPARE(db.value("select fileMd5 from qv_upload_file").toString(), QString());
}

void TestUpQueue::unreadableFolderFails()
{
    QVERIFY(!writeLocal("Shut/inside/a.txt", 10).isEmpty());
    QVERIFY(!writeLocal("Fine/b.txt", 20).isEmpty());
    const QString locked = local("Shut/inside");
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    UpQueue q(m_session);
    // The folder is read on the manager's thread: the rights override goes
    // there for this test (a blocking call the thread sanitizer is told of).
    bool dropped = false;
    handoff::blockingCall(q.manager.get(), [&] { dropped = dropFileRightsOverride(true); });
    if (!dropped) {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("folder rights cannot be made to bind here");
    }
    q.manager->addUpFiles(deviceFolder(QString()), urls({"Shut", "Fine"}), false);
    waitStopped(q);
    handoff::blockingCall(q.manager.get(), [&] { dropFileRightsOverride(false); });
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(q.finished.size(), 1);
    QVERIFY(m_sim.deviceFileExists(0, "Fine/b.txt"));
    QVERIFY(!m_sim.deviceFileExists(0, "Shut"));
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Failed));
    const QString msg = db.value("select msg from qv_upload_file").toString();
    QVERIFY2(msg.contains(locked), qPrintable(msg));
}

void TestUpQueue::linksLeavingTheFolderAreSkipped()
{
    const QByteArray inside = writeLocal("Linked/real.txt", 30);
    const QByteArray secret = writeLocal("secret.txt", 40);
    QVERIFY(QFile::link(local("secret.txt"), local("Linked/out.txt")));
    QVERIFY(QFile::link(local("Linked/real.txt"), local("Linked/in.txt")));
    QVERIFY(QFile::link(m_env->root(), local("Linked/up")));
    UpQueue q(m_session);
    q.manager->addUpFiles(deviceFolder(QString()), urls({"Linked"}), false);
    waitStopped(q);
    QCOMPARE(q.finished.size(), 1);
    QCOMPARE(m_sim.readDeviceFile(0, "Linked/real.txt"), inside);
    QCOMPARE(m_sim.readDeviceFile(0, "Linked/in.txt"), inside);
    QVERIFY(!m_sim.deviceFileExists(0, "Linked/out.txt"));
    QVERIFY(!m_sim.deviceFileExists(0, "Linked/up"));
}

void TestUpQueue::destinations_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("landing");   // device-relative folder the tree lands in
    QTest::addColumn<QString>("topCommand");
    QTest::addColumn<QString>("chainCommand");
    QTest::newRow("device folder with the name taken") << "device" << "A (1)" << "createDir" << "createDirs";
    QTest::newRow("public group with the name taken") << "group" << ".pubgroups/5/A(1)" << "createPubDir"
                                                      << "createPubDirs";
    QTest::newRow("outside storage") << "outside" << "storage/usb/A" << "" << "createExternalDirs";
    // The drop target of a folder page carries the folder's path on the device
    // for display: still a folder of the disk, reached by its id.
    QTest::newRow("device folder carrying its path") << "devicePath" << "A (1)" << "createDir" << "createDirs";
    QTest::newRow("group folder carrying its path") << "groupPath" << ".pubgroups/5/A(1)" << "createPubDir"
                                                    << "createPubDirs";
}

void TestUpQueue::destinations()
{
    QFETCH(QString, kind);
    QFETCH(QString, landing);
    QFETCH(QString, topCommand);
    QFETCH(QString, chainCommand);
    const QByteArray top = writeLocal("A/x.txt", 111);
    const QByteArray deep = writeLocal("A/b/c/y.txt", 222);
    ZrFolderInfo dest = deviceFolder(QString());
    if (kind.startsWith("group")) {
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/.pubgroups/5/A"));
        dest.type = 5;
        dest.groupId = 5;
        dest.diskType = ZrFolderInfo::GroupKind;
    } else if (kind == "outside") {
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/storage/usb"));
        dest.filePath = "usb";   // the device wants its "/storage/" prefix
        dest.diskType = ZrFolderInfo::UsbKind;
    } else {
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/A"));
    }
    if (kind.endsWith("Path"))
        dest.filePath = "/";
    UpQueue q(m_session);
    q.manager->addUpFiles(dest, urls({"A"}), false);
    waitStopped(q);
    QCOMPARE(q.failed.size(), 0);
    QCOMPARE(m_sim.readDeviceFile(0, landing + "/x.txt"), top);
    QCOMPARE(m_sim.readDeviceFile(0, landing + "/b/c/y.txt"), deep);
    if (!topCommand.isEmpty())
        QVERIFY(m_sim.requests(topCommand).size() >= 1);
    if (kind != "outside")
        QCOMPARE(m_sim.requests("createExternalDirs").size(), 0);
    // A chain for the nested file only, except outside, where every file's
    // chain holds the uploaded folder itself.
    const QJsonArray chains = m_sim.requests(chainCommand);
    QCOMPARE(chains.size(), kind == "outside" ? 2 : 1);
    const QJsonObject body = QJsonDocument::fromJson(chains.last().toObject().value("body").toString().toUtf8()).object();
    QStringList names;
    for (const QJsonValue& v : body.value("folderNames").toArray())
        names << v.toString();
    QVERIFY2(names == QStringList({"b", "c"}) || names == QStringList({"A", "b", "c"}) || names == QStringList({"A"}),
             qPrintable(names.join(",")));
    if (kind.startsWith("group"))
        QCOMPARE(qint64(body.value("groupId").toDouble()), 5LL);
}

void TestUpQueue::topFolderWhoseAnswerWasLost_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QJsonObject>("loss");
    QTest::addColumn<bool>("nameTaken");   // another folder of that name was there first
    QTest::newRow("connection shut for 0.3 s") << false << QJsonObject{{"awayMs", 300}} << false;
    QTest::newRow("a group's folder, connection shut for 0.3 s") << true << QJsonObject{{"awayMs", 300}} << false;
    // The device proposed another name; the answer to that one was lost.
    QTest::newRow("a group's folder, the proposed name's answer lost")
        << true << QJsonObject{{"awayMs", 300}} << true;
}

// The device made the top folder of a folder upload and its answer never
// came: the queue finds that folder by its name in the destination and goes
// on in it, instead of failing and making another beside it on the next start.
void TestUpQueue::topFolderWhoseAnswerWasLost()
{
    QFETCH(bool, group);
    QFETCH(QJsonObject, loss);
    QFETCH(bool, nameTaken);
    QMap<QString, QByteArray> files;
    for (const char* name : {"a.bin", "b.bin", "sub/c.bin"})
        files.insert(name, writeLocal(QStringLiteral("ula1/") + name, 3000));
    ZrFolderInfo dest = deviceFolder(group ? QString() : "Backup");
    QString base = "Backup/";
    if (group) {
        dest.type = 5;
        dest.groupId = 5;
        dest.diskType = ZrFolderInfo::GroupKind;
        base = ".pubgroups/5/";
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/" + base));
    }
    const QString landing = base + (nameTaken ? "ula1(1)" : "ula1");
    if (nameTaken)
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/" + base + "ula1"));
    const QString command = group ? "createPubDir" : "createDir";
    if (nameTaken) {
        DeviceSimFixture::Fault pass;   // the refusal with its proposal comes through
        pass.command = command;
        pass.delayMs = 1;
        QVERIFY(m_sim.scriptFault(pass));
    }
    loss.insert("command", command);
    QCOMPARE(m_sim.control("fault", loss).value("code").toInt(), 1);
    // As a device tab does: a route the library gave up is looked for again.
    QVUploadFolderFinder::setRouteWait(20, kWaitMs);
    QTimer tab;
    tab.setInterval(20);
    connect(&tab, &QTimer::timeout, this, [this] {
        if (m_session.route() == 0)
            m_session.reconnect();
    });
    tab.start();
    const auto restore = qScopeGuard([this] {
        QVUploadFolderFinder::setRouteWait(0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_session.route() != 0 || m_session.reconnect(), kWaitMs);
    });

    UpQueue q(m_session);
    q.manager->addUpFiles(dest, urls({"ula1"}), false);
    waitStopped(q);
    QCOMPARE(q.failed.size(), 0);
    QCOMPARE(q.finished.size(), 1);
    verifyDeviceTree(files, {}, landing);
    const QStringList folders = QDir(m_sim.deviceRoot(0) + "/" + base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders, nameTaken ? QStringList({"ula1", "ula1(1)"}) : QStringList({"ula1"}));
    // Asked once per name: the lost one was found, not asked again.
    QCOMPARE(m_sim.requests(command).size(), nameTaken ? 2 : 1);
}

// The client is killed while the device holds the answer to the top folder
// it made: the next run finds the folder by the name written before it was
// asked for, and uploads into it.
void TestUpQueue::killedRightAfterTheTopFolderWasMade()
{
    QMap<QString, QByteArray> files;
    for (const char* name : {"a.bin", "b.bin", "sub/c.bin"})
        files.insert(name, writeLocal(QStringLiteral("ula1/") + name, 3000));
    DeviceSimFixture::Fault hold;
    hold.command = "createDir";
    hold.hold = true;
    QVERIFY(m_sim.scriptFault(hold));
    QProcess child;
    startUpChild(child, {local("ula1")});
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(), 1, kWaitMs);
    QVERIFY(QFileInfo(m_sim.deviceRoot(0) + "/ula1").isDir());
    killAndReleaseHeld(child);
    if (QTest::currentTestFailed())
        return;

    UpQueue q(m_session);
    restartFinishes(q, 1);
    verifyDeviceTree(files, {}, "ula1");
    QCOMPARE(QDir(m_sim.deviceRoot(0)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"ula1"}));
    QCOMPARE(m_sim.requests("createDir").size(), 0);
}

void TestUpQueue::killedClientResumes()
{
    const int size = 8 * 1024 * 1024;
    const QByteArray data = writeLocal("Resume/r.bin", size);
    QVERIFY(!writeLocal("Resume/s.bin", 4096).isEmpty());
    // Chunks are slow: the client is killed with part of the file on the device.
    QVERIFY(delayChunks(300));
    QProcess child;
    startUpChild(child, {local("Resume")});
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/upload/chunk").size() >= 3, kWaitMs);
    child.kill();   // SIGKILL: nothing is written on the way out
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    RawDb db(m_env->dbPath());
    const QString taskId = db.value("select taskId from qv_upload_sub_file where name = 'r.bin'").toString();
    QVERIFY(!taskId.isEmpty());
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());

    UpQueue q(m_session);
    q.manager->start();
    waitStopped(q);
    QCOMPARE(q.finished.size(), 1);
    QCOMPARE(m_sim.readDeviceFile(0, "Resume/r.bin"), data);
    QCOMPARE(m_sim.readDeviceFile(0, "Resume/s.bin"), TransferEnv::readFile(local("Resume/s.bin")));
    // The top folder was made once, before the kill; the file went on under
    // its task from where the device had it.
    QCOMPARE(m_sim.requests("createDir").size(), 0);
    const QJsonArray chunks = m_sim.requests(QString(), "/netsdk/upload/chunk");
    bool resumed = false;
    for (const QJsonValue& v : chunks) {
        const QUrlQuery query(v.toObject().value("query").toString());
        if (query.queryItemValue("taskId") == taskId) {
            resumed = query.queryItemValue("offset").toLongLong() > 0;
            break;
        }
    }
    QVERIFY(resumed);
}

// A client killed while a big folder's content is half stored (between two
// of its parts, however the threads are scheduled) leaves a folder that the
// next run walks again: every file arrives once, none is missing, and the
// folder is not reported finished before.
void TestUpQueue::folderCutBetweenPartsIsWalkedAgain()
{
    const int count = 700;
    QMap<QString, QByteArray> files;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1/f%2.bin").arg(i % 2 ? "odd" : "even").arg(i);
        files.insert(name, writeLocal("Parts/" + name, 16 + i));
    }
    QProcess child;
    child.setReadChannel(QProcess::StandardOutput);
    startUpChild(child, {local("Parts")}, {QStringLiteral("dieBetweenParts=%1").arg(count)});
    QVERIFY(child.waitForFinished(kWaitMs));
    QVERIFY2(child.exitStatus() == QProcess::CrashExit,
             qPrintable("the content was stored whole before the client was killed: " + child.readAll()));
    RawDb db(m_env->dbPath());
    const int half = db.value("SELECT count(1) FROM qv_upload_sub_file").toInt();
    QVERIFY2(half > 0 && half < count, qPrintable(QString::number(half)));
    QCOMPARE(db.value("SELECT count(1) FROM qv_upload_file").toInt(), 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 0);

    UpQueue q(m_session);
    restartFinishes(q, 1);
    if (QTest::currentTestFailed())
        return;
    verifyDeviceTree(files, {}, "Parts");
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), count);
    QCOMPARE(db.value("SELECT count(1) FROM qv_upload_sub_file").toInt(), 0);
    QCOMPARE(db.value("SELECT count(1) FROM qv_upload_file").toInt(), 0);
    QCOMPARE(db.value("SELECT count(1) FROM qv_finish_file").toInt(), 1);
}

void TestUpQueue::killedInLastChunkAsksFirst_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("heldPath");
    QTest::addColumn<int>("creates");
    QTest::addColumn<int>("finishes");
    // The device put the file in place, the client never saw it: nothing is
    // sent again, and no second copy appears.
    QTest::newRow("device finished, several chunks") << 3 * 1024 * 1024 + 7 << "/netsdk/upload/finish" << 0 << 0;
    QTest::newRow("device finished, one chunk") << 200000 << "/netsdk/upload/finish" << 0 << 0;
    // The device took the last chunk but was never told to finish: the task
    // it still holds is finished, without a byte sent again.
    QTest::newRow("last chunk taken, not finished") << 200000 << "/netsdk/upload/chunk" << 1 << 1;
}

// The client is killed between the device's answer to the end of an upload
// and the database update that would have recorded it; the server holds that
// answer, so the kill lands there every time.
void TestUpQueue::killedInLastChunkAsksFirst()
{
    QFETCH(int, size);
    QFETCH(QString, heldPath);
    QFETCH(int, creates);
    QFETCH(int, finishes);
    const QByteArray data = writeLocal("Whole/w.bin", size);
    QVERIFY(!data.isEmpty());
    DeviceSimFixture::Fault hold;
    hold.path = heldPath;
    hold.hold = true;
    if (heldPath.endsWith("/chunk"))
        hold.count = -1;   // only one chunk: the first held is the last
    QVERIFY(m_sim.scriptFault(hold));

    QProcess child;
    startUpChild(child, {local("Whole/w.bin")});
    // What the client wrote down before the end: the task, and that at most
    // the last chunk was left.
    auto inLastChunk = [&] {
        RawDb db(m_env->dbPath());
        const qint64 left = db.value("select fileSize - fileWriteLen from qv_upload_file").toLongLong();
        return !db.value("select taskId from qv_upload_file").toString().isEmpty() && left <= 1024 * 1024;
    };
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() == 1 && inLastChunk(), kWaitMs);
    killAndReleaseHeld(child);
    if (QTest::currentTestFailed())
        return;

    UpQueue q(m_session);
    restartFinishes(q, 1);
    QCOMPARE(m_sim.readDeviceFile(0, "w.bin"), data);
    QVERIFY(!m_sim.deviceFileExists(0, "w (1).bin"));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/check").size(), 1);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), creates);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/chunk").size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/finish").size(), finishes);
}

void TestUpQueue::killedAfterDeviceFinishedAsksFirst_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("nameTaken");   // the device holds another file of that name
    QTest::addColumn<bool>("waitForIds");  // killed only once the task ids are stored
    // Files of one chunk end before their task ids are written: the rows,
    // stored as running, are asked about all the same.
    QTest::newRow("two small files, killed at once") << 2 << false << false;
    // The device put the file under another name: that name is asked about.
    QTest::newRow("name taken on the device") << 1 << true << true;
}

// The client is killed while the device holds the answer to the end of its
// uploads (each file already in place there); the restart finds them on the
// device and sends nothing again, so no second copy appears.
void TestUpQueue::killedAfterDeviceFinishedAsksFirst()
{
    QFETCH(int, files);
    QFETCH(bool, nameTaken);
    QFETCH(bool, waitForIds);
    QStringList paths;
    QList<QByteArray> contents;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("k%1.bin").arg(i);
        contents.append(writeLocal("Small/" + name, 300 * 1000 + i));
        QVERIFY(!contents.last().isEmpty());
        paths.append(local("Small/" + name));
        if (nameTaken)
            QVERIFY(m_sim.writeDeviceFile(0, name, "an older file of that name"));
    }
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/upload/finish";
    hold.hold = true;
    hold.count = -1;
    QVERIFY(m_sim.scriptFault(hold));

    QProcess child;
    startUpChild(child, paths, {"netState=1"});
    auto idsStored = [&] {
        RawDb db(m_env->dbPath());
        return db.value("select count(1) from qv_upload_file where taskId != '' and remoteName != ''").toInt()
            == files;
    };
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() == files && (!waitForIds || idsStored()), kWaitMs);
    killAndReleaseHeld(child);
    if (QTest::currentTestFailed())
        return;

    UpQueue q(m_session);
    restartFinishes(q, files);
    for (int i = 0; i < files; ++i) {
        const QString placed = nameTaken ? QStringLiteral("k%1 (1).bin").arg(i) : QStringLiteral("k%1.bin").arg(i);
        QCOMPARE(m_sim.readDeviceFile(0, placed), contents.at(i));
        const QString copy = QString::fromLatin1(nameTaken ? "k%1 (2).bin" : "k%1 (1).bin").arg(i);
        QVERIFY2(!m_sim.deviceFileExists(0, copy), qPrintable(copy));
    }
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/check").size(), files);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/chunk").size(), 0);
}

void TestUpQueue::killedAfterDeviceFinishedFindsItByItsTask_data()
{
    QTest::addColumn<QString>("since");   // what became of the file the task made
    QTest::addColumn<QString>("placed");  // where the device holds it then
    // The device answered the create with the name asked; another file took
    // that name before the finish, which placed the upload under another.
    QTest::newRow("the device named it otherwise at its finish") << "taken" << "t (1).bin";
    // The user renamed it on the device, through its command.
    QTest::newRow("renamed on the device") << "renamed" << "kept by me.bin";
    // Renamed or moved in the device's folder by other means (a Samba user):
    // the device follows the file on its disk.
    QTest::newRow("renamed on the device's disk") << "renamed on disk" << "kept by me.bin";
    QTest::newRow("moved on the device's disk") << "moved on disk" << "Archive/kept.bin";
}

// The device holds the upload whole under a name the client never heard of;
// the restart asks by the row's task, the device answers by the file that
// task made, and nothing is sent, so no second copy appears.
void TestUpQueue::killedAfterDeviceFinishedFindsItByItsTask()
{
    QFETCH(QString, since);
    QFETCH(QString, placed);
    const bool takenBeforeFinish = since == "taken";
    const QByteArray data = writeLocal("Twin/t.bin", 300 * 1000);
    QVERIFY(!data.isEmpty());
    const QByteArray other = "another file that took the name";
    DeviceSimFixture::Fault holdCreate;
    holdCreate.path = "/netsdk/upload/create";
    holdCreate.holdName = "create";
    DeviceSimFixture::Fault holdFinish;
    holdFinish.path = "/netsdk/upload/finish";
    holdFinish.holdName = "finish";
    if (takenBeforeFinish)
        QVERIFY(m_sim.scriptFault(holdCreate));
    QVERIFY(m_sim.scriptFault(holdFinish));

    QProcess child;
    startUpChild(child, {local("Twin/t.bin")});
    if (takenBeforeFinish) {
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("create"), 1, kWaitMs);
        QVERIFY(m_sim.writeDeviceFile(0, "t.bin", other));
        QVERIFY(m_sim.releaseHeldReplies("create"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("finish"), 1, kWaitMs);
    killAndReleaseHeld(child);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_sim.readDeviceFile(0, takenBeforeFinish ? placed : "t.bin"), data);
    const QString root = m_sim.deviceRoot(0) + "/";
    if (since == "renamed") {
        const QJsonObject renamed = m_sim.deviceCommand(
            0, "modifyFile2", {{"fileId", double(m_sim.fileId(0, "t.bin"))}, {"newFileName", placed}});
        QCOMPARE(renamed.value("code").toInt(), 1);
    } else if (since.endsWith("on disk")) {
        QVERIFY(QDir().mkpath(QFileInfo(root + placed).absolutePath()));
        QVERIFY(QFile::rename(root + "t.bin", root + placed));
    }

    UpQueue q(m_session);
    restartFinishes(q, 1);
    QCOMPARE(m_sim.readDeviceFile(0, placed), data);
    QStringList expected;
    if (!placed.contains('/'))
        expected << placed;
    if (takenBeforeFinish)
        expected << "t.bin";
    expected.sort();
    QCOMPARE(deviceRootFiles(), expected);
    if (takenBeforeFinish)
        QCOMPARE(m_sim.readDeviceFile(0, "t.bin"), other);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/chunk").size(), 0);
}

void TestUpQueue::killedOnceTheDeviceGaveTheTask_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("nameTaken");   // the device gives the file another name
    QTest::addColumn<bool>("copy");        // the folder holds a copy of the file under another name
    QTest::newRow("another name: the task keeps it") << 300 * 1000 << true << false;
    QTest::newRow("several chunks: resumed from the device's bytes") << 3 * 1024 * 1024 + 5 << false << false;
    // Another file of the same content is another file: the task goes on.
    QTest::newRow("a copy under another name") << 3 * 1024 * 1024 + 5 << false << true;
}

// The client is killed while the device holds the answer to the file's first
// chunk, moments after it gave the task and the name: both were written
// before that chunk went, so the restart resumes the task (under its name,
// from the bytes the device holds) instead of making a second one.
void TestUpQueue::killedOnceTheDeviceGaveTheTask()
{
    QFETCH(int, size);
    QFETCH(bool, nameTaken);
    QFETCH(bool, copy);
    const QByteArray data = writeLocal("Given/g.bin", size);
    QVERIFY(!data.isEmpty());
    if (nameTaken)
        QVERIFY(m_sim.writeDeviceFile(0, "g.bin", "an older file of that name"));
    if (copy)
        QVERIFY(m_sim.writeDeviceFile(0, "holiday copy.bin", data));
    const QString name = nameTaken ? "g (1).bin" : "g.bin";
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/upload/chunk";
    hold.holdName = "chunk";
    QVERIFY(m_sim.scriptFault(hold));

    QProcess child;
    startUpChild(child, {local("Given/g.bin")});
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("chunk"), 1, kWaitMs);
    QString taskId;
    {
        RawDb db(m_env->dbPath());
        taskId = db.value("select taskId from qv_upload_file").toString();
        QCOMPARE(db.value("select remoteName from qv_upload_file").toString(), name);
    }
    QVERIFY(!taskId.isEmpty());
    killAndReleaseHeld(child);
    if (QTest::currentTestFailed())
        return;

    UpQueue q(m_session);
    restartFinishes(q, 1);
    QCOMPARE(m_sim.readDeviceFile(0, name), data);
    QCOMPARE(deviceRootFiles().size(), 1 + (nameTaken ? 1 : 0) + (copy ? 1 : 0));
    if (copy)
        QCOMPARE(m_sim.readDeviceFile(0, "holiday copy.bin"), data);
    const QJsonArray creates = m_sim.requests(QString(), "/netsdk/upload/create");
    QCOMPARE(creates.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(creates.at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("taskId").toString(), taskId);
    const QJsonArray chunks = m_sim.requests(QString(), "/netsdk/upload/chunk");
    if (size <= 1024 * 1024) {
        QCOMPARE(chunks.size(), 0);   // the device held it all
    } else {
        QVERIFY(!chunks.isEmpty());
        const QUrlQuery first(chunks.at(0).toObject().value("query").toString());
        QCOMPARE(first.queryItemValue("taskId"), taskId);
        QCOMPARE(first.queryItemValue("offset").toLongLong(), 1024LL * 1024);
    }
}

void TestUpQueue::killedAmongSmallFiles_data()
{
    QTest::addColumn<bool>("otherLands");   // another client puts a file of that name there meanwhile
    QTest::newRow("the device made a file's task") << false;
    QTest::newRow("another client's file of that name lands meanwhile") << true;
}

// A folder of small files, three at once; the client is killed once the
// device made their tasks and holds its answers, before the tasks' ids could
// be written. The next run finds each task by its file's name, size and
// content and goes on in it: every file under its own name, none twice. Only
// a file another client put there gives an upload another name.
void TestUpQueue::killedAmongSmallFiles()
{
    QFETCH(bool, otherLands);
    QMap<QString, QByteArray> files;
    for (int i = 0; i < 8; ++i)
        files.insert(QStringLiteral("u%1.bin").arg(i), writeLocal(QStringLiteral("Small/u%1.bin").arg(i), 2000 + i));
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/upload/create";
    hold.holdName = "create";
    hold.count = -1;
    QVERIFY(m_sim.scriptFault(hold));
    QProcess child;
    startUpChild(child, {local("Small")}, {"netState=1"});
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("create"), QVUploadManager::kLanUploadsAtOnce, kWaitMs);
    QStringList held;
    for (const QJsonValue& v : m_sim.requests(QString(), "/netsdk/upload/create"))
        held << QJsonDocument::fromJson(v.toObject().value("body").toString().toUtf8()).object().value("fileName").toString();
    QCOMPARE(held.size(), QVUploadManager::kLanUploadsAtOnce);
    killAndReleaseHeld(child);
    if (QTest::currentTestFailed())
        return;
    QMap<QString, QByteArray> expected = files;
    const QString taken = held.first();
    const QString placed = QFileInfo(taken).completeBaseName() + " (1).bin";
    if (otherLands) {
        const QByteArray other = "another client's file of that name";
        QVERIFY(m_sim.writeDeviceFile(0, "Small/" + taken, other));
        expected.insert(placed, expected.take(taken));
        expected.insert(taken, other);
    }

    UpQueue q(m_session);
    restartFinishes(q, 1);
    if (QTest::currentTestFailed())
        return;
    verifyDeviceTree(expected, {}, "Small");
    // Each held file's task went on: no second task was made for it.
    for (const QJsonValue& v : m_sim.requests(QString(), "/netsdk/upload/create")) {
        const QJsonObject body = QJsonDocument::fromJson(v.toObject().value("body").toString().toUtf8()).object();
        const QString name = body.value("fileName").toString();
        QVERIFY2(!held.contains(name) || !body.value("taskId").toString().isEmpty(), qPrintable(name));
    }
}

void TestUpQueue::sameContentUnderAnotherNameIsAnotherFile_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("folder");   // on the device
    QTest::addColumn<bool>("closed");      // the queue closed in its first chunk, else a row stored as running
    // The folder's page lists each file's MD5.
    QTest::newRow("a folder of the disk, stored as running") << false << "Photos" << false;
    // The group's page lists none: the device's check would read the file.
    QTest::newRow("a group's folder, stored as running") << true << ".pubgroups/5" << false;
    QTest::newRow("a folder of the disk, closed in its first chunk") << false << "Photos" << true;
}

// The row's folder on the device holds a copy of the row's file under another
// name. A restart that may find the row on the device never takes that copy
// for it: the row's own upload goes on under its own name (its task resumed
// when it has one) and lands beside the copy, which stays as it was.
void TestUpQueue::sameContentUnderAnotherNameIsAnotherFile()
{
    QFETCH(bool, group);
    QFETCH(QString, folder);
    QFETCH(bool, closed);
    const QByteArray data = writeLocal("Here/dq.bin", closed ? 3 * 1024 * 1024 + 11 : 20000);
    QVERIFY(!data.isEmpty());
    QVERIFY(m_sim.writeDeviceFile(0, folder + "/holiday copy.bin", data));
    ZrFolderInfo dest = deviceFolder(group ? QString() : folder);
    UploadFileInfo r = rowOfLocal("Here/dq.bin", TransferState::Running);
    r.upPath = "/" + folder;
    if (group) {
        r.uploadType = 1;
        r.groupId = 5;
    } else {
        r.dirId = m_sim.fileId(0, folder);
    }
    QString taskId;
    if (closed) {
        DeviceSimFixture::Fault hold;
        hold.path = "/netsdk/upload/chunk";
        hold.holdName = "chunk";
        QVERIFY(m_sim.scriptFault(hold));
        auto first = std::make_unique<UpQueue>(m_session);
        first->manager->addUpFiles(dest, urls({"Here/dq.bin"}), false);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("chunk"), 1, kWaitMs);
        first.reset();   // the tab closes, or the client quits
        QVERIFY(m_sim.clearFaults());
        QVERIFY(m_sim.releaseHeldReplies());
        RawDb db(m_env->dbPath());
        taskId = db.value("select taskId from qv_upload_file").toString();
        QVERIFY(!taskId.isEmpty());
        QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    } else {
        storeRows({r});
    }
    QVERIFY(m_sim.clearRequests());

    UpQueue q(m_session);
    restartFinishes(q, 1, true);
    QCOMPARE(m_sim.readDeviceFile(0, folder + "/dq.bin"), data);
    QCOMPARE(m_sim.readDeviceFile(0, folder + "/holiday copy.bin"), data);
    QCOMPARE(QDir(m_sim.deviceRoot(0) + "/" + folder).entryList(QDir::Files).size(), 2);
    const QJsonArray creates = m_sim.requests(QString(), "/netsdk/upload/create");
    QCOMPARE(creates.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(creates.at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("fileName").toString(), QStringLiteral("dq.bin"));
    QCOMPARE(body.value("taskId").toString(), taskId);
}

void TestUpQueue::sameNameAndSizeIsAnotherFile_data()
{
    QTest::addColumn<QString>("how");      // the interruption
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sameBytes");   // the other file holds the row's bytes
    const int size = 3 * 1024 * 1024 + 5;
    // The device made the task, the client never heard of it; the other file
    // was in the folder from the start.
    QTest::newRow("killed in the task-id window, the other file there") << "window" << "w.bin" << size << false;
    QTest::newRow("the other file landed while the client was away") << "landed" << "l.bin" << size << false;
    QTest::newRow("paused with its task open, the other file landed, started") << "paused" << "p.bin" << size << false;
    // Of a file this large the device keeps no MD5: its name and size are no
    // proof, even with the row's bytes in it.
    QTest::newRow("landed, a file the device keeps no MD5 of") << "landed" << "k.bin" << 17 * 1024 * 1024 << true;
}

// A PC-type device takes a file above the size limit without its MD5. Where
// such a row may be on the device, another file of its name and size in the
// folder never finishes it: the row is asked about with its MD5, computed for
// that, and lands whole under its own name rule beside the other file, which
// stays as it was.
void TestUpQueue::sameNameAndSizeIsAnotherFile()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, sameBytes);
    const qint64 limit = 1024 * 1024;
    m_session.setPCDevice(true);
    QVUploadTask::setMd5SizeLimit(limit);
    const QByteArray data = writeLocal("Same/" + name, size);
    QVERIFY(!data.isEmpty());
    const QByteArray other = sameBytes ? data : TransferEnv::pattern(size, 7777);
    QVERIFY(sameBytes || other != data);
    if (how == "window")
        QVERIFY(m_sim.writeDeviceFile(0, name, other));
    DeviceSimFixture::Fault hold;
    hold.path = how == "window" ? "/netsdk/upload/create" : "/netsdk/upload/chunk";
    hold.holdName = "held";
    QVERIFY(m_sim.scriptFault(hold));

    QString taskId;
    if (how == "paused") {
        UpQueue first(m_session);
        first.manager->addUpFiles(deviceFolder(QString()), urls({"Same/" + name}), false);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("held"), 1, kWaitMs);
        // The start is reported across threads: it may come after the chunk.
        QTRY_VERIFY_WITH_TIMEOUT(!first.started.isEmpty(), kWaitMs);
        first.manager->pauseUpFile(UpQueue::row(first.started));
        waitStopped(first);   // once the row's task has ended
        RawDb db(m_env->dbPath());
        QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    } else {
        QProcess child;
        startUpChild(child, {local("Same/" + name)}, {"pc=1", "md5Limit=" + QString::number(limit)});
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("held"), 1, kWaitMs);
        killAndReleaseHeld(child);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(), 0, kWaitMs);
    {
        RawDb db(m_env->dbPath());
        taskId = db.value("select taskId from qv_upload_file").toString();
        QCOMPARE(db.value("select fileMd5 from qv_upload_file").toString(), QString());
    }
    QCOMPARE(taskId.isEmpty(), how == "window");
    if (how != "window")
        QVERIFY(m_sim.writeDeviceFile(0, name, other));
    QVERIFY(m_sim.clearRequests());

    UpQueue q(m_session);
    restartFinishes(q, 1, true);
    // The other file as it was, and the row's bytes in a file of their own.
    QCOMPARE(m_sim.readDeviceFile(0, name), other);
    const QStringList files = deviceRootFiles();
    QCOMPARE(files.size(), 2);
    const QString placed = files.at(files.at(0) == name ? 1 : 0);
    QCOMPARE(m_sim.readDeviceFile(0, placed), data);
    if (how != "window")
        QCOMPARE(placed, QFileInfo(name).completeBaseName() + " (1).bin");   // its task went on
    // The device was asked with the row's MD5.
    const QJsonArray checks = m_sim.requests(QString(), "/netsdk/upload/check");
    QCOMPARE(checks.size(), 1);
    const QJsonObject asked = QJsonDocument::fromJson(checks.at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(asked.value("fileName").toString(), name);
    QCOMPARE(asked.value("fileMd5").toString(), md5Of(data));
    const QJsonArray creates = m_sim.requests(QString(), "/netsdk/upload/create");
    QCOMPARE(creates.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(creates.at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("taskId").toString(), taskId);
}

void TestUpQueue::restartReadsNoFolder_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("the upload goes on") << "finish";
    QTest::newRow("paused while the device is asked") << "pause";
    QTest::newRow("the queue deleted while the device is asked") << "delete";
}

// Before a row that may be on the device is sent again, the device is asked
// about it; the folder's listing has no part in that, however slow or endless
// the device makes it. A pause while the device is asked sends nothing, and
// deleting the queue then (a tab closing, without its session's close) waits
// neither for the device's answer nor for a command's time-out.
void TestUpQueue::restartReadsNoFolder()
{
    QFETCH(QString, then);
    const int size = 5000;
    const QByteArray data = writeLocal("Look/l.bin", size);
    QVERIFY(!data.isEmpty());
    QJsonArray list;
    for (int i = 0; i < 100; ++i)
        list.append(QJsonObject{{"name", QStringLiteral("x%1.bin").arg(i)}, {"isFile", true}, {"fileLen", size},
                                {"fileMd5", ""}, {"id", i + 1}});
    const QJsonObject page{{"code", 1},
                           {"info", ""},
                           {"data", QJsonObject{{"fileNum", 1000000000}, {"totalPages", 10000000}, {"pageNo", 1},
                                                {"listPath", list}}}};
    DeviceSimFixture::Fault endless;
    endless.command = "getDirPath";
    endless.count = -1;
    endless.hasRaw = true;
    endless.raw = QJsonDocument(page).toJson(QJsonDocument::Compact);
    endless.delayMs = then == "finish" ? 0 : 25000;
    QVERIFY(m_sim.scriptFault(endless));
    if (then != "finish") {
        DeviceSimFixture::Fault hold;
        hold.path = "/netsdk/upload/check";
        hold.holdName = "check";
        QVERIFY(m_sim.scriptFault(hold));
    }
    // A row stored as running, its MD5 known: the device may hold it.
    UploadFileInfo r = rowOfLocal("Look/l.bin", TransferState::Running);
    r.fileMd5 = md5Of(data);
    storeRows({r});

    auto q = std::make_unique<UpQueue>(m_session);
    q->manager->start();
    if (then == "finish") {
        waitStopped(*q);
        QCOMPARE(q->failed.size(), 0);
        QCOMPARE(q->finished.size(), 1);
        QCOMPARE(m_sim.readDeviceFile(0, "l.bin"), data);
        QCOMPARE(m_sim.requests("getDirPath").size(), 0);
        QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/check").size(), 1);
        return;
    }
    // The device is being asked (by its folder's listing, or its check).
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_sim.requests("getDirPath").isEmpty() || !m_sim.requests(QString(), "/netsdk/upload/check").isEmpty(),
        kWaitMs);
    if (then == "pause") {
        q->manager->allPause();
        QTRY_COMPARE_WITH_TIMEOUT(q->paused.size(), 1, kWaitMs);
        waitStopped(*q);
    } else {
        QElapsedTimer deletion;
        deletion.start();
        q.reset();
        // Far inside the 15 s a device command may take before it is given up.
        QVERIFY2(deletion.elapsed() < 5000, qPrintable(QString::number(deletion.elapsed())));
        RawDb db(m_env->dbPath());
        QCOMPARE(db.value("select fileState from qv_upload_file").toInt(), int(TransferState::Paused));
    }
    QCOMPARE(m_sim.requests("getDirPath").size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 0);
}

// The data folder fills up: the queue stops at the first write the file
// refuses, says so naming the folder, and sends nothing; once there is room
// again, a start goes on from what the database holds, each file landing once.
void TestUpQueue::fullDataFolderStopsTheQueue()
{
    QList<UploadFileInfo> rows;
    QList<QByteArray> contents;
    for (const QString& name : {QStringLiteral("a.bin"), QStringLiteral("b.bin")}) {
        contents.append(writeLocal("full/" + name, 5000 + rows.size()));
        rows.append(rowOfLocal("full/" + name, TransferState::Waiting));
    }
    storeRows(rows);

    UpQueue q(m_session);
    {
        FullDisk full;
        q.manager->start();
        waitStopped(q);
    }
    QVERIFY(!q.manager->isRun());
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_env->dbPath()).absolutePath());
    QVERIFY(!m_session.toasts().isEmpty());
    QVERIFY2(m_session.toasts().last().contains(folder), qPrintable(m_session.toasts().last()));
    QCOMPARE(q.finished.size(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/upload/create").size(), 0);
    {
        RawDb db(m_env->dbPath());
        QCOMPARE(db.value("select count(1) from qv_upload_file where fileState = 2").toInt(), 2);
    }

    const int stops = q.stopped.size();
    q.manager->start();
    waitStopped(q, stops + 1);
    QCOMPARE(q.failed.size(), 0);
    QCOMPARE(q.finished.size(), 2);
    QCOMPARE(m_sim.readDeviceFile(0, "a.bin"), contents.at(0));
    QCOMPARE(m_sim.readDeviceFile(0, "b.bin"), contents.at(1));
    QVERIFY(!m_sim.deviceFileExists(0, "a (1).bin"));
    QVERIFY(!m_sim.deviceFileExists(0, "b (1).bin"));
    RawDb db(m_env->dbPath());
    QCOMPARE(db.count("qv_upload_file"), 0);
}

// A task's report that reaches the queue after it released its database (the
// reports of the tasks it tears down) is dropped, not run against it.
void TestUpQueue::reportQueuedAtTeardownIsDropped()
{
    UploadFileInfo row;
    row.fId = 1;
    row.isSubItem = true;
    row.fileMd5 = "0123456789abcdef0123456789abcdef";
    auto* queue = new QVUploadManager(nullptr);
    QVERIFY(queue->init(&m_session));
    ReportOnRelease reporter(queue, row);
    reporter.moveToThread(queue->thread());
    handoff::blockingCall(queue, [&] { queue->installEventFilter(&reporter); });
    delete queue;
    QVERIFY(reporter.posted);
}

QTEST_GUILESS_MAIN(TestUpQueue)
#include "tst_upqueue.moc"
