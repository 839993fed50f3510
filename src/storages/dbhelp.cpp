#include "dbhelp.h"

#include "storages/extlinkcodes.h"

#include "types/transferstate.h"
#include "utils/heldfoldervfs.h"
#include "utils/logrestartvfs.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/privatefolder.h"
#include "utils/utils.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QThreadStorage>
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const kDbFileName = "quorvella.db";

QMutex g_pathMutex;
QString g_defaultPath;

QAtomicInteger<quint64> g_objectSerial(0);

// Accessors of mode 0 made to open at first use, by file: the tables and
// columns they make ready come before any use of another accessor of the
// file. Held while one is opened for another, so it cannot go meanwhile.
std::mutex g_preparersMutex;
QHash<QString, DBHelp*> g_preparers;
QAtomicInteger<quint64> g_threadSerial(0);

// A process-unique number per thread; thread addresses can be reused.
quint64 currentThreadSerial()
{
    static thread_local const quint64 serial = ++g_threadSerial;
    return serial;
}

qint64 nowMs()
{
    return Utils::nowMs();
}

// SQLite's primary result codes that tell why a file is not usable.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoError = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

DBHelp::InitFailure failureOf(const QSqlError& error)
{
    bool ok = false;
    // The driver gives the extended code; its low byte is the primary one.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return DBHelp::InitFailure::Other;
    switch (code) {
    case kSqliteCorrupt:
    case kSqliteNotADb:
        return DBHelp::InitFailure::Damaged;
    case kSqliteCantOpen:
    case kSqlitePerm:
        return DBHelp::InitFailure::CannotOpen;
    case kSqliteReadOnly:
        return DBHelp::InitFailure::ReadOnly;
    case kSqliteFull:
    case kSqliteIoError:
        return DBHelp::InitFailure::DiskFull;
    default:
        return DBHelp::InitFailure::Other;
    }
}

// A check of the whole file its owner stops is interrupted again this often
// until its statement has ended.
constexpr int kInterruptRepeatMs = 5;

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant driverHandle = db.driver() ? db.driver()->handle() : QVariant();
    if (driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(driverHandle.constData());
    return nullptr;
}

// The file holds the user's queues and link data: owner-only access, and
// only a file of the client's own, looked at by the folder's descriptor
// before SQLite opens it by name. An existing file is never opened for
// reading or writing here: closing any such descriptor of it would drop the
// record locks of this process's open connections, and another process
// could then remove the write-ahead log under them.
const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// The connections of this process open on each file: a name taken from
// under them is never replaced, which would split the file in two.
std::mutex g_openFilesMutex;
QHash<QString, int> g_openFiles;

void noteOpened(const QString& path, int change)
{
    std::lock_guard<std::mutex> lock(g_openFilesMutex);
    const int now = g_openFiles.value(path) + change;
    if (now > 0)
        g_openFiles.insert(path, now);
    else
        g_openFiles.remove(path);
}

bool openHere(const QString& path)
{
    std::lock_guard<std::mutex> lock(g_openFilesMutex);
    return g_openFiles.contains(path);
}

// What a name beside the database is to it.
enum class Role {
    File,    // the database file: a file of the client's own is used, narrowed
    Side,    // a file SQLite keeps beside it: used, owner-only and writable
    Stale,   // a side file of a file set aside or gone: its pages are not the new file's
};
enum class Claim { Own, Missing, Cleared, Refused };

Claim claimName(int dirFd, const QByteArray& name, const QString& path, Role role, bool mayReplace)
{
    struct stat st {};
    const PrivateFolder::Descriptor look(PrivateFile::lookAt(dirFd, name, st));
    if (!look.isOpen())
        return Claim::Missing;   // or out of reach: SQLite finds the same and says why
    if (role != Role::Stale && PrivateFile::isOwn(st)) {
        // SQLite makes its side files with the mode the file has then: once
        // the file was read-only, they stay so after it is made writable
        // again, and the database with them.
        const mode_t wanted = role == Role::File ? (st.st_mode & 0700) : 0600;
        if ((st.st_mode & 0777) != wanted)
            PrivateFile::narrow(dirFd, name, look.get(), wanted);
        return Claim::Own;
    }
    QByteArray aside;
    if (!mayReplace || !PrivateFile::setAside(dirFd, name, st, &aside)) {
        qCWarning(lcDb) << "DBHelp - not the client's own data file (a link, a FIFO, a folder, a second name or "
                           "another user's file), left as it is and not opened:"
                        << path;
        return Claim::Refused;
    }
    if (role == Role::Stale)
        qCDebug(lcDb) << "DBHelp - a side file of no data file of the client's goes aside:" << path << aside;
    else if (aside.isEmpty())
        qCWarning(lcDb) << "DBHelp - not the client's own data file (a link, a FIFO, a second name); the name is "
                           "removed, nothing it named was touched:"
                        << path;
    else
        qCWarning(lcDb) << "DBHelp - not the client's own data file (a folder or another user's file); set aside "
                           "as"
                        << QFile::decodeName(aside) << "untouched:" << path;
    return Claim::Cleared;
}

// What claimDatabaseFile found at the database's name.
enum class DbFile {
    Refused,   // not the client's own, and left as it is: nothing is opened
    Kept,      // the client's own file, or a folder SQLite will say it cannot reach
    Made,      // none was there: an empty file was made, with no tables yet
};

