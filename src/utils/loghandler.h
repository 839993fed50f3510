#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QReadWriteLock>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>

// The process-wide log: every Qt message becomes one record on standard error
// and in the current log file "logs/zr_<start time>_log.txt" under the
// application-data folder. A new file starts at every launch and when the
// current one reaches the size limit; at set-up the folder is cleaned of log
// files 3 or more days old (other names there stay). The folder is the
// client's own: a link there gives way to a fresh folder, and into another
// user's folder nothing is written. The application object's
// logging(), loggingRemove() and messageOutput() are these.
class LogHandler {
public:
    static constexpr qint64 kMaxFileSize = 104857600;   // 100 MiB

    // Cleans the folder, opens a fresh file and installs messageOutput.
    static void logging();
    static void loggingRemove();
    static void messageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Whether name is one the log gives its files.
    static bool isLogName(const QString& name);

    // The record text exactly as written (without locking or I/O): the message
    // with its secrets masked (SecretMask::line).
    static QByteArray formatRecord(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // The file records go to now ("" before the set-up). Clearing caches keeps it.
    static QString currentLogName();

    // Seams for tests: the rollover size and the clock that names new files.
    static void setMaxFileSize(qint64 bytes);
    static void setClock(std::function<QDateTime()> clock);
    // Closes the current file and forgets its name (tests switch folders with it).
    static void closeLog();

private:
    static QDateTime now();
    static bool openLog();      // caller holds the write lock
    static void releaseLog();   // caller holds the write lock

    static QFile m_log;
    static QString m_logname;
    static QReadWriteLock m_loglock;
};
