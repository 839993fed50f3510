// The download task against the test device server: retries by failure code,
// files made without a transfer, resuming a partial temporary file only from
// the remote version it came from, the MD5 check of a finished file, the size
// of a finished file, the free local name, a file placed by an earlier run, a
// full disk, stopping while a retry waits or while the library's failure is on
// its way, a start the library refuses, and links, FIFOs and folders put
// where the task keeps its own files.

#include "devicesimfixture.h"
#include "keptdigest.h"
#include "plantedfifo.h"
#include "queuesession.h"
#include "recorder.h"
#include "smalldisk.h"
#include "transferenv.h"

#include "manager/downloadfailure.h"
#include "manager/downloadfile.h"
#include "manager/failurereason.h"
#include "manager/qvdowntask.h"
#include "types/transferstate.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QThread>

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;
constexpr uid_t kNobody = 65534;
// Past the test server's MD5 bound: the device names its version by size and time.
constexpr int kLargeSize = 17 * 1024 * 1024 + 5;

// A disk that takes this many bytes more, then is full.
std::atomic<long> g_diskRoom{0};
long writeUntilFull(int fd, const void* data, unsigned long size)
{
    const long room = g_diskRoom.load();
    if (room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const long n = ::write(fd, data, qMin<unsigned long>(size, static_cast<unsigned long>(room)));
    if (n > 0)
        g_diskRoom -= n;
    return n;
}

// The folder the first block written removes (then empty), as another
// program removing the client's temporary folder at that moment would.
QMutex g_removeOnWriteMutex;
QString g_removeOnWrite;
long writeRemovingFolder(int fd, const void* data, unsigned long size)
{
    QMutexLocker lock(&g_removeOnWriteMutex);
    if (!g_removeOnWrite.isEmpty()) {
        QDir(g_removeOnWrite).removeRecursively();
        g_removeOnWrite.clear();
    }
    return ::write(fd, data, size);
}

void removeOnFirstWrite(const QString& folder)
{
    QMutexLocker lock(&g_removeOnWriteMutex);
    g_removeOnWrite = folder;
}

bool removedOnWrite()
{
    QMutexLocker lock(&g_removeOnWriteMutex);
    return g_removeOnWrite.isEmpty();
}

// The task leaves its temporary name only as a second name of the file it
// placed (the queue lets it go with the row), never as bytes of their own.
bool noTempBesides(const QString& temp, const QString& placed)
{
    struct stat t {};
    struct stat p {};
    if (::lstat(QFile::encodeName(temp).constData(), &t) != 0)
        return errno == ENOENT;
    return ::lstat(QFile::encodeName(placed).constData(), &p) == 0 && t.st_dev == p.st_dev && t.st_ino == p.st_ino;
}

QString md5Of(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// The threads of this process (the library runs each transfer on a thread of
// its own, which ends once its final status was given).
QSet<QString> processThreads()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

// Each transfer ends its library thread (set before any library is made):
// the stop tests hold the task until the threads its start made have ended.
const bool kThreadPerTransfer = qputenv("ZR_NETSDK_IDLE_MS", "0");

// The session of these tests. afterStart, when set, runs on the task's thread
// right after a transfer began, which is held there until the threads the
// start made have ended: the library has given its final status by then while
// the task has not seen it yet.
class TaskSession : public QueueSession {
public:
    bool device_online(const NetworkShare& share, const device_access_func& access) override
    {
        const QSet<QString> before = processThreads();
        const bool ok = QueueSession::device_online(share, access);
        if (!afterStart)
            return ok;
        afterStart();
        const QSet<QString> started = processThreads() - before;
        QElapsedTimer waited;
        waited.start();
        while (processThreads().intersects(started) && waited.elapsed() < kWaitMs)
            QThread::yieldCurrentThread();
        return ok;
    }
    std::function<void()> afterStart;
};

// The end reports of one task, collected on the test thread.
struct TaskEnds {
    explicit TaskEnds(QVDownTask* t)
        : finish(t, &QVDownTask::rDownFinish)
        , pause(t, &QVDownTask::rDownPause)
        , error(t, &QVDownTask::rDownError)
        , progress(t, &QVDownTask::rDownProgress)
    {
    }
    int total() const { return finish.size() + pause.size() + error.size(); }
    DownFileInfo lastRow() const
    {
        const Recorder* r = !finish.isEmpty() ? &finish : !pause.isEmpty() ? &pause : &error;
        return r->last().value(0).value<DownFileInfo>();
    }
    Recorder finish;
    Recorder pause;
    Recorder error;
    Recorder progress;
};

// The lines the log is given while it lives, from any thread.
class LogLines {
public:
    LogLines()
    {
        s_lines = this;
        m_previous = qInstallMessageHandler(&LogLines::take);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    int count(const QString& part) const
    {
        QMutexLocker lock(&m_mutex);
        int n = 0;
        for (const QString& line : m_lines)
            n += line.contains(part) ? 1 : 0;
        return n;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogLines* lines = s_lines;
        if (!lines)
            return;
        {
            QMutexLocker lock(&lines->m_mutex);
            lines->m_lines.append(message);
        }
        lines->m_previous(type, context, message);
    }
    static inline LogLines* s_lines = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// How a task's run ended: its one end report.
struct Ended {
    int finished = 0;
    int failed = 0;
    DownFileInfo row;
};

} // namespace

class TestDownTask : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void retryRule_data();
    void retryRule();
    void madeWithoutTransfer_data();
    void madeWithoutTransfer();
    void resumesPartialFile_data();
    void resumesPartialFile();
    void changedRemoteFileStartsOver_data();
    void changedRemoteFileStartsOver();
    void damagedFileFailsItsCheck();
    void keptBytesContinueOnlyAsWritten_data();
    void keptBytesContinueOnlyAsWritten();
    void answerShorterThanTheFileFails_data();
    void answerShorterThanTheFileFails();
    void fileRewrittenWithoutMd5IsTakenWhole();
    void placedFileIsNotFetchedAgain_data();
    void placedFileIsNotFetchedAgain();
    void fullDiskFailsOnceAndLeavesNoFile_data();
    void fullDiskFailsOnceAndLeavesNoFile();
    void unwritableFolderFailsOnce_data();
    void unwritableFolderFailsOnce();
    void refusedTempFolderFailsWithWords();
    void removedTempFolderIsTheOneNamed();
    void takenNameIsNumbered_data();
    void takenNameIsNumbered();
    void stopWhileRetryWaitsRemovesTemporaryFile();
    void stopCrossingFailureEndsTask_data();
    void stopCrossingFailureEndsTask();
    void refusedStartTakesTheRetryRule();
    void plantedEntriesAreNotFollowed_data();
    void plantedEntriesAreNotFollowed();
    void onlyTheFileWrittenIsPlaced_data();
    void onlyTheFileWrittenIsPlaced();
    void keptBytesNeverWaitOnAFifo_data();
    void keptBytesNeverWaitOnAFifo();
    void killLeftoversGoWithTheTemporaryFile();
    void halfWrittenSidesGoWithTheNextAttempt_data();
    void halfWrittenSidesGoWithTheNextAttempt();
    void changeLoggedOnlyWhenThereWasOne_data();
    void changeLoggedOnlyWhenThereWasOne();

private:
    DownFileInfo rowFor(const QString& relPath, const QString& name = QString());
    // Runs row on a task of its own until the task's end report.
    Ended runToEnd(DownFileInfo row, const QString& folderName = QString());
    // Runs row until the device cuts its answer after cut bytes, then stops
    // its task while the retry waits, as a kill leaves it; the paused row.
    DownFileInfo pauseAfterCut(DownFileInfo row, int cut);
    QString saveDir() const { return m_env->downloads() + "/task"; }

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    TaskSession m_session;
    QByteArray m_content;
    int m_nextFId = 100;
};

void TestDownTask::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    m_content = TransferEnv::pattern(700 * 1024);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/report.pdf", m_content));
}

void TestDownTask::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    QDir(saveDir()).removeRecursively();
    QFile::remove(saveDir());   // a file left in the folder's place
}

