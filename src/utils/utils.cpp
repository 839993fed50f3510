/*
 * Gathers the client's general helpers: its folders and files on disk, identifiers, text
 * conversions, digests, QR codes, formatting and what a device's serial tells. Folder paths start
 * at dataDirName, are resolved through DataFolderName, and are made or narrowed by
 * ensurePrivateFolder before a caller writes there. Clearing and sizing work through a folder
 * descriptor and leave out files registered in the mutex-guarded in-use set. The log handler
 * enters through getLogname while holding its own lock, so that path has to stay free of logging.
 */
#include "utils.h"

#include "utils/datafoldername.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"

#include <netsdk/crypto.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInterface>

#include <qrencode.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crypto = sdk::cores::crypto;

namespace {

// The read size of both file digests, so memory use stays the same however large the file is.
constexpr qint64 kBlock = 4096;

// A folder of the client's own at path, opened once and held (OwnFolders);
// says what it found there unless quiet (the log handler asks under its lock).
bool ensurePrivateFolder(const QString& path, bool narrow, bool quiet = false)
{
    // Starts as Refused, so a hold that leaves the outcome unset counts as a failure.
    PrivateFolder::Outcome outcome = PrivateFolder::Outcome::Refused;
    OwnFolders::hold(path, &outcome, narrow);
    if (!quiet)
        Utils::reportFolder(path, outcome);
    // A replaced folder counts as success too: the path is usable, though what stood there before
    // is not in it.
    return outcome != PrivateFolder::Outcome::Refused;
}

// The application-data folder's name, without trailing "/".
QString dataDirName()
{
    // The environment variable wins over the platform's location; set but empty, it counts as not
    // set.
    QString base = qEnvironmentVariable("ZR_DATA_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A relative value is taken from the working directory: "data/" started in /srv gives
    // "/srv/data". Callers add their own "/", so none may be left at the end.
    return QDir::cleanPath(QDir(base).absolutePath());
}

// The application-data folder without trailing "/": its name, or the folder
// a link of the user's there leads to. Only logs when asked to: the log
// handler reaches this path while it holds its lock.
QString dataDir(bool logCreate)
{
    // Resolved anew on each call, so a link that changes while the client runs is seen at the next
    // call.
    const DataFolderName::Resolved resolved = DataFolderName::resolve(dataDirName());
    const QString abs = resolved.path;
    // A link at the name that is not followed stays as the user made it:
    // nothing is made or held there.
    if (resolved.refusal != Utils::DataFolderRefusal::None)
        return abs;
    // The early return leaves narrowed untouched, so on a first run the next call finds the folder
    // and still passes once through the narrowing below.
    if (!QFileInfo::exists(abs)) {
        if (logCreate)
            qCDebug(lcUtils) << "Utils::getAppDataPath - create: " << abs;
        ensurePrivateFolder(abs, false, !logCreate);
        return abs;
    }
    // The folder of an older version is narrowed once: it holds the settings,
    // the database and the logs. A folder the user linked keeps the rights
    // the user gave it (no one else may write it).
    static QMutex narrowedMutex;
    // Keeps the last path handled and not a mere flag: when the name later resolves to another
    // folder, that one gets its turn as well.
    static QString narrowed;
    QMutexLocker lock(&narrowedMutex);
    if (narrowed != abs) {
        ensurePrivateFolder(abs, !resolved.linked, !logCreate);
        // Set whatever the outcome was, so a refused folder is not tried and reported again at
        // each call.
        narrowed = abs;
    }
    return abs;
}

// Absolute paths of files that clearFiles must not remove and filesSize must not count. Threads
// share the set, so it is touched only with the mutex held.
QMutex g_inUseMutex;
QSet<QString> g_inUse;

// Brings the paths to the form clearFiles and filesSize build for their entries; a relative path
// left in the set would match nothing, and its file would lose its protection.
QSet<QString> absolutePaths(const QSet<QString>& paths)
{
    QSet<QString> out;
    for (const QString& p : paths)
        out.insert(QFileInfo(p).absoluteFilePath());
    return out;
}

} // namespace

// ---- Application folders ----------------------------------------------------

QString Utils::getAppDataPath()
{
    // The trailing "/" is part of the result: appTempPlace and getAppLogPath append their names
    // straight to it.
    return dataDir(true) + QLatin1Char('/');
}

QString Utils::dataFolderAsResolved()
{
    // Only looks: unlike getAppDataPath it neither makes nor narrows the folder. An empty result
    // means the name is a link that is not followed.
    const DataFolderName::Resolved resolved = DataFolderName::resolve(dataDirName());
    return resolved.refusal == DataFolderRefusal::None ? resolved.path : QString();
}

// Takes the data folder and tells the caller why when it cannot. It calls PrivateFolder::make
// itself instead of going through dataDir, because dataDir drops the outcome and returns a path in
// either case.
Utils::DataFolderCheck Utils::claimDataFolder()
{
    DataFolderCheck check;
    const QString name = dataDirName();
    const DataFolderName::Resolved resolved = DataFolderName::resolve(name);
    check.path = resolved.path;
    if (resolved.refusal != DataFolderRefusal::None) {
        check.refusal = resolved.refusal;
        check.cause = resolved.cause;
        // Another user's folder is named as the one that is theirs.
        check.path = resolved.refusal == DataFolderRefusal::OtherOwner && !resolved.cause.isEmpty() ? resolved.cause
                                                                                                   : name;
        qCWarning(lcUtils) << "Utils - the data folder's name is a link that is not followed (kept as it is):"
                           << name << "reason" << int(resolved.refusal) << resolved.cause;
        // Returns before anything is made, so a link that is not followed stays untouched.
        return check;
    }
    if (resolved.linked)
        qCInfo(lcUtils) << "Utils - the data folder's name is the user's link, followed to:" << name
                        << resolved.path;
    // The second argument asks for narrowing; a folder reached through the user's link keeps its
    // rights, as in dataDir.
    const PrivateFolder::Outcome outcome = PrivateFolder::make(check.path, !resolved.linked);
    reportFolder(check.path, outcome);
    if (outcome != PrivateFolder::Outcome::Refused)
        return check;
    // Told apart by a look at the name itself, never at what a link there names.
    struct stat st {};
    // Nothing at the name means that making it failed. A plain file gives NotAFolder, and so does
    // a link, since lstat describes the link itself. A folder of this user that was refused all
    // the same ends as CannotMake.
    if (::lstat(QFile::encodeName(check.path).constData(), &st) != 0)
        check.refusal = DataFolderRefusal::CannotMake;
    else if (!S_ISDIR(st.st_mode))
        check.refusal = DataFolderRefusal::NotAFolder;
    else if (st.st_uid != ::geteuid())
        check.refusal = DataFolderRefusal::OtherOwner;
    else
        check.refusal = DataFolderRefusal::CannotMake;
    return check;
}

// An empty string means the folder was refused. Callers have to test for it, since a file name
// appended to it would land in the root folder.
QString Utils::getAppCachedPath()
{
    const QString path = appCachePlace();
    return ensurePrivateFolder(path, false) ? path : QString();
}

// Names the cache folder without making it, for callers that only compare or look; the data folder
// above it may still be created by dataDir.
QString Utils::appCachePlace()
{
    return dataDir(true) + QStringLiteral("/cache");
}

QString Utils::getAppTempPath()
{
    const QString path = appTempPlace();
    return ensurePrivateFolder(path, false) ? path : QString();
}

QString Utils::appTempPlace()
{
    return getAppDataPath() + QStringLiteral("tmp");
}

bool Utils::makePrivatePath(const QString& path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString data = dataDir(true);
    // Under the data folder each folder on the way is the client's own, as
    // it made it; elsewhere the missing ones are made owner-only.
    QStringList missing;
    // Walks up from the target. With data folder /d, the target /d/a/b collects /d/a/b and /d/a,
    // existing or not, and stops at /d. Outside the data folder the walk ends at the first folder
    // that exists, which is left as it is.
    QString at = target;
    while (at != data && !at.isEmpty() && (at.startsWith(data + QLatin1Char('/')) || !QFileInfo::exists(at))) {
        // Prepending puts parents before children, the order in which the loop below has to make
        // them.
        missing.prepend(at);
        // The root is its own parent; without this test the walk could stay there for ever.
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    for (const QString& folder : qAsConst(missing)) {
        // Stops at the first refusal, since nothing may be made beneath a folder that is not the
        // client's own. Folders made before it stay.
        if (!ensurePrivateFolder(folder, false))
            return false;
    }
    // Needed for a target outside the data folder that already exists: nothing was collected for
    // it, and it may be a file.
    return QFileInfo(target).isDir();
}

QString Utils::getAppLogPath()
{
    // Only names the folder; getLogname is what makes it.
    return getAppDataPath() + QStringLiteral("logs/");
}

QString Utils::getLogname()
{
    return getLogname(QDateTime::currentDateTime());
}

QString Utils::getLogname(const QDateTime& when)
{
    // No logging here: the log handler calls this on rollover under its lock.
    const QString folder = dataDir(false) + QStringLiteral("/logs/");
    // The quiet flag, like the false given to dataDir, keeps a refusal out of the log: a message
    // from here would re-enter the handler that is waiting for this name.
    ensurePrivateFolder(dataDir(false) + QStringLiteral("/logs"), false, true);
    // The fields run from year to second, so names sort by time. Two calls within the same second
    // give the same name.
    return folder + QStringLiteral("zr_") + when.toString(QStringLiteral("yyyy-MM-dd_hh_mm_ss"))
        + QStringLiteral("_log.txt");
}

// Speaks up for just two outcomes; the others are the ordinary course and stay silent.
void Utils::reportFolder(const QString& path, PrivateFolder::Outcome outcome)
{
    if (outcome == PrivateFolder::Outcome::Replaced)
        qCWarning(lcUtils) << "Utils - the folder was not the client's own (a link or a FIFO had its name); "
                              "a fresh folder replaces it, nothing it named was touched:"
                           << path;
    else if (outcome == PrivateFolder::Outcome::Refused)
        qCWarning(lcUtils) << "Utils - the folder is not the client's own (another user's, or a file) and "
                              "cannot be made: nothing is written or removed there:"
                           << path;
}

QString Utils::getDownloadPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absolutePath();
}

// ---- Files ------------------------------------------------------------------

int Utils::clearFiles(const QString& dir, const OwnName& own, const QSet<QString>& keep)
{
    // Removes the entries whose name own accepts, except those in keep or in use. The result
    // counts the accepted names and not the removals: of five own files with one kept and one in
    // use, three are removed and 5 is returned.
    const QSet<QString> kept = absolutePaths(keep);
    const QString folder = QFileInfo(dir).absoluteFilePath();
    // Listing and removal share this one descriptor, so they act on the same folder even if its
    // name is given to another one meanwhile.
    const PrivateFolder::Descriptor fd(PrivateFolder::open(dataDir(false), folder));
    int listed = 0;
    for (const PrivateFolder::Entry& entry : PrivateFolder::entries(fd.get())) {
        if (!own(entry.name))
            continue;
        ++listed;
        const QString path = folder + QLatin1Char('/') + entry.name;
        // The in-use set is asked anew for each entry, so a file registered during the loop is
        // spared if its turn has not come yet.
        if (!kept.contains(path) && !isFileInUse(path))
            PrivateFolder::remove(fd.get(), entry);
    }
    return listed;
}

bool Utils::removeOwnFile(const QString& path, const OwnName& own)
{
    return PrivateFolder::removeOwn(dataDir(false), QFileInfo(path).absoluteFilePath(), own);
}

// Removes several files of one folder in a single call. The folder is taken from the first path,
// and the others are checked against it before anything is removed: /d/a/1 with /d/b/2 returns
// false and both files stay.
bool Utils::removeOwnFiles(const QStringList& paths, const OwnName& own)
{
    // Nothing to remove is a success; this also guards the first() below, which needs a non-empty
    // list.
    if (paths.isEmpty())
        return true;
    const QString folder = QFileInfo(paths.first()).absolutePath();
    QStringList names;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // Names of one folder only: a path elsewhere is not removed from this one.
        if (file.absolutePath() != folder)
            return false;
        names.append(file.fileName());
    }
    // A held folder needs no look at the data folder.
    const bool held = OwnFolders::find(QDir::cleanPath(folder)) >= 0;
    return PrivateFolder::removeOwn(held ? QString() : dataDir(false), folder, names, own);
}