// The folder of the database at path, by the one door to the client's
// folders: its held descriptor (held anew first where it was removed
// whole), else the folder itself, never through a link. dir receives the
// descriptor to use; opened keeps one made here.
bool folderOf(const QString& path, int& dir, PrivateFolder::Descriptor& opened)
{
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
    if (OwnFolders::find(folder) >= 0 && OwnFolders::hold(folder) < 0)
        return false;   // no longer this user's: nothing is opened there
    const OwnFolders::Place at = OwnFolders::place(info.absoluteFilePath());
    if (at.refused())
        return false;
    if (at.held()) {
        dir = at.dir;
        return true;
    }
    opened.reset(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    dir = opened.get();
    if (dir < 0 && (errno == ELOOP || errno == ENOTDIR)) {
        qCWarning(lcDb) << "DBHelp - the data file's folder is not a folder (a link?), nothing is opened there:"
                        << folder;
        return false;
    }
    return true;
}

// The database file and its side files at path as the client's own. What is
// not (see claimName) is set aside where mayReplace and no connection of
// this process has the file open, and a fresh owner-only file is made in its
// place; otherwise nothing is opened.
DbFile claimDatabaseFile(const QString& path, bool mayReplace)
{
    const QFileInfo info(path);
    PrivateFolder::Descriptor opened(-1);
    int dir = -1;
    if (!folderOf(path, dir, opened))
        return DbFile::Refused;
    if (dir < 0)
        return DbFile::Kept;   // SQLite cannot reach the folder either, and says why
    mayReplace = mayReplace && !openHere(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const Claim file = claimName(dir, name, path, Role::File, mayReplace);
    if (file == Claim::Refused)
        return DbFile::Refused;
    const Role sides = file == Claim::Own ? Role::Side : Role::Stale;
    for (const char* suffix : kSideSuffixes) {
        if (claimName(dir, name + suffix, path + QLatin1String(suffix), sides, mayReplace) == Claim::Refused)
            return DbFile::Refused;
    }
    if (file == Claim::Cleared)
        qCWarning(lcDb) << "DBHelp - a fresh database is made:" << path;
    if (file == Claim::Own)
        return DbFile::Kept;
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return DbFile::Kept;
    ::close(fd);
    return DbFile::Made;
}

// Points db at the file path: by the one door to the client's folders
// (OwnFolders::place). In a held folder, through the held descriptor
// (HeldFolderVfs), so that SQLite opens the file and those beside it in the
// folder the client holds, whatever took the folder's name since; by the
// path itself only where the folder is none of the client's. False where
// the door refuses it: nothing is opened then.
bool aimAt(QSqlDatabase& db, const QString& path, QStringList options = QStringList())
{
    // Registered before any connection opens, on whichever thread comes first.
    const char* const layer = HeldFolderVfs::name();
    const QFileInfo info(path);
    const OwnFolders::Place at = OwnFolders::place(info.absoluteFilePath());
    if (at.refused() || (at.held() && !layer))
        return false;
    if (at.held()) {
        options << QStringLiteral("QSQLITE_OPEN_URI");
        db.setDatabaseName(HeldFolderVfs::uri(at.dir, info.fileName()));
    } else {
        db.setDatabaseName(path);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

// Why the file was not opened, in the driver's terms: it cannot be.
QSqlError refusedError(const QString& path)
{
    return QSqlError(QStringLiteral("Error opening database"),
                     QStringLiteral("%1 is not a file of the client's own and could not be set aside").arg(path),
                     QSqlError::ConnectionError, QString::number(kSqliteCantOpen));
}

const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS qv_app (version varchar, create_time integer)",

    "CREATE TABLE IF NOT EXISTS qv_upload_file (fId integer PRIMARY KEY AUTOINCREMENT, uId varchar, "
    "name varchar, filePath varchar, accessId varchar, deviceId varchar, fileState integer, "
    "fileMd5 varchar, fileWriteLen bigint, fileSize bigint, createTime bigint, msg varchar, "
    "progress real, taskId varchar, isFolder interger default 0, dirId integer default 0, "
    "diskSerial varchar default '', isCover integer default 0, isExternal integer default 0, "
    "isSafeBox integer default 0, externalPath varchar default '', upPath varchar default '', "
    "groupId integer default 0, uploadType integer default 0, pDirId integer default 0, "
    "pExternalPath varchar default '', remoteName varchar default '', listing integer default 0)",

    "CREATE TABLE IF NOT EXISTS qv_upload_sub_file (fId integer PRIMARY KEY AUTOINCREMENT, "
    "pId integer, name varchar, filePath varchar, fileState integer, fileMd5 varchar, "
    "fileWriteLen bigint, fileSize bigint, createTime bigint, msg varchar, progress real, "
    "taskId varchar, isFolder integer default 0, remoteName varchar default '')",

    "CREATE TABLE IF NOT EXISTS qv_down_file (fId integer PRIMARY KEY AUTOINCREMENT, "
    "fileId integer default 0, isFolder integer default 0, ower varchar, fileName varchar, "
    "accessId varchar, deviceId varchar, fileMd5 varchar, downUrl varchar default '', "
    "usbFilePath varchar default '', savePath varchar, fileState integer, "
    "fileWriteLen bigint default 0, fileSize bigint, createTime bigint, msg varchar default '', "
    "progress real default 0, taskId varchar default '', fileCatetory integer default 0, "
    "saveName varchar default '', shareId varchar default '', extractedCode varchar default '', "
    "listing integer default 0)",

    "CREATE TABLE IF NOT EXISTS qv_down_sub_file (fId integer PRIMARY KEY AUTOINCREMENT, "
    "pId integer, pNamePath varchar, fileId integer default 0, ower varchar, fileName varchar, "
    "fileMd5 varchar, downUrl varchar default '', usbFilePath varchar default '', savePath varchar, "
    "fileState integer, fileWriteLen bigint default 0, fileSize bigint, createTime bigint, "
    "msg varchar default '', progress real default 0, taskId varchar default '', "
    "isFolder integer default 0, shareId varchar default '', extractedCode varchar default '')",

    "CREATE TABLE IF NOT EXISTS qv_finish_file (fId integer PRIMARY KEY AUTOINCREMENT, "
    "fileId integer, isFolder integer, fileName varchar, accessId varchar, deviceId varchar, "
    "fileMd5 varchar, filePath varchar, usbFilePath varchar, savePath varchar, fileSize bigint, "
    "isUp integer, createTime bigint)",

    "CREATE TABLE IF NOT EXISTS qv_extlink_list (oid integer PRIMARY KEY AUTOINCREMENT, "
    "shareId varchar, accessId varchar, deviceId varchar, deviceName varchar, deviceToken varchar, "
    "dcsCookie varchar, userId varchar, userNickname varchar, title varchar, fileId bigint, "
    "reportCount bigint, createdDate bigint, create_date varchar, modify_date varchar, "
    "extractedCode integer default 0, code varchar, url varchar, status integer, oper_ctime integer)",
};

const char* const kCreateFailures[] = {
    "DBHelp::CreateTable - create table qv_app failed.",
    "DBHelp::CreateTable - create table qv_upload_file failed.",
    "DBHelp::CreateTable - create table qv_upload_sub_file failed.",
    "DBHelp::CreateTable - create table qv_down_file failed.",
    "DBHelp::CreateTable - create table qv_down_sub_file failed.",
    "DBHelp::CreateTable - create table qv_finish_file failed.",
    "DBExtlink::createTable - create table qv_extlink_list failed.",
};

struct Migration {
    const char* table;
    const char* column;
    const char* statement;
    const char* failure;
};

const Migration kMigrations[] = {
    {"qv_upload_file", "pDirId", "ALTER TABLE qv_upload_file ADD COLUMN pDirId integer default 0",
     "DBHelp::updateDBStruct - qv_upload_file add pDirId failed."},
    {"qv_upload_file", "pExternalPath", "ALTER TABLE qv_upload_file ADD COLUMN pExternalPath varchar default ''",
     "DBHelp::updateDBStruct - qv_upload_file add pExternalPath failed."},
    {"qv_upload_file", "uploadType", "ALTER TABLE qv_upload_file ADD COLUMN uploadType integer default 0",
     "DBHelp::updateDBStruct - qv_upload_file add uploadType failed."},
    {"qv_upload_file", "groupId", "ALTER TABLE qv_upload_file ADD COLUMN groupId integer default 0",
     "DBHelp::updateDBStruct - qv_upload_file add groupId failed."},
    {"qv_upload_file", "uId", "ALTER TABLE qv_upload_file ADD COLUMN uId varchar default ''",
     "DBHelp::updateDBStruct - qv_upload_file add filed failed."},
    {"qv_upload_file", "upPath", "ALTER TABLE qv_upload_file ADD COLUMN upPath varchar default ''",
     "DBHelp::updateDBStruct - qv_upload_file add filed failed."},
    {"qv_down_file", "fileCatetory", "ALTER TABLE qv_down_file ADD COLUMN fileCatetory integer default 0",
     "DBHelp::updateDBStruct - qv_down_file add fileCatetory failed."},
    {"qv_down_file", "saveName", "ALTER TABLE qv_down_file ADD COLUMN saveName varchar default ''",
     "DBHelp::updateDBStruct - qv_down_file add saveName failed."},
    {"qv_down_file", "shareId", "ALTER TABLE qv_down_file ADD COLUMN shareId varchar default '' ",
     "DBHelp::updateDBStruct - qv_down_file add shareId failed."},
    {"qv_down_file", "extractedCode", "ALTER TABLE qv_down_file ADD COLUMN extractedCode varchar default '' ",
     "DBHelp::updateDBStruct - qv_down_file add extractedCode failed."},
    {"qv_upload_sub_file", "isFolder", "ALTER TABLE qv_upload_sub_file ADD COLUMN isFolder integer default 0",
     "DBHelp::updateDBStruct - qv_upload_sub_file add filed failed."},
    {"qv_down_sub_file", "isFolder", "ALTER TABLE qv_down_sub_file ADD COLUMN isFolder integer default 0",
     "DBHelp::updateDBStruct - qv_down_sub_file add filed failed."},
    {"qv_down_sub_file", "shareId", "ALTER TABLE qv_down_sub_file ADD COLUMN shareId varchar default '' ",
     "DBHelp::updateDBStruct - qv_down_sub_file add shareId failed."},
    {"qv_down_sub_file", "extractedCode", "ALTER TABLE qv_down_sub_file ADD COLUMN extractedCode varchar default '' ",
     "DBHelp::updateDBStruct - qv_down_sub_file add extractedCode failed."},
    {"qv_extlink_list", "accessId", "ALTER TABLE qv_extlink_list ADD COLUMN accessId varchar default '' ",
     "DBHelp::updateDBStruct - qv_extlink_list add accessId failed."},
    // The name the device gave an upload, for the check after a restart.
    {"qv_upload_file", "remoteName", "ALTER TABLE qv_upload_file ADD COLUMN remoteName varchar default ''",
     "DBHelp::updateDBStruct - qv_upload_file add remoteName failed."},
    {"qv_upload_sub_file", "remoteName", "ALTER TABLE qv_upload_sub_file ADD COLUMN remoteName varchar default ''",
     "DBHelp::updateDBStruct - qv_upload_sub_file add remoteName failed."},
    // Set while a folder's listing is stored in parts; rows of older files
    // were stored whole.
    {"qv_down_file", "listing", "ALTER TABLE qv_down_file ADD COLUMN listing integer default 0",
     "DBHelp::updateDBStruct - qv_down_file add listing failed."},
    // Set while an upload folder's content is stored in parts.
    {"qv_upload_file", "listing", "ALTER TABLE qv_upload_file ADD COLUMN listing integer default 0",
     "DBHelp::updateDBStruct - qv_upload_file add listing failed."},
};

// Indexes for the queue and list reads; IF NOT EXISTS keeps older files readable.
const char* const kIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_file_scope ON qv_upload_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_file_listing ON qv_upload_file (fId) WHERE listing != 0",
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_sub_file_pid ON qv_upload_sub_file (pId, createTime)",
    // Only the rows a folder can still run: the next-rows read seeks straight
    // to them instead of stepping over every failed row ahead of them. A
    // range, not a list: every write of a row tests the condition, and a
    // list is built as a table of its own each time. The earlier index of
    // the same rows, by the list, goes.
    "DROP INDEX IF EXISTS idx_qv_upload_sub_file_next",
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_sub_file_todo ON qv_upload_sub_file (pId, createTime) "
    "WHERE fileState BETWEEN 1 AND 3",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_scope ON qv_down_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_fileid ON qv_down_file (fileId, accessId, deviceId)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_sub_file_pid ON qv_down_sub_file (pId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_listing ON qv_down_file (fId) WHERE listing != 0",
    "DROP INDEX IF EXISTS idx_qv_down_sub_file_next",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_sub_file_todo ON qv_down_sub_file (pId, createTime) "
    "WHERE fileState BETWEEN 1 AND 3",
    "CREATE INDEX IF NOT EXISTS idx_qv_finish_file_scope ON qv_finish_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_extlink_list_scope ON qv_extlink_list (accessId, deviceId, oper_ctime)",
};

// The version row of a file the client made (none where one is there).
const char* const kVersionStatement =
    "INSERT INTO qv_app (version, create_time) SELECT :version, :create_time WHERE NOT EXISTS (SELECT 1 FROM qv_app)";
const char* const kVersion = "v1.0";

bool stampVersion(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery insert(db);
    insert.prepare(QLatin1String(kVersionStatement));
    insert.bindValue(QStringLiteral(":version"), QLatin1String(kVersion));
    insert.bindValue(QStringLiteral(":create_time"), nowMs());
    if (insert.exec())
        return true;
    error = insert.lastError();
    return false;
}

// The tables, indexes and version row of a file made while the client runs,
// all or none.
bool makeTables(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        error = query.lastError();
        return false;
    }
    bool made = true;
    for (const char* statement : kCreateStatements)
        made = made && query.exec(QLatin1String(statement));
    for (const char* statement : kIndexStatements)
        made = made && query.exec(QLatin1String(statement));
    if (!made)
        error = query.lastError();
    made = made && stampVersion(db, error);
    if (made && query.exec(QStringLiteral("COMMIT")))
        return true;
    if (made)
        error = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    return false;
}

// Every column a reader asks for, so that a kept statement looks each name up
// once instead of on every row.
enum Col {
    C_fId, C_pId, C_name, C_fileName, C_filePath, C_accessId, C_deviceId, C_fileState, C_fileMd5,
    C_fileWriteLen, C_fileSize, C_createTime, C_msg, C_progress, C_taskId, C_isFolder, C_dirId, C_diskSerial,
    C_isCover, C_isExternal, C_isSafeBox, C_externalPath, C_upPath, C_groupId, C_uploadType, C_pDirId,
    C_pExternalPath, C_fileId, C_ower, C_downUrl, C_usbFilePath, C_savePath, C_fileCatetory, C_saveName,
    C_shareId, C_extractedCode, C_pNamePath, C_isUp, C_remoteName, C_Count
};

const char* const kColNames[C_Count] = {
    "fId", "pId", "name", "fileName", "filePath", "accessId", "deviceId", "fileState", "fileMd5",
    "fileWriteLen", "fileSize", "createTime", "msg", "progress", "taskId", "isFolder", "dirId", "diskSerial",
    "isCover", "isExternal", "isSafeBox", "externalPath", "upPath", "groupId", "uploadType", "pDirId",
    "pExternalPath", "fileId", "ower", "downUrl", "usbFilePath", "savePath", "fileCatetory", "saveName",
    "shareId", "extractedCode", "pNamePath", "isUp", "remoteName",
};

// A prepared statement and where its columns are.
struct Prepared {
    QSqlQuery query;
    QSqlRecord layout;                  // the columns the positions were found in
    std::array<int, C_Count> columns;   // -2: not looked up yet

    explicit Prepared(const QSqlDatabase& db) : query(db)
    {
        // Rows are only read forward: a scrollable query sets up a cache of
        // 128 rows' values on every run, most of a small read's cost.
        query.setForwardOnly(true);
    }
    // After each run, before the first row: the positions are looked up again
    // when the columns changed (a migration added one on another connection).
    void checkLayout()
    {
        if (!query.isSelect())
            return;
        const QSqlRecord now = query.record();
        if (now.count() != layout.count() || layout.isEmpty()) {
            layout = now;
            columns.fill(-2);
        }
    }
    int column(Col c)
    {
        int& at = columns[size_t(c)];
        if (at == -2)
            at = layout.indexOf(QLatin1String(kColNames[c]));
        return at;
    }
};

// A null QString would bind as NULL, and NULL never equals anything: empty
// texts are stored and compared as ''.
void bindv(QSqlQuery& q, const QString& text)
{
    q.addBindValue(text.isNull() ? QString(QLatin1String("")) : text);
}

void bindv(QSqlQuery& q, int value) { q.addBindValue(value); }
void bindv(QSqlQuery& q, qint64 value) { q.addBindValue(value); }
void bindv(QSqlQuery& q, bool value) { q.addBindValue(value); }
void bindv(QSqlQuery& q, float value) { q.addBindValue(double(value)); }

void logFailure(const char* label, const QString& sql, const QSqlError& error)
{
    qCDebug(lcDb) << label << " SQL: " << sql;
    qCDebug(lcDb) << label << " Err: " << error.text();
}

// A listing says nothing when it fails: ask the system whether the folder
// opens, so that an unreadable folder is never taken for an empty one.
bool folderOpens(const QString& path, QString& reason)
{
#ifdef Q_OS_UNIX
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::closedir(dir);
    return true;
#else
    const QFileInfo info(path);
    if (info.isDir() && info.isReadable() && info.isExecutable())
        return true;
    reason = QString::fromLocal8Bit(std::strerror(info.exists() ? EACCES : ENOENT));
    return false;
#endif
}

// SQLite limits the number of bound values per statement.
const int kPathChunk = 500;

} // namespace

// ---- Connections -------------------------------------------------------------------

struct DBHelp::Connection {
    QString name;
    QString path;   // the file, as noteOpened counts it
    QSqlDatabase db;
    int depth = 0;   // transactions open on it; inner ones are savepoints
    // A queue's connection: the file's log copier, kept while it is open.
    std::shared_ptr<LogCopier> copier;
    // Kept statements by the address of their literal text.
    std::unordered_map<const void*, std::unique_ptr<Prepared>> statements;
};

// The connections one thread opened, with their statements. Only that thread
// uses or closes them; another thread may only retire an object's connection,
// which the owner closes at its next use of the database or when it ends.
class DBHelp::ThreadConnections {
public:
    ~ThreadConnections() { close(); }

    // The calling thread's set; nullptr when it has none and create is false.
    static std::shared_ptr<ThreadConnections> current(bool create)
    {
        // Deleted when the thread ends (the main thread's with the application object).
        struct Holder {
            std::shared_ptr<ThreadConnections> set = std::make_shared<ThreadConnections>();
            ~Holder() { set->close(); }
        };
        static QThreadStorage<Holder*> storage;
        if (!storage.hasLocalData()) {
            if (!create)
                return nullptr;
            storage.setLocalData(new Holder);
        }
        return storage.localData()->set;
    }

    Connection* find(quint64 object)
    {
        if (m_hasRetired.loadAcquire())
            dropRetired();
        const auto it = m_open.find(object);
        return it == m_open.end() ? nullptr : &it->second;
    }

    Connection& add(quint64 object, const QString& name)
    {
        Connection& c = m_open[object];
        c.name = name;
        c.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        return c;
    }

    void drop(quint64 object)
    {
        const auto it = m_open.find(object);
        if (it == m_open.end())
            return;
        release(it->second);
        m_open.erase(it);
    }

    void retire(quint64 object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed)
            return;
        m_retired.push_back(object);
        m_hasRetired.storeRelease(1);
    }

    void close()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_closed)
                return;
            m_closed = true;
            m_retired.clear();
        }
        for (auto& entry : m_open)
            release(entry.second);
        m_open.clear();
    }

private:
    static void release(Connection& c)
    {
        c.statements.clear();   // queries first, or the connection stays in use
        if (c.db.isOpen())
            noteOpened(c.path, -1);
        c.db.close();
        c.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(c.name);
        c.copier.reset();   // after the close: no commit of it asks any more
    }

    void dropRetired()
    {
        std::vector<quint64> retired;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            retired.swap(m_retired);
            m_hasRetired.storeRelease(0);
        }
        for (quint64 object : retired)
            drop(object);
    }

    std::unordered_map<quint64, Connection> m_open;
    std::mutex m_mutex;   // a standard mutex: thread checkers see through it
    std::vector<quint64> m_retired;
    QAtomicInt m_hasRetired;
    bool m_closed = false;
};

namespace {
// Statements running now that need the write lock first (see writerWaiting).
std::atomic<int> g_lockClaims{0};

bool onlyReads(const char* sql)
{
    return qstrnicmp(sql, "SELECT", 6) == 0;
}

// A statement that finds the write lock held looks again this often, until
// kLockWaitMs: SQLite's own handler sleeps longer the longer it waits, and so
// misses the short gaps a busy queue leaves between its commits.
constexpr int kLockLookMs = 1;
constexpr qint64 kLockWaitMs = 5000;   // the driver's own time-out
// A waiting write is in within a few looks; longer, and it is no longer
// waiting for this thread's lock but for someone else's.
constexpr qint64 kLetInMs = 20;
// A folder's listing is stored this many rows a transaction: a few ms each,
// whatever the folder's size.
constexpr int kListingPartRows = 256;
std::atomic<quint64> g_lockLooks{0};

struct WriterWake {
    int id = 0;
    QObject* context = nullptr;
    std::function<void()> wake;
};
std::mutex g_wakesMutex;
std::vector<WriterWake> g_wakes;
int g_wakeSerial = 0;

// The batches open on this thread, which a write of another connection here
// lets go first.
thread_local std::vector<DBHelp::Batch*> t_openBatches;

// The writes kept behind on this thread (DBHelp::WriteBehind).
thread_local std::vector<DBHelp::WriteBehind*> t_writesBehind;

void wakeForWriter()
{
    std::lock_guard<std::mutex> lock(g_wakesMutex);
    for (const WriterWake& w : g_wakes)
        QMetaObject::invokeMethod(w.context, w.wake, Qt::QueuedConnection);
}

int lookAgainForLock(void*, int looks)
{
    // A connection is used only on the thread that opened it: one wait at a
    // time per thread.
    thread_local QElapsedTimer waited;
    if (looks == 0) {
        waited.start();
        wakeForWriter();
    } else if (waited.elapsed() >= kLockWaitMs) {
        return 0;
    }
    g_lockLooks.fetch_add(1, std::memory_order_relaxed);
    std::this_thread::sleep_for(std::chrono::milliseconds(kLockLookMs));
    return 1;
}

void lookAgainOften(sqlite3* handle)
{
    if (handle)
        sqlite3_busy_handler(handle, lookAgainForLock, nullptr);
}

// The write-ahead log is copied back into the file (a checkpoint, with a sync
// of each) once it holds this many pages, SQLite's own default.
constexpr int kCheckpointPages = 1000;
constexpr int kQueueModes[] = {1, 2};   // the upload and the download queue's
// Past this, the log is copied by the commit that makes it longer (see LogCopier).
constexpr int kCopyHerePages = 4 * kCheckpointPages;
// The mode of the log copier's own accessor: no queue's, so it asks for no copy.
constexpr int kLogCopyMode = 3;

bool isQueueMode(int mode)
{
    return std::find(std::begin(kQueueModes), std::end(kQueueModes), mode) != std::end(kQueueModes);
}

void yieldBatchesBesides(DBHelp& db)
{
    const std::vector<DBHelp::Batch*> open = t_openBatches;
    for (DBHelp::Batch* batch : open)
        if (batch->owner() != &db)
            batch->yield();
}
} // namespace

bool DBHelp::writerWaiting()
{
    return g_lockClaims.load(std::memory_order_relaxed) > 0;
}

quint64 DBHelp::lockLooks()
{
    return g_lockLooks.load(std::memory_order_relaxed);
}

