#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <atomic>
#include <functional>

#include <sys/stat.h>

// The folders the client keeps (the data folder, its logs, caches and
// temporary folder), used only as the client made them: a folder of this
// user's, never entered through a symbolic link (which would put the client's
// files, and its clean-ups, in a folder elsewhere) nor one of another user's.
// Removals go by descriptor, one name at a time, and only of names the caller
// calls its own.
class PrivateFolder {
public:
    enum class Outcome {
        Own,        // this user's folder was there
        Made,       // made now, owner-only
        Replaced,   // a link (whatever it names), a FIFO or a socket had the name: the
                    // name went, never what it named, and a folder was made in its place
        Refused,    // a folder of another user's, a regular file (someone's data), or
                    // nothing could be made: not to be entered
    };

    // Makes the folder at path owner-only (0700) when missing, the folders
    // above it as the system makes folders; narrows this user's folder there
    // to owner-only when narrow is set.
    static Outcome make(const QString& path, bool narrow = false);
    // Whether path itself, not what a link there names, is a folder of this user's.
    static bool isOwn(const QString& path);
    // A descriptor of the folder at path (close-on-exec), or -1 with errno
    // set. A held folder is its held descriptor; one below a held folder is
    // reached from that folder's descriptor, one name at a time, none of them
    // a link (ELOOP) and each a folder of this user's (EPERM otherwise), and
    // nothing is made. Elsewhere, where path lies under root, it is reached
    // from root so; else path itself must be one.
    static int open(const QString& root, const QString& path);
    // Closes a descriptor of open's when it goes.
    class Descriptor {
    public:
        explicit Descriptor(int fd) : m_fd(fd) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return m_fd; }
        bool isOpen() const { return m_fd >= 0; }
        // Holds fd in place of the one held (closed).
        void reset(int fd);
    private:
        int m_fd;
    };
    // What is directly in the folder fd, folders left out: each name with
    // its lstat, so that a link is seen as the link it is.
    struct Entry {
        QString name;
        QByteArray native;
        struct stat st;
    };
    static QVector<Entry> entries(int fd);
    // Removes the entry's name from the folder fd (a link goes as a name,
    // never what it names); true when it is gone.
    static bool remove(int fd, const Entry& entry);
    // Whether name is one the caller gives its files in its folder.
    using OwnName = std::function<bool(const QString& name)>;
    // Removes the file at path from its folder by the folder's descriptor,
    // opened as open(root, folder) does: never in a folder a link names nor
    // in one of another user's, and only one name that own calls the
    // caller's (a link there goes as a name). True when nothing is left of
    // that name; false for a name not the caller's or a folder not its own.
    static bool removeOwn(const QString& root, const QString& path, const OwnName& own);
    // Removes several names of the caller's from one folder under a single
    // open of it, as removeOwn removes one; nothing goes when one of the
    // names is not the caller's. True when none of them is left.
    static bool removeOwn(const QString& root, const QString& folder, const QStringList& names, const OwnName& own);
    // Renames the file at from over to, both names of the caller's, by the
    // descriptors of their folders opened as removeOwn opens one.
    static bool renameOwn(const QString& root, const QString& from, const QString& to, const OwnName& own);
    // Bytes of the regular files in the folder fd and in the folders below it
    // down to depth levels, each entered by descriptor and never through a
    // link: what a link names is not the folder's. stop, when set, ends the
    // walk early.
    static qint64 filesSize(int fd, int depth, const std::atomic<bool>* stop = nullptr);
};
