/*
 * Turns calls for one storage device into asynchronous requests. A request method emits a signal
 * whose slot runs on the service's own thread and starts a job on the thread pool; the job sends
 * the command, waits for the device and emits the matching answer signal. Jobs share the session,
 * the disk list and a gate that closes when the service stops. An answer is dropped if the gate
 * has closed or its requester is gone. init has to come before any request, as it supplies the
 * session and connects the signals; reset disconnects them and lets the session go once running
 * jobs are done.
 */
#include "zandorildevice.h"

#include "manager/qvdownloadmanager.h"
#include "protocols/addtosafetyboxreq.h"
#include "protocols/btaddtaskreq.h"
#include "protocols/btdeletetaskreq.h"
#include "protocols/btgettasklistreq.h"
#include "protocols/btgettaskorderinforeq.h"
#include "protocols/btgettorrentdetailsreq.h"
#include "protocols/btoperatetaskreq.h"
#include "protocols/changepubgroupownerreq.h"
#include "protocols/checksafetyboxpwdreq.h"
#include "protocols/checksafetyboxreq.h"
#include "protocols/cleancopyfilelistsreq.h"
#include "protocols/copyfilefaillistsreq.h"
#include "protocols/copyfilelistsreq.h"
#include "protocols/copyfilesusertouserreq.h"
#include "protocols/copyperipheraltopubreq.h"
#include "protocols/copypubtoperipheralreq.h"
#include "protocols/copysambtodevicereq.h"
#include "protocols/copytoperipheralreq.h"
#include "protocols/copytosambreq.h"
#include "protocols/copyusbtodevicereq.h"
#include "protocols/createdirreq.h"
#include "protocols/createexternallinkreq.h"
#include "protocols/createlabelreq.h"
#include "protocols/createpubdirreq.h"
#include "protocols/createpubdirsreq.h"
#include "protocols/createpubgroupreq.h"
#include "protocols/deletecopyfaillistsreq.h"
#include "protocols/deletedirorfilereq.h"
#include "protocols/deletelabelreq.h"
#include "protocols/deletepubdirorfilereq.h"
#include "protocols/delexternallinkreq.h"
#include "protocols/delpubgroupmemberreq.h"
#include "protocols/delpubgroupreq.h"
#include "protocols/delrelatelabelreq.h"
#include "protocols/editpubgroupmemberreq.h"
#include "protocols/exitpubgroupreq.h"
#include "protocols/findfilefortypereq.h"
#include "protocols/findlabelfilereq.h"
#include "protocols/findlabelreq.h"
#include "protocols/findsharefilereq.h"
#include "protocols/getdirpathreq.h"
#include "protocols/getdisklistreq.h"
#include "protocols/getdocfortypereq.h"
#include "protocols/getexterlinkreslistreq.h"
#include "protocols/getexternalfilereq.h"
#include "protocols/getexternallinklistreq.h"
#include "protocols/getfiledirpathreq.h"
#include "protocols/getlabelfilelistreq.h"
#include "protocols/getlabellistreq.h"
#include "protocols/getlinkdirpathreq.h"
#include "protocols/getmediafilegroupreq.h"
#include "protocols/getoutsidedirreq.h"
#include "protocols/getpubfilelistreq.h"
#include "protocols/getpubgroupdetailreq.h"
#include "protocols/getpubgrouplistreq.h"
#include "protocols/getpubgroupmemlistreq.h"
#include "protocols/getrecyclelistreq.h"
#include "protocols/getsafetyboxfiledirpathreq.h"
#include "protocols/getsafetyboxlistreq.h"
#include "protocols/getsambadirpathreq.h"
#include "protocols/getsamdisksreq.h"
#include "protocols/getsharefilereq.h"
#include "protocols/getshareuserlistreq.h"
#include "protocols/getusersharefilereq.h"
#include "protocols/getusersharefilesfordirreq.h"
#include "protocols/modifydirreq.h"
#include "protocols/modifyfilereq.h"
#include "protocols/modifypubdirorfilereq.h"
#include "protocols/modifypubgroupnamereq.h"
#include "protocols/movedirorfilereq.h"
#include "protocols/moveinsafetyboxreq.h"
#include "protocols/moviefiletopersonreq.h"
#include "protocols/moviefiletopubreq.h"
#include "protocols/moviepubdirorfilereq.h"
#include "protocols/mylovereq.h"
#include "protocols/pubcopyfiletopubreq.h"
#include "protocols/recycleclearreq.h"
#include "protocols/recycledeletefilereq.h"
#include "protocols/recyclerestorereq.h"
#include "protocols/relatelabelreq.h"
#include "protocols/removefromsafetyboxreq.h"
#include "protocols/retrycopytaskreq.h"
#include "protocols/searchdirpathreq.h"
#include "protocols/setsafetyboxpwdreq.h"
#include "protocols/sharefiletoallreq.h"
#include "protocols/sharefiletocancelreq.h"
#include "protocols/sharefiletousersreq.h"
#include "protocols/updatelabelreq.h"
#include "protocols/usbdeletefilereq.h"
#include "protocols/zrcommands2.h"
#include "storages/qmlregistration.h"
#include "storages/thumb/thumbi.h"
#include "types/deviceinfo.h"
#include "types/replycode.h"
#include "types/userinfo.h"
#include "utils/handoff.h"
#include "utils/jobgate.h"
#include "utils/logcategories.h"
#include "utils/utils.h"
#include "utils/zrhandles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// Every command waits this long for its answer, but a delete (its bound grows
// with its entries) and the attached-storage poll, which the session sends on
// a timer.
constexpr int kTimeout = 30;
// Kept far below the common bound: an unanswered poll holds its pool job for 5 seconds here, where
// kTimeout would hold it for 30.
constexpr int kExternalDeviceTimeout = 5;
// Batched requests (deletes, restores, moves out of the safe box) send at
// most this many entries each.
constexpr int kBatchSize = 10;
// A delete's bound grows by a second per this many entries (10 entries: the
// bound of every command; 3,000 in one group request: 180 s).
constexpr int kDeletedPerSecond = 20;
// Zero stands for "not set": deleteBound then falls back on kTimeout and kDeletedPerSecond. Both
// are atomic because setDeleteBound may write them while slots and pool jobs are working out a
// bound.
std::atomic<int> g_deleteBoundS{0};
std::atomic<int> g_deletedPerSecond{0};

// Fills the request fields of type std::string. toStdString gives UTF-8, so file names outside
// ASCII keep their characters.
std::string utf8(const QString& text) { return text.toStdString(); }

// These two overloads let sendInBatches copy an element of either container with the same call.
// The map overload keeps the key, so an entry in a batch still carries the key under which the
// caller gave its id.
void addTo(QMap<int, qint64>& map, QMap<int, qint64>::const_iterator it) { map.insert(it.key(), it.value()); }

void addTo(QStringList& list, QStringList::const_iterator it) { list.append(*it); }

// Sends items in batches of at most kBatchSize, one after another, through
// sendBatch (true when the batch's answer is a success), and stops after the
// first failed batch. The last batch goes out even when empty, so an empty
// selection still makes one request. Returns the items that went out.
template <typename Items, typename SendBatch> Items sendInBatches(const Items& items, SendBatch sendBatch)
{
    // Runs ahead of what the device accepted, because it also takes in the batch that fails. With
    // 25 items and a refusal of the second batch it holds 20 items, of which the device took 10.
    Items sent;
    Items batch;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        // A full batch leaves only when a further item needs its place. So 23 items go out as 10,
        // 10 and 3, and 20 items as 10 and 10 with no empty request after them.
        if (batch.size() == kBatchSize) {
            if (!sendBatch(batch))
                return sent;
            batch.clear();
        }
        addTo(batch, it);
        addTo(sent, it);
    }
    // Holds 1 to 10 items, or none for an empty selection. Its result is not looked at because no
    // batch follows that it could stop; sendBatch itself records success or failure for the
    // caller.
    sendBatch(batch);
    return sent;
}

// A batch the device took joins what the series did; passes ok on.
bool tookBatch(bool ok, const QMap<int, qint64>& batch, BatchOutcome& outcome)
{
    // A refused batch adds nothing, so outcome.done stays the list of entries the device
    // confirmed. The list that sendInBatches returns is wider, as it names the refused batch too.
    if (ok) {
        for (auto it = batch.cbegin(); it != batch.cend(); ++it)
            outcome.done.insert(it.key(), it.value());
    }
    return ok;
}

// File and folder ids are written whole as 64-bit numbers. A group id is a
// 32-bit field of the commands that name a target group: one that does not fit
// is refused, never cut to another group's id.
bool fitsGroupField(qint64 groupId)
{
    // 2147483647 still fits and 2147483648 does not. Without the test, 4294967301 (2^32 + 5) cast
    // to int would become 5 and the request would reach group 5.
    return groupId >= std::numeric_limits<qint32>::min() && groupId <= std::numeric_limits<qint32>::max();
}

// Fills the answer as if the device had refused, so a caller handles this case through the same
// code and message as any other failure. It is a free function without a tr() of its own, hence
// the explicit translate call with the class's context.
void refuseWideGroup(APIBase& response)
{
    response.code = ReplyCode::IdOutOfRange;
    response.message = QCoreApplication::translate("ZandorilDevice",
        "This device cannot reach the chosen public group. Choose another group, or update the device's software.")
                           .toStdString();
}

// The device pages share links by page number; the callers by row offset.
int pageOfOffset(int offset, int pageSize) { return pageSize > 0 ? offset / pageSize + 1 : 1; }

} // namespace

// The service has a thread of its own, which is handed this object while it is being built. No
// session is known yet, so zrNet() gives null until init, and the members that use it test for
// that.
ZandorilDevice::ZandorilDevice(QObject* parent)
    : ZandorilNet(nullptr)
    , Executer(parent)
    , m_gate(std::make_shared<JobGate>())
    , m_thread(this, QStringLiteral("ZandorilDevice"))
{
    // Signals cross threads here, and Qt can queue only arguments whose types it knows. The
    // registrations come before any connection is made, so no queued call is lost for want of a
    // type.
    registerZandorilMetaTypes();
    qRegisterMetaType<BTGetTaskOrderInfoResp>("BTGetTaskOrderInfoResp");
    qRegisterMetaType<BTGetTorrentDetailsResp>("BTGetTorrentDetailsResp");
    qRegisterMetaType<QList<int>>("QList<int>");
    // Jobs run on the pool and not on the service's thread. A device that is slow to answer then
    // occupies one pool thread, while the slots of later requests can still run.
    setPool(Utils::gThreadPool());
}

ZandorilDevice::~ZandorilDevice()
{
    // From the owner's thread. No job starts from here on, the thread ends
    // after the request under way (the queued ones go unanswered, as the gate
    // would leave them), and the jobs on the pool, which use this object until
    // they report, end before the object does.
    m_gate->close();
    m_thread.end();
    // Has to come after the thread has ended: until then one of its slots could still hand the
    // pool another job.
    m_gate->waitIdle();
}

// Returns false, with nothing changed, when there is no session. The session is set before wire(),
// so the first slot to run already finds it. Connections are made without looking for existing
// ones: a second init without a reset between them would run the slot of each request twice.
bool ZandorilDevice::init(Zandoril* session, QVDownloadManager* downloads)
{
    if (!session)
        return false;
    setZrNet(session);
    m_downloads = downloads;
    // The service's thread runs from the constructor on: what is set here
    // reaches it with the first request, queued through Qt's own locks.
    handoff::give(this);
    wire();
    if (m_downloads) {
        // Without a download manager the service still works, but addDownloadFile and
        // addDownUsbFiles return false. These connections are recorded in m_wiring as well, so
        // unwire cuts them together with the request signals.
        m_wiring.append(connect(m_downloads, &QVDownloadManager::rAddDownFiles, this, &ZandorilDevice::oAddDownFiles));
        m_wiring.append(
            connect(m_downloads, &QVDownloadManager::rAddDownUsbFiles, this, &ZandorilDevice::oAddDownUsbFiles));
    }
    return true;
}

// Stops the work on the session in steps. A slot that is already queued can still run after the
// disconnect, but the job it starts finds the gate closed. The session is let go only when the
// running jobs have left the gate, because they reach it through zrNet() while they work.
void ZandorilDevice::reset()
{
    unwire();
    m_gate->close();
    m_gate->waitIdle();
    setZrNet(nullptr);
    m_downloads = nullptr;
}

