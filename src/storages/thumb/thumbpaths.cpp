#include "thumbpaths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

bool ThumbPaths::isUnder(const QString& path, const QString& root)
{
    const QString rootDir = QFileInfo(root).canonicalFilePath();
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (rootDir.isEmpty() || dir.isEmpty())
        return false;
    if (QFileInfo(path).fileName().isEmpty() || QFileInfo(path).fileName() == QLatin1String(".."))
        return false;
    return dir == rootDir || dir.startsWith(rootDir + QLatin1Char('/'));
}
