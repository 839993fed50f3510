/*
 * Turns a path or an address into a URL for Utils::openUrl and its outcome into text: empty on
 * success, otherwise a translated sentence for the user, with a warning logged. Paths become file
 * URLs first, and QML's open() parses the link and continues in openAddress().
 */
#include "desktopopener.h"

#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

DesktopOpener::DesktopOpener(QObject* parent)
    : QObject(parent)
{
}

QString DesktopOpener::openFile(const QString& path)
{
    if (Utils::openUrl(QUrl::fromLocalFile(path)))
        return QString();
    qCWarning(lcApp) << "DesktopOpener::openFile - nothing opened" << path;
    const QFileInfo file(path);
    // Both values go through one arg() call, so a file name containing %2 is not itself filled in
    // with the folder.
    return tr("No application on this computer could open %1. It is saved in the folder %2.")
        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

QString DesktopOpener::showFolder(const QString& path)
{
    if (Utils::openUrl(QUrl::fromLocalFile(path)))
        return QString();
    qCWarning(lcApp) << "DesktopOpener::showFolder - nothing showed" << path;
    return tr("No application on this computer could show the folder %1.").arg(QDir::toNativeSeparators(path));
}

QString DesktopOpener::openAddress(const QUrl& url)
{
    if (Utils::openUrl(url))
        return QString();
    // Whatever a query may carry (a share link's code) stays out of the log
    // and of the words: the address's site and page tell the user enough.
    const QString shown = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    qCWarning(lcApp) << "DesktopOpener::openAddress - nothing opened" << shown;
    return tr("No application on this computer could open the address %1.").arg(shown);
}

QString DesktopOpener::open(const QString& address)
{
    // QUrl adds no scheme here, so the link must bring its own.
    return openAddress(QUrl(address));
}
