/*
 * Runs the upload queue on a thread of its own. Public calls record the current device where
 * needed and emit a signal, and the connected slot does the work on the manager's thread, where
 * the tasks and the database connection live; init() must come first, since it makes both the
 * connection and the signal links. Launching a row goes through prepareLaunch() and createTask(),
 * and the task's reports come back to the onUpload slots. Task ids, checksums and remote names are
 * collected in m_ids and written in batches, flushed before rows are added or deleted. Remote
 * folders are created by blocking requests on whichever thread asks.
 */
#include "qvuploadmanager.h"
#include "transfertypes.h"
#include "qvfinishmanager.h"

#include "failurereason.h"
#include "devicecommand.h"
#include "manager/networkshare.h"
#include "protocols/createdirreq.h"
#include "protocols/createdirresp.h"
#include "protocols/createdirsreq.h"
#include "protocols/createdirsresp.h"
#include "protocols/createexternaldirsreq.h"
#include "protocols/createexternaldirsresp.h"
#include "protocols/createpubdirreq.h"
#include "protocols/createpubdirresp.h"
#include "protocols/createpubdirsreq.h"
#include "protocols/createpubdirsresp.h"
#include "queuestore.h"
#include "qvuploadcommand.h"
#include "qvuploadfolderfinder.h"
#include "qvuploadtask.h"
#include "storages/dbhelp.h"
#include "storages/zandorilupload.h"
#include "types/deviceinfo.h"
#include "utils/common.h"
#include "utils/handoff.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>


namespace {

// Destination type of a public group's folder.
constexpr int kGroupFolderType = 5;
// rowOf() stores this in uploadType, and QVUploadFolderFinder chooses its request by comparing
// that field with a constant of its own; the two values must stay equal.
constexpr int kUploadToGroup = 1;
// The device proposes another name for a taken one; a device that keeps
// refusing its own proposals is given up on after this many.
constexpr int kMaxNameProposals = 16;
// Checksums wait this long to be written together (or go with a task id).
constexpr int kIdsDelayMs = 500;
// The chain of an entry lying directly in the uploaded folder.
constexpr int kNoChain = -1;
const char* const kStoragePrefix = "/storage/";

// Drops a trailing slash, because QFileInfo::fileName() is empty for a path that ends in one and
// the row would get no name: "/home/a/" becomes "/home/a". The size check leaves the root "/" as
// it is.
QString localPathOf(const QUrl& url)
{
    QString path = url.toLocalFile();
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QStringList localPathsOf(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& u : urls)
        paths.append(localPathOf(u));
    return paths;
}

} // namespace

// The parent is not passed on: Qt refuses to move an object with a parent to another thread.
// Whoever creates the manager must therefore delete it, too.
QVUploadManager::QVUploadManager(QObject* parent)
    : QObject(nullptr)
    , m_thread(this, QStringLiteral("QVUploadManager"))
{
    // Signals that cross threads carry copies of their arguments, which Qt can only make for
    // registered types, so this comes before anything is emitted.
    registerTransferMetaTypes();
    Q_UNUSED(parent)
}

QVUploadManager::~QVUploadManager()
{
    // Tasks and the database connection go on the manager's thread, where they
    // were made, while it still runs.
    auto release = [this] {
        releaseTasks();
        // What the tasks reported while they went is queued behind this call
        // and would run against the connection released here.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        // Called directly because the queued call for it may be among the events just removed.
        // Entries left in m_nowIds would otherwise never have their callbacks run. It needs the
        // connection, so it comes before the reset.
        writeIdsNow();
        delete m_idTimer;
        m_idTimer = nullptr;
        m_db.reset();
    };
    m_thread.end(release);
}

