/*
 * Lists one level of files and folders page by page: a folder of the chosen disk, or a level of a
 * Samba share when the model type says so. fetchMore() sends one request and sets m_isLoading; for
 * a share, rExternalPath() takes the rows, moves the page on and clears the flag. bind() connects
 * the answer slots. A disk folder loads only once both the service and the disk list are set; the
 * disk list is pointed to, not owned.
 */
#include "alllistmodel.h"

#include "models/file/disklistmodel.h"
#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "types/zrfolderinfo.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

AllListModel::AllListModel(QObject* parent)
    : FileListModel(parent)
{
}

QVariant AllListModel::data(const QModelIndex& index, int role) const
{
    if (!sambaMode() || role != FileThumbUrlRole)
        return FileListModel::data(index, role);
    if (!index.isValid() || !inList(index.row()))
        return QVariant();
    // Samba entries have no thumbnails: the icon of their type.
    const ZrFileInfo& f = m_list.at(index.row());
    Common::MediaType type = Common::MT_Unknown;
    if (!f.isFile) {
        type = Common::MT_Folder;
    } else {
        const QStringList parts = f.name.split(QLatin1Char('.'));
        // photo.jpg gives two parts and is typed by jpg. README gives one part, and a name ending
        // in a dot gives an empty last part, so both keep the unknown type.
        if (parts.size() >= 2 && !parts.last().isEmpty())
            type = Utils::getMediaType(parts.last());
    }
    return Utils::getThumbUrlDefault(type);
}

void AllListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (sambaMode())
        fetchSamba();
    else
        fetchFolder();
}

void AllListModel::fetchFolder()
{
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    if (disk.isEmpty()) {
        // No disk chosen yet: the disk list loads, and rGetDisk tells the rest.
        if (m_disks)
            m_disks->refresh();
        showLoading();
        return;
    }
    // One request at a time: a view may ask again before the answer is in, and the same offset
    // would then be sent twice.
    if (m_isLoading || !m_hasMore)
        return;
    ZandorilDevice* zr = device();
    if (!zr)
        return refused();
    m_isLoading = true;
    m_disks->setRefreshSelected(m_disks->currentSelected());
    const QString serial = disk.value(QStringLiteral("SerialNo")).toString();
    m_listOrder = hasKeyword() ? ListOrder() : ListOrder::of(m_sortType, m_isSort);
    // A search is paged by number, a folder by offset: m_loadNum is where the next page starts, so
    // it has to follow rows that are removed.
    if (hasKeyword())
        zr->searchFilelist(handle(), serial, m_my.id, m_keyword, false, m_pageNo, m_pageSize);
    else
        zr->getFilelist(handle(), serial, m_my.id, m_loadNum, m_pageSize, m_isSort, m_sortType);
    showLoading();
}

void AllListModel::fetchSamba()
{
    qCDebug(lcUi) << "--------fetchSamba: m_isLoading:" << m_isLoading;
    if (m_isLoading || !m_hasMore)
        return;
    if (hasKeyword()) // a Samba folder has no search
        return;
    ZandorilDevice* zr = device();
    if (!zr)
        return refused();
    m_isLoading = true;
    m_listOrder = ListOrder(); // a share's own order
    zr->getExternalPath(handle(), Common::ET_Samba, m_my.filePath, m_pageNo, m_pageSize);
    showLoading();
}

void AllListModel::rGetDisk(ZR_HANDLE handle, int code, bool hasData)
{
    Q_UNUSED(handle) // every level of the page follows the one disk list
    emit myChanged();
    // myChanged went out first because parentModel is built from the chosen disk. Only code 1 with
    // data leaves the state alone; otherwise the overlay ends and the error is shown.
    if (code == 1 && hasData)
        return;
    cancelLading();
    setDefaultState(DS_Error, [] { return tr("No disks"); });
}

void AllListModel::rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, GetExternalFileResp resp)
{
    Q_UNUSED(type)
    Q_UNUSED(pathName)
    if (!isMine(handle, "AllListModel::rExternalPath"))
        return;
    cancelLading();
    if (resp.Failed()) {
        // m_pageNo and m_hasMore stay as they were, so the next fetchMore() asks for the failed
        // page again.
        m_isLoading = false;
        toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
        return;
    }
    QList<ZrFileInfo> rows;
    for (const USBInfo& entry : resp.list) {
        ZrFileInfo f = entry.toFileInfo();
        f.mediaType();
        rows.append(f);
    }
    // Page 1 replaces the rows, later pages add to them. This needs m_pageNo as it was asked, so
    // it comes before the increment below.
    takeRows(rows, m_pageNo == 1);
    // With totalPages 3, the answers to pages 1 and 2 move m_pageNo to 2 and 3, and the third ends
    // the paging. A total of 0 ends it at the first answer.
    if (m_pageNo < resp.totalPages)
        ++m_pageNo;
    else
        m_hasMore = false;
    m_isLoading = false;
    qCDebug(lcUi) << "-----------rExternalPath: m_isLoading:" << m_isLoading << m_hasMore;
    // The listing carries no total: the rows loaded so far are the count shown.
    setFileNum(m_list.size());
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
}

