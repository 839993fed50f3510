#include "dbhelp.h"

#include "types/transferstate.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const kDbFileName = "quorvella.db";

QMutex g_pathMutex;
QString g_defaultPath;

QAtomicInteger<quint64> g_objectSerial(0);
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

// The file holds the user's queues and link data: owner-only access. A new
// file is created so; an existing one with wider rights is narrowed.
void makePrivate(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    struct stat st;
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077))
        ::chmod(native.constData(), st.st_mode & 0700);
#else
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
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
    "pExternalPath varchar default '')",

    "CREATE TABLE IF NOT EXISTS qv_upload_sub_file (fId integer PRIMARY KEY AUTOINCREMENT, "
    "pId integer, name varchar, filePath varchar, fileState integer, fileMd5 varchar, "
    "fileWriteLen bigint, fileSize bigint, createTime bigint, msg varchar, progress real, "
    "taskId varchar, isFolder integer default 0)",

    "CREATE TABLE IF NOT EXISTS qv_down_file (fId integer PRIMARY KEY AUTOINCREMENT, "
    "fileId integer default 0, isFolder integer default 0, ower varchar, fileName varchar, "
    "accessId varchar, deviceId varchar, fileMd5 varchar, downUrl varchar default '', "
    "usbFilePath varchar default '', savePath varchar, fileState integer, "
    "fileWriteLen bigint default 0, fileSize bigint, createTime bigint, msg varchar default '', "
    "progress real default 0, taskId varchar default '', fileCatetory integer default 0, "
    "saveName varchar default '', shareId varchar default '', extractedCode varchar default '')",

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
};

// Indexes for the queue and list reads; IF NOT EXISTS keeps older files readable.
const char* const kIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_file_scope ON qv_upload_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_sub_file_pid ON qv_upload_sub_file (pId, createTime)",
    // Only the rows a folder can still run: the next-rows read seeks straight
    // to them instead of stepping over every failed row ahead of them.
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_sub_file_next ON qv_upload_sub_file (pId, createTime) "
    "WHERE fileState IN (1, 2, 3)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_scope ON qv_down_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_fileid ON qv_down_file (fileId, accessId, deviceId)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_sub_file_pid ON qv_down_sub_file (pId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_sub_file_next ON qv_down_sub_file (pId, createTime) "
    "WHERE fileState IN (1, 2, 3)",
    "CREATE INDEX IF NOT EXISTS idx_qv_finish_file_scope ON qv_finish_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_extlink_list_scope ON qv_extlink_list (accessId, deviceId, oper_ctime)",
};

} // namespace

DBHelp::DBHelp(QObject* parent)
    : DBHelp(0, QString(), parent)
{
}

DBHelp::DBHelp(int mode, QObject* parent)
    : DBHelp(mode, QString(), parent)
{
}

DBHelp::DBHelp(int mode, const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_path(filePath.isEmpty() ? defaultFilePath() : filePath)
    , m_serial(++g_objectSerial)
{
    if (mode < 1) {
        m_isInit = init();
    } else {
        m_isInit = init2(mode == 2 ? QStringLiteral("down") : QStringLiteral("up"));
    }
}

DBHelp::~DBHelp()
{
    QHash<quint64, QString> connections;
    {
        QMutexLocker lock(&m_connMutex);
        connections.swap(m_connections);
    }
    for (const QString& name : qAsConst(connections))
        QSqlDatabase::removeDatabase(name);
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
    makePrivate(m_path);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        qCDebug(lcDb) << "DBHelp::Init - open db<" << m_path << "> failed." << db.lastError().text();
        return false;
    }
    return true;
}

QSqlDatabase DBHelp::database()
{
    const quint64 thread = currentThreadSerial();
    QString name;
    {
        QMutexLocker lock(&m_connMutex);
        name = m_connections.value(thread);
        if (name.isEmpty()) {
            name = QStringLiteral("%1#%2#%3").arg(m_name).arg(m_serial).arg(thread);
            m_connections.insert(thread, name);
        }
    }
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isOpen())
        openOnThisThread(db);
    return db;
}

bool DBHelp::init()
{
    qCDebug(lcDb) << "DBHelp::Init---------------" << m_path;
    m_name = QStringLiteral("db");
    QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    qCDebug(lcDb) << "DBSave Path:" << m_path;

    if (!createTable())
        return false;
    updateDBStruct();

    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT version, create_time FROM qv_app "));
    if (query.exec() && query.next())
        return true;

    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO qv_app (version, create_time) VALUES(:version, :create_time)"));
    insert.bindValue(QStringLiteral(":version"), QStringLiteral("v1.0"));
    insert.bindValue(QStringLiteral(":create_time"), nowMs());
    if (!insert.exec()) {
        qCDebug(lcDb) << "DBHelp::CreateTable - set qv_app version failed." << insert.lastError().text();
        return false;
    }
    return true;
}

bool DBHelp::init2(const QString& name)
{
    qCDebug(lcDb) << "DBHelp::Init---------------" << m_path;
    m_name = name;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    qCDebug(lcDb) << "DBSave Path:" << m_path;
    return true;
}

bool DBHelp::createTable()
{
    qCDebug(lcDb) << "DBHelp::CreateTable - db<" << kDbFileName << "> CreateTable call.";
    QSqlDatabase db = database();
    for (size_t i = 0; i < sizeof(kCreateStatements) / sizeof(kCreateStatements[0]); ++i) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(kCreateStatements[i]))) {
            qCDebug(lcDb) << kCreateFailures[i] << query.lastError().text();
            return false;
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
    const QString sql = QStringLiteral("select sql from sqlite_master where name = ?");
    QSqlQuery query(database());
    query.prepare(sql);
    query.addBindValue(table.toLower());
    if (!query.exec()) {
        qCDebug(lcDb) << "DBHelp::ifTableColExist" << " SQL: " << sql;
        qCDebug(lcDb) << "DBHelp::ifTableColExist" << " Err: " << query.lastError().text();
        return false;
    }
    const QString text = query.next() ? query.value(0).toString() : QString();
    if (text.isEmpty())
        return false;
    return text.toLower().contains(column.toLower());
}

// ---- Helpers ---------------------------------------------------------------------