bool Utils::renameOwnFile(const QString& from, const QString& to, const OwnName& own)
{
    return PrivateFolder::renameOwn(dataDir(false), QFileInfo(from).absoluteFilePath(),
                                    QFileInfo(to).absoluteFilePath(), own);
}

// Adds up what clearFiles would free with the same arguments. Keep its name, keep and in-use tests
// in step with that method, or the size shown will not match the space gained.
qint64 Utils::filesSize(const QString& dir, const OwnName& own, const QSet<QString>& keep)
{
    const QSet<QString> kept = absolutePaths(keep);
    const QString folder = QFileInfo(dir).absoluteFilePath();
    const PrivateFolder::Descriptor fd(PrivateFolder::open(dataDir(false), folder));
    qint64 total = 0;
    for (const PrivateFolder::Entry& entry : PrivateFolder::entries(fd.get())) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        // Only regular files count; a link or a folder with an accepted name adds nothing, because
        // its st_size is not file content.
        if (S_ISREG(entry.st.st_mode) && own(entry.name) && !kept.contains(path) && !isFileInUse(path))
            total += qint64(entry.st.st_size);
    }
    return total;
}

// The set does not count its users: a file marked twice is free again after one unmark, so two
// users of one file have to agree on who clears the mark.
void Utils::setFileInUse(const QString& path, bool inUse)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&g_inUseMutex);
    if (inUse)
        g_inUse.insert(abs);
    else
        g_inUse.remove(abs);
}