// Pairs each request signal with the slot of the same name, such as sDisklist with oDisklist. A
// new request needs its line here: without it the public method would still emit the signal and
// report true, but no slot would run and no answer would come.
void ZandorilDevice::wire()
{
    // Request signals run their slots queued on this service's thread.
    auto link = [this](auto signal, auto slot) { m_wiring.append(connect(this, signal, this, slot)); };
    // connect checks at compile time that the slot can take the signal's arguments. A parameter
    // added to a slot therefore has to be added to its signal, and to the method that emits it.
    link(&ZandorilDevice::sDisklist, &ZandorilDevice::oDisklist);
    link(&ZandorilDevice::sSambDisks, &ZandorilDevice::oSambDisks);
    link(&ZandorilDevice::sOutsideDir, &ZandorilDevice::oOutsideDir);
    link(&ZandorilDevice::sGetExternalDevice, &ZandorilDevice::oGetExternalDevice);
    link(&ZandorilDevice::sExternalPath, &ZandorilDevice::oExternalPath);
    link(&ZandorilDevice::sFileDirPath, &ZandorilDevice::oFileDirPath);
    link(&ZandorilDevice::sSambDirPath, &ZandorilDevice::oSambDirPath);
    link(&ZandorilDevice::sFilelist, &ZandorilDevice::oFilelist);
    link(&ZandorilDevice::sSearchFilelist, &ZandorilDevice::oSearchFilelist);
    link(&ZandorilDevice::sMediaFilelist, &ZandorilDevice::oMediaFilelist);
    link(&ZandorilDevice::sSearchMediaFilelist, &ZandorilDevice::oSearchMediaFilelist);
    link(&ZandorilDevice::sSearchCollectFilelist, &ZandorilDevice::oSearchCollectFilelist);
    link(&ZandorilDevice::sDocFilelist, &ZandorilDevice::oDocFilelist);
    link(&ZandorilDevice::sSearchDocFilelist, &ZandorilDevice::oSearchDocFilelist);
    link(&ZandorilDevice::sFileCopy, &ZandorilDevice::oFileCopy);
    link(&ZandorilDevice::sFileMove, &ZandorilDevice::oFileMove);
    link(&ZandorilDevice::sCreateFolder, &ZandorilDevice::oCreateFolder);
    link(&ZandorilDevice::sDirRename, &ZandorilDevice::oDirRename);
    link(&ZandorilDevice::sFileRename, &ZandorilDevice::oFileRename);
    link(&ZandorilDevice::sNewFolder, &ZandorilDevice::oNewFolder);
    link(&ZandorilDevice::sFileDelete, &ZandorilDevice::oFileDelete);
    link(&ZandorilDevice::sFileCollect, &ZandorilDevice::oFileCollect);
    link(&ZandorilDevice::sRecycleFilelist, &ZandorilDevice::oRecycleFilelist);
    link(&ZandorilDevice::sRecycleClear, &ZandorilDevice::oRecycleClear);
    link(&ZandorilDevice::sRecycleRestoreFile, &ZandorilDevice::oRecycleRestoreFile);
    link(&ZandorilDevice::sRecycleDeleteFile, &ZandorilDevice::oRecycleDeleteFile);
    link(&ZandorilDevice::sLabelList, &ZandorilDevice::oLabelList);
    link(&ZandorilDevice::sLabelFilelist, &ZandorilDevice::oLabelFilelist);
    link(&ZandorilDevice::sLabelFilelist2, &ZandorilDevice::oLabelFilelist2);
    link(&ZandorilDevice::sSearchLabellist, &ZandorilDevice::oSearchLabellist);
    link(&ZandorilDevice::sSearchLabelFilelist, &ZandorilDevice::oSearchLabelFilelist);
    link(&ZandorilDevice::sLabelCreate, &ZandorilDevice::oLabelCreate);
    link(&ZandorilDevice::sLabelRename, &ZandorilDevice::oLabelRename);
    link(&ZandorilDevice::sLabelDelete, &ZandorilDevice::oLabelDelete);
    link(&ZandorilDevice::sLabelRelate, &ZandorilDevice::oLabelRelate);
    link(&ZandorilDevice::sDelLabelRelate, &ZandorilDevice::oDelLabelRelate);
    link(&ZandorilDevice::sSambCopyToDisk, &ZandorilDevice::oSambCopyToDisk);
    link(&ZandorilDevice::sUsbCopyToDisk, &ZandorilDevice::oUsbCopyToDisk);
    link(&ZandorilDevice::sUsbDelteFile, &ZandorilDevice::oUsbDelteFile);
    link(&ZandorilDevice::sDiskCopyToUsb, &ZandorilDevice::oDiskCopyToUsb);
    link(&ZandorilDevice::sDiskCopyToSamb, &ZandorilDevice::oDiskCopyToSamb);
    link(&ZandorilDevice::sCopyFilesUserToUser, &ZandorilDevice::oCopyFilesUserToUser);
    link(&ZandorilDevice::sFileMoveToSafeBox, &ZandorilDevice::oFileMoveToSafeBox);
    link(&ZandorilDevice::sFileMoveToSafeBox2, &ZandorilDevice::oFileMoveToSafeBox2);
    link(&ZandorilDevice::sSetSafetyBoxPwd, &ZandorilDevice::oSetSafetyBoxPwd);
    link(&ZandorilDevice::sRemoveFromSafetyBox, &ZandorilDevice::oRemoveFromSafetyBox);
    link(&ZandorilDevice::sMoveInSafetyBox, &ZandorilDevice::oMoveInSafetyBox);
    link(&ZandorilDevice::sCheckSafetyBoxPwd, &ZandorilDevice::oCheckSafetyBoxPwd);
    link(&ZandorilDevice::sCheckSafetyBox, &ZandorilDevice::oCheckSafetyBox);
    link(&ZandorilDevice::sGetSafetyBoxList, &ZandorilDevice::oGetSafetyBoxList);
    link(&ZandorilDevice::sGetSafetyBoxFileDirPath, &ZandorilDevice::oGetSafetyBoxFileDirPath);
    link(&ZandorilDevice::sSearchSafetyBoxFile, &ZandorilDevice::oSearchSafetyBoxFile);
    link(&ZandorilDevice::sFileCreateExtlink, &ZandorilDevice::oFileCreateExtlink);
    link(&ZandorilDevice::sGetExtlinkList, &ZandorilDevice::oGetExtlinkList);
    link(&ZandorilDevice::sGetExterLinkResList, &ZandorilDevice::oGetExterLinkResList);
    link(&ZandorilDevice::sGetLinkDirPath, &ZandorilDevice::oGetLinkDirPath);
    link(&ZandorilDevice::sDelExternalLink, &ZandorilDevice::oDelExternalLink);
    link(&ZandorilDevice::sGetShareFile, &ZandorilDevice::oGetShareFile);
    link(&ZandorilDevice::sGetUserShareFile, &ZandorilDevice::oGetUserShareFile);
    link(&ZandorilDevice::sGetShareUserList, &ZandorilDevice::oGetShareUserList);
    link(&ZandorilDevice::sGetUserShareFilesForDir, &ZandorilDevice::oGetUserShareFilesForDir);
    link(&ZandorilDevice::sGetShareUserAndGroupList, &ZandorilDevice::oGetShareUserAndGroupList);
    link(&ZandorilDevice::sShareFileToAll, &ZandorilDevice::oShareFileToAll);
    link(&ZandorilDevice::sShareFileToUsers, &ZandorilDevice::oShareFileToUsers);
    link(&ZandorilDevice::sShareFileToCancel, &ZandorilDevice::oShareFileToCancel);
    link(&ZandorilDevice::sFindShareFile, &ZandorilDevice::oFindShareFile);
    link(&ZandorilDevice::sBtAddTask, &ZandorilDevice::oBtAddTask);
    link(&ZandorilDevice::sBtOperateTask, &ZandorilDevice::oBtOperateTask);
    link(&ZandorilDevice::sBtGetTaskList, &ZandorilDevice::oBtGetTaskList);
    link(&ZandorilDevice::sBtGetTaskOrderInfo, &ZandorilDevice::oBtGetTaskOrderInfo);
    link(&ZandorilDevice::sBtDeleteTask, &ZandorilDevice::oBtDeleteTask);
    link(&ZandorilDevice::sBtGetTorrentDetails, &ZandorilDevice::oBtGetTorrentDetails);
    link(&ZandorilDevice::sCreatePubGroup, &ZandorilDevice::oCreatePubGroup);
    link(&ZandorilDevice::sModifyPubGroupName, &ZandorilDevice::oModifyPubGroupName);
    link(&ZandorilDevice::sDelPubGroup, &ZandorilDevice::oDelPubGroup);
    link(&ZandorilDevice::sEditPubGroupMember, &ZandorilDevice::oEditPubGroupMember);
    link(&ZandorilDevice::sDelPubGroupMember, &ZandorilDevice::oDelPubGroupMember);
    link(&ZandorilDevice::sExitPubGroup, &ZandorilDevice::oExitPubGroup);
    link(&ZandorilDevice::sChangePubGroupOwner, &ZandorilDevice::oChangePubGroupOwner);
    link(&ZandorilDevice::sGetPubGroupList, &ZandorilDevice::oGetPubGroupList);
    link(&ZandorilDevice::sGetPubGroupMemList, &ZandorilDevice::oGetPubGroupMemList);
    link(&ZandorilDevice::sGetPubFileList, &ZandorilDevice::oGetPubFileList);
    link(&ZandorilDevice::sCreatePubDir, &ZandorilDevice::oCreatePubDir);
    link(&ZandorilDevice::sModifyPubDirOrFile, &ZandorilDevice::oModifyPubDirOrFile);
    link(&ZandorilDevice::sDeletePubDirOrFile, &ZandorilDevice::oDeletePubDirOrFile);
    link(&ZandorilDevice::sMoviePubDirOrFile, &ZandorilDevice::oMoviePubDirOrFile);
    link(&ZandorilDevice::sMovieFileToPub, &ZandorilDevice::oMovieFileToPub);
    link(&ZandorilDevice::sCopyPeripheralToPub, &ZandorilDevice::oCopyPeripheralToPub);
    link(&ZandorilDevice::sMovieFileToPerson, &ZandorilDevice::oMovieFileToPerson);
    link(&ZandorilDevice::sCreatePubDirs, &ZandorilDevice::oCreatePubDirs);
    link(&ZandorilDevice::sPubCopyFileToPub, &ZandorilDevice::oPubCopyFileToPub);
    link(&ZandorilDevice::sGetPubGroupDetail, &ZandorilDevice::oGetPubGroupDetail);
    link(&ZandorilDevice::sCopyFileLists, &ZandorilDevice::oCopyFileLists);
    link(&ZandorilDevice::sCleanCopyFileLists, &ZandorilDevice::oCleanCopyFileLists);
    link(&ZandorilDevice::sCopyFileFailLists, &ZandorilDevice::oCopyFileFailLists);
    link(&ZandorilDevice::sRetryCopyTask, &ZandorilDevice::oRetryCopyTask);
    link(&ZandorilDevice::sDeleteCopyFailLists, &ZandorilDevice::oDeleteCopyFailLists);
}

// Cuts exactly the connections recorded by wire() and init, so the ones that others made to the
// answer signals stay in place. Emptying the list keeps a later call from working through dead
// connections again.
void ZandorilDevice::unwire()
{
    for (const QMetaObject::Connection& c : m_wiring)
        disconnect(c);
    m_wiring.clear();
}

// ---- state -------------------------------------------------------------------

QString ZandorilDevice::diskNo()
{
    // Gives the serial number of the first disk, or an empty string while the list is empty. The
    // test and the read share one lock, because a disk-list job on the pool could replace the list
    // between them.
    QMutexLocker locker(&m_diskLock);
    return m_disks.isEmpty() ? QString() : m_disks.first().serialNo;
}

// Counts the jobs that have passed the gate and are not finished. A job still waiting for a pool
// thread has not taken its pass yet and is not in the number.
int ZandorilDevice::runningJobs() const { return m_gate->inside(); }

// Hands out a copy made under the lock, so a caller can walk through it while a new answer
// replaces m_disks.
QList<DiskInfo> ZandorilDevice::disks()
{
    QMutexLocker locker(&m_diskLock);
    return m_disks;
}

// oDisklist calls this from a pool thread, hence the lock. The list is replaced as a whole, so a
// reader sees the old disks or the new ones and never a mixture.
void ZandorilDevice::replaceDisks(const QList<DiskInfo>& disks)
{
    QMutexLocker locker(&m_diskLock);
    m_disks = disks;
}

// Setting the current value again emits nothing. A listener that writes the value back when
// selectedChanged arrives therefore does not start an endless round of signals.
void ZandorilDevice::setselected(int selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectedChanged();
}

// Does nothing without a session, as do cancelLading and notifyStatus below: a page may call them
// before init or after reset. The pointer is read once into zr, so the test and the call use the
// same session.
void ZandorilDevice::showLoading()
{
    if (Zandoril* zr = zrNet())
        zr->showLoading();
}

void ZandorilDevice::cancelLading()
{
    if (Zandoril* zr = zrNet())
        zr->cancelLading();
}

void ZandorilDevice::notifyStatus(int code, QString message, ToastLevel level)
{
    if (Zandoril* zr = zrNet())
        zr->notifyStatus(code, message, level);
}

// Falls back on a default-built record when there is no session, and getCurDeviceInfo does the
// same. Both return copies: a change to one does not reach the session unless it is written back,
// as oSetSafetyBoxPwd does.
UserInfo ZandorilDevice::getCurUserInfo()
{
    Zandoril* zr = zrNet();
    return zr ? zr->getCurUserInfo() : UserInfo();
}

DeviceInfo ZandorilDevice::getCurDeviceInfo()
{
    Zandoril* zr = zrNet();
    return zr ? zr->getCurDeviceInfo() : DeviceInfo();
}

// Also returns 0 when there is no session, so a result of 0 does not by itself show that a device
// is there.
int ZandorilDevice::getCurrentDeviceType()
{
    Zandoril* zr = zrNet();
    return zr ? zr->getCurrentDeviceType() : 0;
}

// ---- the request pattern ----------------------------------------------------

void ZandorilDevice::setDeleteBound(int seconds, int entriesPerSecond)
{
    // Sets both parts of the delete bound for every device service in the process, as the two
    // values belong to the file and not to an object. A zero or negative argument brings back the
    // default of that part and leaves the other as given.
    g_deleteBoundS = seconds;
    g_deletedPerSecond = entriesPerSecond;
}

// Seconds to wait for a delete of this many entries: a fixed base and one more second for each
// full group of perSecond entries. With the defaults, 45 entries give 30 + 45 / 20 = 32. After
// setDeleteBound(2, 5), 10 entries give 2 + 10 / 5 = 4.
int ZandorilDevice::deleteBound(int entries)
{
    const int base = g_deleteBoundS > 0 ? g_deleteBoundS.load() : kTimeout;
    const int perSecond = g_deletedPerSecond > 0 ? g_deletedPerSecond.load() : kDeletedPerSecond;
    // A negative count is taken as 0, so the bound never falls below the base. perSecond is above
    // 0 on either branch, which keeps the division defined.
    return base + std::max(0, entries) / perSecond;
}

// Tells whether there is a session and whether it is online. This test comes before a request is
// made and has nothing to do with m_gate, which guards the jobs. The method name serves only the
// log line.
bool ZandorilDevice::gate(const char* method)
{
    Zandoril* zr = zrNet();
    if (zr && zr->is_online())
        return true;
    qCDebug(lcDevice) << "ZandorilDevice::" << method << " - device offline, nothing sent.";
    return false;
}

// Emits the request on the caller's thread before it returns, which is why callers may capture
// their arguments by reference. It reports true whether or not the device can be reached, so a
// caller learns of a failure from the answer signal.
bool ZandorilDevice::ask(ZR_HANDLE handle, const std::function<void()>& emitRequest)
{
    Q_UNUSED(handle) // the job checks it as it answers
    emitRequest();
    return true;
}

// For requests that are not to be tried offline. False means that no signal was emitted and no
// answer will follow, so a caller must not wait for one.
bool ZandorilDevice::askOnline(ZR_HANDLE handle, const char* method, const std::function<void()>& emitRequest)
{
    return gate(method) && ask(handle, emitRequest);
}

// Reports progress between batches, through deliver, so that a requester who is gone hears
// nothing. With 25 entries in batches of 10 it emits 10 of 25 and then 20 of 25; at 25 of 25 done
// is no longer below asked. A refused batch emits nothing.
void ZandorilDevice::tellBatchTaken(const Deliver& deliver, ZR_HANDLE h, bool ok, int done, int asked)
{
    // The last batch is told by the answer itself.
    if (ok && done < asked)
        deliver([&] { emit rBatchTaken(h, done, asked); });
}

// Runs work on the pool and gives it a deliver function through which it has to emit its signals.
// The gate is tested before the work starts. It is tested again at each delivery, together with
// the requester's handle, because both can change in the seconds a request takes.
void ZandorilDevice::job(ZR_HANDLE handle, std::function<void(const Deliver&)> work)
{
    // The counterpart of the give in init: the session and the download manager set there are
    // taken over before a job makes use of them.
    handoff::take(this);
    // The job keeps its own share of the gate. It may get a pool thread only after this object has
    // been destroyed, and must still be able to ask the gate then. Until the pass is granted it
    // must not touch a member.
    std::shared_ptr<JobGate> gate = m_gate;
    invoke([gate, handle, work] {
        // Counts the job as inside until the lambda returns. That is what keeps reset and the
        // destructor waiting while the work still uses the object.
        JobGate::Pass pass(*gate);
        if (!pass)
            return;
        // Holds pass by reference, so it is valid only while the job runs. Work may call it
        // several times, once for each signal, but must not store it for later.
        const Deliver deliver = [&pass, handle](const std::function<void()>& emitResult) {
            // Closing the gate does not break off a job that is already inside: its request runs
            // to the end, but its signals are no longer emitted.
            if (!pass.open())
                return;
            // Tested at delivery and not at the start, because the requester may go away while the
            // device is still working. What the request did on the device stays done; only the
            // signal is left out.
            if (ZrHandles::isRetired(handle)) {
                qCDebug(lcDevice) << handle << " ZR_MYSELF is not me: the requester is gone, result dropped.";
                return;
            }
            emitResult();
        };
        work(deliver);
    });
}