bool QVUploadManager::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    if (!m_db)
        // Opened by the queue's thread when it first needs it, not here at start.
        m_db.reset(new DBHelp(1, DBHelp::OpenAt::FirstUse));
    takeScope();
    // A second init() keeps the database connection and, through UniqueConnection, adds no second
    // link; with two links each request would be carried out twice.
    connect(this, &QVUploadManager::sStart, this, &QVUploadManager::oStart, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sStop, this, &QVUploadManager::oStop, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sAllStart, this, &QVUploadManager::oAllStart, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sAllPause, this, &QVUploadManager::oAllPause, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sAllDelete, this, &QVUploadManager::oAllDelete, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sStartUpFiles, this, &QVUploadManager::oStartUpFiles, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sPauseUpFiles, this, &QVUploadManager::oPauseUpFiles, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sDeleteUpFiles, this, &QVUploadManager::oDeleteUpFiles, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sStartUpFile, this, &QVUploadManager::oStartUpFile, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sPauseUpFile, this, &QVUploadManager::oPauseUpFile, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sDeleteFile, this, &QVUploadManager::oDeleteFile, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sGetTotalNum, this, &QVUploadManager::oGetTotalNum, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sUpFileList, this, &QVUploadManager::oUpFileList, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sAddUpFiles, this, &QVUploadManager::oAddUpFiles, Qt::UniqueConnection);
    connect(this, &QVUploadManager::sNextFile, this, &QVUploadManager::oNextFile, Qt::UniqueConnection);
    return true;
}

// Sets the account and device under which rows are stored and looked up. The requests that start,
// list, count or add rows call it before they emit, so their slots work with the device that was
// current at the time of the call or later; those that stop, pause or delete leave the scope
// unchanged.
void QVUploadManager::takeScope()
{
    if (!m_zr)
        return;
    const DeviceInfo& device = m_zr->getCurDeviceInfo();
    setScope(device.accessId, device.deviceId);
}

// ---- Requests (caller's thread) ---------------------------------------------------

void QVUploadManager::start()
{
    takeScope();
    // While the queue runs, start() does no more than refresh the scope.
    if (!isRunFlag())
        emit sStart();
}

void QVUploadManager::stop()
{
    emit sStop();
}

void QVUploadManager::allStart()
{
    takeScope();
    emit sAllStart();
}

void QVUploadManager::allPause()
{
    emit sAllPause();
}

void QVUploadManager::allDelete()
{
    emit sAllDelete();
}

void QVUploadManager::startUpFiles(QList<UploadFileInfo> list)
{
    takeScope();
    emit sStartUpFiles(list);
}

void QVUploadManager::pauseUpFiles(QList<UploadFileInfo> list)
{
    emit sPauseUpFiles(list);
}

void QVUploadManager::deleteUpFiles(QList<UploadFileInfo> list)
{
    emit sDeleteUpFiles(list);
}

void QVUploadManager::startUpFile(UploadFileInfo fInfo)
{
    takeScope();
    emit sStartUpFile(fInfo);
}

void QVUploadManager::pauseUpFile(UploadFileInfo fInfo)
{
    emit sPauseUpFile(fInfo);
}

void QVUploadManager::deleteFile(UploadFileInfo fInfo)
{
    emit sDeleteFile(fInfo);
}

void QVUploadManager::getTotalNum()
{
    takeScope();
    emit sGetTotalNum();
}

// True means that the request was passed on, not that a page could be read.
bool QVUploadManager::getUpFileList(int pageIndex, int pageSize)
{
    takeScope();
    emit sUpFileList(pageIndex, pageSize);
    return true;
}

// The return value says nothing of the outcome. That comes by signal: rAddUpFiles tells whether
// the rows were stored, rAddUpFiles2 that some path is known already and nothing was stored.
bool QVUploadManager::addUpFiles(ZrFolderInfo fInfo, QList<QUrl> paths, bool isForce)
{
    takeScope();
    emit sAddUpFiles(fInfo, paths, isForce);
    return true;
}

void QVUploadManager::nextFile()
{
    emit sNextFile();
}

void QVUploadManager::stopAllTask()
{
    // Nothing new starts from here on; the tasks themselves are told on the
    // manager's thread, which owns them.
    setRun(false);
    handoff::autoCall(this, [this] { qStopAll(); });
}

// ---- Work (manager's thread) --------------------------------------------------------

void QVUploadManager::oStart()
{
    qStart();
}

void QVUploadManager::oStop()
{
    qStop(false);
}

void QVUploadManager::oAllStart()
{
    qAllStart();
}

void QVUploadManager::oAllPause()
{
    qAllPause();
}

void QVUploadManager::oAllDelete()
{
    // Checksums still held belong to rows that are about to go. Left to the timer, they would be
    // written after the delete, when a new row may have taken the same id.
    writeIds();
    qAllDelete();
}

void QVUploadManager::oStartUpFiles(QList<UploadFileInfo> list)
{
    qStartMany(list);
}

