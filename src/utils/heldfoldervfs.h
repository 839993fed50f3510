#pragma once

#include <QtCore/QString>

// SQLite opens its database and the files beside it (the log, its index,
// the journal) by name, and turns a name given through /proc/self/fd back
// into the folder's path, links resolved. This file system layer over
// SQLite's own keeps a name of that form as it is and makes every call by
// such a name (open, look, remove) relative to the descriptor it names, with
// or without /proc, so that every file of the database is reached through
// the held descriptor of its folder (OwnFolders::place), and opens nothing
// there that is not a regular file of this user's with one name: a link, a
// FIFO or a folder planted at any of the names is refused, never followed or
// waited on.
class HeldFolderVfs {
public:
    // The layer's name, registered with SQLite on first use; nullptr when
    // SQLite has no default layer to build on.
    static const char* name();
    // The URI that opens the file fileName in the held folder folderFd
    // through this layer; for a connection opened with SQLITE_OPEN_URI (the
    // driver's QSQLITE_OPEN_URI).
    static QString uri(int folderFd, const QString& fileName);
};