void AllListModel::fileDelete()
{
    if (!sambaMode())
        return FileListModel::fileDelete();
    deleteByPaths();
}

void AllListModel::rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp resp)
{
    if (!isMine(handle, "AllListModel::rUsbDelteFile"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    // An answer that belongs to a batched action is taken over by it, and nothing below runs.
    if (batched().answered(pathAnswerOf(resp, fileNames, failure)))
        return;
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    for (const QString& path : qAsConst(fileNames))
        removeByPath(path);
    m_loadNum = m_list.size();
    setFileNum(m_list.size());
    stateChanged(OT_UsbDelete);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
}

void AllListModel::fileCopyTo2(qint64 saveDirId, QString diskSerial)
{
    if (!sambaMode())
        return FileListModel::fileCopyTo2(saveDirId, diskSerial);
    copySambaToDisk(saveDirId, diskSerial);
}

void AllListModel::rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                                   CopySambToDeviceResp resp)
{
    Q_UNUSED(saveDirId)
    Q_UNUSED(fileNames)
    Q_UNUSED(diskSerial)
    if (isMine(handle, "AllListModel::rSambCopyToDisk")) {
        sambaCopiedToDisk(resp, ReplyWords::ofFailed(resp),
                          tr("Operation Successfully."));
    }
}

void AllListModel::settleLike(const BaseListModel& shown)
{
    FileListModel::settleLike(shown);
    // A list of another kind gives only the base settings. newReading() calls this before setZr(),
    // so that bind() finds the disk list to connect.
    if (const auto* list = qobject_cast<const AllListModel*>(&shown)) {
        m_disks = list->m_disks;
        m_isSort = list->m_isSort;
        m_sortType = list->m_sortType;
    }
}

QString AllListModel::diskNo() const
{
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    return disk.value(QStringLiteral("SerialNo")).toString();
}

QVariant AllListModel::diskModel() const
{
    return QVariant::fromValue<QObject*>(m_disks.data());
}

void AllListModel::setDiskModel(const QVariant& model)
{
    m_disks = qobject_cast<DiskListModel*>(model.value<QObject*>());
    // A page may set the service first: the disk list's answers are bound now.
    if (device())
        bind(true);
    emit diskModelChanged();
    emit myChanged();
}

QVariantMap AllListModel::parentModel() const
{
    ZrFolderInfo folder;
    folder.fid = m_my.id;
    folder.name = m_my.name;
    folder.filePath = m_my.filePath;
    // A Samba share is reached by its path; a disk folder by its id.
    folder.diskType = m_my.isSamba ? ZrFolderInfo::SambaKind : ZrFolderInfo::DiskKind;
    if (m_disks && m_disks->getInitDiskModel())
        folder.serialNo = diskNo();
    // With upPath /a, name b and a disk named Disk1 this gives /a/b, then /Disk1/a/b below;
    // without a chosen disk it stays /a/b.
    folder.upPath = m_my.upPath + QLatin1Char('/') + m_my.name;
    const QVariantMap disk = m_disks ? m_disks->get() : QVariantMap();
    if (!disk.isEmpty())
        folder.upPath = QLatin1Char('/') + disk.value(QStringLiteral("DiskName")).toString() + folder.upPath;
    qCDebug(lcUi) << "parentModel:" << folder.fid << folder.name << folder.filePath << folder.serialNo
                  << folder.upPath << "--------------";
    return folder.toJsonValue();
}

void AllListModel::setIsSort(bool sort)
{
    // Nothing is fetched here: fetchFolder() reads the choice when it next sends a request.
    m_isSort = sort;
    emit isSortChanged();
}

void AllListModel::setSortType(int type)
{
    m_sortType = type;
    emit sortTypeChanged();
}

void AllListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    // bind() runs again when the service or the disk list is set; without UniqueConnection each
    // answer would be handled once per connection, and a share's page taken twice.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    if (m_disks)
        connect(m_disks.data(), &DiskListModel::rGetDisk, this, &AllListModel::rGetDisk, how);
    connect(zr, &ZandorilDevice::rExternalPath, this, &AllListModel::rExternalPath, how);
    connect(zr, &ZandorilDevice::rSambCopyToDisk, this, &AllListModel::rSambCopyToDisk, how);
    connect(zr, &ZandorilDevice::rUsbDelteFile, this, &AllListModel::rUsbDelteFile, how);
}