void QVUploadManager::oPauseUpFiles(QList<UploadFileInfo> list)
{
    qPauseMany(list);
}

void QVUploadManager::oDeleteUpFiles(QList<UploadFileInfo> list)
{
    writeIds();
    qDeleteMany(list);
}

void QVUploadManager::oStartUpFile(UploadFileInfo fInfo)
{
    qStartOne(fInfo);
}

void QVUploadManager::oPauseUpFile(UploadFileInfo fInfo)
{
    qPauseOne(fInfo);
}

void QVUploadManager::oDeleteFile(UploadFileInfo fInfo)
{
    writeIds();
    qDeleteOne(fInfo);
}

void QVUploadManager::oGetTotalNum()
{
    qCount();
}

void QVUploadManager::oUpFileList(int pageIndex, int pageSize)
{
    qPage(pageIndex, pageSize);
}

void QVUploadManager::oNextFile()
{
    qNext();
}

void QVUploadManager::oAddUpFiles(ZrFolderInfo fInfo, QList<QUrl> paths, bool isForce)
{
    // New rows may take the ids of rows deleted since: nothing written later
    // may land on them.
    writeIds();
    // Without isForce the unfinished uploads are searched first and the finished ones second, and
    // the last argument of rAddUpFiles2 tells which search hit: true for the queue, false for the
    // finished. A hit holds back the whole list, new paths included. Sending the same request
    // again with isForce set skips both searches.
    if (!isForce) {
        const QStringList local = localPathsOf(paths);
        if (m_db->hasUploadFileWithFilePath(local, scopeAccess(), scopeDevice())) {
            emit rAddUpFiles2(fInfo, paths, true);
            return;
        }
        if (m_db->hasFinishFileWithFilePath(local, scopeAccess(), scopeDevice())) {
            emit rAddUpFiles2(fInfo, paths, false);
            return;
        }
    }
    onAddUpFiles(fInfo, paths);
}

// Puts a relative outside path below the storage root: "disk1/a" becomes "/storage/disk1/a". A
// path that has the prefix already is returned unchanged, so applying this twice does no harm, and
// so are empty paths and those of a PC device.
QString QVUploadManager::outsidePath(const QString& path, bool isPCDevice)
{
    if (path.isEmpty() || isPCDevice || path.startsWith(QLatin1String(kStoragePrefix)))
        return path;
    return QLatin1String(kStoragePrefix) + path;
}

void QVUploadManager::onAddUpFiles(const ZrFolderInfo& fInfo, const QList<QUrl>& paths)
{
    const QString destPath = outsidePath(fInfo.filePath, m_zr && m_zr->isPCDevice());
    QList<UploadFileInfo> rows;
    rows.reserve(paths.size());
    for (const QUrl& url : paths)
        rows.append(rowOf(fInfo, destPath, localPathOf(url)));
    const bool ok = m_db->addUploadFile(rows);
    emit rAddUpFiles(ok);
    // The caller has had its answer through rAddUpFiles by now. After a failed store,
    // storeRefused() decides whether to end here; if it returns false, the queue is started all
    // the same for the rows it holds.
    if (!ok && storeRefused())
        return;
    qStart();
}

UploadFileInfo QVUploadManager::rowOf(const ZrFolderInfo& dest, const QString& destPath, const QString& localPath)
{
    UploadFileInfo r;
    r.accessId = scopeAccess();
    r.deviceId = scopeDevice();
    r.upPath = dest.upPath;
    r.groupId = dest.groupId;
    r.isSafeBox = dest.isSafeBox;
    r.uploadType = dest.type == kGroupFolderType ? kUploadToGroup : 0;
    // A row names its destination in one of two ways: an outside one by path, any other by folder
    // id and disk serial. Later code tells them apart by isExternal, so the fields of the other
    // kind keep their defaults.
    if (dest.isOutside()) {
        r.isExternal = true;
        r.externalPath = destPath;
    } else {
        r.dirId = dest.fid;
        r.diskSerial = dest.serialNo;
    }
    const QFileInfo fi(localPath);
    // isFile() and size() of QFileInfo follow a link to its target. A link is therefore kept out
    // of this block, so that one pointing to a directory is not queued as a folder, and its size
    // is taken from lnkSize() below.
    if (!fi.isSymLink()) {
        // Whatever is not a file counts as a folder, a path that does not exist included;
        // refuseFolder() has the matching reason for that case.
        r.isFolder = !fi.isFile();
        r.fileType = r.isFolder ? int(Common::MT_Folder) : int(Utils::getMediaType(fi.suffix()));
    }
    r.fileName = fi.fileName();
    r.filePath = fi.absoluteFilePath();
    r.fileSize = fi.isSymLink() ? Utils::lnkSize(localPath) : fi.size();
    r.createTime = 0;
    r.fileState = TransferState::Waiting;
    return r;
}