// BEGIN IMMEDIATE takes the write lock up front, so two connections never
// deadlock upgrading read locks; the busy time-out makes the other one wait.
class DBHelp::Transaction {
public:
    Transaction(QSqlDatabase& db, const char* label)
        : m_db(db), m_label(label)
    {
        QSqlQuery query(m_db);
        m_active = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_active)
            qCDebug(lcDb) << m_label << " Err: " << query.lastError().text();
    }
    ~Transaction()
    {
        if (m_active)
            end(false);
    }
    bool active() const { return m_active; }
    // Commits when ok, else rolls back; returns whether the change is in the file.
    bool end(bool ok)
    {
        if (!m_active)
            return false;
        m_active = false;
        QSqlQuery query(m_db);
        if (ok && query.exec(QStringLiteral("COMMIT")))
            return true;
        if (ok)
            qCDebug(lcDb) << m_label << " Err: " << query.lastError().text();
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return false;
    }

private:
    QSqlDatabase& m_db;
    const char* m_label;
    bool m_active = false;
};

bool DBHelp::run(QSqlQuery& query, const char* label)
{
    if (query.exec())
        return true;
    qCDebug(lcDb) << label << " SQL: " << query.lastQuery();
    qCDebug(lcDb) << label << " Err: " << query.lastError().text();
    return false;
}

