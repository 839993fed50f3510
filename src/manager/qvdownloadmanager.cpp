#include "qvdownloadmanager.h"
#include "transfertypes.h"
#include "qvfinishmanager.h"

#include "failurereason.h"
#include "downloadfailure.h"
#include "downloadfile.h"
#include "filesdatataskhelp.h"
#include "types/deviceinfo.h"
#include "queuestore.h"
#include "qvdowntask.h"
#include "storages/dbhelp.h"
#include "storages/extlinkcodes.h"
#include "utils/handoff.h"
#include "utils/localname.h"
#include "utils/logcategories.h"
#include "utils/privatefolder.h"
#include "utils/utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <cerrno>

namespace {

// Download kinds of the outside storages.
constexpr int kUsbDisk = 2;
constexpr int kSdCard = 3;
constexpr int kSamba = 4;
// Folders listed for one chosen folder, at most: a device that nests folders
// without end cannot keep the queue listing.
constexpr int kMaxFoldersListed = 100000;
// A failed folder's failed files are read this many at a time for the folders
// they were to go in, up to as many as a folder may list.
constexpr int kFailedPage = 1000;
constexpr int kMaxFailedPages = FilesDataTaskHelp::kMaxEntries / kFailedPage + 1;

// A held step's longest wait when a test lengthens it (setHoldTimerMs).
std::atomic<int> g_holdTimerMs{0};

// A folder row keeps how it is listed in taskId, which downloads leave unused
// otherwise: a folder whose listing did not complete is listed again when it
// runs.
QString listMarker(int kind, int groupId)
{
    return QStringLiteral("list:%1:%2").arg(kind).arg(groupId);
}

bool parseListMarker(const QString& text, int& kind, int& groupId)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("list"))
        return false;
    bool okKind = false;
    bool okGroup = false;
    kind = parts.at(1).toInt(&okKind);
    groupId = parts.at(2).toInt(&okGroup);
    return okKind && okGroup;
}

} // namespace

QVDownloadManager::QVDownloadManager(QObject* parent)
    : QObject(nullptr)
    , m_thread(this, QStringLiteral("QVDownloadManager"))
{
    registerTransferMetaTypes();
    Q_UNUSED(parent)
}

QVDownloadManager::~QVDownloadManager()
{
    // A listing waiting for a lost route lets the thread go first.
    if (m_expander)
        m_expander->abandon();
    // Tasks and the database connection go on the manager's thread, where they
    // were made, while it still runs.
    auto release = [this] {
        releaseTasks();
        if (m_writerWake)
            DBHelp::stopWaking(m_writerWake);
        delete m_settleTimer;
        m_settleTimer = nullptr;
        // Reports the tasks made while they went are queued behind this call.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        m_expander.reset();
        m_db.reset();
    };
    m_thread.end(release);
}

bool QVDownloadManager::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    if (!m_db)
        // Opened by the queue's thread when it first needs it, not here at start.
        m_db.reset(new DBHelp(2, DBHelp::OpenAt::FirstUse));
    if (!m_expander) {
        m_expander.reset(new FilesDataTaskHelp(nullptr));
        m_expander->moveToThread(m_thread.thread());
        m_expander->init(zr);
    }
    takeScope();
    connect(this, &QVDownloadManager::sStart, this, &QVDownloadManager::oStart);
    connect(this, &QVDownloadManager::sStop, this, &QVDownloadManager::oStop);
    connect(this, &QVDownloadManager::sAllStart, this, &QVDownloadManager::oAllStart);
    connect(this, &QVDownloadManager::sAllPause, this, &QVDownloadManager::oAllPause);
    connect(this, &QVDownloadManager::sAllDelete, this, &QVDownloadManager::oAllDelete);
    connect(this, &QVDownloadManager::sStartFiles, this, &QVDownloadManager::oStartFiles);
    connect(this, &QVDownloadManager::sPauseFiles, this, &QVDownloadManager::oPauseFiles);
    connect(this, &QVDownloadManager::sDeleteFiles, this, &QVDownloadManager::oDeleteFiles);
    connect(this, &QVDownloadManager::sStartFile, this, &QVDownloadManager::oStartFile);
    connect(this, &QVDownloadManager::sPauseFile, this, &QVDownloadManager::oPauseFile);
    connect(this, &QVDownloadManager::sDeleteFile, this, &QVDownloadManager::oDeleteFile);
    connect(this, &QVDownloadManager::sGetTotalNum, this, &QVDownloadManager::oGetTotalNum);
    connect(this, &QVDownloadManager::sDownFileList, this, &QVDownloadManager::oDownFileList);
    connect(this, &QVDownloadManager::sNextFile, this, &QVDownloadManager::oNextFile);
    connect(this, &QVDownloadManager::sAddDownFiles, this, &QVDownloadManager::oAddDownFiles);
    return true;
}

