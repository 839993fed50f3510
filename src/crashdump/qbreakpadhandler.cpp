#include "qbreakpadhandler.h"

#include "utils/logcategories.h"

#include "crashdump/qbreakpadhttpuploader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#ifdef ZR_HAVE_CRASH_LIBRARY
#include <client/linux/handler/exception_handler.h>
#include <common/linux/linux_libc_support.h>

#include <unistd.h>
#endif

namespace {

const char kDumpPattern[] = "*.dmp";

QStringList dumpsIn(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QStringList{QString::fromLatin1(kDumpPattern)}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}

#ifdef ZR_HAVE_CRASH_LIBRARY
// Runs inside the crashed process's signal handler, after the dump was written:
// it may not allocate, lock or call into Qt (the crash may have happened inside
// any of them), so the line goes to standard error from a stack buffer.
bool DumpCallback(const char* dumpDir, const char* minidumpId, void* /*context*/, bool succeeded)
{
    char line[1024];
    line[0] = '\0';
    my_strlcat(line, succeeded ? "Succeed to write minidump" : "Failed to write minidump", sizeof line);
    my_strlcat(line, ", dump path: ", sizeof line);
    my_strlcat(line, dumpDir ? dumpDir : "", sizeof line);
    my_strlcat(line, "/", sizeof line);
    my_strlcat(line, minidumpId ? minidumpId : "", sizeof line);
    my_strlcat(line, "\n", sizeof line);
    const ssize_t ignored = ::write(STDERR_FILENO, line, my_strlen(line));
    (void)ignored;
    return succeeded;
}

// The library hands the descriptor of the file it wrote: its folder and its
// file name go to the callback above.
bool descriptorCallback(const google_breakpad::MinidumpDescriptor& descriptor, void* context, bool succeeded)
{
    const char* path = descriptor.path() ? descriptor.path() : "";
    const char* slash = my_strrchr(path, '/');
    return DumpCallback(descriptor.directory().c_str(), slash ? slash + 1 : path, context, succeeded);
}
#endif

} // namespace

struct QBreakpadHandlerPrivate {
#ifdef ZR_HAVE_CRASH_LIBRARY
    std::unique_ptr<google_breakpad::ExceptionHandler> handler;
#endif
    QString dumpPath;
    QUrl uploadUrl;
};

QBreakpadHandler::QBreakpadHandler()
    : QObject(nullptr)
    , d(new QBreakpadHandlerPrivate)
{
}

QBreakpadHandler::~QBreakpadHandler() = default;

QString QBreakpadHandler::version()
{
    return QStringLiteral("%1.%2.%3").arg(0).arg(4).arg(0);
}

bool QBreakpadHandler::isDumpName(const QString& name)
{
    return QDir::match(QString::fromLatin1(kDumpPattern), name);
}

bool QBreakpadHandler::crashLibraryAvailable()
{
#ifdef ZR_HAVE_CRASH_LIBRARY
    return true;
#else
    return false;
#endif
}

void QBreakpadHandler::setDumpPath(const QString& path)
{
    QString absolute = path;
    if (QDir::isRelativePath(path))
        absolute = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + path);
    QDir().mkpath(absolute);
    if (!QFileInfo(absolute).isDir()) {
        qCWarning(lcCrashDump, "Failed to set dump path which not exists: %s", qUtf8Printable(absolute));
        return;
    }
    d->dumpPath = absolute;
#ifdef ZR_HAVE_CRASH_LIBRARY
    // One handler at a time: a new folder replaces the handler of the old one.
    d->handler.reset();
    google_breakpad::MinidumpDescriptor descriptor(QFile::encodeName(absolute).toStdString());
    d->handler = std::make_unique<google_breakpad::ExceptionHandler>(descriptor, nullptr, descriptorCallback,
                                                                    nullptr, true, -1);
#else
    qCWarning(lcCrashDump, "QBreakpadHandler::setDumpPath - this build has no crash library; no crash handler for %s",
             qUtf8Printable(absolute));
#endif
}

QString QBreakpadHandler::dumpPath() const
{
    return d->dumpPath;
}

bool QBreakpadHandler::isInstalled() const
{
#ifdef ZR_HAVE_CRASH_LIBRARY
    return d->handler != nullptr;
#else
    return false;
#endif
}

QString QBreakpadHandler::uploadUrl() const
{
    return d->uploadUrl.toString();
}

void QBreakpadHandler::setUploadUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return;
    d->uploadUrl = url;
}

QStringList QBreakpadHandler::dumpFileList() const
{
    return dumpsIn(d->dumpPath);
}

void QBreakpadHandler::sendDumps()
{
    if (d->dumpPath.isEmpty())
        return;
    if (d->uploadUrl.isEmpty()) {
        qCDebug(lcCrashDump) << "QBreakpadHandler::sendDumps - no upload address, nothing sent.";
        return;
    }
    for (const QString& name : dumpsIn(d->dumpPath)) {
        qCDebug(lcCrashDump) << "Sending " << name;
        auto* uploader = new QBreakpadHttpUploader(d->uploadUrl, nullptr);
        // Each uploader sends one dump and goes when it is done.
        connect(uploader, &QBreakpadHttpUploader::finished, uploader, &QObject::deleteLater);
        if (!uploader->uploadDump(d->dumpPath + QLatin1Char('/') + name))
            uploader->deleteLater();
    }
}
