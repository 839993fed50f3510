// Opening the local database: schema of a new file, migrations of older files,
// connection modes, file rights, use from several threads at once, and the
// look at the whole file.

#include <QtCore/QAtomicInt>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtTest/QtTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbtestutil.h"
#include "readgate.h"
#include "storages/dbhelp.h"
#include "utils/handoff.h"
#include "utils/heldfoldervfs.h"
#include "utils/ownfolders.h"

namespace {

const QStringList kUploadCols = {"fId", "uId", "name", "filePath", "accessId", "deviceId", "fileState", "fileMd5",
                                 "fileWriteLen", "fileSize", "createTime", "msg", "progress", "taskId", "isFolder",
                                 "dirId", "diskSerial", "isCover", "isExternal", "isSafeBox", "externalPath",
                                 "upPath", "groupId", "uploadType", "pDirId", "pExternalPath", "remoteName", "listing"};
const QStringList kUploadSubCols = {"fId", "pId", "name", "filePath", "fileState", "fileMd5", "fileWriteLen",
                                    "fileSize", "createTime", "msg", "progress", "taskId", "isFolder",
                                    "remoteName"};
const QStringList kDownCols = {"fId", "fileId", "isFolder", "ower", "fileName", "accessId", "deviceId", "fileMd5",
                               "downUrl", "usbFilePath", "savePath", "fileState", "fileWriteLen", "fileSize",
                               "createTime", "msg", "progress", "taskId", "fileCatetory", "saveName", "shareId",
                               "extractedCode", "listing"};
const QStringList kDownSubCols = {"fId", "pId", "pNamePath", "fileId", "ower", "fileName", "fileMd5", "downUrl",
                                  "usbFilePath", "savePath", "fileState", "fileWriteLen", "fileSize", "createTime",
                                  "msg", "progress", "taskId", "isFolder", "shareId", "extractedCode"};
const QStringList kFinishCols = {"fId", "fileId", "isFolder", "fileName", "accessId", "deviceId", "fileMd5",
                                 "filePath", "usbFilePath", "savePath", "fileSize", "isUp", "createTime"};
const QStringList kExtlinkCols = {"oid", "shareId", "accessId", "deviceId", "deviceName", "deviceToken",
                                  "dcsCookie", "userId", "userNickname", "title", "fileId", "reportCount",
                                  "createdDate", "create_date", "modify_date", "extractedCode", "code", "url",
                                  "status", "oper_ctime"};

// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList without(QStringList cols, const QStringList& drop)
{
    for (const QString& c : drop)
        cols.removeAll(c);
    return cols;
}

// "name type, ..." for an older table built from the current columns.
QString oldTable(const QString& table, const QStringList& cols)
{
    QStringList defs;
    for (const QString& c : cols)
        defs << (c == cols.first() ? c + " integer PRIMARY KEY AUTOINCREMENT" : c + " varchar");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(", "));
}

int mode(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return st.st_mode & 0777;
}

// Open descriptors of this process on the file.
int openHandles(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++n;
    return n;
}

// Record locks this process holds on the file, as the kernel lists them.
// The list is read in one call: read in pieces while other processes take or
// drop locks, it repeats or skips entries. The kernel merges one process's
// locks of a kind, so an entry seen twice is counted once.
int heldLocks(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    QByteArray text(4 << 20, Qt::Uninitialized);
    const ssize_t got = ::read(fd, text.data(), size_t(text.size()));
    ::close(fd);
    if (got < 0 || got == text.size())
        return -1;
    text.truncate(int(got));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString inode = QStringLiteral(":%1").arg(quint64(st.st_ino));
    QSet<QString> held;
    // "1: POSIX ADVISORY READ 1234 08:01:5678 1073741826 1073742335"
    for (const QByteArray& line : text.split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 8 && f.at(1) == QLatin1String("POSIX") && f.at(4) == pid && f.at(5).endsWith(inode))
            held.insert(f.mid(3).join(QLatin1Char(' ')));
    }
    return held.size();
}

QMutex g_stopMutex;
QStringList g_stopLines;
QtMessageHandler g_beforeStopCatcher = nullptr;

// Keeps the lines in which the check is told to stop.
void stopCatcher(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.contains(QLatin1String("DBHelp::checkIntact - told to stop"))) {
        QMutexLocker lock(&g_stopMutex);
        g_stopLines << msg;
    }
    if (g_beforeStopCatcher)
        g_beforeStopCatcher(type, ctx, msg);
}

int stopLines()
{
    QMutexLocker lock(&g_stopMutex);
    return g_stopLines.size();
}

QStringList g_threadWarnings;
QtMessageHandler g_previousHandler = nullptr;

void threadWarningCatcher(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.contains(QLatin1String("does not belong to the calling thread"))
        || msg.contains(QLatin1String("still in use")))
        g_threadWarnings << msg;
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

// File rights bind root only through an id without them: run as root, the
// test acts under the effective ids of "nobody" over a folder given to it.
class Unprivileged {
public:
    static constexpr uid_t kNobody = 65534;
    explicit Unprivileged(const QString& dir)
    {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        const QByteArray path = QFile::encodeName(dir);
        m_ok = ::chown(path.constData(), kNobody, kNobody) == 0 && ::setegid(kNobody) == 0;
        m_dropped = m_ok && ::seteuid(kNobody) == 0;
        m_ok = m_ok && m_dropped;
    }
    ~Unprivileged()
    {
        if (m_dropped && ::seteuid(0) != 0)
            qFatal("cannot take back root");
        if (::getegid() != ::getgid() && ::setegid(::getgid()) != 0)
            qFatal("cannot take back the group");
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_dropped = false;
};


} // namespace

class TstDbSchema : public QObject {
    Q_OBJECT
private slots:
    void init();