void QVDownloadManager::takeScope()
{
    if (!m_zr)
        return;
    const DeviceInfo& device = m_zr->getCurDeviceInfo();
    setScope(device.accessId, device.deviceId);
}

// ---- Requests (caller's thread) ---------------------------------------------------

void QVDownloadManager::start()
{
    takeScope();
    if (!isRunFlag())
        emit sStart();
}

void QVDownloadManager::stop()
{
    emit sStop(false);
}

void QVDownloadManager::allStart()
{
    takeScope();
    emit sAllStart();
}

void QVDownloadManager::allPause()
{
    emit sAllPause();
}

void QVDownloadManager::allDelete()
{
    emit sAllDelete();
}

void QVDownloadManager::startFiles(QList<DownFileInfo> files)
{
    takeScope();
    emit sStartFiles(files);
}

void QVDownloadManager::pauseFiles(QList<DownFileInfo> files)
{
    emit sPauseFiles(files);
}

void QVDownloadManager::deleteFiles(QList<DownFileInfo> files)
{
    emit sDeleteFiles(files);
}

void QVDownloadManager::startFile(DownFileInfo fInfo)
{
    takeScope();
    emit sStartFile(fInfo);
}

void QVDownloadManager::pauseFile(DownFileInfo fInfo)
{
    emit sPauseFile(fInfo);
}

void QVDownloadManager::deleteFile(DownFileInfo fInfo)
{
    emit sDeleteFile(fInfo);
}

void QVDownloadManager::getTotalNum()
{
    takeScope();
    emit sGetTotalNum();
}

bool QVDownloadManager::getDownFileList(int pageIndex, int pageSize)
{
    takeScope();
    emit sDownFileList(pageIndex, pageSize);
    return true;
}

void QVDownloadManager::nextFile()
{
    emit sNextFile();
}

void QVDownloadManager::stopAllTask()
{
    // Nothing new starts from here on; the tasks themselves are told on the
    // manager's thread, which owns them.
    setRun(false);
    handoff::autoCall(this, [this] { qStopAll(); });
}

bool QVDownloadManager::addDownFiles(ZR_HANDLE handle, QString savePath, QList<ZrFileInfo> files)
{
    return addDownFiles(handle, savePath, files, 0);
}

bool QVDownloadManager::addDownFiles(ZR_HANDLE handle, QString savePath, QList<ZrFileInfo> files, int kind)
{
    return addExtlinkDownFiles(handle, NetworkShare(), savePath, files, kind);
}

bool QVDownloadManager::addExtlinkDownFiles(ZR_HANDLE handle, NetworkShare share, QString savePath,
                                            QList<ZrFileInfo> files, int kind)
{
    QList<DownFileInfo> rows = rowsOf(files, savePath);
    for (DownFileInfo& r : rows) {
        r.shareId = share.shareId();
        r.extractedCode = share.code();
    }
    return queueRows(handle, savePath, rows, kind);
}

bool QVDownloadManager::addDownUsbFiles(ZR_HANDLE handle, QString savePath, QList<USBInfo> files,
                                        Common::ExternalType type)
{
    const int kind = type == Common::ET_SD ? kSdCard : type == Common::ET_Samba ? kSamba : kUsbDisk;
    return queueRows(handle, savePath, rowsOf(files, savePath), kind);
}