// ---- Selection hooks ------------------------------------------------------------------

int QVUploadManager::capacity()
{
    // Three side by side only when the device is reached directly on the LAN.
    return m_zr && m_zr->netState() == 1 ? kLanUploadsAtOnce : 1;
}

QString QVUploadManager::refuseRow(const UploadFileInfo& row)
{
    // An empty result accepts the row. QString::size() counts UTF-16 units, so a character outside
    // the basic plane, such as most emoji, counts as two; a name of exactly kMaxNameLength units
    // still passes.
    return row.fileName.size() > kMaxNameLength
               ? FailureReason::keep("QVUploadManager", QT_TR_NOOP("File name too long"))
               : QString();
}

QString QVUploadManager::refuseFolder(const UploadFileInfo& folder)
{
    return QFileInfo(folder.filePath).isDir()
               ? QString()
               : FailureReason::keep("QVUploadManager", QT_TR_NOOP("File does not exist"));
}

// A folder whose content a kill cut short while it was stored: walked and
// stored again before it runs.
TransferQueue<UploadFileInfo>::Relist QVUploadManager::relistFolder(UploadFileInfo& folder, QString& message)
{
    // Three results: NotNeeded when the stored content is complete, Listed after it was stored
    // again, and Failed with the reason in message.
    if (!m_db->uploadContentCut(folder.fId))
        return Relist::NotNeeded;
    if (!m_db->addUploadSubFile(folder.fId, folder.filePath, &message))
        return Relist::Failed;
    return Relist::Listed;
}

// Works out the remote folder the row goes to and leaves it in m_launchDirId and m_launchPath,
// where createTask() picks it up; both must therefore run for the same row with no other launch
// between them. The two are cleared first, so a single file does not inherit the folder of the row
// before it. An entry of an uploaded folder takes its folder's remote id, and the first such entry
// has that folder created.
bool QVUploadManager::prepareLaunch(UploadFileInfo& row, QString& message)
{
    m_launchDirId = 0;
    m_launchPath.clear();
    if (row.isExternal) {
        m_launchDirId = row.dirId;
        m_launchPath = row.externalPath;
        return true;
    }
    if (!row.isSubItem)
        return true;
    UploadFileInfo folder;
    if (!Store::readTop(*m_db, row.pId, folder)) {
        message = FailureReason::keep("QVUploadManager", QT_TR_NOOP("create Folder fail"));
        return false;
    }
    // Neither an id nor a path stored means that the uploaded folder has not been made on the
    // device yet.
    if (folder.pDirId < 1 && folder.pExternalPath.isEmpty()) {
        qint64 id = folder.dirId;
        QString path;
        int code = 0;
        if (!createParentFolder(folder, id, path, code)) {
            message = FailureReason::keep("QVUploadManager", QT_TR_NOOP("create Folder fail"));
            return false;
        }
        // Stored so that the folder's next entries read it back with readTop() and skip the
        // creation.
        m_db->updateUploadFilePDirOrPPath(folder.fId, id, path);
        folder.pDirId = id;
        folder.pExternalPath = path;
    }
    row.dirId = folder.pDirId;
    row.externalPath = folder.pExternalPath;
    m_launchDirId = row.dirId;
    m_launchPath = row.externalPath;
    return true;
}

// Stored as running in the commit before it starts, as a file row is: the
// device may make its task before the task's id is written, and a restart
// asks the device about a row stored so before it sends it again.
void QVUploadManager::prepareSubRow(UploadFileInfo& sub)
{
    sub.isDirCreated = false;
    sub.fileState = TransferState::Running;
    stepWrite(sub, false);
}

UploadFileInfo QVUploadManager::taskRow(QVTransferTask* task) const
{
    // The cast holds because createTask() makes nothing but QVUploadTask objects.
    return static_cast<QVUploadTask*>(task)->upInfo();
}