void TestDownTask::cleanup()
{
    m_session.afterStart = nullptr;
    QVTransferTask::setRetryDelayMs(20);
    DownloadFile::setCopySeam(DownloadFile::CopySeam());
}

DownFileInfo TestDownTask::rowFor(const QString& relPath, const QString& name)
{
    DownFileInfo row;
    row.fId = ++m_nextFId;
    row.fileId = m_sim.fileId(0, relPath);
    row.fileName = name.isEmpty() ? QFileInfo(relPath).fileName() : name;
    row.fileSize = m_sim.readDeviceFile(0, relPath).size();
    row.accessId = m_sim.accessId();
    row.deviceId = m_sim.deviceId(0);
    row.ower = m_sim.accessId();
    row.savePath = saveDir();
    row.fileState = TransferState::Running;
    return row;
}

Ended TestDownTask::runToEnd(DownFileInfo row, const QString& folderName)
{
    QVDownTask task;
    task.initDelegate(&m_session);
    task.setFolderName(folderName);
    TaskEnds ends(&task);
    task.startTask(row);
    Ended ended;
    [&] { QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs); }();
    if (ends.total() == 1) {
        ended.finished = ends.finish.size();
        ended.failed = ends.error.size();
        ended.row = ends.lastRow();
    }
    return ended;
}

DownFileInfo TestDownTask::pauseAfterCut(DownFileInfo row, int cut)
{
    QVTransferTask::setRetryDelayMs(600000);
    DeviceSimFixture::Fault fault;
    fault.path = "/netsdk/file";
    fault.cutAfterBytes = cut;
    [&] { QVERIFY(m_sim.scriptFault(fault)); }();
    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    task.startTask(row);
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(task.waitingForRetry(), kWaitMs);
        task.stopTask(false);
        QTRY_COMPARE_WITH_TIMEOUT(ends.pause.size(), 1, kWaitMs);
    }();
    return ends.pause.isEmpty() ? DownFileInfo() : ends.lastRow();
}

void TestDownTask::retryRule_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("expectedState");
    QTest::addColumn<QString>("expectedMsg");
    QTest::addColumn<int>("expectedRequests");
    QTest::newRow("500 six times, then the file") << 500 << 6 << int(TransferState::Finished) << "" << 7;
    QTest::newRow("500 a seventh time is final")
        << 500 << 7 << int(TransferState::Failed)
        << "The device refused the download (code 500). Try again later." << 7;
    QTest::newRow("404 fails at once: the file is gone")
        << 404 << 1 << int(TransferState::Failed)
        << "The file is no longer on the device. Refresh the folder to see what it holds now." << 1;
    QTest::newRow("dropped once, then the file") << -1 << 1 << int(TransferState::Finished) << "" << 2;
}

void TestDownTask::retryRule()
{
    QFETCH(int, code);
    QFETCH(int, failures);
    QFETCH(int, expectedState);
    QFETCH(QString, expectedMsg);
    QFETCH(int, expectedRequests);

    DeviceSimFixture::Fault fault;
    fault.path = "/netsdk/file";
    fault.count = failures;
    if (code == -1) {
        fault.cutAfterBytes = 64 * 1024; // the connection drops in the middle of the file
    } else {
        fault.hasCode = true;
        fault.code = code;
    }
    QVERIFY(m_sim.scriptFault(fault));

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    DownFileInfo row = rowFor("docs/report.pdf");
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    const DownFileInfo done = ends.lastRow();
    QCOMPARE(done.fileState, expectedState);
    QCOMPARE(FailureReason::shown(done.msg), expectedMsg);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), expectedRequests);
    if (expectedState == TransferState::Finished) {
        QCOMPARE(done.savePath, saveDir() + "/report.pdf");
        QCOMPARE(TransferEnv::readFile(done.savePath), m_content);
    } else {
        QVERIFY(!QFile::exists(saveDir() + "/report.pdf"));
    }
    QCOMPARE(ends.total(), 1);
}

void TestDownTask::madeWithoutTransfer_data()
{
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("pNamePath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file of size 0") << false << "" << "/empty.txt";
    QTest::newRow("empty folder of a tree") << true << "/inner/empty" << "/Tree/inner/empty";
    QTest::newRow("empty chosen folder") << true << "" << "/Tree";
}

void TestDownTask::madeWithoutTransfer()
{
    QFETCH(bool, isFolder);
    QFETCH(QString, pNamePath);
    QFETCH(QString, expected);
    DownFileInfo row;
    row.fId = ++m_nextFId;
    row.fileName = isFolder ? QStringLiteral("empty") : QStringLiteral("empty.txt");
    row.isFolder = isFolder;
    row.isSubItem = isFolder;
    row.pNamePath = pNamePath;
    row.savePath = saveDir();
    row.accessId = m_sim.accessId();
    row.deviceId = m_sim.deviceId(0);

    QVDownTask task;
    task.initDelegate(&m_session);
    task.setFolderName(QStringLiteral("Tree"));
    TaskEnds ends(&task);
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.finish.size(), 1);
    const DownFileInfo done = ends.lastRow();
    QCOMPARE(done.fileState, int(TransferState::Finished));
    QCOMPARE(done.savePath, saveDir() + expected);
    if (isFolder) {
        QVERIFY(QFileInfo(done.savePath).isDir());
    } else {
        QVERIFY(QFileInfo(done.savePath).isFile());
        QCOMPARE(QFileInfo(done.savePath).size(), qint64(0));
    }
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);
}