// Sends one command and returns when the answer is there or the wait is over, so it belongs in a
// job: on the service's thread it would hold up every other request. The outcome is left in
// response, and the return value only sums it up. Callers pass response on after a failure as
// well.
template <typename Req>
bool ZandorilDevice::send(const ZrCommand& command, Req& request, APIBase& response, int timeout)
{
    apiReqest(request.to_string(), command.name, command.path, timeout, response);
    return response.Success();
}

// For a group id that comes as a 64-bit number. A caller may have filled the request's own field
// by a cast to int that cut the id, but it also passes the uncut groupId, and the test on that one
// ends the call before anything is sent.
template <typename Req>
bool ZandorilDevice::sendToGroup(const ZrCommand& command, Req& request, qint64 groupId, APIBase& response)
{
    if (!fitsGroupField(groupId)) {
        qCWarning(lcDevice) << "ZandorilDevice::sendToGroup -" << QString::fromStdString(command.name)
                            << "not sent: the group id does not fit its 32-bit field.";
        refuseWideGroup(response);
        return false;
    }
    return send(command, request, response);
}

// Answers an empty selection with success and sends nothing. It still goes through job, so the
// answer comes as a later signal, as after a real request, and is dropped under the same
// conditions. The caller needs no special case for it.
template <typename Resp, typename Emit>
void ZandorilDevice::answerUnsent(ZR_HANDLE handle, Emit emitResult)
{
    job(handle, [emitResult](const Deliver& deliver) {
        Resp response;
        response.code = ReplyCode::Success;
        deliver([&] { emitResult(response); });
    });
}

// The usual form: one request, one answer, one signal. Command, request and callback are copied
// into the job, because the slot has returned by the time the pool runs it. emitResult is called
// after a failure too, so a requester hears of it through the same signal.
template <typename Resp, typename Req, typename Emit>
void ZandorilDevice::single(ZR_HANDLE handle, const ZrCommand& command, Req request, Emit emitResult, int timeout)
{
    // A captured copy is const unless the lambda is mutable. Being mutable, it can hand send a
    // request whose to_string is not a const method.
    job(handle, [this, command, request, emitResult, timeout](const Deliver& deliver) mutable {
        Resp response;
        send(command, request, response, timeout);
        deliver([&] { emitResult(response); });
    });
}

// The same as single for a body that is ready as text and needs no request type.
// oGetExternalDevice and oGetShareUserAndGroupList send an empty JSON object this way.
template <typename Resp, typename Emit>
void ZandorilDevice::singleBody(
    ZR_HANDLE handle, const ZrCommand& command, std::string body, Emit emitResult, int timeout)
{
    job(handle, [this, command, body, emitResult, timeout](const Deliver& deliver) {
        Resp response;
        apiReqest(body, command.name, command.path, timeout, response);
        deliver([&] { emitResult(response); });
    });
}

void ZandorilDevice::oFinished(ZR_HANDLE, ThumbInfo, int, QString) { }

// ---- browsing, listing and search ---------------------------------------------

bool ZandorilDevice::getDisklist(ZR_HANDLE h)
{
    // Returns true even when the device is offline; rDisklist then brings whatever the request
    // came to.
    return ask(h, [&] { emit sDisklist(h); });
}

// Written as a job and not through single because the answer does more than feed a signal: it also
// renews the list that diskNo() and disks() read.
void ZandorilDevice::oDisklist(ZR_HANDLE h)
{
    job(h, [this, h](const Deliver& deliver) {
        GetDiskListReq request;
        DiskListResp response;
        // Only a successful answer replaces the list, so after a failure the last known disks
        // stay. The list is replaced before the signal goes out, and a receiver that calls disks()
        // finds the new one. This happens outside deliver, so the list is renewed even when the
        // requester has gone.
        if (send(ZrCommands::GetDiskListInfo, request, response))
            replaceDisks(response.list);
        deliver([&] { emit rDisklist(h, response); });
    });
}

bool ZandorilDevice::getSambDisks(ZR_HANDLE h)
{
    return ask(h, [&] { emit sSambDisks(h); });
}

void ZandorilDevice::oSambDisks(ZR_HANDLE h)
{
    single<GetSamDisksResp>(
        h, ZrCommands::GetSambDisks, GetSamDisksReq(), [this, h](const GetSamDisksResp& r) { emit rSambDisks(h, r); });
}

bool ZandorilDevice::getOutsideDir(ZR_HANDLE h, QString pathName)
{
    return ask(h, [&] { emit sOutsideDir(h, pathName); });
}

void ZandorilDevice::oOutsideDir(ZR_HANDLE h, QString pathName)
{
    GetOutsideDirReq request;
    request.pathName = utf8(pathName);
    single<OutsidedirResp>(
        h, ZrCommands::GetOutsideDir, request, [this, h](const OutsidedirResp& r) { emit rOutsideDir(h, r); });
}

void ZandorilDevice::getExternalDevice(ZR_HANDLE h)
{
    ask(h, [&] { emit sGetExternalDevice(h); });
}

// The poll has no arguments, so its body is fixed. When the short bound runs out,
// rGetExternalDevice is still emitted and r tells that the request failed.
void ZandorilDevice::oGetExternalDevice(ZR_HANDLE h)
{
    singleBody<GetExternalDeviceResp>(
        h, ZrCommands::GetExternalDevice2, "{}",
        [this, h](const GetExternalDeviceResp& r) { emit rGetExternalDevice(h, r); }, kExternalDeviceTimeout);
}

bool ZandorilDevice::getExternalPath(
    ZR_HANDLE h, Common::ExternalType type, QString pathName, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sExternalPath(h, type, pathName, pageNo, pageCount); });
}

void ZandorilDevice::oExternalPath(
    ZR_HANDLE h, Common::ExternalType type, QString pathName, qint64 pageNo, qint64 pageCount)
{
    // The kinds of attached storage share one path and differ in the name of the command. SD and
    // Samba have their own, and any other type takes the one for the USB disk. type and pathName
    // come back with the answer, so a receiver can tell which listing it holds.
    const ZrCommand command {type == Common::ET_SD ? ZrCommands::GetSDPath.name
            : type == Common::ET_Samba             ? ZrCommands::GetSambPath.name
                                                   : ZrCommands::GetUDiskPath.name,
        ZrCommands::DevicePath};
    single<GetExternalFileResp>(h, command, GetExternalFileReq(pageNo, pageCount, pathName),
        [this, h, type, pathName](const GetExternalFileResp& r) { emit rExternalPath(h, type, pathName, r); });
}

bool ZandorilDevice::getFileDirPath(ZR_HANDLE h, QString diskSerial, qint64 fileId, bool isSafeBox, bool samba)
{
    return ask(h, [&] { emit sFileDirPath(h, diskSerial, fileId, isSafeBox, samba); });
}

void ZandorilDevice::oFileDirPath(ZR_HANDLE h, QString diskSerial, qint64 fileId, bool isSafeBox, bool samba)
{
    GetFileDirPathReq request;
    request.diskSerial = utf8(diskSerial);
    request.fileId = fileId;
    request.isSafeBox = isSafeBox;
    request.samba = samba;
    single<FileDirPathResp>(
        h, ZrCommands::GetFileDirPath, request, [this, h](const FileDirPathResp& r) { emit rFileDirPath(h, r); });
}

bool ZandorilDevice::getSambDirPath(ZR_HANDLE h, QString pathName)
{
    return ask(h, [&] { emit sSambDirPath(h, pathName); });
}

void ZandorilDevice::oSambDirPath(ZR_HANDLE h, QString pathName)
{
    GetSambaDirPathReq request;
    request.pathName = pathName;
    single<SambaDirPathResp>(
        h, ZrCommands::GetSambPath, request, [this, h](const SambaDirPathResp& r) { emit rSambDirPath(h, r); });
}

bool ZandorilDevice::getFilelist(
    ZR_HANDLE h, QString diskNo, qint64 fileId, qint64 pageNo, qint64 pageCount, bool isSort, int condition)
{
    return ask(h, [&] { emit sFilelist(h, diskNo, fileId, pageNo, pageCount, isSort, condition); });
}

void ZandorilDevice::oFilelist(
    ZR_HANDLE h, QString diskNo, qint64 fileId, qint64 pageNo, qint64 pageCount, bool isSort, int condition)
{
    qCDebug(lcDevice) << "-------------Filelist:" << isSort << condition << "-------";
    // The caller's page number travels as the offset: the record's page number
    // stays 0, so "offset" is what the device receives.
    const GetDirPathReq request(utf8(diskNo), fileId, 0, pageNo, pageCount, isSort, condition, false);
    // The answer names the position it was asked from: a list with several
    // pages out tells them apart by it.
    single<DirPathResp>(h, ZrCommands::GetDirPath, request, [this, h, pageNo](DirPathResp r) {
        // The callback takes the answer by value, so the mark goes on a copy of its own and the
        // answer that single holds stays as it came.
        r.askedFrom = pageNo;
        emit rFilelist(h, r);
    });
}

bool ZandorilDevice::searchFilelist(
    ZR_HANDLE h, QString diskNo, qint64 dirId, QString keyword, bool isSafeBox, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sSearchFilelist(h, diskNo, dirId, keyword, isSafeBox, pageNo, pageCount); });
}

// The keyword and the safe-box flag come back with the answer, so a receiver can drop the result
// of a search that has since been changed. The constructor takes only where and what to search;
// the page is set on the record afterwards.
void ZandorilDevice::oSearchFilelist(
    ZR_HANDLE h, QString diskNo, qint64 dirId, QString keyword, bool isSafeBox, qint64 pageNo, qint64 pageCount)
{
    SearchDirPathReq request(utf8(diskNo), dirId, utf8(keyword), isSafeBox);
    request.pageNo = pageNo;
    request.pageSize = pageCount;
    single<DirPathResp>(h, ZrCommands::FindFile2, request,
        [this, h, keyword, isSafeBox](const DirPathResp& r) { emit rSearchFilelist(h, keyword, isSafeBox, r); });
}

bool ZandorilDevice::getMediaFilelist(
    ZR_HANDLE h, Common::FileType fileType, qint64 pageNo, qint64 pageCount, int dateType, bool isSort)
{
    return ask(h, [&] { emit sMediaFilelist(h, fileType, pageNo, pageCount, dateType, isSort); });
}

void ZandorilDevice::oMediaFilelist(
    ZR_HANDLE h, Common::FileType fileType, qint64 pageNo, qint64 pageCount, int dateType, bool isSort)
{
    // As for folders, the caller's page number goes out as the offset.
    GetMediaFileGroupReq request(Utils::getFileTypeClassName(fileType), 0, pageNo, pageCount);
    request.dateType = dateType;
    request.isSort = isSort;
    single<GetMediaFileGroupResp>(h, ZrCommands::GetFileFromClassForDate3, request,
        [this, h](const GetMediaFileGroupResp& r) { emit rMediaFilelist(h, r); });
}

bool ZandorilDevice::searchMediaFilelist(
    ZR_HANDLE h, Common::FileType fileType, QString keyword, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sSearchMediaFilelist(h, fileType, keyword, pageNo, pageCount); });
}

void ZandorilDevice::oSearchMediaFilelist(
    ZR_HANDLE h, Common::FileType fileType, QString keyword, qint64 pageNo, qint64 pageCount)
{
    // The class name comes as a std::string and this request type takes a QString, so it is
    // converted here. oMediaFilelist passes the same name on unchanged.
    const FindFileForTypeReq request(
        QString::fromStdString(Utils::getFileTypeClassName(fileType)), keyword, 1, pageNo, pageCount);
    single<FindFileForTypeResp>(
        h, ZrCommands::FindFileForType, request, [this, h, fileType, keyword](const FindFileForTypeResp& r) {
            emit rSearchMediaFilelist(h, fileType, keyword, r);
        });
}

bool ZandorilDevice::searchCollectFilelist(ZR_HANDLE h, QString keyword, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sSearchCollectFilelist(h, keyword, pageNo, pageCount); });
}

// Built in the same way as the document search below: the same record and the same page fields.
// Only the command and the answer signal differ, so a change to the record touches both.
void ZandorilDevice::oSearchCollectFilelist(ZR_HANDLE h, QString keyword, qint64 pageNo, qint64 pageCount)
{
    SearchDirPathReq request(std::string(), 0, utf8(keyword), false);
    request.pageNo = pageNo;
    request.pageSize = pageCount;
    single<SearchDirPathResp>(h, ZrCommands::FindCollectFile, request,
        [this, h, keyword](const SearchDirPathResp& r) { emit rSearchCollectFilelist(h, keyword, r); });
}

bool ZandorilDevice::getDocFilelist(
    ZR_HANDLE h, Common::DocType docType, qint64 pageNo, qint64 pageCount, int dateType, bool isSort)
{
    return ask(h, [&] { emit sDocFilelist(h, docType, pageNo, pageCount, dateType, isSort); });
}

// docType comes back with the answer, so a receiver that shows several kinds of document can put
// the page into the right list.
void ZandorilDevice::oDocFilelist(
    ZR_HANDLE h, Common::DocType docType, qint64 pageNo, qint64 pageCount, int dateType, bool isSort)
{
    GetDocForTypeReq request(Utils::getDocTypeClassName(docType), pageNo, pageCount);
    request.dateType = dateType;
    request.isSort = isSort;
    single<GetDocForTypeResp>(h, ZrCommands::GetDocForType, request,
        [this, h, docType](const GetDocForTypeResp& r) { emit rDocFilelist(h, docType, r); });
}

bool ZandorilDevice::searchDocFilelist(ZR_HANDLE h, QString keyword, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sSearchDocFilelist(h, keyword, pageNo, pageCount); });
}

void ZandorilDevice::oSearchDocFilelist(ZR_HANDLE h, QString keyword, qint64 pageNo, qint64 pageCount)
{
    SearchDirPathReq request(std::string(), 0, utf8(keyword), false);
    request.pageNo = pageNo;
    request.pageSize = pageCount;
    single<SearchDirPathResp>(h, ZrCommands::FindDocFile, request,
        [this, h, keyword](const SearchDirPathResp& r) { emit rSearchDocFilelist(h, keyword, r); });
}

// ---- file operations -----------------------------------------------------------

void ZandorilDevice::fileCopy(ZR_HANDLE h, int mType, const ZrFolderInfo& fInfo, int groupId,
    const QMap<int, qint64>& fileIds, const QStringList& fileNames)
{
    // Makes no online check and returns nothing, so rFileCopy is the only sign of the outcome.
    // groupId is the group the files come from, used when the source is a public group; the
    // destination group travels inside fInfo.
    ask(h, [&] { emit sFileCopy(h, mType, fInfo, groupId, fileIds, fileNames); });
}

