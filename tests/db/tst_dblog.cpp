// The write-ahead log's start-over: no sync of the log while a connection
// holds the write lock (a writer of another thread would wait for the disk),
// and a process killed at any step of it keeps every commit and a sound file.

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sqlite3.h>

#include <atomic>

#include "dbtestutil.h"
#include "logcut.h"
#include "storages/dbhelp.h"
#include "utils/logrestartvfs.h"

namespace {

// Rows of one page each: 1,100 of them make the log long enough (1,000
// pages) that the queue's commit asks the copier for a copy.
constexpr int kRowsToCopy = 1100;
constexpr int kCopyWaitMs = 60000;   // a guard: the wait is for the copy itself

std::atomic<bool> g_holdReader{false};
std::atomic<bool> g_putBack{false};
QByteArray g_path;
sqlite3* g_reader = nullptr;

// On the copier's thread, once the header's voiding is on disk and before
// the copy is recorded whole: a reader that keeps the next commit from
// starting the log over.
void atStep(LogRestartVfs::Step step)
{
    if (step == LogRestartVfs::Step::HeaderPutBack)
        g_putBack = true;
    if (step != LogRestartVfs::Step::VoidSynced || !g_holdReader.exchange(false))
        return;
    if (sqlite3_open_v2(g_path.constData(), &g_reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(g_reader, "BEGIN; SELECT count(1) FROM qv_finish_file;", nullptr, nullptr, nullptr);
}

// Whether the log is copied whole and that copy recorded (no copy under way):
// the next commit can start the log over. A copy still owed is made here.
bool logCopiedWhole(const QByteArray& path)
{
    sqlite3* db = nullptr;
    int log = -1;
    int copied = -2;
    const bool whole = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK
        && log == copied;
    sqlite3_close(db);
    return whole;
}

struct ChildRun {
    QByteArray out;
    qint64 lastCommitted = 0;
};

ChildRun runChild(const QString& db, const QStringList& args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(ZR_TRANSFER_CHILD), QStringList{QStringLiteral("log"), QStringLiteral("db=") + db} + args);
    ChildRun run;
    if (!child.waitForFinished(180000))
        child.kill();   // a child that ran away; the checks below fail
    child.waitForFinished();
    run.out = child.readAllStandardOutput();
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.startsWith("COMMITTED "))
            run.lastCommitted = qMax(run.lastCommitted, line.mid(10).toLongLong());
    }
    return run;
}

} // namespace

class TstDbLog : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_putBack = false;
        LogRestartVfs::setStepHook(&atStep);
    }
    void cleanup() { LogRestartVfs::setStepHook(nullptr); }

    void startOverSyncsNothingUnderTheLock_data();
    void startOverSyncsNothingUnderTheLock();
    void killedAtEachStepKeepsEveryCommit_data();
    void killedAtEachStepKeepsEveryCommit();
};

void TstDbLog::startOverSyncsNothingUnderTheLock_data()
{
    QTest::addColumn<bool>("reader");
    QTest::newRow("the next commit starts the log over") << false;
    QTest::newRow("a reader keeps the log, the next commit appends") << true;
}

void TstDbLog::startOverSyncsNothingUnderTheLock()
{
    QFETCH(bool, reader);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvella.db"));
    g_path = QFile::encodeName(path);
    qint64 rows = 0;
    auto commitRow = [&rows](DBHelp& queue) {
        FinishFileInfo row = pageRow(++rows);
        return queue.addFinishFile(row);
    };
    {
        DBHelp schema(0, path);   // the tables
        DBHelp queue(2, path);    // the download queue's: its commits ask the copier
        QVERIFY(commitRow(queue));
        // The log's first header is a new file's, synced as SQLite does.
        const quint64 underLock = LogRestartVfs::syncsUnderWriteLock();
        const quint64 spared = LogRestartVfs::syncsSpared();
        for (int round = 0; round < 2; ++round) {
            const quint64 voided = LogRestartVfs::headersVoided();
            g_holdReader = reader;
            for (int i = 0; i < kRowsToCopy; ++i)
                QVERIFY(commitRow(queue));
            QTRY_VERIFY_WITH_TIMEOUT(LogRestartVfs::headersVoided() > voided, kCopyWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(logCopiedWhole(g_path), kCopyWaitMs);
            QVERIFY(commitRow(queue));
            if (g_reader) {
                sqlite3_exec(g_reader, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(g_reader);
                g_reader = nullptr;
            }
        }
        QCOMPARE(LogRestartVfs::syncsUnderWriteLock(), underLock);
        // Each round ends with the log copied whole and a commit: it starts
        // the log over, or, beside the reader, appends.
        if (reader)
            QVERIFY(g_putBack.load());
        else
            QVERIFY(LogRestartVfs::syncsSpared() - spared >= 2);
    }
    RawDb raw(path);
    QCOMPARE(raw.count(QStringLiteral("qv_finish_file")), int(rows));
    QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TstDbLog::killedAtEachStepKeepsEveryCommit_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("step");
    QTest::newRow("the copy's file synced") << QStringList{"dieAt=copySynced"} << QByteArray("copySynced");
    QTest::newRow("the header voided, not synced") << QStringList{"dieAt=voided"} << QByteArray("voided");
    QTest::newRow("the voided header synced") << QStringList{"dieAt=voidSynced"} << QByteArray("voidSynced");
    QTest::newRow("a new header, its sync spared") << QStringList{"dieAt=headerSpared"} << QByteArray("headerSpared");
    QTest::newRow("the header put back for an append")
        << QStringList{"dieAt=headerPutBack", "reader=1"} << QByteArray("headerPutBack");
    // Without the check, the header is voided under that commit and a kill loses it.
    QTest::newRow("a commit overtakes the copy") << QStringList{"dieAt=voided", "squeeze=1"} << QByteArray("voided");
}

void TstDbLog::killedAtEachStepKeepsEveryCommit()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, step);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvella.db"));
    const ChildRun run = runChild(path, args);
    QVERIFY2(run.out.contains("STEP " + step), run.out.right(200).constData());
    QVERIFY(run.lastCommitted > 0);
    RawDb raw(path);
    QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Every commit the child saw done is there.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(1) FROM qv_finish_file WHERE fileId BETWEEN 1 AND ?"),
                       {run.lastCommitted}).toLongLong(),
             run.lastCommitted);
    if (run.out.contains("SQUEEZED"))
        QCOMPARE(raw.value(QStringLiteral("SELECT count(1) FROM qv_finish_file WHERE fileId = -1")).toInt(), 1);
    else
        QVERIFY(!args.contains(QStringLiteral("squeeze=1")));
}

QTEST_GUILESS_MAIN(TstDbLog)
#include "tst_dblog.moc"