void TestDownTask::resumesPartialFile_data()
{
    QTest::addColumn<int>("have");
    QTest::addColumn<bool>("withVersion");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("small");   // bytes of a small file fetched instead, 0: the 700 KiB report
    QTest::newRow("a third already there") << 233 * 1024 << true << QString("bytes=%1-").arg(233 * 1024) << 0;
    QTest::newRow("a third there, its version unknown") << 233 * 1024 << false << QString() << 0;
    QTest::newRow("all of it there") << 700 * 1024 << true << QString("bytes=%1-").arg(700 * 1024) << 0;
    QTest::newRow("nothing there") << 0 << true << QString() << 0;
    // A version kept beside no file, and a file that comes whole in one piece:
    // nothing partial ever names the version, and the stale one must still go.
    QTest::newRow("nothing there, the file in one piece") << 0 << true << QString() << 4096;
    QTest::newRow("a stale file longer than the file") << 800 * 1024 << true << QString() << 0;
}

void TestDownTask::resumesPartialFile()
{
    QFETCH(int, have);
    QFETCH(bool, withVersion);
    QFETCH(QString, range);
    QFETCH(int, small);
    const QByteArray content = small > 0 ? TransferEnv::pattern(small, 3) : m_content;
    if (small > 0)
        QVERIFY(m_sim.writeDeviceFile(0, "docs/small.bin", content));
    DownFileInfo row = rowFor(small > 0 ? "docs/small.bin" : "docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    if (have > 0) {
        QFile part(temp);
        QVERIFY(part.open(QIODevice::WriteOnly));
        QByteArray data = content.left(have);
        if (have > content.size())
            data += QByteArray(have - content.size(), 'z');
        part.write(data);
    }
    if (withVersion)
        DownloadFile::keepValidator(temp, "md5:" + md5Of(content));

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.finish.size(), 1);
    QCOMPARE(TransferEnv::readFile(ends.lastRow().savePath), content);
    QVERIFY(noTempBesides(temp, ends.lastRow().savePath));
    QVERIFY(!QFile::exists(DownloadFile::validatorPath(temp)));
    const QJsonArray files = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.at(0).toObject().value("headers").toObject().value("Range").toString(), range);
    // Progress counts what the file holds, resumed bytes included.
    ends.progress.settle();
    QVERIFY(!ends.progress.isEmpty());
    QCOMPARE(ends.progress.last().value(0).value<DownFileInfo>().fileWriteLen, qint64(content.size()));
}

void TestDownTask::changedRemoteFileStartsOver_data()
{
    QTest::addColumn<QString>("rel");
    QTest::addColumn<int>("size");
    QTest::newRow("a file the device keeps an MD5 of") << "docs/changing.bin" << 700 * 1024;
    // Past the test server's MD5 bound: its size and time name the version.
    QTest::newRow("a file named by size and time") << "docs/changing-large.bin" << 17 * 1024 * 1024 + 5;
}

// The device file is rewritten (same id, same size) between a pause and the
// next start: the bytes kept from the old version must not meet the new ones.
void TestDownTask::changedRemoteFileStartsOver()
{
    QFETCH(QString, rel);
    QFETCH(int, size);
    const QByteArray before = TransferEnv::pattern(size, 1);
    const QByteArray after = TransferEnv::pattern(size, 2);
    QVERIFY(m_sim.writeDeviceFile(0, rel, before));
    const int cut = size / 3;
    DownFileInfo row = rowFor(rel);
    QString temp;
    row.getTempSavePath(temp);
    pauseAfterCut(row, cut);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFileInfo(temp).size(), qint64(cut));

    const QString devicePath = m_sim.deviceRoot(0) + "/" + rel;
    const QDateTime written = QFileInfo(devicePath).lastModified();
    QVERIFY(m_sim.writeDeviceFile(0, rel, after));
    QFile rewritten(devicePath);
    QVERIFY(rewritten.open(QIODevice::ReadWrite));
    QVERIFY(rewritten.setFileTime(written.addSecs(3600), QFileDevice::FileModificationTime));
    rewritten.close();
    QVERIFY(m_sim.clearRequests());
    QVTransferTask::setRetryDelayMs(20);

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.finish.size(), 1);
    QVERIFY(TransferEnv::readFile(ends.lastRow().savePath) == after);
    // It asked to continue the old version and got the new one whole.
    const QJsonArray files = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(files.size(), 1);
    const QJsonObject headers = files.at(0).toObject().value("headers").toObject();
    QCOMPARE(headers.value("Range").toString(), QStringLiteral("bytes=%1-").arg(cut));
    QVERIFY(!headers.value("If-Range").toString().isEmpty());
    QVERIFY(noTempBesides(temp, ends.lastRow().savePath));
    QVERIFY(!QFile::exists(DownloadFile::validatorPath(temp)));
}

// Bytes kept for the right version but damaged on this computer: the MD5 the
// device names catches them, and the file is fetched again whole.
void TestDownTask::damagedFileFailsItsCheck()
{
    DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    QFile part(temp);
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(100 * 1024, 'x'));
    part.close();
    DownloadFile::keepValidator(temp, "md5:" + md5Of(m_content));

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.finish.size(), 1);
    QCOMPARE(TransferEnv::readFile(ends.lastRow().savePath), m_content);
    QCOMPARE(ends.lastRow().fileMd5, md5Of(m_content));
    const QJsonArray files = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toObject().value("headers").toObject().value("Range").toString(),
             QStringLiteral("bytes=%1-").arg(100 * 1024));
    QCOMPARE(files.at(1).toObject().value("headers").toObject().value("Range").toString(), QString());
}