// The chosen entries as top rows of the current device; the owner of an entry
// that names none is the user.
template <typename Entry>
QList<DownFileInfo> QVDownloadManager::rowsOf(const QList<Entry>& files, const QString& savePath)
{
    QList<DownFileInfo> rows;
    if (!m_zr)
        return rows;
    takeScope();
    const DeviceInfo device = m_zr->getCurDeviceInfo();
    rows.reserve(files.size());
    for (const Entry& f : files) {
        DownFileInfo r = DownFileInfo::fromEntry(f);
        if (r.ower.isEmpty())
            r.ower = device.accessId;
        r.accessId = device.accessId;
        r.deviceId = device.deviceId;
        r.savePath = savePath;
        rows.append(r);
    }
    return rows;
}

bool QVDownloadManager::queueRows(ZR_HANDLE handle, const QString& savePath, const QList<DownFileInfo>& rows,
                                  int kind)
{
    if (rows.isEmpty())
        return false;
    emit sAddDownFiles(handle, savePath, rows, kind);
    return true;
}

// ---- Work (manager's thread) --------------------------------------------------------

void QVDownloadManager::oStart()
{
    m_tempFolder.clear();
    qStart();
}

void QVDownloadManager::oStop(bool isDelete)
{
    qStop(isDelete);
}

void QVDownloadManager::oAllStart()
{
    qAllStart();
}

void QVDownloadManager::oAllPause()
{
    qAllPause();
}

void QVDownloadManager::oAllDelete()
{
    qAllDelete();
}

void QVDownloadManager::oStartFiles(QList<DownFileInfo> files)
{
    qStartMany(files);
}

void QVDownloadManager::oPauseFiles(QList<DownFileInfo> files)
{
    qPauseMany(files);
}

void QVDownloadManager::oDeleteFiles(QList<DownFileInfo> files)
{
    qDeleteMany(files);
}

void QVDownloadManager::oStartFile(DownFileInfo fInfo)
{
    qStartOne(fInfo);
}

void QVDownloadManager::oPauseFile(DownFileInfo fInfo)
{
    qPauseOne(fInfo);
}

void QVDownloadManager::oDeleteFile(DownFileInfo fInfo)
{
    qDeleteOne(fInfo);
}

void QVDownloadManager::oGetTotalNum()
{
    qCount();
}

void QVDownloadManager::oDownFileList(int pageIndex, int pageSize)
{
    qPage(pageIndex, pageSize);
}

void QVDownloadManager::oNextFile()
{
    qNext();
}

void QVDownloadManager::oAddDownFiles(ZR_HANDLE handle, QString savePath, QList<DownFileInfo> files, int fileType)
{
    // The rows are in the file when their answer goes out.
    settle();
    m_tempFolder.clear();
    QList<DownFileInfo> fresh;
    for (DownFileInfo& row : files) {
        // The rows are stored without the link's code; the keychain keeps it.
        ExtlinkCodes::remember(row.shareId, row.extractedCode);
        if (m_db->hasDownFile(row)) {
            // Added again: it starts over from nothing in its own save folder.
            row.fileState = TransferState::Waiting;
            row.fileWriteLen = 0;
            row.progress = 0;
            row.msg.clear();
            m_db->updateDownFileStatus(row, false);
            rowDeleted(row);
            continue;
        }
        row.savePath = savePath;
        fresh.append(row);
    }
    const bool ok = insertRows(fresh, fileType);
    if (fileType == kUsbDisk || fileType == kSdCard || fileType == kSamba)
        emit rAddDownUsbFiles(handle, ok);
    else
        emit rAddDownFiles(handle, ok);
    if (!ok && storeRefused())
        return;
    qStart();
}

// Each chosen row is stored, and a folder is listed whole before its sub rows
// are stored together; a listing that fails leaves the folder failed with the
// reason and without sub rows, never a partial tree that would finish as if
// complete.
bool QVDownloadManager::insertRows(QList<DownFileInfo>& rows, int kind)
{
    for (DownFileInfo& row : rows) {
        if (row.isFolder)
            row.taskId = listMarker(kind, row.groupId);
        if (!m_db->addDownFile(row))
            return false;
        row.pId = row.fId;
        if (row.isFolder && !insertFolder(row, kind))
            return false;
    }
    return true;
}

