/*
 * Runs the load test in two stages: a listing fills the rows page by page, then passes over those
 * rows ask for thumbnails and the results are counted. perf() must come first, as it stores the
 * limits and the folder and opens the gate that canFetchMore checks. A page request takes the
 * shared working flag, and the slot that receives its answer gives it back, so one page is out at
 * a time. In Samba mode the listing, copy and delete use path-based requests with slots here;
 * otherwise the base class does the work.
 */
#include "perflistmodel.h"

#include "models/file/disklistmodel.h"
#include "models/file/sambalistmodel.h"
#include "models/file/workingref.h"
#include "protocols/replywords.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QThread>
#include <QtQml/QJSValue>

PerfListModel::PerfListModel(QObject* parent)
    : FileListModel(parent)
{
}

QString PerfListModel::perfCacheFolder()
{
    // With no cache path the result stays empty, where plain joining would give "/perf" at the
    // root of the file system.
    const QString cache = Utils::getAppCachedPath();
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/perf");
}

// Null when no thumbnail service is set or the object is of another type, so callers check it
// before use.
ZandorilThumb* PerfListModel::thumbService() const { return qobject_cast<ZandorilThumb*>(m_thumb.data()); }

QVariant PerfListModel::data(const QModelIndex& index, int role) const
{
    // Only the thumbnail role of a Samba listing is answered here; other roles and modes go to the
    // base class.
    if (!sambaMode() || role != FileThumbUrlRole)
        return FileListModel::data(index, role);
    if (!index.isValid() || !inList(index.row()))
        return QVariant();
    // Samba entries have no thumbnails: the icon of their type.
    const ZrFileInfo& f = m_list.at(index.row());
    USBInfo entry;
    entry.name = f.name;
    entry.isFile = f.isFile;
    return SambaListModel::iconOf(entry);
}

bool PerfListModel::canFetchMore(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    // Nothing loads before a run starts; a listing that reached its end stops.
    return m_perfStarted && m_hasMore;
}

void PerfListModel::fetchMore(const QModelIndex& parent)
{
    qCDebug(lcUi) << "PerfListModel::fetchMore - rows" << m_list.size() << ", modelType" << m_modelType;
    // Checked again here because QML can call fetchMore directly, without asking canFetchMore
    // first.
    if (!canFetchMore(parent))
        return;
    if (sambaMode())
        fetchSamba();
    else
        fetchFolder();
}

void PerfListModel::release(const char* where)
{
    // A stop that finds nothing to end is only logged, so a slot can release without knowing
    // whether the flag was held.
    if (!working_ref().stop(m_working))
        qCWarning(lcUi) << where << "- no need working stop.";
}

void PerfListModel::fetchFolder()
{
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    // Leaves before the working flag is taken, so there is nothing to give back and a later fetch
    // can try again.
    if (disk.isEmpty()) {
        qCDebug(lcUi) << "UsbListModel::fetchFileList - get disks list now.";
        return;
    }
    m_disks->setRefreshSelected(m_disks->currentSelected());
    // From here on the flag is held: each way out must release it or leave a request pending whose
    // answer slot will.
    if (!working_ref().start(m_working))
        return;
    ZandorilDevice* zr = device();
    const QString serial = disk.value(QStringLiteral("SerialNo")).toString();
    // Stays false both when there is no device and when the request is turned down, so the two
    // share one failure path. A search is paged by m_pageNo, a plain listing by m_loadNum.
    bool sent = false;
    if (zr && hasKeyword())
        sent = zr->searchFilelist(handle(), serial, m_my.id, m_keyword, false, m_pageNo, m_pageSize);
    else if (zr)
        sent = zr->getFilelist(handle(), serial, m_my.id, m_loadNum, m_pageSize, false, 3);
    if (!sent) {
        // Nothing will answer: the flag is free for the next try.
        release("PerfListModel::fetchFolder");
        return refused();
    }
    pageOut();
}

void PerfListModel::fetchSamba()
{
    if (!working_ref().start(m_working))
        return;
    qCDebug(lcUi) << "AllListModel::fetchSamba - modelType " << m_modelType << m_my.filePath;
    if (hasKeyword()) { // a Samba folder is not searched
        // The flag was already taken above, so this early return has to free it as well.
        release("PerfListModel::fetchSamba");
        return;
    }
    ZandorilDevice* zr = device();
    if (!zr || !zr->getExternalPath(handle(), Common::ET_Samba, m_my.filePath, m_pageNo, m_pageSize)) {
        release("PerfListModel::fetchSamba");
        return refused();
    }
    pageOut();
}

void PerfListModel::pageOut()
{
    // Select all and a batched action's reading wait on the list's own
    // loading flag for each page they ask for.
    m_isLoading = true;
    showLoading();
}