    void newFileHasAllTablesAndVersion();
    void laterStartChangesNothing();
    void migratesOlderFiles_data();
    void migratesOlderFiles();
    void tableWithoutMigrationIsNotRecreated();
    void rowWritesBuildNoTable_data();
    void rowWritesBuildNoTable();
    void columnTest_data();
    void columnTest();
    void openOnlyModes_data();
    void openOnlyModes();
    void openedAtFirstUse_data();
    void openedAtFirstUse();
    void unopenableFileFails_data();
    void unopenableFileFails();
    void startFailureSaysWhy_data();
    void startFailureSaysWhy();
    void wholeFileCheckRunsToItsEnd_data();
    void wholeFileCheckRunsToItsEnd();
    void damageFoundWhereverItLies_data();
    void damageFoundWhereverItLies();
    void sideFilesWritableAgain();
    void fileIsOwnerOnly_data();
    void fileIsOwnerOnly();
    void nameTakenWhileOpenIsLeftAlone();
    void defaultPathCanBeRedirected();
    void severalThreadsAtOnce();
    void newConnectionKeepsTheLocksOfOthers();
    void threadConnectionsEndWithTheirThread_data();
    void threadConnectionsEndWithTheirThread();
    void goneObjectReleasesItsConnections();
    void swappedDataFolderRedirectsNothing_data();
    void swappedDataFolderRedirectsNothing();
    void dataFolderGoneWhileRunningGetsTables_data();
    void dataFolderGoneWhileRunningGetsTables();
    void dataFolderGoneLinkAtItsNameStays_data();
    void dataFolderGoneLinkAtItsNameStays();
    void heldLayerOpensOnlyOwnFiles_data();
    void heldLayerOpensOnlyOwnFiles();

private:
    // A database of many finished records, made once.
    QString recordsFile();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_records;
};

void TstDbSchema::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("quorvella.db");
}

void TstDbSchema::newFileHasAllTablesAndVersion()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    DBHelp db(0, m_path);
    QVERIFY(db.isInitDB());

    RawDb raw(m_path);
    QCOMPARE(raw.columns("qv_app"), QStringList({"version", "create_time"}));
    QCOMPARE(raw.columns("qv_upload_file"), kUploadCols);
    QCOMPARE(raw.columns("qv_upload_sub_file"), kUploadSubCols);
    QCOMPARE(raw.columns("qv_down_file"), kDownCols);
    QCOMPARE(raw.columns("qv_down_sub_file"), kDownSubCols);
    QCOMPARE(raw.columns("qv_finish_file"), kFinishCols);
    QCOMPARE(raw.columns("qv_extlink_list"), kExtlinkCols);
    // The file format keeps this type name as it has always been written.
    QCOMPARE(raw.value("select type from pragma_table_info('qv_upload_file') where name = 'isFolder'").toString(),
             QString("interger"));
    QCOMPARE(raw.value("select dflt_value from pragma_table_info('qv_down_file') where name = 'downUrl'").toString(),
             QString("''"));

    QCOMPARE(raw.count("qv_app"), 1);
    QCOMPARE(raw.value("select version from qv_app").toString(), QString("v1.0"));
    const qint64 written = raw.value("select create_time from qv_app").toLongLong();
    QVERIFY(written >= before && written <= QDateTime::currentMSecsSinceEpoch());
}

void TstDbSchema::laterStartChangesNothing()
{
    { DBHelp first(0, m_path); QVERIFY(first.isInitDB()); }
    RawDb raw(m_path);
    const QVariantList schema = raw.column("select sql from sqlite_master order by name");
    const qint64 version = raw.value("select create_time from qv_app").toLongLong();

    DBHelp second(0, m_path);
    DBHelp third(0, m_path);   // two live mode-0 objects on one file
    QVERIFY(second.isInitDB());
    QVERIFY(third.isInitDB());
    QCOMPARE(raw.column("select sql from sqlite_master order by name"), schema);
    QCOMPARE(raw.count("qv_app"), 1);
    QCOMPARE(raw.value("select create_time from qv_app").toLongLong(), version);
}

void TstDbSchema::migratesOlderFiles_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("missing");   // in the order the migrations add them

    QTest::newRow("upload top, oldest") << "qv_upload_file"
        << QStringList{"pDirId", "pExternalPath", "uploadType", "groupId", "uId", "upPath", "remoteName", "listing"};
    QTest::newRow("upload top, before uId") << "qv_upload_file"
                                            << QStringList{"uId", "upPath", "remoteName", "listing"};
    QTest::newRow("upload top, before device names") << "qv_upload_file" << QStringList{"remoteName", "listing"};
    QTest::newRow("upload top, before content in parts") << "qv_upload_file" << QStringList{"listing"};
    QTest::newRow("upload sub") << "qv_upload_sub_file" << QStringList{"isFolder", "remoteName"};
    QTest::newRow("upload sub, before device names") << "qv_upload_sub_file" << QStringList{"remoteName"};
    QTest::newRow("down top, oldest") << "qv_down_file"
        << QStringList{"fileCatetory", "saveName", "shareId", "extractedCode", "listing"};
    QTest::newRow("down top, before links") << "qv_down_file" << QStringList{"shareId", "extractedCode", "listing"};
    QTest::newRow("down top, before listings in parts") << "qv_down_file" << QStringList{"listing"};
    QTest::newRow("down sub") << "qv_down_sub_file" << QStringList{"isFolder", "shareId", "extractedCode"};
    QTest::newRow("links") << "qv_extlink_list" << QStringList{"accessId"};
}