namespace {

QVariant f(float v)
{
    return QVariant(double(v));
}

// A null QString would bind as NULL, and NULL never equals anything: empty
// texts are stored and compared as ''.
void bindv(QSqlQuery& q, const QString& text)
{
    q.addBindValue(text.isNull() ? QString(QLatin1String("")) : text);
}

void bindv(QSqlQuery& q, const QVariant& value)
{
    q.addBindValue(value);
}

void bindv(QSqlQuery& q, int value)
{
    q.addBindValue(value);
}

void bindv(QSqlQuery& q, qint64 value)
{
    q.addBindValue(value);
}

void bindv(QSqlQuery& q, bool value)
{
    q.addBindValue(value);
}

void readUploadTop(const QSqlQuery& q, UploadFileInfo& r)
{
    r.fId = q.value(QStringLiteral("fId")).toInt();
    r.fileName = q.value(QStringLiteral("name")).toString();
    r.filePath = q.value(QStringLiteral("filePath")).toString();
    r.accessId = q.value(QStringLiteral("accessId")).toString();
    r.deviceId = q.value(QStringLiteral("deviceId")).toString();
    r.fileState = q.value(QStringLiteral("fileState")).toInt();
    r.fileMd5 = q.value(QStringLiteral("fileMd5")).toString();
    r.fileWriteLen = q.value(QStringLiteral("fileWriteLen")).toLongLong();
    r.fileSize = q.value(QStringLiteral("fileSize")).toLongLong();
    r.createTime = q.value(QStringLiteral("createTime")).toLongLong();
    r.msg = q.value(QStringLiteral("msg")).toString();
    r.progress = q.value(QStringLiteral("progress")).toFloat();
    r.taskId = q.value(QStringLiteral("taskId")).toString();
    r.isFolder = q.value(QStringLiteral("isFolder")).toInt() != 0;
    r.dirId = q.value(QStringLiteral("dirId")).toLongLong();
    r.diskSerial = q.value(QStringLiteral("diskSerial")).toString();
    r.isCover = q.value(QStringLiteral("isCover")).toInt() != 0;
    r.isExternal = q.value(QStringLiteral("isExternal")).toInt() != 0;
    r.isSafeBox = q.value(QStringLiteral("isSafeBox")).toInt() != 0;
    r.externalPath = q.value(QStringLiteral("externalPath")).toString();
    r.upPath = q.value(QStringLiteral("upPath")).toString();
    r.groupId = q.value(QStringLiteral("groupId")).toInt();
    r.uploadType = q.value(QStringLiteral("uploadType")).toInt();
    r.pDirId = q.value(QStringLiteral("pDirId")).toLongLong();
    r.pExternalPath = q.value(QStringLiteral("pExternalPath")).toString();
}

// A sub row with its folder's scope and destination.
UploadFileInfo readUploadSub(const QSqlQuery& q, const UploadFileInfo& folder, bool failedShape)
{
    UploadFileInfo r;
    r.fId = q.value(QStringLiteral("fId")).toInt();
    r.pId = q.value(QStringLiteral("pId")).toInt();
    r.fileName = q.value(QStringLiteral("name")).toString();
    r.filePath = q.value(QStringLiteral("filePath")).toString();
    r.fileState = q.value(QStringLiteral("fileState")).toInt();
    r.fileMd5 = q.value(QStringLiteral("fileMd5")).toString();
    r.fileWriteLen = q.value(QStringLiteral("fileWriteLen")).toLongLong();
    r.fileSize = q.value(QStringLiteral("fileSize")).toLongLong();
    r.createTime = q.value(QStringLiteral("createTime")).toLongLong();
    r.msg = q.value(QStringLiteral("msg")).toString();
    r.progress = q.value(QStringLiteral("progress")).toFloat();
    r.taskId = q.value(QStringLiteral("taskId")).toString();
    r.isFolder = failedShape ? false : q.value(QStringLiteral("isFolder")).toInt() != 0;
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

void readDownCommon(const QSqlQuery& q, DownFileInfo& r)
{
    r.fId = q.value(QStringLiteral("fId")).toInt();
    r.fileId = q.value(QStringLiteral("fileId")).toLongLong();
    r.isFolder = q.value(QStringLiteral("isFolder")).toInt() != 0;
    r.ower = q.value(QStringLiteral("ower")).toString();
    r.fileName = q.value(QStringLiteral("fileName")).toString();
    r.fileMd5 = q.value(QStringLiteral("fileMd5")).toString();
    r.filePath = q.value(QStringLiteral("downUrl")).toString();
    r.usbFilePath = q.value(QStringLiteral("usbFilePath")).toString();
    r.savePath = q.value(QStringLiteral("savePath")).toString();
    r.fileState = q.value(QStringLiteral("fileState")).toInt();
    r.fileWriteLen = q.value(QStringLiteral("fileWriteLen")).toLongLong();
    r.fileSize = q.value(QStringLiteral("fileSize")).toLongLong();
    r.createTime = q.value(QStringLiteral("createTime")).toLongLong();
    r.msg = q.value(QStringLiteral("msg")).toString();
    r.progress = q.value(QStringLiteral("progress")).toFloat();
    r.taskId = q.value(QStringLiteral("taskId")).toString();
    r.shareId = q.value(QStringLiteral("shareId")).toString();
    r.extractedCode = q.value(QStringLiteral("extractedCode")).toString();
}

void readDownTop(const QSqlQuery& q, DownFileInfo& r)
{
    readDownCommon(q, r);
    r.accessId = q.value(QStringLiteral("accessId")).toString();
    r.deviceId = q.value(QStringLiteral("deviceId")).toString();
    r.fileCatetory = q.value(QStringLiteral("fileCatetory")).toInt();
    r.saveName = q.value(QStringLiteral("saveName")).toString();
}

DownFileInfo readDownSub(const QSqlQuery& q, const DownFileInfo& folder)
{
    DownFileInfo r;
    readDownCommon(q, r);
    r.pId = q.value(QStringLiteral("pId")).toInt();
    r.pNamePath = q.value(QStringLiteral("pNamePath")).toString();
    r.accessId = folder.accessId;
    r.deviceId = folder.deviceId;
    r.fileCatetory = folder.fileCatetory;
    r.isSubItem = true;
    return r;
}

// SQLite limits the number of bound values per statement.
const int kPathChunk = 500;

} // namespace

// ---- Upload queue ------------------------------------------------------------------

bool DBHelp::insertUploadRows(QSqlDatabase& db, const QList<UploadFileInfo>& files)
{
    for (UploadFileInfo info : files) {
        info.createTime = nowMs();
        info.uId = Utils::getUUID();
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO qv_upload_file ( uId, name, filePath, accessId, deviceId, fileState, fileMd5, "
            "fileWriteLen, fileSize, createTime, msg, progress, taskId, isFolder, dirId, diskSerial,isCover, "
            "isExternal,isSafeBox, externalPath, upPath, groupId, uploadType) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        bindv(q, info.uId);
        bindv(q, info.fileName);
        bindv(q, info.filePath);
        bindv(q, info.accessId);
        bindv(q, info.deviceId);
        bindv(q, info.fileState);
        bindv(q, info.fileMd5);
        bindv(q, info.fileWriteLen);
        bindv(q, info.fileSize);
        bindv(q, info.createTime);
        bindv(q, info.msg);
        bindv(q, f(info.progress));
        bindv(q, info.taskId);
        bindv(q, info.isFolder);
        bindv(q, info.dirId);
        bindv(q, info.diskSerial);
        bindv(q, info.isCover);
        bindv(q, info.isExternal);
        bindv(q, info.isSafeBox);
        bindv(q, info.externalPath);
        bindv(q, info.upPath);
        bindv(q, info.groupId);
        bindv(q, info.uploadType);
        if (!run(q, "DBHelp::addUploadFile"))
            return false;
        if (info.isFolder) {
            const int fId = q.lastInsertId().toInt();
            if (fId <= 0 || !insertUploadSubRows(db, fId, info.filePath))
                return false;
        }
    }
    return true;
}

bool DBHelp::addUploadFile(QList<UploadFileInfo>& files)
{
    if (files.isEmpty())
        return true;
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::addUploadFile");
    if (!txn.active())
        return false;
    return txn.end(insertUploadRows(db, files));
}

bool DBHelp::getFileIdWithPath(const QString& uId, int& fId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select fId from qv_upload_file where uId = ? "));
    bindv(q, uId);
    if (!run(q, "DBHelp::getFileIdWithPath"))
        return false;
    fId = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool DBHelp::insertUploadSubRows(QSqlDatabase& db, int pId, const QString& folderPath)
{
    QList<UploadFileInfo> list;
    if (!getFolderSubFiles(folderPath, list))
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO qv_upload_sub_file ( pId, name, filePath, fileState, fileMd5, fileWriteLen, fileSize, "
        "createTime, msg, progress, taskId, isFolder) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (UploadFileInfo& info : list) {
        info.createTime = nowMs();
        bindv(q, pId);
        bindv(q, info.fileName);
        bindv(q, info.filePath);
        bindv(q, info.fileState);
        bindv(q, info.fileMd5);
        bindv(q, info.fileWriteLen);
        bindv(q, info.fileSize);
        bindv(q, info.createTime);
        bindv(q, info.msg);
        bindv(q, f(info.progress));
        bindv(q, info.taskId);
        bindv(q, info.isFolder);
        if (!run(q, "DBHelp::addUploadSubFile"))
            return false;
    }
    return true;
}

bool DBHelp::addUploadSubFile(int pId, const QString& folderPath)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::addUploadSubFile");
    if (!txn.active())
        return false;
    return txn.end(insertUploadSubRows(db, pId, folderPath));
}

bool DBHelp::getFolderSubFiles(const QString& folderPath, QList<UploadFileInfo>& out)
{
    const QString root = QFileInfo(folderPath).canonicalFilePath();
    return walkFolder(root.isEmpty() ? folderPath : root, folderPath, out);
}

bool DBHelp::walkFolder(const QString& root, const QString& folderPath, QList<UploadFileInfo>& out)
{
    const QFileInfo self(folderPath);
    if (!self.isDir() || !self.isReadable() || !self.isExecutable()) {
        qCDebug(lcDb) << "DBHelp::getFolderSubFiles - cannot list" << folderPath;
        return false;
    }
    QDir dir(folderPath);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    if (entries.isEmpty()) {
        UploadFileInfo r;
        r.fileName = self.fileName();
        r.filePath = folderPath;
        r.fileSize = self.size();
        r.fileState = TransferState::Waiting;
        r.isFolder = true;
        qCDebug(lcDb) << "getFolderSubFiles - " << r.fileName << r.filePath << r.fileSize;
        out.append(r);
        return true;
    }
    const QString rootPrefix = root.endsWith('/') ? root : root + '/';
    for (const QFileInfo& entry : entries) {
        const QString path = folderPath + '/' + entry.fileName();
        if (entry.isSymLink()) {
            // A link may only bring in what lies inside the chosen folder.
            const QString target = entry.canonicalFilePath();
            if (target.isEmpty() || (target != root && !target.startsWith(rootPrefix))) {
                qCDebug(lcDb) << "getFolderSubFiles - skip link outside the folder" << path;
                continue;
            }
        } else if (entry.isDir()) {
            if (!walkFolder(root, path, out))
                return false;
            continue;
        }
        UploadFileInfo r;
        r.fileName = entry.fileName();
        r.filePath = path;
        r.fileSize = entry.isSymLink() ? Utils::lnkSize(path) : entry.size();
        r.fileState = TransferState::Waiting;
        r.isFolder = false;
        qCDebug(lcDb) << "getFolderSubFiles 1 - " << r.fileName << r.filePath << r.fileSize;
        out.append(r);
    }
    return true;
}

bool DBHelp::getUploadFileTotalNum(const QString& accessId, const QString& deviceId, int& count)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1) from qv_upload_file where accessId = ? and deviceId = ? "));
    bindv(q, accessId);
    bindv(q, deviceId);
    if (!run(q, "DBHelp::getUploadFileTotalNum"))
        return false;
    count = q.next() ? q.value(0).toInt() : 0;
    return true;
}

void DBHelp::parseUploadFileData(QSqlQuery& query, QList<UploadFileInfo>& out)
{
    while (query.next()) {
        UploadFileInfo r;
        readUploadTop(query, r);
        out.append(r);
    }
}

