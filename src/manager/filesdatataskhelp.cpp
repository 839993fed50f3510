#include "filesdatataskhelp.h"

#include "failurereason.h"
#include "devicecommand.h"
#include "manager/networkshare.h"
#include "types/usbinfo.h"
#include "types/zrfileinfo.h"
#include "types/transferstate.h"
#include "protocols/dirpathresp.h"
#include "protocols/getdirpathreq.h"
#include "protocols/getexterlinkreslistresp.h"
#include "protocols/getexternalfilereq.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/getlinkdirpathreq.h"
#include "protocols/getpubfilelistreq.h"
#include "protocols/getpubfilelistresp.h"
#include "protocols/getusersharefilesfordirreq.h"
#include "protocols/getusersharefilesfordirresp.h"
#include "storages/zandoril.h"
#include "utils/localname.h"
#include "utils/logcategories.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <atomic>

namespace {

// Download kinds: where the entries come from, and so how a folder is listed.
enum Kind {
    DeviceFolder = 0,
    SharedByUsers = 1,
    UsbDisk = 2,
    SdCard = 3,
    Samba = 4,
    SafeBox = 5,
    PublicGroup = 6,
    ShareLink = 7
};

// Sort condition of the folder pages (by name) and of the group pages.
constexpr int kDeviceCondition = 2;
constexpr int kGroupCondition = 3;

std::atomic<int> g_routePauseMs{0};
std::atomic<int> g_routeWaitMs{0};

} // namespace

void FilesDataTaskHelp::setRouteWait(int firstPauseMs, int boundMs)
{
    g_routePauseMs = firstPauseMs;
    g_routeWaitMs = boundMs;
}

void FilesDataTaskHelp::abandon()
{
    QMutexLocker locker(&m_waitLock);
    m_abandoned = true;
    m_waitEnd.wakeAll();
}

bool FilesDataTaskHelp::pause(int ms)
{
    QMutexLocker locker(&m_waitLock);
    const QDeadlineTimer deadline(ms);
    while (!m_abandoned && !deadline.hasExpired())
        m_waitEnd.wait(&m_waitLock, deadline);
    return !m_abandoned;
}

FilesDataTaskHelp::FilesDataTaskHelp(QObject* parent)
    : QObject(parent)
{
}

bool FilesDataTaskHelp::init(Zandoril* session)
{
    m_session = session;
    return true;
}

bool FilesDataTaskHelp::getSubFileTask(DownFileInfo& folder, int kind, QList<DownFileInfo>& found)
{
    m_folder = folder;
    m_page = 1;
    m_total = 0;
    m_collected.clear();
    m_error.clear();
    const bool ok = m_session && listWaitingForRoute(kind);
    if (!ok) {
        if (m_error.isEmpty())
            m_error = FailureReason::keep("FilesDataTaskHelp", QT_TR_NOOP("Network Error"));
        qCWarning(lcTransfer) << "FilesDataTaskHelp::getSubFileTask - listing failed, folder fId" << folder.fId
                              << FailureReason::shown(m_error);
        m_collected.clear();
        return false;
    }
    if (m_collected.isEmpty()) {
        found.append(emptyFolderRow());
    } else {
        separateFolderNames(m_collected);
        found.append(m_collected);
    }
    m_collected.clear();
    return true;
}