void TestDownTask::keptBytesContinueOnlyAsWritten_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("continued");
    QTest::newRow("unchanged: continued") << "none" << "as written" << true;
    QTest::newRow("changed inside the kept part: fetched again") << "inside" << "as written" << false;
    QTest::newRow("changed at its first byte: fetched again") << "first" << "as written" << false;
    // Bytes past what the client wrote (or wrote after its last digest) are
    // dropped, the kept part continued.
    QTest::newRow("bytes added past the kept part: continued after it") << "after" << "as written" << true;
    // The digest beside them is what changed: none of these lets bytes be
    // continued unchecked.
    QTest::newRow("digest forged: fetched again") << "none" << "forged" << false;
    QTest::newRow("digest cut short: fetched again") << "none" << "truncated" << false;
    QTest::newRow("digest record too long: fetched again") << "none" << "oversized" << false;
    QTest::newRow("count past the file's end: fetched again") << "none" << "count past end" << false;
    QTest::newRow("no digest: fetched again") << "none" << "missing" << false;
    // An older version kept the MD5 of the bytes: it checks nothing now.
    QTest::newRow("an older version's MD5 of the same bytes: fetched again") << "none" << "older md5" << false;
}

// A file the device names by size and time only (past the test server's MD5
// bound) is cut part-way and its task stopped while it waits to try again, as
// a kill leaves it. Its kept bytes, or the digest kept beside them, are then
// changed (or not) on this computer: the bytes are continued only while they
// are what the client wrote, by its own digest of them, and the file placed
// is the device's, byte-exact.
void TestDownTask::keptBytesContinueOnlyAsWritten()
{
    QFETCH(QString, change);
    QFETCH(QString, record);
    QFETCH(bool, continued);
    const QByteArray content = TransferEnv::pattern(kLargeSize, 9);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/kept-large.bin", content));
    const int cut = 5 * 1024 * 1024 + 17;
    DownFileInfo row = rowFor("docs/kept-large.bin");
    QString temp;
    row.getTempSavePath(temp);
    const DownFileInfo paused = pauseAfterCut(row, cut);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFileInfo(temp).size(), qint64(cut));
    QVERIFY(DownloadFile::readValidator(temp).startsWith("v:"));
    // Beside the bytes, their count and the client's digest of them, which
    // an independent reckoning of the same bytes agrees with.
    const QString digestFile = temp + ".k";
    const QByteArray written = TransferEnv::readFile(digestFile);
    QCOMPARE(written, QByteArray::number(cut) + ' ' + keptDigestOf(temp, cut).toLatin1());

    QFile kept(temp);
    QVERIFY(kept.open(QIODevice::ReadWrite));
    if (change == "inside" || change == "first") {
        QVERIFY(kept.seek(change == "first" ? 0 : cut / 2));
        QVERIFY(kept.write("changed") == 7);
    } else if (change == "after") {
        QVERIFY(kept.seek(cut));
        QVERIFY(kept.write(QByteArray(4096, 'z')) == 4096);
    }
    kept.close();
    const QByteArray count = QByteArray::number(cut) + ' ';
    QMap<QString, QByteArray> records;
    records.insert("forged", count + "xxh128:" + QByteArray(32, 'a'));
    records.insert("truncated", written.left(written.size() - 9));
    records.insert("oversized", written + QByteArray(200, 'b'));
    records.insert("count past end", QByteArray::number(cut + 4096) + written.mid(count.size() - 1));
    records.insert("older md5", count + md5Of(content.left(cut)).toLatin1());
    if (record == "missing")
        QVERIFY(QFile::remove(digestFile));
    else if (records.contains(record))
        QVERIFY(TransferEnv::writeFile(digestFile, records.value(record)));
    QVERIFY(m_sim.clearRequests());
    QVTransferTask::setRetryDelayMs(20);

    const Ended ended = runToEnd(row);
    QCOMPARE(ended.finished, 1);
    QVERIFY(TransferEnv::readFile(ended.row.savePath) == content);
    // The bytes asked for: after the kept part, or the whole file again.
    const QJsonArray files = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.at(0).toObject().value("headers").toObject().value("Range").toString(),
             continued ? QStringLiteral("bytes=%1-").arg(cut) : QString());
    QVERIFY(noTempBesides(temp, ended.row.savePath));
    QVERIFY(!QFile::exists(DownloadFile::validatorPath(temp)));
    QVERIFY(!QFile::exists(temp + ".k"));
    // The paused row held what its file kept, not its first report's count.
    QCOMPARE(paused.fileWriteLen, qint64(cut));
}

void TestDownTask::answerShorterThanTheFileFails_data()
{
    QTest::addColumn<int>("shortAnswers");
    QTest::addColumn<int>("expectedState");
    QTest::addColumn<int>("expectedRequests");
    QTest::newRow("short every time: failed after the retries") << -1 << int(TransferState::Failed) << 7;
    QTest::newRow("short once, then the whole file") << 1 << int(TransferState::Finished) << 2;
}

// A file the device keeps no MD5 for, answered with 200 and a body of 1000
// bytes whose Content-Length says just that: whole by the answer's count, a
// fraction of the file the device listed.
void TestDownTask::answerShorterThanTheFileFails()
{
    QFETCH(int, shortAnswers);
    QFETCH(int, expectedState);
    QFETCH(int, expectedRequests);
    const QByteArray content = TransferEnv::pattern(kLargeSize, 4);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/big.bin", content));
    DeviceSimFixture::Fault fault;
    fault.path = "/netsdk/file";
    fault.count = shortAnswers;
    fault.range = "short200";
    QVERIFY(m_sim.scriptFault(fault));

    const DownFileInfo row = rowFor("docs/big.bin");
    QString temp;
    row.getTempSavePath(temp);
    const DownFileInfo done = runToEnd(row).row;
    QCOMPARE(done.fileState, expectedState);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), expectedRequests);
    if (expectedState == TransferState::Finished) {
        QCOMPARE(done.savePath, saveDir() + "/big.bin");
        QCOMPARE(done.fileSize, qint64(kLargeSize));
        QVERIFY(TransferEnv::readFile(done.savePath) == content);
    } else {
        QCOMPARE(done.msg, DownloadFailure::incomplete(1000, kLargeSize));
        // Nothing under a name of the user's, and nothing kept to continue.
        QCOMPARE(QDir(saveDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFile::exists(temp));
    }
}

// Listed with an MD5, rewritten on the device before its download into a
// version the device keeps no MD5 for: the old MD5 does not apply to it.
void TestDownTask::fileRewrittenWithoutMd5IsTakenWhole()
{
    const QByteArray before = TransferEnv::pattern(300 * 1024, 5);
    const QByteArray after = TransferEnv::pattern(kLargeSize, 6);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/grows.bin", before));
    DownFileInfo row = rowFor("docs/grows.bin");
    row.fileMd5 = md5Of(before);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/grows.bin", after));

    const Ended ended = runToEnd(row);
    QCOMPARE(ended.finished, 1);
    const DownFileInfo done = ended.row;
    QVERIFY(TransferEnv::readFile(done.savePath) == after);
    QCOMPARE(done.fileSize, qint64(kLargeSize));
    QCOMPARE(done.fileMd5, QString());
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1);
}