void TstDbSchema::migratesOlderFiles()
{
    QFETCH(QString, table);
    QFETCH(QStringList, missing);

    const QHash<QString, QStringList> current = {
        {"qv_upload_file", kUploadCols}, {"qv_upload_sub_file", kUploadSubCols}, {"qv_down_file", kDownCols},
        {"qv_down_sub_file", kDownSubCols}, {"qv_extlink_list", kExtlinkCols}};
    const QStringList old = without(current.value(table), missing);
    const QString nameColumn = table == "qv_upload_file" || table == "qv_upload_sub_file" ? "name"
                             : table == "qv_extlink_list" ? "title" : "fileName";
    {
        RawDb raw(m_path);
        QVERIFY(raw.exec(oldTable(table, old)));
        QVERIFY(raw.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('kept')").arg(table, nameColumn)));
    }

    DBHelp db(0, m_path);
    QVERIFY(db.isInitDB());

    RawDb raw(m_path);
    QCOMPARE(raw.columns(table), old + missing);
    QCOMPARE(raw.count(table), 1);
    QCOMPARE(raw.value(QStringLiteral("select %1 from %2").arg(nameColumn, table)).toString(), QString("kept"));
    for (const QString& col : missing) {
        const QVariant v = raw.value(QStringLiteral("select %1 from %2").arg(col, table));
        QVERIFY2(!v.isNull(), qPrintable(col));   // the default filled the existing row
        QVERIFY2(v.toString() == "" || v.toString() == "0", qPrintable(col + " = " + v.toString()));
    }
    // Indexes are added to older files too.
    QVERIFY(raw.value("select count(1) from sqlite_master where type = 'index' and name like 'idx_qv_%'").toInt() > 0);

    // The next start finds every column and alters nothing.
    const QVariantList schema = raw.column("select sql from sqlite_master order by name");
    DBHelp again(0, m_path);
    QVERIFY(again.isInitDB());
    QCOMPARE(raw.column("select sql from sqlite_master order by name"), schema);
}

void TstDbSchema::rowWritesBuildNoTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("download sub rows") << "qv_down_sub_file";
    QTest::newRow("upload sub rows") << "qv_upload_sub_file";
}

// Every write of a sub row tests the condition of the index of the rows a
// folder can still run: a condition by a list built a table of its own for
// each write (two per downloaded file), one by a range builds none. An older
// file's index by the list goes.
void TstDbSchema::rowWritesBuildNoTable()
{
    QFETCH(QString, table);
    {
        DBHelp db(0, m_path);
        QVERIFY(db.isInitDB());
    }
    RawDb raw(m_path);
    const QString older = QStringLiteral("idx_%1_next").arg(table);
    QVERIFY(raw.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (pId, createTime) "
                                    "WHERE fileState IN (1, 2, 3)")
                         .arg(older, table)));
    {
        DBHelp again(0, m_path);
        QVERIFY(again.isInitDB());
    }
    QCOMPARE(raw.value("select count(1) from sqlite_master where name = ?", {older}).toInt(), 0);
    const QStringList writes = {
        QStringLiteral("DELETE FROM %1 WHERE fId = ?").arg(table),
        QStringLiteral("update %1 set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where fId = ?").arg(table),
        QStringLiteral("update %1 set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where pId = ?").arg(table),
    };
    for (const QString& sql : writes) {
        QVariantList values;
        for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
            values << 1;
        const QVariantList ops = raw.column("EXPLAIN " + sql, values, 1);
        QVERIFY2(!ops.isEmpty(), qPrintable(sql));
        QVERIFY2(!ops.contains(QStringLiteral("OpenEphemeral")), qPrintable(sql));
    }
}

void TstDbSchema::tableWithoutMigrationIsNotRecreated()
{
    {
        RawDb raw(m_path);
        QVERIFY(raw.exec(oldTable("qv_finish_file", without(kFinishCols, {"usbFilePath"}))));
    }
    DBHelp db(0, m_path);
    QVERIFY(db.isInitDB());
    RawDb raw(m_path);
    QCOMPARE(raw.columns("qv_finish_file"), without(kFinishCols, {"usbFilePath"}));
    FinishFileInfo row;
    QVERIFY(!db.addFinishFile(row));
}

void TstDbSchema::columnTest_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("found");

    QTest::newRow("present") << "qv_down_file" << "saveName" << true;
    QTest::newRow("other case") << "QV_DOWN_FILE" << "SAVENAME" << true;
    QTest::newRow("inside a longer name") << "qv_upload_file" << "DirId" << true;
    QTest::newRow("absent") << "qv_finish_file" << "saveName" << false;
    QTest::newRow("no such table") << "qv_nothing" << "fId" << false;
    QTest::newRow("empty table name") << "" << "fId" << false;
    QTest::newRow("empty column name") << "qv_down_file" << "" << false;
}

void TstDbSchema::columnTest()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, found);
    DBHelp db(0, m_path);
    QCOMPARE(db.ifTableColExist(table, column), found);
}

void TstDbSchema::openOnlyModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("1 up") << 1 << "up";
    QTest::newRow("2 down") << 2 << "down";
    QTest::newRow("above 2 up") << 7 << "up";
    QTest::newRow("below 1 db") << -3 << "db";
}

void TstDbSchema::openOnlyModes()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    DBHelp db(mode, m_path);
    QVERIFY(db.isInitDB());
    QCOMPARE(db.connectionBaseName(), name);

    int count = -1;
    if (name == "db") {
        QVERIFY(db.getUploadFileTotalNum("a", "d", count));
        return;
    }
    // Open only, but a file it makes gets its tables: no file is ever left
    // without them.
    QVERIFY(db.getUploadFileTotalNum("a", "d", count));
    QCOMPARE(count, 0);
    DBHelp full(0, m_path);
    QVERIFY(full.isInitDB());
    QVERIFY(db.getUploadFileTotalNum("a", "d", count));
    QCOMPARE(count, 0);
}

void TstDbSchema::openedAtFirstUse_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("up") << 1;
    QTest::newRow("down") << 2;
}