// All signals are connected, and the target folder is set, before startTask(), since the task
// works on another thread and may report at once. It gets no parent because an object with one
// cannot be moved to that thread.
QVTransferTask* QVUploadManager::createTask(UploadFileInfo& row, QThread* host)
{
    auto* task = new QVUploadTask(nullptr, host);
    task->initDelegate(m_zr, this);
    connect(task, &QVUploadTask::rUploadTaskId, this, &QVUploadManager::onUploadTaskId);
    connect(task, &QVUploadTask::rUploadMD5, this, &QVUploadManager::onUploadMD5);
    connect(task, &QVUploadTask::rUploadProgress, this, &QVUploadManager::onUploadProgress);
    connect(task, &QVUploadTask::rUploadLastChunk, this, &QVUploadManager::onUploadLastChunk);
    connect(task, &QVUploadTask::rUploadFinish, this, &QVUploadManager::onUploadFinish);
    connect(task, &QVUploadTask::rUploadPause, this, &QVUploadManager::onUploadPause);
    connect(task, &QVUploadTask::rUploadError, this, &QVUploadManager::onUploadError);
    task->setPDirId(m_launchDirId);
    task->setPExternalPath(m_launchPath);
    task->startTask(row);
    return task;
}

// ---- Task reports ------------------------------------------------------------------

void QVUploadManager::onUploadTaskId(UploadFileInfo fInfo, QString taskId)
{
    // Written already, before the file's first chunk went (keepIdsNow).
    Q_UNUSED(fInfo)
    Q_UNUSED(taskId)
}

void QVUploadManager::onUploadMD5(UploadFileInfo fInfo)
{
    // Reports come from another thread and may arrive after their task was let go, so the sender
    // is checked against the row before anything is kept for it.
    if (!isTaskOf(sender(), fInfo))
        return;
    keepIds(fInfo, QString(), fInfo.fileMd5, QString());
}

void QVUploadManager::onUploadProgress(UploadFileInfo fInfo)
{
    qTaskProgress(sender(), fInfo);
}

void QVUploadManager::onUploadLastChunk(UploadFileInfo fInfo)
{
    qTaskKeepProgress(sender(), fInfo);
}

void QVUploadManager::onUploadFinish(UploadFileInfo fInfo)
{
    if (isTaskOf(sender(), fInfo))
        dropIds(fInfo);   // the row leaves the queue
    qTaskFinish(sender(), fInfo);
}

void QVUploadManager::onUploadPause(UploadFileInfo fInfo)
{
    // A paused row stays in the queue, so its checksum is stored now instead of waiting for the
    // timer.
    writeIds();
    qTaskPause(sender(), fInfo);
}

void QVUploadManager::onUploadError(UploadFileInfo fInfo)
{
    writeIds();
    qTaskError(sender(), fInfo);
}

namespace {

// One map holds top rows and sub rows, which may carry the same fId. The sub flag goes to bit 32
// and the id to the low 32 bits: id 7 gives 7 for a top row and 4294967303 for a sub row. The cast
// to quint32 keeps a negative id from spreading its sign over the flag.
qint64 idKey(const UploadFileInfo& row)
{
    return (qint64(row.isSubItem ? 1 : 0) << 32) | quint32(row.fId);
}

} // namespace

// Merges what is known of a row until the next write. An empty argument leaves the kept value
// alone, so a checksum reported first and a task id that follows end up in the same write. Must
// run on the manager's thread, because m_ids has no lock and the timer belongs to that thread.
void QVUploadManager::keepIds(const UploadFileInfo& row, const QString& taskId, const QString& md5,
                              const QString& remoteName)
{
    UploadFileInfo& kept = m_ids[idKey(row)];
    kept.fId = row.fId;
    kept.isSubItem = row.isSubItem;
    if (!taskId.isEmpty())
        kept.taskId = taskId;
    if (!md5.isEmpty())
        kept.fileMd5 = md5;
    if (!remoteName.isEmpty())
        kept.remoteName = remoteName;
    if (!m_idTimer) {
        m_idTimer = new QTimer();
        m_idTimer->setSingleShot(true);
        m_idTimer->setInterval(kIdsDelayMs);
        connect(m_idTimer, &QTimer::timeout, this, &QVUploadManager::writeIds);
    }
    // A running timer is not started again: the oldest entry waits 500 ms at most, even if new
    // ones keep coming.
    if (!m_idTimer->isActive())
        m_idTimer->start();
}

