#pragma once

#include <QtCore/QString>

// SQLite opens its database and the files beside it (the log, its index,
// the journal) by name, and turns a name given through /proc/self/fd back
// into the folder's path, links resolved. This file system layer over
// SQLite's own keeps such a name as it is, so that every file of the
// database is reached through the held descriptor of its folder
// (OwnFolders::byDescriptor), and opens nothing there that is not a regular
// file of this user's with one name: a link, a FIFO or a folder planted at
// any of the names is refused, never followed or waited on.
class HeldFolderVfs {
public:
    // The layer's name, registered with SQLite on first use; nullptr when
    // SQLite has no default layer to build on.
    static const char* name();
    // The URI that opens the file name in the folder that folderByFd
    // ("/proc/self/fd/N") reaches, through this layer; for a connection
    // opened with SQLITE_OPEN_URI (the driver's QSQLITE_OPEN_URI).
    static QString uri(const QString& folderByFd, const QString& fileName);
};
