/*
 * Decides by cleaned absolute path text, links unresolved, whether a file's parent folder is a
 * root or below it.
 */
#include "thumbpaths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

bool ThumbPaths::isUnder(const QString& path, const QString& root)
{
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QString rootDir = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString dir = file.path();
    if (file.fileName().isEmpty() || file.fileName() == QLatin1String(".."))
        return false;
    // The added slash keeps siblings out: "/a/thumbs2" starts with "/a/thumbs" but not with
    // "/a/thumbs/".
    return dir == rootDir || dir.startsWith(rootDir + QLatin1Char('/'));
}
