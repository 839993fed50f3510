// The table operations of the local database: upload and download queues,
// finished transfers and opened share links.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "dbtestutil.h"
#include "storages/dbhelp.h"
#include "types/transferstate.h"

namespace {

// Rows belong to an account and device pair. Tests of scoping change one half of this default
// pair, to "user-b" or "dev-other", and expect those rows to stay out of the result.
const QString kUser = QStringLiteral("user-a");
const QString kDev = QStringLiteral("dev-1");

// Makes missing parent folders too, so root + "/d/inner.bin" creates d on the way. The size given
// is the file size a folder walk later records, and a short write counts as failure.
bool writeFile(const QString& path, int size)
{
    // The result is not looked at here because a folder that could not be made shows as a failed
    // open below. An existing folder is no failure for mkpath.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(QByteArray(size, 'x')) == size;
}

// Fills a queue row in memory without touching the disk. A plain file's path need not exist, and
// tests queue names such as "/h/it's.txt" freely. A row with folder set is different:
// addUploadFile walks it, so its directory has to be there unless the test wants the row to fail.
// fId stays unset, since the database gives it.
UploadFileInfo upRow(const QString& path, bool folder = false, const QString& deviceId = kDev,
                     const QString& accessId = kUser)
{
    UploadFileInfo r;
    r.fileName = QFileInfo(path).fileName();
    r.filePath = path;
    r.accessId = accessId;
    r.deviceId = deviceId;
    // 2 is the waiting state, the one a newly queued row has. Elsewhere in these tests 1 is
    // running, 3 paused, 4 failed and 5 finished.
    r.fileState = 2;
    r.isFolder = folder;
    // The destination fields get values other than their defaults, so that
    // folderWalkOrderAndShapes can tell whether sub rows really take them over from their folder.
    r.upPath = QStringLiteral("/disk/Uploads");
    r.dirId = 7;
    r.diskSerial = QStringLiteral("SN1");
    return r;
}

// fileId is chosen by the caller, while fId, the row's own id, is filled in by addDownFile. The
// remote path follows from the name: downRow(9, "Photos") has filePath "/remote/Photos", which the
// finish tests look for later.
DownFileInfo downRow(qint64 fileId, const QString& name, bool folder = false, const QString& deviceId = kDev,
                     const QString& accessId = kUser)
{
    DownFileInfo r;
    r.fileId = fileId;
    r.fileName = name;
    r.filePath = "/remote/" + name;
    r.accessId = accessId;
    r.deviceId = deviceId;
    // The folder the user chose, without the item's own name. When a folder download finishes, its
    // written name is appended to this path; for a single file the path is recorded as it is.
    r.savePath = QStringLiteral("/home/u/Downloads");
    r.fileState = 2;
    r.isFolder = folder;
    // A value other than zero, so that reading it back shows the column was stored and loaded.
    r.fileCatetory = 3;
    return r;
}

// Keeps the order of the rows, so comparing the result with a QStringList checks which rows were
// read and their order at once.
QStringList names(const QList<UploadFileInfo>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.fileName;
    return out;
}

QStringList names(const QList<DownFileInfo>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.fileName;
    return out;
}

// Runs fn on a thread of its own on which folder rights bind: for the
// super-user, that thread drops the capabilities that override them. False
// when that cannot be done.
bool withoutFileRightsOverride(const std::function<void()>& fn)
{
    // Set as the last step on the thread, so it stays false when a capability call fails and fn
    // was skipped.
    bool ran = false;
    // Through the raw system calls, Linux capabilities belong to a single thread. Dropping them on
    // a short-lived one leaves the test's own thread with its rights, which it needs afterwards to
    // open the locked folders again.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        if (::geteuid() == 0) {
            // Process id 0 in the header means the calling thread. Version 3 of the interface
            // splits each capability set into two 32-bit words, hence the array for caps.
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
            // The present sets are read first, so that the write below changes two bits and keeps
            // the rest as they were.
            if (::syscall(SYS_capget, &header, caps) != 0)
                return;
            // Capability n sits in word n / 32 at bit n % 32. CAP_DAC_OVERRIDE is 1 and
            // CAP_DAC_READ_SEARCH is 2, so both are cleared in word 0. Both have to go: the first
            // overrides file rights in general, the second is enough by itself to read and list
            // folders.
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                caps[cap / 32].effective &= ~(1u << (cap % 32));
            if (::syscall(SYS_capset, &header, caps) != 0)   // this thread only
                return;
        }
        fn();
        ran = true;
    }));
    thread->start();
    // The order matters: ran is read only after wait has reported the thread's end, so there is no
    // race on it. A time-out after 60 seconds gives false without looking at ran.
    return thread->wait(60000) && ran;
}

// Builds the list that RawDb::column results are compared with. QVariant compares integers of
// different widths by value, so int entries here match the 64-bit ones that come from SQLite.
QVariantList ints(std::initializer_list<int> values)
{
    QVariantList out;
    for (int v : values)
        out << v;
    return out;
}

} // namespace

// Each test runs on a new database in a temporary directory of its own. Changes go through DBHelp,
// and their effect is checked through RawDb, a second connection that sees what is really in the
// file. The same raw connection prepares situations DBHelp would not produce on request: rows
// forced into given states or times, triggers that make one statement of a change fail, and a
// write lock held against other threads.
class TstDbTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Upload queue
    void emptyUploadBatch();
    void folderWalkOrderAndShapes();
    void emptyFolderIsOneSubRow();
    void folderWalkLinks();
    void unlistableFolderFails_data();
    void unlistableFolderFails();
    void folderContentFailureCountsForNothing();
    void uploadReadsAndLimits();
    void uploadPagingAndBigValues();
    void nextSubRowsSkipFailed_data();
    void nextSubRowsSkipFailed();
    void uploadFolderStatus_data();
    void uploadFolderStatus();
    void uploadFinishMovesRow();
    void uploadFinishRollsBack();
    void bulkStartPause_data();
    void bulkStartPause();
    void aggregateState_data();
    void aggregateState();
    void pathChecks_data();
    void pathChecks();
    void manyPathsInOneCheck();
    void uploadDeletesAreScoped();

    // Download queue
    void downQueuedCheck();
    void downReadsAndLimits();
    void downPaging();
    void downFolderStatus_data();
    void downFolderStatus();
    void downFinishRecordsWrittenFolder_data();
    void downFinishRecordsWrittenFolder();
    void downFinishRollsBack();
    void downBatchRollsBack();
    void writesKeptBehind();
    void downDeletesAreScoped();

    // Finished transfers
    void finishedListAndDeletes();
    void waitingWriterIsSeen();
    void waitingWriterLooksAgainOften_data();
    void waitingWriterLooksAgainOften();
    void writeBesideOpenBatchOnItsThread();
    void waitingWriterGetsInBetweenListingParts();
    void waitingWriterGetsInBetweenUploadFolderParts();
    void queueLogStartsOverWhileItCommits();

    // Opened share links
    void linksScopedAndOrdered();
    void linkReadBackAndNoSecrets();
    void linkRemoval_data();
    void linkRemoval();
    void linkExistsExactly();
    void oldCodesMoveOut();

private:
    QList<UploadFileInfo> topUploads();
    QList<DownFileInfo> topDowns();

    // Members are destroyed in reverse order, so this order closes the raw connection first, then
    // the database object, and removes the directory last. cleanup() keeps to the same sequence.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DBHelp> m_db;
    std::unique_ptr<RawDb> m_raw;
    QString m_files;   // local folders to queue
};

// Runs before each test function and each of its data rows, so row ids start from 1 every time.
// Several tests count on that, for example where a state or a time is computed from fId. When a
// check fails here, Qt Test does not run the test function itself.
void TstDbTables::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // DBHelp comes before the raw connection because it creates the tables that the raw statements
    // use.
    m_db.reset(new DBHelp(0, m_dir->filePath("quorvella.db")));
    QVERIFY(m_db->isInitDB());
    m_raw.reset(new RawDb(m_dir->filePath("quorvella.db")));
    m_files = m_dir->filePath("files");
    QVERIFY(QDir().mkpath(m_files));
}

void TstDbTables::cleanup()
{
    // Connections are closed before the directory is deleted, so no open database file is left in
    // it. A member a test has already reset, as oldCodesMoveOut does with m_raw, is simply null
    // here.
    m_raw.reset();
    m_db.reset();
    m_dir.reset();
}

// Reads up to 1000 rows of the default account and device. The result of the read is dropped, so a
// failure looks like an empty list; tests that take first() rely on having queued at least one
// row.
QList<UploadFileInfo> TstDbTables::topUploads()
{
    // Starts from an empty list because getUploadFileList appends to what it is given.
    QList<UploadFileInfo> out;
    m_db->getUploadFileList(1, 1000, kUser, kDev, out);
    return out;
}

QList<DownFileInfo> TstDbTables::topDowns()
{
    QList<DownFileInfo> out;
    m_db->getDownFileList(1, 1000, kUser, kDev, out);
    return out;
}

// ---- Upload queue --------------------------------------------------------------------

void TstDbTables::emptyUploadBatch()
{
    QList<UploadFileInfo> none;
    // A batch without rows counts as success, so a caller need not check for emptiness first.
    QVERIFY(m_db->addUploadFile(none));
    QCOMPARE(m_raw->count("qv_upload_file"), 0);
}

void TstDbTables::folderWalkOrderAndShapes()
{
    // The names mix upper case, lower case and a leading dot on purpose: a sort that ignores case
    // would put B.txt before a.txt in descending order, and a walk without hidden files would miss
    // .hidden.
    const QString root = m_files + "/album";
    QVERIFY(writeFile(root + "/a.txt", 3));
    QVERIFY(writeFile(root + "/B.txt", 5));
    QVERIFY(QDir().mkpath(root + "/c"));
    QVERIFY(writeFile(root + "/.hidden", 1));
    QVERIFY(writeFile(root + "/d/inner.bin", 9));

    QList<UploadFileInfo> rows{upRow(root, true), upRow(m_files + "/single.txt")};
    QVERIFY(m_db->addUploadFile(rows));
    QCOMPARE(rows.first().fId, 0);   // the caller's list is left as it was

    const QList<UploadFileInfo> tops = topUploads();
    QCOMPARE(tops.size(), 2);
    // Both rows were queued in one batch, so the folder is found by its flag and not by its place
    // in the list.
    const UploadFileInfo folder = tops.first().isFolder ? tops.first() : tops.last();
    QCOMPARE(folder.filePath, root);
    QCOMPARE(m_raw->value("select length(uId) from qv_upload_file where fId = ?", {folder.fId}).toInt(), 32);

    // Descending case-sensitive names, folders walked in place, hidden files included.
    QCOMPARE(m_raw->column("select name from qv_upload_sub_file order by fId"),
             QVariantList({"inner.bin", "c", "a.txt", "B.txt", ".hidden"}));
    // The only folder among the sub rows is c, because it is empty and would leave no trace
    // otherwise. d has no row of its own: the path of inner.bin already names it.
    QCOMPARE(m_raw->column("select isFolder from qv_upload_sub_file order by fId"), ints({0, 1, 0, 0, 0}));
    QCOMPARE(m_raw->value("select fileSize from qv_upload_sub_file where name = 'B.txt'").toLongLong(), 5LL);
    QCOMPARE(m_raw->value("select filePath from qv_upload_sub_file where name = 'inner.bin'").toString(),
             root + "/d/inner.bin");
    // Counts four files and the empty folder c, which makes 5.
    QCOMPARE(m_db->getUploadSubFileNum(folder.fId), 5);

    // Sub rows carry their folder's scope and destination when read.
    QList<UploadFileInfo> next;
    QVERIFY(m_db->getTopUploadSubFileList(folder, next));
    QCOMPARE(next.size(), 5);
    for (const UploadFileInfo& s : next) {
        QVERIFY(s.isSubItem);
        QCOMPARE(s.pId, folder.fId);
        QCOMPARE(s.pRootPath, root);
        QCOMPARE(s.accessId, kUser);
        QCOMPARE(s.upPath, folder.upPath);
        QCOMPARE(s.dirId, folder.dirId);
        QCOMPARE(s.fileState, 2);
    }
}