// Picks the command from the kinds of source and destination and answers on rFileCopy whichever it
// was. The order of the tests matters: a USB or Samba source with a group as destination is tested
// before the plain USB and Samba branches, which would otherwise take it. Files on the device and
// in groups are named by fileIds, files on attached storage by fileNames.
void ZandorilDevice::oFileCopy(
    ZR_HANDLE h, int mType, ZrFolderInfo to, int groupId, QMap<int, qint64> fileIds, QStringList fileNames)
{
    // Source kinds: 0 the device's own files, 1 a USB disk, 2 a Samba share,
    // anything else a public group. Destination kinds: 0 the device's disks,
    // 1 a USB disk, 2 a Samba share, 3 a public group.
    job(h, [this, h, mType, to, groupId, fileIds, fileNames](const Deliver& deliver) {
        // The commands take a plain list, so the keys are dropped here; the ids go out in
        // ascending order of their keys.
        const QList<qint64> ids = fileIds.values();
        const QString serial = to.serialNo;
        APIBase response;
        if (mType == 0 && to.diskType == 1) {
            CopyToPeripheralReq r(to.filePath, ids);
            send(ZrCommands::CopyDeviceToPeripheral, r, response);
        } else if (mType == 0 && to.diskType == 2) {
            CopyToSambReq r(serial, to.filePath, ids);
            send(ZrCommands::CopyToSamb, r, response);
        } else if (mType == 0 && to.diskType == 3) {
            MovieFileToPubReq r;
            r.groupId = int(to.groupId);
            r.targetId = to.fid;
            // Makes this a copy. oFileMove sends the same command with 1 for a move, so a wrong
            // value here would take the files away from their owner's folder.
            r.actionType = 0;
            r.movieFileIds = ids;
            sendToGroup(ZrCommands::MovieFileToPub, r, to.groupId, response);
        } else if (mType == 0) {
            CopyFilesUserToUserReq r(to.fid, serial, ids);
            send(ZrCommands::CopyFilesUserToUser, r, response);
        } else if ((mType == 1 || mType == 2) && to.diskType == 3) {
            CopyPeripheralToPubReq r;
            r.groupId = int(to.groupId);
            r.saveDirId = to.fid;
            r.diskSerial = serial;
            // One command serves both kinds of attached storage, and this flag alone says whether
            // the names belong to the Samba share or to the USB disk.
            r.isSamba = mType == 2;
            r.fileNames = fileNames;
            sendToGroup(ZrCommands::CopyPeripheralToPub, r, to.groupId, response);
        } else if (mType == 1) {
            CopyUsbToDeviceReq r(to.fid, serial, fileNames);
            send(ZrCommands::CopyPeripheralToDevice, r, response);
        } else if (mType == 2) {
            CopySambToDeviceReq r(to.fid, serial, fileNames);
            send(ZrCommands::CopyFromSamb, r, response);
        } else if (to.diskType == 1 || to.diskType == 2) {
            // From here on the source is a public group, since 0, 1 and 2 were all taken above.
            // These requests therefore carry groupId, the source group, beside the file ids.
            CopyPubToPeripheralReq r;
            r.groupId = groupId;
            r.diskSerial = serial;
            r.path = to.filePath;
            r.isSamba = to.diskType == 2;
            r.ids = ids;
            send(ZrCommands::CopyPubToPeripheral, r, response);
        } else if (to.diskType == 3) {
            PubCopyFileToPubReq r;
            r.groupId = groupId;
            r.targetId = to.fid;
            r.diskSerial = serial;
            // Two groups are named in this request: groupId is the one the files are in,
            // targetGroupId the one that gets the copies.
            r.targetGroupId = to.groupId;
            r.movieFileIds = ids;
            send(ZrCommands::PubCopyFileToPub, r, response);
        } else {
            // What is left is a copy out of a group onto the device's own disks, so the request
            // names a target folder and a disk but no second group.
            MovieFileToPersonReq r;
            r.groupId = groupId;
            r.targetId = to.fid;
            r.diskSerial = serial;
            r.movieFileIds = ids;
            send(ZrCommands::MovieFileToPerson, r, response);
        }
        // Holds the result of whichever branch ran. A group id that sendToGroup refused arrives in
        // the same way as a refusal by the device.
        deliver([&] { emit rFileCopy(h, response); });
    });
}

void ZandorilDevice::fileMove(ZR_HANDLE h, const ZrFolderInfo& fInfo, const QMap<int, qint64>& fileIds)
{
    ask(h, [&] { emit sFileMove(h, fInfo, fileIds); });
}

// A move into a public group is one request for all files, while a move between folders is one
// request for each. rFileMove carries the whole map it was asked for even when the series broke
// off, so a receiver has to look at response before it removes rows.
void ZandorilDevice::oFileMove(ZR_HANDLE h, ZrFolderInfo to, QMap<int, qint64> fileIds)
{
    job(h, [this, h, to, fileIds](const Deliver& deliver) {
        APIBase response;
        if (to.diskType == 3) {
            MovieFileToPubReq r;
            r.groupId = int(to.groupId);
            r.targetId = to.fid;
            r.actionType = 1;
            r.movieFileIds = fileIds.values();
            sendToGroup(ZrCommands::MovieFileToPub, r, to.groupId, response);
        } else {
            // One file at a time; the first refusal ends the series.
            int done = 0;
            for (qint64 id : fileIds) {
                MoveDirOrFileReq r(utf8(to.serialNo), id, to.fid);
                // Starts each request with a fresh answer, so nothing that the previous file's
                // answer filled in can show up in this one.
                response = APIBase();
                if (!send(ZrCommands::MovieFiles, r, response))
                    break;
                // Three files give 1 of 3 and 2 of 3 as progress; the end of the series is left to
                // rFileMove.
                tellBatchTaken(deliver, h, true, ++done, fileIds.size());
            }
        }
        deliver([&] { emit rFileMove(h, response, fileIds); });
    });
}

void ZandorilDevice::createFolder(ZR_HANDLE h, const ZrFolderInfo& fInfo, const QString& dirName)
{
    ask(h, [&] { emit sCreateFolder(h, fInfo, dirName); });
}

// A personal disk and a public group have separate commands with separate answer types. Both
// results are brought into one CreateDirResp, so a receiver of rCreateFolder need not know where
// the folder was made.
void ZandorilDevice::oCreateFolder(ZR_HANDLE h, ZrFolderInfo to, QString dirName)
{
    job(h, [this, h, to, dirName](const Deliver& deliver) {
        CreateDirResp response;
        if (to.diskType == 0 || to.diskType == 3) {
            if (to.diskType == 0) {
                CreateDirReq r(utf8(to.serialNo), to.fid, utf8(dirName), to.isSafeBox);
                send(ZrCommands::CreateDir, r, response);
            } else {
                CreatePubDirReq r;
                r.groupId = to.groupId;
                r.parentId = to.fid;
                r.dirName = utf8(dirName);
                r.diskSerial = utf8(to.serialNo);
                // This answer is a type of its own, so its fields are carried over one by one. A
                // field added to it reaches the receivers only when it gets a line here as well.
                CreatePubDirResp pub;
                sendToGroup(ZrCommands::CreatePubDir, r, to.groupId, pub);
                response.code = pub.code;
                response.message = pub.message;
                response.dirId = pub.dirId;
                response.backNewName = pub.backNewName;
            }
            // These come from the request and not from the answer, so they are filled in after a
            // failure too and a receiver can tell which folder was meant.
            response.dirName = dirName;
            response.parentId = to.fid;
            response.groupId = to.groupId;
        }
        // A USB disk or a Samba share: nothing is sent, the answer stays empty.
        deliver([&] { emit rCreateFolder(h, response); });
    });
}

bool ZandorilDevice::dirRename(ZR_HANDLE h, qint64 fileId, const QString& newName, bool isSafeBox)
{
    return ask(h, [&] { emit sDirRename(h, fileId, newName, isSafeBox); });
}

// The id, the new name and the safe-box flag come back with the answer, so a receiver can rename
// its row on success without having kept the request.
void ZandorilDevice::oDirRename(ZR_HANDLE h, qint64 fileId, QString newName, bool isSafeBox)
{
    single<ModifyDirResp>(h, ZrCommands::ModifyDir, ModifyDirReq(fileId, utf8(newName), isSafeBox),
        [this, h, fileId, newName, isSafeBox](
            const ModifyDirResp& r) { emit rDirRename(h, fileId, newName, isSafeBox, r); });
}

bool ZandorilDevice::fileRename(ZR_HANDLE h, qint64 fileId, const QString& newName, bool isSafeBox)
{
    return ask(h, [&] { emit sFileRename(h, fileId, newName, isSafeBox); });
}

void ZandorilDevice::oFileRename(ZR_HANDLE h, qint64 fileId, QString newName, bool isSafeBox)
{
    single<ModifyFileResp>(h, ZrCommands::ModifyFile2, ModifyFileReq(fileId, utf8(newName), isSafeBox),
        [this, h, fileId, newName, isSafeBox](
            const ModifyFileResp& r) { emit rFileRename(h, fileId, newName, isSafeBox, r); });
}

// For folders on the device's own disks, with an online check first. createFolder sends the same
// command for such a disk, but it answers on rCreateFolder, does not test the connection and also
// serves public groups.
bool ZandorilDevice::newFolder(
    ZR_HANDLE h, const QString& diskNo, qint64 parentId, const QString& dirName, bool isSafeBox)
{
    return askOnline(h, "newFolder", [&] { emit sNewFolder(h, diskNo, parentId, dirName, isSafeBox); });
}

void ZandorilDevice::oNewFolder(ZR_HANDLE h, QString diskNo, qint64 parentId, QString dirName, bool isSafeBox)
{
    single<CreateDirResp>(h, ZrCommands::CreateDir, CreateDirReq(utf8(diskNo), parentId, utf8(dirName), isSafeBox),
        [this, h, parentId, dirName, isSafeBox](
            const CreateDirResp& r) { emit rNewFolder(h, parentId, dirName, isSafeBox, r); });
}

bool ZandorilDevice::fileDelete(ZR_HANDLE h, const QMap<int, qint64>& fileIds, bool isForce)
{
    return askOnline(h, "fileDelete", [&] { emit sFileDelete(h, fileIds, isForce); });
}

// Deletes in batches, and its answer carries two views of them. sent names every entry that went
// out, the refused batch included; response.batches says which were accepted and how many were
// asked for. With 34 entries and a refusal of the third batch, 30 are sent, 20 are done and 34
// were asked.
void ZandorilDevice::oFileDelete(ZR_HANDLE h, QMap<int, qint64> fileIds, bool isForce)
{
    job(h, [this, h, fileIds, isForce](const Deliver& deliver) {
        DeleteDirOrFileResp response;
        // Kept apart from response while the batches run, because each batch writes its answer
        // into response; it is put in after the last of them.
        BatchOutcome outcome;
        const QMap<int, qint64> sent = sendInBatches(fileIds, [&](const QMap<int, qint64>& batch) {
            DeleteDirOrFileReq r(batch, isForce);
            // Worked out for each batch, not for the whole selection, because each request waits
            // on its own. With the defaults a batch of at most 10 entries adds nothing to the
            // base, so it waits 30 seconds.
            const int bound = deleteBound(batch.size());
            const bool ok = tookBatch(send(ZrCommands::DeleteDirOrFile, r, response, bound), batch, outcome);
            tellBatchTaken(deliver, h, ok, outcome.done.size(), fileIds.size());
            return ok;
        });
        outcome.asked = fileIds.size();
        response.batches = outcome;
        deliver([&] { emit rFileDelete(h, sent, response); });
    });
}

bool ZandorilDevice::fileCollect(ZR_HANDLE h, const QMap<int, qint64>& fileIds, bool isCollect)
{
    return askOnline(h, "fileCollect", [&] { emit sFileCollect(h, fileIds, isCollect); });
}

// Sends the whole selection in one request, so it reports no progress. The ids and the flag come
// back with the answer, which lets a receiver mark its rows without asking for the list again.
void ZandorilDevice::oFileCollect(ZR_HANDLE h, QMap<int, qint64> fileIds, bool isCollect)
{
    single<MyLoveResp>(h, ZrCommands::MyLove2, MyLoveReq(fileIds, isCollect),
        [this, h, fileIds, isCollect](const MyLoveResp& r) { emit rFileCollect(h, fileIds, isCollect, r); });
}

// ---- recycle bin and labels -----------------------------------------------------

bool ZandorilDevice::getRecycleFilelist(ZR_HANDLE h, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sRecycleFilelist(h, pageNo, pageCount); });
}

void ZandorilDevice::oRecycleFilelist(ZR_HANDLE h, qint64 pageNo, qint64 pageCount)
{
    single<GetRecycleListResp>(h, ZrCommands::GetRecycleList, GetRecycleListReq(pageNo, pageCount),
        [this, h](const GetRecycleListResp& r) { emit rRecycleFilelist(h, r); });
}

bool ZandorilDevice::recycleClear(ZR_HANDLE h)
{
    return askOnline(h, "recycleClear", [&] { emit sRecycleClear(h); });
}

// Sends no ids, so it cannot be narrowed to a selection; recycleDeleteFile is there for that.
void ZandorilDevice::oRecycleClear(ZR_HANDLE h)
{
    single<RecycleClearResp>(h, ZrCommands::OneKeyDelete, RecycleClearReq(),
        [this, h](const RecycleClearResp& r) { emit rRecycleClear(h, r); });
}

bool ZandorilDevice::recycleRestoreFile(ZR_HANDLE h, const QMap<int, qint64>& fileIds)
{
    return askOnline(h, "recycleRestoreFile", [&] { emit sRecycleRestoreFile(h, fileIds); });
}

void ZandorilDevice::oRecycleRestoreFile(ZR_HANDLE h, QMap<int, qint64> fileIds)
{
    // In batches, as the bin's delete goes: a restore of thousands says how
    // far it is, and each request is answered within the common bound.
    job(h, [this, h, fileIds](const Deliver& deliver) {
        RecycleRestoreResp response;
        BatchOutcome outcome;
        const QMap<int, qint64> sent = sendInBatches(fileIds, [&](const QMap<int, qint64>& batch) {
            RecycleRestoreReq r(batch);
            const bool ok = tookBatch(send(ZrCommands::RecoveryFiles, r, response), batch, outcome);
            tellBatchTaken(deliver, h, ok, outcome.done.size(), fileIds.size());
            return ok;
        });
        // The size of the selection and not of what went out. With sent beside it, a receiver can
        // work out what was never tried: 34 asked and 30 sent leave 4.
        outcome.asked = fileIds.size();
        response.batches = outcome;
        deliver([&] { emit rRecycleRestoreFile(h, sent, response); });
    });
}

bool ZandorilDevice::recycleDeleteFile(ZR_HANDLE h, const QMap<int, qint64>& fileIds)
{
    return askOnline(h, "recycleDeleteFile", [&] { emit sRecycleDeleteFile(h, fileIds); });
}

void ZandorilDevice::oRecycleDeleteFile(ZR_HANDLE h, QMap<int, qint64> fileIds)
{
    // An empty id list could read as "every file" to the device: nothing goes out.
    if (fileIds.isEmpty())
        return answerUnsent<RecycleDeleteFileResp>(
            h, [this, h, fileIds](const RecycleDeleteFileResp& r) { emit rRecycleDeleteFile(h, fileIds, r); });
    // From here on there is at least one entry, so sendInBatches has no empty batch to send.
    job(h, [this, h, fileIds](const Deliver& deliver) {
        RecycleDeleteFileResp response;
        BatchOutcome outcome;
        const QMap<int, qint64> sent = sendInBatches(fileIds, [&](const QMap<int, qint64>& batch) {
            RecycleDeleteFileReq r(batch);
            const int bound = deleteBound(batch.size());
            const bool ok = tookBatch(send(ZrCommands::DeleteRecycleFile, r, response, bound), batch, outcome);
            tellBatchTaken(deliver, h, ok, outcome.done.size(), fileIds.size());
            return ok;
        });
        outcome.asked = fileIds.size();
        response.batches = outcome;
        deliver([&] { emit rRecycleDeleteFile(h, sent, response); });
    });
}

// Label lists are read without the online check, while the calls that change labels go through
// askOnline. A page that only reads gets its answer signal in either case.
bool ZandorilDevice::getLabellist(ZR_HANDLE h, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sLabelList(h, pageNo, pageCount); });
}