// For a row that leaves the queue: its values are no longer needed, and a later write could hit a
// new row with the same id.
void QVUploadManager::dropIds(const UploadFileInfo& row)
{
    m_ids.remove(idKey(row));
}

// True also when there is nothing to write or no connection. The map is emptied before the write,
// so rows whose write fails are not tried again by the next call.
bool QVUploadManager::writeIds()
{
    if (m_ids.isEmpty() || !m_db)
        return true;
    const QList<UploadFileInfo> rows = m_ids.values();
    m_ids.clear();
    if (m_idTimer)
        m_idTimer->stop();
    if (m_db->updateUploadIds(rows))
        return true;
    qCWarning(lcTransfer) << "QVUploadManager::writeIds - task ids or checksums not written:" << rows.size();
    return false;
}

// Has a row's ids written without the timer's delay and calls done afterwards, normally on the
// manager's thread. May be called from any thread, as m_nowLock guards the list. Only the caller
// that finds the list empty queues a write: if three uploads ask before it runs, they share one
// call and one database update.
void QVUploadManager::keepIdsNow(QObject* task, const UploadFileInfo& row, std::function<void()> done)
{
    bool first = false;
    {
        QMutexLocker lock(&m_nowLock);
        first = m_nowIds.isEmpty();
        m_nowIds.append(IdsNow{task, row, std::move(done)});
    }
    // Uploads that ask while a write is on its way join it.
    if (first && !handoff::queuedCall(this, [this] { writeIdsNow(); })) {
        // The write could not be queued, so nobody would empty the list. The callbacks are run
        // here, on the caller's thread and with nothing written, so that no upload waits forever.
        // They run outside the lock, which lets a callback call keepIdsNow() again.
        QList<IdsNow> asked;
        {
            QMutexLocker lock(&m_nowLock);
            asked.swap(m_nowIds);
        }
        for (const IdsNow& a : qAsConst(asked))
            a.done();
    }
}

void QVUploadManager::writeIdsNow()
{
    QList<IdsNow> asked;
    {
        QMutexLocker lock(&m_nowLock);
        // Taking the whole list under the lock leaves it empty, so the next keepIdsNow() queues a
        // write of its own.
        asked.swap(m_nowIds);
    }
    for (const IdsNow& a : qAsConst(asked)) {
        // Not for a task let go since, nor for a row deleted meanwhile: a new
        // row may take its id.
        if (isTaskOf(a.task, a.row) && !isDeleted(a.row))
            keepIds(a.row, a.row.taskId, a.row.fileMd5, a.row.remoteName);
    }
    if (!writeIds())
        storeRefused();
    // Each callback runs whether its row was skipped, written or failed to be written: done means
    // that the attempt is over, not that the ids are stored.
    for (const IdsNow& a : qAsConst(asked))
        a.done();
}

void QVUploadManager::drained(bool finishedSomething)
{
    // A queue that emptied without finishing an upload, by deletes for example, shows no message.
    if (finishedSomething && m_zr)
        m_zr->notifyStatus(1, tr("File upload success"), ToastSuccess);
}

void QVUploadManager::storeFault(const QString& message)
{
    qCWarning(lcTransfer) << "QVUploadManager - the queue stops:" << message;
    if (m_zr)
        m_zr->notifyStatus(0, message, ToastError);
}

void QVUploadManager::emitRow(RowEvent event, const UploadFileInfo& row)
{
    switch (event) {
    case RowEvent::Start:
        emit rUploadStart(row);
        break;
    case RowEvent::Progress:
        emit rUploadProgress(row);
        break;
    case RowEvent::Finish:
        // A delete reports so too; only a finish is stored among the finished.
        if (row.fileState == TransferState::Finished)
            QVFinishManager::announceFinish(row.accessId, row.deviceId);
        emit rUploadFinish(row);
        break;
    case RowEvent::Pause:
        emit rUploadPause(row);
        break;
    case RowEvent::Error:
        emit rUploadError(row);
        break;
    }
}

void QVUploadManager::runFlagChanged()
{
    if (m_zr)
        m_zr->upStateChange();
}