bool DBHelp::getUploadFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                               QList<UploadFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_upload_file where accessId = ? and deviceId = ? "
                             "order by fileState, createTime limit ?, ? "));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, (pageNo - 1) * pageSize);
    bindv(q, pageSize);
    if (!run(q, "DBHelp::getUploadFileList"))
        return false;
    parseUploadFileData(q, out);
    return true;
}

bool DBHelp::getTopUploadFileList(const QString& accessId, const QString& deviceId, QList<UploadFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_upload_file where accessId = ? and deviceId = ? "
                             "and fileState in (?, ?) order by createTime limit ?, ? "));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, TransferState::Running);
    bindv(q, TransferState::Waiting);
    bindv(q, 0);
    bindv(q, 5);
    if (!run(q, "DBHelp::getTopUploadFileList"))
        return false;
    parseUploadFileData(q, out);
    return true;
}

bool DBHelp::getTopUploadSubFileList(const UploadFileInfo& folder, QList<UploadFileInfo>& out)
{
    QSqlQuery q(database());
    // The states are part of the text, not bound: the planner can only match
    // the partial index idx_qv_upload_sub_file_next against literal values.
    q.prepare(QStringLiteral("select * from qv_upload_sub_file where pId = ? and fileState in (1, 2, 3) "
                             "order by createTime limit ?, ? "));
    bindv(q, folder.fId);
    bindv(q, 0);
    bindv(q, 5);
    if (!run(q, "DBHelp::getTopUploadSubFileList"))
        return false;
    while (q.next())
        out.append(readUploadSub(q, folder, false));
    return true;
}

bool DBHelp::hasUploadSubFileList(const UploadFileInfo& folder, QList<UploadFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_upload_sub_file where pId = ? order by createTime limit ?, ? "));
    bindv(q, folder.fId);
    bindv(q, 0);
    bindv(q, 1);
    if (!run(q, "DBHelp::hasUploadSubFileList"))
        return false;
    while (q.next())
        out.append(readUploadSub(q, folder, false));
    return true;
}

bool DBHelp::getUploadFailFileList(int pageNo, int pageSize, const UploadFileInfo& folder,
                                   QList<UploadFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_upload_sub_file where pId = ? and fileState = ? "
                             "order by createTime limit ?, ? "));
    bindv(q, folder.fId);
    bindv(q, TransferState::Failed);
    bindv(q, (pageNo - 1) * pageSize);
    bindv(q, pageSize);
    if (!run(q, "DBHelp::getUploadFailFileList"))
        return false;
    while (q.next())
        out.append(readUploadSub(q, folder, true));
    return true;
}

bool DBHelp::getUploadFileWidthFId(int fId, UploadFileInfo& info)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_upload_file where fId = ? "));
    bindv(q, fId);
    if (!run(q, "DBHelp::getUploadFileWidthFId"))
        return false;
    if (q.next())
        readUploadTop(q, info);
    return true;
}

int DBHelp::getUploadSubFileNum(int pId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1) from qv_upload_sub_file where pId = ? "));
    bindv(q, pId);
    if (!run(q, "DBHelp::getUploadSubFileNum"))
        return 0;
    return q.next() ? q.value(0).toInt() : 0;
}

bool DBHelp::updateUploadFileMd5(int fId, const QString& md5, bool subRow)
{
    QSqlQuery q(database());
    q.prepare(subRow ? QStringLiteral("update qv_upload_sub_file set fileMd5 = ? where fId = ?")
                     : QStringLiteral("update qv_upload_file set fileMd5 = ? where fId = ?"));
    bindv(q, md5);
    bindv(q, fId);
    return run(q, "DBHelp::updateUploadFileMd5");
}

bool DBHelp::updateUploadFileTaskId(int fId, const QString& taskId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_upload_file set taskId = ? where fId = ?"));
    bindv(q, taskId);
    bindv(q, fId);
    return run(q, "DBHelp::updateUploadFileTaskId");
}

bool DBHelp::updateUploadSubFileTaskId(int fId, const QString& taskId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_upload_sub_file set taskId = ? where fId = ?"));
    bindv(q, taskId);
    bindv(q, fId);
    return run(q, "DBHelp::updateUploadSubFileTaskId");
}

bool DBHelp::updateUploadFileStatus(const UploadFileInfo& info)
{
    return updateUploadFileStatus(info, false);
}

bool DBHelp::updateUploadFileStatus(const UploadFileInfo& info, bool folderRowOnly)
{
    QSqlDatabase db = database();
    if (info.fileState == TransferState::Finished) {
        // The finished row and the removal of the queue row land together or not at all.
        Transaction txn(db, "DBHelp::updateUploadFileStatus");
        if (!txn.active())
            return false;
        bool ok = true;
        if (!info.isSubItem)
            ok = insertFinishRow(db, upInfoToFinishInfo(info));
        ok = ok && deleteUploadRows(db, info);
        return txn.end(ok);
    }
    if (info.isSubItem) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update qv_upload_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, "
                                 "msg = ? where fId = ?"));
        bindv(q, info.fileState);
        bindv(q, info.fileWriteLen);
        bindv(q, f(info.progress));
        bindv(q, info.msg);
        bindv(q, info.fId);
        return run(q, "DBHelp::updateUploadFileStatus");
    }
    if (!info.isFolder) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update qv_upload_file set fileState = ?, fileWriteLen = ?, progress = ?, "
                                 "msg = ? where fId = ?"));
        bindv(q, info.fileState);
        bindv(q, info.fileWriteLen);
        bindv(q, f(info.progress));
        bindv(q, info.msg);
        bindv(q, info.fId);
        return run(q, "DBHelp::updateUploadFileStatus");
    }
    Transaction txn(db, "DBHelp::updateUploadFileStatus");
    if (!txn.active())
        return false;
    if (!folderRowOnly) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update qv_upload_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, "
                                 "msg = ? where pId = ?"));
        bindv(q, info.fileState);
        bindv(q, info.fileWriteLen);
        bindv(q, f(info.progress));
        bindv(q, info.msg);
        bindv(q, info.fId);
        if (!run(q, "DBHelp::updateUploadFileStatus"))
            return txn.end(false);
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update qv_upload_file set fileState = ?, fileWriteLen = ?, fileSize = ?, "
                             "progress = ?, msg = ? where fId = ?"));
    bindv(q, info.fileState);
    bindv(q, info.fileWriteLen);
    bindv(q, info.fileSize);
    bindv(q, f(info.progress));
    bindv(q, info.msg);
    bindv(q, info.fId);
    return txn.end(run(q, "DBHelp::updateUploadFileStatus"));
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