void ZandorilDevice::oLabelList(ZR_HANDLE h, qint64 pageNo, qint64 pageCount)
{
    single<GetLabelListResp>(h, ZrCommands::GetLabelList2, GetLabelListReq(pageNo, pageCount),
        [this, h](const GetLabelListResp& r) { emit rLabelList(h, r); });
}

bool ZandorilDevice::getLabelFilelist(ZR_HANDLE h, qint64 labelId, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sLabelFilelist(h, labelId, pageNo, pageCount); });
}

void ZandorilDevice::oLabelFilelist(ZR_HANDLE h, qint64 labelId, qint64 pageNo, qint64 pageCount)
{
    single<GetLabelFileListResp>(h, ZrCommands::GetFilePathForLabel2, GetLabelFileListReq(labelId, pageNo, pageCount),
        [this, h, labelId](const GetLabelFileListResp& r) { emit rLabelFilelist(h, labelId, r); });
}

bool ZandorilDevice::getLabelFilelist2(ZR_HANDLE h, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sLabelFilelist2(h, labelId, dirId, pageNo, pageCount); });
}

void ZandorilDevice::oLabelFilelist2(ZR_HANDLE h, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount)
{
    // The folder is not sent: it only travels back with the answer.
    single<GetLabelFileListResp>(h, ZrCommands::GetFilePathForLabel2, GetLabelFileListReq(labelId, pageNo, pageCount),
        [this, h, labelId, dirId, pageNo, pageCount](
            const GetLabelFileListResp& r) { emit rLabelFilelist2(h, labelId, dirId, pageNo, pageCount, r); });
}

bool ZandorilDevice::searchLabellist(ZR_HANDLE h, QString keyword, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sSearchLabellist(h, keyword, pageNo, pageCount); });
}

void ZandorilDevice::oSearchLabellist(ZR_HANDLE h, QString keyword, qint64 pageNo, qint64 pageCount)
{
    single<FindLabelResp>(h, ZrCommands::FindLabel, FindLabelReq(keyword, pageNo, pageCount),
        [this, h, keyword](const FindLabelResp& r) { emit rSearchLabellist(h, keyword, r); });
}

bool ZandorilDevice::searchLabelFilelist(ZR_HANDLE h, qint64 labelId, QString keyword, qint64 pageNo, qint64 pageCount)
{
    return ask(h, [&] { emit sSearchLabelFilelist(h, labelId, keyword, pageNo, pageCount); });
}

void ZandorilDevice::oSearchLabelFilelist(ZR_HANDLE h, qint64 labelId, QString keyword, qint64 pageNo, qint64 pageCount)
{
    single<FindLabelFileResp>(h, ZrCommands::FindLabelFile, FindLabelFileReq(labelId, keyword, pageNo, pageCount),
        [this, h, labelId, keyword](const FindLabelFileResp& r) { emit rSearchLabelFilelist(h, labelId, keyword, r); });
}

bool ZandorilDevice::labelCreate(ZR_HANDLE h, QString name)
{
    return askOnline(h, "labelCreate", [&] { emit sLabelCreate(h, name); });
}

void ZandorilDevice::oLabelCreate(ZR_HANDLE h, QString name)
{
    single<CreateLabelResp>(h, ZrCommands::CreateLabel, CreateLabelReq(name, 0),
        [this, h, name](const CreateLabelResp& r) { emit rLabelCreate(h, name, r); });
}

bool ZandorilDevice::labelRename(ZR_HANDLE h, qint64 labelId, QString name)
{
    return askOnline(h, "labelRename", [&] { emit sLabelRename(h, labelId, name); });
}

void ZandorilDevice::oLabelRename(ZR_HANDLE h, qint64 labelId, QString name)
{
    single<UpdateLabelResp>(h, ZrCommands::UpdateLabel, UpdateLabelReq(labelId, 0, name),
        [this, h, labelId, name](const UpdateLabelResp& r) { emit rLabelRename(h, labelId, name, r); });
}

bool ZandorilDevice::labelDelete(ZR_HANDLE h, const QMap<int, qint64>& labelIds)
{
    return askOnline(h, "labelDelete", [&] { emit sLabelDelete(h, labelIds); });
}

void ZandorilDevice::oLabelDelete(ZR_HANDLE h, QMap<int, qint64> labelIds)
{
    // No request with an empty id list goes out here either. The caller gets a success with its
    // empty map, so there are no rows to take away.
    if (labelIds.isEmpty())
        return answerUnsent<DeleteLabelResp>(
            h, [this, h, labelIds](const DeleteLabelResp& r) { emit rLabelDelete(h, labelIds, r); });
    single<DeleteLabelResp>(h, ZrCommands::DeleteLabel, DeleteLabelReq(labelIds),
        [this, h, labelIds](const DeleteLabelResp& r) { emit rLabelDelete(h, labelIds, r); });
}

bool ZandorilDevice::labelRelate(ZR_HANDLE h, const QMap<int, qint64>& fileIds, const QList<int>& labelIds)
{
    return askOnline(h, "labelRelate", [&] { emit sLabelRelate(h, fileIds, labelIds); });
}

void ZandorilDevice::oLabelRelate(ZR_HANDLE h, QMap<int, qint64> fileIds, QList<int> labelIds)
{
    // The caller's label ids are int and the request takes 64-bit ones, so they are widened one by
    // one. The signal returns the original list, in the type the caller used.
    QList<qint64> labels;
    for (int id : labelIds)
        labels.append(id);
    single<RelateLabelResp>(h, ZrCommands::RelateLabel3, RelateLabelReq(labels, fileIds.values()),
        [this, h, fileIds, labelIds](const RelateLabelResp& r) { emit rLabelRelate(h, fileIds, labelIds, r); });
}

bool ZandorilDevice::delLabelRelate(ZR_HANDLE h, const QMap<int, qint64>& fileIds, qint64 labelId)
{
    return askOnline(h, "delLabelRelate", [&] { emit sDelLabelRelate(h, fileIds, labelId); });
}

void ZandorilDevice::oDelLabelRelate(ZR_HANDLE h, QMap<int, qint64> fileIds, qint64 labelId)
{
    // With no files there is no link to undo, so nothing is sent. The label id still comes back,
    // and the receiver can treat this answer like the one after a real request.
    if (fileIds.isEmpty())
        return answerUnsent<DelRelateLabelResp>(h,
            [this, h, fileIds, labelId](const DelRelateLabelResp& r) { emit rDelLabelRelate(h, fileIds, labelId, r); });
    single<DelRelateLabelResp>(h, ZrCommands::DelRelateLabel2, DelRelateLabelReq(labelId, fileIds.values()),
        [this, h, fileIds, labelId](const DelRelateLabelResp& r) { emit rDelLabelRelate(h, fileIds, labelId, r); });
}

QUrl ZandorilDevice::getThumb(
    Common::MediaType mediaType, qint64 fileId, const QString& owner, const QString& fileMd5, int fileCatetory)
{
    // Works at once on the caller's thread, with no job and no signal. Without a session, or with
    // one that has no thumbnail service, the caller gets the default picture for the media type,
    // so it has a URL to show in those cases too.
    Zandoril* zr = zrNet();
    ThumbI* thumbs = zr ? zr->thumbI() : nullptr;
    if (!thumbs)
        return Utils::getThumbUrlDefault(mediaType);
    return thumbs->get(NetworkShare(0), mediaType, fileId, owner, fileMd5, fileCatetory);
}

// ---- external storage ------------------------------------------------------------

bool ZandorilDevice::sambCopyToDisk(ZR_HANDLE h, qint64 saveDirId, QString diskSerial, QList<QString> fileNames)
{
    return askOnline(h, "sambCopyToDisk", [&] { emit sSambCopyToDisk(h, saveDirId, diskSerial, fileNames); });
}

// Sends the command that oFileCopy uses for a Samba source, but answers on a signal of its own
// with the folder, the disk and the names it was asked for.
void ZandorilDevice::oSambCopyToDisk(ZR_HANDLE h, qint64 saveDirId, QString diskSerial, QList<QString> fileNames)
{
    single<CopySambToDeviceResp>(h, ZrCommands::CopyFromSamb, CopySambToDeviceReq(saveDirId, diskSerial, fileNames),
        [this, h, saveDirId, diskSerial, fileNames](
            const CopySambToDeviceResp& r) { emit rSambCopyToDisk(h, saveDirId, diskSerial, fileNames, r); });
}

bool ZandorilDevice::usbCopyToDisk(ZR_HANDLE h, qint64 saveDirId, QString diskSerial, QList<QString> fileNames)
{
    return askOnline(h, "usbCopyToDisk", [&] { emit sUsbCopyToDisk(h, saveDirId, diskSerial, fileNames); });
}

// Files on attached storage are known by name and not by number, so this request carries
// fileNames, where the copies in the other direction carry ids.
void ZandorilDevice::oUsbCopyToDisk(ZR_HANDLE h, qint64 saveDirId, QString diskSerial, QList<QString> fileNames)
{
    single<CopyUsbToDeviceResp>(h, ZrCommands::CopyPeripheralToDevice,
        CopyUsbToDeviceReq(saveDirId, diskSerial, fileNames),
        [this, h, saveDirId, diskSerial, fileNames](
            const CopyUsbToDeviceResp& r) { emit rUsbCopyToDisk(h, saveDirId, diskSerial, fileNames, r); });
}

bool ZandorilDevice::usbDelteFile(ZR_HANDLE h, QList<QString> fileNames)
{
    return askOnline(h, "usbDelteFile", [&] { emit sUsbDelteFile(h, fileNames); });
}

// Deletes by path in batches and joins their answers into one, whose deleteFiles runs parallel to
// sent. The two stay equally long after a refusal as well, since the refused batch has its results
// in one and its paths in the other.
void ZandorilDevice::oUsbDelteFile(ZR_HANDLE h, QList<QString> fileNames)
{
    if (fileNames.isEmpty())
        return answerUnsent<UsbDeleteFileResp>(
            h, [this, h](const UsbDeleteFileResp& r) { emit rUsbDelteFile(h, QList<QString>(), r); });
    job(h, [this, h, fileNames](const Deliver& deliver) {
        // The answer gathers the results of every batch in order, exactly one per
        // path sent, so that result i is the one of path i: the lists remove rows
        // by that position.
        UsbDeleteFileResp response;
        // Counts what was reported as deleted and not what was sent: a batch of 10 paths with one
        // failure adds 9.
        int done = 0;
        const QStringList sent = sendInBatches(QStringList(fileNames), [&](const QStringList& batch) {
            UsbDeleteFileReq r(batch);
            UsbDeleteFileResp one;
            const bool ok = send(ZrCommands::DeleteFile, r, one);
            // Takes over only the APIBase part of the newest answer, such as its code and message.
            // Assigning the whole answer would throw away the results gathered from earlier
            // batches.
            static_cast<APIBase&>(response) = one;
            // With 12 paths, ten results for the first batch are appended as they came. If the
            // second batch of 2 brings one result, it cannot be matched to a path, so two
            // FileResult(0) go in instead and the total is 12 again.
            if (one.deleteFiles.size() == batch.size()) {
                response.deleteFiles += one.deleteFiles;
            } else {
                // Results that do not line up with the paths tell nothing sure of
                // any of them: the batch counts as not deleted.
                qCWarning(lcDevice) << "ZandorilDevice::oUsbDelteFile -" << one.deleteFiles.size()
                                    << "results for a batch of" << batch.size() << "paths; none taken as deleted.";
                for (int i = 0; i < batch.size(); ++i)
                    response.deleteFiles.append(FileResult(0));
            }
            // Looks only at the results just appended: after the second batch of 2 the list has 12
            // entries and the count starts at 12 - 2 = 10. Starting at 0 would count the earlier
            // batches again. Only an isDelete of exactly 1 counts as deleted.
            for (int i = response.deleteFiles.size() - batch.size(); i < response.deleteFiles.size(); ++i)
                done += response.deleteFiles.at(i).isDelete == 1 ? 1 : 0;
            tellBatchTaken(deliver, h, ok, done, fileNames.size());
            return ok;
        });
        deliver([&] { emit rUsbDelteFile(h, sent, response); });
    });
}

bool ZandorilDevice::diskCopyToUsb(ZR_HANDLE h, QString path, const QMap<int, qint64>& ids)
{
    return ask(h, [&] { emit sDiskCopyToUsb(h, path, ids); });
}

// The device gets the ids alone, while the signal returns the map with its keys, so a receiver can
// find its entries again.
void ZandorilDevice::oDiskCopyToUsb(ZR_HANDLE h, QString path, QMap<int, qint64> ids)
{
    single<CopyToPeripheralResp>(h, ZrCommands::CopyDeviceToPeripheral, CopyToPeripheralReq(path, ids.values()),
        [this, h, path, ids](const CopyToPeripheralResp& r) { emit rDiskCopyToUsb(h, path, ids, r); });
}

bool ZandorilDevice::diskCopyToSamb(ZR_HANDLE h, QString diskSerial, QString path, const QMap<int, qint64>& ids)
{
    return ask(h, [&] { emit sDiskCopyToSamb(h, diskSerial, path, ids); });
}

void ZandorilDevice::oDiskCopyToSamb(ZR_HANDLE h, QString diskSerial, QString path, QMap<int, qint64> ids)
{
    single<CopyToSambResp>(h, ZrCommands::CopyToSamb, CopyToSambReq(diskSerial, path, ids.values()),
        [this, h, diskSerial, path, ids](
            const CopyToSambResp& r) { emit rDiskCopyToSamb(h, diskSerial, path, ids, r); });
}

bool ZandorilDevice::copyFilesUserToUser(
    ZR_HANDLE h, QString diskSerial, qint64 saveDirId, const QMap<int, qint64>& ids)
{
    return ask(h, [&] { emit sCopyFilesUserToUser(h, diskSerial, saveDirId, ids); });
}

// The answer has no fields beyond the common ones, so APIBase itself is the response type. What
// was asked for comes back from the captured arguments.
void ZandorilDevice::oCopyFilesUserToUser(ZR_HANDLE h, QString diskSerial, qint64 saveDirId, QMap<int, qint64> ids)
{
    single<APIBase>(h, ZrCommands::CopyFilesUserToUser, CopyFilesUserToUserReq(saveDirId, diskSerial, ids.values()),
        [this, h, diskSerial, saveDirId, ids](
            const APIBase& r) { emit rCopyFilesUserToUser(h, diskSerial, saveDirId, ids, r); });
}

// ---- safe box -------------------------------------------------------------------

bool ZandorilDevice::fileMoveToSafeBox(ZR_HANDLE h, const QMap<int, qint64>& fileIds)
{
    return askOnline(h, "fileMoveToSafeBox", [&] { emit sFileMoveToSafeBox(h, fileIds); });
}

// Takes all files in one request and names no folder. oFileMoveToSafeBox2 is the way into a chosen
// folder, at the cost of one request for each file.
void ZandorilDevice::oFileMoveToSafeBox(ZR_HANDLE h, QMap<int, qint64> fileIds)
{
    single<AddToSafetyBoxResp>(h, ZrCommands::AddToSafetyBox, AddToSafetyBoxReq(fileIds),
        [this, h, fileIds](const AddToSafetyBoxResp& r) { emit rFileMoveToSafeBox(h, fileIds, r); });
}

bool ZandorilDevice::fileMoveToSafeBox2(
    ZR_HANDLE h, QString diskNo, const QMap<int, qint64>& fileIds, qint64 targetFolder)
{
    return askOnline(h, "fileMoveToSafeBox2", [&] { emit sFileMoveToSafeBox2(h, diskNo, fileIds, targetFolder); });
}

