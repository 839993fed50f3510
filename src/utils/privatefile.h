#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <fcntl.h>
#include <sys/stat.h>

// The files the client writes, in its own folders or the user's (a download's
// temporary file and what is kept beside it, a copy placed in the download
// folder, caches, logs), opened only as the client made them: a regular file,
// never through a symbolic link or a second name (which would read or write
// a file elsewhere) and never a FIFO or a device (whose open or read would
// hold the thread until someone else acts). A path in one of the client's
// held folders (OwnFolders) is reached through that folder's descriptor.
class PrivateFile {
public:
    // Whether path itself, not what a link there names, is a regular file;
    // st, when given, receives its lstat.
    static bool isRegular(const QString& path, struct stat* st = nullptr);
    // The lstat of what is at path itself (a link as the link); false when
    // there is nothing (errno set).
    static bool entryOf(const QString& path, struct stat& st);
    // A descriptor of the regular file at path open for reading (blocking
    // reads, close-on-exec), or -1 with errno set: ELOOP for a link, EINVAL
    // for anything else that is not a regular file. What is open is the very
    // file looked at.
    static int openRead(const QString& path);
    // As openRead, for name in the folder dirFd.
    static int openReadAt(int dirFd, const QByteArray& name);
    // Up to max bytes from the start of the regular file at path; false where
    // there is none or it cannot be read.
    static bool read(const QString& path, qint64 max, QByteArray& out);
    // As read, only from the client's own file (isOwn): never a second name
    // of a file elsewhere nor another user's file.
    static bool readOwn(const QString& path, qint64 max, QByteArray& out);
    // As readOwn, for name in the folder dirFd.
    static bool readOwnAt(int dirFd, const QByteArray& name, qint64 max, QByteArray& out);
    // A descriptor of a file made anew at path for writing (access: O_WRONLY
    // or O_RDWR; close-on-exec), or -1 with errno set: what was there is
    // removed first, the name itself and never what a link there names, a
    // folder excepted (EISDIR); the file is then made with
    // O_CREAT|O_EXCL|O_NOFOLLOW, so what is open is a file made here and
    // nothing that took the name meanwhile.
    static int create(const QString& path, mode_t mode = 0600, int access = O_WRONLY);
    // A descriptor of the client's own regular file at path for writing in
    // place or appending (flags: O_WRONLY or O_RDWR, O_APPEND, O_CREAT),
    // made when missing; -1 with errno set for anything else there: ELOOP for
    // a link, EINVAL for a FIFO, a device, a file of another owner or one
    // with a second name (a hard link to a file elsewhere), and never waiting
    // on a FIFO's other end.
    static int openOwn(const QString& path, int flags, mode_t mode = 0600);
    // Writes text to a file made anew at path (create; owner only). False,
    // and nothing left at path, when it cannot.
    static bool write(const QString& path, const QByteArray& text);
    // Writes text beside path and renames it over, so that a reader finds the
    // old text or the new one, never half of one. False when it cannot (a
    // full disk): what path held stays as it was, and nothing beside it.
    static bool replace(const QString& path, const QByteArray& text);
    // The name replace writes beside path first.
    static QString sidePath(const QString& path);
    // Removes what is at path unless it is a regular file (a link, a FIFO, a
    // socket, an empty folder of this user's): the file is then made anew by
    // whoever writes it. False when something stays in the way there (a
    // folder that holds something, or another user's).
    static bool removeUnlessRegular(const QString& path);
    // Removes whatever is at path, a regular file too, as removeUnlessRegular
    // does the rest: for a file that is always written from its first byte.
    static bool clearPlace(const QString& path);

    // A look at name in the folder dirFd through a descriptor that neither
    // follows a link nor opens the file for reading or writing: a FIFO is
    // never waited on, and its close drops no lock this process holds on the
    // file. st receives what is there; -1 with errno (ENOENT: nothing there).
    static int lookAt(int dirFd, const QByteArray& name, struct stat& st);
    // Whether st is a regular file of this user's with no other name.
    static bool isOwn(const struct stat& st);
    // Sets the rights of the file a lookAt descriptor of name in the folder
    // dirFd holds to mode, never of what a link there names.
    static bool narrow(int dirFd, const QByteArray& name, int lookFd, mode_t mode);
    // Frees name in the folder dirFd of what lookAt found there (st): the
    // name goes where it holds nothing of its own (a link, whatever it names;
    // a FIFO, a socket, a device; a file whose bytes keep another name), and
    // is renamed aside where it is the only name of someone's bytes (a file,
    // a folder), under a new name that aside receives. False when it stays.
    static bool setAside(int dirFd, const QByteArray& name, const struct stat& st, QByteArray* aside = nullptr);
};