void TestDownTask::placedFileIsNotFetchedAgain_data()
{
    QTest::addColumn<bool>("subRow");
    QTest::addColumn<bool>("changedSince");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("noAttributes");
    QTest::addColumn<bool>("heldLong");
    QTest::newRow("a file") << false << false << false << false << false;
    QTest::newRow("a file of a folder") << true << false << false << false << false;
    QTest::newRow("the placed file changed since: fetched anew") << false << true << false << false << false;
    // A folder on another disk takes a copy, placed under a note.
    QTest::newRow("a file copied to another disk") << false << false << true << false << false;
    QTest::newRow("a copied file changed since: fetched anew") << false << true << true << false << false;
    // A file system without extended attributes: a second name under a note.
    QTest::newRow("no extended attributes") << true << false << false << true << false;
    QTest::newRow("no extended attributes, changed since: fetched anew") << false << true << false << true << false;
    // Held whole since long before it was placed (its last write is no sign
    // of a change after the placing).
    QTest::newRow("held long before it was placed") << false << false << false << false << true;
    QTest::newRow("held long, no extended attributes") << false << false << false << true << true;
}

// The run that placed the file ended before its row was let go (killed): the
// next run's task for the same row finds the file it placed.
void TestDownTask::placedFileIsNotFetchedAgain()
{
    QFETCH(bool, subRow);
    QFETCH(bool, changedSince);
    QFETCH(bool, copied);
    QFETCH(bool, noAttributes);
    QFETCH(bool, heldLong);
    DownFileInfo row = rowFor("docs/report.pdf");
    row.createTime = 1700000000123;
    if (heldLong) {
        QString temp;
        row.getTempSavePath(temp);
        QFile whole(temp);
        QVERIFY(whole.open(QIODevice::WriteOnly) && whole.write(m_content) == m_content.size());
        whole.close();
        DownloadFile::keepValidator(temp, "md5:" + md5Of(m_content));
        const qint64 written = QFileInfo(temp).metadataChangeTime().toMSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > written + DownloadFile::kPlacingMs + 50,
                                 kWaitMs);
    }
    DownloadFile::CopySeam seam;
    seam.alwaysCopy = copied;
    seam.noAttributes = noAttributes;
    DownloadFile::setCopySeam(seam);
    row.isSubItem = subRow;
    row.pNamePath = subRow ? QStringLiteral("/inner") : QString();
    const QString folder = subRow ? saveDir() + "/Tree/inner" : saveDir();
    const QString placed = folder + "/report.pdf";
    const Ended first = runToEnd(row, QStringLiteral("Tree"));
    // The disk stays as it is; only the copy is not made again.
    seam.alwaysCopy = false;
    DownloadFile::setCopySeam(seam);
    QCOMPARE(first.finished, 1);
    QCOMPARE(first.row.savePath, placed);
    if (changedSince) {
        QFile edited(placed);
        QVERIFY(edited.open(QIODevice::Append));
        edited.write("edited");
    }

    const Ended again = runToEnd(row, QStringLiteral("Tree"));
    QCOMPARE(again.finished, 1);
    const DownFileInfo done = again.row;
    QCOMPARE(done.fileState, int(TransferState::Finished));
    if (changedSince) {
        QCOMPARE(done.savePath, folder + "/report(1).pdf");
        QCOMPARE(TransferEnv::readFile(placed), m_content + "edited");
        QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 2);
    } else {
        QCOMPARE(done.savePath, placed);
        QCOMPARE(done.fileSize, qint64(m_content.size()));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
        QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1);
    }
    QCOMPARE(TransferEnv::readFile(done.savePath), m_content);
}

void TestDownTask::fullDiskFailsOnceAndLeavesNoFile_data()
{
    QTest::addColumn<QString>("full");
    // The download folder on a disk of its own: the file is copied there.
    QTest::newRow("the download folder's disk") << "copy";
    // The same on a real small disk where this process may mount one, else
    // through the write seam like the row above.
    QTest::newRow("the download folder on a small disk") << "small disk";
    QTest::newRow("the temporary folder's disk") << "temporary";
}

// The disk fills up: the row fails at once (another attempt would fill it
// again), says so and how much is needed, and no file, partial or empty,
// carries the file's name or a numbered one.
void TestDownTask::fullDiskFailsOnceAndLeavesNoFile()
{
    QFETCH(QString, full);
    const QByteArray content = TransferEnv::pattern(3 * 1024 * 1024 + 11, 7);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/big30.bin", content));
    DownFileInfo row = rowFor("docs/big30.bin");
    QString temp;
    row.getTempSavePath(temp);
    SmallDisk disk(full == "temporary" ? m_env->temp() : m_env->root() + "/small", 2);
    if (full == "temporary" && !disk.mounted()) {
        // The temporary file is only ever the client's own (a link to a full
        // device in its place is not followed): a full disk needs a mount.
        QSKIP("No small disk could be mounted for the temporary folder here.");
    }
    if (full == "small disk" && disk.mounted()) {
        row.savePath = disk.path();
    } else if (full != "temporary") {
        if (full == "small disk")
            qInfo("No small disk could be mounted here: the write seam stands in for it.");
        g_diskRoom = 1024 * 1024;
        DownloadFile::CopySeam seam;
        seam.alwaysCopy = true;
        seam.write = &writeUntilFull;
        DownloadFile::setCopySeam(seam);
    }

    const Ended ended = runToEnd(row);
    QCOMPARE(ended.failed, 1);
    QCOMPARE(ended.row.fileState, int(TransferState::Failed));
    // What is still needed: the temporary file keeps what its disk took.
    const qint64 held = full == "temporary" ? QFileInfo(temp).size() : 0;
    QCOMPARE(ended.row.msg, DownloadFailure::diskFull("big30.bin", content.size() - held));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1);
    QCOMPARE(QDir(row.savePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    if (full == "temporary")
        return;

    // Space again: the whole file kept in the temporary folder is placed
    // without being fetched again.
    DownloadFile::setCopySeam(DownloadFile::CopySeam());
    if (disk.mounted())
        QVERIFY(disk.grow(8));
    QVERIFY(m_sim.clearRequests());
    QCOMPARE(runToEnd(row).finished, 1);
    QVERIFY(TransferEnv::readFile(row.savePath + "/big30.bin") == content);
    const QJsonArray files = m_sim.requests(QString(), "/netsdk/file");
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.at(0).toObject().value("headers").toObject().value("Range").toString(),
             QStringLiteral("bytes=%1-").arg(content.size()));
}