void QVUploadManager::countChanged()
{
    if (m_zr)
        m_zr->upTaskNumUpdate();
}

// ---- Remote folders ------------------------------------------------------------------

bool QVUploadManager::createParentFolder(UploadFileInfo& folder, qint64& dirId, QString& path, int& code)
{
    // For an outside destination nothing is asked of the device here and dirId and path stay as
    // they came: createUpFolder() later sends the uploaded folder's own name as the first link of
    // the chain.
    Q_UNUSED(path)
    if (folder.isExternal)
        return true;
    return createParentFolder(folder, dirId, code);
}

// Creates the uploaded folder once, although answers may be lost. Each name is stored before it is
// sent, and after a lost answer the device is searched for it before it is sent again. True means
// that dirId holds the folder's id; a search that stays Unknown gives false, since asking again
// could make a second folder.
bool QVUploadManager::createParentFolder(UploadFileInfo& folder, qint64& dirId, int& code)
{
    using Found = QVUploadFolderFinder::Found;
    QVUploadFolderFinder finder(m_zr);
    // A name asked for in an earlier run whose answer never came (lost, or
    // the client was killed): the folder it made is taken, not made again.
    if (!folder.remoteName.isEmpty()) {
        const Found found = finder.find(folder, folder.remoteName, dirId);
        if (found != Found::No)
            return found == Found::Yes;
    }
    QString name = folder.remoteName.isEmpty() ? folder.fileName : folder.remoteName;
    // If "Photos" is taken and the device proposes "Photos(1)", the next round stores and sends
    // "Photos(1)". A lost answer whose folder is proven absent sends the same name again and uses
    // up one of the 16 rounds as well.
    for (int attempt = 0; attempt < kMaxNameProposals; ++attempt) {
        if (!keepAskedName(folder, name))
            return false;
        bool answered = false;
        QString proposed;
        if (askFolder(folder, name, dirId, code, proposed, answered))
            return true;
        if (!answered) {
            // The device may have made it: looked for before it is asked again.
            const Found found = finder.await(folder, name, dirId, [this] { return isRunFlag(); });
            if (found != Found::No)
                return found == Found::Yes;
            continue;
        }
        // The device answered and refused without offering another name, so a further round would
        // end the same way; code holds its answer.
        if (proposed.isEmpty() || proposed == name)
            return false;
        qCDebug(lcTransfer) << "QVUploadManager::createParentFolder - name taken, the device proposes another";
        name = proposed;
    }
    return false;
}

// Written before the folder is asked for: a restart, or the look after a lost
// answer, finds the folder by this name instead of making another.
bool QVUploadManager::keepAskedName(UploadFileInfo& folder, const QString& name)
{
    // folder.remoteName changes only after the database has taken the name, so both agree. If the
    // write fails the folder must not be asked for, because after a restart nothing would tell
    // under which name to look for it.
    if (folder.remoteName == name)
        return true;
    if (!m_db->updateUploadRemoteName(folder.fId, name, false)) {
        qCWarning(lcTransfer) << "QVUploadManager::keepAskedName - not written, the folder is not asked for";
        return false;
    }
    folder.remoteName = name;
    return true;
}

namespace {

// One "createDir" or "createPubDir" of a top folder: its answer gives the new
// folder's id, or a name the device proposes for a taken one.
template <typename Resp, typename Req>
bool askOne(Zandoril* zr, Req& req, const char* command, qint64& dirId, int& code, QString& proposed, bool& answered)
{
    req.backNewName = true;
    Resp resp;
    const bool ok = QVUploadCommand::send(zr, req, command, resp, answered);
    // Without an answer the caller's code is left alone, and dirId is written on success only, so
    // a failed round changes neither by accident.
    code = answered ? resp.code : code;
    proposed = resp.backNewName;
    if (ok)
        dirId = resp.dirId;
    return ok;
}

} // namespace

bool QVUploadManager::askFolder(const UploadFileInfo& folder, const QString& name, qint64& dirId, int& code,
                                QString& proposed, bool& answered)
{
    if (folder.uploadType == kUploadToGroup) {
        CreatePubDirReq req;
        req.groupId = folder.groupId;
        req.parentId = folder.dirId;
        req.dirName = Utils::fromUnicode(name);
        req.diskSerial = Utils::fromUnicode(folder.diskSerial);
        return askOne<CreatePubDirResp>(m_zr, req, "createPubDir", dirId, code, proposed, answered);
    }
    CreateDirReq req(Utils::fromUnicode(folder.diskSerial), folder.dirId, Utils::fromUnicode(name), folder.isSafeBox);
    return askOne<CreateDirResp>(m_zr, req, "createDir", dirId, code, proposed, answered);
}