// Accessors made to open at first use touch no file until then; a queue's
// first use makes the file ready through its mode-0 accessor before it reads.
void TstDbSchema::openedAtFirstUse()
{
    QFETCH(int, mode);
    DBHelp ready(0, DBHelp::OpenAt::FirstUse, m_path);
    DBHelp queue(mode, DBHelp::OpenAt::FirstUse, m_path);
    QVERIFY(!ready.isOpened());
    QVERIFY(!queue.isOpened());
    QVERIFY(!QFile::exists(m_path));

    int count = -1;
    QVERIFY(queue.getDownFileTotalNum("a", "d", count));
    QCOMPARE(count, 0);
    QVERIFY(ready.isOpened());
    QVERIFY(ready.isInitDB());
    QVERIFY(queue.isInitDB());
    // The owner's own open later gives the first result and does nothing again.
    QVERIFY(ready.open());
}

void TstDbSchema::unopenableFileFails_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("db") << 0;
    QTest::newRow("down") << 2;
}

void TstDbSchema::unopenableFileFails()
{
    QFETCH(int, mode);
    DBHelp db(mode, m_dir->filePath("missing/folder/quorvella.db"));
    QVERIFY(!db.isInitDB());
    int count = -1;
    QVERIFY(!db.getDownFileTotalNum("a", "d", count));
}

void TstDbSchema::startFailureSaysWhy_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("failure");
    using F = DBHelp::InitFailure;
    QTest::newRow("random bytes") << "random" << int(F::Damaged);
    QTest::newRow("a database cut short") << "truncated" << int(F::Damaged);
    QTest::newRow("no folder") << "missing folder" << int(F::CannotOpen);
    QTest::newRow("read-only folder, new profile") << "read-only folder" << int(F::CannotOpen);
    QTest::newRow("read-only file") << "read-only file" << int(F::ReadOnly);
    QTest::newRow("full disk, new profile") << "full disk" << int(F::DiskFull);
    QTest::newRow("a damaged data page") << "damaged page" << int(F::Damaged);
}

// A database that cannot be used at start says why: the kind of failure, the
// driver's reason and a message for the user that names the file. A file
// that can be read but not written is found at start, not at the first write.
void TstDbSchema::startFailureSaysWhy()
{
    QFETCH(QString, state);
    QFETCH(int, failure);
    QTemporaryDir own;
    QVERIFY(own.isValid());
    Unprivileged as(own.path());
    if (!as.ok())
        QSKIP("no unprivileged ids to try file rights with");
    QString path = own.filePath("quorvella.db");
    if (state == "random") {
        QByteArray noise(8192, Qt::Uninitialized);
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) >> 3);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(noise) == noise.size());
    } else if (state == "truncated") {
        { DBHelp seed(0, path); }
        // Only the first page is left: the tables it points to are gone.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 4096);
        QVERIFY(f.resize(4096));
    } else if (state == "missing folder") {
        path = own.filePath("missing/quorvella.db");
    } else if (state == "read-only folder") {
        QVERIFY(::chmod(QFile::encodeName(own.path()).constData(), 0500) == 0);
    } else if (state == "damaged page") {
        {
            DBHelp seed(0, path);
            RawDb raw(path);
            for (int i = 0; i < 400; ++i)
                QVERIFY(raw.exec("INSERT INTO qv_finish_file (fileName, filePath) VALUES (?, ?)",
                                 {QString(200, QChar('a' + i % 26)), QString::number(i)}));
        }
        // The schema stays readable; a page of the table's rows is garbage.
        RawDb raw(path);
        const int page = raw.value("select rootpage from sqlite_master where name = 'qv_finish_file'").toInt();
        const int pageSize = raw.value("pragma page_size").toInt();
        QVERIFY(page > 1 && pageSize > 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * pageSize));
        QVERIFY(f.write(QByteArray(64, char(0x7f))) == 64);
    } else if (state == "read-only file") {
        { DBHelp seed(0, path); }
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0400) == 0);
    }
    const QByteArray stored = fileBytes(path);
    std::unique_ptr<DBHelp> db;
    if (state == "full disk") {
        FullDisk full;
        db.reset(new DBHelp(0, path));
    } else {
        // The start, then the look at the whole file that its owner runs
        // (a damaged page of a table is found by that look alone).
        db.reset(new DBHelp(0, path));
        QCOMPARE(db->isInitDB(), state == "damaged page");
        db->checkIntact();
        QVERIFY(!db->isInitDB());
        db.reset(new DBHelp(0, path));   // a later start finds the same
        db->checkIntact();
    }
    QVERIFY(!db->isInitDB());
    QCOMPARE(int(db->initFailure()), failure);
    QVERIFY(!db->initError().isEmpty());
    const QString message = db->initFailureMessage();
    QVERIFY2(message.contains(path) && message.contains(db->initError()), qPrintable(message));
    // What the file held is still there for the user to keep.
    QCOMPARE(fileBytes(path), stored);
    ::chmod(QFile::encodeName(own.path()).constData(), 0700);
}

void TstDbSchema::wholeFileCheckRunsToItsEnd_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("verdict");
    using I = DBHelp::Intact;
    QTest::newRow("left alone, it reads the file whole") << false << int(I::Whole);
    QTest::newRow("stopped by its owner") << true << int(I::CutShort);
}

