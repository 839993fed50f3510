#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <sys/stat.h>

// The files the client keeps in its own folders (a download's temporary file
// and what is kept beside it), opened only as the client made them: a
// regular file, never through a symbolic link (which would read or write a
// file elsewhere) and never a FIFO or a device (whose open or read would hold
// the thread until someone else acts).
class PrivateFile {
public:
    // Whether path itself, not what a link there names, is a regular file;
    // st, when given, receives its lstat.
    static bool isRegular(const QString& path, struct stat* st = nullptr);
    // A descriptor of the regular file at path open for reading (blocking
    // reads, close-on-exec), or -1 with errno set: ELOOP for a link, EINVAL
    // for anything else that is not a regular file. What is open is the very
    // file looked at.
    static int openRead(const QString& path);
    // Up to max bytes from the start of the regular file at path; false where
    // there is none or it cannot be read.
    static bool read(const QString& path, qint64 max, QByteArray& out);
    // Writes text to a file made anew at path (what was there is removed
    // first, a folder excepted; owner only). False, and nothing left at path,
    // when it cannot.
    static bool write(const QString& path, const QByteArray& text);
    // Writes text beside path and renames it over, so that a reader finds the
    // old text or the new one, never half of one. False, and neither left,
    // when it cannot.
    static bool replace(const QString& path, const QByteArray& text);
    // The name replace writes beside path first.
    static QString sidePath(const QString& path);
    // Removes what is at path unless it is a regular file or a folder (a link,
    // a FIFO, a socket): the file is then made anew by whoever writes it.
    static void removeUnlessRegular(const QString& path);
};
