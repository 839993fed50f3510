#include "downloadfile.h"

#include "utils/localname.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/utils.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QtEndian>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace {
// More numbered names than this are not tried.
constexpr int kMaxNumbered = 100000;
// A validator is short printable text (the library refuses longer ones).
constexpr int kMaxValidator = 128;
const char* const kMd5Validator = "md5:";
const char* const kSizeValidator = "v:";
constexpr int kMd5Digits = 32;
// What is read of a note of a placed file at most.
constexpr int kMaxPlacedNote = 8192;
// What is read of a note of a copy under way at most: a path.
constexpr int kMaxCopyNote = 4096;
// A kept digest: a count of bytes, a space and the library's digest.
constexpr int kMaxKeptDigest = 64;
constexpr int kMaxDigestRecord = 20 + 1 + kMaxKeptDigest;
constexpr size_t kCopyBlock = 1024 * 1024;

std::atomic<bool> g_alwaysCopy{false};
std::atomic<long (*)(int, const void*, unsigned long)> g_write{nullptr};
std::atomic<bool> g_noAttributes{false};

bool isPrintable(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// A small file written beside path and renamed over, so a reader finds the
// old text or the new one, never half of one.
constexpr auto replaceSmallFile = &PrivateFile::replace;

bool isTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Renames from to to only when no entry of that name exists (a file, a
// folder, a link, a dangling one too). 0, or the errno: EEXIST for a taken
// name, EXDEV when the two lie on different disks.
int renameIfFree(const QString& from, const QString& to)
{
    const OwnFolders::Place src = OwnFolders::place(from);
    const QByteArray dst = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(src.dir, src.name.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // A file system without the no-replace rename takes the look-then-rename.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    if (isTaken(to))
        return EEXIST;
    return ::renameat(src.dir, src.name.constData(), AT_FDCWD, dst.constData()) == 0 ? 0 : errno;
}

// The regular file at path opened for its attributes and rights (no xattr
// call takes a folder's descriptor): never through a link, never waiting on
// a FIFO. -1 for anything else.
int openForAttributes(const QString& path, struct stat& st)
{
    const OwnFolders::Place file = OwnFolders::place(path);
    const int fd = ::openat(file.dir, file.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

qint64 msecsOf(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000 + qint64(t.tv_nsec) / 1000000;
}

long writeSome(int fd, const char* data, size_t size)
{
    if (auto seam = g_write.load())
        return seam(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
}

// Copies what in holds to out from their first bytes. 0 or the errno.
int copyBytes(int in, int out)
{
    std::vector<char> block(kCopyBlock);
    for (;;) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        const char* p = block.data();
        size_t left = size_t(got);
        while (left > 0) {
            const long n = writeSome(out, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            p += n;
            left -= size_t(n);
        }
    }
}

// A note of a copy under way: the device and inode of the file made, then its
// path. What it names goes only while it is that very file.
struct CopyNote {
    dev_t device = 0;
    ino_t inode = 0;
    QString path;
};

QByteArray copyNote(const QString& part, const struct stat& made)
{
    return QByteArray::number(quint64(made.st_dev)) + ' ' + QByteArray::number(quint64(made.st_ino)) + '\n' +
           QFile::encodeName(part);
}

bool readCopyNote(const QByteArray& text, CopyNote& out)
{
    const int end = text.indexOf('\n');
    const QList<QByteArray> id = text.left(end).split(' ');
    bool device = false;
    bool inode = false;
    if (end < 0 || id.size() != 2)
        return false;
    out.device = dev_t(id.at(0).toULongLong(&device));
    out.inode = ino_t(id.at(1).toULongLong(&inode));
    out.path = QFile::decodeName(text.mid(end + 1));
    return device && inode && !out.path.isEmpty();
}

#ifdef Q_OS_LINUX
// A copy under way carries the name of the temporary file it is made from,
// on the file itself, until it gets its own name: a note whose row is gone
// removes only a file that says so, never one it merely names.
const char* const kCopyAttribute = "user.zandoril.copy";
#endif

void markCopy(int fd, const QString& temp)
{
#ifdef Q_OS_LINUX
    if (g_noAttributes)
        return;
    const QByteArray name = QFile::encodeName(QFileInfo(temp).fileName());
    ::fsetxattr(fd, kCopyAttribute, name.constData(), size_t(name.size()), 0);
#else
    Q_UNUSED(fd) Q_UNUSED(temp)
#endif
}

bool isCopyOf(int fd, const QString& temp)
{
#ifdef Q_OS_LINUX
    const QByteArray name = QFile::encodeName(QFileInfo(temp).fileName());
    char value[256];
    const ssize_t n = g_noAttributes ? -1 : ::fgetxattr(fd, kCopyAttribute, value, sizeof value);
    return n == name.size() && QByteArray::fromRawData(value, int(n)) == name;
#else
    Q_UNUSED(fd) Q_UNUSED(temp)
    return false;
#endif
}

// A copy that got its name keeps no mark of the queue.
void unmarkCopy(const QString& path)
{
#ifdef Q_OS_LINUX
    if (!g_noAttributes)
        ::lremovexattr(QFile::encodeName(path).constData(), kCopyAttribute);
#else
    Q_UNUSED(path)
#endif
}

// Removes name in the folder at folderPath while it is the file noted (same
// device and inode, a regular file of this user's with no other name) and,
// where marked is set, the copy of temp by its own mark: by descriptor, so
// that nothing put in its place since goes, and never through a link.
void removeNotedFile(const QString& folderPath, const QString& name, const CopyNote& noted, const QString& temp,
                     bool marked)
{
    const int dir = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const QByteArray entry = QFile::encodeName(name);
    const int fd = ::openat(dir, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
        st.st_dev == noted.device && st.st_ino == noted.inode && (!marked || isCopyOf(fd, temp)))
        ::unlinkat(dir, entry.constData(), 0);
    if (fd >= 0)
        ::close(fd);
    ::close(dir);
}

// Written in place: a note cut short by a crash does not read as one, and
// the row is then fetched again.
bool writeNote(const QString& path, const QByteArray& text)
{
    return PrivateFile::write(path, text);
}

// The note of where a row's file went, written before the move that puts it
// there.
QByteArray placedNote(const DownFileInfo& row, const QString& path, const struct stat& source)
{
    QJsonObject note;
    note.insert(QStringLiteral("fId"), row.fId);
    note.insert(QStringLiteral("createTime"), QString::number(row.createTime));
    note.insert(QStringLiteral("name"), row.fileName);
    note.insert(QStringLiteral("path"), path);
    note.insert(QStringLiteral("size"), QString::number(qint64(source.st_size)));
    note.insert(QStringLiteral("mtime"), QString::number(msecsOf(source.st_mtim)));
    note.insert(QStringLiteral("ctime"), QString::number(msecsOf(source.st_ctim)));
    return QJsonDocument(note).toJson(QJsonDocument::Compact);
}
} // namespace

namespace DownloadFile {

namespace {
// Takes the mark of a placed file off; false where there was none (a note
// was written instead).
bool unmark(const QString& temp);

// The copy a note beside temp names, and the note. The copy goes only while
// it is the very file the client made, under the hidden name this temporary
// file gives it, and, where the row is known, in the folder it downloads to
// (folder; empty: the row went, and only a file that carries the copy's own
// mark of temp goes: a note alone names any file).
void removeCopyLeft(const QString& temp, const QString& folder)
{
    const QString note = copyNotePath(temp);
    QByteArray text;
    CopyNote noted;
    if (PrivateFile::read(note, kMaxCopyNote + 1, text) && text.size() <= kMaxCopyNote && readCopyNote(text, noted)) {
        const QFileInfo part(noted.path);
        const QString in = QDir::cleanPath(part.path());
        if (part.isAbsolute() && part.fileName() == partName(temp) &&
            (folder.isEmpty() || in == QDir::cleanPath(folder)))
            removeNotedFile(in, part.fileName(), noted, temp, folder.isEmpty());
    }
    removeOwn(note);
}

// What a kill while a side file was written left beside temp.
QStringList leftSides(const QString& temp)
{
    return {PrivateFile::sidePath(validatorPath(temp)), PrivateFile::sidePath(digestPath(temp))};
}

// A copy of temp made anew as part, and noted (which file it is, where)
// before a byte is copied: a run killed while it copies leaves the note,
// which removeTemp and the start sweep find the copy by. 0 or the errno
// (kPartInTheWay: what holds part's name cannot go); a copy that fails goes
// with its note.
int copyToPart(const QString& temp, const QString& part)
{
    const int in = PrivateFile::openRead(temp);
    if (in < 0)
        return errno;
    // Made anew (a link, a second name or a FIFO in its place goes, never
    // followed or opened), readable as the user's umask says, like any file
    // the user saves.
    int out = PrivateFile::create(part, 0666);
    // A folder in the copy's place goes as at the temporary path (an empty
    // one of the user's); what cannot go is named.
    if (out < 0 && errno == EISDIR) {
        if (!PrivateFile::clearPlace(part)) {
            ::close(in);
            return kPartInTheWay;
        }
        out = PrivateFile::create(part, 0666);
    }
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // A temporary folder too full for the note (the download took its last
    // bytes) does not keep a whole file from its place: the copy is made
    // without one, and only a kill while it copies would leave it behind.
    struct stat made {};
    markCopy(out, temp);
    if (::fstat(out, &made) != 0 || !PrivateFile::write(copyNotePath(temp), copyNote(part, made)))
        qCWarning(lcTransfer) << "DownloadFile - no note of the copy could be kept, errno" << errno;
    int error = copyBytes(in, out);
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error) {
        ::unlink(QFile::encodeName(part).constData());
        removeOwn(copyNotePath(temp));
    }
    return error;
}

// The digest kept for temp when it covers some of the have bytes there.
bool readDigest(const QString& temp, qint64 have, Kept& out)
{
    QByteArray record;
    if (!PrivateFile::read(digestPath(temp), kMaxDigestRecord + 1, record))
        return false;
    const QList<QByteArray> parts = record.split(' ');
    bool counted = false;
    const qint64 done = parts.size() == 2 ? parts.at(0).toLongLong(&counted) : 0;
    const QString digest = parts.size() == 2 ? QString::fromLatin1(parts.at(1)) : QString();
    if (!counted || done <= 0 || done > have || !isKeptDigest(digest))
        return false;
    out.offset = done;
    out.digest = digest;
    return true;
}
} // namespace

sdk::cores::model::down_file_info record(const DownFileInfo& row, const QString& localPath, qint64 offset)
{
    sdk::cores::model::down_file_info info;
    if (row.usbFilePath.isEmpty()) {
        info.type = 0;
        info.file_id = row.fileId;
        info.kind = 2;
        info.file_category = row.fileCatetory;
        info.owner = Utils::fromUnicode(row.ower.isEmpty() ? row.accessId : row.ower);
        info.file_md5 = Utils::fromUnicode(row.fileMd5);
        info.share_id = Utils::fromUnicode(row.shareId);
        info.share_code = Utils::fromUnicode(row.extractedCode);
    } else {
        info.type = 1;
        info.path = QUrl::toPercentEncoding(row.usbFilePath).toStdString();
        info.url = Utils::fromUnicode(row.filePath);
    }
    // Opened by the library where the one door says: through the temporary
    // folder's held descriptor (a refusal gives it nothing to open).
    const OwnFolders::Place file = OwnFolders::place(localPath);
    info.save_folder = file.dir;
    info.save_path = file.name.toStdString();
    info.offset = offset;
    info.share_kind = 0;
    return info;
}

bool removeOwn(const QString& path)
{
    return removeOwn(QStringList{path});
}

bool removeOwn(const QStringList& paths)
{
    return Utils::removeOwnFiles(paths, [](const QString& name) { return isTempName(name) || isSingleTempName(name); });
}

QString validatorPath(const QString& temp)
{
    return temp + QStringLiteral(".v");
}

QString readValidator(const QString& temp, bool* present)
{
    QByteArray kept;
    const bool opened = PrivateFile::read(validatorPath(temp), kMaxValidator + 1, kept);
    struct stat st {};
    if (present)
        *present = opened || PrivateFile::entryOf(validatorPath(temp), st);
    if (!opened)
        return QString();
    const QString text = QString::fromLatin1(kept);
    if (text.isEmpty() || text.size() > kMaxValidator || !isPrintable(text))
        return QString();
    return text;
}

void keepValidator(const QString& temp, const QString& validator)
{
    const QString path = validatorPath(temp);
    if (validator.isEmpty() || validator.size() > kMaxValidator || !isPrintable(validator)) {
        removeOwn(path);
        return;
    }
    // Written beside and renamed over, without a disk sync (one per file was
    // most of a small file's time): a validator lost in a crash only makes
    // the next run fetch the file from its first byte, and one that no longer
    // names the held bytes is refused by the device's range check.
    replaceSmallFile(path, validator.toLatin1());
}

QString digestPath(const QString& temp)
{
    return temp + QStringLiteral(".k");
}

void keepDigest(const QString& temp, qint64 done, const QString& digest)
{
    // No disk sync, as for the validator: a digest lost in a crash, or one
    // that names bytes a crash took, only makes the next run fetch the file
    // from its first byte.
    if (done > 0 && isKeptDigest(digest))
        replaceSmallFile(digestPath(temp), QByteArray::number(done) + ' ' + digest.toLatin1());
    else
        removeOwn(digestPath(temp));
}

bool isKeptDigest(const QString& text)
{
    return !text.isEmpty() && text.size() <= kMaxKeptDigest && isPrintable(text);
}

void removeTemp(const QString& temp, const QString& folder)
{
    // A second name of a placed file (changed since, so let go) takes the
    // queue's mark off the file first: the user's name keeps nothing of it.
    unmark(temp);
    removeOwn(QStringList{temp, validatorPath(temp), digestPath(temp), placedPath(temp)} + leftSides(temp));
    // A copy a killed run was making in a download folder. (A placed row's
    // end needs no look: its copy got its name and the note went then; a
    // kill between leaves the note alone, which the next sweep takes.)
    removeCopyLeft(temp, folder);
}

void unmarkPlaced(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // Listed through the held folder, as every name in it is reached.
    const int held = OwnFolders::hold(folder);
    if (held < 0)
        return;
    for (const PrivateFolder::Entry& entry : PrivateFolder::entries(held)) {
        QString base;
        if (S_ISREG(entry.st.st_mode) && isTempName(entry.name, &base) && base == entry.name)
            unmark(folder + QLatin1Char('/') + entry.name);
    }
}

Kept resumeFrom(const QString& temp, qint64 fileSize, const QString& validator)
{
    Kept kept;
    struct stat st {};
    if (validator.isEmpty() || !PrivateFile::isRegular(temp, &st))
        return kept;
    const qint64 have = qint64(st.st_size);
    if (have <= 0 || have > fileSize)
        return kept;
    if (readDigest(temp, have, kept))
        return kept;
    // Kept before digests were (an older version's file): the device's MD5
    // checks them with the rest once the file is whole; nothing else could.
    if (!md5Of(validator).isEmpty())
        kept.offset = have;
    return kept;
}

qint64 keptBytes(const QString& temp, qint64 fileSize)
{
    return resumeFrom(temp, fileSize, readValidator(temp)).offset;
}

namespace {
// letter, 12 and 32 hexadecimal digits, then nothing or a side file's suffix.
bool isTempShaped(const QString& name, QLatin1Char letter, QString* base)
{
    constexpr int kBase = 1 + 12 + 1 + 32;
    if (name.size() < kBase || name.at(0) != letter || name.at(13) != QLatin1Char('_') ||
        (name.size() > kBase && name.at(kBase) != QLatin1Char('.')))
        return false;
    for (int i = 1; i < kBase; ++i) {
        const ushort u = name.at(i).unicode();
        if (i != 13 && !(u >= '0' && u <= '9') && !(u >= 'a' && u <= 'f') && !(u >= 'A' && u <= 'F'))
            return false;
    }
    if (base)
        *base = name.left(kBase);
    return true;
}
} // namespace

bool isTempName(const QString& name, QString* base)
{
    // DownFileInfo::tempPrefix, getPUID.
    return isTempShaped(name, QLatin1Char('q'), base);
}

bool isSingleTempName(const QString& name, QString* base)
{
    // SingleFileDownManager::tempPathOf.
    return isTempShaped(name, QLatin1Char('s'), base);
}

bool isMd5(const QString& text)
{
    if (text.size() != kMd5Digits)
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!(u >= '0' && u <= '9') && !(u >= 'a' && u <= 'f') && !(u >= 'A' && u <= 'F'))
            return false;
    }
    return true;
}

QString md5Of(const QString& validator)
{
    if (!validator.startsWith(QLatin1String(kMd5Validator)))
        return QString();
    const QString md5 = validator.mid(int(qstrlen(kMd5Validator)));
    return isMd5(md5) ? md5.toLower() : QString();
}

qint64 sizeOf(const QString& validator)
{
    if (!validator.startsWith(QLatin1String(kSizeValidator)))
        return -1;
    const QStringList parts = validator.mid(int(qstrlen(kSizeValidator))).split(QLatin1Char(':'));
    bool ok = false;
    const qint64 size = parts.size() == 2 ? parts.at(0).toLongLong(&ok) : -1;
    return ok && size >= 0 ? size : -1;
}

Expected expected(const DownFileInfo& row, const QString& validator)
{
    Expected want;
    want.size = row.fileSize;
    want.md5 = isMd5(row.fileMd5) ? row.fileMd5.toLower() : QString();
    const QString md5 = md5Of(validator);
    const qint64 size = sizeOf(validator);
    want.changed = (!md5.isEmpty() && !want.md5.isEmpty() && md5 != want.md5) || (size >= 0 && size != row.fileSize);
    if (!md5.isEmpty() && md5 != want.md5) {
        // Another version, which the device knows by its MD5 alone.
        want.md5 = md5;
        want.size = -1;
    } else if (size >= 0) {
        // A version the device keeps no MD5 for: what the listing said of
        // an older one does not apply.
        want.md5.clear();
        want.size = size;
    }
    return want;
}

QString placedPath(const QString& temp)
{
    return temp + QStringLiteral(".placed");
}

QString partName(const QString& temp)
{
    return QLatin1Char('.') + QFileInfo(temp).fileName() + QStringLiteral(".part");
}

QString partPath(const QString& temp, const QString& folder)
{
    return folder + QLatin1Char('/') + partName(temp);
}

QString copyNotePath(const QString& temp)
{
    return temp + QStringLiteral(".copy");
}

namespace {

// Whether a change time read now is the one noted when the file was placed,
// or the placing's own a moment later (its second name, its rename; see
// kPlacingMs); perMs: the units of both per millisecond.
bool sincePlacing(qint64 marked, qint64 now, qint64 perMs)
{
    return now >= marked && now - marked <= kPlacingMs * perMs;
}

#ifdef Q_OS_LINUX
// What a placed file was when it got its name, kept on the file itself (its
// extended attribute), so that a file changed since does not pass for it: its
// row, size and modification time, and its change time, which nobody can set
// back after an edit in place.
const char* const kPlacedAttribute = "user.zandoril.placed";

qint64 nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec);
}

// The mark: five 64-bit numbers, little-endian (the row's fId and createTime,
// the file's size, modification and change times in nanoseconds), 40 bytes.
// Short enough to be kept inside the file's own inode (ext4 has room there
// for 56 bytes of it beside its name): a longer one takes a disk block of its
// own, allocated when the file is placed and freed when its row ends, which
// costs more than the rest of a small file's placing.
constexpr int kMarkFields = 5;
constexpr int kMarkSize = kMarkFields * int(sizeof(qint64));
// Where the change time lies in it.
constexpr int kMarkChangeAt = kMarkSize - int(sizeof(qint64));

QByteArray placedMark(const DownFileInfo& row, const struct stat& st, qint64 changed)
{
    const qint64 fields[kMarkFields] = {row.fId, row.createTime, qint64(st.st_size), nanoseconds(st.st_mtim),
                                        changed};
    QByteArray mark(kMarkSize, Qt::Uninitialized);
    for (int i = 0; i < kMarkFields; ++i)
        qToLittleEndian<qint64>(fields[i], mark.data() + i * int(sizeof(qint64)));
    return mark;
}
#endif

#ifdef Q_OS_LINUX
// Whether the file's change time is a moment ago: by at most half of
// kPlacingMs, so that the placing itself (a second name and the mark, just
// after) still falls inside kPlacingMs of it.
bool changedJustNow(const struct stat& st)
{
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const qint64 age = nanoseconds(now) - nanoseconds(st.st_ctim);
    return age >= 0 && age <= kPlacingMs / 2 * 1000000;
}
#endif

// False where the file system keeps no such attribute: a note is written
// instead. fd: the placed file, open; st: its fstat.
bool markPlaced(const DownFileInfo& row, int fd, struct stat st)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(row) Q_UNUSED(fd) Q_UNUSED(st)
    return false;
#else
    if (g_noAttributes || fd < 0)
        return false;
    // The change time noted is the placing's, not a last write long before
    // (a file checked whole since, or kept whole by an earlier run): such a
    // file gets an empty mark first, which makes its change time now. A file
    // written a moment ago, as a small one is, needs none.
    bool marked = changedJustNow(st) || (::fsetxattr(fd, kPlacedAttribute, "", 0, 0) == 0 && ::fstat(fd, &st) == 0);
    const QByteArray mark = marked ? placedMark(row, st, nanoseconds(st.st_ctim)) : QByteArray();
    marked = !mark.isEmpty() && ::fsetxattr(fd, kPlacedAttribute, mark.constData(), size_t(mark.size()), 0) == 0;
    if (!marked)
        ::fremovexattr(fd, kPlacedAttribute);
    return marked;
#endif
}

bool markedAsPlaced(const DownFileInfo& row, const QString& path)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(row) Q_UNUSED(path)
    return false;
#else
    if (g_noAttributes)
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    char value[kMarkSize];
    const ssize_t n = ::getxattr(native.constData(), kPlacedAttribute, value, sizeof value);
    if (n != kMarkSize || ::stat(native.constData(), &st) != 0)
        return false;
    const qint64 changed = qFromLittleEndian<qint64>(value + kMarkChangeAt);
    return placedMark(row, st, changed) == QByteArray::fromRawData(value, kMarkSize) &&
           sincePlacing(changed, nanoseconds(st.st_ctim), 1000000);
#endif
}

