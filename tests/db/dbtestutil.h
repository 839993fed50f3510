#pragma once

// Direct access to a database file for fixtures and checks, on a connection of
// its own, so tests see what another start of the program would see.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

#include <csignal>
#include <sys/resource.h>

// A file size limit stands for a full disk: SQLite's writes past it fail.
// The limit holds for the whole process while the object lives.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit m_saved {};
    void (*m_signal)(int) = nullptr;
};

class RawDb {
public:
    explicit RawDb(const QString& path)
        : m_name(QStringLiteral("raw-%1").arg(++counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawDb()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Runs a statement (with optional positional values); false and a warning on failure.
    bool exec(const QString& sql, const QVariantList& values = QVariantList())
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            qWarning() << "RawDb:" << sql << q.lastError().text();
            return false;
        }
        return true;
    }

    // The first column (or the one at) of every row.
    QVariantList column(const QString& sql, const QVariantList& values = QVariantList(), int at = 0)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVariantList out;
        if (!q.exec()) {
            qWarning() << "RawDb:" << sql << q.lastError().text();
            return out;
        }
        while (q.next())
            out << q.value(at);
        return out;
    }

    QVariant value(const QString& sql, const QVariantList& values = QVariantList())
    {
        const QVariantList c = column(sql, values);
        return c.isEmpty() ? QVariant() : c.first();
    }

    int count(const QString& table)
    {
        return value(QStringLiteral("select count(1) from %1").arg(table)).toInt();
    }

    QStringList columns(const QString& table)
    {
        QStringList out;
        for (const QVariant& v : column(QStringLiteral("select name from pragma_table_info('%1')").arg(table)))
            out << v.toString();
        return out;
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    QString m_name;
};

// Finished records as the finished list keeps them, some 150 bytes each, all
// in the file itself (none left in its write-ahead log).
inline bool addFinishedRecords(RawDb& raw, int count)
{
    return raw.exec(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO qv_finish_file (fileName, accessId, deviceId, fileMd5, filePath, fileSize, isUp, "
                        "createTime) SELECT 'file_' || i || '.jpg', 'a', 'd', printf('%032d', i), "
                        "'/home/user/Downloads/photos of the summer/file_' || i || '.jpg', 1000 + i, 0, "
                        "1700000000000 + i FROM n")
                        .arg(count - 1))
        && raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
