#pragma once

#include <QtCore/QString>

// Where the thumbnail cache may write, rename and delete: only under its root.
class ThumbPaths {
public:
    // True when path's folder, with links resolved, is root's folder or lies
    // under it. A path whose folder does not exist is not under anything.
    static bool isUnder(const QString& path, const QString& root);
};
