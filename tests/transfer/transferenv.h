#pragma once

// The folders and database of one transfer test run: the application-data
// folder (so the shared temporary folder "tmp" is this run's), the queue
// database with its schema, a download folder, and a short retry delay.

#include "manager/qvtransfertask.h"
#include "storages/dbhelp.h"
#include "utils/utils.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

class TransferEnv {
public:
    // retryDelayMs: what the tasks wait between attempts in these tests.
    explicit TransferEnv(int retryDelayMs = 20)
    {
        qputenv("ZR_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toUtf8());
        QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
        QDir().mkpath(downloads());
        DBHelp::setDefaultFilePath(dbPath());
        m_schema.reset(new DBHelp(0, nullptr));
        QVTransferTask::setRetryDelayMs(retryDelayMs);
    }
    ~TransferEnv()
    {
        m_schema.reset();
        DBHelp::setDefaultFilePath(QString());
        QVTransferTask::setRetryDelayMs(0);
    }

    bool isValid() const { return m_dir.isValid() && m_schema && m_schema->isInitDB(); }
    QString root() const { return m_dir.path(); }
    QString dbPath() const { return m_dir.filePath(QStringLiteral("quorvella.db")); }
    QString downloads() const { return m_dir.filePath(QStringLiteral("Downloads")); }
    QString temp() const { return Utils::getAppTempPath(); }
    QStringList tempFiles() const { return QDir(temp()).entryList(QDir::Files); }

    static QByteArray pattern(int size, int seed = 0)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 31 + seed * 7 + i / 253) & 0xff);
        return data;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool writeFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DBHelp> m_schema;
};