// A page that came back refused, or a folder too large, fails the listing at
// once. One not answered, or a session without a route, is what a lost route
// looks like: the listing waits for it and goes on from that page (the pages
// before are kept, and the page numbers move on only with a page answered),
// so no page is listed twice and none is missed. A share link's instance
// does not come back by itself: its listing fails as it stands.
bool FilesDataTaskHelp::listWaitingForRoute(int kind)
{
    const NetworkShare share = NetworkShare::extlink(m_folder.shareId, m_folder.extractedCode);
    const bool waits = m_folder.shareId.isEmpty();
    const int bound = g_routeWaitMs > 0 ? g_routeWaitMs.load() : kRouteWaitMs;
    int pauseMs = g_routePauseMs > 0 ? g_routePauseMs.load() : kRoutePauseMs;
    QElapsedTimer lost;
    for (;;) {
        bool reached = false;
        m_unanswered = false;
        const bool ok = m_session->device_online(share, [this, kind, &reached](Sdk* sdk, bool) {
            reached = true;
            return listByKind(sdk, kind);
        });
        if (ok)
            return true;
        if (!waits || (reached && !m_unanswered))
            return false;
        if (!lost.isValid()) {
            qCInfo(lcTransfer) << "FilesDataTaskHelp::listWaitingForRoute - no route, folder fId" << m_folder.fId
                               << "waits at page" << m_page;
            lost.start();
        }
        if (lost.elapsed() >= bound) {
            m_error = FailureReason::keep("FilesDataTaskHelp", QT_TR_NOOP("The device could not be reached"));
            return false;
        }
        if (!pause(std::min<qint64>(pauseMs, bound - lost.elapsed())))
            return false;
        pauseMs = std::min(pauseMs * 2, kRouteLongestPauseMs);
    }
}

bool FilesDataTaskHelp::listByKind(Sdk* sdk, int kind)
{
    switch (kind) {
    case DeviceFolder:
        return listDeviceFolder(sdk, false);
    case SafeBox:
        return listDeviceFolder(sdk, true);
    case SharedByUsers:
        return listSharedFolder(sdk);
    case UsbDisk:
        return listOutside(sdk, 1);
    case SdCard:
        return listOutside(sdk, 2);
    case Samba:
        return listOutside(sdk, 3);
    case PublicGroup:
        return listGroupFolder(sdk);
    case ShareLink:
        return listLinkFolder(sdk);
    default:
        m_error = FailureReason::keep("FilesDataTaskHelp", QT_TR_NOOP("Unknown error"));
        return false;
    }
}

// Appends one page; false when the folder holds more than can be kept.
template <typename Entries>
bool FilesDataTaskHelp::collect(const Entries& entries)
{
    for (const auto& e : entries) {
        if (m_collected.size() >= kMaxEntries) {
            m_error = FailureReason::keep("FilesDataTaskHelp", QT_TR_NOOP("The folder holds too many files"));
            return false;
        }
        m_collected.append(rowOf(e));
    }
    return true;
}

// Fetches pages with makeReq until more() says the last one came, or a page
// comes empty: a device that keeps announcing more pages without sending
// entries cannot hold the queue.
template <typename Req, typename Resp, typename MakeReq, typename More>
bool FilesDataTaskHelp::pages(Sdk* sdk, const std::string& command, MakeReq makeReq, More more)
{
    for (;;) {
        Req req = makeReq();
        Resp resp;
        if (!DeviceCommand::send(sdk, req, command, resp, m_error, &m_unanswered) || !collect(resp.list))
            return false;
        if (resp.list.isEmpty() || !more(resp))
            return true;
    }
}

bool FilesDataTaskHelp::listDeviceFolder(Sdk* sdk, bool safeBox)
{
    return pages<GetDirPathReq, DirPathResp>(
        sdk, "getDirPath",
        [&] {
            return GetDirPathReq(std::string(), m_folder.fileId, m_page, 0, kPageSize, false, kDeviceCondition,
                                 safeBox);
        },
        [this](const DirPathResp& r) { return m_page++ < r.totalPages; });
}

bool FilesDataTaskHelp::listSharedFolder(Sdk* sdk)
{
    return pages<GetUserShareFilesForDirReq, GetUserShareFilesForDirResp>(
        sdk, "getUserShareFilesForDir",
        [this] {
            GetUserShareFilesForDirReq req;
            req.pageNo = m_page;
            req.pageSize = kPageSize;
            req.fileId = m_folder.fileId;
            req.fileType = 2;
            return req;
        },
        [this](const GetUserShareFilesForDirResp& r) { return m_page++ < r.totalPages; });
}

bool FilesDataTaskHelp::listOutside(Sdk* sdk, int storage)
{
    return pages<GetExternalFileReq, GetExternalFileResp>(
        sdk, GetExternalFileReq::getExternalFileCmd(storage),
        [this] { return GetExternalFileReq(m_page, kPageSize, m_folder.usbFilePath); },
        [this](const GetExternalFileResp& r) { return m_page++ < r.totalPages; });
}