// A temporary folder that is not the client's own (another user's took its
// name) is neither written nor replaced by a path elsewhere: the row fails
// once, naming it, before anything is asked of the device.
void TestDownTask::refusedTempFolderFailsWithWords()
{
    const DownFileInfo row = rowFor("docs/report.pdf");
    const QString tempFolder = m_env->temp();
    const QByteArray native = QFile::encodeName(tempFolder);
    const QStringList before = QDir(tempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(::chown(native.constData(), kNobody, kNobody) == 0);
    QVERIFY(m_sim.clearRequests());

    const Ended ended = runToEnd(row);
    QVERIFY(::chown(native.constData(), ::geteuid(), ::getegid()) == 0);
    QCOMPARE(ended.failed, 1);
    QCOMPARE(FailureReason::shown(ended.row.msg),
             QStringLiteral("The temporary folder \"%1\" is not the client's own (another user's, or a file), so "
                            "nothing is downloaded there. Remove it, then start the download again.")
                 .arg(QDir::toNativeSeparators(tempFolder)));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);
    QCOMPARE(QDir(tempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists("/" + QFileInfo(row.tempSavePathIn(tempFolder)).fileName()));
}

// The client's temporary folder removed while the file is being put in its
// folder (the first block of its copy there removes it): the row fails once,
// naming the temporary folder, not the folder the file was to go to (which
// is there), and nothing of it is left under a name of the user's.
void TestDownTask::removedTempFolderIsTheOneNamed()
{
    DownFileInfo row = rowFor("docs/report.pdf");
    const QString tempFolder = m_env->temp();
    removeOnFirstWrite(tempFolder);
    DownloadFile::CopySeam seam;
    seam.alwaysCopy = true;
    seam.write = &writeRemovingFolder;
    DownloadFile::setCopySeam(seam);

    const Ended ended = runToEnd(row);
    QCOMPARE(ended.failed, 1);
    QCOMPARE(FailureReason::shown(ended.row.msg),
             QStringLiteral("The download's temporary file is no longer in \"%1\": the folder was removed or "
                            "emptied while the file was downloaded. Start the download again.")
                 .arg(QDir::toNativeSeparators(tempFolder)));
    QVERIFY(removedOnWrite());
    QVERIFY(QFileInfo(saveDir()).isDir());
    QCOMPARE(QDir(saveDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The next download has a temporary folder again.
    QCOMPARE(m_env->temp(), tempFolder);
}

void TestDownTask::unwritableFolderFailsOnce_data()
{
    QTest::addColumn<bool>("subRow");
    QTest::newRow("a file where the download folder should be") << false;
    QTest::newRow("a file where a folder of the tree should be") << true;
}

// A folder that cannot be made fails the row once (another attempt meets the
// same file), naming the folder and why.
void TestDownTask::unwritableFolderFailsOnce()
{
    QFETCH(bool, subRow);
    DownFileInfo row = rowFor("docs/report.pdf");
    row.isSubItem = subRow;
    row.pNamePath = subRow ? QStringLiteral("/inner") : QString();
    const QString blocked = subRow ? saveDir() + "/Tree/inner" : saveDir();
    QVERIFY(QDir().mkpath(QFileInfo(blocked).path()));
    QFile inTheWay(blocked);
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();

    const Ended ended = runToEnd(row, QStringLiteral("Tree"));
    QCOMPARE(ended.failed, 1);
    QCOMPARE(FailureReason::shown(ended.row.msg),
             QStringLiteral("The folder \"%1\" could not be created: a file of that name is in the way. "
                            "Check that the download folder exists and may be written to.")
                 .arg(QDir::toNativeSeparators(blocked)));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1);
    QVERIFY(QFileInfo(blocked).isFile());
}

void TestDownTask::takenNameIsNumbered_data()
{
    QTest::addColumn<QString>("taker");
    QTest::newRow("a file") << "file";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link to nowhere") << "dangling link";
    QTest::newRow("a link to a file") << "link";
}

// The free name is never one where something is already, whatever it is:
// what is there stays as it was.
void TestDownTask::takenNameIsNumbered()
{
    QFETCH(QString, taker);
    QVERIFY(QDir().mkpath(saveDir()));
    const QString plain = saveDir() + "/report.pdf";
    const QString mine = saveDir() + "/mine.txt";
    QFile own(mine);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    if (taker == "file")
        QVERIFY(QFile::copy(mine, plain));
    else if (taker == "folder")
        QVERIFY(QDir().mkpath(plain));
    else if (taker == "dangling link")
        QVERIFY(QFile::link(saveDir() + "/nowhere", plain));
    else
        QVERIFY(QFile::link(mine, plain));

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    DownFileInfo row = rowFor("docs/report.pdf");
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.finish.size(), 1);
    QCOMPARE(ends.lastRow().savePath, saveDir() + "/report(1).pdf");
    QCOMPARE(TransferEnv::readFile(saveDir() + "/report(1).pdf"), m_content);
    QCOMPARE(TransferEnv::readFile(mine), QByteArray("mine"));
    if (taker == "file")
        QCOMPARE(TransferEnv::readFile(plain), QByteArray("mine"));
    else if (taker == "folder")
        QVERIFY(QFileInfo(plain).isDir());
    else
        QVERIFY(QFileInfo(plain).isSymLink());
}

void TestDownTask::stopWhileRetryWaitsRemovesTemporaryFile()
{
    QVTransferTask::setRetryDelayMs(600000);
    DeviceSimFixture::Fault cut;
    cut.path = "/netsdk/file";
    cut.count = -1;
    cut.cutAfterBytes = 100 * 1024;
    QVERIFY(m_sim.scriptFault(cut));

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    task.startTask(row);
    QTRY_VERIFY_WITH_TIMEOUT(task.waitingForRetry(), kWaitMs);
    QVERIFY(QFileInfo(temp).size() > 0);
    const int requests = m_sim.requests(QString(), "/netsdk/file").size();

    task.stopTask(true);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.pause.size(), 1);
    QCOMPARE(ends.lastRow().fileState, int(TransferState::Paused));
    QVERIFY(!QFile::exists(temp));
    QVERIFY(!task.waitingForRetry());
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), requests);
}