// Makes the file's change time now and changes nothing else: the time a note
// gives is then the placing's, not the last write's (long before when the
// file was checked whole since). fd: the file, open.
void touchChange(int fd, const struct stat& st)
{
    ::fchmod(fd, st.st_mode & 07777);
}

// The entry of folder that is a second name of the file held (same disk, same
// inode): a placed file whose temporary name was kept.
bool secondNameIn(const QString& folder, const struct stat& held, QString& out)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_ino != held.st_ino || qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_dev == held.st_dev && st.st_ino == held.st_ino) {
            out = path;
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Whether the file open at fd had the mark, which it now has not.
bool unmark(int fd)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(fd)
    return false;
#else
    return !g_noAttributes && ::fremovexattr(fd, kPlacedAttribute) == 0;
#endif
}

bool unmark(const QString& temp)
{
    if (g_noAttributes)
        return false;
    struct stat st {};
    const int fd = openForAttributes(temp, st);
    if (fd < 0)
        return false;
    const bool unmarked = unmark(fd);
    ::close(fd);
    return unmarked;
}

} // namespace

bool placedBefore(const DownFileInfo& row, const QString& temp, const struct stat& held, const QString& folder,
                  QString& out)
{
    if (S_ISREG(held.st_mode) && held.st_nlink > 1 && secondNameIn(folder, held, out) &&
        LocalName::isUnder(out, folder) && markedAsPlaced(row, out))
        return true;
    QByteArray text;
    if (!PrivateFile::read(placedPath(temp), kMaxPlacedNote, text))
        return false;
    const QJsonObject note = QJsonDocument::fromJson(text).object();
    const QString path = note.value(QStringLiteral("path")).toString();
    if (note.value(QStringLiteral("fId")).toInt(-1) != row.fId ||
        note.value(QStringLiteral("createTime")).toString() != QString::number(row.createTime) ||
        note.value(QStringLiteral("name")).toString() != row.fileName || path.isEmpty() ||
        QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QDir(folder).absolutePath()) || !LocalName::isUnder(path, folder))
        return false;
    const QFileInfo placed(path);
    bool knownChange = false;
    const qint64 changed = note.value(QStringLiteral("ctime")).toString().toLongLong(&knownChange);
    if (placed.isSymLink() || !placed.isFile() ||
        QString::number(placed.size()) != note.value(QStringLiteral("size")).toString() ||
        QString::number(placed.lastModified().toMSecsSinceEpoch()) != note.value(QStringLiteral("mtime")).toString() ||
        !knownChange || !sincePlacing(changed, placed.metadataChangeTime().toMSecsSinceEpoch(), 1))
        return false;
    out = path;
    return true;
}