bool QVDownloadManager::insertFolder(DownFileInfo& folder, int kind)
{
    QList<DownFileInfo> subRows;
    QString message;
    if (!listTree(folder, kind, subRows, message)) {
        folder.fileState = TransferState::Failed;
        folder.msg = message;
        m_db->updateDownFileStatus(folder, true);
        return true;
    }
    return m_db->addDownSubFile(subRows);
}

// The folder's files and empty folders at every depth, level by level.
bool QVDownloadManager::listTree(const DownFileInfo& top, int kind, QList<DownFileInfo>& subRows, QString& message)
{
    QList<DownFileInfo> level{top};
    int listed = 0;
    while (!level.isEmpty()) {
        QList<DownFileInfo> found;
        for (DownFileInfo& folder : level) {
            if (++listed > kMaxFoldersListed || subRows.size() > FilesDataTaskHelp::kMaxEntries) {
                message = FailureReason::keep("QVDownloadManager", QT_TR_NOOP("The folder holds too many files"));
                return false;
            }
            if (!m_expander->getSubFileTask(folder, kind, found)) {
                message = DownloadFailure::notListed(m_expander->lastError());
                return false;
            }
        }
        level.clear();
        for (const DownFileInfo& row : qAsConst(found)) {
            if (!row.isFolder || row.isEmptyFolder)
                subRows.append(row);
            else
                level.append(row);
        }
    }
    return true;
}

TransferQueue<DownFileInfo>::Relist QVDownloadManager::relistFolder(DownFileInfo& folder, QString& message)
{
    int kind = 0;
    int groupId = 0;
    // A folder that wrote something locally has been listed; one that did not,
    // and has no sub rows, never was completely. The row as stored says which
    // (the copy in hand may predate its first file).
    DownFileInfo stored;
    if (!Store::readTop(*m_db, folder.fId, stored) || !stored.saveName.isEmpty() ||
        !parseListMarker(stored.taskId, kind, groupId))
        return Relist::NotNeeded;
    DownFileInfo top = folder;
    top.groupId = groupId;
    top.pId = top.fId;
    withCode(top);
    QList<DownFileInfo> subRows;
    if (!listTree(top, kind, subRows, message))
        return Relist::Failed;
    if (subRows.isEmpty() || !m_db->addDownSubFile(subRows)) {
        message = DownloadFailure::notListed(QString());
        return Relist::Failed;
    }
    return Relist::Listed;
}

// A share link's code as this run knows it: rows keep none in the database.
void QVDownloadManager::withCode(DownFileInfo& row)
{
    if (!row.shareId.isEmpty() && row.extractedCode.isEmpty())
        row.extractedCode = ExtlinkCodes::code(row.shareId);
}

bool QVDownloadManager::prepareLaunch(DownFileInfo& row, QString& message)
{
    m_launchFolder.clear();
    // A link's code may come from the keychain, which can take long: the
    // write lock is not held meanwhile.
    if (!row.shareId.isEmpty() && row.extractedCode.isEmpty())
        settle();
    withCode(row);
    if (!row.isSubItem)
        return true;
    DownFileInfo folder;
    // The same row, not only the same id: a folder that finished gives its id
    // up to the next one stored.
    const DownFileInfo& current = currentFolder();
    const bool known = m_named.fId != 0 && m_named.fId == row.pId && current.fId == row.pId &&
                       current.createTime == m_named.createTime && current.fileId == m_named.fileId;
    if (known) {
        folder = m_named;
    } else if (!Store::readTop(*m_db, row.pId, folder)) {
        message = DownloadFailure::listUnreadable();
        return false;
    }
    QString name = folder.saveName;
    if (name.isEmpty()) {
        // The local name of the folder is chosen once, when its first file
        // starts, and kept for every later one and every later run.
        errno = 0;
        if (!folder.createFolderDir(name, 0)) {
            message = DownloadFailure::folderNotMade(folder.savePath + QLatin1Char('/') + folder.localName(), errno);
            return false;
        }
        if (m_db->updateDownFileSaveName(folder.fId, name)) {
            folder.saveName = name;
            m_named = folder;
        }
    } else if (!known) {
        // A folder named in this run needs no second look: the task checks
        // where it writes before it writes (and makes it again if it went).
        const QString path = folder.savePath + QLatin1Char('/') + LocalName::component(name);
        errno = 0;
        if (!LocalName::isUnder(path, folder.savePath) || !QDir().mkpath(path)) {
            message = DownloadFailure::folderNotMade(path, errno);
            return false;
        }
        m_named = folder;
    }
    m_launchFolder = name;
    return true;
}