void TstDbTables::emptyFolderIsOneSubRow()
{
    // A folder without content is represented by one sub row that carries the folder's own path.
    // Without it the queue would hold a folder with nothing to do, and no step would create it at
    // the destination.
    const QString root = m_files + "/empty";
    QVERIFY(QDir().mkpath(root));
    QList<UploadFileInfo> rows{upRow(root, true)};
    QVERIFY(m_db->addUploadFile(rows));
    QCOMPARE(m_raw->count("qv_upload_file"), 1);
    QCOMPARE(m_raw->column("select filePath from qv_upload_sub_file"), QVariantList({root}));
    QCOMPARE(m_raw->value("select isFolder from qv_upload_sub_file").toInt(), 1);
    QCOMPARE(m_raw->value("select fileState from qv_upload_sub_file").toInt(), 2);
}

void TstDbTables::folderWalkLinks()
{
    const QString root = m_files + "/linked";
    const QString outside = m_dir->filePath("outside");
    QVERIFY(writeFile(root + "/real.txt", 11));
    QVERIFY(QDir().mkpath(root + "/sub"));
    QVERIFY(writeFile(root + "/sub/x", 1));
    QVERIFY(writeFile(outside + "/secret.txt", 4));
    QVERIFY(QFile::link(root + "/real.txt", root + "/l-file"));
    QVERIFY(QFile::link(root + "/sub", root + "/l-dir"));
    QVERIFY(QFile::link(outside + "/secret.txt", root + "/l-out-file"));
    QVERIFY(QFile::link(outside, root + "/l-out-dir"));
    QVERIFY(QFile::link("../../outside/secret.txt", root + "/sub/l-relative-out"));
    QVERIFY(QFile::link(root + "/gone", root + "/l-broken"));

    QList<UploadFileInfo> walk;
    QVERIFY(m_db->getFolderSubFiles(root, walk));
    // Descending names put sub first, whose content x is listed in its place, then real.txt, then
    // the links. l-file and l-dir point inside the queued folder and are kept. l-out-file and
    // l-out-dir lead outside it and l-broken has no target, so none of these three is queued.
    QCOMPARE(names(walk), QStringList({"x", "real.txt", "l-file", "l-dir"}));
    QCOMPARE(walk.at(2).fileSize, 11LL);   // the linked file's size
    // The link to sub stays a single entry that is not a folder. Entering it would queue x twice,
    // and a link to a parent folder could make the walk endless.
    QVERIFY(!walk.at(3).isFolder);         // a linked folder is not entered
}

void TstDbTables::unlistableFolderFails_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("shut");   // made unreadable: "." the queued folder, else a folder inside it
    QTest::newRow("missing folder") << "vanished" << "";
    QTest::newRow("a file where the folder was") << "replaced" << "";
    QTest::newRow("unreadable folder") << "shut" << ".";
    QTest::newRow("unreadable sub folder") << "locked" << "closed";
}

// A folder that cannot be listed fails on its own: its row is queued as failed
// with a message naming what could not be read, nothing of it is queued, and
// the rest of the batch is queued as usual.
void TstDbTables::unlistableFolderFails()
{
    QFETCH(QString, relative);
    QFETCH(QString, shut);
    const QString root = m_files + "/" + relative;
    // The folder that loses its rights: none when shut is empty, the queued folder itself for ".",
    // otherwise one inside it, such as files/locked/closed. The null string of the first case also
    // tells the later steps that no rights need restoring.
    const QString locked = shut.isEmpty() ? QString() : shut == "." ? root : root + "/" + shut;
    if (relative == "replaced")
        QVERIFY(writeFile(root, 4));
    if (!locked.isEmpty()) {
        // The readable file has to be written before the rights go, since for "." the queued
        // folder itself is closed. Its presence later shows that readable content of a failing
        // folder is left out as well.
        QVERIFY(writeFile(root + "/ok.txt", 1));
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    }
    const QString good = m_files + "/good";
    QVERIFY(writeFile(good + "/one.txt", 2));
    QVERIFY(writeFile(good + "/two.txt", 3));
    // The failing folder stands between a file and a good folder, so the test sees that rows
    // before it and after it are both queued.
    QList<UploadFileInfo> rows{upRow(m_files + "/first.txt"), upRow(root, true), upRow(good, true)};
    // Starts at -1 so that a call that did not happen differs from one that returned false (0) or
    // true (1).
    int added = -1;
    const bool ran = withoutFileRightsOverride([&] { added = m_db->addUploadFile(rows); });
    // Rights come back before the first check that can leave the function. Otherwise an early
    // return would leave a directory that an ordinary user cannot list, and the temporary
    // directory could not be removed completely.
    if (!locked.isEmpty())
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!ran)
        QSKIP("folder rights cannot be made to bind here");
    // The batch as a whole succeeds although one of its folders failed; the failure is told by
    // that folder's row alone.
    QCOMPARE(added, 1);

    QCOMPARE(m_raw->column("select filePath from qv_upload_file order by fId"),
             QVariantList({m_files + "/first.txt", root, good}));
    QCOMPARE(m_raw->column("select fileState from qv_upload_file order by fId"), ints({2, 4, 2}));
    const QString msg = m_raw->value("select msg from qv_upload_file where filePath = ?", {root}).toString();
    // The message has to name what could not be read. For the "closed" case that is the inner
    // folder and not the queued one, which tells the user where to look.
    QVERIFY2(msg.contains(locked.isEmpty() ? root : locked), qPrintable(msg));
    const int failedId = m_raw->value("select fId from qv_upload_file where filePath = ?", {root}).toInt();
    QCOMPARE(m_db->getUploadSubFileNum(failedId), 0);
    // Only the good folder has sub rows. ok.txt is absent even where it could be read, so a failed
    // folder is not uploaded in part.
    QCOMPARE(m_raw->column("select name from qv_upload_sub_file order by fId"), QVariantList({"two.txt", "one.txt"}));
    int state = -1;
    QVERIFY(m_db->getUpFileState(kUser, kDev, state));
    QCOMPARE(state, 2);   // a failed row beside waiting ones
}

// Shows that addUploadFile works in two steps: the chosen rows are stored first, each folder's
// content after that. A failure in the second step makes the call return false but leaves the
// rows, and uploadContentCut marks the folder whose content is incomplete. addUploadSubFile can
// then store that content again for the same row.
void TstDbTables::folderContentFailureCountsForNothing()
{
    const QString root = m_files + "/pics";
    QVERIFY(writeFile(root + "/good.jpg", 1));
    QVERIFY(writeFile(root + "/bad.jpg", 1));
    // The walk goes by descending name, so good.jpg is inserted first and bad.jpg is refused after
    // it. The count of 0 further down therefore proves a rollback and not just that nothing had
    // been written yet.
    QVERIFY(m_raw->exec("CREATE TRIGGER refuse BEFORE INSERT ON qv_upload_sub_file WHEN NEW.name = 'bad.jpg' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QList<UploadFileInfo> rows{upRow(m_files + "/first.txt"), upRow(root, true)};
    QVERIFY(!m_db->addUploadFile(rows));
    // The chosen rows stand; the folder's part is rolled back and what it
    // holds counts for nothing until it is stored whole.
    QCOMPARE(m_raw->count("qv_upload_file"), 2);
    const int folderId = m_raw->value("select fId from qv_upload_file where filePath = ?", {root}).toInt();
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 0);
    QVERIFY(m_db->uploadContentCut(folderId));
    QCOMPARE(m_db->getUploadSubFileNum(folderId), 0);
    // The connection is usable afterwards, and the folder is stored again whole.
    QVERIFY(m_raw->exec("DROP TRIGGER refuse"));
    // Walks the folder on disk again for the row that already exists. Success clears the cut mark,
    // and only then does the number of sub rows count.
    QVERIFY(m_db->addUploadSubFile(folderId, root));
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 2);
    QVERIFY(!m_db->uploadContentCut(folderId));
    QCOMPARE(m_db->getUploadSubFileNum(folderId), 2);
}

void TstDbTables::uploadReadsAndLimits()
{
    QList<UploadFileInfo> rows;
    for (int i = 0; i < 7; ++i)
        rows << upRow(QStringLiteral("%1/f%2").arg(m_files).arg(i));
    QVERIFY(m_db->addUploadFile(rows));
    QVERIFY(m_raw->exec("update qv_upload_file set createTime = 1000 - fId"));   // newest rows first inserted

    QList<UploadFileInfo> next;
    QVERIFY(m_db->getTopUploadFileList(kUser, kDev, next));
    // Rows f0 to f6 have ids 1 to 7 and times 999 down to 993. The oldest comes first, which is
    // f6, and the read stops after five rows, so f1 and f0 are left for later.
    QCOMPARE(names(next), QStringList({"f6", "f5", "f4", "f3", "f2"}));

    // Ids that are odd get 4 and even ones get 3, so the queue holds failed and paused rows alone.
    // At top level neither is picked up, and finding nothing is a successful read.
    QVERIFY(m_raw->exec("update qv_upload_file set fileState = 3 + (fId % 2)"));
    next.clear();
    QVERIFY(m_db->getTopUploadFileList(kUser, kDev, next));
    QVERIFY(next.isEmpty());

    // By row id: unknown ids leave the record as it was.
    UploadFileInfo probe;
    probe.fileName = "untouched";
    // The return value says that the query ran, not that a row was found. A caller has to see from
    // the record whether anything was loaded.
    QVERIFY(m_db->getUploadFileWidthFId(9999, probe));
    QCOMPARE(probe.fileName, QString("untouched"));
    // rows.size() is 7, the id of the last file queued above, as ids start from 1 in a new table.
    QCOMPARE(m_db->getUploadSubFileNum(rows.size()), 0);   // a file row has no sub rows

    // Sub rows: paused ones are picked up, and a lone failed one is still found.
    const QString root = m_files + "/three";
    for (const char* n : {"a", "b", "c"})
        QVERIFY(writeFile(root + "/" + n, 1));
    QList<UploadFileInfo> folderRows{upRow(root, true)};
    QVERIFY(m_db->addUploadFile(folderRows));
    UploadFileInfo folder;
    const int folderId = m_raw->value("select fId from qv_upload_file where isFolder = 1").toInt();
    QVERIFY(m_db->getUploadFileWidthFId(folderId, folder));
    // Sub rows differ from top rows here: a paused sub row is still picked up, since its folder
    // decides whether work goes on. Failed ones are passed over, so c alone is read.
    QVERIFY(m_raw->exec("update qv_upload_sub_file set fileState = 3 where name = 'c'"));
    QVERIFY(m_raw->exec("update qv_upload_sub_file set fileState = 4 where name <> 'c'"));
    QList<UploadFileInfo> subs;
    QVERIFY(m_db->getTopUploadSubFileList(folder, subs));
    QCOMPARE(names(subs), QStringList({"c"}));
    QVERIFY(m_raw->exec("delete from qv_upload_sub_file where name <> 'a'"));
    subs.clear();
    // Finds a remaining sub row even when it has failed, where getTopUploadSubFileList would
    // return nothing. This lets a caller tell a folder with failures left from one that is done.
    QVERIFY(m_db->hasUploadSubFileList(folder, subs));
    QCOMPARE(names(subs), QStringList({"a"}));
    QCOMPARE(subs.first().fileState, 4);
    QList<UploadFileInfo> failed;
    QVERIFY(m_db->getUploadFailFileList(1, 10, folder, failed));
    QCOMPARE(names(failed), QStringList({"a"}));
    // The list of failed rows does not carry the folder's root path, unlike the rows read for
    // uploading.
    QVERIFY(failed.first().pRootPath.isEmpty());
}