bool Utils::isFileInUse(const QString& path)
{
    // The path is made absolute before the lock is taken, so the mutex covers the lookup alone.
    // The answer holds for that moment only.
    const QString abs = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&g_inUseMutex);
    return g_inUse.contains(abs);
}

bool Utils::deleteFile(const QString& path)
{
    // A file that is already gone is the result the caller wanted, so it is a success.
    if (!QFile::exists(path))
        return true;
    return QFile::remove(path);
}

qint64 Utils::lnkSize(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives 0, just as an empty one does; callers cannot tell the two
    // apart.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = file.size();
    file.close();
    return size;
}

bool Utils::checkPathPermission(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    // A unique name, removed by the destructor: an existing file is never touched.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("pkfile_XXXXXX")));
    // Creating a file is the real test: permission bits alone would not tell of a read-only mount
    // or a full disk.
    return probe.open();
}

// Makes sure an owner-only file of the client's own stands at path. An own file is kept with its
// content, a foreign entry gives way to a fresh empty file, and made tells the caller whether the
// file is new.
bool Utils::ensurePrivateFile(const QString& path, bool* made)
{
    // Cleared first, so each early return below leaves it false.
    if (made)
        *made = false;
    const QFileInfo fi(path);
    if (!ensurePrivateFolder(fi.absolutePath(), false))
        return false;
    // Through the folder's held descriptor, looked at without opening it
    // (never waiting on a FIFO, never following a link).
    const int dir = OwnFolders::find(QDir::cleanPath(fi.absolutePath()));
    // The name alone is used from here on, relative to the folder's descriptor, so the steps below
    // stay in the same folder even if the path is changed.
    const QByteArray name = QFile::encodeName(fi.fileName());
    if (dir < 0)
        return false;
    struct stat st {};
    const PrivateFolder::Descriptor look(PrivateFile::lookAt(dir, name, st));
    // An own file with mode 0600 is taken as it is; one with 0644 is narrowed to 0600 first, and a
    // failure to do so is a failure of the whole call.
    if (look.isOpen() && PrivateFile::isOwn(st))
        return (st.st_mode & 0777) == 0600 || PrivateFile::narrow(dir, name, look.get(), 0600);
    if (look.isOpen()) {
        // As the database's own file: what holds someone's bytes (a folder,
        // another user's file) is set aside, anything else goes as a name.
        QByteArray aside;
        if (!PrivateFile::setAside(dir, name, st, &aside)) {
            qCWarning(lcUtils) << "Utils::ensurePrivateFile - not the client's own file, and it could not be set "
                                  "aside; nothing is written there:"
                               << fi.absoluteFilePath();
            return false;
        }
        qCWarning(lcUtils) << "Utils::ensurePrivateFile - not the client's own file (a link, a FIFO, a folder, a "
                              "second name or another user's file); a fresh one replaces it, nothing it named was "
                              "touched"
                           << (aside.isEmpty() ? QString() : QStringLiteral("(set aside as %1)").arg(QFile::decodeName(aside)))
                           << fi.absoluteFilePath();
    } else if (errno != ENOENT) {
        // Only a missing name may go on to the creation; after any other error something may still
        // stand there.
        return false;
    }
    // O_EXCL makes this fail if something took the name since the look, rather than open it. The
    // mode is given at creation, so the file is never readable by others, not even briefly.
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    if (made)
        *made = true;
    return true;
}