bool DBHelp::insertFinishRow(QSqlDatabase& db, const FinishFileInfo& r)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO qv_finish_file ( fileId, isFolder, fileName, accessId, deviceId, fileMd5, filePath, "
        "usbFilePath, savePath, fileSize, isUp, createTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    bindv(q, r.fileId);
    bindv(q, r.isFolder);
    bindv(q, r.fileName);
    bindv(q, r.accessId);
    bindv(q, r.deviceId);
    bindv(q, r.fileMd5);
    bindv(q, r.filePath);
    bindv(q, r.usbFilePath);
    bindv(q, r.savePath);
    bindv(q, r.fileSize);
    bindv(q, r.isUp);
    bindv(q, r.createTime);
    return run(q, "DBHelp::addFinishFile");
}

bool DBHelp::addFinishFile(FinishFileInfo& finished)
{
    QSqlDatabase db = database();
    return insertFinishRow(db, finished);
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
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_upload_sub_file set fileState = ? where pId in (select fId from "
                             "qv_upload_file where accessId = ? and deviceId = ? and fileState in (?, ?))"));
    bindv(q, toStart ? TransferState::Waiting : TransferState::Paused);
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, toStart ? TransferState::Paused : TransferState::Running);
    bindv(q, toStart ? TransferState::Failed : TransferState::Waiting);
    return run(q, "DBHelp::updateUploadSubFileStatus");
}

bool DBHelp::updateUploadFileStatus(bool toStart, const QString& accessId, const QString& deviceId)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::updateUploadFileStatus");
    if (!txn.active())
        return false;
    // Sub rows first: they are chosen by their folders' states before those change.
    if (!updateUploadSubFileStatus(toStart, accessId, deviceId))
        return txn.end(false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update qv_upload_file set fileState = ? where fId in (select fId from "
                             "qv_upload_file where accessId = ? and deviceId = ? and fileState in (?, ?))"));
    bindv(q, toStart ? TransferState::Waiting : TransferState::Paused);
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, toStart ? TransferState::Paused : TransferState::Running);
    bindv(q, toStart ? TransferState::Failed : TransferState::Waiting);
    return txn.end(run(q, "DBHelp::updateUploadFileStatus"));
}

bool DBHelp::updateUploadFilePDirOrPPath(int fId, qint64 pDirId, const QString& pExternalPath)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_upload_file set pDirId = ?, pExternalPath = ? where fId = ? "));
    bindv(q, pDirId);
    bindv(q, pExternalPath);
    bindv(q, fId);
    return run(q, "DBHelp::updateUploadFilePDirOrPPath");
}

bool DBHelp::deleteUploadRows(QSqlDatabase& db, const UploadFileInfo& info)
{
    if (info.isSubItem) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM qv_upload_sub_file WHERE fId = ? "));
        bindv(q, info.fId);
        return run(q, "DBHelp::deleteUploadFile");
    }
    if (info.isFolder) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM  qv_upload_sub_file WHERE pId = ? "));
        bindv(q, info.fId);
        if (!run(q, "DBHelp::deleteUploadFile"))
            return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM qv_upload_file WHERE fId = ? "));
    bindv(q, info.fId);
    return run(q, "DBHelp::deleteUploadFile");
}

bool DBHelp::deleteUploadFile(const UploadFileInfo& info)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::deleteUploadFile");
    if (!txn.active())
        return false;
    return txn.end(deleteUploadRows(db, info));
}

bool DBHelp::deleteAllUploadFile(const QString& accessId, const QString& deviceId)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::deleteAllUploadFile");
    if (!txn.active())
        return false;
    QSqlQuery sub(db);
    sub.prepare(QStringLiteral("DELETE FROM  qv_upload_sub_file WHERE pId IN (SELECT fId FROM qv_upload_file "
                               "WHERE accessId = ? AND deviceId = ? AND isFolder = 1 )"));
    bindv(sub, accessId);
    bindv(sub, deviceId);
    if (!run(sub, "DBHelp::deleteAllUploadFile"))
        return txn.end(false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM qv_upload_file WHERE fId IN (SELECT fId FROM qv_upload_file "
                             "WHERE accessId = ? AND deviceId = ? )"));
    bindv(q, accessId);
    bindv(q, deviceId);
    return txn.end(run(q, "DBHelp::deleteAllUploadFile"));
}

// "select count(1) ... where filePath in %1 ..." with one placeholder per path,
// in chunks; true when any chunk counts a row.
bool DBHelp::countPaths(const char* label, const QString& sqlTemplate, const QStringList& paths,
                        const QString& accessId, const QString& deviceId)
{
    QSqlDatabase db = database();
    for (int start = 0; start < paths.size(); start += kPathChunk) {
        const QStringList chunk = paths.mid(start, kPathChunk);
        QStringList marks;
        for (int i = 0; i < chunk.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(db);
        q.prepare(sqlTemplate.arg(QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')')));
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

bool DBHelp::stateOf(const char* label, const QString& table, const QString& accessId, const QString& deviceId,
                     int& state)
{
    int counts[2] = {0, 0};
    const int states[2][2] = {{TransferState::Paused, TransferState::Failed},
                              {TransferState::Running, TransferState::Waiting}};
    QSqlDatabase db = database();
    for (int i = 0; i < 2; ++i) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(1) from %1 where accessId = ? and deviceId = ? "
                                 "and fileState in (?, ?)").arg(table));
        bindv(q, accessId);
        bindv(q, deviceId);
        bindv(q, states[i][0]);
        bindv(q, states[i][1]);
        if (!run(q, label)) {
            state = 2;
            return false;
        }
        counts[i] = q.next() ? q.value(0).toInt() : 0;
    }
    if (counts[0] > 0 && counts[1] > 0)
        state = 2;
    else if (counts[0] > 0)
        state = 1;
    else
        state = 0;
    return true;
}

bool DBHelp::getUpFileState(const QString& accessId, const QString& deviceId, int& state)
{
    return stateOf("DBHelp::getUpFileState", QStringLiteral("qv_upload_file"), accessId, deviceId, state);
}

bool DBHelp::hasUploadFile(UploadFileInfo& info)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1),fId from qv_upload_file where filePath = ? and accessId = ? "
                             "and deviceId = ? "));
    bindv(q, info.filePath);
    bindv(q, info.accessId);
    bindv(q, info.deviceId);
    if (!run(q, "DBHelp::hasUploadFile"))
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

