/*
 * Turns download failures, given as codes, errno values or plain cases, into text for the user.
 * The sentences go through kept(), which stores the source text with its arguments so that it is
 * worded only when shown. Where an errno value explains a failure, reason() supplies a short
 * phrase that is set into the longer sentence as an argument. notPlaced() chooses among the other
 * sentences for a file that could not be put in its folder. No state is held between calls.
 */
#include "downloadfailure.h"

#include "downloadfile.h"
#include "failurereason.h"
#include "utils/privatefile.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

QString DownloadFailure::ofCode(int code)
{
    switch (code) {
    case kNotFound:
        return kept(QT_TR_NOOP("The file is no longer on the device. Refresh the folder to see what it holds now."));
    case kTransport:
        return kept(QT_TR_NOOP("The connection to the device broke off. Check the network, then start the download "
                               "again."));
    case kLocalFile:
        return kept(QT_TR_NOOP("The file could not be written on this computer. Check that its disk has space and "
                               "may be written to."));
    case kDiskFull:
        return kept(QT_TR_NOOP("The disk is full. Free up space, then start the download again."));
    case kRangeMismatch:
    case 416:
        return kept(QT_TR_NOOP("The device sent another part of the file than the one asked for. Start the "
                               "download again."));
    // Codes without advice of their own end here and show their number: 500 reads "(code 500)".
    default:
        return kept(QT_TR_NOOP("The device refused the download (code %1). Try again later."),
                    {QString::number(code)});
    }
}

QString DownloadFailure::diskFull(const QString& fileName, qint64 needed)
{
    // The arguments follow the placeholder numbers, not their place in the sentence: fileName is
    // %1 although %2 is read first. A translation may reorder them, so the list must stay in
    // number order.
    return kept(QT_TR_NOOP("The disk is full: %2 of space is needed for \"%1\". Free up space, then start the "
                           "download again."),
                {fileName, size(needed)});
}

QString DownloadFailure::notStarted()
{
    return kept(QT_TR_NOOP("The device cannot be reached. Check the connection, then start the download again."));
}

QString DownloadFailure::incomplete(qint64 received, qint64 expected)
{
    return kept(QT_TR_NOOP("The device sent %1 of a file of %2: the download is incomplete. Start it again."),
                {size(received), size(expected)});
}

QString DownloadFailure::checkFailed()
{
    return kept(QT_TR_NOOP("The downloaded file does not match the device's checksum: it was damaged on its way. "
                           "Start the download again."));
}

QString DownloadFailure::folderNotMade(const QString& folder, int error)
{
    // Taken before the general sentence, whose advice to check that the folder exists would not
    // help when space has run out.
    if (isDiskFull(error))
        return kept(QT_TR_NOOP("The folder \"%1\" could not be created: the disk is full. Free up space, then "
                               "start the download again."),
                    {QDir::toNativeSeparators(folder)});
    return kept(QT_TR_NOOP("The folder \"%1\" could not be created: %2. Check that the download folder exists and "
                           "may be written to."),
                {QDir::toNativeSeparators(folder), reason(error)});
}

QString DownloadFailure::notSaved(const QString& folder, int error)
{
    return kept(QT_TR_NOOP("The file could not be saved in \"%1\": %2. Check that the folder may be written to."),
                {QDir::toNativeSeparators(folder), reason(error)});
}

QString DownloadFailure::inTheWay(const QString& path)
{
    return kept(QT_TR_NOOP("\"%1\" is in the way of the download's temporary file. Remove it, then start the "
                           "download again."),
                {QDir::toNativeSeparators(path)});
}

QString DownloadFailure::noTempFolder(const QString& folder)
{
    return kept(QT_TR_NOOP("The temporary folder \"%1\" is not the client's own (another user's, or a file), so "
                           "nothing is downloaded there. Remove it, then start the download again."),
                {QDir::toNativeSeparators(folder)});
}

// Goes from the most specific cause to the least, and the first match decides the sentence. error
// is either an errno value or DownloadFile::kPartInTheWay, which has to be caught before reason()
// would word it as a system error.
QString DownloadFailure::notPlaced(const QString& fileName, qint64 size, const QString& folder, const QString& temp,
                                   int error)
{
    // size is the parameter here, a plain byte count that hides the method size(); diskFull()
    // formats it.
    if (isDiskFull(error))
        return diskFull(fileName, size);
    if (error == DownloadFile::kPartInTheWay)
        return inTheWay(DownloadFile::partPath(temp, folder));
    // Looked at where the client holds it: the folder that is missing is the
    // temporary one, not the one the file was to go to.
    struct stat st {};
    // errno must be read right after entryOf(), as a call placed between them could overwrite it.
    // Only ENOENT counts as gone: after EACCES, for example, the file may still exist, so the
    // error passed in is reported instead. For a temp of "/d/tmp/a.part" the folder named is
    // "/d/tmp".
    if (!PrivateFile::entryOf(temp, st) && errno == ENOENT)
        return tempGone(QFileInfo(temp).path());
    return notSaved(folder, error);
}

QString DownloadFailure::tempGone(const QString& folder)
{
    return kept(QT_TR_NOOP("The download's temporary file is no longer in \"%1\": the folder was removed or emptied "
                           "while the file was downloaded. Start the download again."),
                {QDir::toNativeSeparators(folder)});
}

QString DownloadFailure::notListed(const QString& reason)
{
    // Without a reason the longer sentence would read "could not be listed: .", so it is left out.
    if (reason.isEmpty())
        return kept(QT_TR_NOOP("The folder's contents could not be listed. Start the download again."));
    return kept(QT_TR_NOOP("The folder's contents could not be listed: %1. Check the connection to the device, "
                           "then start the download again."),
                {reason});
}

QString DownloadFailure::listUnreadable()
{
    return kept(
        QT_TR_NOOP("The download list could not be read. Restart the application, then start the download again."));
}

// EDQUOT counts too: a user whose quota is used up cannot write even while the disk has room.
bool DownloadFailure::isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Gives a fragment without capital or full stop, because callers set it into the middle of a
// sentence after a colon.
QString DownloadFailure::reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return kept(QT_TR_NOOP("permission denied"));
    case EROFS:
        return kept(QT_TR_NOOP("the disk is read-only"));
    case ENOSPC:
    case EDQUOT:
        return kept(QT_TR_NOOP("the disk is full"));
    case ENOTDIR:
    case EEXIST:
        return kept(QT_TR_NOOP("a file of that name is in the way"));
    case ENAMETOOLONG:
        return kept(QT_TR_NOOP("the name is too long"));
    case ENOENT:
        return kept(QT_TR_NOOP("the folder does not exist"));
    // strerror(0) would give a text such as "Success", which makes no sense as the cause of a
    // failure.
    case 0:
        return kept(QT_TR_NOOP("the reason is unknown"));
    default:
        // The system's own text is fixed at this point, in the encoding of the locale, unlike the
        // kept phrases above.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The context string has to match the class name under which QT_TR_NOOP files the texts for
// translation; if they differ, the translations are not found.
QString DownloadFailure::kept(const char* source, const QStringList& args)
{
    return FailureReason::keep("DownloadFailure", source, args);
}

QString DownloadFailure::size(qint64 bytes)
{
    // As the transfer pages show sizes.
    return Utils::fileSizeFormat(bytes);
}
