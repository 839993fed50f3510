#pragma once

#include "models/transfer/uploadfileinfo.h"

#include <QtCore/QString>

#include <functional>

class Zandoril;

// Finds the top folder of a folder upload that a "createDir" or "createPubDir"
// whose answer never came (lost on the way, or the client killed) may have
// made: by its name among the sub-folders of the upload's destination, as the
// device lists them. The device says nothing of who made a folder; the queue
// asks only for a name it sent itself.
class QVUploadFolderFinder {
public:
    enum class Found { Yes, No, Unknown };

    // A group's folder is read in pages of this many folders, at most this
    // many pages.
    static constexpr int kGroupPageSize = 100;
    static constexpr int kMaxGroupPages = 200;
    // After a lost answer the device is looked at again after a pause that
    // doubles up to its longest, until it answers or the bound has passed
    // (longer than the library takes to give a silent device up and the
    // tab's reconnection after it).
    static constexpr int kRoutePauseMs = 500;
    static constexpr int kRouteLongestPauseMs = 5000;
    static constexpr int kRouteWaitMs = 120000;
    // Seam for tests: the first pause and the bound (0 or less: the named ones).
    static void setRouteWait(int firstPauseMs, int boundMs);

    explicit QVUploadFolderFinder(Zandoril* zr)
        : m_zr(zr)
    {
    }

    // One look in the destination of the folder row; Unknown when the device
    // did not answer it. dirId takes the folder's id when found.
    Found find(const UploadFileInfo& folder, const QString& name, qint64& dirId);
    // After a lost answer the device may be away a moment: looks again, with
    // growing pauses, while keepWaiting() holds (the queue runs) and within
    // the bound.
    Found await(const UploadFileInfo& folder, const QString& name, qint64& dirId,
                const std::function<bool()>& keepWaiting);

private:
    Found inDiskFolder(const UploadFileInfo& folder, const QString& name, qint64& dirId);
    Found inGroupFolder(const UploadFileInfo& folder, const QString& name, qint64& dirId);

    Zandoril* m_zr;
};