// The next-rows reads of both queues: failed rows ahead are stepped over, rows
// queued in the same millisecond (a folder walk) keep their insertion order,
// and a row that changes state is seen by the next read.
void TstDbTables::nextSubRowsSkipFailed_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("states");       // one row per digit, in insertion order
    QTest::addColumn<QVariantList>("expected"); // positions of the rows read, in order

    // Seven failed rows at positions 0 to 6, then seven that can run at 7 to 13. The upload read
    // ends after five rows, at position 11, while the download read has room for all seven. States
    // 1, 2 and 3 are mixed to show that the state does not change the order.
    const QString failedAhead = QStringLiteral("44444443212213");
    const QString interleaved = QStringLiteral("4142434");
    const QVariantList none;
    QTest::newRow("upload, failed ahead") << true << failedAhead << ints({7, 8, 9, 10, 11});
    QTest::newRow("download, failed ahead") << false << failedAhead << ints({7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("upload, interleaved") << true << interleaved << ints({1, 3, 5});
    QTest::newRow("download, interleaved") << false << interleaved << ints({1, 3, 5});
    QTest::newRow("upload, all failed") << true << QStringLiteral("4444") << none;
    QTest::newRow("download, all failed") << false << QStringLiteral("4444") << none;
}

void TstDbTables::nextSubRowsSkipFailed()
{
    QFETCH(bool, upload);
    QFETCH(QString, states);
    QFETCH(QVariantList, expected);

    // No row with this id exists in either queue table. The sub row reads go by the pId in the
    // record they are given, so the test needs no folder on disk.
    const int folderId = 1;
    // Maps positions to row ids: ids[i] is the id of the row made from digit i. readNext turns ids
    // back into positions with indexOf, so expectations can be written without knowing the ids.
    QVariantList ids;
    for (int i = 0; i < states.size(); ++i) {
        const int state = states.at(i).digitValue();
        const QString name = QStringLiteral("f%1").arg(i);
        // All rows share createTime 1000, so the time cannot settle their order and the insertion
        // order has to.
        QVERIFY(upload ? m_raw->exec("insert into qv_upload_sub_file (pId, name, filePath, fileState, "
                                     "createTime) values (?, ?, ?, ?, 1000)",
                                     {folderId, name, "/l/" + name, state})
                       : m_raw->exec("insert into qv_down_sub_file (pId, pNamePath, fileName, savePath, "
                                     "fileState, createTime) values (?, '', ?, '/s', ?, 1000)",
                                     {folderId, name, state}));
        // last_insert_rowid belongs to a connection, so it must be asked on the one that made the
        // insert, before the next insert.
        ids << m_raw->value("select last_insert_rowid()");
    }
    QCOMPARE(ids.size(), states.size());

    auto readNext = [&]() {
        QVariantList got;
        if (upload) {
            UploadFileInfo folder = upRow("/l", true);
            folder.fId = folderId;
            QList<UploadFileInfo> rows;
            // A failed read gives -1, which is no position. An empty result would look right in
            // the cases where all rows have failed.
            if (!m_db->getTopUploadSubFileList(folder, rows))
                return QVariantList{-1};
            for (const auto& r : rows)
                got << ids.indexOf(r.fId);
        } else {
            DownFileInfo folder = downRow(1, "d", true);
            folder.fId = folderId;
            QList<DownFileInfo> rows;
            if (!m_db->getTopDwonSubFileList(folder, rows))
                return QVariantList{-1};
            for (const auto& r : rows)
                got << ids.indexOf(r.fId);
        }
        return got;
    };
    QCOMPARE(readNext(), expected);

    // The first row is restarted: it runs before everything else again.
    bool ok = false;
    if (upload) {
        UploadFileInfo row;
        // isSubItem sends the update to the sub table. Row ids are counted per table, so without
        // it the same number would mean a top row.
        row.isSubItem = true;
        row.fId = ids.first().toInt();
        row.fileState = 2;
        ok = m_db->updateUploadFileStatus(row);
    } else {
        DownFileInfo row;
        row.isSubItem = true;
        row.fId = ids.first().toInt();
        row.fileState = 2;
        ok = m_db->updateDownFileStatus(row);
    }
    QVERIFY(ok);
    const QVariantList next = readNext();
    QVERIFY(!next.isEmpty());
    QCOMPARE(next.first().toInt(), 0);
    // Behind the restarted row comes the earlier list, shortened where the limit is reached. With
    // failed rows ahead, the upload read changes from 7, 8, 9, 10, 11 to 0, 7, 8, 9, 10, so four
    // old positions are compared. With all rows failed nothing but 0 remains.
    QCOMPARE(next.mid(1), expected.mid(0, next.size() - 1));
}

void TstDbTables::uploadPagingAndBigValues()
{
    QList<UploadFileInfo> rows;
    for (int i = 0; i < 5; ++i)
        rows << upRow(QStringLiteral("%1/p%2").arg(m_files).arg(i));
    // Both values exceed 32 bits, so a column or a conversion that is too narrow would show.
    rows[2].fileSize = 5000000000LL;
    rows[2].dirId = 9000000000LL;
    QVERIFY(m_db->addUploadFile(rows));
    // States 4, 1, 2, 1, 3 with falling times: running first, each state oldest first.
    QVERIFY(m_raw->exec("update qv_upload_file set createTime = 100 - fId"));
    // Ids 1 to 5 are p0 to p4 with times 99 to 95. State 1 has p3 (96) and p1 (98), so the older
    // p3 leads. Then come p2 in state 2, p4 in state 3 and the failed p0, which two pages of two
    // do not reach.
    QVERIFY(m_raw->exec("update qv_upload_file set fileState = case fId when 1 then 4 when 2 then 1 "
                        "when 3 then 2 when 4 then 1 else 3 end"));
    QList<UploadFileInfo> page;
    QVERIFY(m_db->getUploadFileList(1, 2, kUser, kDev, page));
    QCOMPARE(names(page), QStringList({"p3", "p1"}));
    QVERIFY(m_db->getUploadFileList(2, 2, kUser, kDev, page));   // appends
    QCOMPARE(names(page), QStringList({"p3", "p1", "p2", "p4"}));
    QCOMPARE(page.at(2).fileSize, 5000000000LL);
    QCOMPARE(page.at(2).dirId, 9000000000LL);

    // Only the parent id and the external path change; the row is chosen by its id, here that of
    // p2.
    QVERIFY(m_db->updateUploadFilePDirOrPPath(page.at(2).fId, 8000000000LL, "/ext/x"));
    UploadFileInfo back;
    QVERIFY(m_db->getUploadFileWidthFId(page.at(2).fId, back));
    QCOMPARE(back.pDirId, 8000000000LL);
    QCOMPARE(back.pExternalPath, QString("/ext/x"));
}

void TstDbTables::uploadFolderStatus_data()
{
    QTest::addColumn<bool>("folderRowOnly");
    QTest::newRow("folder and its sub rows") << false;
    QTest::newRow("folder row only") << true;
}

void TstDbTables::uploadFolderStatus()
{
    QFETCH(bool, folderRowOnly);
    const QString root = m_files + "/two";
    QVERIFY(writeFile(root + "/a", 1));
    QVERIFY(writeFile(root + "/b", 1));
    QList<UploadFileInfo> rows{upRow(root, true)};
    QVERIFY(m_db->addUploadFile(rows));
    UploadFileInfo folder = topUploads().first();
    folder.fileState = 3;
    folder.fileWriteLen = 1234;
    folder.fileSize = 99;
    // One half is exact in binary, so the value can be compared for equality after its way through
    // the database.
    folder.progress = 0.5f;
    folder.msg = "paused";
    // Without the flag, a folder's new state and written length are also copied to its sub rows.
    // With it, the folder's row changes alone, and the sub rows keep the state 2 and length 0 they
    // were queued with.
    QVERIFY(m_db->updateUploadFileStatus(folder, folderRowOnly));

    const UploadFileInfo back = topUploads().first();
    QCOMPARE(back.fileState, 3);
    QCOMPARE(back.fileSize, 99LL);
    QCOMPARE(back.progress, 0.5f);
    QCOMPARE(back.msg, QString("paused"));
    const QVariantList subStates = m_raw->column("select fileState from qv_upload_sub_file");
    const QVariantList subLens = m_raw->column("select fileWriteLen from qv_upload_sub_file");
    QCOMPARE(subStates, folderRowOnly ? ints({2, 2}) : ints({3, 3}));
    QCOMPARE(subLens, folderRowOnly ? ints({0, 0}) : ints({1234, 1234}));
}

// State 5 turns a status update into a removal. A finished sub row is just deleted. A finished top
// row is replaced by a record in qv_finish_file, and sub rows still left under it go too, which is
// why one of the two stays behind before the folder is finished.
void TstDbTables::uploadFinishMovesRow()
{
    const QString root = m_files + "/done";
    QVERIFY(writeFile(root + "/a", 1));
    QVERIFY(writeFile(root + "/b", 1));
    QList<UploadFileInfo> rows{upRow(root, true)};
    QVERIFY(m_db->addUploadFile(rows));
    UploadFileInfo folder = topUploads().first();

    QList<UploadFileInfo> subs;
    QVERIFY(m_db->getTopUploadSubFileList(folder, subs));
    subs.first().fileState = 5;
    QVERIFY(m_db->updateUploadFileStatus(subs.first()));
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 1);
    QCOMPARE(m_raw->count("qv_finish_file"), 0);   // a sub row only leaves

    folder.fileState = 5;
    folder.fileMd5 = "abc";
    QVERIFY(m_db->updateUploadFileStatus(folder));
    QCOMPARE(m_raw->count("qv_upload_file"), 0);
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 0);
    QList<FinishFileInfo> done;
    QVERIFY(m_db->getFinishFileList(1, 10, kUser, kDev, done));
    QCOMPARE(done.size(), 1);
    QVERIFY(done.first().isUp);
    QVERIFY(done.first().isFolder);
    // An upload has no remote file id of its own at this point, so the finished record takes the
    // queue row's id. For downloads the same field holds the remote id.
    QCOMPARE(done.first().fileId, qint64(folder.fId));
    QCOMPARE(done.first().filePath, root);
    // The finished record keeps the local path in filePath and the upload's destination, upPath,
    // in savePath.
    QCOMPARE(done.first().savePath, QString("/disk/Uploads"));
    QCOMPARE(done.first().fileMd5, QString("abc"));
    QVERIFY(done.first().usbFilePath.isEmpty());
}

