#include "loghandler.h"

#include "ownfolders.h"
#include "privatefile.h"
#include "privatefolder.h"
#include "utils.h"
#include "utils/secretmask.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QFile LogHandler::m_log;
QString LogHandler::m_logname;
QReadWriteLock LogHandler::m_loglock(QReadWriteLock::NonRecursive);

namespace {
std::atomic<qint64> g_maxFileSize{LogHandler::kMaxFileSize};
int g_openErrno = 0;   // guarded by the log lock

// kept: the log files' names as earlier versions wrote them (the dot matches any character).
const QRegularExpression& logPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^zr_(.*)_log.txt$"));
    return pattern;
}

QString logFolder()
{
    return Utils::getAppDataPath() + QStringLiteral("logs");
}

std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}

const char* formatFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "\n\n%s Debug:(%.*s:%u, %s)- ";
    case QtInfoMsg: return "\n\n%s Info :(%.*s:%u, %s)- ";
    case QtWarningMsg: return "\n\n%s Warn :(%.*s:%u, %s)- ";
    case QtCriticalMsg: return "\n\n%s Crit :(%.*s:%u, %s)- ";
    case QtFatalMsg: return "\n\n%s Fatal:(%.*s:%u, %s)- ";
    }
    return nullptr;
}
} // namespace

QDateTime LogHandler::now()
{
    const auto& fn = clockFn();
    return fn ? fn() : QDateTime::currentDateTime();
}

void LogHandler::setMaxFileSize(qint64 bytes)
{
    g_maxFileSize = bytes;
}

void LogHandler::setClock(std::function<QDateTime()> clock)
{
    QWriteLocker lock(&m_loglock);
    clockFn() = std::move(clock);
}

void LogHandler::closeLog()
{
    QWriteLocker lock(&m_loglock);
    releaseLog();
    m_logname.clear();
}

QString LogHandler::currentLogName()
{
    QReadLocker lock(&m_loglock);
    return m_logname;
}

void LogHandler::releaseLog()
{
    if (m_log.isOpen()) {
        m_log.close();
        Utils::setFileInUse(m_logname, false);
    }
}

bool LogHandler::openLog()
{
    releaseLog();
    // Only through the log folder's held descriptor: never into a folder the
    // client did not make (another user's), nor one a link took the name of since.
    if (OwnFolders::find(QFileInfo(m_logname).path()) < 0) {
        g_openErrno = EPERM;
        return false;
    }
    // Owner-only from the first byte on. Only the client's own file is
    // appended to; anything else of that name (a link to a file elsewhere, a
    // FIFO, whose open would hold the start) gives way to a file made anew.
    int fd = PrivateFile::openOwn(m_logname, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0)
        fd = PrivateFile::create(m_logname, 0600);
    if (fd < 0) {
        g_openErrno = errno;
        return false;
    }
    if (!m_log.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        g_openErrno = EBADF;
        ::close(fd);
        return false;
    }
    // Cache clearing must not pull the file from under the writer.
    Utils::setFileInUse(m_logname, true);
    return true;
}

void LogHandler::logging()
{
    // Said once the file is open, so that the words reach it too.
    const QString folder = logFolder();
    PrivateFolder::Outcome made = PrivateFolder::Outcome::Refused;
    OwnFolders::hold(folder, &made);
    loggingRemove();
    QString name;
    {
        QWriteLocker lock(&m_loglock);
        releaseLog();
        m_logname = Utils::getLogname(now());
        name = m_logname;
    }
    qCDebug(lcUtils) << "ZandorilSdk::logging - logfile: " << name;
    {
        QWriteLocker lock(&m_loglock);
        if (!openLog()) {
            std::printf("%d, %s", g_openErrno, std::strerror(g_openErrno));
            std::fflush(stdout);
        }
    }
    qInstallMessageHandler(&LogHandler::messageOutput);
    Utils::reportFolder(folder, made);
}

bool LogHandler::isLogName(const QString& name)
{
    return logPattern().match(name).hasMatch();
}

void LogHandler::loggingRemove()
{
    // By descriptor, in the client's own folder only, and only its own log
    // files: anything else there is someone else's.
    const PrivateFolder::Descriptor fd(PrivateFolder::open(Utils::getAppDataPath(), logFolder()));
    const QDate today = QDate::currentDate();
    for (const PrivateFolder::Entry& entry : PrivateFolder::entries(fd.get())) {
        const auto match = logPattern().match(entry.name);
        if (!match.hasMatch())
            continue;
        const QDateTime started =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_hh_mm_ss"));
        if (started.isValid() && started.date().daysTo(today) >= 3)
            PrivateFolder::remove(fd.get(), entry);
    }
}

QByteArray LogHandler::formatRecord(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* format = formatFor(type);
    if (!format)
        return QByteArray();
    const QByteArray time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
    QByteArray file("unknow");
    if (context.file && *context.file)
        file = QFileInfo(QString::fromUtf8(context.file)).fileName().toUtf8();
    const char* function = context.function ? context.function : "";
    const int length = std::snprintf(nullptr, 0, format, time.constData(), file.size(), file.constData(),
                                     static_cast<unsigned>(context.line), function);
    if (length <= 0)
        return QByteArray();
    QByteArray record(length + 1, '\0');
    std::snprintf(record.data(), record.size(), format, time.constData(), file.size(), file.constData(),
                  static_cast<unsigned>(context.line), function);
    record.chop(1);
    // Every line, Qt's own included (a browser launch names the whole link):
    // no secret reaches the file or the terminal. The text is appended, not
    // formatted, so that a NUL in it cuts nothing; it is written as "\0".
    record += SecretMask::line(message).toUtf8().replace('\0', "\\0");
    record += '\n';
    return record;
}

void LogHandler::messageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray record = formatRecord(type, context, message);

    QWriteLocker lock(&m_loglock);
    if (!m_log.isOpen()) {
        if (m_logname.isEmpty() || !openLog()) {
            std::fwrite(record.constData(), 1, record.size(), stderr);
            return;
        }
    }
    if (m_log.size() >= g_maxFileSize.load()) {
        releaseLog();
        m_logname = Utils::getLogname(now());
        if (!openLog()) {
            std::printf("ZandorilSdk::messageOutput - %d, %s", g_openErrno, std::strerror(g_openErrno));
            std::fflush(stdout);
            return;
        }
    }
    std::fwrite(record.constData(), 1, record.size(), stderr);
    m_log.write(record);
    m_log.flush();
}