// The look at the whole file reads every page unless its owner stops it, and
// then it ends at once, also while it walks the file's pages (where SQLite
// makes no progress call): it then has read a small part of the file. The
// walk is held at one of its reads while the owner acts, so that no disk or
// load decides the outcome.
void TstDbSchema::wholeFileCheckRunsToItsEnd()
{
    QFETCH(bool, stopped);
    QFETCH(int, verdict);
    const QString path = recordsFile();
    QVERIFY(!path.isEmpty());
    const int pages = int(QFileInfo(path).size() / 4096);
    const int holdAt = stopped ? 100 : 0;
    {
        QMutexLocker lock(&g_stopMutex);
        g_stopLines.clear();
    }
    g_beforeStopCatcher = qInstallMessageHandler(stopCatcher);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_beforeStopCatcher); });
    ReadGate gate;
    QVERIFY(gate.isRegistered());
    {
        DBHelp db(0, path);
        QVERIFY(db.isInitDB());
        gate.arm(holdAt);
        DBHelp::Intact found = DBHelp::Intact::Whole;
        std::thread check([&] { found = db.checkIntact(); });
        // Whatever happens below, the walk goes on and the check ends.
        auto end = qScopeGuard([&] {
            gate.open();
            db.stopIntactCheck();
            check.join();
        });
        if (stopped) {
            QTRY_VERIFY_WITH_TIMEOUT(gate.isHeld(), 30000);
            db.stopIntactCheck();
            QTRY_COMPARE_WITH_TIMEOUT(stopLines(), 1, 30000);
            gate.open();
        }
        end.dismiss();
        check.join();
        QCOMPARE(int(found), verdict);
        if (verdict == int(DBHelp::Intact::Whole))
            QVERIFY2(gate.reads() >= pages * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(gate.reads()).arg(pages)));
        else
            QVERIFY2(gate.reads() < pages / 4, qPrintable(QStringLiteral("%1 of %2").arg(gate.reads()).arg(pages)));
        // Cut short is no failure: what was not looked at is left to the statements.
        QVERIFY(db.isInitDB());
        QCOMPARE(int(db.initFailure()), int(DBHelp::InitFailure::None));
    }
}

void TstDbSchema::damageFoundWhereverItLies_data()
{
    QTest::addColumn<double>("at");   // where among the pages the look reads the damaged one lies
    QTest::newRow("early in the file's walk") << 0.05;
    QTest::newRow("late in the file's walk") << 0.95;
}

// A damaged page is found wherever the look at the whole file meets it, on a
// disk so slow that the look takes several seconds (some 5 s to the late
// page), and it fails the start as damage found at once does. The page
// damaged is one the look at the intact file read first at that point.
void TstDbSchema::damageFoundWhereverItLies()
{
    QFETCH(double, at);
    const QString records = recordsFile();
    QVERIFY(!records.isEmpty());
    const QString path = m_dir->filePath("damaged.db");
    QVERIFY(QFile::copy(records, path));
    constexpr int kPageSize = 4096;
    constexpr auto kEachRead = std::chrono::microseconds(1500);
    ReadGate gate;
    QVERIFY(gate.isRegistered());
    int before = 0;
    const int target = damagePageOfWalk(gate, path, at, kPageSize, &before);
    QVERIFY(target > 1);
    QVERIFY(before > 0);

    DBHelp db(0, path);
    QVERIFY(db.isInitDB());
    gate.arm(0, kEachRead);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(int(db.checkIntact()), int(DBHelp::Intact::Damaged));
    const std::vector<int> read = gate.pagesRead(kPageSize);
    QVERIFY2(read.size() > size_t(before) && read.at(size_t(before)) == target,
             qPrintable(QStringLiteral("met after %1 reads, in %2 ms").arg(read.size()).arg(clock.elapsed())));
    QVERIFY(!db.isInitDB());
    QCOMPARE(int(db.initFailure()), int(DBHelp::InitFailure::Damaged));
    const QString message = db.initFailureMessage();
    QVERIFY2(message.contains(path) && message.contains(db.initError()) && message.contains("damaged"),
             qPrintable(message));
}

QString TstDbSchema::recordsFile()
{
    if (m_records && m_records->isValid())
        return m_records->filePath("quorvella.db");
    m_records.reset(new QTemporaryDir);
    const QString path = m_records->filePath("quorvella.db");
    {
        DBHelp seed(0, path);
        RawDb raw(path);
        // Some 15 MB of finished records.
        if (!addFinishedRecords(raw, 100000))
            return QString();
    }
    return QFileInfo(path).size() > 10 * 1000 * 1000 ? path : QString();
}

// A file once made read-only leaves SQLite's side files read-only; made
// writable again, the database is usable again, its side files owner-only.
void TstDbSchema::sideFilesWritableAgain()
{
    QTemporaryDir own;
    QVERIFY(own.isValid());
    Unprivileged as(own.path());
    if (!as.ok())
        QSKIP("no unprivileged ids to try file rights with");
    const QString path = own.filePath("quorvella.db");
    { DBHelp seed(0, path); }
    for (const char* suffix : {"-wal", "-shm"}) {
        QFile side(path + suffix);
        QVERIFY(side.open(QIODevice::WriteOnly));
        side.close();
        QVERIFY(::chmod(QFile::encodeName(path + suffix).constData(), 0400) == 0);
    }
    DBHelp db(0, path);
    QVERIFY2(db.isInitDB(), qPrintable(db.initError()));
    for (const char* suffix : {"-wal", "-shm"})
        QCOMPARE(mode(path + suffix), 0600);
    UploadFileInfo row;
    row.fileName = "a.txt";
    row.filePath = own.filePath("a.txt");
    row.accessId = "a";
    row.deviceId = "d";
    QList<UploadFileInfo> rows{row};
    QVERIFY(db.addUploadFile(rows));
}

void TstDbSchema::fileIsOwnerOnly_data()
{
    QTest::addColumn<int>("existingMode");   // -1: no file yet
    QTest::addColumn<int>("dbMode");
    QTest::newRow("new file, db") << -1 << 0;
    QTest::newRow("new file, up") << -1 << 1;
    QTest::newRow("older world-readable file") << 0644 << 0;
    QTest::newRow("older group-writable file") << 0660 << 2;
}

void TstDbSchema::fileIsOwnerOnly()
{
    QFETCH(int, existingMode);
    QFETCH(int, dbMode);
    if (existingMode >= 0) {
        { DBHelp seed(0, m_path); }
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), existingMode) == 0);
        QCOMPARE(mode(m_path), existingMode);
    }
    DBHelp db(dbMode, m_path);
    QVERIFY(db.isInitDB());
    QCOMPARE(mode(m_path), 0600);
    // The write-ahead log and its index live beside the file while it is in
    // use, as private as the file.
    RawDb raw(m_path);
    QCOMPARE(raw.value("PRAGMA journal_mode").toString(), QString("wal"));
    for (const char* suffix : {"-wal", "-shm"}) {
        QVERIFY2(QFile::exists(m_path + suffix), suffix);
        QCOMPARE(mode(m_path + suffix), 0600);
    }
}