DownFileInfo QVDownloadManager::taskRow(QVTransferTask* task) const
{
    return static_cast<QVDownTask*>(task)->downInfo();
}

QVTransferTask* QVDownloadManager::createTask(DownFileInfo& row, QThread* host)
{
    auto* task = new QVDownTask(nullptr, host);
    task->initDelegate(m_zr);
    task->setFolderName(m_launchFolder);
    task->setTempFolder(tempFolder());
    // Progress goes straight on; an end is queued although the task shares
    // this thread: it deletes the task that sent it, which must have left the
    // call first.
    connect(task, &QVDownTask::rDownProgress, this, &QVDownloadManager::onDownProgress, Qt::DirectConnection);
    connect(task, &QVDownTask::rDownHeld, this, &QVDownloadManager::onDownHeld, Qt::DirectConnection);
    connect(task, &QVDownTask::rDownFinish, this, &QVDownloadManager::onDownFinish, Qt::QueuedConnection);
    connect(task, &QVDownTask::rDownPause, this, &QVDownloadManager::onDownPause, Qt::QueuedConnection);
    connect(task, &QVDownTask::rDownError, this, &QVDownloadManager::onDownError, Qt::QueuedConnection);
    task->startTask(row);
    return task;
}

void QVDownloadManager::onDownProgress(DownFileInfo fInfo)
{
    qTaskProgress(sender(), fInfo);
}

// A retry waits: the bytes the row holds are kept in the database too, where a
// list read meanwhile finds them.
void QVDownloadManager::onDownHeld(DownFileInfo fInfo)
{
    qTaskKeepProgress(sender(), fInfo);
    qTaskProgress(sender(), fInfo);
}

void QVDownloadManager::onDownFinish(DownFileInfo fInfo)
{
    if (auto* task = qobject_cast<QVDownTask*>(sender()))
        m_marked.hold(fInfo.tempSavePathIn(tempFolder()), task->takeMarked());
    qTaskFinish(sender(), fInfo);
}

void QVDownloadManager::onDownPause(DownFileInfo fInfo)
{
    qTaskPause(sender(), fInfo);
}

void QVDownloadManager::onDownError(DownFileInfo fInfo)
{
    qTaskError(sender(), fInfo);
}

void QVDownloadManager::storeFault(const QString& message)
{
    qCWarning(lcTransfer) << "QVDownloadManager - the queue stops:" << message;
    if (m_zr)
        m_zr->notifyStatus(0, message, ToastError);
}

void QVDownloadManager::drained(bool finishedSomething)
{
    // The ends settled before: what is still held belongs to a lost step,
    // whose files a later end or start lets go by name.
    m_marked.clear();
    if (!finishedSomething)
        return;
    clearOwnTemp();
    if (m_zr)
        m_zr->notifyStatus(1, tr("File download success"), ToastSuccess);
}

void QVDownloadManager::rowDeleted(const DownFileInfo& row)
{
    if (row.fId == m_named.fId)
        m_named = DownFileInfo();
    if (row.isFolder) {
        // Its sub rows went with it, and what their files left (a copy in a
        // download folder among them) goes once the deletes at hand are done.
        sweepLater();
        return;
    }
    DownFileInfo scoped = row;
    if (scoped.accessId.isEmpty() && scoped.deviceId.isEmpty()) {
        scoped.accessId = scopeAccess();
        scoped.deviceId = scopeDevice();
    }
    QString temp;
    scoped.getTempSavePath(temp);
    m_marked.take(temp);
    if (!Utils::isFileInUse(temp))
        DownloadFile::removeTemp(temp, scoped.isSubItem ? QString() : scoped.savePath);
}