// The flag ends in the same slot as the rows go in, never in a later event:
// whoever sees the rows finds the flag free.
void PerfListModel::rFilelist(ZR_HANDLE handle, DirPathResp resp)
{
    FileListModel::rFilelist(handle, resp);
    // The base slot does not tell whether the answer was this list's, so the handle is compared
    // again: another list's answer must not free this flag. The "this->" is needed because the
    // parameter hides the method of the same name.
    if (handle == this->handle())
        release("PerfListModel::rFilelist");
}

void PerfListModel::rSearchFilelist(ZR_HANDLE handle, QString keyword, bool isSafeBox, DirPathResp resp)
{
    // fetchFolder takes the same flag for a search as for a plain listing, so a search answer
    // gives it back in the same way.
    FileListModel::rSearchFilelist(handle, keyword, isSafeBox, resp);
    if (handle == this->handle())
        release("PerfListModel::rSearchFilelist");
}

void PerfListModel::rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName,
                                  GetExternalFileResp resp)
{
    Q_UNUSED(type)
    Q_UNUSED(pathName)
    if (!isMine(handle, "PerfListModel::rExternalPath"))
        return;
    // Loading ends before the failure check, so a failed page leaves the list free to ask again.
    // m_pageNo has not moved by then, and the same page is asked for.
    m_isLoading = false;
    cancelLading();
    release("AllListModel::rExternalPath");
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
    m_firstMore = false;
    // The first page replaces the rows: the share read again starts clean.
    const bool first = m_pageNo == 1;
    // The next page, or the end: without it the view would ask for the same
    // page again for ever.
    if (m_pageNo < resp.totalPages)
        ++m_pageNo;
    else
        m_hasMore = false;
    if (resp.list.isEmpty())
        return pageTaken(); // an empty page is an answer all the same: a reading goes on
    QList<ZrFileInfo> rows;
    for (const USBInfo& entry : resp.list) {
        ZrFileInfo f = entry.toFileInfo();
        f.mediaType();
        rows.append(f);
    }
    takeRows(rows, first);
    // The listing carries no total: the rows loaded so far are the count shown.
    setFileNum(m_list.size());
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
}

void PerfListModel::rGetDisk(ZR_HANDLE handle, int code, bool hasData)
{
    // Nothing is loaded from here: the disk's answer is only logged.
    Q_UNUSED(code)
    Q_UNUSED(hasData)
    qCDebug(lcUi) << "AllListModel::rGetDisk - call." << handle;
}

void PerfListModel::perf(QVariant settings)
{
    // QML hands a script object over as a QJSValue inside the variant; a variant of another type
    // is ignored and the current run goes on unchanged.
    if (settings.userType() != qMetaTypeId<QJSValue>())
        return;
    const QJSValue s = settings.value<QJSValue>();
    if (s.isUndefined() || !s.isObject())
        return;
    m_perftest = s.property(QStringLiteral("perf")).toBool();
    // Stopping clears the folder but keeps the rows already loaded; perfNext then does nothing, as
    // it checks m_perftest.
    if (!m_perftest) {
        m_my = ZrFileInfo();
        emit myChanged();
        return;
    }
    // Read through text, so "3" and 3 both give 3. A missing value or text that is no whole number
    // gives 0, not the default, and passes then start only when the queue is empty.
    m_pendingCount = s.property(QStringLiteral("pending_count")).toString().toInt();
    m_down_task_max_count = s.property(QStringLiteral("down_task_max_count")).toInt();
    if (ZandorilThumb* thumbs = thumbService()) {
        thumbs->setDownMaxCount(m_down_task_max_count);
        // The run fetches and deletes thumbnails: in a cache of its own.
        thumbs->perf(false, perfCacheFolder());
    }
    // Must be set before refreshData below, because canFetchMore refuses every page until it is.
    m_perfStarted = true;
    m_name = s.property(QStringLiteral("name")).toString();
    // Goes through a variant to reach 64 bits; QJSValue's own toInt would cut a large id to 32.
    m_my.id = s.property(QStringLiteral("id")).toVariant().toLongLong();
    m_needThumb = s.property(QStringLiteral("need_thumb")).toBool();
    qCDebug(lcUi) << "PerfListModel::perf - " << m_name << m_perftest << m_down_task_max_count << m_my.id
                  << m_needThumb << QThread::currentThread();
    // Comes last, so that the listing is asked for with the new folder id and settings in place.
    refreshData();
}