int DBHelp::wakeWhenWriterWaits(QObject* context, std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(g_wakesMutex);
    WriterWake w;
    w.id = ++g_wakeSerial;
    w.context = context;
    w.wake = std::move(wake);
    g_wakes.push_back(std::move(w));
    return g_wakeSerial;
}

void DBHelp::stopWaking(int id)
{
    std::lock_guard<std::mutex> lock(g_wakesMutex);
    g_wakes.erase(std::remove_if(g_wakes.begin(), g_wakes.end(), [id](const WriterWake& w) { return w.id == id; }),
                  g_wakes.end());
}

// One run of a statement kept prepared on the calling thread's connection, by
// the address of its literal text. The run ends with the object, so a read
// never holds the file past its operation.
class DBHelp::Statement {
public:
    Statement(DBHelp& db, const char* sql, const char* label)
        : m_db(db)
        , m_label(label)
    {
        if (!t_writesBehind.empty())
            putWritesBehind(db);
        Connection& c = db.connection();
        // Outside a transaction, a write waits for the lock whoever holds it.
        m_claimsLock = c.depth == 0 && !onlyReads(sql);
        if (m_claimsLock && !t_openBatches.empty())
            yieldBatchesBesides(db);
        if (!c.db.isOpen()) {
            logFailure(m_label, QLatin1String(sql), c.db.lastError());
            m_db.noteFault(c.db.lastError());
            return;
        }
        std::unique_ptr<Prepared>& slot = c.statements[sql];
        if (slot) {
            m_prepared = slot.get();
            return;
        }
        auto fresh = std::make_unique<Prepared>(c.db);
        if (!fresh->query.prepare(QLatin1String(sql))) {
            // Not kept: the table may not exist yet.
            logFailure(m_label, QLatin1String(sql), fresh->query.lastError());
            m_db.noteFault(fresh->query.lastError());
            c.statements.erase(sql);
            return;
        }
        slot = std::move(fresh);
        m_prepared = slot.get();
    }

    ~Statement()
    {
        if (m_prepared)
            m_prepared->query.finish();
    }

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <typename... Values>
    bool exec(const Values&... values)
    {
        if (!m_prepared)
            return false;
        QSqlQuery& q = m_prepared->query;
        (bindv(q, values), ...);
        if (m_claimsLock)
            g_lockClaims.fetch_add(1, std::memory_order_relaxed);
        const bool ran = q.exec();
        if (m_claimsLock)
            g_lockClaims.fetch_sub(1, std::memory_order_relaxed);
        if (ran) {
            m_prepared->checkLayout();
            return true;
        }
        logFailure(m_label, q.lastQuery(), q.lastError());
        m_db.noteFault(q.lastError());
        return false;
    }

    bool next() { return m_prepared->query.next(); }
    // After next() gave false: whether the rows ended rather than the reading.
    bool readToEnd() const { return m_prepared && !m_prepared->query.lastError().isValid(); }
    QVariant value(int index) const { return m_prepared->query.value(index); }
    QVariant value(Col c) const
    {
        const int at = m_prepared->column(c);
        return at < 0 ? QVariant() : m_prepared->query.value(at);
    }
    QVariant lastInsertId() const { return m_prepared->query.lastInsertId(); }
    // The first column of the first row, or fallback when there is no row.
    QVariant first(const QVariant& fallback = QVariant()) { return next() ? value(0) : fallback; }

private:
    DBHelp& m_db;
    Prepared* m_prepared = nullptr;
    const char* m_label;
    bool m_claimsLock = false;
};

// BEGIN IMMEDIATE takes the write lock up front, so two connections never
// deadlock upgrading read locks; the busy time-out makes the other one wait.
// Inside another transaction (a batch) it is a savepoint: still all or
// nothing on its own, in the file with the outer commit.
class DBHelp::Transaction {
public:
    Transaction(DBHelp& db, const char* label)
        : m_db(db), m_label(label)
    {
        Connection& c = m_db.connection();
        m_nested = c.depth > 0;
        m_active = Statement(m_db, m_nested ? "SAVEPOINT step" : "BEGIN IMMEDIATE", m_label).exec();
        if (m_active)
            ++c.depth;
    }
    ~Transaction()
    {
        if (m_active)
            end(false);
    }
    bool active() const { return m_active; }
    // One transaction fewer open on the connection (a connection opened anew
    // meanwhile has none).
    static void leave(DBHelp& db)
    {
        Connection& c = db.connection();
        if (c.depth > 0)
            --c.depth;
    }
    // Commits when ok, else rolls back; returns whether the change is in the
    // file (nested: in the outer transaction).
    bool end(bool ok)
    {
        if (!m_active)
            return false;
        m_active = false;
        leave(m_db);
        if (m_nested) {
            if (ok && Statement(m_db, "RELEASE step", m_label).exec())
                return true;
            Statement(m_db, "ROLLBACK TO step", m_label).exec();
            Statement(m_db, "RELEASE step", m_label).exec();
            return false;
        }
        if (ok && Statement(m_db, "COMMIT", m_label).exec())
            return true;
        Statement(m_db, "ROLLBACK", m_label).exec();
        return false;
    }

private:
    DBHelp& m_db;
    const char* m_label;
    bool m_active = false;
    bool m_nested = false;
};

DBHelp::Batch::Batch(DBHelp& db)
    : m_db(db)
{
    Connection& c = m_db.connection();
    // Inside another batch or transaction: that one's commit covers these writes.
    if (c.depth > 0)
        return;
    m_active = Statement(m_db, "BEGIN IMMEDIATE", "DBHelp::Batch").exec();
    if (m_active) {
        ++c.depth;
        t_openBatches.push_back(this);
    }
}

DBHelp::Batch::~Batch()
{
    commit();
}

bool DBHelp::Batch::commit()
{
    if (m_yielded) {
        m_yielded = false;
        return m_yieldCommitted;
    }
    if (!m_active)
        return true;
    return end();
}

void DBHelp::Batch::yield()
{
    // Not inside one of its own transactions, which must stay whole.
    if (!m_active || m_db.connection().depth != 1)
        return;
    m_yielded = true;
    m_yieldCommitted = end();
}

bool DBHelp::Batch::end()
{
    m_active = false;
    t_openBatches.erase(std::remove(t_openBatches.begin(), t_openBatches.end(), this), t_openBatches.end());
    Transaction::leave(m_db);
    if (Statement(m_db, "COMMIT", "DBHelp::Batch").exec())
        return true;
    Statement(m_db, "ROLLBACK", "DBHelp::Batch").exec();
    return false;
}

DBHelp::WriteBehind::WriteBehind(DBHelp& db)
    : m_db(db)
{
    t_writesBehind.push_back(this);
}

DBHelp::WriteBehind::~WriteBehind()
{
    commit();
    t_writesBehind.erase(std::remove(t_writesBehind.begin(), t_writesBehind.end(), this), t_writesBehind.end());
}

void DBHelp::WriteBehind::add(std::function<bool()> write)
{
    m_writes.push_back(std::move(write));
}

bool DBHelp::WriteBehind::commit()
{
    flush();
    const bool whole = !m_failed;
    m_failed = false;
    return whole;
}

bool DBHelp::WriteBehind::flush()
{
    if (m_writes.empty() || m_flushing)
        return true;
    m_flushing = true;
    const std::vector<std::function<bool()>> writes = std::move(m_writes);
    m_writes.clear();
    bool ok;
    {
        // Inside a transaction of the thread's own (a batch): in the file
        // with its commit.
        Transaction txn(m_db, "DBHelp::WriteBehind");
        ok = txn.active();
        for (auto it = writes.begin(); ok && it != writes.end(); ++it)
            ok = (*it)();
        ok = txn.end(ok);
    }
    m_flushing = false;
    if (!ok)
        m_failed = true;
    if (m_onWritten)
        m_onWritten(ok);
    return ok;
}

void DBHelp::putWritesBehind(DBHelp& db)
{
    const std::vector<WriteBehind*> kept = t_writesBehind;
    for (WriteBehind* w : kept)
        if (&w->m_db == &db)
            w->flush();
}

// ---- The log's copy back into the file -----------------------------------------------

// Copies the write-ahead log back into the file on a thread of its own, one per
// file while a queue's connection is open on it. A queue's commit that made the
// log long only asks for the copy: its syncs (the log's, then the file's) take
// a second and more when another program fills the disk, and were taken on the
// queue's thread, where a write waiting for that thread waited as long. PASSIVE
// waits for no one and stops no writer. SQLite's own automatic copy runs in
// whichever commit makes the log long (the window's, or a write another
// thread waits on): every other connection has it off. A copy that takes the
// whole log also voids the log's header on disk (LogRestartVfs), so that the
// commit that starts the log over after it syncs nothing under the write lock.
class DBHelp::LogCopier {
public:
    explicit LogCopier(const QString& path)
        : m_path(path)
    {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QStringLiteral("database log copy"));
        m_thread->start();
    }

    // Interrupts a copy under way (what it copied stays valid) and ends the thread.
    ~LogCopier()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            if (m_copying)
                sqlite3_interrupt(m_copying);
        }
        m_wake.notify_one();
        m_thread->wait();
    }

    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // The copier of the file, made when none runs for it.
    static std::shared_ptr<LogCopier> forFile(const QString& path)
    {
        static std::mutex mutex;
        static QHash<QString, std::weak_ptr<LogCopier>> copiers;
        std::lock_guard<std::mutex> lock(mutex);
        std::shared_ptr<LogCopier> copier = copiers.value(path).lock();
        if (!copier) {
            copier = std::make_shared<LogCopier>(path);
            copiers.insert(path, copier);
        }
        return copier;
    }

    // SQLite's hook after each commit of a queue's connection, the lock let go.
    // The log starts over only at a commit that finds all of it copied: while
    // commits come faster than the copier's syncs end, it grows, and past a
    // bound the committing thread copies it itself, as SQLite would.
    static int committed(void* copier, sqlite3* handle, const char* name, int pages)
    {
        if (pages >= kCopyHerePages)
            static_cast<LogCopier*>(copier)->copyHere(handle, name);
        else if (pages >= kCheckpointPages)
            static_cast<LogCopier*>(copier)->ask();
        return SQLITE_OK;
    }

private:
    // After the copier's copy under way, if any (a PASSIVE copy gives up at once
    // beside another one).
    void copyHere(sqlite3* handle, const char* name)
    {
        std::lock_guard<std::mutex> one(m_oneCopy);
        sqlite3_wal_checkpoint_v2(handle, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    void ask()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked = true;
        }
        m_wake.notify_one();
    }

    void run()
    {
        DBHelp db(kLogCopyMode, m_path);
        sqlite3* const handle = db.isInitDB() ? handleOf(db.database()) : nullptr;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_asked || m_stop; });
            if (m_stop)
                return;
            m_asked = false;
            if (!handle)
                continue;
            m_copying = handle;
            lock.unlock();
            int rc = SQLITE_OK;
            {
                std::lock_guard<std::mutex> one(m_oneCopy);
                rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_INTERRUPT)
                qCDebug(lcDb) << "DBHelp::LogCopier - copy of the log failed:" << sqlite3_errstr(rc);
            lock.lock();
            m_copying = nullptr;
        }
    }

    const QString m_path;
    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_asked = false;
    bool m_stop = false;
    sqlite3* m_copying = nullptr;   // the handle while a copy runs
    std::mutex m_oneCopy;           // held by every copy of the file
};

// Queue connections hand the log's copy to the file's copier; the others never copy it.
void DBHelp::copyLogAway(Connection& c)
{
    sqlite3* const handle = handleOf(c.db);
    if (!handle)
        return;
    if (isQueueMode(m_mode)) {
        c.copier = LogCopier::forFile(m_path);
        sqlite3_wal_hook(handle, &LogCopier::committed, c.copier.get());
    } else {
        sqlite3_wal_autocheckpoint(handle, 0);
    }
}

DBHelp::DBHelp(QObject* parent)
    : DBHelp(0, QString(), parent)
{
}

DBHelp::DBHelp(int mode, QObject* parent)
    : DBHelp(mode, QString(), parent)
{
}

DBHelp::DBHelp(int mode, const QString& filePath, QObject* parent)
    : DBHelp(mode, OpenAt::Construction, filePath, parent)
{
}

DBHelp::DBHelp(int mode, OpenAt when, const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_name(mode < 1 ? QStringLiteral("db") : mode == 2 ? QStringLiteral("down") : QStringLiteral("up"))
    , m_path(filePath.isEmpty() ? defaultFilePath() : filePath)
    , m_serial(++g_objectSerial)
    , m_mode(mode)
{
    if (when == OpenAt::Construction) {
        open();
    } else if (mode < 1) {
        std::lock_guard<std::mutex> lock(g_preparersMutex);
        g_preparers.insert(m_path, this);
    }
}

bool DBHelp::open()
{
    if (m_opened.load())
        return m_isInit.load();
    std::lock_guard<std::recursive_mutex> lock(m_openMutex);
    if (m_opened.load() || m_opening)
        return m_isInit.load();
    m_opening = true;
    if (m_mode >= 1) {
        std::lock_guard<std::mutex> preparers(g_preparersMutex);
        DBHelp* preparer = g_preparers.value(m_path);
        if (preparer && !preparer->isOpened())
            preparer->open();
    }
    const bool ok = m_mode < 1 ? init() : init2(m_name);
    m_opening = false;
    m_isInit.store(ok);
    m_opened.store(true);
    return ok;
}

DBHelp::~DBHelp()
{
    {
        std::lock_guard<std::mutex> lock(g_preparersMutex);
        auto it = g_preparers.find(m_path);
        if (it != g_preparers.end() && it.value() == this)
            g_preparers.erase(it);
    }
    std::vector<std::weak_ptr<ThreadConnections>> threads;
    {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        threads.swap(m_threads);
    }
    const std::shared_ptr<ThreadConnections> here = ThreadConnections::current(false);
    for (const auto& weak : threads) {
        if (const auto set = weak.lock()) {
            if (set == here)
                set->drop(m_serial);
            else
                set->retire(m_serial);
        }
    }
}

void DBHelp::setDefaultFilePath(const QString& filePath)
{
    QMutexLocker lock(&g_pathMutex);
    g_defaultPath = filePath;
}

QString DBHelp::defaultFilePath()
{
    {
        QMutexLocker lock(&g_pathMutex);
        if (!g_defaultPath.isEmpty())
            return g_defaultPath;
    }
    return Utils::getAppDataPath() + QLatin1String(kDbFileName);
}

bool DBHelp::openOnThisThread(QSqlDatabase& db)
{
    LogRestartVfs::install();   // before any connection opens the file
    const DbFile file = claimDatabaseFile(m_path, true);
    if (file == DbFile::Refused || !aimAt(db, m_path)) {
        std::lock_guard<std::mutex> lock(m_faultMutex);
        m_refused = true;
        return false;
    }
    if (!db.open()) {
        qCDebug(lcDb) << "DBHelp::Init - open db<" << m_path << "> failed." << db.lastError().text();
        return false;
    }
    // A file made now (its folder was removed, or another folder took its
    // name, since the first connection made the tables) gets them before any
    // use: rows are never written to a file without tables.
    QSqlError unmade;
    if (file == DbFile::Made && !makeTables(db, unmade)) {
        qCWarning(lcDb) << "DBHelp - the tables of a new data file could not be made; it is not used:" << m_path
                        << unmade.text();
        db.close();
        noteFault(unmade);
        std::lock_guard<std::mutex> lock(m_faultMutex);
        m_unmade = unmade;
        return false;
    }
    noteOpened(m_path, 1);
    lookAgainOften(handleOf(db));
    // A commit appends to the write-ahead log instead of syncing the journal
    // and the file; NORMAL syncs at checkpoints only. A killed client keeps
    // every commit, a power loss may drop the last ones. SQLite gives the -wal
    // and -shm files the mode of the database file (owner-only above).
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next()
        || pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        qCDebug(lcDb) << "DBHelp::Init - write-ahead log refused:" << pragma.lastError().text();
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        qCDebug(lcDb) << "DBHelp::Init - synchronous=NORMAL refused:" << pragma.lastError().text();
    return true;
}

DBHelp::Connection& DBHelp::connection()
{
    // Tables first: a use from any thread makes the file ready if the owner has not yet.
    if (!m_opened.load())
        open();
    const std::shared_ptr<ThreadConnections> set = ThreadConnections::current(true);
    Connection* c = set->find(m_serial);
    if (!c) {
        c = &set->add(m_serial, QStringLiteral("%1#%2#%3").arg(m_name).arg(m_serial).arg(currentThreadSerial()));
        c->path = m_path;
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(),
                                       [](const std::weak_ptr<ThreadConnections>& w) { return w.expired(); }),
                        m_threads.end());
        m_threads.push_back(set);
    }
    if (!c->db.isOpen() && openOnThisThread(c->db))
        copyLogAway(*c);
    return *c;
}

