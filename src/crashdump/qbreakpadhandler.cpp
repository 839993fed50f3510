#include "qbreakpadhandler.h"

#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefolder.h"
#include "utils/utils.h"

#include "crashdump/qbreakpadhttpuploader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

#ifdef ZR_HAVE_CRASH_LIBRARY
#include <client/linux/handler/exception_handler.h>
#include <common/linux/linux_libc_support.h>

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char kDumpPattern[] = "*.dmp";

// The dumps in the held folder at folder, listed by its descriptor: a link
// at its name since lists nothing elsewhere, and only regular files count.
QStringList dumpsIn(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    for (const PrivateFolder::Entry& entry : PrivateFolder::entries(OwnFolders::find(folder))) {
        if (S_ISREG(entry.st.st_mode) && QBreakpadHandler::isDumpName(entry.name))
            names.append(entry.name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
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

// The held dump folder and the name the library writes into it by, for the
// look just before a dump is written: set before the handler is installed.
struct DumpFolder {
    int held = -1;
    char name[4096] = {};
};
DumpFolder g_dumpFolder;

// Runs inside the crashed process's signal handler, before the dump is
// written: only where the library's name still leads to the held folder (a
// name found by the folder's path, where the system names no descriptors,
// may have been taken since).
bool dumpFolderStillHeld(void*)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(g_dumpFolder.held, &held) == 0 && ::stat(g_dumpFolder.name, &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The library hands the descriptor of the file it wrote: its file name, and
// the folder by the name it was set by (context; the library knows it by its
// held descriptor), go to the callback above.
bool descriptorCallback(const google_breakpad::MinidumpDescriptor& descriptor, void* context, bool succeeded)
{
    const char* path = descriptor.path() ? descriptor.path() : "";
    const char* slash = my_strrchr(path, '/');
    const char* folder = context ? static_cast<const char*>(context) : descriptor.directory().c_str();
    return DumpCallback(folder, slash ? slash + 1 : path, context, succeeded);
}
#endif

} // namespace

struct QBreakpadHandlerPrivate {
#ifdef ZR_HAVE_CRASH_LIBRARY
    std::unique_ptr<google_breakpad::ExceptionHandler> handler;
#endif
    QString dumpPath;
    // dumpPath as the crash line names it, ready before a crash.
    QByteArray dumpPathNative;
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
    // A folder of the client's own, opened once and held: the dumps are
    // written, listed, posted and removed by its descriptor, so a link swapped
    // in at its name afterwards redirects none of them.
    if (!Utils::makePrivatePath(absolute) || OwnFolders::hold(absolute) < 0) {
        qCWarning(lcCrashDump, "Failed to set dump path which not exists: %s", qUtf8Printable(absolute));
        return;
    }
    d->dumpPath = absolute;
#ifdef ZR_HAVE_CRASH_LIBRARY
    // One handler at a time: a new folder replaces the handler of the old one.
    d->handler.reset();
    d->dumpPathNative = QFile::encodeName(absolute);
    // The library opens its dump by name: the held folder's, as the one door
    // to the client's folders gives it.
    const QString held = OwnFolders::openName(absolute);
    if (held.isEmpty()) {
        qCWarning(lcCrashDump, "QBreakpadHandler::setDumpPath - the dump folder cannot be named: %s",
                  qUtf8Printable(absolute));
        return;
    }
    const QByteArray name = QFile::encodeName(held);
    g_dumpFolder.held = OwnFolders::find(absolute);
    my_strlcpy(g_dumpFolder.name, name.constData(), sizeof g_dumpFolder.name);
    google_breakpad::MinidumpDescriptor descriptor(name.toStdString());
    d->handler = std::make_unique<google_breakpad::ExceptionHandler>(
        descriptor, dumpFolderStillHeld, descriptorCallback, const_cast<char*>(d->dumpPathNative.constData()), true,
        -1);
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