void PerfListModel::perfNext()
{
    ZandorilThumb* thumbs = thumbService();
    const int waiting = thumbs ? thumbs->pendingCount() : 0;
    qCDebug(lcUi) << "PerfListModel::perfNext - " << m_name << m_perftest << m_down_task_max_count << m_needThumb;
    qCDebug(lcUi) << "PerfListModel::perfNext ===================================== pendingCount " << waiting
                  << m_pendingCount << m_thumbRetCount;
    // The limit itself still passes: with m_pendingCount 3, a queue of 3 starts a pass and a queue
    // of 4 does not.
    if (!m_perftest || !thumbs || m_pendingCount < waiting)
        return;
    // The number is taken before it is raised, so the first pass is "1" and no two passes of this
    // model share a prefix.
    const QString pass = QString::number(m_pass++);
    qCDebug(lcUi) << "PerfListModel::perfNext ===================================== new pending " << waiting;
    // Each row is a copy, so the changed checksum never reaches m_list. With a reference the
    // prefixes would pile up: "abc" would become "1_abc" and then "2_1_abc", where now the second
    // pass sends "2_abc".
    for (ZrFileInfo row : m_list) {
        if (m_needThumb) {
            // A thumbnail that can't be removed is only logged, and it is asked for all the same.
            if (!thumbs->removeThumb(row))
                qCWarning(lcUi) << "PerfListModel::perfNext ===================================== remove thumb failed."
                                << row.id << "_" << row.fileMd5;
        } else {
            row.fileMd5 = pass + QLatin1Char('_') + row.fileMd5;
        }
        getThumb(row);
    }
}

void PerfListModel::rThumbFinished(ThumbInfo info, int code, QString msg)
{
    qCDebug(lcUi) << "PerfListModel::rThumbFinished - " << info.fileId << code << msg << m_thumbRetCount;
    // Failed results count too. Only with m_needThumb set does the result go on to the base class;
    // without it the requests carried prefixed checksums, which the rows don't have.
    ++m_thumbRetCount;
    if (m_needThumb)
        FileListModel::rThumbFinished(info, code, msg);
}

void PerfListModel::setThumbGetCount(qint64 ignored)
{
    Q_UNUSED(ignored)
    ++m_thumbGetCount;
    emit thumbGetCountChanged();
}

void PerfListModel::setThumbRetCount(qint64 ignored)
{
    Q_UNUSED(ignored)
    ++m_thumbRetCount;
    emit thumbRetCountChanged();
}

void PerfListModel::fileCopyTo2(qint64 saveDirId, QString diskSerial)
{
    if (!sambaMode())
        return FileListModel::fileCopyTo2(saveDirId, diskSerial);
    copySambaToDisk(saveDirId, diskSerial);
}

void PerfListModel::rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                                    CopySambToDeviceResp resp)
{
    Q_UNUSED(saveDirId)
    Q_UNUSED(fileNames)
    Q_UNUSED(diskSerial)
    if (isMine(handle, "PerfListModel::rSambCopyToDisk")) {
        sambaCopiedToDisk(resp, ReplyWords::ofFailed(resp),
                          tr("Operation Successfully."));
    }
}

void PerfListModel::fileDelete()
{
    if (!sambaMode())
        return FileListModel::fileDelete();
    deleteByPaths();
}

void PerfListModel::rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp resp)
{
    if (!isMine(handle, "PerfListModel::rUsbDelteFile"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    // True means a batched action took this answer as one of its own, so the handling of a single
    // request below must not run as well.
    if (batched().answered(pathAnswerOf(resp, fileNames, failure)))
        return;
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    // The answer names paths, not row numbers, so the rows are found by path even if they have
    // moved since the request.
    for (const QString& path : qAsConst(fileNames))
        removeByPath(path);
    stateChanged(OT_UsbDelete);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
}

QString PerfListModel::diskNo() const
{
    // Without a disk model the map is empty and the serial number comes out as an empty string.
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    return disk.value(QStringLiteral("SerialNo")).toString();
}

QVariant PerfListModel::diskModel() const { return QVariant::fromValue<QObject*>(m_disks.data()); }

void PerfListModel::setDiskModel(const QVariant& model)
{
    m_disks = qobject_cast<DiskListModel*>(model.value<QObject*>());
    // With no device yet, bind() makes this same connection later. The unique connection type
    // keeps the two places from delivering each answer twice.
    if (m_disks && device())
        connect(m_disks.data(), &DiskListModel::rGetDisk, this, &PerfListModel::rGetDisk, Qt::UniqueConnection);
    emit diskModelChanged();
}

void PerfListModel::bind(bool service)
{
    ZandorilDevice* zr = device();
    // Without the service only the thumbnail results are connected, and the base class's bind is
    // not called.
    if (!service) {
        // The results are counted here, not only shown.
        if (m_thumb)
            connect(m_thumb.data(), SIGNAL(sFinished(ThumbInfo, int, QString)), this,
                    SLOT(rThumbFinished(ThumbInfo, int, QString)), Qt::UniqueConnection);
        return;
    }
    if (!zr)
        return;
    FileListModel::bind(true);
    // Unique connections let bind run again on the same device without a slot being called twice
    // for one answer.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    if (m_disks)
        connect(m_disks.data(), &DiskListModel::rGetDisk, this, &PerfListModel::rGetDisk, how);
    connect(zr, &ZandorilDevice::rExternalPath, this, &PerfListModel::rExternalPath, how);
    connect(zr, &ZandorilDevice::rSambCopyToDisk, this, &PerfListModel::rSambCopyToDisk, how);
    connect(zr, &ZandorilDevice::rUsbDelteFile, this, &PerfListModel::rUsbDelteFile, how);
}