// While a connection of this process has the file open, a link that took its
// name is neither followed nor replaced (that would split the queues between
// two files): a later opening fails and says so, and the open file goes on.
void TstDbSchema::nameTakenWhileOpenIsLeftAlone()
{
    DBHelp first(0, m_path);
    QVERIFY(first.isInitDB());
    const QString moved = m_dir->filePath("moved.db");
    QVERIFY(QFile::rename(m_path, moved));
    QVERIFY(QFile::link(moved, m_path));
    {
        DBHelp later(2, m_path);
        QVERIFY(!later.isInitDB());
        QCOMPARE(int(later.initFailure()), int(DBHelp::InitFailure::CannotOpen));
        QVERIFY2(later.initFailureMessage().contains(m_path), qPrintable(later.initFailureMessage()));
    }
    QVERIFY(QFileInfo(m_path).isSymLink());
    QCOMPARE(QDir(m_dir->path()).entryList({"*aside*"}, QDir::AllEntries | QDir::System), QStringList());
    int count = -1;
    QVERIFY(first.getDownFileTotalNum("a", "d", count));
    QCOMPARE(count, 0);
}

void TstDbSchema::defaultPathCanBeRedirected()
{
    // By default the file lies directly in the application-data folder.
    const QString dataDir = m_dir->filePath("appdata");
    qputenv("ZR_DATA_DIR", QFile::encodeName(dataDir));
    QCOMPARE(DBHelp::defaultFilePath(), dataDir + "/quorvella.db");
    {
        DBHelp db(nullptr);
        QVERIFY(db.isInitDB());
        QCOMPARE(db.connectionBaseName(), QString("db"));
    }
    QVERIFY(QFile::exists(dataDir + "/quorvella.db"));

    DBHelp::setDefaultFilePath(m_path);
    {
        DBHelp db(2, nullptr);
        QVERIFY(db.isInitDB());
        QCOMPARE(db.filePath(), m_path);
    }
    DBHelp::setDefaultFilePath(QString());
    QCOMPARE(DBHelp::defaultFilePath(), dataDir + "/quorvella.db");
    qunsetenv("ZR_DATA_DIR");
}

// The application's "db" object and an "up" object are used from several
// threads at once, as the services and queues do.
// SQLite's record locks on a file belong to the process, and closing any
// descriptor of the file drops them all. A connection opened on another thread
// must leave the others' locks alone: without them another process takes the
// file for unused and removes the write-ahead log under this one.
void TstDbSchema::newConnectionKeepsTheLocksOfOthers()
{
    if (!QFileInfo::exists(QStringLiteral("/proc/locks")))
        QSKIP("the kernel lists no locks here");
    DBHelp first(0, m_path);
    QVERIFY(first.isInitDB());
    const int held = heldLocks(m_path);
    QVERIFY(held > 0);
    int count = -1;
    std::unique_ptr<QThread> other(QThread::create([&] {
        DBHelp second(2, m_path);
        second.getDownFileTotalNum("a", "d", count);
    }));
    other->start();
    QVERIFY(other->wait(20000));
    QCOMPARE(count, 0);
    QCOMPARE(heldLocks(m_path), held);
}

void TstDbSchema::severalThreadsAtOnce()
{
    const QStringList before = QSqlDatabase::connectionNames();
    g_threadWarnings.clear();
    g_previousHandler = qInstallMessageHandler(threadWarningCatcher);

    auto app = std::make_unique<DBHelp>(0, m_path);
    auto up = std::make_unique<DBHelp>(1, m_path);
    QVERIFY(app->isInitDB());
    QVERIFY(up->isInitDB());

    const int threads = 4;
    const int rounds = 25;
    QAtomicInt failures(0);
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        DBHelp* db = (t % 2) ? up.get() : app.get();
        workers.emplace_back(QThread::create([db, t, &failures] {
            for (int i = 0; i < rounds; ++i) {
                UploadFileInfo row;
                row.fileName = QStringLiteral("f%1-%2").arg(t).arg(i);
                row.filePath = "/tmp/" + row.fileName;
                row.accessId = "user";
                row.deviceId = QStringLiteral("dev%1").arg(t);
                row.fileState = 2;
                QList<UploadFileInfo> rows{row};
                int count = 0;
                QList<UploadFileInfo> page;
                if (!db->addUploadFile(rows) || !db->getUploadFileTotalNum("user", row.deviceId, count)
                    || count != i + 1 || !db->getUploadFileList(1, 1000, "user", row.deviceId, page)
                    || page.size() != i + 1)
                    failures.ref();
            }
        }));
    }
    for (auto& w : workers)
        w->start();
    // Meanwhile the GUI thread checks an existing link, as the link list does.
    for (int i = 0; i < rounds; ++i)
        QVERIFY(!app->existExtlink("user", "dev", "https://x/" + QString::number(i)));
    for (auto& w : workers)
        QVERIFY(w->wait(60000));

    QCOMPARE(failures.loadRelaxed(), 0);
    RawDb raw(m_path);
    QCOMPARE(raw.count("qv_upload_file"), threads * rounds);

    up.reset();
    app.reset();
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(g_threadWarnings.isEmpty(), qPrintable(g_threadWarnings.join('\n')));
    // Every connection the objects opened went with them.
    QStringList after = QSqlDatabase::connectionNames();
    for (const QString& n : before)
        after.removeAll(n);
    after = after.filter(QRegularExpression("^(?!raw-)"));
    QVERIFY2(after.isEmpty(), qPrintable(after.join(',')));
}

void TstDbSchema::threadConnectionsEndWithTheirThread_data()
{
    QTest::addColumn<bool>("pool");
    QTest::newRow("thread of its own") << false;
    QTest::newRow("pool thread") << true;
}