QSqlDatabase DBHelp::database()
{
    return connection().db;
}

bool DBHelp::run(QSqlQuery& query, const char* label)
{
    if (query.exec())
        return true;
    logFailure(label, query.lastQuery(), query.lastError());
    noteFault(query.lastError());
    return false;
}

void DBHelp::noteFault(const QSqlError& error)
{
    const InitFailure kind = failureOf(error);
    if (kind == InitFailure::Other || kind == InitFailure::None)
        return;   // a statement of ours, or a lock held a moment too long
    std::lock_guard<std::mutex> lock(m_faultMutex);
    if (m_fault != InitFailure::None)
        return;
    m_fault = kind;
    m_faultError = error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

bool DBHelp::takeFault(QString& message)
{
    InitFailure kind = InitFailure::None;
    QString error;
    {
        std::lock_guard<std::mutex> lock(m_faultMutex);
        std::swap(kind, m_fault);
        error.swap(m_faultError);
    }
    const QString path = QDir::toNativeSeparators(m_path);
    QString what;
    switch (kind) {
    case InitFailure::None:
    case InitFailure::Other:
        return false;
    case InitFailure::DiskFull:
        what = tr("The data folder %1 is full or its disk is failing, so the transfers are stopped where the list "
                  "shows them. Free some space there, then start the transfers again.")
                   .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()));
        break;
    case InitFailure::Damaged:
        what = tr("The data file %1 is damaged, so the transfers are stopped. Close the application, move the file "
                  "elsewhere (the transfer lists then start empty) and start the application again.").arg(path);
        break;
    case InitFailure::ReadOnly:
        what = tr("The data file %1 can no longer be written, so the transfers are stopped. Allow yourself to write "
                  "to it and to its folder, then start the transfers again.").arg(path);
        break;
    case InitFailure::CannotOpen:
        what = tr("The data file %1 can no longer be opened, so the transfers are stopped. Make sure it is a file "
                  "you may read and write, then start the transfers again.").arg(path);
        break;
    }
    message = what + QLatin1Char('\n') + tr("Reason: %1").arg(error);
    return true;
}

bool DBHelp::init()
{
    qCDebug(lcDb) << "DBHelp::Init---------------" << m_path;
    m_name = QStringLiteral("db");
    QSqlDatabase db = database();
    if (!db.isOpen())
        return initFailed(openError(db));
    qCDebug(lcDb) << "DBSave Path:" << m_path;

    // The look at the whole file is the owner's to run, off the GUI thread
    // (checkIntact): its time grows with the file.
    if (!createTable())
        return false;
    updateDBStruct();

    if (!checkWritable(db))
        return false;

    // A read first: a start with the row there takes no write lock.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT version, create_time FROM qv_app "));
    if (query.exec() && query.next())
        return true;
    QSqlError error;
    if (!stampVersion(db, error)) {
        qCDebug(lcDb) << "DBHelp::CreateTable - set qv_app version failed." << error.text();
        return initFailed(error);
    }
    return true;
}

bool DBHelp::init2(const QString& name)
{
    qCDebug(lcDb) << "DBHelp::Init---------------" << m_path;
    m_name = name;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return initFailed(openError(db));
    qCDebug(lcDb) << "DBSave Path:" << m_path;
    return true;
}

// SQLite opens a file it may not write for reading instead, and says so only
// when a page is first changed: one is changed now, in a transaction rolled
// back at once (nothing reaches the disk), so that a database that cannot keep
// the transfers is reported at start. A writer elsewhere in the process shows
// the file writable; it is not waited for.
bool DBHelp::checkWritable(QSqlDatabase& db)
{
    QSqlQuery query(db);
    sqlite3* const handle = handleOf(db);
    if (handle)
        sqlite3_busy_timeout(handle, 0);
    bool writable = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    QSqlError error = query.lastError();
    if (writable) {
        int version = 0;
        if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
            version = query.value(0).toInt();
        // The same value again: only the change of the page counts.
        writable = query.exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
        if (!writable)
            error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
    } else {
        writable = (error.nativeErrorCode().toInt() & 0xff) == kSqliteBusy;
    }
    lookAgainOften(handle);
    if (writable)
        return true;
    qCDebug(lcDb) << "DBHelp::Init - the file cannot be written." << error.text();
    return initFailed(error);
}

DBHelp::Intact DBHelp::checkIntact()
{
    if (!open())
        return Intact::CutShort;
    QElapsedTimer clock;
    clock.start();
    Intact verdict = Intact::CutShort;
    QString damage;
    const QString name = QStringLiteral("%1-intact#%2#%3").arg(m_name).arg(m_serial).arg(currentThreadSerial());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Nothing of the file changes here, a checkpoint on closing included.
        const bool claimed = claimDatabaseFile(m_path, false) != DbFile::Refused
            && aimAt(db, m_path, {QStringLiteral("QSQLITE_OPEN_READONLY")});
        if (claimed && db.open())
            verdict = runIntactCheck(db, damage);
        else
            qCDebug(lcDb) << "DBHelp::checkIntact - the file did not open for the check:" << db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    switch (verdict) {
    case Intact::Whole:
        qCDebug(lcDb) << "DBHelp::checkIntact - whole, in" << clock.elapsed() << "ms";
        break;
    case Intact::CutShort:
        qCDebug(lcDb) << "DBHelp::checkIntact - not looked at whole, stopped after" << clock.elapsed() << "ms";
        break;
    case Intact::Damaged: {
        qCDebug(lcDb) << "DBHelp::checkIntact - the file is damaged, found in" << clock.elapsed() << "ms:" << damage;
        std::lock_guard<std::recursive_mutex> lock(m_openMutex);
        if (m_initFailure == InitFailure::None) {
            m_initFailure = InitFailure::Damaged;
            m_initError = damage;
        }
        // After the reason: a reader that sees the flag finds it.
        m_isInit.store(false);
        break;
    }
    }
    return verdict;
}

DBHelp::Intact DBHelp::runIntactCheck(QSqlDatabase& db, QString& damage)
{
    {
        std::lock_guard<std::mutex> lock(m_checkMutex);
        if (m_checkStop)
            return Intact::CutShort;
        m_checkHandle = handleOf(db);
        m_checkEnded = false;
    }
    // A stop is kept by a thread of its own: the statement runs on this one.
    // It is interrupted again and again until it has ended: SQLite forgets an
    // interrupt that comes before it starts.
    std::thread watchdog([this] {
        std::unique_lock<std::mutex> lock(m_checkMutex);
        m_checkWake.wait(lock, [this] { return m_checkEnded || m_checkStop; });
        if (!m_checkEnded)
            qCDebug(lcDb) << "DBHelp::checkIntact - told to stop: its owner ends it";
        while (!m_checkEnded) {
            if (m_checkHandle)
                sqlite3_interrupt(m_checkHandle);
            m_checkWake.wait_for(lock, std::chrono::milliseconds(kInterruptRepeatMs), [this] { return m_checkEnded; });
        }
    });
    QSqlQuery query(db);
    const bool ran = query.exec(QStringLiteral("PRAGMA quick_check(1)"));
    const QString verdict = ran && query.next() ? query.value(0).toString() : QString();
    const QSqlError error = query.lastError();
    query.finish();
    {
        std::lock_guard<std::mutex> lock(m_checkMutex);
        m_checkEnded = true;
        m_checkHandle = nullptr;
    }
    m_checkWake.notify_all();
    watchdog.join();
    if (ran && verdict.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        return Intact::Whole;
    if (ran && !verdict.isEmpty()) {
        damage = verdict;
        return Intact::Damaged;
    }
    if (failureOf(error) == InitFailure::Damaged) {
        damage = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        return Intact::Damaged;
    }
    // Stopped by its owner, or held by something else: the statements that
    // follow tell.
    qCDebug(lcDb) << "DBHelp::checkIntact - stopped:" << error.text();
    return Intact::CutShort;
}

void DBHelp::stopIntactCheck()
{
    {
        std::lock_guard<std::mutex> lock(m_checkMutex);
        m_checkStop = true;
    }
    m_checkWake.notify_all();
}

QSqlError DBHelp::openError(const QSqlDatabase& db)
{
    std::lock_guard<std::mutex> lock(m_faultMutex);
    if (db.lastError().isValid())
        return db.lastError();
    return m_refused ? refusedError(m_path) : m_unmade;
}

bool DBHelp::initFailed(const QSqlError& error)
{
    if (m_initFailure != InitFailure::None)
        return false;
    m_initFailure = failureOf(error);
    m_initError = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return false;
}

QString DBHelp::initFailureMessage() const
{
    const QString path = QDir::toNativeSeparators(m_path);
    QString what;
    switch (m_initFailure) {
    case InitFailure::None:
        return QString();
    case InitFailure::Damaged:
        what = tr("The data file %1 is damaged and cannot be read. Close the application, move the file elsewhere "
                  "(the transfer lists then start empty) and start the application again.").arg(path);
        break;
    case InitFailure::CannotOpen:
        what = tr("The data file %1 cannot be opened. Make sure it is a file you may read and write, in a folder "
                  "you may write to, then start the application again.").arg(path);
        break;
    case InitFailure::ReadOnly:
        what = tr("The data file %1 is read-only, so transfers cannot be kept. Allow yourself to write to it and "
                  "to its folder, then start the application again.").arg(path);
        break;
    case InitFailure::DiskFull:
        what = tr("The data file %1 cannot be written: the disk is full or failing. Free some space on it, then "
                  "start the application again.").arg(path);
        break;
    case InitFailure::Other:
        // Something held the file (another program scanning it, say): the
        // window's own advice is the right one.
        what = QCoreApplication::translate("main", "Quorvella init data faile") + QLatin1Char('\n')
            + tr("Data file: %1").arg(path);
        break;
    }
    return what + QLatin1Char('\n') + tr("Reason: %1").arg(m_initError);
}

bool DBHelp::createTable()
{
    qCDebug(lcDb) << "DBHelp::CreateTable - db<" << kDbFileName << "> CreateTable call.";
    QSqlDatabase db = database();
    for (size_t i = 0; i < sizeof(kCreateStatements) / sizeof(kCreateStatements[0]); ++i) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(kCreateStatements[i]))) {
            qCDebug(lcDb) << kCreateFailures[i] << query.lastError().text();
            return initFailed(query.lastError());
        }
    }
    return true;
}

void DBHelp::updateDBStruct()
{
    QSqlDatabase db = database();
    for (const Migration& m : kMigrations) {
        if (ifTableColExist(QLatin1String(m.table), QLatin1String(m.column)))
            continue;
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(m.statement)))
            qCDebug(lcDb) << m.failure << query.lastError().text();
    }
    for (const char* statement : kIndexStatements) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(statement)))
            qCDebug(lcDb) << "DBHelp::updateDBStruct - create index failed." << query.lastError().text();
    }
}

bool DBHelp::ifTableColExist(const QString& table, const QString& column)
{
    if (table.isEmpty() || column.isEmpty())
        return false;
    Statement q(*this, "select sql from sqlite_master where name = ?", "DBHelp::ifTableColExist");
    if (!q.exec(table.toLower()))
        return false;
    const QString text = q.first().toString();
    if (text.isEmpty())
        return false;
    return text.toLower().contains(column.toLower());
}

// ---- Row readers -------------------------------------------------------------------