// Lists the folders between the uploaded root and the entry, the entry itself included when it is
// a folder. For root "/a/Photos" and file "/a/Photos/2020/x.jpg" the result is "2020"; with
// outside set the base is "/a" and the result is "Photos", "2020". True with an empty list means
// that the entry lies directly in the base.
bool QVUploadManager::folderChain(const UploadFileInfo& row, bool outside, QStringList& names)
{
    names.clear();
    const QFileInfo entry(row.filePath);
    const QString start = row.isFolder ? entry.absoluteFilePath() : entry.absolutePath();
    const QString root = QFileInfo(row.pRootPath).absoluteFilePath();
    const QString base = outside ? QFileInfo(root).absolutePath() : root;
    const QString relative = QDir(base).relativeFilePath(start);
    if (relative == QLatin1String("."))
        return true;
    // The entry is not below the base: the relative path climbs out of it or, on Windows, stays
    // absolute because the drives differ.
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return false;
    names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return true;
}

// Takes the lock for the overloads below, which rely on it, so that two uploads never ask for
// their folders at the same time. The lock is held until the device has answered or the request
// has failed.
bool QVUploadManager::createUpFolder(UploadFileInfo& row, qint64& dirId, QString& path, int& code)
{
    QMutexLocker lock(&m_folderLock);
    return row.isExternal ? createUpFolder(row, path, code) : createUpFolder(row, dirId, code);
}

bool QVUploadManager::createUpFolder(UploadFileInfo& row, qint64& dirId, int& code)
{
    QStringList names;
    if (!folderChain(row, false, names))
        return false;
    // The file goes straight into the folder that dirId names already. No request is sent, and the
    // code tells the caller so.
    if (names.isEmpty()) {
        code = kNoChain;
        return true;
    }
    return createUpFolder(row, names, dirId, code);
}

// dirId is read and written: it goes in as the parent of the chain and, on success, comes out as
// the id the device answered. After a failure it still names the parent.
bool QVUploadManager::createUpFolder(UploadFileInfo& row, QStringList& names, qint64& dirId, int& code)
{
    bool answered = false;
    bool ok = false;
    qint64 newId = 0;
    if (row.uploadType == kUploadToGroup) {
        CreatePubDirsReq req;
        req.groupId = row.groupId;
        req.parentId = dirId;
        req.diskSerial = row.diskSerial;
        req.folderNames = names;
        CreatePubDirsResp resp;
        ok = QVUploadCommand::send(m_zr, req, "createPubDirs", resp, answered);
        code = answered ? resp.code : code;
        newId = resp.dirId;
    } else {
        CreateDirsReq req(Utils::fromUnicode(row.diskSerial), dirId, row.isSafeBox, names);
        CreateDirsResp resp;
        ok = QVUploadCommand::send(m_zr, req, "createDirs", resp, answered);
        code = answered ? resp.code : code;
        newId = resp.dirId;
    }
    if (ok)
        dirId = newId;
    return ok;
}

bool QVUploadManager::createUpFolder(UploadFileInfo& row, QString& path, int& code)
{
    QStringList names;
    // Here an empty chain is a failure: the base is the parent of the uploaded folder, so each
    // entry of that folder has at least the folder's own name in its chain.
    if (!folderChain(row, true, names) || names.isEmpty())
        return false;
    CreateExternalDirsReq req(Utils::fromUnicode(row.externalPath), names);
    CreateExternalDirsResp resp;
    bool answered = false;
    const bool ok = QVUploadCommand::send(m_zr, req, "createExternalDirs", resp, answered);
    code = resp.code;
    if (ok)
        path = QString::fromStdString(resp.path);
    return ok;
}

void QVUploadManager::uploadData(UploadFileInfo row)
{
    launch(row);
    qNext();
}

void QVUploadManager::onRemoveTask(int fId)
{
    // The queue moves on only when a task was really removed; a call that removes nothing starts
    // nothing.
    if (removeTaskById(fId, sender()))
        qNext();
}
