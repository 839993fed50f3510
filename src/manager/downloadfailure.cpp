#include "downloadfailure.h"

#include "utils/utils.h"

#include <QtCore/QDir>

#include <cerrno>
#include <cstring>

QString DownloadFailure::ofCode(int code)
{
    switch (code) {
    case kNotFound:
        return tr("The file is no longer on the device. Refresh the folder to see what it holds now.");
    case kTransport:
        return tr("The connection to the device broke off. Check the network, then start the download again.");
    case kLocalFile:
        return tr("The file could not be written on this computer. Check that its disk has space and may be "
                  "written to.");
    case kDiskFull:
        return tr("The disk is full. Free up space, then start the download again.");
    case kRangeMismatch:
    case 416:
        return tr("The device sent another part of the file than the one asked for. Start the download "
                  "again.");
    default:
        return tr("The device refused the download (code %1). Try again later.").arg(code);
    }
}

QString DownloadFailure::diskFull(const QString& fileName, qint64 needed)
{
    return tr("The disk is full: %2 of space is needed for \"%1\". Free up space, then start the download again.")
        .arg(fileName, size(needed));
}

QString DownloadFailure::notStarted()
{
    return tr("The device cannot be reached. Check the connection, then start the download again.");
}

QString DownloadFailure::incomplete(qint64 received, qint64 expected)
{
    return tr("The device sent %1 of a file of %2: the download is incomplete. Start it again.")
        .arg(size(received), size(expected));
}

QString DownloadFailure::checkFailed()
{
    return tr("The downloaded file does not match the device's checksum: it was damaged on its way. Start "
              "the download again.");
}

QString DownloadFailure::folderNotMade(const QString& folder, int error)
{
    if (isDiskFull(error))
        return tr("The folder \"%1\" could not be created: the disk is full. Free up space, then start the "
                  "download again.")
            .arg(QDir::toNativeSeparators(folder));
    return tr("The folder \"%1\" could not be created: %2. Check that the download folder exists and may be "
              "written to.")
        .arg(QDir::toNativeSeparators(folder), reason(error));
}

QString DownloadFailure::notSaved(const QString& folder, int error)
{
    return tr("The file could not be saved in \"%1\": %2. Check that the folder may be written to.")
        .arg(QDir::toNativeSeparators(folder), reason(error));
}

QString DownloadFailure::notListed(const QString& reason)
{
    if (reason.isEmpty())
        return tr("The folder's contents could not be listed. Start the download again.");
    return tr("The folder's contents could not be listed: %1. Check the connection to the device, then start "
              "the download again.")
        .arg(reason);
}

QString DownloadFailure::listUnreadable()
{
    return tr("The download list could not be read. Restart the application, then start the download again.");
}

bool DownloadFailure::isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

QString DownloadFailure::reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return tr("permission denied");
    case EROFS:
        return tr("the disk is read-only");
    case ENOSPC:
    case EDQUOT:
        return tr("the disk is full");
    case ENOTDIR:
    case EEXIST:
        return tr("a file of that name is in the way");
    case ENAMETOOLONG:
        return tr("the name is too long");
    case ENOENT:
        return tr("the folder does not exist");
    case 0:
        return tr("the reason is unknown");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString DownloadFailure::size(qint64 bytes)
{
    // As the transfer pages show sizes.
    return Utils::fileSizeFormat(bytes);
}