bool FilesDataTaskHelp::listGroupFolder(Sdk* sdk)
{
    return pages<GetPubFileListReq, GetPubFileListResp>(
        sdk, "getPubFileList",
        [this] {
            GetPubFileListReq req;
            req.groupId = m_folder.groupId;
            req.fileId = m_folder.fileId;
            req.offset = m_total;
            req.pageSize = kPageSize;
            req.isSort = false;
            req.isDir = false;
            req.condition = kGroupCondition;
            return req;
        },
        [this](const GetPubFileListResp& r) {
            m_total += r.list.size();
            return m_total < r.totalNum;
        });
}

bool FilesDataTaskHelp::listLinkFolder(Sdk* sdk)
{
    return pages<GetLinkDirPathReq, GetExterLinkResListResp>(
        sdk, "getLinkDirPath", [this] { return GetLinkDirPathReq(m_folder.fileId, m_page, kPageSize); },
        [this](const GetExterLinkResListResp&) {
            ++m_page;
            return true;
        });
}

// Local path of an entry inside the downloaded folder: each level a safe name.
QString FilesDataTaskHelp::childPath(const QString& name, bool isFolder) const
{
    if (!isFolder)
        return m_folder.pNamePath;
    return m_folder.pNamePath + QLatin1Char('/') + LocalName::component(name);
}

// Names the device keeps apart can meet once made safe ("..", "." and a file
// "_" all become "_"): a local folder must not land on a name that a file, or
// another folder, of the same folder takes, or its contents could not be
// saved. Files keep their safe names (numbered among themselves when they are
// saved); folders whose names came through unchanged keep theirs where free;
// every other folder takes the first free numbered name, as a file would.
void FilesDataTaskHelp::separateFolderNames(QList<DownFileInfo>& rows) const
{
    QSet<QString> taken;
    QHash<QString, int> nextNumber;
    auto takeFree = [&](const QString& base) {
        int n = nextNumber.value(base, 0);
        while (taken.contains(LocalName::numbered(base, n)))
            ++n;
        nextNumber.insert(base, n + 1);
        const QString name = LocalName::numbered(base, n);
        taken.insert(name);
        return name;
    };
    for (const DownFileInfo& r : qAsConst(rows)) {
        if (!r.isFolder)
            takeFree(r.localName());
    }
    QList<int> moved;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isFolder)
            continue;
        const QString safe = rows.at(i).localName();
        if (safe == rows.at(i).fileName && !taken.contains(safe))
            taken.insert(safe);
        else
            moved.append(i);
    }
    for (int i : qAsConst(moved)) {
        DownFileInfo& r = rows[i];
        r.pNamePath = m_folder.pNamePath + QLatin1Char('/') + takeFree(r.localName());
    }
}

// An entry of the listed folder as a sub row of the downloaded folder.
template <typename Entry>
DownFileInfo FilesDataTaskHelp::rowOf(const Entry& e) const
{
    DownFileInfo r = DownFileInfo::fromEntry(e);
    r.isSubItem = true;
    r.accessId = m_folder.accessId;
    r.deviceId = m_folder.deviceId;
    r.savePath = m_folder.savePath;
    r.pId = m_folder.pId;
    r.shareId = m_folder.shareId;
    r.extractedCode = m_folder.extractedCode;
    r.pNamePath = childPath(e.name, r.isFolder);
    return r;
}

DownFileInfo FilesDataTaskHelp::emptyFolderRow() const
{
    DownFileInfo r;
    r.fileId = m_folder.fileId;
    r.isFolder = m_folder.isFolder;
    r.fileName = m_folder.fileName;
    r.usbFilePath = m_folder.usbFilePath;
    r.filePath = m_folder.filePath;
    r.fileSize = m_folder.fileSize;
    r.accessId = m_folder.accessId;
    r.deviceId = m_folder.deviceId;
    r.savePath = m_folder.savePath;
    r.pId = m_folder.pId;
    r.shareId = m_folder.shareId;
    r.extractedCode = m_folder.extractedCode;
    r.pNamePath = m_folder.pNamePath;
    r.fileState = TransferState::Waiting;
    r.isSubItem = true;
    r.isEmptyFolder = true;
    return r;
}