void TstDbTables::uploadFinishRollsBack()
{
    const QString root = m_files + "/kept";
    QVERIFY(writeFile(root + "/a", 1));
    QList<UploadFileInfo> rows{upRow(root, true)};
    QVERIFY(m_db->addUploadFile(rows));
    UploadFileInfo folder = topUploads().first();
    // The second statement of the change fails: the first must not stay.
    QVERIFY(m_raw->exec("CREATE TRIGGER keep BEFORE DELETE ON qv_upload_file "
                        "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    folder.fileState = 5;
    // The sub row must survive as well: record, queue row and sub rows change in one transaction,
    // so after a failure the folder can be finished again later.
    QVERIFY(!m_db->updateUploadFileStatus(folder));
    QCOMPARE(m_raw->count("qv_finish_file"), 0);
    QCOMPARE(m_raw->count("qv_upload_file"), 1);
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 1);
}

void TstDbTables::bulkStartPause_data()
{
    QTest::addColumn<bool>("toStart");
    QTest::addColumn<QVariantList>("topAfter");   // tops were 1, 2, 3, 4
    QTest::addColumn<QVariantList>("subAfter");   // each top has sub rows in states 1 and 4
    // Starting changes paused and failed tops to 2 and leaves running and waiting ones as they
    // are. Sub rows follow only where their top changed: folders 3 and 4 go to 2, 2, while folders
    // 1 and 2 keep 1, 4.
    QTest::newRow("start") << true << ints({1, 2, 2, 2}) << ints({1, 4, 1, 4, 2, 2, 2, 2});
    // Pausing changes running, waiting and paused tops to 3 together with their sub rows, even a
    // failed one. A top that had failed keeps state 4 and its sub rows as they were.
    QTest::newRow("pause") << false << ints({3, 3, 3, 4}) << ints({3, 3, 3, 3, 1, 4, 1, 4});
}

void TstDbTables::bulkStartPause()
{
    QFETCH(bool, toStart);
    QFETCH(QVariantList, topAfter);
    QFETCH(QVariantList, subAfter);
    QList<UploadFileInfo> rows;
    for (int i = 1; i <= 4; ++i) {
        const QString root = QStringLiteral("%1/d%2").arg(m_files).arg(i);
        QVERIFY(writeFile(root + "/y", 1));
        QVERIFY(writeFile(root + "/x", 1));
        rows << upRow(root, true);
    }
    // The same directory queued for another device gets id 5 and so state 5 below. Neither
    // statement may touch it.
    rows << upRow(m_files + "/d1", true, "dev-other");
    QVERIFY(m_db->addUploadFile(rows));
    // Gives the four tops states 1 to 4 by their ids, which works because the table is new and the
    // batch is stored in order.
    QVERIFY(m_raw->exec("update qv_upload_file set fileState = fId"));
    // The walk stores y before x, so each folder's pair reads 1, 4 when ordered by id, as the
    // expected lists assume.
    QVERIFY(m_raw->exec("update qv_upload_sub_file set fileState = case name when 'y' then 1 else 4 end"));

    // Same statements for both queues.
    QVERIFY(toStart ? m_db->updateUploadFileStatusToStart(kUser, kDev) : m_db->updateUploadFileStatusToPause(kUser, kDev));
    QCOMPARE(m_raw->column("select fileState from qv_upload_file where deviceId = ? order by fId", {kDev}), topAfter);
    QCOMPARE(m_raw->column("select s.fileState from qv_upload_sub_file s join qv_upload_file t on s.pId = t.fId "
                           "where t.deviceId = ? order by s.fId", {kDev}), subAfter);
    QCOMPARE(m_raw->value("select fileState from qv_upload_file where deviceId = 'dev-other'").toInt(), 5);
}

// The summary has three values: 0 when nothing is paused or failed, which includes an empty queue,
// 1 when paused rows are all there is, and 2 when a failed row is present, even beside waiting
// ones.
void TstDbTables::aggregateState_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QVariantList>("states");
    QTest::addColumn<int>("expected");
    for (bool up : {true, false}) {
        const char* side = up ? "upload: " : "download: ";
        QTest::addRow("%sempty", side) << up << QVariantList() << 0;
        QTest::addRow("%swaiting only", side) << up << ints({2, 1}) << 0;
        QTest::addRow("%spaused only", side) << up << ints({3}) << 1;
        QTest::addRow("%sfailed and waiting", side) << up << ints({4, 2}) << 2;
    }
}

void TstDbTables::aggregateState()
{
    QFETCH(bool, upload);
    QFETCH(QVariantList, states);
    QFETCH(int, expected);
    for (const QVariant& s : states) {
        if (upload) {
            UploadFileInfo r = upRow(m_files + "/f" + s.toString());
            r.fileState = s.toInt();
            QList<UploadFileInfo> rows{r};
            QVERIFY(m_db->addUploadFile(rows));
        } else {
            // The state also serves as the remote file id, which keeps the rows of one case
            // distinct.
            DownFileInfo r = downRow(s.toInt(), "f");
            r.fileState = s.toInt();
            QVERIFY(m_db->addDownFile(r));
        }
    }
    // Rows of another device never count.
    UploadFileInfo other = upRow(m_files + "/o", false, "dev-other");
    // Paused on purpose: if rows of another device were counted, the empty case would give 1
    // instead of 0.
    other.fileState = 3;
    QList<UploadFileInfo> others{other};
    QVERIFY(m_db->addUploadFile(others));
    DownFileInfo otherDown = downRow(1, "o", false, "dev-other");
    otherDown.fileState = 3;
    QVERIFY(m_db->addDownFile(otherDown));

    // -1 is no valid summary, so a call that succeeds without setting the value is noticed.
    int state = -1;
    QVERIFY(upload ? m_db->getUpFileState(kUser, kDev, state) : m_db->getDownFileState(kUser, kDev, state));
    QCOMPARE(state, expected);
}

void TstDbTables::pathChecks_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("queued");     // hasUploadFileWithFilePath
    QTest::addColumn<bool>("uploaded");   // hasFinishFileWithFilePath

    // Stored: queued "/h/it's.txt" and "/h/Ünïcödé 文件.txt", uploaded "/h/up'load.txt",
    // downloaded "/h/down.txt", and "/h/other.txt" queued and uploaded for another device.
    QTest::newRow("single quote queued") << QStringList{"/h/x", "/h/it's.txt"} << true << false;
    QTest::newRow("unicode queued") << QStringList{"/h/Ünïcödé 文件.txt"} << true << false;
    QTest::newRow("single quote uploaded") << QStringList{"/h/up'load.txt"} << false << true;
    // Paths are compared with their letter case, as file names on Linux are.
    QTest::newRow("case differs") << QStringList{"/h/IT'S.txt", "/h/Up'load.txt"} << false << false;
    // A finished download of the same path does not mean the file was uploaded, so the check looks
    // at records with isUp set.
    QTest::newRow("downloaded only") << QStringList{"/h/down.txt"} << false << false;
    QTest::newRow("another device") << QStringList{"/h/other.txt"} << false << false;
    // The text is compared as a path like any other. Were it pasted into the statement, its quote
    // would close the list and the condition would hold for each row, making both answers true.
    QTest::newRow("quote injection") << QStringList{"') or 1=1 or ('"} << false << false;
    // Asking about no paths gives false for both checks.
    QTest::newRow("empty list") << QStringList() << false << false;
}

void TstDbTables::pathChecks()
{
    QFETCH(QStringList, asked);
    QFETCH(bool, queued);
    QFETCH(bool, uploaded);
    QList<UploadFileInfo> rows{upRow("/h/it's.txt"), upRow(QString::fromUtf8("/h/Ünïcödé 文件.txt")),
                               upRow("/h/other.txt", false, "dev-other")};
    QVERIFY(m_db->addUploadFile(rows));
    FinishFileInfo up;
    up.filePath = "/h/up'load.txt";
    up.accessId = kUser;
    up.deviceId = kDev;
    up.isUp = true;
    QVERIFY(m_db->addFinishFile(up));
    // A copy of the uploaded record with another path and the direction turned round, so the
    // direction is what decides the "downloaded only" case.
    FinishFileInfo down = up;
    down.filePath = "/h/down.txt";
    down.isUp = false;
    QVERIFY(m_db->addFinishFile(down));
    FinishFileInfo otherDevice = up;
    otherDevice.filePath = "/h/other.txt";
    otherDevice.deviceId = "dev-other";
    QVERIFY(m_db->addFinishFile(otherDevice));

    QStringList paths;
    for (const QString& p : asked)
        paths << QString::fromUtf8(p.toUtf8());
    QCOMPARE(m_db->hasUploadFileWithFilePath(paths, kUser, kDev), queued);
    QCOMPARE(m_db->hasFinishFileWithFilePath(paths, kUser, kDev), uploaded);
}

void TstDbTables::manyPathsInOneCheck()
{
    QList<UploadFileInfo> rows{upRow("/h/last.txt")};
    QVERIFY(m_db->addUploadFile(rows));
    QStringList paths;
    // 2500 paths are more than the 999 bound values an SQLite build may allow in one statement, so
    // the check has to work for lists beyond that size.
    for (int i = 0; i < 2500; ++i)
        paths << QStringLiteral("/h/n%1").arg(i);
    QVERIFY(!m_db->hasUploadFileWithFilePath(paths, kUser, kDev));
    // The one queued path comes last, as number 2501. A check that looked at the first group of
    // paths only would miss it.
    paths << "/h/last.txt";
    QVERIFY(m_db->hasUploadFileWithFilePath(paths, kUser, kDev));
}

void TstDbTables::uploadDeletesAreScoped()
{
    const QString root = m_files + "/del";
    QVERIFY(writeFile(root + "/a", 1));
    // Four rows that differ from one another in path, device or user. The two folder rows share a
    // directory and are each walked, which gives two sub rows for one file on disk.
    QList<UploadFileInfo> rows{upRow(root, true), upRow(m_files + "/b"), upRow(root, true, "dev-other"),
                               upRow(m_files + "/b", false, kDev, "user-b")};
    QVERIFY(m_db->addUploadFile(rows));
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 2);

    const UploadFileInfo folder = topUploads().first();
    QVERIFY(folder.isFolder);
    QVERIFY(m_db->deleteUploadFile(folder));
    QCOMPARE(m_raw->count("qv_upload_file"), 3);
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 1);

    QVERIFY(m_db->deleteAllUploadFile(kUser, kDev));
    // Device and user must both match for a row to be deleted: one survivor has the same user on
    // another device, the other the same device with another user. The remaining sub row belongs
    // to the first.
    QCOMPARE(m_raw->column("select deviceId || '/' || accessId from qv_upload_file order by fId"),
             QVariantList({"dev-other/user-a", "dev-1/user-b"}));
    QCOMPARE(m_raw->count("qv_upload_sub_file"), 1);
}