bool DBHelp::insertDownRow(QSqlDatabase& db, DownFileInfo& info)
{
    info.createTime = nowMs();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO qv_down_file ( fileId, isFolder, fileName, ower, accessId, deviceId, fileMd5, downUrl, "
        "usbFilePath, savePath, fileState, fileWriteLen, fileSize, createTime, msg, progress, taskId, "
        "fileCatetory, shareId, extractedCode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    bindv(q, info.fileId);
    bindv(q, info.isFolder);
    bindv(q, info.fileName);
    bindv(q, info.ower);
    bindv(q, info.accessId);
    bindv(q, info.deviceId);
    bindv(q, info.fileMd5);
    bindv(q, info.filePath);
    bindv(q, info.usbFilePath);
    bindv(q, info.savePath);
    bindv(q, info.fileState);
    bindv(q, info.fileWriteLen);
    bindv(q, info.fileSize);
    bindv(q, info.createTime);
    bindv(q, info.msg);
    bindv(q, f(info.progress));
    bindv(q, info.taskId);
    bindv(q, info.fileCatetory);
    bindv(q, info.shareId);
    bindv(q, info.extractedCode);
    if (!run(q, "DBHelp::addDownFile"))
        return false;
    info.fId = q.lastInsertId().toInt();
    return true;
}

bool DBHelp::insertDownSubRow(QSqlDatabase& db, DownFileInfo& info)
{
    info.createTime = nowMs();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO qv_down_sub_file ( pId, pNamePath, fileId, fileName, ower, fileMd5, downUrl, usbFilePath, "
        "savePath, fileState, fileWriteLen, fileSize, createTime, msg, progress, taskId, isFolder, shareId, "
        "extractedCode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    bindv(q, info.pId);
    bindv(q, info.pNamePath);
    bindv(q, info.fileId);
    bindv(q, info.fileName);
    bindv(q, info.ower);
    bindv(q, info.fileMd5);
    bindv(q, info.filePath);
    bindv(q, info.usbFilePath);
    bindv(q, info.savePath);
    bindv(q, info.fileState);
    bindv(q, info.fileWriteLen);
    bindv(q, info.fileSize);
    bindv(q, info.createTime);
    bindv(q, info.msg);
    bindv(q, f(info.progress));
    bindv(q, info.taskId);
    bindv(q, info.isFolder);
    bindv(q, info.shareId);
    bindv(q, info.extractedCode);
    if (!run(q, "DBHelp::addDownSubFile"))
        return false;
    info.fId = q.lastInsertId().toInt();
    return true;
}

bool DBHelp::addDownFile(DownFileInfo& info)
{
    QSqlDatabase db = database();
    const int requested = info.fId;
    if (insertDownRow(db, info))
        return true;
    DownFileInfo named = info;
    named.fId = requested;
    deleteDownFile(named);
    return false;
}

bool DBHelp::addDownSubFile(DownFileInfo& info)
{
    QSqlDatabase db = database();
    return insertDownSubRow(db, info);
}

bool DBHelp::addDownFile(QList<DownFileInfo>& files)
{
    if (files.isEmpty())
        return true;
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::addDownFile");
    if (!txn.active())
        return false;
    for (DownFileInfo info : qAsConst(files)) {
        if (!(info.isSubItem ? insertDownSubRow(db, info) : insertDownRow(db, info)))
            return txn.end(false);
    }
    return txn.end(true);
}

bool DBHelp::addDownSubFile(QList<DownFileInfo>& files)
{
    if (files.isEmpty())
        return true;
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::addDownSubFile");
    if (!txn.active())
        return false;
    for (DownFileInfo info : qAsConst(files)) {
        if (!insertDownSubRow(db, info))
            return txn.end(false);
    }
    return txn.end(true);
}

bool DBHelp::hasDownFile(DownFileInfo& info)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1), fId from qv_down_file where fileId = ? and usbFilePath = ? "
                             "and accessId = ? and deviceId = ?"));
    bindv(q, info.fileId);
    bindv(q, info.usbFilePath);
    bindv(q, info.accessId);
    bindv(q, info.deviceId);
    if (!run(q, "DBHelp::hasDownFile"))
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
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select fId from qv_down_file where fileId = ? and accessId = ? and deviceId = ?"));
    bindv(q, info.fileId);
    bindv(q, info.accessId);
    bindv(q, info.deviceId);
    if (!run(q, "DBHelp::getDownFileFid"))
        return false;
    fId = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool DBHelp::getDownFileWidthFId(int fId, DownFileInfo& info)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_down_file where fId = ?"));
    bindv(q, fId);
    if (!run(q, "DBHelp::getDownFileWidthFId"))
        return false;
    if (q.next())
        readDownTop(q, info);
    return true;
}

int DBHelp::getDownSubFileNum(int pId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1) from qv_down_sub_file where pId = ?"));
    bindv(q, pId);
    if (!run(q, "DBHelp::getDownSubFileNum"))
        return 0;
    return q.next() ? q.value(0).toInt() : 0;
}

bool DBHelp::getDownFileTotalNum(const QString& accessId, const QString& deviceId, int& count)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1) from qv_down_file where accessId = ? and deviceId = ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    if (!run(q, "DBHelp::getDownFileTotalNum"))
        return false;
    count = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool DBHelp::getDownFileState(const QString& accessId, const QString& deviceId, int& state)
{
    return stateOf("DBHelp::getDownFileState", QStringLiteral("qv_down_file"), accessId, deviceId, state);
}

void DBHelp::parseDownFileData(QSqlQuery& query, QList<DownFileInfo>& out)
{
    while (query.next()) {
        DownFileInfo r;
        readDownTop(query, r);
        out.append(r);
    }
}

bool DBHelp::getDownFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                             QList<DownFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_down_file where accessId = ? and deviceId = ? "
                             "order by fileState, createTime limit ?, ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, (pageNo - 1) * pageSize);
    bindv(q, pageSize);
    if (!run(q, "DBHelp::getDownFileList"))
        return false;
    parseDownFileData(q, out);
    return true;
}

bool DBHelp::getTopDownFileList(const QString& accessId, const QString& deviceId, QList<DownFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_down_file where accessId = ? and deviceId = ? "
                             "and fileState in (?, ?) order by createTime limit ?, ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, TransferState::Running);
    bindv(q, TransferState::Waiting);
    bindv(q, 0);
    bindv(q, 2);
    if (!run(q, "DBHelp::getTopDownFileList"))
        return false;
    parseDownFileData(q, out);
    return true;
}