void TestDownTask::stopCrossingFailureEndsTask_data()
{
    QTest::addColumn<bool>("isDelete");
    QTest::newRow("pause keeps the partial file") << false;
    QTest::newRow("delete removes it") << true;
}

// The stop reaches the task after the library ended the transfer with a
// failure and before the task saw that failure: the stop must still end the
// task, not a retry.
void TestDownTask::stopCrossingFailureEndsTask()
{
    QFETCH(bool, isDelete);
    QVTransferTask::setRetryDelayMs(600000);
    DeviceSimFixture::Fault cut;
    cut.path = "/netsdk/file";
    cut.count = -1;
    cut.cutAfterBytes = 100 * 1024;
    QVERIFY(m_sim.scriptFault(cut));

    QVDownTask task;
    task.initDelegate(&m_session);
    TaskEnds ends(&task);
    m_session.afterStart = [&task, isDelete] {
        QMetaObject::invokeMethod(&task, [&task, isDelete] { task.stopTask(isDelete); }, Qt::QueuedConnection);
    };
    DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    task.startTask(row);

    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.pause.size(), 1);
    QCOMPARE(ends.lastRow().fileState, int(TransferState::Paused));
    QVERIFY(!task.waitingForRetry());
    QCOMPARE(QFile::exists(temp), !isDelete);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1);
}

void TestDownTask::refusedStartTakesTheRetryRule()
{
    QueueSession offline; // never connected: the library is never reached
    QVDownTask task;
    task.initDelegate(&offline);
    TaskEnds ends(&task);
    DownFileInfo row = rowFor("docs/report.pdf");
    task.startTask(row);
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, kWaitMs);
    QCOMPARE(ends.error.size(), 1);
    QCOMPARE(ends.lastRow().fileState, int(TransferState::Failed));
    QCOMPARE(ends.lastRow().msg, DownloadFailure::notStarted());
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);
}


// Something other than the file the task made, put in its place before the
// first transfer or once it was cut: the entry itself, not what a link there
// names, is replaced or ignored, nothing waits on a FIFO, and the download
// finishes as the device's bytes in a file of its own.
void TestDownTask::plantedEntriesAreNotFollowed_data()
{
    QTest::addColumn<QString>("suffix");   // after the temporary file's name
    QTest::addColumn<QString>("kind");     // link (to a file outside), fifo, folder
    QTest::addColumn<bool>("afterCut");    // else before the first transfer
    QTest::newRow("link as the temporary file") << "" << "link" << false;
    QTest::newRow("link as the temporary file of a resume") << "" << "link" << true;
    QTest::newRow("link as the digest being written") << ".k.new" << "link" << false;
    QTest::newRow("link as the validator being written") << ".v.new" << "link" << false;
    QTest::newRow("link as the digest") << ".k" << "link" << true;
    QTest::newRow("link as the validator") << ".v" << "link" << true;
    QTest::newRow("FIFO as the temporary file") << "" << "fifo" << true;
    QTest::newRow("FIFO as the digest being written") << ".k.new" << "fifo" << false;
    QTest::newRow("FIFO as the validator being written") << ".v.new" << "fifo" << false;
    QTest::newRow("FIFO as the digest") << ".k" << "fifo" << true;
    QTest::newRow("FIFO as the validator") << ".v" << "fifo" << true;
    QTest::newRow("folder as the digest") << ".k" << "folder" << true;
}

void TestDownTask::plantedEntriesAreNotFollowed()
{
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    QFETCH(bool, afterCut);
    const DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    const QString planted = temp + suffix;
    const QString outside = m_env->root() + QStringLiteral("/outside-%1").arg(row.fId);
    const QByteArray outsideText = "a file of the user's, outside the client's folders";
    QFile outsideFile(outside);
    QVERIFY(outsideFile.open(QIODevice::WriteOnly) && outsideFile.write(outsideText) == outsideText.size());
    outsideFile.close();
    std::unique_ptr<PlantedFifo> fifo;
    const auto plant = [&] {
        ::unlink(QFile::encodeName(planted).constData());
        if (kind == "link")
            return QFile::link(outside, planted);
        if (kind == "folder")
            return QDir().mkpath(planted + "/inside");
        fifo.reset(new PlantedFifo(planted, kWaitMs / 2));
        return fifo->made();
    };
    if (!afterCut)
        QVERIFY(plant());
    pauseAfterCut(row, 200 * 1024);
    if (QTest::currentTestFailed())
        return;
    if (afterCut)
        QVERIFY(plant());
    QVTransferTask::setRetryDelayMs(20);

    const Ended ended = runToEnd(row);
    const bool waited = fifo && fifo->released();
    fifo.reset();
    QVERIFY2(!waited, "the client waited on a FIFO in its temporary folder");
    QCOMPARE(ended.finished, 1);
    QCOMPARE(TransferEnv::readFile(outside), outsideText);
    struct stat placed {};
    QVERIFY(::lstat(QFile::encodeName(ended.row.savePath).constData(), &placed) == 0);
    QVERIFY2(S_ISREG(placed.st_mode), "the download finished as something other than a file");
    QCOMPARE(TransferEnv::readFile(ended.row.savePath), m_content);
    QVERIFY(noTempBesides(temp, ended.row.savePath));
    // Nothing planted stays, but a folder, which stays whole.
    QStringList left = QDir(m_env->temp()).entryList({QFileInfo(temp).fileName() + "*"},
                                                     QDir::AllEntries | QDir::Hidden | QDir::System);
    left.removeAll(QFileInfo(temp).fileName());
    QCOMPARE(left, kind == "folder" ? QStringList{QFileInfo(planted).fileName()} : QStringList());
    if (kind == "folder")
        QVERIFY(QFileInfo(planted + "/inside").isDir());
}

void TestDownTask::onlyTheFileWrittenIsPlaced_data()
{
    QTest::addColumn<QString>("kind");   // what took the temporary file's place
    QTest::addColumn<bool>("remember");
    for (bool remember : {false, true}) {
        const char* kept = remember ? "kept until its row goes" : "moved";
        QTest::addRow("link to a file outside, %s", kept) << "link" << remember;
        QTest::addRow("FIFO, %s", kept) << "fifo" << remember;
    }
}