// ---- Download queue ------------------------------------------------------------------

void TstDbTables::downQueuedCheck()
{
    DownFileInfo probe = downRow(42, "a.pdf");
    // A leftover id shows that hasDownFile writes to the record: without a match it sets fId to 0,
    // and with one, as further down, to the id of the queued row.
    probe.fId = 77;
    QVERIFY(!m_db->hasDownFile(probe));
    QCOMPARE(probe.fId, 0);
    int fId = -1;
    // A search without a match succeeds and reports id 0, so the caller has to look at fId and not
    // at the return value.
    QVERIFY(m_db->getDownFileFid(probe, fId));
    QCOMPARE(fId, 0);

    DownFileInfo row = downRow(42, "a.pdf");   // empty peripheral path
    // Unlike addUploadFile, which leaves the caller's list alone, this call fills in the record's
    // id and time. Later updates and sub rows depend on that id.
    QVERIFY(m_db->addDownFile(row));
    QVERIFY(row.fId > 0);                      // the id comes from the insert
    QVERIFY(row.createTime > 0);
    DownFileInfo usb = downRow(42, "a.pdf");
    usb.usbFilePath = "/usb/a.pdf";
    QVERIFY(!m_db->hasDownFile(usb));          // same file id from a peripheral is another row
    QVERIFY(m_db->addDownFile(usb));
    QVERIFY(usb.fId != row.fId);

    DownFileInfo again = downRow(42, "a.pdf");
    QVERIFY(m_db->hasDownFile(again));
    QCOMPARE(again.fId, row.fId);
    QVERIFY(m_db->getDownFileFid(again, fId));
    QCOMPARE(fId, row.fId);
    DownFileInfo otherUser = downRow(42, "a.pdf", false, kDev, "user-b");
    QVERIFY(!m_db->hasDownFile(otherUser));

    // Both the remote id and the size are beyond 32 bits.
    DownFileInfo big = downRow(6000000000LL, "big.iso");
    big.fileSize = 7000000000LL;
    QVERIFY(m_db->addDownFile(big));
    DownFileInfo back;
    QVERIFY(m_db->getDownFileWidthFId(big.fId, back));
    QCOMPARE(back.fileId, 6000000000LL);
    QCOMPARE(back.fileSize, 7000000000LL);
    QCOMPARE(back.fileCatetory, 3);
    QCOMPARE(back.filePath, QString("/remote/big.iso"));
    DownFileInfo untouched;
    untouched.fileName = "kept";
    QVERIFY(m_db->getDownFileWidthFId(9999, untouched));
    QCOMPARE(untouched.fileName, QString("kept"));
}

void TstDbTables::downReadsAndLimits()
{
    for (int i = 0; i < 3; ++i) {
        DownFileInfo r = downRow(i + 1, QStringLiteral("d%1").arg(i));
        QVERIFY(m_db->addDownFile(r));
    }
    QVERIFY(m_raw->exec("update qv_down_file set createTime = 100 - fId"));
    QList<DownFileInfo> next;
    QVERIFY(m_db->getTopDownFileList(kUser, kDev, next));
    // Ids 1 to 3 get times 99 to 97, so d2 is the oldest. The read returns two rows at most and
    // leaves d0 waiting.
    QCOMPARE(names(next), QStringList({"d2", "d1"}));
    QVERIFY(m_raw->exec("update qv_down_file set fileState = 3 + (fId % 2)"));
    next.clear();
    QVERIFY(m_db->getTopDownFileList(kUser, kDev, next));
    QVERIFY(next.isEmpty());

    DownFileInfo folder = downRow(50, "folder", true);
    QVERIFY(m_db->addDownFile(folder));
    QList<DownFileInfo> subs;
    for (int i = 0; i < 3; ++i) {
        DownFileInfo s = downRow(60 + i, QStringLiteral("s%1").arg(i));
        s.isSubItem = true;
        s.pId = folder.fId;
        s.pNamePath = "/inner";
        subs << s;
    }
    QVERIFY(m_db->addDownFile(subs));   // the list form sorts rows by isSubItem
    QCOMPARE(m_db->getDownSubFileNum(folder.fId), 3);
    // s0 has failed, s1 is paused and s2 waits, with times rising in that order. The next read
    // passes over s0 and gives s1 before s2, so age decides and not state.
    QVERIFY(m_raw->exec("update qv_down_sub_file set createTime = fId, fileState = case fileName "
                        "when 's0' then 4 when 's1' then 3 else 2 end"));
    QList<DownFileInfo> run;
    QVERIFY(m_db->getTopDwonSubFileList(folder, run));
    QCOMPARE(names(run), QStringList({"s1", "s2"}));
    QVERIFY(run.first().isSubItem);
    QCOMPARE(run.first().accessId, kUser);
    QCOMPARE(run.first().fileCatetory, 3);
    QCOMPARE(run.first().pNamePath, QString("/inner"));
    QList<DownFileInfo> oldest;
    // Returns the oldest sub row whatever its state, here the failed one that the read above
    // passed over.
    QVERIFY(m_db->haspDwonSubFileList(folder, oldest));
    QCOMPARE(names(oldest), QStringList({"s0"}));
    QList<DownFileInfo> failed;
    QVERIFY(m_db->getDownFailFileList(1, 10, folder, failed));
    QCOMPARE(names(failed), QStringList({"s0"}));
}

void TstDbTables::downPaging()
{
    for (int i = 1; i <= 65; ++i) {
        DownFileInfo r = downRow(i, QStringLiteral("r%1").arg(i));
        QVERIFY(m_db->addDownFile(r));
    }
    QVERIFY(m_raw->exec("update qv_down_file set createTime = fId"));
    QList<DownFileInfo> page;
    // Pages count from 1: page 2 of 30 skips 30 rows and gives r31 to r60. The last five rows
    // would be page 3.
    QVERIFY(m_db->getDownFileList(2, 30, kUser, kDev, page));
    QCOMPARE(page.size(), 30);
    QCOMPARE(page.first().fileName, QString("r31"));
    QCOMPARE(page.last().fileName, QString("r60"));
    int total = 0;
    QVERIFY(m_db->getDownFileTotalNum(kUser, kDev, total));
    QCOMPARE(total, 65);
}

void TstDbTables::downFolderStatus_data()
{
    QTest::addColumn<bool>("folderRowOnly");
    QTest::newRow("folder and its sub rows") << false;
    QTest::newRow("folder row only") << true;
}

void TstDbTables::downFolderStatus()
{
    QFETCH(bool, folderRowOnly);
    DownFileInfo folder = downRow(5, "f", true);
    QVERIFY(m_db->addDownFile(folder));
    for (int i = 0; i < 2; ++i) {
        DownFileInfo s = downRow(10 + i, "s");
        // addDownSubFile writes to the sub table by itself, so isSubItem need not be set here. pId
        // is what ties the row to its folder, whose id is known only after its own insert.
        s.pId = folder.fId;
        s.fileState = 3;
        QVERIFY(m_db->addDownSubFile(s));
    }
    folder.fileState = 2;
    folder.fileWriteLen = 77;
    folder.fileSize = 1000;
    folder.progress = 0.25f;
    folder.msg = "again";
    // As in the upload queue, the flag decides whether sub rows follow their folder. Here the
    // message is seen to go down to them together with the state.
    QVERIFY(m_db->updateDownFileStatus(folder, folderRowOnly));
    DownFileInfo back;
    QVERIFY(m_db->getDownFileWidthFId(folder.fId, back));
    QCOMPARE(back.fileSize, 1000LL);
    QCOMPARE(back.msg, QString("again"));
    QCOMPARE(m_raw->column("select fileState from qv_down_sub_file"), folderRowOnly ? ints({3, 3}) : ints({2, 2}));
    QCOMPARE(m_raw->column("select msg from qv_down_sub_file"),
             folderRowOnly ? QVariantList({"", ""}) : QVariantList({"again", "again"}));
}

// The folder recorded as finished is savePath plus the name it was really written under. That name
// may be numbered when the plain one was taken; it is found in the stored row or in the record
// passed in, and where both are empty the item's own name is used.
void TstDbTables::downFinishRecordsWrittenFolder_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("storedSaveName");
    QTest::addColumn<QString>("recordSaveName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file") << false << "" << "" << "/home/u/Downloads";
    QTest::newRow("folder, plain name") << true << "Photos" << "" << "/home/u/Downloads/Photos";
    QTest::newRow("folder, numbered name stored") << true << "Photos(1)" << "" << "/home/u/Downloads/Photos(1)";
    QTest::newRow("folder, numbered name in record") << true << "" << "Photos(2)" << "/home/u/Downloads/Photos(2)";
    QTest::newRow("folder, not started") << true << "" << "" << "/home/u/Downloads/Photos";
}

void TstDbTables::downFinishRecordsWrittenFolder()
{
    QFETCH(bool, folder);
    QFETCH(QString, storedSaveName);
    QFETCH(QString, recordSaveName);
    QFETCH(QString, expected);
    DownFileInfo row = downRow(9, "Photos", folder);
    row.usbFilePath = "/usb/Photos";
    QVERIFY(m_db->addDownFile(row));
    DownFileInfo sub = downRow(10, "in.jpg");
    sub.pId = row.fId;
    QVERIFY(m_db->addDownSubFile(sub));
    // Only the table learns this name. The record in hand still has an empty saveName, so the
    // update has to look the name up itself.
    if (!storedSaveName.isEmpty())
        QVERIFY(m_db->updateDownFileSaveName(row.fId, storedSaveName));

    row.saveName = recordSaveName;
    row.fileState = 5;
    QVERIFY(m_db->updateDownFileStatus(row));
    QCOMPARE(m_raw->count("qv_down_file"), 0);
    // The sub row is added in the plain file case as well and stays there, since only a finished
    // folder clears sub rows by its id.
    QCOMPARE(m_raw->count("qv_down_sub_file"), folder ? 0 : 1);
    QList<FinishFileInfo> done;
    QVERIFY(m_db->getFinishFileList(1, 10, kUser, kDev, done));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().savePath, expected);
    QVERIFY(!done.first().isUp);
    // The remote id given to downRow, not the row id, so a later look at the finished list can
    // still find the file on the device.
    QCOMPARE(done.first().fileId, 9LL);
    QCOMPARE(done.first().usbFilePath, QString("/usb/Photos"));
    QCOMPARE(done.first().filePath, QString("/remote/Photos"));
}