bool DBHelp::getTopDwonSubFileList(const DownFileInfo& folder, QList<DownFileInfo>& out)
{
    QSqlQuery q(database());
    // Literal states, so the partial index idx_qv_down_sub_file_next serves it.
    q.prepare(QStringLiteral("select * from qv_down_sub_file where pId = ? and fileState in (1, 2, 3) "
                             "order by createTime limit ?, ?"));
    bindv(q, folder.fId);
    bindv(q, 0);
    bindv(q, 2);
    if (!run(q, "DBHelp::getTopDwonSubFileList"))
        return false;
    while (q.next())
        out.append(readDownSub(q, folder));
    return true;
}

bool DBHelp::haspDwonSubFileList(const DownFileInfo& folder, QList<DownFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_down_sub_file where pId = ? order by createTime limit ?, ?"));
    bindv(q, folder.fId);
    bindv(q, 0);
    bindv(q, 1);
    if (!run(q, "DBHelp::haspDwonSubFileList"))
        return false;
    while (q.next())
        out.append(readDownSub(q, folder));
    return true;
}

bool DBHelp::getDownFailFileList(int pageNo, int pageSize, const DownFileInfo& folder, QList<DownFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_down_sub_file where pId = ? and fileState = ? "
                             "order by createTime limit ?, ?"));
    bindv(q, folder.fId);
    bindv(q, TransferState::Failed);
    bindv(q, (pageNo - 1) * pageSize);
    bindv(q, pageSize);
    if (!run(q, "DBHelp::getDownFailFileList"))
        return false;
    while (q.next())
        out.append(readDownSub(q, folder));
    return true;
}

bool DBHelp::updateDownFileStatus(const DownFileInfo& info)
{
    return updateDownFileStatus(info, false);
}

bool DBHelp::updateDownFileStatus(const DownFileInfo& info, bool folderRowOnly)
{
    QSqlDatabase db = database();
    if (info.fileState == TransferState::Finished) {
        Transaction txn(db, "DBHelp::updateDownFileStatus");
        if (!txn.active())
            return false;
        bool ok = true;
        if (!info.isSubItem) {
            DownFileInfo finished = info;
            if (finished.isFolder && finished.saveName.isEmpty()) {
                // The record may not carry the folder name actually written; the row does.
                QSqlQuery q(db);
                q.prepare(QStringLiteral("select saveName from qv_down_file where fId = ?"));
                bindv(q, info.fId);
                if (run(q, "DBHelp::updateDownFileStatus") && q.next())
                    finished.saveName = q.value(0).toString();
            }
            ok = insertFinishRow(db, downInfoToFinishInfo(finished));
        }
        ok = ok && deleteDownRows(db, info);
        return txn.end(ok);
    }
    if (info.isSubItem) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update qv_down_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, "
                                 "msg = ? where fId = ?"));
        bindv(q, info.fileState);
        bindv(q, info.fileWriteLen);
        bindv(q, f(info.progress));
        bindv(q, info.msg);
        bindv(q, info.fId);
        return run(q, "DBHelp::updateDownFileStatus");
    }
    if (!info.isFolder) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update qv_down_file set fileState = ?, fileWriteLen = ?, progress = ?, "
                                 "msg = ? where fId = ?"));
        bindv(q, info.fileState);
        bindv(q, info.fileWriteLen);
        bindv(q, f(info.progress));
        bindv(q, info.msg);
        bindv(q, info.fId);
        return run(q, "DBHelp::updateDownFileStatus");
    }
    Transaction txn(db, "DBHelp::updateDownFileStatus");
    if (!txn.active())
        return false;
    if (!folderRowOnly) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update qv_down_sub_file set fileState = ?, fileWriteLen = ?, progress = ?, "
                                 "msg = ? where pId = ?"));
        bindv(q, info.fileState);
        bindv(q, info.fileWriteLen);
        bindv(q, f(info.progress));
        bindv(q, info.msg);
        bindv(q, info.fId);
        if (!run(q, "DBHelp::updateDownFileStatus"))
            return txn.end(false);
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update qv_down_file set fileState = ?, fileWriteLen = ?, fileSize = ?, "
                             "progress = ?, msg = ? where fId = ?"));
    bindv(q, info.fileState);
    bindv(q, info.fileWriteLen);
    bindv(q, info.fileSize);
    bindv(q, f(info.progress));
    bindv(q, info.msg);
    bindv(q, info.fId);
    return txn.end(run(q, "DBHelp::updateDownFileStatus"));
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
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_down_sub_file set fileState = ? where pId in (select fId from "
                             "qv_down_file where accessId = ? and deviceId = ? and fileState in (?, ?))"));
    bindv(q, toStart ? TransferState::Waiting : TransferState::Paused);
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, toStart ? TransferState::Paused : TransferState::Running);
    bindv(q, toStart ? TransferState::Failed : TransferState::Waiting);
    return run(q, "DBHelp::updateDownSubFileStatus");
}

bool DBHelp::updateDownFileStatus(bool toStart, const QString& accessId, const QString& deviceId)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::updateDownFileStatus");
    if (!txn.active())
        return false;
    if (!updateDownSubFileStatus(toStart, accessId, deviceId))
        return txn.end(false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update qv_down_file set fileState = ? where fId in (select fId from "
                             "qv_down_file where accessId = ? and deviceId = ? and fileState in (?, ?))"));
    bindv(q, toStart ? TransferState::Waiting : TransferState::Paused);
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, toStart ? TransferState::Paused : TransferState::Running);
    bindv(q, toStart ? TransferState::Failed : TransferState::Waiting);
    return txn.end(run(q, "DBHelp::updateDownFileStatus"));
}

bool DBHelp::updateDownFileSaveName(int fId, const QString& saveName)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_down_file set saveName = ? where fId = ?"));
    bindv(q, saveName);
    bindv(q, fId);
    return run(q, "DBHelp::updateDownFileSaveName");
}

bool DBHelp::updateDownFileTaskId(int fId, const QString& taskId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_down_file set taskId = ? where fId = ?"));
    bindv(q, taskId);
    bindv(q, fId);
    return run(q, "DBHelp::updateDownFileTaskId");
}

bool DBHelp::deleteDownRows(QSqlDatabase& db, const DownFileInfo& info)
{
    if (info.isSubItem) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM qv_down_sub_file WHERE fId = ?"));
        bindv(q, info.fId);
        return run(q, "DBHelp::deleteDownFile");
    }
    if (info.isFolder) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM  qv_down_sub_file WHERE pId = ?"));
        bindv(q, info.fId);
        if (!run(q, "DBHelp::deleteDownFile"))
            return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM qv_down_file WHERE fId = ?"));
    bindv(q, info.fId);
    return run(q, "DBHelp::deleteDownFile");
}

bool DBHelp::deleteDownFile(const DownFileInfo& info)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::deleteDownFile");
    if (!txn.active())
        return false;
    return txn.end(deleteDownRows(db, info));
}