MarkedFile::MarkedFile(MarkedFile&& other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

MarkedFile& MarkedFile::operator=(MarkedFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

MarkedFile::~MarkedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void MarkedFiles::hold(const QString& temp, MarkedFile file)
{
    if (file.isOpen() && m_files.size() < kMaxHeld)
        m_files[temp] = std::move(file);
}

MarkedFile MarkedFiles::take(const QString& temp)
{
    const auto it = m_files.find(temp);
    if (it == m_files.end())
        return MarkedFile();
    MarkedFile file = std::move(it->second);
    m_files.erase(it);
    return file;
}

void dropPlacedTemp(const QString& temp, MarkedFile marked)
{
    // The mark goes with it: the user's file keeps nothing of the queue's.
    // Unmarked, the file was placed under a note, which goes too.
    const bool unmarked = marked.isOpen() ? unmark(marked.get()) : unmark(temp);
    marked = MarkedFile();
    removeOwn(temp);
    if (!unmarked)
        removeOwn(placedPath(temp));
}

void removeHalfWrittenSides(const QString& temp)
{
    removeOwn(leftSides(temp));
}

void removeKeptSides(const QString& temp)
{
    removeOwn(QStringList{validatorPath(temp), digestPath(temp)} + leftSides(temp));
}

namespace {

// Removes the folder name in dir while it is an empty folder of this user's;
// true as well where nothing of that name is left.
bool removeOwnEmptyFolder(int dir, const QString& name)
{
    const QByteArray entry = QFile::encodeName(name);
    struct stat st {};
    if (::fstatat(dir, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && ::unlinkat(dir, entry.constData(), AT_REMOVEDIR) == 0;
}

// The folders of levels below base, each opened as a folder without following
// a link, removed from the deepest up to the first that holds something.
void removeEmptyChain(int base, const QStringList& levels)
{
    std::vector<int> dirs{base};
    for (int i = 0; i + 1 < levels.size(); ++i) {
        const int fd = ::openat(dirs.back(), QFile::encodeName(levels.at(i)).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            break;
        dirs.push_back(fd);
    }
    int level = int(dirs.size()) - 1;
    while (level >= 0 && removeOwnEmptyFolder(dirs[size_t(level)], levels.at(level)))
        --level;
    for (size_t i = 1; i < dirs.size(); ++i)
        ::close(dirs[i]);
}

} // namespace

void removeEmptyFolders(const QString& parent, const QString& name, const QSet<QString>& inner)
{
    // The folder chosen for the download is the user's, taken as it is named.
    const int base = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (base < 0)
        return;
    QList<QStringList> chains;
    for (const QString& path : inner)
        chains.append(QStringList{name} + path.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    // A folder goes once the folders in it went.
    std::sort(chains.begin(), chains.end(), [](const QStringList& a, const QStringList& b) { return a.size() > b.size(); });
    chains.append(QStringList{name});
    for (const QStringList& levels : qAsConst(chains))
        removeEmptyChain(base, levels);
    ::close(base);
}

void setCopySeam(const CopySeam& seam)
{
    g_alwaysCopy = seam.alwaysCopy;
    g_write = seam.write;
    g_noAttributes = seam.noAttributes;
}

bool moveToFreeName(const DownFileInfo& row, const QString& temp, const QString& folder, QString& out, int* error,
                    bool remember, MarkedFile* markedOut)
{
    // On another disk the file is copied beside its final name first: a
    // disk that fills up leaves no partial file under a name of the user's.
    const QString part = partPath(temp, folder);
    QString source = temp;
    // Remembered, the file is opened once: the look at what it is, its mark,
    // and the mark's end when the row is let go go through that descriptor.
    struct stat st {};
    MarkedFile file(remember && !g_alwaysCopy ? openForAttributes(temp, st) : -1);
    // Only the file the library wrote gets a name, never a link or anything
    // else put in its place since.
    int failure = file.isOpen() || PrivateFile::isRegular(temp) ? 0 : EINVAL;
    if (g_alwaysCopy && failure == 0) {
        failure = copyToPart(temp, part);
        source = part;
    }
    // A second name for the file is its place and its note at once: no file
    // of the user's is ever replaced (a taken name refuses it), and the
    // temporary name, kept until the row is let go, tells a restart where it
    // went.
    bool linking = remember && source == temp && failure == 0;
    const bool marked = linking && markPlaced(row, file.get(), st);
    if (linking && !marked && file.isOpen())
        touchChange(file.get(), st);
    for (int n = 0; n < kMaxNumbered && failure == 0; ++n) {
        const QString path = folder + QLatin1Char('/') + LocalName::numbered(row.localName(), n);
        if (linking) {
            struct stat held {};
            if (!marked && (!PrivateFile::entryOf(temp, held) || !writeNote(placedPath(temp), placedNote(row, path, held)))) {
                failure = EIO;
                break;
            }
            const OwnFolders::Place from = OwnFolders::place(temp);
            if (::linkat(from.dir, from.name.constData(), AT_FDCWD, QFile::encodeName(path).constData(), 0) == 0) {
                out = path;
                if (marked && markedOut)
                    *markedOut = std::move(file);
                return true;
            }
            const int refused = errno;
            if (refused == EEXIST)
                continue;
            if (refused != EXDEV && refused != EPERM && refused != EOPNOTSUPP && refused != ENOSYS &&
                refused != EMLINK) {
                failure = refused;
                break;
            }
            // A folder on another disk, or a file system without second
            // names: a copy beside it, placed by a rename under a note (and
            // the temporary file unmarked, so that its end finds the note).
            if (marked)
                unmark(file.get());
            linking = false;
            failure = copyToPart(temp, part);
            source = part;
            --n;
            continue;
        }
        if (isTaken(path))
            continue;
        struct stat sourceStat {};
        if (remember &&
            (!PrivateFile::entryOf(source, sourceStat) || !writeNote(placedPath(temp), placedNote(row, path, sourceStat)))) {
            failure = EIO;
            break;
        }
        const int moved = renameIfFree(source, path);
        if (moved == 0) {
            if (source != temp) {
                // The copy has its name: the note of where it was made goes.
                unmarkCopy(path);
                removeOwn(copyNotePath(temp));
                // Remembered, the temporary file stays for its row (see above).
                if (!remember)
                    removeOwn(temp);
            }
            out = path;
            return true;
        }
        if (moved == EXDEV && source == temp) {
            failure = copyToPart(temp, part);
            source = part;
            --n;   // the same name, now from the copy
        } else if (moved != EEXIST) {
            failure = moved;
        }
    }
    if (source != temp) {
        QFile::remove(part);
        removeOwn(copyNotePath(temp));
    }
    if (remember)
        removeOwn(placedPath(temp));
    if (marked)
        unmark(file.get());
    if (error)
        *error = failure ? failure : EEXIST;
    return false;
}

} // namespace DownloadFile