// ---- Identifiers ------------------------------------------------------------

QString Utils::getMachineName()
{
    return QHostInfo::localHostName();
}

QString Utils::getMacAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nif : interfaces) {
        const auto flags = nif.flags();
        // The first interface that is up, running and not loopback wins, in the order the system
        // lists them, so the answer can change with the network setup. Without one the result is
        // empty.
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack))
            return nif.hardwareAddress();
    }
    return QString();
}

// The same hardware address gives the same 32 hex digits on each run, but the value follows
// whichever interface getMacAddress picks.
QString Utils::getMacUUID()
{
    const QString mac = getMacAddress();
    const QString uuid = QString::fromLatin1(
        QCryptographicHash::hash(mac.toLocal8Bit(), QCryptographicHash::Md5).toHex());
    // The digest is left out of the log: it could serve as a device key.
    qCDebug(lcUtils) << "Utils::getMacUUID - mac" << mac;
    qCDebug(lcUtils) << "Utils::getMacUUID - machine name" << getMachineName();
    return uuid;
}

QString Utils::getUUID()
{
    // Random on each call, as 32 hex digits without dashes or braces; geneDeviceUUID gives the
    // braced form with dashes, so the two are not interchangeable as text.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString Utils::geneDeviceUUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

QString Utils::extlinkShareId(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || !u.hasQuery())
        return QString();
    // A link without this key gives an empty string. The key is matched with its exact case, and
    // percent escapes in the value are decoded.
    return QUrlQuery(u).queryItemValue(QStringLiteral("shareId"), QUrl::FullyDecoded);
}