void TstDbTables::downFinishRollsBack()
{
    DownFileInfo row = downRow(1, "a");
    QVERIFY(m_db->addDownFile(row));
    QVERIFY(m_raw->exec("CREATE TRIGGER keep BEFORE DELETE ON qv_down_file BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    row.fileState = 5;
    QVERIFY(!m_db->updateDownFileStatus(row));
    QCOMPARE(m_raw->count("qv_finish_file"), 0);
    QCOMPARE(m_raw->count("qv_down_file"), 1);

    // A finished sub row only leaves the queue.
    QVERIFY(m_raw->exec("DROP TRIGGER keep"));
    DownFileInfo sub = downRow(2, "s");
    sub.pId = row.fId;
    QVERIFY(m_db->addDownSubFile(sub));
    // Marks the record as a sub row for the update. Ids of the two tables can coincide, so without
    // this mark the top row with the same number would be finished instead.
    sub.isSubItem = true;
    sub.fileState = 5;
    QVERIFY(m_db->updateDownFileStatus(sub));
    QCOMPARE(m_raw->count("qv_down_sub_file"), 0);
    QCOMPARE(m_raw->count("qv_finish_file"), 0);
}

void TstDbTables::downBatchRollsBack()
{
    QVERIFY(m_raw->exec("CREATE TRIGGER refuse BEFORE INSERT ON qv_down_sub_file WHEN NEW.fileName = 'bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DownFileInfo top = downRow(1, "top");
    DownFileInfo good = downRow(2, "good");
    good.isSubItem = true;
    DownFileInfo bad = downRow(3, "bad");
    bad.isSubItem = true;
    // The first two rows are accepted and go to different tables before the third is refused. Both
    // counts of 0 show that a single transaction spans the two tables.
    QList<DownFileInfo> rows{top, good, bad};
    QVERIFY(!m_db->addDownFile(rows));
    QCOMPARE(m_raw->count("qv_down_file"), 0);
    QCOMPARE(m_raw->count("qv_down_sub_file"), 0);
    QList<DownFileInfo> empty;
    QVERIFY(m_db->addDownFile(empty));
}

// Writes kept behind are in no one's way until they go in: another thread's
// write gets in meanwhile, and the file holds none of them. Any other use of
// the same object on the thread puts them in first, in order, so it reads what
// it wrote; a write that fails takes back the ones that went in with it.
void TstDbTables::writesKeptBehind()
{
    DownFileInfo a = downRow(1, "a");
    DownFileInfo b = downRow(2, "b");
    QVERIFY(m_db->addDownFile(a));
    QVERIFY(m_db->addDownFile(b));
    QList<bool> heard;
    {
        DBHelp::WriteBehind kept(*m_db);
        // Called once for each group that was tried, with true when the group is in the file and
        // false when it was taken back. The list heard therefore shows when groups are written as
        // well as how they ended.
        kept.setOnWritten([&](bool inFile) { heard.append(inFile); });
        a.fileState = TransferState::Paused;
        // The row is copied into the function because it runs later, and a is changed again before
        // the second group is written. Capturing it by reference would write the newer state.
        kept.add([&, row = a] { return m_db->updateDownFileStatus(row, false); });
        std::atomic<bool> written{false};
        // This write needs the database's lock. Its quick end shows that keeping a change behind
        // does not hold the lock.
        std::unique_ptr<QThread> writer(QThread::create([&] { written = m_db->deleteAllFinishFile(kUser, kDev); }));
        writer->start();
        QVERIFY(writer->wait(10000));
        QVERIFY(written.load());
        // The raw connection reads the file itself and still finds the old state, while the read
        // through m_db below first writes what is kept and then finds the new one.
        QCOMPARE(m_raw->value("select fileState from qv_down_file where fId = ?", {a.fId}).toInt(),
                 int(TransferState::Waiting));
        DownFileInfo read;
        QVERIFY(m_db->getDownFileWidthFId(a.fId, read));
        QCOMPARE(read.fileState, int(TransferState::Paused));
        QCOMPARE(heard, QList<bool>({true}));

        // Lets the change to paused through and refuses the one to failed, so the second group
        // breaks at its second write.
        QVERIFY(m_raw->exec("CREATE TRIGGER refuse BEFORE UPDATE ON qv_down_file WHEN NEW.fileState = 4 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        b.fileState = TransferState::Paused;
        kept.add([&, row = b] { return m_db->updateDownFileStatus(row, false); });
        a.fileState = TransferState::Failed;
        kept.add([&, row = a] { return m_db->updateDownFileStatus(row, false); });
        QVERIFY(!kept.commit());
        QCOMPARE(heard, QList<bool>({true, false}));
        // b's write had succeeded but went back with a's, so b is waiting again. a keeps the
        // paused state from the first group, which was already in the file.
        QCOMPARE(m_raw->column("select fileState from qv_down_file order by fId"),
                 ints({int(TransferState::Paused), int(TransferState::Waiting)}));
        // The failed group is not kept for another try. Nothing is left to write, so this commit
        // succeeds and reports nothing, and neither does the end of the scope, as the count of 2
        // below confirms.
        QVERIFY(kept.commit());
    }
    QCOMPARE(heard.size(), 2);
}

void TstDbTables::downDeletesAreScoped()
{
    DownFileInfo folder = downRow(1, "f", true);
    QVERIFY(m_db->addDownFile(folder));
    DownFileInfo sub = downRow(2, "s");
    sub.pId = folder.fId;
    QVERIFY(m_db->addDownSubFile(sub));
    // Same remote id and name as the first folder, but another device. Its row and sub row have to
    // survive each of the bulk calls below.
    DownFileInfo other = downRow(1, "f", true, "dev-other");
    QVERIFY(m_db->addDownFile(other));
    DownFileInfo otherSub = downRow(2, "s");
    otherSub.pId = other.fId;
    QVERIFY(m_db->addDownSubFile(otherSub));
    DownFileInfo paused = downRow(3, "p");
    paused.fileState = 3;
    QVERIFY(m_db->addDownFile(paused));

    QVERIFY(m_db->updateDownFileStatusToStart(kUser, kDev));
    QCOMPARE(m_raw->value("select fileState from qv_down_file where fId = ?", {paused.fId}).toInt(), 2);
    QVERIFY(m_db->updateDownFileStatusToPause(kUser, kDev));
    // Both rows of this device are paused, the waiting folder as well as the one just started, and
    // the folder's sub row follows.
    QCOMPARE(m_raw->column("select fileState from qv_down_file where deviceId = ?", {kDev}), ints({3, 3}));
    QCOMPARE(m_raw->column("select fileState from qv_down_sub_file where pId = ?", {folder.fId}), ints({3}));
    QCOMPARE(m_raw->value("select fileState from qv_down_file where fId = ?", {other.fId}).toInt(), 2);

    QVERIFY(m_db->deleteAllDownFile(kUser, kDev));
    QCOMPARE(m_raw->column("select fId from qv_down_file"), QVariantList({other.fId}));
    QCOMPARE(m_raw->column("select pId from qv_down_sub_file"), QVariantList({other.fId}));
    // Deleting one folder row takes its sub rows along, so none are left without a parent.
    QVERIFY(m_db->deleteDownFile(other));
    QCOMPARE(m_raw->count("qv_down_sub_file"), 0);
}

// ---- Finished transfers --------------------------------------------------------------

// A write of another thread that waits for the lock shows, for a queue that
// keeps its transaction open to let it go first; once in, it no longer does.
void TstDbTables::waitingWriterIsSeen()
{
    QVERIFY(!DBHelp::writerWaiting());
    // Reads need no lock: a reader on another thread while the lock is held
    // is not a writer waiting.
    QVERIFY(m_raw->exec("BEGIN IMMEDIATE"));
    std::atomic<bool> read{false};
    std::unique_ptr<QThread> reader(QThread::create([&] {
        QList<DownFileInfo> rows;
        read = m_db->getDownFileList(1, 10, kUser, kDev, rows);
    }));
    reader->start();
    QVERIFY(reader->wait(10000));
    QVERIFY(read.load());
    QVERIFY(!DBHelp::writerWaiting());

    std::atomic<bool> written{false};
    std::unique_ptr<QThread> writer(QThread::create([&] { written = m_db->deleteAllFinishFile(kUser, kDev); }));
    writer->start();
    // Polled, because the thread needs a moment to reach the lock. The check after it that the
    // thread has not finished shows it is waiting rather than done.
    QTRY_VERIFY(DBHelp::writerWaiting());
    QVERIFY(!writer->isFinished());
    QVERIFY(m_raw->exec("COMMIT"));
    QVERIFY(writer->wait(10000));
    QVERIFY(written.load());
    QVERIFY(!DBHelp::writerWaiting());
}

// A write that finds the lock held looks again at a short interval on every
// connection, whatever made it ready: it gets in at the first free moment,
// not after a sleep that grew with its wait. Counted by its looks: hundreds
// within one busy time-out, where sleeps that grow make a few dozen.
void TstDbTables::waitingWriterLooksAgainOften_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("tables made ready on the writing thread") << 0;
    QTest::newRow("upload queue's") << 1;
    QTest::newRow("download queue's") << 2;
}

void TstDbTables::waitingWriterLooksAgainOften()
{
    QFETCH(int, mode);
    // 200 looks within the 4 seconds allowed below mean one every 20 ms on average.
    const quint64 kLooks = 200;
    const QString path = m_dir->filePath("quorvella.db");
    QSemaphore opened;
    QSemaphore held;
    std::atomic<bool> written{false};
    std::unique_ptr<QThread> writer(QThread::create([&] {
        DBHelp other(mode, path);
        int count = -1;
        // A first read opens this thread's connection before the lock is taken. Work done while
        // opening then cannot be counted among the looks of the write being measured.
        other.getFinishFileTotalNum(kUser, kDev, count);   // this thread's connection, opened
        opened.release();
        held.acquire();
        written = other.deleteAllFinishFile(kUser, kDev);
    }));
    writer->start();
    QVERIFY(opened.tryAcquire(1, 10000));
    QVERIFY(m_raw->exec("BEGIN IMMEDIATE"));
    // Sampled while the lock is held and before the thread may go on, so the difference later
    // belongs to its wait. The two semaphores enforce this order: connection open, lock taken,
    // count noted, write started.
    const quint64 before = DBHelp::lockLooks();
    held.release();
    const bool lookedOften = QTest::qWaitFor([&] { return DBHelp::lockLooks() - before >= kLooks; }, 4000);
    const quint64 looks = DBHelp::lockLooks() - before;
    // Noted before COMMIT, because the write may end at any moment after it. The results are
    // checked only once the lock is free and the thread has ended, so a failing check leaves
    // neither behind.
    const bool waited = !writer->isFinished();
    QVERIFY(m_raw->exec("COMMIT"));
    QVERIFY(writer->wait(10000));
    QVERIFY2(lookedOften, qPrintable(QStringLiteral("%1 looks").arg(looks)));
    QVERIFY(waited);
    QVERIFY(written.load());
}

// A big folder's listing is stored in parts: a write of another thread that
// waits for the lock gets in between them, again and again, instead of
// waiting for the whole folder. Whenever it is in, the folder is half stored,
// and no read that picks, counts or finishes the folder's rows sees any of
// them; once stored, they all do.
// A queue's commits only ask for the log's copy, which runs on a thread of its
// own; one that keeps committing still finds its log copied back and started
// over, never longer than a bound, however much it writes.
void TstDbTables::queueLogStartsOverWhileItCommits()
{
    const QString path = m_dir->filePath("quorvella.db");
    DBHelp queue(2, path);
    QVERIFY(queue.isInitDB());
    const QString name(4000, QLatin1Char('n'));   // about a page a row
    qint64 longest = 0;
    for (int c = 0; c < 900; ++c) {   // some 9,000 pages: more than twice the bound
        QList<DownFileInfo> rows;
        for (int i = 0; i < 10; ++i)
            rows.append(downRow(c * 10 + i, name + QString::number(i)));
        QVERIFY(queue.addDownFile(rows));
        // Measured after each commit, keeping the largest size. The final size alone would not
        // show a log that had grown far and was then started over.
        longest = qMax(longest, QFileInfo(path + "-wal").size());
    }
    // 4,000 pages of 4 KiB with their frame headers (where the committing
    // thread copies it itself), and room for a few commits over it.
    const qint64 bound = 5000 * (4096 + 24);
    // The bound is 5000 × 4120 = 20,600,000 bytes, of which 4,000 pages take 16,480,000. A length
    // above zero is required too, since a missing log file would otherwise pass.
    QVERIFY2(longest > 0 && longest <= bound,
             qPrintable(QStringLiteral("the log reached %1 bytes").arg(longest)));
}

// A second thread writes and reads in a loop while this one stores one large listing. Each round
// makes a small write, counts the folder's rows through a raw connection and, when the count is
// between none and all, asks the reads of DBHelp whether they show anything. The raw count sees
// rows the queue's own reads must hide until the listing is complete.
void TstDbTables::waitingWriterGetsInBetweenListingParts()
{
    const int kRows = 3200;
    DownFileInfo folder = downRow(5, "big", true);
    QVERIFY(m_db->addDownFile(folder));
    QList<DownFileInfo> rows;
    for (int i = 0; i < kRows; ++i) {
        DownFileInfo s = downRow(100 + i, QStringLiteral("f%1").arg(i));
        s.pId = folder.fId;
        s.isSubItem = true;
        s.fileSize = 10;
        rows.append(s);
    }
    const QString path = m_dir->filePath("quorvella.db");
    QSemaphore writing;
    std::atomic<bool> stored{false};
    std::atomic<int> refused{0};
    std::atomic<int> inBetween{0};
    std::atomic<int> seenHalf{0};
    std::unique_ptr<QThread> writer(QThread::create([&] {
        DBHelp other(0, path);
        RawDb raw(path);
        const auto storedRows = [&] {
            return raw.value("select count(1) from qv_down_sub_file where pId = ?", {folder.fId}).toInt();
        };
        bool first = true;
        while (!stored.load()) {
            // Nothing matches this user and device, so no row is removed, but the call still has
            // to get the write lock. That makes it a harmless probe for whether writers are let
            // in.
            if (!other.deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device")))
                ++refused;
            // True in the first round only. The main thread waits for this signal, so storing
            // starts when the probe is already running and not while it is still opening its
            // connection.
            if (std::exchange(first, false))
                writing.release();
            const int before = storedRows();
            if (before == 0 || before == kRows)
                continue;
            QList<DownFileInfo> next;
            QList<DownFileInfo> firstSub;
            QList<DownFileInfo> failed;
            other.getTopDwonSubFileList(folder, next);
            other.haspDwonSubFileList(folder, firstSub);
            other.getDownFailFileList(1, 10, folder, failed);
            const bool seen = !next.isEmpty() || !firstSub.isEmpty() || !failed.isEmpty() ||
                              other.getDownSubFileNum(folder.fId) != 0 || other.getDownSubFileBytes(folder.fId) != 0;
            // Only a look at one moment of the half: no part came in meanwhile.
            if (storedRows() != before)
                continue;
            ++inBetween;
            if (seen)
                ++seenHalf;
        }
    }));
    writer->start();
    QVERIFY(writing.tryAcquire(1, 10000));
    // Failed rows have to be among them, or the read of failed rows would be empty for lack of any
    // and prove nothing. For example, file id 105 divides by 7 and gets state 4, while 106 gets 2.
    for (DownFileInfo& s : rows)
        s.fileState = s.fileId % 7 == 0 ? 4 : 2;   // failed ones among them
    const bool ok = m_db->addDownSubFile(rows);
    // Set whatever the result was and before the first check, because the thread's loop ends on
    // this flag alone.
    stored = true;
    QVERIFY(writer->wait(60000));
    QVERIFY(ok);
    QCOMPARE(refused.load(), 0);
    // Three rounds inside the listing show that the lock was given up repeatedly. A listing stored
    // in one transaction would give none.
    QVERIFY2(inBetween.load() >= 3, qPrintable(QStringLiteral("%1 writes in between").arg(inBetween.load())));
    QCOMPARE(seenHalf.load(), 0);

    // The rows hidden before all count now: 3200 rows of 10 bytes, 32,000 bytes in total.
    QCOMPARE(m_db->getDownSubFileNum(folder.fId), kRows);
    QCOMPARE(m_db->getDownSubFileBytes(folder.fId), qint64(10) * kRows);
    QList<DownFileInfo> next;
    QVERIFY(m_db->getTopDwonSubFileList(folder, next));
    QVERIFY(!next.isEmpty());
}

// The same for an upload folder's content, walked from the disk: the folder's
// row is stored first, its content after it in parts, and no read of the
// upload queue sees a half of it.
void TstDbTables::waitingWriterGetsInBetweenUploadFolderParts()
{
    const int kFiles = 3200;
    const QString root = m_files + "/many";
    for (int i = 0; i < kFiles; ++i)
        QVERIFY(writeFile(QStringLiteral("%1/f%2").arg(root).arg(i), 10));
    const QString path = m_dir->filePath("quorvella.db");
    QSemaphore writing;
    std::atomic<bool> stored{false};
    std::atomic<int> refused{0};
    std::atomic<int> inBetween{0};
    std::atomic<int> readsBetween{0};
    std::atomic<int> seenHalf{0};
    std::unique_ptr<QThread> writer(QThread::create([&] {
        DBHelp other(0, path);
        RawDb raw(path);
        bool first = true;
        while (!stored.load()) {
            UploadFileInfo folder;
            // Looked up anew in each round, since the folder's row appears only while the main
            // thread is working. Until then the query has no result and the id is 0, which ends
            // the round early.
            folder.fId = raw.value("select fId from qv_upload_file where filePath = ?", {root}).toInt();
            const auto storedRows = [&] {
                return raw.value("select count(1) from qv_upload_sub_file where pId = ?", {folder.fId}).toInt();
            };
            // A write that starts with a part in and ends before the last one
            // went in between two parts.
            const int partsBefore = folder.fId == 0 ? 0 : storedRows();
            if (!other.deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device")))
                ++refused;
            if (std::exchange(first, false))
                writing.release();
            if (folder.fId == 0)
                continue;
            const int before = storedRows();
            // partsBefore was counted before the write and before after it. A part was already in
            // when the write began and the last one was still missing when it had ended, so the
            // write fell between two parts.
            if (partsBefore > 0 && before < kFiles)
                ++inBetween;
            if (before == 0 || before == kFiles)
                continue;
            // Reads go on beside the parts (only writers are let in): they
            // count where no part went in under them.
            QList<UploadFileInfo> next;
            QList<UploadFileInfo> firstSub;
            QList<UploadFileInfo> failed;
            other.getTopUploadSubFileList(folder, next);
            other.hasUploadSubFileList(folder, firstSub);
            other.getUploadFailFileList(1, 10, folder, failed);
            const bool seen = !next.isEmpty() || !firstSub.isEmpty() || !failed.isEmpty() ||
                              other.getUploadSubFileNum(folder.fId) != 0 ||
                              other.getUploadSubFileBytes(folder.fId) != 0;
            // A part that went in during the reads could have been the last one and made the rows
            // rightly visible, so such a round is not judged.
            if (storedRows() != before)
                continue;
            ++readsBetween;
            if (seen)
                ++seenHalf;
        }
    }));
    writer->start();
    QVERIFY(writing.tryAcquire(1, 10000));
    QList<UploadFileInfo> rows{upRow(root, true)};
    const bool ok = m_db->addUploadFile(rows);
    stored = true;
    QVERIFY(writer->wait(60000));
    QVERIFY(ok);
    QCOMPARE(refused.load(), 0);
    QVERIFY2(inBetween.load() >= 3, qPrintable(QStringLiteral("%1 writes in between").arg(inBetween.load())));
    // One undisturbed round is enough here: reads do not hold the parts back, so many rounds have
    // a part going in under them and are dropped.
    QVERIFY2(readsBetween.load() >= 1, qPrintable(QStringLiteral("%1 reads in between").arg(readsBetween.load())));
    QCOMPARE(seenHalf.load(), 0);

    const int folderId = m_raw->value("select fId from qv_upload_file where filePath = ?", {root}).toInt();
    QCOMPARE(m_db->getUploadSubFileNum(folderId), kFiles);
    QCOMPARE(m_db->getUploadSubFileBytes(folderId), qint64(10) * kFiles);
    QVERIFY(!m_db->uploadContentCut(folderId));
}

// A batch kept open on a thread (the download queue's held step) lets a write
// of another connection on the same thread go first, without waiting: nothing
// else on that thread could end the batch meanwhile. What the batch wrote is
// in the file then, and what it writes later too.
void TstDbTables::writeBesideOpenBatchOnItsThread()
{
    DBHelp queue(2, m_dir->filePath("quorvella.db"));
    FinishFileInfo early;
    early.fileName = QStringLiteral("early");
    early.accessId = kUser;
    early.deviceId = kDev;
    FinishFileInfo late = early;
    late.fileName = QStringLiteral("late");
    DBHelp::Batch batch(queue);
    QVERIFY(queue.addFinishFile(early));
    const quint64 before = DBHelp::lockLooks();
    QVERIFY(m_db->deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device")));
    // An unchanged count means the write did not have to look for a free lock even once, so the
    // batch had given way beforehand.
    QCOMPARE(DBHelp::lockLooks(), before);
    // The first record is in the file although commit has not been called. A batch is therefore
    // not a guarantee that its writes go in together.
    QCOMPARE(m_raw->count("qv_finish_file"), 1);
    QVERIFY(queue.addFinishFile(late));
    QVERIFY(batch.commit());
    QCOMPARE(m_raw->count("qv_finish_file"), 2);
}

void TstDbTables::finishedListAndDeletes()
{
    int count = -1;
    QVERIFY(m_db->getFinishFileTotalNum(kUser, kDev, count));
    QCOMPARE(count, 0);
    QList<FinishFileInfo> page;
    QVERIFY(m_db->getFinishFileList(1, 10, kUser, kDev, page));
    QVERIFY(page.isEmpty());

    // Inserted out of time order, so that the expected list, newest first, cannot come from the
    // order of insertion.
    const struct { const char* name; bool up; qint64 time; const char* device; } rows[] = {
        {"old-up", true, 100, "dev-1"}, {"new-down", false, 300, "dev-1"}, {"mid-up", true, 200, "dev-1"},
        {"elsewhere", true, 400, "dev-other"}};
    for (const auto& r : rows) {
        FinishFileInfo f;
        f.fileName = r.name;
        f.isUp = r.up;
        // A time given in the record is kept by addFinishFile, which the order checked below
        // depends on.
        f.createTime = r.time;
        f.accessId = kUser;
        f.deviceId = r.device;
        f.fileSize = 6000000000LL;
        QVERIFY(m_db->addFinishFile(f));
    }
    QVERIFY(m_db->getFinishFileTotalNum(kUser, kDev, count));
    QCOMPARE(count, 3);
    QVERIFY(m_db->getFinishFileList(1, 10, kUser, kDev, page));
    QStringList order;
    for (const auto& f : page)
        order << f.fileName;
    QCOMPARE(order, QStringList({"new-down", "mid-up", "old-up"}));
    QCOMPARE(page.first().fileSize, 6000000000LL);

    // A vanished row in the middle is no failure.
    FinishFileInfo gone;
    gone.fId = 9999;
    // Removes new-down and old-up with an unknown id between them. That old-up is gone shows the
    // loop goes on after an id without a row.
    QVERIFY(m_db->deleteFinishFiles({page.at(0), gone, page.at(2)}));
    QCOMPARE(m_raw->column("select fileName from qv_finish_file order by fId"), QVariantList({"mid-up", "elsewhere"}));
    QVERIFY(m_db->deleteFinishFiles({}));
    QVERIFY(m_db->deleteAllFinishFile(kUser, kDev));
    QCOMPARE(m_raw->column("select fileName from qv_finish_file"), QVariantList({"elsewhere"}));
}

// ---- Opened share links ----------------------------------------------------------------

namespace {
// Opened links are kept under this fixed device id in place of the id of the device that shares
// them, so one list holds the links of many devices.
const QString kLinkDevice = QStringLiteral("extlink_virtual_deviceId");

Extlink link(const QString& url)
{
    Extlink l;
    l.shareId = "sh-" + url.right(3);
    l.deviceId = "the-sharing-device";
    l.title = "title " + url;
    l.url = url;
    l.code = "ab12";
    l.deviceToken = "device-token-secret";
    l.dcsCookie = "cookie-secret";
    l.createdDate = 5000000000LL;
    return l;
}
} // namespace

void TstDbTables::linksScopedAndOrdered()
{
    for (int i = 0; i < 70; ++i)
        QVERIFY(m_db->addExtlink(kUser, kLinkDevice, link(QStringLiteral("https://s/%1").arg(i, 3, 10, QChar('0')))));
    // One link of another user and one under a real device. Neither may appear in the two pages
    // read below, which hold exactly 70 links.
    QVERIFY(m_db->addExtlink("user-b", kLinkDevice, link("https://s/b")));
    QVERIFY(m_db->addExtlink(kUser, kDev, link("https://s/real")));
    // Recorded in reverse of their own dates; the list goes by the time of recording.
    QVERIFY(m_raw->exec("update qv_extlink_list set oper_ctime = oid"));

    Extlinks first(0, 60, false, 0, 0);
    QVERIFY(m_db->getExtlinkList(kUser, kLinkDevice, first));
    QCOMPARE(first.list.size(), 60);
    QCOMPARE(first.list.first().url, QString("https://s/069"));
    // The first two arguments are the offset and the number of rows. Newest first, the first page
    // runs from 069 to 010, so the second holds the ten from 009 to 000.
    Extlinks second(60, 60, false, 0, 0);
    QVERIFY(m_db->getExtlinkList(kUser, kLinkDevice, second));
    QCOMPARE(second.list.size(), 10);
    QCOMPARE(second.list.first().url, QString("https://s/009"));
    QCOMPARE(second.list.last().url, QString("https://s/000"));

    Extlinks other(0, 60, false, 0, 0);
    // Each half of this pair occurs in the table, but not together in one row, so the list must be
    // empty.
    QVERIFY(m_db->getExtlinkList("user-b", kDev, other));
    QVERIFY(other.list.isEmpty());
}

void TstDbTables::linkReadBackAndNoSecrets()
{
    qint64 oid = -1;
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, link("https://s/one"), &oid));
    QVERIFY(oid > 0);
    // Any number other than zero has to read back as true, not just 1.
    QVERIFY(m_raw->exec("update qv_extlink_list set extractedCode = 7"));

    Extlinks page(0, 10, false, 0, 0);
    QVERIFY(m_db->getExtlinkList(kUser, kLinkDevice, page));
    QCOMPARE(page.list.size(), 1);
    const Extlink back = page.list.first();
    QCOMPARE(back.oid, oid);
    // The id the row was stored under comes back, not the sharing device's id that the record
    // carried.
    QCOMPARE(back.deviceId, kLinkDevice);
    QVERIFY(back.extractedCode);
    QCOMPARE(back.code, QString());   // the keychain keeps codes, not the table
    QCOMPARE(back.createdDate, 5000000000LL);
    QVERIFY(back.deviceToken.isEmpty());
    QVERIFY(back.dcsCookie.isEmpty());

    // The url given selects the rows, whatever the record's own says.
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, link("https://s/two")));
    // The record's own address differs from the one passed beside it. Were the record's used, no
    // row would match and the first link would stay unchanged.
    Extlink refreshed = link("https://s/elsewhere");
    refreshed.userId = "u9";
    refreshed.code = "zz99";
    QVERIFY(m_db->updateExtlink(kUser, kLinkDevice, "https://s/one", refreshed));
    // The user id is updated but the code is not stored, which leaves nothing after the slash.
    QCOMPARE(m_raw->value("select userId || '/' || code from qv_extlink_list where url = 'https://s/one'").toString(),
             QString("u9/"));
    QVERIFY(m_raw->value("select userId from qv_extlink_list where url = 'https://s/two'").toString()
            != QString("u9"));
    // Joins the token and cookie columns of both rows, so an empty result covers the insert and
    // the update at once.
    QCOMPARE(m_raw->value("select group_concat(deviceToken || dcsCookie, '') from qv_extlink_list").toString(),
             QString(""));
}

void TstDbTables::linkRemoval_data()
{
    QTest::addColumn<bool>("readBack");       // remove the record as read from the table
    QTest::addColumn<QString>("removerUser");
    QTest::addColumn<int>("remaining");
    QTest::newRow("read back") << true << kUser << 1;
    QTest::newRow("right after adding") << false << kUser << 1;
    QTest::newRow("another user's scope") << true << "user-b" << 2;
    QTest::newRow("another user's scope, fresh record") << false << "user-b" << 2;
}

void TstDbTables::linkRemoval()
{
    QFETCH(bool, readBack);
    QFETCH(QString, removerUser);
    QFETCH(int, remaining);
    const Extlink fresh = link("https://s/x");
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, fresh));
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, link("https://s/y")));
    // A record that was just added has no row id, since addExtlink was not asked for one. Removal
    // then has to find the row by other means than oid.
    Extlink target = fresh;
    if (readBack) {
        Extlinks page(0, 10, false, 0, 0);
        QVERIFY(m_db->getExtlinkList(kUser, kLinkDevice, page));
        // The list has the newest link first, so x, which was added before y, is expected at the
        // end.
        target = page.list.last();
        QCOMPARE(target.url, fresh.url);
    } else {
        QCOMPARE(target.oid, -1LL);
    }
    // Removing under another user matches no row and still counts as success, so what was removed
    // is checked by counting.
    QVERIFY(m_db->removeExtlink(removerUser, kLinkDevice, target));
    QCOMPARE(m_raw->count("qv_extlink_list"), remaining);
    // Two rows remain only when x was not removed, so its existence follows from the count.
    QCOMPARE(m_db->existExtlink(kUser, kLinkDevice, fresh.url), remaining == 2);
}