// Threads that use a long-lived object come and go; each one's connection
// (and its file handle) goes with it, while the object lives on.
void TstDbSchema::threadConnectionsEndWithTheirThread()
{
    QFETCH(bool, pool);
    DBHelp db(0, m_path);
    QVERIFY(db.isInitDB());
    const QStringList names = QSqlDatabase::connectionNames();
    QVERIFY(openHandles(m_path) > 0);
    // While the object's own connection holds its write-ahead-log lock, SQLite
    // keeps the descriptor of a closed connection on the same file and hands it
    // to the next one: the count settles after the first round, then holds.
    int handles = -1;

    for (int round = 0; round < 4; ++round) {
        QAtomicInt ok(0);
        const auto work = [&db, &ok] {
            int count = -1;
            UploadFileInfo row;
            row.fileName = "t";
            row.filePath = "/tmp/t";
            row.accessId = "user";
            row.deviceId = "dev";
            row.fileState = 2;
            QList<UploadFileInfo> rows{row};
            QList<UploadFileInfo> page;
            if (db.addUploadFile(rows) && db.getUploadFileTotalNum("user", "dev", count) && count > 0
                && db.getUploadFileList(1, 10, "user", "dev", page))
                ok.ref();
        };
        if (pool) {
            QThreadPool threads;
            threads.start(work);
            QVERIFY(threads.waitForDone(60000));   // its threads end here
        } else {
            std::unique_ptr<QThread> thread(QThread::create(work));
            thread->start();
            QVERIFY(thread->wait(60000));
        }
        QCOMPARE(ok.loadRelaxed(), 1);
        QCOMPARE(QSqlDatabase::connectionNames(), names);
        if (round == 0)
            handles = openHandles(m_path);
        QCOMPARE(openHandles(m_path), handles);
    }
    // The object still serves the thread that made it.
    int count = 0;
    QVERIFY(db.getUploadFileTotalNum("user", "dev", count));
    QCOMPARE(count, 4);
}

// An object that goes while a thread that used it lives on: its connection on
// that thread is released at the thread's next use of the database.
void TstDbSchema::goneObjectReleasesItsConnections()
{
    QThread worker;
    QObject onWorker;
    onWorker.moveToThread(&worker);
    worker.start();
    const auto there = [&onWorker](const std::function<void()>& fn) { handoff::blockingCall(&onWorker, fn); };
    const QStringList names = QSqlDatabase::connectionNames();
    const int handles = openHandles(m_path);

    auto gone = std::make_unique<DBHelp>(0, m_path);
    int count = -1;
    there([&] { gone->getDownFileTotalNum("user", "dev", count); });
    QCOMPARE(count, 0);
    QCOMPARE(QSqlDatabase::connectionNames().size(), names.size() + 2);   // this thread's and the worker's
    gone.reset();

    bool ok = false;
    there([&] {
        DBHelp other(2, m_path);
        ok = other.getDownFileTotalNum("user", "dev", count);
    });
    QVERIFY(ok);
    QCOMPARE(QSqlDatabase::connectionNames(), names);
    QCOMPARE(openHandles(m_path), handles);
    worker.quit();
    QVERIFY(worker.wait(60000));
}