namespace {

// A row of a query not made here, its columns looked up by name on every read.
struct NamedRow {
    const QSqlQuery& q;
    QVariant value(Col c) const { return q.value(QLatin1String(kColNames[c])); }
};

// The columns every queue row has, in both tables of both queues.
template <typename Row, typename Info>
void readTransfer(const Row& q, Info& r)
{
    r.fId = q.value(C_fId).toInt();
    r.fileState = q.value(C_fileState).toInt();
    r.fileMd5 = q.value(C_fileMd5).toString();
    r.fileWriteLen = q.value(C_fileWriteLen).toLongLong();
    r.fileSize = q.value(C_fileSize).toLongLong();
    r.createTime = q.value(C_createTime).toLongLong();
    r.msg = q.value(C_msg).toString();
    r.progress = q.value(C_progress).toFloat();
    r.taskId = q.value(C_taskId).toString();
}

// What an upload row of either table adds to the common columns.
template <typename Row>
void readUpload(const Row& q, UploadFileInfo& r)
{
    readTransfer(q, r);
    r.remoteName = q.value(C_remoteName).toString();
    r.wasRunning = r.fileState == TransferState::Running;
}

template <typename Row>
void readTop(const Row& q, UploadFileInfo& r)
{
    readUpload(q, r);
    r.fileName = q.value(C_name).toString();
    r.filePath = q.value(C_filePath).toString();
    r.accessId = q.value(C_accessId).toString();
    r.deviceId = q.value(C_deviceId).toString();
    r.isFolder = q.value(C_isFolder).toInt() != 0;
    r.dirId = q.value(C_dirId).toLongLong();
    r.diskSerial = q.value(C_diskSerial).toString();
    r.isCover = q.value(C_isCover).toInt() != 0;
    r.isExternal = q.value(C_isExternal).toInt() != 0;
    r.isSafeBox = q.value(C_isSafeBox).toInt() != 0;
    r.externalPath = q.value(C_externalPath).toString();
    r.upPath = q.value(C_upPath).toString();
    r.groupId = q.value(C_groupId).toLongLong();
    r.uploadType = q.value(C_uploadType).toInt();
    r.pDirId = q.value(C_pDirId).toLongLong();
    r.pExternalPath = q.value(C_pExternalPath).toString();
}

// A sub row with its folder's scope and destination.
template <typename Row>
UploadFileInfo readSub(const Row& q, const UploadFileInfo& folder, bool failedShape)
{
    UploadFileInfo r;
    readUpload(q, r);
    r.pId = q.value(C_pId).toInt();
    r.fileName = q.value(C_name).toString();
    r.filePath = q.value(C_filePath).toString();
    r.isFolder = failedShape ? false : q.value(C_isFolder).toInt() != 0;
    r.accessId = folder.accessId;
    r.deviceId = folder.deviceId;
    r.dirId = folder.dirId;
    r.diskSerial = folder.diskSerial;
    r.isCover = folder.isCover;
    r.isExternal = folder.isExternal;
    r.isSafeBox = folder.isSafeBox;
    r.externalPath = folder.externalPath;
    r.upPath = folder.upPath;
    r.groupId = folder.groupId;
    r.uploadType = folder.uploadType;
    if (!failedShape)
        r.pRootPath = folder.filePath;
    r.isSubItem = true;
    return r;
}

template <typename Row>
void readDownCommon(const Row& q, DownFileInfo& r)
{
    readTransfer(q, r);
    r.fileId = q.value(C_fileId).toLongLong();
    r.isFolder = q.value(C_isFolder).toInt() != 0;
    r.ower = q.value(C_ower).toString();
    r.fileName = q.value(C_fileName).toString();
    r.filePath = q.value(C_downUrl).toString();
    r.usbFilePath = q.value(C_usbFilePath).toString();
    r.savePath = q.value(C_savePath).toString();
    r.shareId = q.value(C_shareId).toString();
    r.extractedCode = q.value(C_extractedCode).toString();
}

template <typename Row>
void readTop(const Row& q, DownFileInfo& r)
{
    readDownCommon(q, r);
    r.accessId = q.value(C_accessId).toString();
    r.deviceId = q.value(C_deviceId).toString();
    r.fileCatetory = q.value(C_fileCatetory).toInt();
    r.saveName = q.value(C_saveName).toString();
}

// Download sub rows read the same way in every shape.
template <typename Row>
DownFileInfo readSub(const Row& q, const DownFileInfo& folder, bool)
{
    DownFileInfo r;
    readDownCommon(q, r);
    r.pId = q.value(C_pId).toInt();
    r.pNamePath = q.value(C_pNamePath).toString();
    r.accessId = folder.accessId;
    r.deviceId = folder.deviceId;
    r.fileCatetory = folder.fileCatetory;
    r.isSubItem = true;
    return r;
}

// What differs between the two queues besides the row shapes: the statement
// texts (kept as each half has always written them), the labels their
// failures are logged under and how many rows the scheduler reads at a time.
struct QueueTexts {
    int nextLimit;
    // Sub rows read at a time: a folder's files run one after another, and a
    // read costs about as much for one row as for fifty.
    int nextSubsLimit;
    const char* total;
    const char* totalLabel;
    const char* page;
    const char* pageLabel;
    const char* next;
    const char* nextLabel;
    // The states of the next sub rows (1, 2 and 3) are part of the text, not
    // bound, and in the very form of the partial index's condition: the
    // planner matches that index only against it.
    const char* nextSubs;
    const char* nextSubsLabel;
    const char* firstSub;
    const char* firstSubLabel;
    const char* failedSubs;
    const char* failedSubsLabel;
    const char* byId;
    const char* byIdLabel;
    const char* subCount;
    const char* subCountLabel;
    const char* subStatus;
    const char* fileStatus;
    const char* folderSubsStatus;
    const char* folderStatus;
    const char* statusLabel;
    const char* bulkSubs;
    const char* bulkSubsLabel;
    const char* bulk;
    const char* deleteSub;
    const char* deleteSubsOf;
    const char* deleteTop;
    const char* deleteLabel;
    const char* deleteAllSubs;
    const char* deleteAllTops;
    const char* deleteAllLabel;
    const char* taskId;
    const char* taskIdLabel;
    const char* stateCount;
    const char* stateLabel;
};

// An upload folder's sub rows count only once its content is stored whole
// (see addUploadFile).
#define WHOLE_CONTENT " and pId not in (select fId from qv_upload_file where listing != 0)"

const QueueTexts kUploadTexts = {
    5,
    5,
    "select count(1) from qv_upload_file where accessId = ? and deviceId = ? ",
    "DBHelp::getUploadFileTotalNum",
    "select * from qv_upload_file where accessId = ? and deviceId = ? order by fileState, createTime limit ?, ? ",
    "DBHelp::getUploadFileList",
    "select * from qv_upload_file where accessId = ? and deviceId = ? and fileState in (?, ?) "
    "order by createTime limit ?, ? ",
    "DBHelp::getTopUploadFileList",
    "select * from qv_upload_sub_file where pId = ?" WHOLE_CONTENT " and fileState BETWEEN 1 AND 3 "
    "order by createTime limit ?, ? ",
    "DBHelp::getTopUploadSubFileList",
    "select * from qv_upload_sub_file where pId = ?" WHOLE_CONTENT " order by createTime limit ?, ? ",
    "DBHelp::hasUploadSubFileList",
    "select * from qv_upload_sub_file where pId = ?" WHOLE_CONTENT " and fileState = ? "
    "order by createTime limit ?, ? ",
    "DBHelp::getUploadFailFileList",
    "select * from qv_upload_file where fId = ? ",
    "DBHelp::getUploadFileWidthFId",
    "select count(1) from qv_upload_sub_file where pId = ? " WHOLE_CONTENT,
    "DBHelp::getUploadSubFileNum",
    "update qv_upload_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where fId = ?",
    "update qv_upload_file set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where fId = ?",
    "update qv_upload_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where pId = ?",
    "update qv_upload_file set fileState = ?, fileWriteLen = ?, fileSize = ?, progress = ?, msg = ? where fId = ?",
    "DBHelp::updateUploadFileStatus",
    "update qv_upload_sub_file set fileState = ? where pId in (select fId from qv_upload_file where "
    "accessId = ? and deviceId = ? and fileState in (?, ?))",
    "DBHelp::updateUploadSubFileStatus",
    "update qv_upload_file set fileState = ? where fId in (select fId from qv_upload_file where "
    "accessId = ? and deviceId = ? and fileState in (?, ?))",
    "DELETE FROM qv_upload_sub_file WHERE fId = ? ",
    "DELETE FROM  qv_upload_sub_file WHERE pId = ? ",
    "DELETE FROM qv_upload_file WHERE fId = ? ",
    "DBHelp::deleteUploadFile",
    "DELETE FROM  qv_upload_sub_file WHERE pId IN (SELECT fId FROM qv_upload_file WHERE accessId = ? AND "
    "deviceId = ? AND isFolder = 1 )",
    "DELETE FROM qv_upload_file WHERE fId IN (SELECT fId FROM qv_upload_file WHERE accessId = ? AND "
    "deviceId = ? )",
    "DBHelp::deleteAllUploadFile",
    "update qv_upload_file set taskId = ? where fId = ?",
    "DBHelp::updateUploadFileTaskId",
    "select count(1) from qv_upload_file where accessId = ? and deviceId = ? and fileState in (?, ?)",
    "DBHelp::getUpFileState",
};

// A folder's sub rows count for the queue only once its listing is whole: not
// while they are stored in parts, nor after a listing cut between them. The
// marked folders are read through their own small index.
#define WHOLE_LISTING " and pId not in (select fId from qv_down_file where listing != 0)"

const QueueTexts kDownTexts = {
    2,
    50,
    "select count(1) from qv_down_file where accessId = ? and deviceId = ?",
    "DBHelp::getDownFileTotalNum",
    "select * from qv_down_file where accessId = ? and deviceId = ? order by fileState, createTime limit ?, ?",
    "DBHelp::getDownFileList",
    "select * from qv_down_file where accessId = ? and deviceId = ? and fileState in (?, ?) "
    "order by createTime limit ?, ?",
    "DBHelp::getTopDownFileList",
    "select * from qv_down_sub_file where pId = ?" WHOLE_LISTING " and fileState BETWEEN 1 AND 3 "
    "order by createTime limit ?, ?",
    "DBHelp::getTopDwonSubFileList",
    "select * from qv_down_sub_file where pId = ?" WHOLE_LISTING " order by createTime limit ?, ?",
    "DBHelp::haspDwonSubFileList",
    "select * from qv_down_sub_file where pId = ?" WHOLE_LISTING " and fileState = ? "
    "order by createTime limit ?, ?",
    "DBHelp::getDownFailFileList",
    "select * from qv_down_file where fId = ?",
    "DBHelp::getDownFileWidthFId",
    "select count(1) from qv_down_sub_file where pId = ?" WHOLE_LISTING,
    "DBHelp::getDownSubFileNum",
    "update qv_down_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where fId = ?",
    "update qv_down_file set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where fId = ?",
    "update qv_down_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, msg = ? where pId = ?",
    "update qv_down_file set fileState = ?, fileWriteLen = ?, fileSize = ?, progress = ?, msg = ? where fId = ?",
    "DBHelp::updateDownFileStatus",
    "update qv_down_sub_file set fileState = ? where pId in (select fId from qv_down_file where "
    "accessId = ? and deviceId = ? and fileState in (?, ?))",
    "DBHelp::updateDownSubFileStatus",
    "update qv_down_file set fileState = ? where fId in (select fId from qv_down_file where "
    "accessId = ? and deviceId = ? and fileState in (?, ?))",
    "DELETE FROM qv_down_sub_file WHERE fId = ?",
    "DELETE FROM  qv_down_sub_file WHERE pId = ?",
    "DELETE FROM qv_down_file WHERE fId = ?",
    "DBHelp::deleteDownFile",
    "DELETE FROM  qv_down_sub_file WHERE pId IN (SELECT fId FROM qv_down_file WHERE accessId = ? AND "
    "deviceId = ? AND isFolder = 1 )",
    "DELETE FROM qv_down_file WHERE fId IN (SELECT fId FROM qv_down_file WHERE accessId = ? AND "
    "deviceId = ? )",
    "DBHelp::deleteAllDownFile",
    "update qv_down_file set taskId = ? where fId = ?",
    "DBHelp::updateDownFileTaskId",
    "select count(1) from qv_down_file where accessId = ? and deviceId = ? and fileState in (?, ?)",
    "DBHelp::getDownFileState",
};

const QueueTexts& textsOf(const UploadFileInfo*) { return kUploadTexts; }
const QueueTexts& textsOf(const DownFileInfo*) { return kDownTexts; }

} // namespace

// ---- The queue core ----------------------------------------------------------------

// Everything the upload and the download queue do alike, on the table pair
// that the texts name; Info is the row record of that pair.
template <typename Info>
class DBHelp::Queue {
public:
    explicit Queue(DBHelp& db)
        : m_db(db)
        , m_t(textsOf(static_cast<const Info*>(nullptr)))
    {
    }

    bool count(const QString& accessId, const QString& deviceId, int& count)
    {
        Statement q(m_db, m_t.total, m_t.totalLabel);
        if (!q.exec(accessId, deviceId))
            return false;
        count = q.first(0).toInt();
        return true;
    }

    // The page statement from offset; SQLite takes a negative limit as none.
    bool rows(int offset, int limit, const QString& accessId, const QString& deviceId, QList<Info>& out)
    {
        Statement q(m_db, m_t.page, m_t.pageLabel);
        if (!q.exec(accessId, deviceId, offset, limit))
            return false;
        readTops(q, out);
        return true;
    }

    bool next(const QString& accessId, const QString& deviceId, QList<Info>& out)
    {
        Statement q(m_db, m_t.next, m_t.nextLabel);
        if (!q.exec(accessId, deviceId, TransferState::Running, TransferState::Waiting, 0, m_t.nextLimit))
            return false;
        readTops(q, out);
        return true;
    }

    bool nextSubs(const Info& folder, QList<Info>& out)
    {
        Statement q(m_db, m_t.nextSubs, m_t.nextSubsLabel);
        return q.exec(folder.fId, 0, m_t.nextSubsLimit) && readSubs(q, folder, false, out);
    }

    bool firstSub(const Info& folder, QList<Info>& out)
    {
        Statement q(m_db, m_t.firstSub, m_t.firstSubLabel);
        return q.exec(folder.fId, 0, 1) && readSubs(q, folder, false, out);
    }

    bool failedSubs(int pageNo, int pageSize, const Info& folder, QList<Info>& out)
    {
        Statement q(m_db, m_t.failedSubs, m_t.failedSubsLabel);
        return q.exec(folder.fId, TransferState::Failed, (pageNo - 1) * pageSize, pageSize)
            && readSubs(q, folder, true, out);
    }

    bool byId(int fId, Info& info)
    {
        Statement q(m_db, m_t.byId, m_t.byIdLabel);
        if (!q.exec(fId))
            return false;
        if (q.next())
            readTop(q, info);
        return true;
    }

    int subCount(int pId)
    {
        Statement q(m_db, m_t.subCount, m_t.subCountLabel);
        return q.exec(pId) ? q.first(0).toInt() : 0;
    }

    bool setTaskId(int fId, const QString& taskId)
    {
        return Statement(m_db, m_t.taskId, m_t.taskIdLabel).exec(taskId, fId);
    }

