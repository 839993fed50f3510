#pragma once

#include <QtCore/QString>

// Where the thumbnail cache may write, rename and delete: only under its root.
class ThumbPaths {
public:
    // True when path's folder, as its names read ("." and ".." taken away),
    // is root's folder or lies under it. Names only: the cache's files are
    // reached through its folders' held descriptors (OwnFolders), so a link
    // put at a folder's name since leads nowhere, and is no reason to leave
    // the held folder unattended.
    static bool isUnder(const QString& path, const QString& root);
};