// A placed file keeps its temporary name beside its final one until its row
// is let go: a run killed before that finds it placed by that link.
void QVDownloadManager::finishCommitted(const DownFileInfo& row)
{
    if (row.isFolder || row.fileSize <= 0)
        return;
    const QString temp = row.tempSavePathIn(tempFolder());
    DownloadFile::MarkedFile marked = m_marked.take(temp);
    if (!Utils::isFileInUse(temp))
        DownloadFile::dropPlacedTemp(temp, std::move(marked));
}

// A folder whose files left all failed: the local folder made for it, and
// the sub folders made on the way to those files, go while they hold nothing;
// a file or an empty folder it placed keeps them, and so does anything else.
// Looked at once, at its end, never per file.
void QVDownloadManager::folderFailed(const DownFileInfo& folder)
{
    DownFileInfo stored;
    // No local name: no local folder was made for it.
    if (!Store::readTop(*m_db, folder.fId, stored) || stored.saveName.isEmpty())
        return;
    QSet<QString> inner;
    QList<DownFileInfo> page;
    for (int n = 1; n <= kMaxFailedPages; ++n) {
        page.clear();
        if (!m_db->getDownFailFileList(n, kFailedPage, stored, page))
            return;
        for (const DownFileInfo& sub : qAsConst(page))
            inner.insert(LocalName::relativePath(sub.pNamePath));
        if (page.size() < kFailedPage)
            break;
    }
    DownloadFile::removeEmptyFolders(stored.savePath, LocalName::component(stored.saveName), inner);
}

// The ends of small files go in one commit a few times a second while the next
// ones run; the step keeps them in memory meanwhile, not the write lock. While
// a connection of another thread waits to write, the queue commits file by
// file, so that what it has kept is never a long commit for that writer to
// wait behind.
bool QVDownloadManager::holdStep(int ms)
{
    if (DBHelp::writerWaiting())
        return false;
    if (!m_settleTimer) {
        m_settleTimer = new QTimer(this);
        m_settleTimer->setSingleShot(true);
        connect(m_settleTimer, &QTimer::timeout, this, [this] { settle(); });
        m_writerWake = DBHelp::wakeWhenWriterWaits(m_settleTimer, [this] {
            if (m_settleTimer->isActive()) {
                m_settleTimer->stop();
                settle();
            }
        });
    }
    const int lengthened = g_holdTimerMs.load();
    m_settleTimer->start(lengthened > 0 ? lengthened : ms);
    return true;
}

void QVDownloadManager::setHoldTimerMs(int ms)
{
    g_holdTimerMs = ms;
}

// A file row whose transfer is not under way shows what its temporary file
// keeps: the database holds the amount last written, which a run killed or
// closed since may have passed. Only bytes a resume continues from count
// (those of a known version): a start goes on from there. A running task
// reports its own figures.
void QVDownloadManager::emitPage(int ok, const QList<DownFileInfo>& rows)
{
    QList<DownFileInfo> shown = rows;
    for (DownFileInfo& row : shown) {
        if (row.isFolder || row.fileSize <= 0)
            continue;
        const QString temp = row.tempSavePathIn(tempFolder());
        if (Utils::isFileInUse(temp))
            continue;
        row.fileWriteLen = DownloadFile::keptBytes(temp, row.fileSize);
        row.progress = float(double(row.fileWriteLen) / double(row.fileSize));
    }
    emit rDownFileList(ok, shown);
}

namespace {
// What the temporary folder holds, listed by its descriptor: nothing where
// the folder is not the client's own (a link took its name, another user's).
QStringList ownTempNames(const QString& tempFolder)
{
    QStringList names;
    if (tempFolder.isEmpty())
        return names;
    const PrivateFolder::Descriptor fd(PrivateFolder::open(Utils::getAppDataPath(), tempFolder));
    for (const PrivateFolder::Entry& entry : PrivateFolder::entries(fd.get()))
        names.append(entry.name);
    return names;
}
} // namespace