void ZandorilDevice::oFileMoveToSafeBox2(ZR_HANDLE h, QString diskNo, QMap<int, qint64> fileIds, qint64 targetFolder)
{
    job(h, [this, h, diskNo, fileIds, targetFolder](const Deliver& deliver) {
        // One file at a time; the first refusal is the answer, and a run that
        // went through answers "ok".
        AddToSafetyBoxResp response(1, "ok");
        int done = 0;
        for (qint64 id : fileIds) {
            MoveDirOrFileReq r(utf8(diskNo), id, targetFolder);
            // oFileMove sends the same command for a plain move between folders; this flag is what
            // sets the move into the safe box apart.
            r.isSafeBox = true;
            AddToSafetyBoxResp one;
            if (!send(ZrCommands::MovieFiles, r, one)) {
                response = one;
                break;
            }
            tellBatchTaken(deliver, h, true, ++done, fileIds.size());
        }
        deliver([&] { emit rFileMoveToSafeBox2(h, diskNo, fileIds, targetFolder, response); });
    });
}

bool ZandorilDevice::setSafetyBoxPwd(ZR_HANDLE h, QString old, QString pwd, int type)
{
    return askOnline(h, "setSafetyBoxPwd", [&] { emit sSetSafetyBoxPwd(h, old, pwd, type); });
}

void ZandorilDevice::oSetSafetyBoxPwd(ZR_HANDLE h, QString old, QString pwd, int type)
{
    job(h, [this, h, old, pwd, type](const Deliver& deliver) {
        SetSafetyBoxPwdReq r(old, pwd, type);
        SetSafetyBoxPwdResp response;
        if (send(ZrCommands::SetSafetyBoxPwd, r, response)) {
            // The device now has a safe-box password: so does the session's
            // record of it, before the answer goes out.
            if (Zandoril* zr = zrNet()) {
                // Changed on a copy and then given back whole, so the other fields of the record
                // stay as they were. It is done outside deliver: the record has to be right even
                // when the page that set the password has closed. After a refusal it is not
                // touched.
                DeviceInfo device = zr->getCurDeviceInfo();
                device.hasSafetyBoxCode = true;
                zr->setDeviceInfo(device);
            }
        }
        deliver([&] { emit rSetSafetyBoxPwd(h, old, pwd, type, response); });
    });
}

bool ZandorilDevice::removeFromSafetyBox(
    ZR_HANDLE h, qint64 dirId, QString diskSerial, const QMap<int, qint64>& fileIds)
{
    return askOnline(h, "removeFromSafetyBox", [&] { emit sRemoveFromSafetyBox(h, dirId, diskSerial, fileIds); });
}

// Each batch is a request that stands alone, so folder and disk are repeated in every one. A
// refusal in the middle does not undo the earlier batches; response.batches.done names the files
// already moved.
void ZandorilDevice::oRemoveFromSafetyBox(ZR_HANDLE h, qint64 dirId, QString diskSerial, QMap<int, qint64> fileIds)
{
    // In batches, as a delete goes: a move of thousands says how far it is.
    job(h, [this, h, dirId, diskSerial, fileIds](const Deliver& deliver) {
        RemoveFromSafetyBoxResp response;
        BatchOutcome outcome;
        const QMap<int, qint64> sent = sendInBatches(fileIds, [&](const QMap<int, qint64>& batch) {
            RemoveFromSafetyBoxReq r(dirId, diskSerial, batch.values());
            const bool ok = tookBatch(send(ZrCommands::RemoveFromSafetyBox, r, response), batch, outcome);
            tellBatchTaken(deliver, h, ok, outcome.done.size(), fileIds.size());
            return ok;
        });
        outcome.asked = fileIds.size();
        response.batches = outcome;
        deliver([&] { emit rRemoveFromSafetyBox(h, dirId, diskSerial, sent, response); });
    });
}

bool ZandorilDevice::moveInSafetyBox(ZR_HANDLE h, qint64 targetId, QString diskSerial, qint64 movieFileId)
{
    return askOnline(h, "moveInSafetyBox", [&] { emit sMoveInSafetyBox(h, targetId, diskSerial, movieFileId); });
}

void ZandorilDevice::oMoveInSafetyBox(ZR_HANDLE h, qint64 targetId, QString diskSerial, qint64 movieFileId)
{
    single<MoveInSafetyBoxResp>(h, ZrCommands::MoveInSafetyBox, MoveInSafetyBoxReq(targetId, diskSerial, movieFileId),
        [this, h, targetId, diskSerial, movieFileId](
            const MoveInSafetyBoxResp& r) { emit rMoveInSafetyBox(h, targetId, diskSerial, movieFileId, r); });
}

bool ZandorilDevice::checkSafetyBoxPwd(ZR_HANDLE h, QString pwd)
{
    return askOnline(h, "checkSafetyBoxPwd", [&] { emit sCheckSafetyBoxPwd(h, pwd); });
}

void ZandorilDevice::oCheckSafetyBoxPwd(ZR_HANDLE h, QString pwd)
{
    single<CheckSafetyBoxPwdResp>(h, ZrCommands::CheckSafetyBoxPwd, CheckSafetyBoxPwdReq(pwd),
        [this, h, pwd](const CheckSafetyBoxPwdResp& r) { emit rCheckSafetyBoxPwd(h, pwd, r); });
}

bool ZandorilDevice::checkSafetyBox(ZR_HANDLE h)
{
    return askOnline(h, "checkSafetyBox", [&] { emit sCheckSafetyBox(h); });
}

void ZandorilDevice::oCheckSafetyBox(ZR_HANDLE h)
{
    single<CheckSafetyBoxResp>(h, ZrCommands::CheckSafetyBox, CheckSafetyBoxReq(),
        [this, h](const CheckSafetyBoxResp& r) { emit rCheckSafetyBox(h, r); });
}

bool ZandorilDevice::getSafetyBoxList(ZR_HANDLE h, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize)
{
    // The safe box is not listed offline, while the ordinary folder list goes through ask. A false
    // return is then the only sign a caller gets, as no rGetSafetyBoxList follows.
    return askOnline(h, "getSafetyBoxList", [&] { emit sGetSafetyBoxList(h, fileId, fileType, pageNo, pageSize); });
}

// The page number and size come back with the answer, so a list that has asked for several pages
// can put each one in its place.
void ZandorilDevice::oGetSafetyBoxList(ZR_HANDLE h, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize)
{
    single<GetSafetyBoxListResp>(h, ZrCommands::GetSafetyBoxList,
        GetSafetyBoxListReq(fileId, fileType, pageNo, pageSize),
        [this, h, fileId, fileType, pageNo, pageSize](
            const GetSafetyBoxListResp& r) { emit rGetSafetyBoxList(h, fileId, fileType, pageNo, pageSize, r); });
}

bool ZandorilDevice::getSafetyBoxFileDirPath(
    ZR_HANDLE h, qint64 fileId, QString diskSerial, qint64 pageNo, qint64 pageSize)
{
    return askOnline(
        h, "getSafetyBoxFileDirPath", [&] { emit sGetSafetyBoxFileDirPath(h, fileId, diskSerial, pageNo, pageSize); });
}

void ZandorilDevice::oGetSafetyBoxFileDirPath(
    ZR_HANDLE h, qint64 fileId, QString diskSerial, qint64 pageNo, qint64 pageSize)
{
    single<GetSafetyBoxFileDirPathResp>(h, ZrCommands::GetSafetyBoxFileDirPath,
        GetSafetyBoxFileDirPathReq(fileId, diskSerial, pageNo, pageSize),
        [this, h, fileId, diskSerial, pageNo, pageSize](const GetSafetyBoxFileDirPathResp& r) {
            emit rGetSafetyBoxFileDirPath(h, fileId, diskSerial, pageNo, pageSize, r);
        });
}

bool ZandorilDevice::searchSafetyBoxFile(
    ZR_HANDLE h, qint64 fileId, QString diskSerial, QString keyword, qint64 pageNo, qint64 pageSize)
{
    return askOnline(
        h, "searchSafetyBoxFile", [&] { emit sSearchSafetyBoxFile(h, fileId, diskSerial, keyword, pageNo, pageSize); });
}

void ZandorilDevice::oSearchSafetyBoxFile(
    ZR_HANDLE h, qint64 fileId, QString diskSerial, QString keyword, qint64 pageNo, qint64 pageSize)
{
    // Shares its command and record with oSearchFilelist. The last argument, fixed to true here,
    // marks a search in the safe box, and fileId stands where the other passes its folder.
    SearchDirPathReq request(utf8(diskSerial), fileId, utf8(keyword), true);
    request.pageNo = pageNo;
    request.pageSize = pageSize;
    single<SearchDirPathResp>(
        h, ZrCommands::FindFile2, request, [this, h, fileId, diskSerial, keyword](const SearchDirPathResp& r) {
            emit rSearchSafetyBoxFile(h, fileId, diskSerial, keyword, r);
        });
}

// ---- share links ------------------------------------------------------------------

bool ZandorilDevice::fileCreateExtlink(
    ZR_HANDLE h, QString title, QString extractedCode, const ExtlinkResouces& resources)
{
    return askOnline(h, "fileCreateExtlink", [&] { emit sFileCreateExtlink(h, title, extractedCode, resources); });
}

void ZandorilDevice::oFileCreateExtlink(ZR_HANDLE h, QString title, QString extractedCode, ExtlinkResouces resources)
{
    single<CreateExternalLinkResp>(h, ZrCommands::CreateExternalLink,
        CreateExternalLinkReq(title, extractedCode, resources),
        [this, h](const CreateExternalLinkResp& r) { emit rFileCreateExtlink(h, r); });
}

bool ZandorilDevice::getExtlinkList(ZR_HANDLE h, int offset, int pageSize, bool isSort, int condition, int queryType)
{
    return askOnline(
        h, "getExtlinkList", [&] { emit sGetExtlinkList(h, offset, pageSize, isSort, condition, queryType); });
}

void ZandorilDevice::oGetExtlinkList(ZR_HANDLE h, int offset, int pageSize, bool, int, int)
{
    // The row offset becomes a page number counted from 1: offset 40 with 20 rows a page gives 40
    // / 20 + 1 = 3. An offset inside a page asks for that whole page, so 45 gives 3 as well, and
    // callers have to step by full pages to avoid repeated rows. A page size of 0 or less gives
    // page 1 instead of a division by zero.
    single<GetExternalLinkListResp>(h, ZrCommands::GetExternalLinkList,
        GetExternalLinkListReq(pageOfOffset(offset, pageSize), pageSize),
        [this, h](const GetExternalLinkListResp& r) { emit rGetExtlinkList(h, r); });
}

bool ZandorilDevice::getExterLinkResList(
    ZR_HANDLE h, NetworkShare share, int offset, int pageSize, bool isSort, int condition, QString shareId)
{
    return askOnline(h, "getExterLinkResList",
        [&] { emit sGetExterLinkResList(h, share, offset, pageSize, isSort, condition, shareId); });
}

void ZandorilDevice::oGetExterLinkResList(
    ZR_HANDLE h, NetworkShare, int offset, int pageSize, bool, int, QString shareId)
{
    // Asks for what a link holds by the link's text id, with the offset turned into a page as
    // above. oGetLinkDirPath goes by a numeric file id instead.
    single<GetExterLinkResListResp>(h, ZrCommands::GetExterLinkResList,
        GetExterLinkResListReq(shareId, pageOfOffset(offset, pageSize), pageSize),
        [this, h](const GetExterLinkResListResp& r) { emit rGetExterLinkResList(h, r); });
}

bool ZandorilDevice::getLinkDirPath(
    ZR_HANDLE h, NetworkShare share, int offset, int pageSize, bool isSort, int condition, qint64 fileId)
{
    return askOnline(
        h, "getLinkDirPath", [&] { emit sGetLinkDirPath(h, share, offset, pageSize, isSort, condition, fileId); });
}

void ZandorilDevice::oGetLinkDirPath(ZR_HANDLE h, NetworkShare, int offset, int pageSize, bool, int, qint64 fileId)
{
    // Answers on the signal of a link's top-level resources: its receivers
    // handle both.
    single<GetExterLinkResListResp>(h, ZrCommands::GetLinkDirPath,
        GetLinkDirPathReq(fileId, pageOfOffset(offset, pageSize), pageSize),
        [this, h](const GetExterLinkResListResp& r) { emit rGetExterLinkResList(h, r); });
}

bool ZandorilDevice::delExternalLink(ZR_HANDLE h, const QList<qint64>& exterLinkIds)
{
    return askOnline(h, "delExternalLink", [&] { emit sDelExternalLink(h, exterLinkIds); });
}

void ZandorilDevice::oDelExternalLink(ZR_HANDLE h, QList<qint64> exterLinkIds)
{
    single<DelExternalLinkResp>(h, ZrCommands::DelExternalLink, DelExternalLinkReq(exterLinkIds),
        [this, h](const DelExternalLinkResp& r) { emit rDelExternalLink(h, r); });
}

// ---- download hand-offs -------------------------------------------------------------

bool ZandorilDevice::addDownloadFile(ZR_HANDLE h, const QString& savePath, const QList<ZrFileInfo>& files)
{
    return addDownloadFile(h, savePath, files, 0);
}

// False means that nothing was queued: no files, no download manager, or a refusal by the manager
// itself. The tests run from left to right, so the manager is not called with an empty list or
// through a null pointer. No device request is made here, so there is no job.
bool ZandorilDevice::addDownloadFile(ZR_HANDLE h, const QString& savePath, const QList<ZrFileInfo>& files, int fileType)
{
    // The session's download queue builds the rows; its answer comes back as rAddDownFiles.
    return !files.isEmpty() && m_downloads && m_downloads->addDownFiles(h, savePath, files, fileType);
}

// Holds to the same conditions as addDownloadFile, for files on attached storage. The manager's
// later answer comes in through oAddDownUsbFiles.
bool ZandorilDevice::addDownUsbFiles(
    ZR_HANDLE h, const QString& savePath, const QList<USBInfo>& files, Common::ExternalType type)
{
    return !files.isEmpty() && m_downloads && m_downloads->addDownUsbFiles(h, savePath, files, type);
}

// Passes the manager's answer on under this service's own signal, so a page needs to know only the
// service. It is relayed directly and does not go through a job.
void ZandorilDevice::oAddDownFiles(ZR_HANDLE h, bool rs) { emit rAddDownFiles(h, rs); }

// Receivers get only 0 or 1: any non-zero result, such as 7, arrives as 1.
void ZandorilDevice::oAddDownUsbFiles(ZR_HANDLE h, int rs) { emit rAddDownUsbFiles(h, rs ? 1 : 0); }

// ---- user shares ---------------------------------------------------------------------

void ZandorilDevice::getShareFile(ZR_HANDLE h, int pageNo, int condition, bool isSort)
{
    // Makes no online check and returns nothing, so rGetShareFile is where a caller learns of a
    // failure.
    ask(h, [&] { emit sGetShareFile(h, pageNo, condition, isSort); });
}

void ZandorilDevice::oGetShareFile(ZR_HANDLE h, int pageNo, int condition, bool isSort)
{
    GetShareFileReq r;
    r.pageNo = pageNo;
    r.condition = condition;
    r.isSort = isSort;
    single<GetShareFileResp>(
        h, ZrCommands::GetShareFile, r, [this, h](const GetShareFileResp& x) { emit rGetShareFile(h, x); });
}