// The temporary file's place taken by something else once the transfer
// ended: no name of the user's is given to it.
void TestDownTask::onlyTheFileWrittenIsPlaced()
{
    QFETCH(QString, kind);
    QFETCH(bool, remember);
    const DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    const QString outside = m_env->root() + QStringLiteral("/outside-%1").arg(row.fId);
    QFile outsideFile(outside);
    QVERIFY(outsideFile.open(QIODevice::WriteOnly) && outsideFile.write(m_content) == m_content.size());
    outsideFile.close();
    std::unique_ptr<PlantedFifo> fifo;
    if (kind == "link") {
        QVERIFY(QFile::link(outside, temp));
    } else {
        fifo.reset(new PlantedFifo(temp, kWaitMs / 2));
        QVERIFY(fifo->made());
    }
    QVERIFY(QDir().mkpath(saveDir()));

    QString out;
    int error = 0;
    const bool placed = DownloadFile::moveToFreeName(row, temp, saveDir(), out, &error, remember);
    const bool waited = fifo && fifo->released();
    fifo.reset();
    QVERIFY(!waited);
    QVERIFY(!placed);
    QVERIFY(error != 0);
    QCOMPARE(QDir(saveDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(TransferEnv::readFile(outside), m_content);
    DownloadFile::removeTemp(temp);
}

void TestDownTask::keptBytesNeverWaitOnAFifo_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("FIFO as the validator") << ".v";
    QTest::newRow("FIFO as the digest") << ".k";
    QTest::newRow("FIFO as the temporary file") << "";
}

// What a row shows it holds is read for every row on the screen: a FIFO in
// place of a file never holds the thread that asks.
void TestDownTask::keptBytesNeverWaitOnAFifo()
{
    QFETCH(QString, suffix);
    const DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    QFile part(temp);
    QVERIFY(part.open(QIODevice::WriteOnly) && part.write(m_content.left(1000)) == 1000);
    part.close();
    DownloadFile::keepValidator(temp, "md5:" + md5Of(m_content));
    DownloadFile::keepDigest(temp, 1000, md5Of(m_content.left(1000)));
    QVERIFY(::unlink(QFile::encodeName(temp + suffix).constData()) == 0);
    PlantedFifo fifo(temp + suffix, kWaitMs / 2);
    QVERIFY(fifo.made());

    const qint64 kept = DownloadFile::keptBytes(temp, m_content.size());
    QVERIFY2(!fifo.released(), "the client waited on a FIFO in its temporary folder");
    // A validator or a digest that cannot be read keeps nothing it would check.
    QCOMPARE(kept, suffix == ".k" ? qint64(1000) : qint64(0));
    DownloadFile::removeTemp(temp);
}

// A client killed while it wrote a side file leaves it beside the temporary
// file: it goes with the temporary file.
void TestDownTask::killLeftoversGoWithTheTemporaryFile()
{
    const DownFileInfo row = rowFor("docs/report.pdf");
    QString temp;
    row.getTempSavePath(temp);
    for (const char* suffix : {"", ".v", ".k", ".v.new", ".k.new"}) {
        QFile file(temp + QLatin1String(suffix));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("left") == 4);
    }
    DownloadFile::removeTemp(temp);
    QCOMPARE(QDir(m_env->temp()).entryList({QFileInfo(temp).fileName() + "*"},
                                           QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList());
}

// A client killed while it wrote a side file leaves it half-written beside
// what it held: the next attempt at the row finds and removes it, also where
// it writes no side file of its own (a small file comes in one piece).
void TestDownTask::halfWrittenSidesGoWithTheNextAttempt_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("have");
    QTest::addColumn<bool>("withVersion");
    QTest::newRow("beside held bytes of an unknown version, a small file") << 4096 << 1000 << false;
    QTest::newRow("beside a version kept without a file, a small file") << 4096 << 0 << true;
    QTest::newRow("beside held bytes and their version") << 700 * 1024 << 233 * 1024 << true;
}

void TestDownTask::halfWrittenSidesGoWithTheNextAttempt()
{
    QFETCH(int, size);
    QFETCH(int, have);
    QFETCH(bool, withVersion);
    const QByteArray content = TransferEnv::pattern(size, 9);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/sides.bin", content));
    const DownFileInfo row = rowFor("docs/sides.bin");
    QString temp;
    row.getTempSavePath(temp);
    if (have > 0) {
        QFile part(temp);
        QVERIFY(part.open(QIODevice::WriteOnly) && part.write(content.left(have)) == have);
    }
    if (withVersion)
        DownloadFile::keepValidator(temp, "md5:" + md5Of(content));
    for (const char* suffix : {".v.new", ".k.new"}) {
        QFile half(temp + QLatin1String(suffix));
        QVERIFY(half.open(QIODevice::WriteOnly) && half.write("hal") == 3);
    }

    const Ended ended = runToEnd(row);
    QCOMPARE(ended.finished, 1);
    QCOMPARE(TransferEnv::readFile(ended.row.savePath), content);
    QVERIFY(!QFile::exists(temp + ".v.new"));
    QVERIFY(!QFile::exists(temp + ".k.new"));
}

void TestDownTask::changeLoggedOnlyWhenThereWasOne_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("listedMd5");   // the row holds the MD5 the listing gave
    QTest::addColumn<bool>("rewritten");   // after the row was made
    QTest::newRow("named by its MD5, unchanged") << 300 * 1024 << true << false;
    QTest::newRow("named by its MD5, listed without") << 300 * 1024 << false << false;
    QTest::newRow("named by size and time, unchanged") << kLargeSize << false << false;
    // A device that lists an MD5 it does not name the version by.
    QTest::newRow("named by size and time, listed with an MD5") << kLargeSize << true << false;
    QTest::newRow("named by its MD5, rewritten") << 300 * 1024 << true << true;
    QTest::newRow("named by size and time, rewritten") << kLargeSize << false << true;
}

// The log says the remote file changed when the version fetched is another
// than the one the row was made for, and only then.
void TestDownTask::changeLoggedOnlyWhenThereWasOne()
{
    QFETCH(int, size);
    QFETCH(bool, listedMd5);
    QFETCH(bool, rewritten);
    const QByteArray before = TransferEnv::pattern(size, 11);
    const QByteArray after = TransferEnv::pattern(size + 7, 12);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/logged.bin", before));
    DownFileInfo row = rowFor("docs/logged.bin");
    if (listedMd5)
        row.fileMd5 = md5Of(before);
    if (rewritten)
        QVERIFY(m_sim.writeDeviceFile(0, "docs/logged.bin", after));

    LogLines log;
    const Ended ended = runToEnd(row);
    QCOMPARE(ended.finished, 1);
    QVERIFY(TransferEnv::readFile(ended.row.savePath) == (rewritten ? after : before));
    QCOMPARE(log.count("the remote file changed"), rewritten ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestDownTask)
#include "tst_downtask.moc"
