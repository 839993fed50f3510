#pragma once

#include "privatefolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The one door to the client's folders (the data folder, its logs, caches and
// temporary folder): each is opened once, as a folder of this user's and
// never through a link, and its descriptor is held for the life of the
// process. Files of the client's own are then made, opened, renamed and
// removed relative to that descriptor, so a name swapped in at the folder's
// path afterwards (a link to the user's folder, another folder) redirects
// nothing. Thread-safe.
class OwnFolders {
public:
    // The held descriptor of the folder at path (absolute), opened and held
    // now when it is not yet: made owner-only when missing, relative to the
    // held descriptor of its parent where there is one, and there a link, a
    // FIFO or a socket at the name gives way to a fresh folder. A folder with
    // no held parent (the data folder) is the user's name: anything but a
    // folder of this user's there refuses it, and stays. -1 where the folder
    // is not this user's (another user's, a regular file): nothing is held then.
    // outcome receives what was found. A held folder that was removed since
    // (no name left at all) is made and held again.
    static int hold(const QString& path, PrivateFolder::Outcome* outcome = nullptr, bool narrow = false);
    // The folder itself where it is held, else the nearest held folder above
    // it; empty where there is none.
    static QString heldAbove(const QString& folder);
    // Whether the name of the held folder at path leads to it still (looked
    // at by its parent's held descriptor where there is one): for a file
    // handed on by its path, as the new version's package is.
    static bool isAtItsPath(const QString& path);
    // The held descriptor of the folder at path, or -1: no system call, and
    // nothing is opened.
    static int find(const QString& folder);

    // The one answer to where a file at path is opened, asked by every reader
    // and writer of a file of the client's own: by the held descriptor of its
    // folder and its own name; refused (dir -1) where its folder lies in one
    // of the client's held folders without being held itself, or the name is
    // no single name, so that no caller falls back on the path; by the whole
    // path (AT_FDCWD) only where its folder is none of the client's (the
    // user's download folder).
    struct Place {
        int dir = -1;
        QByteArray name;
        bool held() const;
        bool refused() const;
    };
    static Place place(const QString& path);
    // The name by which a library that opens its files by name (the settings
    // layer, a crash library, a picture shown by its address) reaches the
    // file place(path) gives, or the held folder at path itself: in a held
    // folder, "/proc/self/fd/N/<name>" where the system names descriptors
    // so; where it does not, the folder's path as found from its descriptor,
    // checked now to lead to it, so the caller asks again just before each
    // open. Empty for a refusal, and where neither name leads to the held
    // folder. The path itself for a folder that is none of the client's.
    static QString openName(const QString& path);
};