void QVDownloadManager::removeLeftTemp(DBHelp& db, const QString& tempFolder, const std::atomic<bool>* stop)
{
    // Listed before the rows are read: a row comes before its file, so a file
    // listed here whose row is not read below has none. The single-file
    // fetcher's need no row: no run leaves them to the next.
    const QStringList names = ownTempNames(tempFolder);
    bool any = false;
    for (const QString& name : names)
        any = any || DownloadFile::isTempName(name) || DownloadFile::isSingleTempName(name);
    if (!any)
        return;
    QSet<QString> owned;
    const bool read = db.readDownTempOwners([&owned](const DownFileInfo& row) {
        owned.insert(DownFileInfo::tempPrefix(row.accessId, row.deviceId) + row.getPUID());
    });
    if (!read) {
        qCWarning(lcTransfer) << "QVDownloadManager::removeLeftTemp - the rows could not be read, nothing removed.";
        return;
    }
    int removed = 0;
    for (const QString& name : names) {
        if (stop && stop->load())
            return;
        QString base;
        if (!DownloadFile::isSingleTempName(name, &base) &&
            (!DownloadFile::isTempName(name, &base) || owned.contains(base)))
            continue;
        const QString temp = tempFolder + QLatin1Char('/') + base;
        if (Utils::isFileInUse(temp))
            continue;
        // The file and all beside it, a copy it was making elsewhere too.
        DownloadFile::removeTemp(temp);
        ++removed;
    }
    if (removed > 0)
        qCDebug(lcTransfer) << "QVDownloadManager::removeLeftTemp - removed" << removed << "files without a row.";
}

void QVDownloadManager::sweepLater()
{
    if (m_sweepPending)
        return;
    m_sweepPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sweepPending = false;
            settle();
            if (m_db)
                removeLeftTemp(*m_db, tempFolder());
        },
        Qt::QueuedConnection);
}

// Looked at once per start of the queue, not per file.
QString QVDownloadManager::tempFolder()
{
    if (m_tempFolder.isEmpty())
        m_tempFolder = Utils::getAppTempPath();
    return m_tempFolder;
}

// Only this queue's temporary files: other tabs, the link queue and the
// single-file fetcher share the folder.
void QVDownloadManager::clearOwnTemp()
{
    const QString prefix = DownFileInfo::tempPrefix(scopeAccess(), scopeDevice());
    const QString folder = Utils::getAppTempPath();
    const auto ours = [&prefix](const QString& name) { return name.startsWith(prefix); };
    for (const QString& name : ownTempNames(folder)) {
        if (!ours(name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        QString base;
        if (!DownloadFile::isTempName(name, &base)) {
            if (!Utils::isFileInUse(path))
                Utils::removeOwnFile(path, ours);
            continue;
        }
        // The whole family goes, unless its file is at work: a second name
        // of a placed file takes the queue's mark off it, a copy a killed run
        // was making in a download folder goes with its note.
        const QString temp = folder + QLatin1Char('/') + base;
        if (!Utils::isFileInUse(temp))
            DownloadFile::removeTemp(temp);
    }
}

void QVDownloadManager::emitRow(RowEvent event, const DownFileInfo& row)
{
    switch (event) {
    case RowEvent::Start:
        emit rDownloadStart(row);
        break;
    case RowEvent::Progress:
        emit rDownloadProgress(row);
        break;
    case RowEvent::Finish:
        // A delete reports so too; only a finish is stored among the finished.
        if (row.fileState == TransferState::Finished)
            QVFinishManager::announceFinish(row.accessId, row.deviceId);
        emit rDownloadFinish(row);
        break;
    case RowEvent::Pause:
        emit rDownloadPause(row);
        break;
    case RowEvent::Error:
        emit rDownloadError(row);
        break;
    }
}

void QVDownloadManager::runFlagChanged()
{
    if (m_zr)
        m_zr->downStateChange();
}

void QVDownloadManager::countChanged()
{
    if (m_zr)
        m_zr->downTaskNumUpdate();
}

void QVDownloadManager::downloadData(DownFileInfo row)
{
    launch(row);
    qNext();
}

void QVDownloadManager::onRemoveTask(int fId)
{
    if (removeTaskById(fId, sender()))
        qNext();
}