void ZandorilDevice::getUserShareFile(ZR_HANDLE h, int pageNo, int condition, bool isSort, QString accessId)
{
    ask(h, [&] { emit sGetUserShareFile(h, pageNo, condition, isSort, accessId); });
}

// accessId says whose shares are listed, but it does not come back with the answer. A receiver
// that follows several users has to tell their answers apart by the handle.
void ZandorilDevice::oGetUserShareFile(ZR_HANDLE h, int pageNo, int condition, bool isSort, QString accessId)
{
    GetUserShareFileReq r;
    r.pageNo = pageNo;
    r.accessId = utf8(accessId);
    r.condition = condition;
    r.isSort = isSort;
    single<GetUserShareFileResp>(
        h, ZrCommands::GetUserShareFile, r, [this, h](const GetUserShareFileResp& x) { emit rGetUserShareFile(h, x); });
}

void ZandorilDevice::getShareUserList(ZR_HANDLE h, int pageNo, int fileType)
{
    ask(h, [&] { emit sGetShareUserList(h, pageNo, fileType); });
}

void ZandorilDevice::oGetShareUserList(ZR_HANDLE h, int pageNo, int fileType)
{
    GetShareUserListReq r;
    r.pageNo = pageNo;
    r.fileType = fileType;
    single<GetShareUserListResp>(
        h, ZrCommands::GetShareUserList, r, [this, h](const GetShareUserListResp& x) { emit rGetShareUserList(h, x); });
}

void ZandorilDevice::getUserShareFilesForDir(ZR_HANDLE h, int pageNo, int pageSize, qint64 fileId)
{
    ask(h, [&] { emit sGetUserShareFilesForDir(h, pageNo, pageSize, fileId); });
}

void ZandorilDevice::oGetUserShareFilesForDir(ZR_HANDLE h, int pageNo, int pageSize, qint64 fileId)
{
    GetUserShareFilesForDirReq r;
    r.pageNo = pageNo;
    r.pageSize = pageSize;
    r.fileId = fileId;
    single<GetUserShareFilesForDirResp>(h, ZrCommands::GetUserShareFilesForDir, r,
        [this, h](const GetUserShareFilesForDirResp& x) { emit rGetUserShareFilesForDir(h, x); });
}

void ZandorilDevice::getShareUserAndGroupList(ZR_HANDLE h)
{
    ask(h, [&] { emit sGetShareUserAndGroupList(h); });
}

void ZandorilDevice::oGetShareUserAndGroupList(ZR_HANDLE h)
{
    // Takes no arguments, so the body is a fixed empty object and no request type is needed.
    singleBody<GetShareUserAndGroupListResp>(h, ZrCommands::GetShareUserAndGroupList, "{}",
        [this, h](const GetShareUserAndGroupListResp& x) { emit rGetShareUserAndGroupList(h, x); });
}

void ZandorilDevice::shareFileToAll(ZR_HANDLE h, const QList<qint64>& fileIds)
{
    ask(h, [&] { emit sShareFileToAll(h, fileIds); });
}

void ZandorilDevice::oShareFileToAll(ZR_HANDLE h, QList<qint64> fileIds)
{
    ShareFileToAllReq r;
    r.fileIds = fileIds;
    // This signal carries code and text separately, so the answer is taken apart here and its
    // message turned from a std::string into a QString. The other two share requests do the same.
    single<APIBase>(h, ZrCommands::ShareFileToAll, r,
        [this, h](const APIBase& x) { emit rShareFileToAll(h, x.code, QString::fromStdString(x.message)); });
}

void ZandorilDevice::shareFileToUsers(ZR_HANDLE h, const QList<qint64>& fileIds, const QStringList& accessIds)
{
    ask(h, [&] { emit sShareFileToUsers(h, fileIds, accessIds); });
}

void ZandorilDevice::oShareFileToUsers(ZR_HANDLE h, QList<qint64> fileIds, QStringList accessIds)
{
    ShareFileToUsersReq r;
    r.fileIds = fileIds;
    r.accessIds = accessIds;
    single<APIBase>(h, ZrCommands::ShareFileToUsers, r,
        [this, h](const APIBase& x) { emit rShareFileToUsers(h, x.code, QString::fromStdString(x.message)); });
}

void ZandorilDevice::shareFileToCancel(ZR_HANDLE h, const QList<qint64>& fileIds)
{
    ask(h, [&] { emit sShareFileToCancel(h, fileIds); });
}

void ZandorilDevice::oShareFileToCancel(ZR_HANDLE h, QList<qint64> fileIds)
{
    ShareFileToCancelReq r;
    r.fileIds = fileIds;
    single<APIBase>(h, ZrCommands::ShareFileToCancel, r,
        [this, h](const APIBase& x) { emit rShareFileToCancel(h, x.code, QString::fromStdString(x.message)); });
}

void ZandorilDevice::findShareFile(ZR_HANDLE h, QString keyValue, int pageNo)
{
    ask(h, [&] { emit sFindShareFile(h, keyValue, pageNo); });
}

void ZandorilDevice::oFindShareFile(ZR_HANDLE h, QString keyValue, int pageNo)
{
    // The keyword does not come back with the answer, unlike in the file searches above. A
    // receiver that starts a new search before the old one has answered cannot tell the two
    // results apart by it.
    FindShareFileReq r;
    r.pageNo = pageNo;
    r.keyValue = utf8(keyValue);
    single<FindShareFileResp>(
        h, ZrCommands::FindShareFile, r, [this, h](const FindShareFileResp& x) { emit rFindShareFile(h, x); });
}

// ---- downloads the device runs -----------------------------------------------------------

void ZandorilDevice::btAddTask(
    ZR_HANDLE h, QString resource, qint64 fileId, QString diskSerial, qint64 saveDirId, QString externalPath)
{
    ask(h, [&] { emit sBtAddTask(h, resource, fileId, diskSerial, saveDirId, externalPath); });
}

void ZandorilDevice::oBtAddTask(
    ZR_HANDLE h, QString resource, qint64 fileId, QString diskSerial, qint64 saveDirId, QString externalPath)
{
    BTAddTaskReq r;
    r.resource = utf8(resource);
    r.fileId = fileId;
    r.diskSerial = utf8(diskSerial);
    r.saveDirId = saveDirId;
    r.externalPath = utf8(externalPath);
    // Derived from the path, so the flag cannot contradict it: a non-empty externalPath gives
    // true, an empty one false. Disk and folder are sent in either case.
    r.isExternal = !externalPath.isEmpty();
    single<APIBase>(h, ZrCommands::BtAddTask, r, [this, h](const APIBase& x) { emit rBtAddTask(h, x); });
}

void ZandorilDevice::btOperateTask(ZR_HANDLE h, int operate, int vType, QString downId, bool isDeleteFile)
{
    ask(h, [&] { emit sBtOperateTask(h, operate, vType, downId, isDeleteFile); });
}

void ZandorilDevice::oBtOperateTask(ZR_HANDLE h, int operate, int vType, QString downId, bool isDeleteFile)
{
    // One command serves the different operations on a task, and operate picks among them. The
    // values go out as given, without a range check, so the caller has to pass what the device
    // knows.
    BTOperateTaskReq r;
    r.operate = operate;
    r.vType = vType;
    r.downId = utf8(downId);
    r.isDeleteFile = isDeleteFile;
    single<APIBase>(h, ZrCommands::BtOperateTask, r, [this, h](const APIBase& x) { emit rBtOperateTask(h, x); });
}

void ZandorilDevice::btGetTaskList(ZR_HANDLE h, int vType, int pageNo, int pageSize)
{
    ask(h, [&] { emit sBtGetTaskList(h, vType, pageNo, pageSize); });
}

void ZandorilDevice::oBtGetTaskList(ZR_HANDLE h, int vType, int pageNo, int pageSize)
{
    BTGetTaskListReq r;
    r.vType = vType;
    r.pageNo = pageNo;
    r.pageSize = pageSize;
    single<BTGetTaskListResp>(
        h, ZrCommands::BtGetTaskList, r, [this, h](const BTGetTaskListResp& x) { emit rBtGetTaskList(h, x); });
}

void ZandorilDevice::btGetTaskOrderInfo(ZR_HANDLE h, QString downId)
{
    ask(h, [&] { emit sBtGetTaskOrderInfo(h, downId); });
}

void ZandorilDevice::oBtGetTaskOrderInfo(ZR_HANDLE h, QString downId)
{
    BTGetTaskOrderInfoReq r;
    r.downId = utf8(downId);
    // The constructor registers this answer type with Qt; without that it could not be queued to a
    // receiver on another thread.
    single<BTGetTaskOrderInfoResp>(h, ZrCommands::BtGetTaskOrderInfo, r,
        [this, h](const BTGetTaskOrderInfoResp& x) { emit rBtGetTaskOrderInfo(h, x); });
}

void ZandorilDevice::btDeleteTask(ZR_HANDLE h, QStringList downIds, bool isDeleteFile)
{
    ask(h, [&] { emit sBtDeleteTask(h, downIds, isDeleteFile); });
}

void ZandorilDevice::oBtDeleteTask(ZR_HANDLE h, QStringList downIds, bool isDeleteFile)
{
    // With no tasks chosen the caller gets a success and the device gets no request, so
    // isDeleteFile never goes out with an empty list.
    if (downIds.isEmpty())
        return answerUnsent<APIBase>(h, [this, h](const APIBase& x) { emit rBtDeleteTask(h, x); });
    BTDeleteTaskReq r;
    r.downId = downIds;
    r.isDeleteFile = isDeleteFile;
    single<APIBase>(h, ZrCommands::BtDeleteTask, r, [this, h](const APIBase& x) { emit rBtDeleteTask(h, x); });
}

void ZandorilDevice::btGetTorrentDetails(ZR_HANDLE h, QString downId)
{
    ask(h, [&] { emit sBtGetTorrentDetails(h, downId); });
}

void ZandorilDevice::oBtGetTorrentDetails(ZR_HANDLE h, QString downId)
{
    BTGetTorrentDetailsReq r;
    r.downId = utf8(downId);
    single<BTGetTorrentDetailsResp>(h, ZrCommands::BtGetTorrentDetails, r,
        [this, h](const BTGetTorrentDetailsResp& x) { emit rBtGetTorrentDetails(h, x); });
}

// ---- public groups ---------------------------------------------------------------------

void ZandorilDevice::createPubGroup(ZR_HANDLE h, QString name, QString diskSerial)
{
    ask(h, [&] { emit sCreatePubGroup(h, name, diskSerial); });
}

void ZandorilDevice::oCreatePubGroup(ZR_HANDLE h, QString name, QString diskSerial)
{
    CreatePubGroupReq r;
    r.name = utf8(name);
    r.diskSerial = utf8(diskSerial);
    single<CreatePubGroupResp>(
        h, ZrCommands::CreatePubGroup, r, [this, h](const CreatePubGroupResp& x) { emit rCreatePubGroup(h, x); });
}

void ZandorilDevice::modifyPubGroupName(ZR_HANDLE h, int gId, QString name)
{
    ask(h, [&] { emit sModifyPubGroupName(h, gId, name); });
}

// The new name is not part of the plain answer, so it is captured here and sent along; a receiver
// can show it without loading the group list again.
void ZandorilDevice::oModifyPubGroupName(ZR_HANDLE h, int gId, QString name)
{
    ModifyPubGroupNameReq r;
    r.gName = utf8(name);
    r.gId = gId;
    single<APIBase>(h, ZrCommands::ModifyPubGroupName, r,
        [this, h, name](const APIBase& x) { emit rModifyPubGroupName(h, x, name); });
}

void ZandorilDevice::delPubGroup(ZR_HANDLE h, QList<int> gIds)
{
    ask(h, [&] { emit sDelPubGroup(h, gIds); });
}

void ZandorilDevice::oDelPubGroup(ZR_HANDLE h, QList<int> gIds)
{
    // No groups chosen: the answer is a success and nothing reaches the device, as for the other
    // deletes by id list.
    if (gIds.isEmpty())
        return answerUnsent<APIBase>(h, [this, h](const APIBase& x) { emit rDelPubGroup(h, x); });
    DelPubGroupReq r;
    r.gIds = gIds;
    single<APIBase>(h, ZrCommands::DelPubGroup, r, [this, h](const APIBase& x) { emit rDelPubGroup(h, x); });
}

void ZandorilDevice::editPubGroupMember(ZR_HANDLE h, int gId, int memberAuth, QStringList accessIds)
{
    ask(h, [&] { emit sEditPubGroupMember(h, gId, memberAuth, accessIds); });
}

// One right is set for all members named in the request. It comes back with the answer, so a
// receiver can show the new value for the members it had chosen.
void ZandorilDevice::oEditPubGroupMember(ZR_HANDLE h, int gId, int memberAuth, QStringList accessIds)
{
    EditPubGroupMemberReq r;
    r.gId = gId;
    r.memberAuth = memberAuth;
    r.accessIds = accessIds;
    single<APIBase>(h, ZrCommands::EditPubGroupMember, r,
        [this, h, memberAuth](const APIBase& x) { emit rEditPubGroupMember(h, x, memberAuth); });
}

void ZandorilDevice::delPubGroupMember(ZR_HANDLE h, int gId, QStringList accessIds)
{
    ask(h, [&] { emit sDelPubGroupMember(h, gId, accessIds); });
}

void ZandorilDevice::oDelPubGroupMember(ZR_HANDLE h, int gId, QStringList accessIds)
{
    // An empty list of members is answered here, so a removal that names a group but no member is
    // not sent.
    if (accessIds.isEmpty())
        return answerUnsent<APIBase>(h, [this, h](const APIBase& x) { emit rDelPubGroupMember(h, x); });
    DelPubGroupMemberReq r;
    r.gId = gId;
    r.accessIds = accessIds;
    single<APIBase>(
        h, ZrCommands::DelPubGroupMember, r, [this, h](const APIBase& x) { emit rDelPubGroupMember(h, x); });
}

void ZandorilDevice::exitPubGroup(ZR_HANDLE h, int gId, QString accessId)
{
    ask(h, [&] { emit sExitPubGroup(h, gId, accessId); });
}

void ZandorilDevice::oExitPubGroup(ZR_HANDLE h, int gId, QString accessId)
{
    ExitPubGroupReq r;
    r.gId = gId;
    r.accessId = utf8(accessId);
    single<APIBase>(h, ZrCommands::ExitPubGroup, r, [this, h](const APIBase& x) { emit rExitPubGroup(h, x); });
}

void ZandorilDevice::changePubGroupOwner(ZR_HANDLE h, int gId, QString fromUser, QString toUser)
{
    ask(h, [&] { emit sChangePubGroupOwner(h, gId, fromUser, toUser); });
}

void ZandorilDevice::oChangePubGroupOwner(ZR_HANDLE h, int gId, QString fromUser, QString toUser)
{
    ChangePubGroupOwnerReq r;
    r.gId = gId;
    r.fromUser = utf8(fromUser);
    r.toUser = utf8(toUser);
    single<APIBase>(
        h, ZrCommands::ChangePubGroupOwner, r, [this, h](const APIBase& x) { emit rChangePubGroupOwner(h, x); });
}

void ZandorilDevice::getPubGroupList(ZR_HANDLE h, int offset, int pageSize, bool isSort, int condition, int queryType)
{
    ask(h, [&] { emit sGetPubGroupList(h, offset, pageSize, isSort, condition, queryType); });
}

