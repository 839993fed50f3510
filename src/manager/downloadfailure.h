#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The texts a failed download shows: what happened and, where there is
// something to do about it, what. One place for the queue's task, the
// single-file fetcher and the download wrapper. Each is a reason as a row
// keeps it (FailureReason), worded when it is shown.
class DownloadFailure {
    Q_DECLARE_TR_FUNCTIONS(DownloadFailure)
public:
    // Codes of failures on this computer, as the network library gives them.
    static constexpr int kTransport = -1;
    static constexpr int kLocalFile = -2;
    static constexpr int kRangeMismatch = -3;
    static constexpr int kDiskFull = -4;
    static constexpr int kNotFound = 404;

    // A failure the library reported with code.
    static QString ofCode(int code);
    // The disk that was to take the file is full; needed: the bytes it still
    // had to take.
    static QString diskFull(const QString& fileName, qint64 needed);
    // The transfer could not begin: the device is out of reach.
    static QString notStarted();
    // The answer ended before the file did (or ran past it).
    static QString incomplete(qint64 received, qint64 expected);
    // The bytes are not the file the device named by its MD5.
    static QString checkFailed();
    // A local folder could not be made; error: the system's errno.
    static QString folderNotMade(const QString& folder, int error);
    // The finished file could not be put in its folder; error: the errno.
    static QString notSaved(const QString& folder, int error);
    // Something the client cannot remove (a folder that holds files, one of
    // another user's) is where the download's temporary file goes.
    static QString inTheWay(const QString& path);
    // The client's temporary folder at folder is not its own (another user's, a file).
    static QString noTempFolder(const QString& folder);
    // A whole file of size bytes, downloaded into temp, could not be put in
    // folder: the disk is full, something is in the way of its copy's hidden
    // name, the temporary file went with its folder (removed or emptied
    // meanwhile), or else the errno error says why.
    static QString notPlaced(const QString& fileName, qint64 size, const QString& folder, const QString& temp,
                             int error);
    // The temporary file of a download is no longer in folder, the client's
    // temporary folder: it was removed or emptied while the file was in it.
    static QString tempGone(const QString& folder);
    // A folder's entries could not be listed (reason: what the listing said,
    // may be empty).
    static QString notListed(const QString& reason);
    // The queue's own record of the download could not be read.
    static QString listUnreadable();
    // Whether errno says the disk is full.
    static bool isDiskFull(int error);

private:
    static QString reason(int error);
    static QString kept(const char* source, const QStringList& args = {});
    static QString size(qint64 bytes);
};
