/*
 * Looks on the device for a folder of a given name below an upload's destination and tells found,
 * absent and not known apart. find() makes one look, as a single path request for a disk or as
 * paged list requests for a group, and await() repeats it for as long as the answer is Unknown.
 * Callers may create the folder after a No, so a lost answer must never be turned into one.
 */
#include "qvuploadfolderfinder.h"

#include "qvuploadcommand.h"
#include "protocols/filedirpathresp.h"
#include "protocols/getfiledirpathreq.h"
#include "protocols/getpubfilelistreq.h"
#include "protocols/getpubfilelistresp.h"
#include "storages/zandoril.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <atomic>

namespace {

constexpr int kGroupDestination = 1;
// A wait is cut into slices this long, so that a stop ends it soon.
constexpr int kSliceMs = 50;

std::atomic<int> g_lookPauseMs{0};
std::atomic<int> g_lookWaitMs{0};

} // namespace

void QVUploadFolderFinder::setRouteWait(int firstPauseMs, int boundMs)
{
    g_lookPauseMs = firstPauseMs;
    g_lookWaitMs = boundMs;
}

QVUploadFolderFinder::Found QVUploadFolderFinder::find(const UploadFileInfo& folder, const QString& name,
                                                       qint64& dirId)
{
    if (name.isEmpty())
        return Found::No;
    return folder.uploadType == kGroupDestination ? inGroupFolder(folder, name, dirId)
                                               : inDiskFolder(folder, name, dirId);
}

QVUploadFolderFinder::Found QVUploadFolderFinder::inDiskFolder(const UploadFileInfo& folder, const QString& name,
                                                               qint64& dirId)
{
    GetFileDirPathReq req;
    req.diskSerial = Utils::fromUnicode(folder.diskSerial);
    req.fileId = folder.dirId;
    req.isSafeBox = folder.isSafeBox;
    FileDirPathResp resp;
    bool answered = false;
    if (!QVUploadCommand::send(m_zr, req, "getFileDirPath", resp, answered))
        return Found::Unknown;
    for (const ZrFolderInfo& f : qAsConst(resp.list)) {
        // A match without a positive id is passed over, so dirId is written only together with
        // Yes.
        if (f.name == name && f.fid > 0) {
            dirId = f.fid;
            return Found::Yes;
        }
    }
    return Found::No;
}

QVUploadFolderFinder::Found QVUploadFolderFinder::inGroupFolder(const UploadFileInfo& folder, const QString& name,
                                                                qint64& dirId)
{
    int offset = 0;
    for (int page = 0; page < kMaxGroupPages; ++page) {
        GetPubFileListReq req;
        req.groupId = int(folder.groupId);
        req.fileId = folder.dirId;
        req.offset = offset;
        req.pageSize = kGroupPageSize;
        req.isDir = true;
        GetPubFileListResp resp;
        bool answered = false;
        if (!QVUploadCommand::send(m_zr, req, "getPubFileList", resp, answered))
            return Found::Unknown;
        for (const ZrFileInfo& f : qAsConst(resp.list)) {
            if (!f.isFile && f.name == name && f.id > 0) {
                dirId = f.id;
                return Found::Yes;
            }
        }
        // The offset grows by the entries received, not by the page size, so a short page skips
        // nothing. With totalNum 250 and full pages the requests start at 0, 100 and 200; the
        // offset then reaches 250 and the name is proven absent. An empty page also ends the loop,
        // whatever totalNum says.
        offset += resp.list.size();
        if (resp.list.isEmpty() || offset >= resp.totalNum)
            return Found::No;
    }
    // A folder longer than any read: not proven absent.
    return Found::Unknown;
}

QVUploadFolderFinder::Found QVUploadFolderFinder::await(const UploadFileInfo& folder, const QString& name,
                                                        qint64& dirId, const std::function<bool()>& keepWaiting)
{
    const int bound = g_lookWaitMs > 0 ? g_lookWaitMs.load() : kRouteWaitMs;
    int pause = g_lookPauseMs > 0 ? g_lookPauseMs.load() : kRoutePauseMs;
    QElapsedTimer lost;
    lost.start();
    for (;;) {
        const Found found = find(folder, name, dirId);
        if (found != Found::Unknown)
            return found;
        qCInfo(lcTransfer) << "QVUploadFolderFinder - an answer was lost; looking for the folder again in" << pause
                           << "ms.";
        for (int waited = 0; waited < pause; waited += kSliceMs) {
            // Checked before each slice, so a stop is noticed after about 50 ms even in a pause of
            // 5000 ms. The clock started before the first look, so time spent in find() counts
            // towards the bound too.
            if (!keepWaiting() || lost.elapsed() >= bound)
                return Found::Unknown;
            QThread::msleep(unsigned(qMin(kSliceMs, pause - waited)));
        }
        // With the named values the pauses run 500, 1000, 2000, 4000 and then 5000 ms each time.
        pause = qMin(pause * 2, kRouteLongestPauseMs);
    }
}