bool DBHelp::deleteAllDownFile(const QString& accessId, const QString& deviceId)
{
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::deleteAllDownFile");
    if (!txn.active())
        return false;
    QSqlQuery sub(db);
    sub.prepare(QStringLiteral("DELETE FROM  qv_down_sub_file WHERE pId IN (SELECT fId FROM qv_down_file "
                               "WHERE accessId = ? AND deviceId = ? AND isFolder = 1 )"));
    bindv(sub, accessId);
    bindv(sub, deviceId);
    if (!run(sub, "DBHelp::deleteAllDownFile"))
        return txn.end(false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM qv_down_file WHERE fId IN (SELECT fId FROM qv_down_file "
                             "WHERE accessId = ? AND deviceId = ? )"));
    bindv(q, accessId);
    bindv(q, deviceId);
    return txn.end(run(q, "DBHelp::deleteAllDownFile"));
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
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select count(1) from qv_finish_file where accessId = ? and deviceId = ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    if (!run(q, "DBHelp::getFinishFileTotalNum"))
        return false;
    count = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool DBHelp::getFinishFileList(int pageNo, int pageSize, const QString& accessId, const QString& deviceId,
                               QList<FinishFileInfo>& out)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("select * from qv_finish_file where accessId = ? and deviceId = ? "
                             "order by createTime desc limit ?, ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, (pageNo - 1) * pageSize);
    bindv(q, pageSize);
    if (!run(q, "DBHelp::getFinishFileList"))
        return false;
    while (q.next()) {
        FinishFileInfo r;
        r.fId = q.value(QStringLiteral("fId")).toInt();
        r.fileId = q.value(QStringLiteral("fileId")).toLongLong();
        r.isFolder = q.value(QStringLiteral("isFolder")).toInt() != 0;
        r.fileName = q.value(QStringLiteral("fileName")).toString();
        r.accessId = q.value(QStringLiteral("accessId")).toString();
        r.deviceId = q.value(QStringLiteral("deviceId")).toString();
        r.fileMd5 = q.value(QStringLiteral("fileMd5")).toString();
        r.filePath = q.value(QStringLiteral("filePath")).toString();
        r.usbFilePath = q.value(QStringLiteral("usbFilePath")).toString();
        r.savePath = q.value(QStringLiteral("savePath")).toString();
        r.fileSize = q.value(QStringLiteral("fileSize")).toLongLong();
        r.isUp = q.value(QStringLiteral("isUp")).toInt() != 0;
        r.createTime = q.value(QStringLiteral("createTime")).toLongLong();
        out.append(r);
    }
    return true;
}

bool DBHelp::deleteAllFinishFile(const QString& accessId, const QString& deviceId)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM qv_finish_file WHERE accessId = ? AND deviceId = ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    return run(q, "DBHelp::deleteAllFinishFile");
}

bool DBHelp::deleteFinishFiles(const QList<FinishFileInfo>& rows)
{
    if (rows.isEmpty())
        return true;
    QSqlDatabase db = database();
    Transaction txn(db, "DBHelp::deleteFinishFiles");
    if (!txn.active())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM qv_finish_file WHERE fId = ?"));
    for (const FinishFileInfo& r : rows) {
        bindv(q, r.fId);
        if (!run(q, "DBHelp::deleteFinishFiles"))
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
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "select oid, modify_date, create_date, createdDate, reportCount, shareId, deviceId, deviceName, "
        "deviceToken, dcsCookie, title, userId, userNickname, extractedCode, url, code, fileId from "
        "qv_extlink_list where accessId = ? and deviceId = ? and status = ? order by oper_ctime desc limit ?, ?"));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, 1);
    bindv(q, links.offset);
    bindv(q, links.count);
    if (!run(q, "DBHelp::getExtlinkList"))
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
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO qv_extlink_list ( modify_date, create_date, createdDate, reportCount, shareId, accessId, "
        "deviceId, deviceName, deviceToken, dcsCookie, title, userId, userNickname, extractedCode, url, code, "
        "fileId, status, oper_ctime ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    bindv(q, link.modify_date);
    bindv(q, link.create_date);
    bindv(q, link.createdDate);
    bindv(q, link.reportCount);
    bindv(q, link.shareId);
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, link.deviceName);
    // Access tokens are fetched again when a link is reopened; never stored.
    bindv(q, QString(QLatin1String("")));
    bindv(q, QString(QLatin1String("")));
    bindv(q, link.title);
    bindv(q, link.userId);
    bindv(q, link.userNickname);
    bindv(q, link.extractedCode);
    bindv(q, link.url);
    bindv(q, link.code);
    bindv(q, link.fileId);
    bindv(q, 1);
    bindv(q, nowMs());
    if (!run(q, "DBHelp::addExtlink"))
        return false;
    if (newOid)
        *newOid = q.lastInsertId().toLongLong();
    return true;
}

bool DBHelp::removeExtlink(const QString& accessId, const QString& deviceId, const Extlink& link)
{
    QSqlQuery q(database());
    if (link.oid >= 0) {
        q.prepare(QStringLiteral("DELETE FROM qv_extlink_list WHERE oid = ? AND accessId = ? AND deviceId = ?"));
        bindv(q, link.oid);
    } else {
        // Added in this run and never read back: the URL names it within the scope.
        q.prepare(QStringLiteral("DELETE FROM qv_extlink_list WHERE url = ? AND accessId = ? AND deviceId = ?"));
        bindv(q, link.url);
    }
    bindv(q, accessId);
    bindv(q, deviceId);
    return run(q, "DBHelp::removeExtlink");
}

bool DBHelp::existExtlink(const QString& accessId, const QString& deviceId, const QString& url)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT shareId FROM qv_extlink_list WHERE accessId = ? and deviceId = ? and url = ? "));
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, url);
    if (!run(q, "DBHelp::existExtlink"))
        return false;
    return q.next();
}

bool DBHelp::updateExtlink(const QString& accessId, const QString& deviceId, const QString& url,
                           const Extlink& link)
{
    Q_UNUSED(url)   // the record's own URL selects the rows
    QSqlQuery q(database());
    q.prepare(QStringLiteral("update qv_extlink_list set deviceToken = ?, userId = ?, dcsCookie = ?, code = ? "
                             "where accessId = ? and deviceId = ? and url = ?"));
    bindv(q, QString(QLatin1String("")));
    bindv(q, link.userId);
    bindv(q, QString(QLatin1String("")));
    bindv(q, link.code);
    bindv(q, accessId);
    bindv(q, deviceId);
    bindv(q, link.url);
    return run(q, "DBHelp::updateExtlink");
}