// The offset goes out as a row offset together with the sort fields. The share-link lists differ
// in this: their offset has to be turned into a page number first.
void ZandorilDevice::oGetPubGroupList(ZR_HANDLE h, int offset, int pageSize, bool isSort, int condition, int queryType)
{
    GetPubGroupListReq r;
    r.offset = offset;
    r.pageSize = pageSize;
    r.isSort = isSort;
    r.condition = condition;
    r.queryType = queryType;
    single<GetPubGroupListResp>(
        h, ZrCommands::GetPubGroupList, r, [this, h](const GetPubGroupListResp& x) { emit rGetPubGroupList(h, x); });
}

void ZandorilDevice::getPubGroupMemList(ZR_HANDLE h, int offset, int pageSize, int type, int groupId)
{
    ask(h, [&] { emit sGetPubGroupMemList(h, offset, pageSize, type, groupId); });
}

void ZandorilDevice::oGetPubGroupMemList(ZR_HANDLE h, int offset, int pageSize, int type, int groupId)
{
    GetPubGroupMemListReq r;
    r.offset = offset;
    r.pageSize = pageSize;
    r.type = type;
    r.groupId = groupId;
    single<GetPubGroupMemListResp>(h, ZrCommands::GetPubGroupMemList, r,
        [this, h](const GetPubGroupMemListResp& x) { emit rGetPubGroupMemList(h, x); });
}

bool ZandorilDevice::getPubFileList(ZR_HANDLE h, int offset, int pageSize, bool isSort, int condition, int groupId,
    qint64 fileId, bool isDir, QString keyValue)
{
    return ask(h, [&] { emit sGetPubFileList(h, offset, pageSize, isSort, condition, groupId, fileId, isDir, keyValue); });
}

void ZandorilDevice::oGetPubFileList(ZR_HANDLE h, int offset, int pageSize, bool isSort, int condition, int groupId,
    qint64 fileId, bool isDir, QString keyValue)
{
    // Folder, keyword and paging travel in one record, so plain listing and search use the same
    // command and the same answer signal.
    GetPubFileListReq r;
    r.groupId = groupId;
    r.fileId = fileId;
    r.keyValue = utf8(keyValue);
    r.offset = offset;
    r.pageSize = pageSize;
    r.isSort = isSort;
    r.isDir = isDir;
    r.condition = condition;
    single<GetPubFileListResp>(h, ZrCommands::GetPubFileList, r,
        [this, h](const GetPubFileListResp& x) { emit rGetPubFileList(h, x); });
}

void ZandorilDevice::createPubDir(
    ZR_HANDLE h, int groupId, qint64 parentId, QString dirName, QString diskSerial, bool backNewName)
{
    ask(h, [&] { emit sCreatePubDir(h, groupId, parentId, dirName, diskSerial, backNewName); });
}

void ZandorilDevice::oCreatePubDir(
    ZR_HANDLE h, int groupId, qint64 parentId, QString dirName, QString diskSerial, bool backNewName)
{
    // A job and not single, because the answer is completed before it is emitted. The group id is
    // an int from the start, so the width test of sendToGroup is not needed.
    job(h, [this, h, groupId, parentId, dirName, diskSerial, backNewName](const Deliver& deliver) {
        CreatePubDirReq r;
        r.groupId = groupId;
        r.parentId = parentId;
        r.dirName = utf8(dirName);
        r.diskSerial = utf8(diskSerial);
        r.backNewName = backNewName;
        CreatePubDirResp response;
        send(ZrCommands::CreatePubDir, r, response);
        // Where the folder belongs travels back with the answer, failed or not.
        response.dirName = dirName;
        response.parentId = parentId;
        response.groupId = groupId;
        deliver([&] { emit rCreatePubDir(h, response); });
    });
}

void ZandorilDevice::modifyPubDirOrFile(ZR_HANDLE h, int groupId, qint64 fileId, QString newFileName)
{
    ask(h, [&] { emit sModifyPubDirOrFile(h, groupId, fileId, newFileName); });
}

void ZandorilDevice::oModifyPubDirOrFile(ZR_HANDLE h, int groupId, qint64 fileId, QString newFileName)
{
    ModifyPubDirOrFileReq r;
    r.groupId = groupId;
    r.fileId = fileId;
    r.newFileName = utf8(newFileName);
    // The new name travels beside the answer, which by itself says only whether the change went
    // through.
    single<APIBase>(h, ZrCommands::ModifyPubDirOrFile, r,
        [this, h, newFileName](const APIBase& x) { emit rModifyPubDirOrFile(h, x, newFileName); });
}

void ZandorilDevice::deletePubDirOrFile(ZR_HANDLE h, int groupId, QList<qint64> fileIds)
{
    ask(h, [&] { emit sDeletePubDirOrFile(h, groupId, fileIds); });
}

void ZandorilDevice::oDeletePubDirOrFile(ZR_HANDLE h, int groupId, QList<qint64> fileIds)
{
    if (fileIds.isEmpty())
        return answerUnsent<APIBase>(h, [this, h](const APIBase& x) { emit rDeletePubDirOrFile(h, x); });
    // Not split into batches, so it gives one answer for all entries and no progress on the way.
    // The wait is stretched instead: 500 entries get 30 + 500 / 20 = 55 seconds with the default
    // settings.
    DeletePubDirOrFileReq r;
    r.groupId = groupId;
    r.fileIds = fileIds;
    // All in one request: the device's time grows with the entries.
    single<APIBase>(h, ZrCommands::DeletePubDirOrFile, r,
        [this, h](const APIBase& x) { emit rDeletePubDirOrFile(h, x); }, deleteBound(fileIds.size()));
}

void ZandorilDevice::moviePubDirOrFile(ZR_HANDLE h, int groupId, qint64 targetId, QList<qint64> movieFileIds)
{
    ask(h, [&] { emit sMoviePubDirOrFile(h, groupId, targetId, movieFileIds); });
}

void ZandorilDevice::oMoviePubDirOrFile(ZR_HANDLE h, int groupId, qint64 targetId, QList<qint64> movieFileIds)
{
    job(h, [this, h, groupId, targetId, movieFileIds](const Deliver& deliver) {
        // One entry at a time; the ids moved before a refusal are reported.
        APIBase response;
        // With ids 7, 8 and 9 and a refusal at 8, this ends as [7], response holds the refusal and
        // 9 is not tried. The receiver can take exactly these entries out of its list.
        QList<qint64> moved;
        for (qint64 id : movieFileIds) {
            MoviePubDirOrFileReq r;
            r.groupId = groupId;
            r.movieFileId = id;
            r.targetId = targetId;
            response = APIBase();
            if (!send(ZrCommands::MoviePubDirOrFile, r, response))
                break;
            moved.append(id);
        }
        deliver([&] { emit rMoviePubDirOrFile(h, response, moved); });
    });
}

void ZandorilDevice::movieFileToPub(
    ZR_HANDLE h, int groupId, qint64 targetId, int actionType, QList<qint64> movieFileIds)
{
    ask(h, [&] { emit sMovieFileToPub(h, groupId, targetId, actionType, movieFileIds); });
}

void ZandorilDevice::oMovieFileToPub(
    ZR_HANDLE h, int groupId, qint64 targetId, int actionType, QList<qint64> movieFileIds)
{
    // actionType is passed through as given: oFileCopy uses 0 with this command for a copy and
    // oFileMove 1 for a move. The group id is already an int, so the request can go out through
    // single.
    MovieFileToPubReq r;
    r.groupId = groupId;
    r.targetId = targetId;
    r.actionType = actionType;
    r.movieFileIds = movieFileIds;
    single<APIBase>(h, ZrCommands::MovieFileToPub, r, [this, h](const APIBase& x) { emit rMovieFileToPub(h, x); });
}

void ZandorilDevice::copyPeripheralToPub(
    ZR_HANDLE h, int groupId, qint64 saveDirId, QString diskSerial, QStringList fileNames, bool isSamba)
{
    ask(h, [&] { emit sCopyPeripheralToPub(h, groupId, saveDirId, diskSerial, fileNames, isSamba); });
}

void ZandorilDevice::oCopyPeripheralToPub(
    ZR_HANDLE h, int groupId, qint64 saveDirId, QString diskSerial, QStringList fileNames, bool isSamba)
{
    // The same request that oFileCopy builds for a USB or Samba source and a public group. Here
    // the caller says through isSamba which of the two it is, and the answer has its own signal.
    CopyPeripheralToPubReq r;
    r.groupId = groupId;
    r.saveDirId = saveDirId;
    r.diskSerial = diskSerial;
    r.fileNames = fileNames;
    r.isSamba = isSamba;
    single<APIBase>(
        h, ZrCommands::CopyPeripheralToPub, r, [this, h](const APIBase& x) { emit rCopyPeripheralToPub(h, x); });
}

void ZandorilDevice::movieFileToPerson(ZR_HANDLE h, qint64 targetId, QString diskSerial, QList<qint64> movieFileIds)
{
    ask(h, [&] { emit sMovieFileToPerson(h, targetId, diskSerial, movieFileIds); });
}

void ZandorilDevice::oMovieFileToPerson(ZR_HANDLE h, qint64 targetId, QString diskSerial, QList<qint64> movieFileIds)
{
    MovieFileToPersonReq r;
    r.targetId = targetId;
    r.diskSerial = diskSerial;
    r.movieFileIds = movieFileIds;
    single<APIBase>(
        h, ZrCommands::MovieFileToPerson, r, [this, h](const APIBase& x) { emit rMovieFileToPerson(h, x); });
}

void ZandorilDevice::createPubDirs(
    ZR_HANDLE h, qint64 groupId, qint64 parentId, QString diskSerial, QStringList folderNames)
{
    ask(h, [&] { emit sCreatePubDirs(h, groupId, parentId, diskSerial, folderNames); });
}

void ZandorilDevice::oCreatePubDirs(
    ZR_HANDLE h, qint64 groupId, qint64 parentId, QString diskSerial, QStringList folderNames)
{
    // All names share one parent and go out in a single request, so one answer covers them
    // together. createPubDir makes one folder and also returns where it belongs.
    CreatePubDirsReq r;
    r.groupId = groupId;
    r.parentId = parentId;
    r.diskSerial = diskSerial;
    r.folderNames = folderNames;
    single<CreatePubDirsResp>(
        h, ZrCommands::CreatePubDirs, r, [this, h](const CreatePubDirsResp& x) { emit rCreatePubDirs(h, x); });
}

void ZandorilDevice::pubCopyFileToPub(
    ZR_HANDLE h, qint64 targetId, QString diskSerial, qint64 targetGroupId, QList<qint64> movieFileIds)
{
    ask(h, [&] { emit sPubCopyFileToPub(h, targetId, diskSerial, targetGroupId, movieFileIds); });
}

void ZandorilDevice::oPubCopyFileToPub(
    ZR_HANDLE h, qint64 targetId, QString diskSerial, qint64 targetGroupId, QList<qint64> movieFileIds)
{
    PubCopyFileToPubReq r;
    r.targetId = targetId;
    r.diskSerial = diskSerial;
    r.targetGroupId = targetGroupId;
    r.movieFileIds = movieFileIds;
    single<APIBase>(h, ZrCommands::PubCopyFileToPub, r, [this, h](const APIBase& x) { emit rPubCopyFileToPub(h, x); });
}

void ZandorilDevice::getPubGroupDetail(ZR_HANDLE h, int groupId)
{
    ask(h, [&] { emit sGetPubGroupDetail(h, groupId); });
}

void ZandorilDevice::oGetPubGroupDetail(ZR_HANDLE h, int groupId)
{
    GetPubGroupDetailReq r;
    r.groupId = groupId;
    single<GetPubGroupDetailResp>(h, ZrCommands::GetPubGroupDetail, r,
        [this, h](const GetPubGroupDetailResp& x) { emit rGetPubGroupDetail(h, x); });
}

// ---- copy tasks the device runs -------------------------------------------------------

void ZandorilDevice::copyFileLists(ZR_HANDLE h, int pageNo, int pageSize)
{
    ask(h, [&] { emit sCopyFileLists(h, pageNo, pageSize); });
}

// Asks for one page of the list and keeps nothing of it here, so a view that shows progress has to
// ask again to see a change.
void ZandorilDevice::oCopyFileLists(ZR_HANDLE h, int pageNo, int pageSize)
{
    CopyFileListsReq r;
    r.pageNo = pageNo;
    r.pageSize = pageSize;
    single<CopyFileListsResp>(
        h, ZrCommands::CopyFileLists, r, [this, h](const CopyFileListsResp& x) { emit rCopyFileLists(h, x); });
}

void ZandorilDevice::cleanCopyFileLists(ZR_HANDLE h, int operationType)
{
    ask(h, [&] { emit sCleanCopyFileLists(h, operationType); });
}

void ZandorilDevice::oCleanCopyFileLists(ZR_HANDLE h, int operationType)
{
    CleanCopyFileListsReq r;
    // Goes out as given, without a range check. The plain answer does not say what was cleared, so
    // a receiver that needs to know has to remember its request.
    r.operationType = operationType;
    single<APIBase>(
        h, ZrCommands::CleanCopyFileLists, r, [this, h](const APIBase& x) { emit rCleanCopyFileLists(h, x); });
}

void ZandorilDevice::copyFileFailLists(ZR_HANDLE h, int pageNo, int pageSize)
{
    ask(h, [&] { emit sCopyFileFailLists(h, pageNo, pageSize); });
}

void ZandorilDevice::oCopyFileFailLists(ZR_HANDLE h, int pageNo, int pageSize)
{
    CopyFileFailListsReq r;
    r.pageNo = pageNo;
    r.pageSize = pageSize;
    single<CopyFileFailListsResp>(h, ZrCommands::CopyFileFailLists, r,
        [this, h](const CopyFileFailListsResp& x) { emit rCopyFileFailLists(h, x); });
}

void ZandorilDevice::retryCopyTask(ZR_HANDLE h, QMap<int, qint64> selectItems)
{
    ask(h, [&] { emit sRetryCopyTask(h, selectItems); });
}

void ZandorilDevice::oRetryCopyTask(ZR_HANDLE h, QMap<int, qint64> selectItems)
{
    RetryCopyTaskReq r;
    // The device gets the ids in key order without their keys. The whole map comes back with the
    // signal, so the receiver can find the rows it asked about.
    r.curOperIds = selectItems.values();
    single<APIBase>(h, ZrCommands::RetryCopyTask, r,
        [this, h, selectItems](const APIBase& x) { emit rRetryCopyTask(h, x, selectItems); });
}

void ZandorilDevice::deleteCopyFailLists(ZR_HANDLE h, QMap<int, qint64> selectItems)
{
    ask(h, [&] { emit sDeleteCopyFailLists(h, selectItems); });
}

void ZandorilDevice::oDeleteCopyFailLists(ZR_HANDLE h, QMap<int, qint64> selectItems)
{
    // Answers on the retry's signal: the failed-copy list handles both there.
    if (selectItems.isEmpty())
        return answerUnsent<APIBase>(
            h, [this, h, selectItems](const APIBase& x) { emit rRetryCopyTask(h, x, selectItems); });
    // From here on there is at least one item. Since both requests answer on rRetryCopyTask, a
    // receiver that has to tell a delete from a retry must remember which one it made.
    DeleteCopyFailListsReq r;
    r.curOperIds = selectItems.values();
    single<APIBase>(h, ZrCommands::DeleteCopyFailLists, r,
        [this, h, selectItems](const APIBase& x) { emit rRetryCopyTask(h, x, selectItems); });
}