// ---- Text conversions -------------------------------------------------------

std::string Utils::fromUnicode(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::string Utils::QStrToStr(const QString& text)
{
    // Uses the system's local encoding, where fromUnicode gives UTF-8. Characters that encoding
    // lacks are lost, so text that must come back intact belongs in fromUnicode.
    return text.toLocal8Bit().toStdString();
}

QString Utils::StrToQStr(const std::string& text)
{
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

QByteArray Utils::urlEncode(const QString& text)
{
    // Escapes everything but letters, digits and "-._~", so "a/b" becomes "a%2Fb". That suits a
    // single part of a URL, not a whole one.
    return QUrl::toPercentEncoding(text);
}

// ---- System -----------------------------------------------------------------

QThreadPool* Utils::gThreadPool()
{
    // Made once, at the first call, and never deleted: a pool's destructor waits for its running
    // tasks, which would hold up the exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        // Twice the ideal count, for example 16 threads on 8 cores.
        p->setMaxThreadCount(2 * QThread::idealThreadCount());
        return p;
    }();
    return pool;
}

QString Utils::clipboardText()
{
    // The clipboard exists only under a GUI application. With a plain core application, or none
    // yet, the cast gives null and the result is an empty text.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void Utils::setClipboard(const QString& text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

bool Utils::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// ---- Digests, encryption, QR codes --------------------------------------------

QString Utils::stringMd5(const QString& text)
{
    // Empty text gives an empty string and not the digest of no bytes; md5 below makes no such
    // exception.
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString Utils::md5(const QString& text)
{
    std::string out;
    crypto::md5(fromUnicode(text), out);
    return QString::fromStdString(out);
}

QString Utils::getSha1(QString& text)
{
    // Differs from stringMd5 in two ways that matter when values are compared: it hashes the local
    // encoding instead of UTF-8, and its hex digits are upper case.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Sha1).toHex().toUpper());
}

QString Utils::fileMd5(const QString& path)
{
    const int fd = PrivateFile::openRead(path);
    struct stat st {};
    // The size comes from the open descriptor and so belongs to the very file that is read, even
    // if the path is replaced meanwhile.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        qCDebug(lcUtils) << "Utils::fileMd5 - file open error." << path;
        if (fd >= 0)
            ::close(fd);
        return QString();
    }
    const QString digest = fileMd5(fd, qint64(st.st_size));
    ::close(fd);
    return digest;
}

// Digests the first size bytes; the descriptor stays the caller's to close. Bytes appended after
// the size was taken are left out.
QString Utils::fileMd5(int fd, qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray block(int(kBlock), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        // pread takes its own offset, so the descriptor's position is neither used nor moved. A
        // file of 10000 bytes is read as 4096, 4096 and 1808.
        const ssize_t got = ::pread(fd, block.data(), size_t(qMin(kBlock, size - done)), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return QString();   // the file shrank or cannot be read further
        hash.addData(block.constData(), int(got));
        done += got;
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Continues a digest over a growing file. drift carries the hex-coded digest state and offset the
// bytes it covers: after 10000 bytes, a file grown to 15000 has only the last 5000 read. The two
// belong together and must be stored as a pair, and the bytes before offset must not have changed.
QString Utils::fileMd5(const QString& path, QString& drift, qint64& offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcUtils) << "Utils::fileMd5 - file open error." << path;
        // drift and offset are left as they were, so the caller can try again from the same point.
        return QString();
    }
    const qint64 size = file.size();
    std::string state;
    crypto::hex_decode(drift.toStdString(), state);
    qint64 pos = offset;
    if (pos < 0 || pos > size) {
        // The saved state cannot belong to this file any more: start over.
        state.clear();
        pos = 0;
    }
    crypto::filemd5 digest(state);
    QByteArray buffer;
    while (pos < size) {
        if (!file.seek(pos))
            break;
        buffer = file.read(qMin(kBlock, size - pos));
        if (buffer.isEmpty())
            break;   // the file shrank: end with what was read
        digest.update(buffer.constData(), static_cast<size_t>(buffer.size()));
        pos += buffer.size();
    }
    std::string newState;
    // The state is taken before final() so that it stands for the bytes up to pos and nothing
    // more, ready for the next call to go on from.
    digest.dirty(newState);
    std::string hexState;
    crypto::hex_encode(newState, hexState);
    drift = QString::fromStdString(hexState);
    offset = pos;
    unsigned char out[16];
    digest.final(out);
    const QString md5 = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), 16).toHex());
    qCDebug(lcUtils) << "Utils::fileMd5 - " << path << ", drift " << drift << ", md5 " << md5;
    return md5;
}