namespace {
UploadFileInfo uploadRow(const QString& name)
{
    UploadFileInfo row;
    row.fileName = name;
    row.filePath = "/nowhere/" + name;
    row.accessId = "a";
    row.deviceId = "d";
    return row;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

namespace {
// The client started on the data folder data, a row "before.txt" written.
std::unique_ptr<DBHelp> startedOn(const QString& data)
{
    qputenv("ZR_DATA_DIR", QFile::encodeName(data));
    auto db = std::make_unique<DBHelp>(0);
    QList<UploadFileInfo> before{uploadRow("before.txt")};
    if (!db->isInitDB() || !db->addUploadFile(before))
        db.reset();
    return db;
}

// A row "after.txt" written once the client started: through a queue's
// object made now, or through db's connection on a thread of its own.
bool addedAfterStart(DBHelp& db, bool otherThread)
{
    bool added = false;
    if (otherThread) {
        std::unique_ptr<QThread> writer(QThread::create([&] {
            QList<UploadFileInfo> rows{uploadRow("after.txt")};
            added = db.addUploadFile(rows);
        }));
        writer->start();
        return writer->wait(20000) && added;
    }
    DBHelp up(1);
    QList<UploadFileInfo> rows{uploadRow("after.txt")};
    return up.isInitDB() && up.addUploadFile(rows);
}
} // namespace

void TstDbSchema::swappedDataFolderRedirectsNothing_data()
{
    QTest::addColumn<bool>("otherThread");
    QTest::newRow("a queue's object made afterwards") << false;
    QTest::newRow("a connection opened on another thread") << true;
}

// Once the client started, the data folder is renamed away and a link to
// another folder takes its name: a connection opened afterwards still works
// on the database in the folder the client holds, its rows go there, and
// nothing reaches the other folder.
void TstDbSchema::swappedDataFolderRedirectsNothing()
{
    QFETCH(bool, otherThread);
    const QString data = m_dir->filePath("data");
    const QString away = data + ".away";
    const QString other = m_dir->filePath("other");
    QVERIFY(QDir().mkpath(other));
    auto restore = qScopeGuard([] { qunsetenv("ZR_DATA_DIR"); });
    const std::unique_ptr<DBHelp> db = startedOn(data);
    QVERIFY(db);
    QVERIFY(QDir().rename(data, away));
    QVERIFY(QFile::link(other, data));

    QVERIFY(addedAfterStart(*db, otherThread));

    QCOMPARE(namesIn(other), QStringList());
    RawDb raw(away + "/quorvella.db");
    QCOMPARE(raw.column("SELECT name FROM qv_upload_file ORDER BY fId"), (QVariantList{"before.txt", "after.txt"}));
    QVERIFY(QFile::remove(data));
}

void TstDbSchema::dataFolderGoneWhileRunningGetsTables_data()
{
    QTest::addColumn<QString>("gone");   // what became of the data folder
    QTest::addColumn<bool>("otherThread");
    for (const char* gone : {"removed", "renamed away, a folder of the user's at its name"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a queue's object made afterwards").arg(gone))) << gone << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, a connection on another thread").arg(gone))) << gone << true;
    }
}

// Once the client started, its data folder is removed (or renamed away and a
// folder of the user's made at its name): the folder then held anew gets a
// database with its tables and version at the first connection there, and
// the rows written through it are in that file.
void TstDbSchema::dataFolderGoneWhileRunningGetsTables()
{
    QFETCH(QString, gone);
    QFETCH(bool, otherThread);
    const QString data = m_dir->filePath("data");
    auto restore = qScopeGuard([] { qunsetenv("ZR_DATA_DIR"); });
    const std::unique_ptr<DBHelp> db = startedOn(data);
    QVERIFY(db);
    if (gone == "removed") {
        QVERIFY(QDir(data).removeRecursively());
    } else {
        QVERIFY(QDir().rename(data, data + ".away"));
        QVERIFY(QDir().mkdir(data));
    }

    QVERIFY(addedAfterStart(*db, otherThread));

    RawDb raw(data + "/quorvella.db");
    QCOMPARE(raw.columns("qv_upload_file"), kUploadCols);
    QCOMPARE(raw.columns("qv_extlink_list"), kExtlinkCols);
    QCOMPARE(raw.value("select version from qv_app").toString(), QString("v1.0"));
    QCOMPARE(raw.column("SELECT name FROM qv_upload_file ORDER BY fId"), QVariantList{"after.txt"});
}

void TstDbSchema::dataFolderGoneLinkAtItsNameStays_data()
{
    QTest::addColumn<bool>("otherThread");
    QTest::newRow("a queue's object made afterwards") << false;
    QTest::newRow("a connection on another thread") << true;
}

// Once the client started, its data folder is removed and the user puts a
// link to a folder of theirs at its name: the name is the user's, so no
// folder is made there and no database is written through the link; the
// write is refused, and the link and the folder it names stay as they were.
void TstDbSchema::dataFolderGoneLinkAtItsNameStays()
{
    QFETCH(bool, otherThread);
    const QString data = m_dir->filePath("data");
    const QString other = m_dir->filePath("other");
    QVERIFY(QDir().mkpath(other));
    auto restore = qScopeGuard([] { qunsetenv("ZR_DATA_DIR"); });
    const std::unique_ptr<DBHelp> db = startedOn(data);
    QVERIFY(db);
    QVERIFY(QDir(data).removeRecursively());
    QVERIFY(QFile::link(other, data));

    QVERIFY(!addedAfterStart(*db, otherThread));

    QCOMPARE(QFileInfo(data).symLinkTarget(), other);
    QCOMPARE(namesIn(other), QStringList());
    QVERIFY(QFile::remove(data));
}

void TstDbSchema::heldLayerOpensOnlyOwnFiles_data()
{
    QTest::addColumn<QString>("kind");   // what takes the name: "" nothing
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wal");       // the file's journal mode
    QTest::newRow("nothing planted") << "" << "" << true;
    QTest::newRow("a link at the file") << "link" << "held.db" << true;
    QTest::newRow("a second name of the user's file at the file") << "hard link" << "held.db" << true;
    QTest::newRow("a link at the log") << "link" << "held.db-wal" << true;
    QTest::newRow("a second name of the user's file at the log") << "hard link" << "held.db-wal" << true;
    QTest::newRow("a FIFO at the log") << "fifo" << "held.db-wal" << true;
    QTest::newRow("a second name of the user's file at the log's index") << "hard link" << "held.db-shm" << true;
    QTest::newRow("a second name of the user's file at the journal") << "hard link" << "held.db-journal" << false;
}

// SQLite through the layer over a held folder, with something planted at a
// name of the database after the checks the client makes before it opens
// one: the layer opens none of it, and the user's file stays as it was.
void TstDbSchema::heldLayerOpensOnlyOwnFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, wal);
    const QString folder = m_dir->filePath("held");
    const int held = OwnFolders::hold(folder);
    QVERIFY(held >= 0);
    {
        RawDb seed(folder + "/held.db");
        QVERIFY(seed.exec(wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE"));
        QVERIFY(seed.exec("CREATE TABLE t (a)"));
    }
    const QString user = m_dir->filePath("notes.txt");
    const QByteArray notes(4096, 'n');
    {
        QFile f(user);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(notes) == notes.size());
    }
    const QByteArray planted = QFile::encodeName(folder + "/" + name);
    if (kind == "link" || kind == "hard link") {
        if (name == "held.db")
            QVERIFY(::unlink(planted.constData()) == 0);
        QVERIFY((kind == "link" ? ::symlink(QFile::encodeName(user).constData(), planted.constData())
                                : ::link(QFile::encodeName(user).constData(), planted.constData())) == 0);
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(planted.constData(), 0600) == 0);
    }

    QVERIFY(HeldFolderVfs::name());
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(HeldFolderVfs::uri(held, "held.db").toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    const int wrote = opened == SQLITE_OK
        ? sqlite3_exec(handle, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr)
        : opened;
    sqlite3_close(handle);
    if (kind.isEmpty()) {
        QCOMPARE(wrote, SQLITE_OK);
        RawDb raw(folder + "/held.db");
        QCOMPARE(raw.column("SELECT count(*) FROM t"), QVariantList{1});
    } else {
        QVERIFY2(wrote != SQLITE_OK, qPrintable(name));
    }
    QCOMPARE(fileBytes(user), notes);
    QCOMPARE(namesIn(m_dir->path()), (QStringList{"held", "notes.txt"}));
}

QTEST_GUILESS_MAIN(TstDbSchema)
#include "tst_dbschema.moc"