void TstDbTables::linkExistsExactly()
{
    const QString url = QString::fromUtf8("https://s/share?id=Ab'c&n=文");
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, link(url)));
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, link(url)));   // no uniqueness rule
    Extlinks page(0, 10, false, 0, 0);
    QVERIFY(m_db->getExtlinkList(kUser, kLinkDevice, page));
    QCOMPARE(page.list.size(), 2);

    QVERIFY(m_db->existExtlink(kUser, kLinkDevice, url));
    // The same address with one letter in another case. An address counts as known only when it
    // matches to the character, and the extra slash below is enough to make it another one.
    QVERIFY(!m_db->existExtlink(kUser, kLinkDevice, QString::fromUtf8("https://s/share?id=ab'c&n=文")));
    QVERIFY(!m_db->existExtlink(kUser, kLinkDevice, url + "/"));
    QVERIFY(!m_db->existExtlink("user-b", kLinkDevice, url));
    QVERIFY(!m_db->existExtlink(kUser, kLinkDevice, "' or '1'='1"));
}

// A file an older version wrote codes into: they come out as (share id, code)
// pairs, and neither the table nor the file keeps them.
void TstDbTables::oldCodesMoveOut()
{
    Extlink stored = link("https://s/share?shareId=sh-old");
    stored.shareId = "sh-old";
    QVERIFY(m_db->addExtlink(kUser, kLinkDevice, stored));
    DownFileInfo top = downRow(11, "a.bin");
    top.shareId = "sh-down";
    QVERIFY(m_db->addDownFile(top));
    DownFileInfo sub = downRow(12, "b.bin");
    sub.pId = top.fId;
    sub.shareId = "sh-sub";
    QList<DownFileInfo> subs{sub};
    QVERIFY(m_db->addDownSubFile(subs));
    // What an older version left, a code in a stored address among it.
    QVERIFY(m_raw->exec("update qv_extlink_list set code = 'Lk3x', url = 'https://s/share?shareId=sh-old&code=Qx7u'"));
    QVERIFY(m_raw->exec("update qv_down_file set extractedCode = 'Dn5w'"));
    QVERIFY(m_raw->exec("update qv_down_sub_file set extractedCode = 'Sb9z'"));

    QList<QPair<QString, QString>> codes;
    QVERIFY(m_db->takeOutExtlinkCodes(codes));
    // Compared as a set because the order of the three pairs does not matter. The code inside the
    // address is not reported as a pair of its own; the link's pair has the one from the code
    // column.
    QCOMPARE(QSet<QString>({codes.at(0).first + "=" + codes.at(0).second, codes.at(1).first + "=" + codes.at(1).second,
                            codes.at(2).first + "=" + codes.at(2).second}),
             QSet<QString>({"sh-old=Lk3x", "sh-down=Dn5w", "sh-sub=Sb9z"}));
    // The code column is empty and the address has lost its code parameter, while the share id in
    // it stays, so joining both gives the bare address.
    QCOMPARE(m_raw->value("select code || url from qv_extlink_list").toString(), QString("https://s/share?shareId=sh-old"));
    QCOMPARE(m_raw->value("select extractedCode from qv_down_file").toString(), QString());
    QCOMPARE(m_raw->value("select extractedCode from qv_down_sub_file").toString(), QString());
    // The raw connection is closed before the files are read, so that it has no part in what they
    // hold.
    m_raw.reset();
    // The pattern also takes in the files SQLite keeps beside the database, such as the
    // write-ahead log, where an old copy of a page could remain.
    for (const QString& file : QDir(m_dir->path()).entryList({"quorvella.db*"}, QDir::Files)) {
        QFile f(m_dir->filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes are searched because SQLite can leave old content in unused space after an
        // update. A query would no longer show it, but the file would still hold it.
        const QByteArray bytes = f.readAll();
        for (const char* code : {"Lk3x", "Dn5w", "Sb9z", "Qx7u"})
            QVERIFY2(!bytes.contains(code), qPrintable(file + " holds " + code));
    }
    // Nothing left to move the next time.
    codes.clear();
    // A second run succeeds and reports nothing, so it can be repeated at each start without
    // handing out a code twice.
    QVERIFY(m_db->takeOutExtlinkCodes(codes));
    QVERIFY(codes.isEmpty());
}

// Runs on a QCoreApplication, which needs no display. The event loop it provides is enough for the
// polling checks above.
QTEST_GUILESS_MAIN(TstDbTables)
#include "tst_dbtables.moc"