    bool updateStatus(const Info& info, bool folderRowOnly)
    {
        if (info.fileState == TransferState::Finished)
            return finish(info);
        if (info.isSubItem)
            return Statement(m_db, m_t.subStatus, m_t.statusLabel)
                .exec(info.fileState, info.fileWriteLen, info.progress, info.msg, info.fId);
        if (!info.isFolder)
            return Statement(m_db, m_t.fileStatus, m_t.statusLabel)
                .exec(info.fileState, info.fileWriteLen, info.progress, info.msg, info.fId);
        // One statement is all or nothing on its own: a savepoint around it
        // would be three statements per file of a running folder.
        if (folderRowOnly)
            return folderRow(info);
        // The folder and its sub rows change together or not at all.
        Transaction txn(m_db, m_t.statusLabel);
        if (!txn.active())
            return false;
        if (!Statement(m_db, m_t.folderSubsStatus, m_t.statusLabel)
                 .exec(info.fileState, info.fileWriteLen, info.progress, info.msg, info.fId))
            return txn.end(false);
        return txn.end(folderRow(info));
    }

    bool bulkSubs(bool toStart, const QString& accessId, const QString& deviceId)
    {
        return bulkRun(m_t.bulkSubs, m_t.bulkSubsLabel, toStart, accessId, deviceId);
    }

    bool bulk(bool toStart, const QString& accessId, const QString& deviceId)
    {
        Transaction txn(m_db, m_t.statusLabel);
        if (!txn.active())
            return false;
        // Sub rows first: they are chosen by their folders' states before those change.
        if (!bulkSubs(toStart, accessId, deviceId))
            return txn.end(false);
        return txn.end(bulkRun(m_t.bulk, m_t.statusLabel, toStart, accessId, deviceId));
    }

    bool remove(const Info& info)
    {
        Transaction txn(m_db, m_t.deleteLabel);
        return txn.active() && txn.end(deleteRows(info));
    }

    bool removeAll(const QString& accessId, const QString& deviceId)
    {
        Transaction txn(m_db, m_t.deleteAllLabel);
        if (!txn.active())
            return false;
        if (!Statement(m_db, m_t.deleteAllSubs, m_t.deleteAllLabel).exec(accessId, deviceId))
            return txn.end(false);
        return txn.end(Statement(m_db, m_t.deleteAllTops, m_t.deleteAllLabel).exec(accessId, deviceId));
    }

    // 0: only running or waiting rows (or none); 1: only paused or failed
    // ones; 2: both, or a count failed.
    bool state(const QString& accessId, const QString& deviceId, int& state)
    {
        int stopped = 0;
        int going = 0;
        if (!countStates(accessId, deviceId, TransferState::Paused, TransferState::Failed, stopped)
            || !countStates(accessId, deviceId, TransferState::Running, TransferState::Waiting, going)) {
            state = 2;
            return false;
        }
        state = stopped > 0 ? (going > 0 ? 2 : 1) : 0;
        return true;
    }

private:
    void readTops(Statement& q, QList<Info>& out)
    {
        while (q.next()) {
            Info r;
            readTop(q, r);
            out.append(r);
        }
    }

    bool readSubs(Statement& q, const Info& folder, bool failedShape, QList<Info>& out)
    {
        while (q.next())
            out.append(readSub(q, folder, failedShape));
        return true;
    }

    bool bulkRun(const char* sql, const char* label, bool toStart, const QString& accessId,
                 const QString& deviceId)
    {
        // Start: paused and failed rows wait again; pause: running and waiting rows pause.
        using namespace TransferState;
        return Statement(m_db, sql, label)
            .exec(toStart ? Waiting : Paused, accessId, deviceId, toStart ? Paused : Running,
                  toStart ? Failed : Waiting);
    }

    bool countStates(const QString& accessId, const QString& deviceId, int a, int b, int& count)
    {
        Statement q(m_db, m_t.stateCount, m_t.stateLabel);
        if (!q.exec(accessId, deviceId, a, b))
            return false;
        count = q.first(0).toInt();
        return true;
    }

    bool folderRow(const Info& info)
    {
        return Statement(m_db, m_t.folderStatus, m_t.statusLabel)
            .exec(info.fileState, info.fileWriteLen, info.fileSize, info.progress, info.msg, info.fId);
    }

    // The finished row and the removal of the queue row land together or not
    // at all; a sub row's end is its removal alone, one statement.
    bool finish(const Info& info)
    {
        if (info.isSubItem)
            return deleteRows(info);
        Transaction txn(m_db, m_t.statusLabel);
        if (!txn.active())
            return false;
        const bool ok = m_db.insertFinishRow(finishedRow(info)) && deleteRows(info);
        return txn.end(ok);
    }

    FinishFileInfo finishedRow(const UploadFileInfo& info) { return m_db.upInfoToFinishInfo(info); }

    FinishFileInfo finishedRow(const DownFileInfo& info)
    {
        DownFileInfo finished = info;
        if (finished.isFolder && finished.saveName.isEmpty()) {
            // The record may not carry the folder name actually written; the row does.
            Statement q(m_db, "select saveName from qv_down_file where fId = ?", m_t.statusLabel);
            if (q.exec(info.fId) && q.next())
                finished.saveName = q.value(0).toString();
        }
        return m_db.downInfoToFinishInfo(finished);
    }

    // A sub row by its id; a top row by its id, a folder's sub rows first.
    bool deleteRows(const Info& info)
    {
        if (info.isSubItem)
            return Statement(m_db, m_t.deleteSub, m_t.deleteLabel).exec(info.fId);
        if (info.isFolder && !Statement(m_db, m_t.deleteSubsOf, m_t.deleteLabel).exec(info.fId))
            return false;
        return Statement(m_db, m_t.deleteTop, m_t.deleteLabel).exec(info.fId);
    }

    DBHelp& m_db;
    const QueueTexts& m_t;
};

// ---- Upload queue ------------------------------------------------------------------

// What one folder walk met, for its summary line.
struct DBHelp::Walk {
    QString rootPrefix;   // the canonical folder with a trailing "/"
    QString root;
    int files = 0;
    int emptyFolders = 0;
    int linksOutside = 0;
    qint64 bytes = 0;
    QString unreadable;   // the folder that could not be listed
    QString reason;
};

// A folder with content is stored marked: its content follows in parts.
bool DBHelp::insertUploadRow(UploadFileInfo info, bool withContent, int& fId)
{
    info.createTime = nowMs();
    info.uId = Utils::getUUID();
    Statement q(*this,
                "INSERT INTO qv_upload_file ( uId, name, filePath, accessId, deviceId, fileState, fileMd5, "
                "fileWriteLen, fileSize, createTime, msg, progress, taskId, isFolder, dirId, diskSerial,isCover, "
                "isExternal,isSafeBox, externalPath, upPath, groupId, uploadType, listing) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                "DBHelp::addUploadFile");
    const bool marked = info.isFolder && withContent;
    if (!q.exec(info.uId, info.fileName, info.filePath, info.accessId, info.deviceId, info.fileState,
                info.fileMd5, info.fileWriteLen, info.fileSize, info.createTime, info.msg, info.progress,
                info.taskId, info.isFolder, info.dirId, info.diskSerial, info.isCover, info.isExternal,
                info.isSafeBox, info.externalPath, info.upPath, info.groupId, info.uploadType, marked ? 1 : 0))
        return false;
    fId = marked ? q.lastInsertId().toInt() : 0;
    return !marked || fId > 0;
}

bool DBHelp::addUploadFile(QList<UploadFileInfo>& files)
{
    if (files.isEmpty())
        return true;
    // Folders are walked before the write lock is taken, so that a long walk
    // never keeps the other connections from writing.
    QList<UploadFileInfo> rows = files;
    std::vector<QList<UploadFileInfo>> contents(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        UploadFileInfo& row = rows[i];
        QString error;
        if (row.isFolder && !listFolder(row.filePath, contents[size_t(i)], error)) {
            contents[size_t(i)].clear();
            row.fileState = TransferState::Failed;
            row.msg = error;
        }
    }
    // The chosen rows together; each folder's content after them in parts, so
    // that no hold of the write lock grows with a folder. A folder cut short
    // between its parts stays marked: its rows count for nothing until its
    // run walks it again and stores it anew (uploadContentCut).
    std::vector<int> folderIds(size_t(rows.size()), 0);
    {
        Transaction txn(*this, "DBHelp::addUploadFile");
        if (!txn.active())
            return false;
        for (int i = 0; i < rows.size(); ++i) {
            if (!insertUploadRow(rows.at(i), !contents[size_t(i)].isEmpty(), folderIds[size_t(i)]))
                return txn.end(false);
        }
        if (!txn.end(true))
            return false;
    }
    bool stored = true;
    for (size_t i = 0; i < folderIds.size(); ++i) {
        if (folderIds[i] > 0)
            stored = storeUploadContent(folderIds[i], contents[i]) && stored;
    }
    return stored;
}

bool DBHelp::getFileIdWithPath(const QString& uId, int& fId)
{
    Statement q(*this, "select fId from qv_upload_file where uId = ? ", "DBHelp::getFileIdWithPath");
    if (!q.exec(uId))
        return false;
    fId = q.first(0).toInt();
    return true;
}

bool DBHelp::insertUploadSubRow(int pId, const UploadFileInfo& info)
{
    return Statement(*this,
                     "INSERT INTO qv_upload_sub_file ( pId, name, filePath, fileState, fileMd5, fileWriteLen, "
                     "fileSize, createTime, msg, progress, taskId, isFolder) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                     "DBHelp::addUploadSubFile")
        .exec(pId, info.fileName, info.filePath, info.fileState, info.fileMd5, info.fileWriteLen, info.fileSize,
              nowMs(), info.msg, info.progress, info.taskId, info.isFolder);
}

namespace {
const DBHelp::PartTexts kUploadParts = {
    "delete from qv_upload_sub_file where pId = (select fId from qv_upload_file where fId = ? and listing != 0)",
    "update qv_upload_file set listing = ? where fId = ?",
    "DBHelp::addUploadSubFile",
};
} // namespace

bool DBHelp::storeUploadContent(int folderId, const QList<UploadFileInfo>& content)
{
    return storeInParts(folderId, content.size(), kUploadParts,
                        [&](int i) { return insertUploadSubRow(folderId, content.at(i)); });
}

bool DBHelp::addUploadSubFile(int pId, const QString& folderPath, QString* error)
{
    QList<UploadFileInfo> content;
    QString why;
    if (!listFolder(folderPath, content, why)) {
        if (error)
            *error = why;
        return false;
    }
    return storeUploadContent(pId, content);
}

bool DBHelp::uploadContentCut(int fId)
{
    Statement q(*this, "select listing from qv_upload_file where fId = ?", "DBHelp::uploadContentCut");
    return q.exec(fId) && q.first(0).toInt() != 0;
}

bool DBHelp::getFolderSubFiles(const QString& folderPath, QList<UploadFileInfo>& out)
{
    QString error;
    return listFolder(folderPath, out, error);
}

// The walk with one summary line per folder: a line per file would cost more
// than the walk itself.
bool DBHelp::listFolder(const QString& folderPath, QList<UploadFileInfo>& out, QString& error)
{
    Walk walk;
    const QString root = QFileInfo(folderPath).canonicalFilePath();
    walk.root = root.isEmpty() ? folderPath : root;
    walk.rootPrefix = walk.root.endsWith(QLatin1Char('/')) ? walk.root : walk.root + QLatin1Char('/');
    if (!walkFolder(walk.root, folderPath, out, walk)) {
        error = tr("Cannot read the folder %1: %2").arg(walk.unreadable, walk.reason);
        qCDebug(lcDb) << "DBHelp::getFolderSubFiles - cannot list" << walk.unreadable << walk.reason;
        return false;
    }
    qCDebug(lcDb) << "DBHelp::getFolderSubFiles -" << folderPath << ":" << walk.files << "files," << walk.bytes
             << "bytes," << walk.emptyFolders << "empty folders," << walk.linksOutside
             << "links to outside skipped";
    return true;
}

bool DBHelp::walkFolder(const QString& root, const QString& folderPath, QList<UploadFileInfo>& out, Walk& walk)
{
    if (!folderOpens(folderPath, walk.reason)) {
        walk.unreadable = folderPath;
        return false;
    }
    const QFileInfo self(folderPath);
    const QFileInfoList entries = QDir(folderPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                                 QDir::Name | QDir::Reversed);
    if (entries.isEmpty()) {
        UploadFileInfo r;
        r.fileName = self.fileName();
        r.filePath = folderPath;
        r.fileSize = self.size();
        r.fileState = TransferState::Waiting;
        r.isFolder = true;
        ++walk.emptyFolders;
        out.append(r);
        return true;
    }
    for (const QFileInfo& entry : entries) {
        const QString path = folderPath + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink()) {
            // A link may only bring in what lies inside the chosen folder.
            const QString target = entry.canonicalFilePath();
            if (target.isEmpty() || (target != root && !target.startsWith(walk.rootPrefix))) {
                ++walk.linksOutside;
                continue;
            }
        } else if (entry.isDir()) {
            if (!walkFolder(root, path, out, walk))
                return false;
            continue;
        }
        UploadFileInfo r;
        r.fileName = entry.fileName();
        r.filePath = path;
        r.fileSize = entry.isSymLink() ? Utils::lnkSize(path) : entry.size();
        r.fileState = TransferState::Waiting;
        r.isFolder = false;
        ++walk.files;
        walk.bytes += r.fileSize;
        out.append(r);
    }
    return true;
}

bool DBHelp::getUploadFileTotalNum(const QString& accessId, const QString& deviceId, int& count)
{
    return Queue<UploadFileInfo>(*this).count(accessId, deviceId, count);
}

void DBHelp::parseUploadFileData(QSqlQuery& query, QList<UploadFileInfo>& out)
{
    while (query.next()) {
        UploadFileInfo r;
        readTop(NamedRow{query}, r);
        out.append(r);
    }
}

bool DBHelp::getUploadFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                               QList<UploadFileInfo>& out)
{
    return getUploadFileRows((pageNo - 1) * pageSize, pageSize, accessId, deviceId, out);
}

bool DBHelp::getUploadFileRows(int offset, int count, const QString& accessId, const QString& deviceId,
                               QList<UploadFileInfo>& out)
{
    return Queue<UploadFileInfo>(*this).rows(offset, count, accessId, deviceId, out);
}

bool DBHelp::getTopUploadFileList(const QString& accessId, const QString& deviceId, QList<UploadFileInfo>& out)
{
    return Queue<UploadFileInfo>(*this).next(accessId, deviceId, out);
}

bool DBHelp::getTopUploadSubFileList(const UploadFileInfo& folder, QList<UploadFileInfo>& out)
{
    return Queue<UploadFileInfo>(*this).nextSubs(folder, out);
}

bool DBHelp::hasUploadSubFileList(const UploadFileInfo& folder, QList<UploadFileInfo>& out)
{
    return Queue<UploadFileInfo>(*this).firstSub(folder, out);
}

bool DBHelp::getUploadFailFileList(int pageNo, int pageSize, const UploadFileInfo& folder,
                                   QList<UploadFileInfo>& out)
{
    return Queue<UploadFileInfo>(*this).failedSubs(pageNo, pageSize, folder, out);
}

