#include "dbhelp.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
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
    return QDateTime::currentMSecsSinceEpoch();
}

QString appDataPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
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
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_file_scope ON qv_upload_file (accessId, deviceId, fileState, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_upload_sub_file_pid ON qv_upload_sub_file (pId, fileState, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_scope ON qv_down_file (accessId, deviceId, fileState, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_file_fileid ON qv_down_file (fileId, accessId, deviceId)",
    "CREATE INDEX IF NOT EXISTS idx_qv_down_sub_file_pid ON qv_down_sub_file (pId, fileState, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_finish_file_scope ON qv_finish_file (accessId, deviceId, createTime)",
    "CREATE INDEX IF NOT EXISTS idx_qv_extlink_list_scope ON qv_extlink_list (accessId, deviceId, status, oper_ctime)",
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
    return appDataPath() + QLatin1String(kDbFileName);
}

bool DBHelp::openOnThisThread(QSqlDatabase& db)
{
    makePrivate(m_path);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        qDebug() << "DBHelp::Init - open db<" << m_path << "> failed." << db.lastError().text();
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
    qDebug() << "DBHelp::Init---------------" << m_path;
    m_name = QStringLiteral("db");
    QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    qDebug() << "DBSave Path:" << m_path;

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
        qDebug() << "DBHelp::CreateTable - set qv_app version failed." << insert.lastError().text();
        return false;
    }
    return true;
}

bool DBHelp::init2(const QString& name)
{
    qDebug() << "DBHelp::Init---------------" << m_path;
    m_name = name;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    qDebug() << "DBSave Path:" << m_path;
    return true;
}

bool DBHelp::createTable()
{
    qDebug() << "DBHelp::CreateTable - db<" << kDbFileName << "> CreateTable call.";
    QSqlDatabase db = database();
    for (size_t i = 0; i < sizeof(kCreateStatements) / sizeof(kCreateStatements[0]); ++i) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(kCreateStatements[i]))) {
            qDebug() << kCreateFailures[i] << query.lastError().text();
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
            qDebug() << m.failure << query.lastError().text();
    }
    for (const char* statement : kIndexStatements) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(statement)))
            qDebug() << "DBHelp::updateDBStruct - create index failed." << query.lastError().text();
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
        qDebug() << "DBHelp::ifTableColExist" << " SQL: " << sql;
        qDebug() << "DBHelp::ifTableColExist" << " Err: " << query.lastError().text();
        return false;
    }
    const QString text = query.next() ? query.value(0).toString() : QString();
    if (text.isEmpty())
        return false;
    return text.toLower().contains(column.toLower());
}
