#include "datafoldername.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Refusal = Utils::DataFolderRefusal;

// Links followed at most, as the system follows them.
constexpr int kMaxLinks = 40;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

bool isOwnOrRoot(uid_t uid)
{
    return uid == ::geteuid() || uid == 0;
}

QList<QByteArray> namesOf(const QByteArray& path)
{
    QList<QByteArray> names = path.split('/');
    names.removeAll(QByteArray());
    return names;
}

QByteArray parentOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

void refuse(DataFolderName::Resolved& out, Refusal refusal, const QByteArray& cause)
{
    out.refusal = refusal;
    out.cause = QFile::decodeName(cause);
}

// Follows the link at name one name at a time to the path it leads to,
// without links (resolved); every link met past the name is this user's or
// root's. False, with the refusal in out, where it cannot be followed.
bool follow(const QByteArray& name, QByteArray& resolved, DataFolderName::Resolved& out)
{
    QList<QByteArray> todo = namesOf(name);
    QByteArray done;   // empty: the root
    int links = 0;
    while (!todo.isEmpty()) {
        const QByteArray next = todo.takeFirst();
        if (next == ".")
            continue;
        if (next == "..") {
            done.truncate(qMax(0, done.lastIndexOf('/')));
            continue;
        }
        const QByteArray at = done + '/' + next;
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0) {
            refuse(out, Refusal::CannotMake, at);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            done = at;
            continue;
        }
        if (!isOwnOrRoot(st.st_uid) || ++links > kMaxLinks) {
            refuse(out, isOwnOrRoot(st.st_uid) ? Refusal::CannotMake : Refusal::OtherOwner, at);
            return false;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size()) {
            refuse(out, Refusal::CannotMake, at);
            return false;
        }
        target.truncate(int(length));
        if (target.startsWith('/'))
            done.clear();
        todo = namesOf(target) + todo;
    }
    resolved = done.isEmpty() ? QByteArray("/") : done;
    return true;
}

// Whether the folder at path (no links on its way) is this user's and no
// one else may write it, nor any folder above it unless sticky, each of
// those this user's or root's. False, with the refusal in out, otherwise.
bool isUsersAlone(const QByteArray& path, DataFolderName::Resolved& out)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        refuse(out, Refusal::CannotMake, path);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        refuse(out, Refusal::NotAFolder, path);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        refuse(out, Refusal::OtherOwner, path);
        return false;
    }
    if (st.st_mode & kOthersWrite) {
        refuse(out, Refusal::OpenToOthers, path);
        return false;
    }
    for (QByteArray up = path; up != "/";) {
        up = parentOf(up);
        struct stat above {};
        if (::lstat(up.constData(), &above) != 0 || !isOwnOrRoot(above.st_uid) ||
            ((above.st_mode & kOthersWrite) && !(above.st_mode & S_ISVTX))) {
            refuse(out, Refusal::OpenToOthers, up);
            return false;
        }
    }
    return true;
}

DataFolderName::Resolved look(const QString& name)
{
    DataFolderName::Resolved out;
    out.path = name;
    const QByteArray native = QFile::encodeName(name);
    struct stat st {};
    // Not a link: the name itself, made or checked as the client's own folder.
    if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return out;
    out.linked = true;
    if (st.st_uid != ::geteuid()) {
        refuse(out, Refusal::OtherOwner, native);
        return out;
    }
    QByteArray resolved;
    if (follow(native, resolved, out) && isUsersAlone(resolved, out))
        out.path = QFile::decodeName(resolved);
    return out;
}

} // namespace

DataFolderName::Resolved DataFolderName::resolve(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, Resolved> known;
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(name);
    if (found != known.constEnd())
        return found.value();
    const Resolved resolved = look(name);
    known.insert(name, resolved);
    return resolved;
}