bool DBHelp::getUploadFileWidthFId(int fId, UploadFileInfo& info)
{
    return Queue<UploadFileInfo>(*this).byId(fId, info);
}

int DBHelp::getUploadSubFileNum(int pId)
{
    return Queue<UploadFileInfo>(*this).subCount(pId);
}

// The bytes the files among a folder's sub rows hold (empty folders hold none).
qint64 DBHelp::getUploadSubFileBytes(int pId)
{
    Statement q(*this, "select sum(fileSize) from qv_upload_sub_file where pId = ? and isFolder = 0" WHOLE_CONTENT,
                "DBHelp::getUploadSubFileBytes");
    return q.exec(pId) ? q.first(0).toLongLong() : 0;
}

bool DBHelp::updateUploadFileMd5(int fId, const QString& md5, bool subRow)
{
    if (subRow)
        return Statement(*this, "update qv_upload_sub_file set fileMd5 = ? where fId = ?",
                         "DBHelp::updateUploadFileMd5").exec(md5, fId);
    return Statement(*this, "update qv_upload_file set fileMd5 = ? where fId = ?", "DBHelp::updateUploadFileMd5")
        .exec(md5, fId);
}

bool DBHelp::updateUploadRemoteName(int fId, const QString& name, bool subRow)
{
    if (subRow)
        return Statement(*this, "update qv_upload_sub_file set remoteName = ? where fId = ?",
                         "DBHelp::updateUploadRemoteName").exec(name, fId);
    return Statement(*this, "update qv_upload_file set remoteName = ? where fId = ?",
                     "DBHelp::updateUploadRemoteName").exec(name, fId);
}

bool DBHelp::updateUploadFileTaskId(int fId, const QString& taskId)
{
    return Queue<UploadFileInfo>(*this).setTaskId(fId, taskId);
}

bool DBHelp::updateUploadSubFileTaskId(int fId, const QString& taskId)
{
    return Statement(*this, "update qv_upload_sub_file set taskId = ? where fId = ?",
                     "DBHelp::updateUploadSubFileTaskId").exec(taskId, fId);
}

bool DBHelp::updateUploadIds(const QList<UploadFileInfo>& rows)
{
    if (rows.isEmpty())
        return true;
    Transaction txn(*this, "DBHelp::updateUploadIds");
    if (!txn.active())
        return false;
    bool ok = true;
    for (const UploadFileInfo& r : rows) {
        if (!r.taskId.isEmpty())
            ok = ok && (r.isSubItem ? updateUploadSubFileTaskId(r.fId, r.taskId) : updateUploadFileTaskId(r.fId, r.taskId));
        if (!r.fileMd5.isEmpty())
            ok = ok && updateUploadFileMd5(r.fId, r.fileMd5, r.isSubItem);
        if (!r.remoteName.isEmpty())
            ok = ok && updateUploadRemoteName(r.fId, r.remoteName, r.isSubItem);
    }
    return txn.end(ok);
}

bool DBHelp::updateUploadFileStatus(const UploadFileInfo& info)
{
    return updateUploadFileStatus(info, false);
}

bool DBHelp::updateUploadFileStatus(const UploadFileInfo& info, bool folderRowOnly)
{
    return Queue<UploadFileInfo>(*this).updateStatus(info, folderRowOnly);
}

FinishFileInfo DBHelp::upInfoToFinishInfo(const UploadFileInfo& info)
{
    FinishFileInfo r;
    r.fileId = info.fId;
    r.isFolder = info.isFolder;
    r.fileName = info.fileName;
    r.accessId = info.accessId;
    r.deviceId = info.deviceId;
    r.fileMd5 = info.fileMd5;
    r.filePath = info.filePath;
    r.usbFilePath.clear();
    r.savePath = info.upPath;
    r.fileSize = info.fileSize;
    r.isUp = true;
    r.createTime = nowMs();
    return r;
}

bool DBHelp::insertFinishRow(const FinishFileInfo& r)
{
    return Statement(*this,
                     "INSERT INTO qv_finish_file ( fileId, isFolder, fileName, accessId, deviceId, fileMd5, "
                     "filePath, usbFilePath, savePath, fileSize, isUp, createTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                     "DBHelp::addFinishFile")
        .exec(r.fileId, r.isFolder, r.fileName, r.accessId, r.deviceId, r.fileMd5, r.filePath, r.usbFilePath,
              r.savePath, r.fileSize, r.isUp, r.createTime);
}

bool DBHelp::addFinishFile(FinishFileInfo& finished)
{
    return insertFinishRow(finished);
}

bool DBHelp::updateUploadFileStatusToStart(const QString& accessId, const QString& deviceId)
{
    return updateUploadFileStatus(true, accessId, deviceId);
}

bool DBHelp::updateUploadFileStatusToPause(const QString& accessId, const QString& deviceId)
{
    return updateUploadFileStatus(false, accessId, deviceId);
}

bool DBHelp::updateUploadSubFileStatus(bool toStart, const QString& accessId, const QString& deviceId)
{
    return Queue<UploadFileInfo>(*this).bulkSubs(toStart, accessId, deviceId);
}

bool DBHelp::updateUploadFileStatus(bool toStart, const QString& accessId, const QString& deviceId)
{
    return Queue<UploadFileInfo>(*this).bulk(toStart, accessId, deviceId);
}

bool DBHelp::updateUploadFilePDirOrPPath(int fId, qint64 pDirId, const QString& pExternalPath)
{
    return Statement(*this, "update qv_upload_file set pDirId = ?, pExternalPath = ? where fId = ? ",
                     "DBHelp::updateUploadFilePDirOrPPath").exec(pDirId, pExternalPath, fId);
}

bool DBHelp::deleteUploadFile(const UploadFileInfo& info)
{
    return Queue<UploadFileInfo>(*this).remove(info);
}

bool DBHelp::deleteAllUploadFile(const QString& accessId, const QString& deviceId)
{
    return Queue<UploadFileInfo>(*this).removeAll(accessId, deviceId);
}

// "select count(1) ... where filePath in %1 ..." with one placeholder per path,
// in chunks; true when any chunk counts a row. Not kept prepared: the text
// changes with the number of paths.
bool DBHelp::countPaths(const char* label, const QString& sqlTemplate, const QStringList& paths,
                        const QString& accessId, const QString& deviceId)
{
    for (int start = 0; start < paths.size(); start += kPathChunk) {
        const QStringList chunk = paths.mid(start, kPathChunk);
        QString marks(QLatin1Char('('));
        for (int i = 0; i < chunk.size(); ++i)
            marks += i ? QLatin1String(",?") : QLatin1String("?");
        marks += QLatin1Char(')');
        QSqlQuery q(database());
        q.prepare(sqlTemplate.arg(marks));
        for (const QString& path : chunk)
            bindv(q, path);
        bindv(q, accessId);
        bindv(q, deviceId);
        if (!run(q, label))
            return false;
        if (q.next() && q.value(0).toInt() > 0)
            return true;
    }
    return false;
}

bool DBHelp::hasUploadFileWithFilePath(const QStringList& paths, const QString& accessId,
                                       const QString& deviceId)
{
    return countPaths("DBHelp::hasUploadFileWithFilePath",
                      QStringLiteral("select count(1) from qv_upload_file where filePath in %1 "
                                     "and accessId = ? and deviceId = ?"),
                      paths, accessId, deviceId);
}

bool DBHelp::getUpFileState(const QString& accessId, const QString& deviceId, int& state)
{
    return Queue<UploadFileInfo>(*this).state(accessId, deviceId, state);
}

bool DBHelp::hasUploadFile(UploadFileInfo& info)
{
    Statement q(*this,
                "select count(1),fId from qv_upload_file where filePath = ? and accessId = ? and deviceId = ? ",
                "DBHelp::hasUploadFile");
    if (!q.exec(info.filePath, info.accessId, info.deviceId))
        return false;
    int num = 0;
    if (q.next()) {
        num = q.value(0).toInt();
        info.fId = q.value(1).toInt();
    }
    qCDebug(lcDb) << "DBHelp::hasUploadFile: num: " << num;
    return num > 0;
}

// ---- Download queue ----------------------------------------------------------------

bool DBHelp::insertDownRow(DownFileInfo& info)
{
    info.createTime = nowMs();
    Statement q(*this,
                "INSERT INTO qv_down_file ( fileId, isFolder, fileName, ower, accessId, deviceId, fileMd5, downUrl, "
                "usbFilePath, savePath, fileState, fileWriteLen, fileSize, createTime, msg, progress, taskId, "
                "fileCatetory, shareId, extractedCode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                "DBHelp::addDownFile");
    if (!q.exec(info.fileId, info.isFolder, info.fileName, info.ower, info.accessId, info.deviceId, info.fileMd5,
                info.filePath, info.usbFilePath, info.savePath, info.fileState, info.fileWriteLen, info.fileSize,
                info.createTime, info.msg, info.progress, info.taskId, info.fileCatetory, info.shareId,
                QLatin1String("")))   // the link's code is kept in the keychain (ExtlinkCodes), never here
        return false;
    info.fId = q.lastInsertId().toInt();
    return true;
}

bool DBHelp::insertDownSubRow(DownFileInfo& info)
{
    info.createTime = nowMs();
    Statement q(*this,
                "INSERT INTO qv_down_sub_file ( pId, pNamePath, fileId, fileName, ower, fileMd5, downUrl, usbFilePath, "
                "savePath, fileState, fileWriteLen, fileSize, createTime, msg, progress, taskId, isFolder, shareId, "
                "extractedCode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                "DBHelp::addDownSubFile");
    if (!q.exec(info.pId, info.pNamePath, info.fileId, info.fileName, info.ower, info.fileMd5, info.filePath,
                info.usbFilePath, info.savePath, info.fileState, info.fileWriteLen, info.fileSize, info.createTime,
                info.msg, info.progress, info.taskId, info.isFolder, info.shareId, QLatin1String("")))
        return false;
    info.fId = q.lastInsertId().toInt();
    return true;
}

bool DBHelp::addDownFile(DownFileInfo& info)
{
    const int requested = info.fId;
    if (insertDownRow(info))
        return true;
    DownFileInfo named = info;
    named.fId = requested;
    deleteDownFile(named);
    return false;
}

bool DBHelp::addDownSubFile(DownFileInfo& info)
{
    return insertDownSubRow(info);
}

bool DBHelp::addDownFile(QList<DownFileInfo>& files)
{
    if (files.isEmpty())
        return true;
    Transaction txn(*this, "DBHelp::addDownFile");
    if (!txn.active())
        return false;
    for (DownFileInfo info : qAsConst(files)) {
        if (!(info.isSubItem ? insertDownSubRow(info) : insertDownRow(info)))
            return txn.end(false);
    }
    return txn.end(true);
}

namespace {
const DBHelp::PartTexts kDownParts = {
    "delete from qv_down_sub_file where pId = (select fId from qv_down_file where fId = ? and listing != 0)",
    "update qv_down_file set listing = ? where fId = ?",
    "DBHelp::addDownSubFile",
};
} // namespace

bool DBHelp::addDownSubFile(QList<DownFileInfo>& files)
{
    if (files.isEmpty())
        return true;
    return storeInParts(files.first().pId, files.size(), kDownParts, [&](int i) {
        DownFileInfo info = files.at(i);
        return insertDownSubRow(info);
    });
}

// A folder's rows go in parts, each its own transaction, so that no hold of
// the write lock grows with the folder, and a write of another thread that
// waits goes in between. The folder is marked in the first part and unmarked
// in the last: no read that picks, counts or finishes it sees a half, and
// rows cut short between parts are stored anew over.
bool DBHelp::storeInParts(int folderId, int count, const PartTexts& texts, const std::function<bool(int)>& insertAt)
{
    for (int from = 0; from < count; from += kListingPartRows) {
        if (from > 0)
            letWaitingWriterIn();
        const int to = qMin(count, from + kListingPartRows);
        Transaction txn(*this, texts.label);
        if (!txn.active())
            return false;
        bool ok = from > 0 || (Statement(*this, texts.cut, texts.label).exec(folderId) && mark(texts, folderId, true));
        for (int i = from; ok && i < to; ++i)
            ok = insertAt(i);
        if (ok && to == count)
            ok = mark(texts, folderId, false);
        if (!txn.end(ok))
            return false;
    }
    return true;
}

bool DBHelp::mark(const PartTexts& texts, int folderId, bool marked)
{
    return Statement(*this, texts.mark, texts.label).exec(marked ? 1 : 0, folderId);
}

// Between two transactions of this thread: a write of another thread that
// waits for the lock takes it now (it looks again every kLockLookMs), before
// this thread's next one. Bounded: a stream of writes never stops this one.
void DBHelp::letWaitingWriterIn()
{
    if (connection().depth > 0)
        return;   // inside a batch the lock stays held anyway
    QElapsedTimer waited;
    waited.start();
    while (writerWaiting() && waited.elapsed() < kLetInMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockLookMs));
}

bool DBHelp::hasDownFile(DownFileInfo& info)
{
    Statement q(*this,
                "select count(1), fId from qv_down_file where fileId = ? and usbFilePath = ? and accessId = ? "
                "and deviceId = ?",
                "DBHelp::hasDownFile");
    if (!q.exec(info.fileId, info.usbFilePath, info.accessId, info.deviceId))
        return false;
    int num = 0;
    if (q.next()) {
        num = q.value(0).toInt();
        info.fId = q.value(1).toInt();
    }
    qCDebug(lcDb) << "DBHelp::hasDownFile: num: " << num;
    return num > 0;
}

bool DBHelp::getDownFileFid(DownFileInfo& info, int& fId)
{
    Statement q(*this, "select fId from qv_down_file where fileId = ? and accessId = ? and deviceId = ?",
                "DBHelp::getDownFileFid");
    if (!q.exec(info.fileId, info.accessId, info.deviceId))
        return false;
    fId = q.first(0).toInt();
    return true;
}

bool DBHelp::getDownFileWidthFId(int fId, DownFileInfo& info)
{
    return Queue<DownFileInfo>(*this).byId(fId, info);
}

int DBHelp::getDownSubFileNum(int pId)
{
    return Queue<DownFileInfo>(*this).subCount(pId);
}

qint64 DBHelp::getDownSubFileBytes(int pId)
{
    Statement q(*this,
                "select sum(fileSize) from qv_down_sub_file where pId = ?" WHOLE_LISTING " and isFolder = 0",
                "DBHelp::getDownSubFileBytes");
    return q.exec(pId) ? q.first(0).toLongLong() : 0;
}

bool DBHelp::readDownTempOwners(const std::function<void(const DownFileInfo&)>& each)
{
    // One statement, so one moment of the file for both tables.
    Statement q(*this,
                "select fId, fileName, accessId, deviceId, 0 from qv_down_file union all "
                "select s.fId, s.fileName, t.accessId, t.deviceId, 1 from qv_down_sub_file s "
                "join qv_down_file t on t.fId = s.pId",
                "DBHelp::readDownTempOwners");
    if (!q.exec())
        return false;
    while (q.next()) {
        DownFileInfo r;
        r.fId = q.value(0).toInt();
        r.fileName = q.value(1).toString();
        r.accessId = q.value(2).toString();
        r.deviceId = q.value(3).toString();
        r.isSubItem = q.value(4).toInt() != 0;
        each(r);
    }
    return q.readToEnd();
}

bool DBHelp::getDownFileTotalNum(const QString& accessId, const QString& deviceId, int& count)
{
    return Queue<DownFileInfo>(*this).count(accessId, deviceId, count);
}

bool DBHelp::getDownFileState(const QString& accessId, const QString& deviceId, int& state)
{
    return Queue<DownFileInfo>(*this).state(accessId, deviceId, state);
}

void DBHelp::parseDownFileData(QSqlQuery& query, QList<DownFileInfo>& out)
{
    while (query.next()) {
        DownFileInfo r;
        readTop(NamedRow{query}, r);
        out.append(r);
    }
}

bool DBHelp::getDownFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                             QList<DownFileInfo>& out)
{
    return getDownFileRows((pageNo - 1) * pageSize, pageSize, accessId, deviceId, out);
}

bool DBHelp::getDownFileRows(int offset, int count, const QString& accessId, const QString& deviceId,
                             QList<DownFileInfo>& out)
{
    return Queue<DownFileInfo>(*this).rows(offset, count, accessId, deviceId, out);
}

bool DBHelp::getTopDownFileList(const QString& accessId, const QString& deviceId, QList<DownFileInfo>& out)
{
    return Queue<DownFileInfo>(*this).next(accessId, deviceId, out);
}

bool DBHelp::getTopDwonSubFileList(const DownFileInfo& folder, QList<DownFileInfo>& out)
{
    return Queue<DownFileInfo>(*this).nextSubs(folder, out);
}

bool DBHelp::haspDwonSubFileList(const DownFileInfo& folder, QList<DownFileInfo>& out)
{
    return Queue<DownFileInfo>(*this).firstSub(folder, out);
}

bool DBHelp::getDownFailFileList(int pageNo, int pageSize, const DownFileInfo& folder, QList<DownFileInfo>& out)
{
    return Queue<DownFileInfo>(*this).failedSubs(pageNo, pageSize, folder, out);
}

bool DBHelp::updateDownFileStatus(const DownFileInfo& info)
{
    return updateDownFileStatus(info, false);
}

bool DBHelp::updateDownFileStatus(const DownFileInfo& info, bool folderRowOnly)
{
    return Queue<DownFileInfo>(*this).updateStatus(info, folderRowOnly);
}

bool DBHelp::updateDownFileStatusToStart(const QString& accessId, const QString& deviceId)
{
    return updateDownFileStatus(true, accessId, deviceId);
}

bool DBHelp::updateDownFileStatusToPause(const QString& accessId, const QString& deviceId)
{
    return updateDownFileStatus(false, accessId, deviceId);
}

bool DBHelp::updateDownSubFileStatus(bool toStart, const QString& accessId, const QString& deviceId)
{
    return Queue<DownFileInfo>(*this).bulkSubs(toStart, accessId, deviceId);
}

bool DBHelp::updateDownFileStatus(bool toStart, const QString& accessId, const QString& deviceId)
{
    return Queue<DownFileInfo>(*this).bulk(toStart, accessId, deviceId);
}

bool DBHelp::updateDownFileSaveName(int fId, const QString& saveName)
{
    return Statement(*this, "update qv_down_file set saveName = ? where fId = ?", "DBHelp::updateDownFileSaveName")
        .exec(saveName, fId);
}

bool DBHelp::updateDownFileTaskId(int fId, const QString& taskId)
{
    return Queue<DownFileInfo>(*this).setTaskId(fId, taskId);
}

bool DBHelp::deleteDownFile(const DownFileInfo& info)
{
    return Queue<DownFileInfo>(*this).remove(info);
}

bool DBHelp::deleteAllDownFile(const QString& accessId, const QString& deviceId)
{
    return Queue<DownFileInfo>(*this).removeAll(accessId, deviceId);
}

FinishFileInfo DBHelp::downInfoToFinishInfo(const DownFileInfo& info)
{
    FinishFileInfo r;
    r.fileId = info.fileId;
    r.isFolder = info.isFolder;
    r.fileName = info.fileName;
    r.accessId = info.accessId;
    r.deviceId = info.deviceId;
    r.fileMd5 = info.fileMd5;
    r.filePath = info.filePath;
    r.usbFilePath = info.usbFilePath;
    // A folder is recorded under the name it was written as (numbered when the
    // plain name was taken).
    r.savePath = info.isFolder
        ? info.savePath + QLatin1Char('/') + (info.saveName.isEmpty() ? info.fileName : info.saveName)
        : info.savePath;
    r.fileSize = info.fileSize;
    r.isUp = false;
    r.createTime = nowMs();
    return r;
}

// ---- Finished transfers ------------------------------------------------------------

bool DBHelp::getFinishFileTotalNum(const QString& accessId, const QString& deviceId, int& count)
{
    Statement q(*this, "select count(1) from qv_finish_file where accessId = ? and deviceId = ?",
                "DBHelp::getFinishFileTotalNum");
    if (!q.exec(accessId, deviceId))
        return false;
    count = q.first(0).toInt();
    return true;
}

bool DBHelp::getFinishFileRows(int offset, int count, const QString& accessId, const QString& deviceId,
                               QList<FinishFileInfo>& out)
{
    Statement q(*this,
                "select * from qv_finish_file where accessId = ? and deviceId = ? order by createTime desc "
                "limit ?, ?",
                "DBHelp::getFinishFileList");
    if (!q.exec(accessId, deviceId, offset, count))
        return false;
    while (q.next()) {
        FinishFileInfo r;
        r.fId = q.value(C_fId).toInt();
        r.fileId = q.value(C_fileId).toLongLong();
        r.isFolder = q.value(C_isFolder).toInt() != 0;
        r.fileName = q.value(C_fileName).toString();
        r.accessId = q.value(C_accessId).toString();
        r.deviceId = q.value(C_deviceId).toString();
        r.fileMd5 = q.value(C_fileMd5).toString();
        r.filePath = q.value(C_filePath).toString();
        r.usbFilePath = q.value(C_usbFilePath).toString();
        r.savePath = q.value(C_savePath).toString();
        r.fileSize = q.value(C_fileSize).toLongLong();
        r.isUp = q.value(C_isUp).toInt() != 0;
        r.createTime = q.value(C_createTime).toLongLong();
        out.append(r);
    }
    return true;
}

bool DBHelp::getFinishFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                               QList<FinishFileInfo>& out)
{
    return getFinishFileRows((pageNo - 1) * pageSize, pageSize, accessId, deviceId, out);
}