bool Utils::aesEncrypt(const QString& key, const QString& text, QString& out)
{
    std::string result;
    const bool ok = crypto::aes_cbc_encrypt(fromUnicode(key), fromUnicode(text), result);
    // out is overwritten even on failure, so the return value has to be checked before it is used;
    // aesDecrypt does the same.
    out = QString::fromStdString(result);
    return ok;
}

bool Utils::aesDecrypt(const QString& key, const QString& text, QString& out)
{
    std::string result;
    const bool ok = crypto::aes_cbc_decrypt(fromUnicode(key), fromUnicode(text), result);
    out = QString::fromStdString(result);
    return ok;
}

bool Utils::qrEncode(const QString& text, QImage& image, int scale)
{
    if (text.isEmpty())
        return false;
    const QByteArray bytes = text.toUtf8();
    // Version 2, 25 modules a side, is the smallest symbol used; the library moves to a larger one
    // when the text needs it. The final 1 keeps upper and lower case apart.
    QRcode* code = QRcode_encodeString(bytes.constData(), 2, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return false;
    const int n = code->width < 1 ? 1 : code->width;
    // At 25 modules a scale of 4 gives 100 pixels a side. A scale of zero or less gives an empty
    // image, and the call still succeeds.
    const int size = qMax(0, scale) * n;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    if (size > 0) {
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (int i = 0; i < code->width; ++i) {
            for (int j = 0; j < code->width; ++j) {
                // The lowest bit of a module's byte says whether it is dark. The data runs row by
                // row, so i gives the y position and j the x position.
                if (code->data[i * code->width + j] & 0x01)
                    painter.drawRect(j * scale, i * scale, scale, scale);
            }
        }
        painter.end();
    }
    // Assigned only here, so the caller's image is unchanged when false is returned. The symbol
    // fills it to the edge, without a quiet margin.
    image = img;
    QRcode_free(code);
    return true;
}

// ---- Formatting ---------------------------------------------------------------

QString Utils::fileSizeFormat(qint64 size)
{
    if (size <= 0)
        return QStringLiteral("0 B");
    float s = static_cast<float>(size);
    if (s < 1024.0f)
        return QString::number(static_cast<double>(s), 'g', 6) + QStringLiteral(" B");
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    QString unit = QStringLiteral("bytes");
    // Each turn divides by 1024 and moves one unit on: 1536 gives "1.50 KB". The largest qint64
    // ends at EB, so the table does not run out.
    for (const char* u : units) {
        if (s < 1024.0f)
            break;
        unit = QString::fromLatin1(u);
        s /= 1024.0f;
    }
    return QString::number(static_cast<double>(s), 'f', 2) + QLatin1Char(' ') + unit;
}

QString Utils::dateTimeFormat(qint64 ms, QString format)
{
    // Shown in the local time zone, so the same ms can read differently on two machines.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(format);
}

qint64 Utils::nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString Utils::nowMsFormat(const char* format)
{
    return QDateTime::currentDateTime().toString(QString::fromLatin1(format));
}

Common::MediaType Utils::getMediaType(const QString& suffix)
{
    // The suffix is lowered before the lookup, so "JPG" and "jpg" are treated alike.
    const auto it = Common::gMediaTypeExts.constFind(suffix.toLower());
    if (it != Common::gMediaTypeExts.constEnd())
        return it.value();
    // No suffix at all is Unknown; a suffix the table does not have is Other.
    return suffix.isEmpty() ? Common::MT_Unknown : Common::MT_Other;
}

// The names are also parts of image file names in getThumbUrlDefault, so changing one needs an
// image of the new name. Types without a case here, such as MT_Other, share "unknown".
QString Utils::getMediaTypeName(int type)
{
    switch (type) {
    case Common::MT_Hardisk: return QStringLiteral("disk");
    case Common::MT_USB: return QStringLiteral("usb");
    case Common::MT_SDCard: return QStringLiteral("sdcard");
    case Common::MT_SMB: return QStringLiteral("samba");
    case Common::MT_Folder: return QStringLiteral("folder");
    case Common::MT_Image: return QStringLiteral("image");
    case Common::MT_Video: return QStringLiteral("video");
    case Common::MT_Music: return QStringLiteral("music");
    case Common::MT_Doc: return QStringLiteral("doc");
    case Common::MT_Excel: return QStringLiteral("excel");
    case Common::MT_PPT: return QStringLiteral("ppt");
    case Common::MT_PDF: return QStringLiteral("pdf");
    case Common::MT_TXT: return QStringLiteral("txt");
    case Common::MT_Book: return QStringLiteral("book");
    case Common::MT_ZIP: return QStringLiteral("zip");
    case Common::MT_APK: return QStringLiteral("apk");
    case Common::MT_IPA: return QStringLiteral("apple");
    case Common::MT_EXE: return QStringLiteral("win");
    case Common::MT_Code: return QStringLiteral("code");
    case Common::MT_Tort: return QStringLiteral("bt");
    case Common::MT_Ofd: return QStringLiteral("ofd");
    default: return QStringLiteral("unknown");
    }
}

QUrl Utils::getThumbUrlDefault(Common::MediaType type)
{
    return QUrl(QStringLiteral("qrc:/compoments/base/Image/fileType/type_") + getMediaTypeName(type)
                + QStringLiteral("@2x.png"));
}

namespace {
std::string decodeClassName(const std::string& stored)
{
    if (stored.empty())
        return std::string();
    std::string out;
    // The stored text carries one extra character at its end, which is cut off before the base64
    // decoding.
    crypto::base64_decode(stored.substr(0, stored.size() - 1), out);
    return out;
}
} // namespace

std::string Utils::getFileTypeClassName(Common::FileType type)
{
    // A type missing from the table falls back to ".", of which nothing is left once the last
    // character is cut; getDocTypeClassName relies on the same.
    return decodeClassName(Common::gFileTypeClassName.value(type, "."));
}

std::string Utils::getDocTypeClassName(Common::DocType type)
{
    return decodeClassName(Common::gDocTypeClassName.value(type, "."));
}

bool Utils::isMobileNumber(QString& text)
{
    // The length test also stops a number followed by a line break, which "$" alone would let
    // through. The second digit has to be 3 to 9.
    if (text.size() != 11)
        return false;
    static const QRegularExpression re(QStringLiteral("^(1[3-9])\\d{9}$"));
    return re.match(text).hasMatch();
}

bool Utils::isValidateEmail(QString& text)
{
    if (text.isEmpty())
        return false;
    static const QRegularExpression re(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
    return re.match(text).hasMatch();
}

// ---- Device model -------------------------------------------------------------

int Utils::getDeviceType(const QString& serial)
{
    if (serial.startsWith(QLatin1String("JX1")))
        return 1;
    if (serial.startsWith(QLatin1String("JX2")))
        return 2;
    if (serial.startsWith(QLatin1String("JX3")))
        return 3;
    // 0 stands for any other serial, those starting with "JXP" included; isDeviceJXP tells these
    // apart.
    return 0;
}

bool Utils::isDeviceJXP(const QString& serial)
{
    return serial.startsWith(QLatin1String("JXP"));
}

QString Utils::getDeviceIcon(const QString& serial)
{
    QString name;
    switch (getDeviceType(serial)) {
    case 1: name = QStringLiteral("device_one"); break;
    case 2: name = QStringLiteral("device_two"); break;
    case 3: name = QStringLiteral("device_three"); break;
    default: name = QStringLiteral("device_big"); break;
    }
    return QStringLiteral("qrc:/compoments/base/Image/device/%1@2x.png").arg(name);
}

QString Utils::getDeviceColor(QString& serial)
{
    const int model = getDeviceType(serial);
    // A serial shorter than four characters gives a null character, which equals none of the
    // letters below, so the colour stays black.
    const QChar fourth = serial.size() > 3 ? serial.at(3) : QChar();
    // The macro only marks the keys for the translation tools; the lookup happens once at the end,
    // in the language set at that time.
    const char* key = QT_TRANSLATE_NOOP("QObject", "Device_black");
    // The letter counts per model: "JX2G" is gold, while "JX1G" stays black because model 1 knows
    // only C and P. Model 3 and unknown serials are black whatever the letter.
    if (model == 2) {
        if (fourth == QLatin1Char('S'))
            key = QT_TRANSLATE_NOOP("QObject", "Device_gray");
        else if (fourth == QLatin1Char('G'))
            key = QT_TRANSLATE_NOOP("QObject", "Device_gold");
        else if (fourth == QLatin1Char('B'))
            key = QT_TRANSLATE_NOOP("QObject", "Device_blue");
    } else if (model == 1) {
        if (fourth == QLatin1Char('C'))
            key = QT_TRANSLATE_NOOP("QObject", "Device_mint_blue");
        else if (fourth == QLatin1Char('P'))
            key = QT_TRANSLATE_NOOP("QObject", "Device_pink");
    }
    return QCoreApplication::translate("QObject", key);
}