bool DBHelp::deleteAllFinishFile(const QString& accessId, const QString& deviceId)
{
    return Statement(*this, "DELETE FROM qv_finish_file WHERE accessId = ? AND deviceId = ?",
                     "DBHelp::deleteAllFinishFile").exec(accessId, deviceId);
}

bool DBHelp::deleteFinishFiles(const QList<FinishFileInfo>& rows)
{
    if (rows.isEmpty())
        return true;
    Transaction txn(*this, "DBHelp::deleteFinishFiles");
    if (!txn.active())
        return false;
    for (const FinishFileInfo& r : rows) {
        if (!Statement(*this, "DELETE FROM qv_finish_file WHERE fId = ?", "DBHelp::deleteFinishFiles").exec(r.fId))
            return txn.end(false);
    }
    return txn.end(true);
}

bool DBHelp::hasFinishFileWithFilePath(const QStringList& paths, const QString& accessId,
                                       const QString& deviceId)
{
    return countPaths("DBHelp::hasFinishFileWithFilePath",
                      QStringLiteral("select count(1) from qv_finish_file where filePath in %1 and isUp = 1 "
                                     "and accessId = ? and deviceId = ?"),
                      paths, accessId, deviceId);
}

// ---- Opened share links ------------------------------------------------------------

bool DBHelp::getExtlinkList(const QString& accessId, const QString& deviceId, Extlinks& links)
{
    Statement q(*this,
                "select oid, modify_date, create_date, createdDate, reportCount, shareId, deviceId, deviceName, "
                "deviceToken, dcsCookie, title, userId, userNickname, extractedCode, url, code, fileId from "
                "qv_extlink_list where accessId = ? and deviceId = ? and status = ? order by oper_ctime desc "
                "limit ?, ?",
                "DBHelp::getExtlinkList");
    if (!q.exec(accessId, deviceId, 1, links.offset, links.count))
        return false;
    while (q.next()) {
        Extlink l;
        l.oid = q.value(0).toLongLong();
        l.modify_date = q.value(1).toString();
        l.create_date = q.value(2).toString();
        l.createdDate = q.value(3).toLongLong();
        l.reportCount = q.value(4).toLongLong();
        l.shareId = q.value(5).toString();
        l.deviceId = q.value(6).toString();
        l.deviceName = q.value(7).toString();
        l.deviceToken = q.value(8).toString();
        l.dcsCookie = q.value(9).toString();
        l.title = q.value(10).toString();
        l.userId = q.value(11).toString();
        l.userNickname = q.value(12).toString();
        l.extractedCode = q.value(13).toLongLong() != 0;
        l.url = q.value(14).toString();
        l.code = q.value(15).toString();
        l.fileId = q.value(16).toLongLong();
        links.list.append(l);
    }
    return true;
}

bool DBHelp::addExtlink(const QString& accessId, const QString& deviceId, const Extlink& link, qint64* newOid)
{
    Statement q(*this,
                "INSERT INTO qv_extlink_list ( modify_date, create_date, createdDate, reportCount, shareId, accessId, "
                "deviceId, deviceName, deviceToken, dcsCookie, title, userId, userNickname, extractedCode, url, code, "
                "fileId, status, oper_ctime ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                "DBHelp::addExtlink");
    // Access tokens are fetched again when a link is reopened and the code is
    // kept in the keychain (ExtlinkCodes): neither is stored here, nor the code
    // inside the address.
    const QString none(QLatin1String(""));
    if (!q.exec(link.modify_date, link.create_date, link.createdDate, link.reportCount, link.shareId, accessId,
                deviceId, link.deviceName, none, none, link.title, link.userId, link.userNickname,
                link.extractedCode, ExtlinkCodes::withoutCode(link.url), none, link.fileId, 1, nowMs()))
        return false;
    if (newOid)
        *newOid = q.lastInsertId().toLongLong();
    return true;
}

bool DBHelp::removeExtlink(const QString& accessId, const QString& deviceId, const Extlink& link)
{
    if (link.oid >= 0)
        return Statement(*this, "DELETE FROM qv_extlink_list WHERE oid = ? AND accessId = ? AND deviceId = ?",
                         "DBHelp::removeExtlink").exec(link.oid, accessId, deviceId);
    // Added in this run and never read back: the URL names it within the scope.
    return Statement(*this, "DELETE FROM qv_extlink_list WHERE url = ? AND accessId = ? AND deviceId = ?",
                     "DBHelp::removeExtlink").exec(ExtlinkCodes::withoutCode(link.url), accessId, deviceId);
}

bool DBHelp::existExtlink(const QString& accessId, const QString& deviceId, const QString& url)
{
    Statement q(*this, "SELECT shareId FROM qv_extlink_list WHERE accessId = ? and deviceId = ? and url = ? ",
                "DBHelp::existExtlink");
    return q.exec(accessId, deviceId, ExtlinkCodes::withoutCode(url)) && q.next();
}

bool DBHelp::updateExtlink(const QString& accessId, const QString& deviceId, const QString& url,
                           const Extlink& link)
{
    const QString none(QLatin1String(""));
    return Statement(*this,
                     "update qv_extlink_list set deviceToken = ?, userId = ?, dcsCookie = ?, code = ? "
                     "where accessId = ? and deviceId = ? and url = ?",
                     "DBHelp::updateExtlink")
        .exec(none, link.userId, none, none, accessId, deviceId, ExtlinkCodes::withoutCode(url));
}

// Codes an older version stored: handed to the keychain, then overwritten
// (in the file too: deleted content is zeroed and the log folded back).
bool DBHelp::takeOutExtlinkCodes(QList<QPair<QString, QString>>& codes)
{
    static const char* const kDownCodes[] = {
        "select distinct shareId, extractedCode from qv_down_file where extractedCode != ''",
        "select distinct shareId, extractedCode from qv_down_sub_file where extractedCode != ''"};
    static const char* const kDownBlank[] = {
        "update qv_down_file set extractedCode = '' where extractedCode != ''",
        "update qv_down_sub_file set extractedCode = '' where extractedCode != ''"};
    QList<QPair<qint64, QString>> addresses;
    {
        Statement q(*this,
                    "select oid, shareId, code, url from qv_extlink_list where code != '' or url like '%code=%'",
                    "DBHelp::takeOutExtlinkCodes");
        if (!q.exec())
            return false;
        while (q.next()) {
            const QString url = q.value(3).toString();
            QString code = q.value(2).toString();
            if (code.isEmpty())
                code = ExtlinkCodes::codeIn(url);
            codes.append({q.value(1).toString(), code});
            addresses.append({q.value(0).toLongLong(), ExtlinkCodes::withoutCode(url)});
        }
    }
    for (const char* sql : kDownCodes) {
        Statement q(*this, sql, "DBHelp::takeOutExtlinkCodes");
        if (!q.exec())
            return false;
        while (q.next())
            codes.append({q.value(0).toString(), q.value(1).toString()});
    }
    if (codes.isEmpty())
        return true;
    Statement(*this, "PRAGMA secure_delete = ON", "DBHelp::takeOutExtlinkCodes").exec();
    Transaction t(*this, "DBHelp::takeOutExtlinkCodes");
    bool ok = t.active();
    for (const auto& a : qAsConst(addresses)) {
        ok = ok && Statement(*this, "update qv_extlink_list set code = '', url = ? where oid = ?",
                             "DBHelp::takeOutExtlinkCodes").exec(a.second, a.first);
    }
    for (const char* sql : kDownBlank)
        ok = ok && Statement(*this, sql, "DBHelp::takeOutExtlinkCodes").exec();
    if (!t.end(ok))
        return false;
    Statement(*this, "PRAGMA wal_checkpoint(TRUNCATE)", "DBHelp::takeOutExtlinkCodes").exec();
    return true;
}
