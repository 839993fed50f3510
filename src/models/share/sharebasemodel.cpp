/*
 * Holds what the share lists do alike: taking in a numbered page, and unsharing, deleting or
 * copying the selected files. An operation hands the selected ids and a sending function to
 * batched(); the device answers by signal, and the matching slot offers that answer to batched()
 * first, acting on it only when it is not taken there. The slots are connected in bind, so no
 * answer arrives before it has run with a device. Paging rests on m_pageNo, which has to stay the
 * number of the page asked for until takePage has read it.
 */
#include "sharebasemodel.h"
#include "models/file/destinationnames.h"

#include "storages/zandorildevice.h"
#include "types/zrfolderinfo.h"

namespace {
constexpr int kCopied = 1;
// Kinds of the device's copy command: 0 files of the device.
constexpr int kFromDevice = 0;
} // namespace

ShareBaseModel::ShareBaseModel(QObject* parent)
    : FileRowsModel(parent)
{
}

void ShareBaseModel::bind(bool service)
{
    FileRowsModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    // Or-ing the two values gives an integer, so it is cast back to the type connect takes. The
    // unique flag keeps a second bind from having each answer handled twice.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rShareFileToCancel, this, &ShareBaseModel::onShareFileToCancel, how);
    connect(zr, &ZandorilDevice::rFileDelete, this, &ShareBaseModel::onFileDelete, how);
    connect(zr, &ZandorilDevice::rFileCopy, this, &ShareBaseModel::onFileCopy, how);
}

// Writes the sort order straight into the member, so isSortChanged is not emitted. A list that is
// not a share list leaves m_isSort as it was.
void ShareBaseModel::settleLike(const BaseListModel& shown)
{
    FileRowsModel::settleLike(shown);
    if (const auto* list = qobject_cast<const ShareBaseModel*>(&shown))
        m_isSort = list->m_isSort;
}

void ShareBaseModel::setIsSort(bool isSort)
{
    m_isSort = isSort;
    emit isSortChanged();
}

QVariantMap ShareBaseModel::get(int itemIndex)
{
    // An index of -1 means the current row; other values go to mapOf unchanged.
    return mapOf(itemIndex == -1 ? int(m_currentSelected) : itemIndex);
}

void ShareBaseModel::firstPageOverlay()
{
    if (m_pageNo == 1)
        showLoading();
}

void ShareBaseModel::takePage(const APIBase& resp, const QList<ZrFileInfo>& rows, int totalPages, int total,
                              const char* where)
{
    // Comes before the stale check, so that an answer dropped there still takes the overlay away.
    cancelLading();
    if (staleReply())
        return;
    if (resp.Failed()) {
        pageFailed(resp, where);
        return;
    }
    // Read before m_pageNo moves on, because takeTotal needs it afterwards. With page 1 of 3 and
    // some rows, m_pageNo becomes 2 while first stays true; on page 3 the test 3 < 3 fails and
    // m_hasMore is cleared.
    const bool first = m_pageNo == 1;
    takeRows(rows, first);
    // An empty page ends the list whatever count of pages the device claims.
    if (m_pageNo < totalPages && !rows.isEmpty()) {
        ++m_pageNo;
    } else {
        m_hasMore = false;
    }
    loadingDone();
    takeTotal(total, first);
    announceRows();
}

void ShareBaseModel::fileCancelShare()
{
    if (!requireSelection() || !device())
        return;
    // The device is looked up again when this runs, as m_zr may have changed by then; false
    // reports that nothing was sent.
    const auto send = [this](const BatchedAction::Items& keys) {
        if (!device())
            return false;
        showLoading();
        // Stored before the request goes out, since onShareFileToCancel removes the rows of
        // exactly these ids. Each request replaces the ids of the one before.
        m_cancelIds = idsOfKeys(keys).values();
        device()->shareFileToCancel(handle(), m_cancelIds);
        return true;
    };
    // A file no longer shared leaves the list.
    batched().start(BatchedAction::Unshared, keysOfIds(acting().items), send);
}

void ShareBaseModel::onShareFileToCancel(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, "ShareBaseModel::onShareFileToCancel"))
        return;
    cancelLading();
    // The answer names no file; the device cancels none of a request that
    // names one no longer shared.
    const APIBase resp(code, message.toStdString());
    if (batched().answered(BatchedAction::Answer::ofIds(resp, {}, {}, code, message).checkedFirst()))
        return;
    // Only code 1 is a success here; with another code the rows and the selection stay as they
    // are.
    if (code != 1) {
        notifyStatus(code, message, ToastError);
        return;
    }
    // The rows of the files the request named, wherever they are now.
    removeIds(m_cancelIds);
    singleSelect(-1);
}

void ShareBaseModel::fileDelete()
{
    if (!requireSelection() || !device())
        return;
    // Refused while offline: nothing is sent, no answer comes and no loading shows.
    startDelete(
        keysOfIds(acting().items),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            return zr.fileDelete(opHandle(), idsOfKeys(keys), false);
        },
        [this](ZandorilDevice&) { showLoading(); });
}

void ShareBaseModel::onFileDelete(ZR_HANDLE handle, QMap<int, qint64> selection, DeleteDirOrFileResp resp)
{
    if (!isMine(handle, "ShareBaseModel::onFileDelete"))
        return;
    cancelLading();
    const QString failure = QString::fromStdString(resp.message);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, selection, resp.batches.done, resp.code, failure)))
        return;
    if (resp.Failed())
        return notifyStatus(resp.code, failure, ToastError);
    // The answer's map carries the file ids as its values, so nothing has to be remembered from
    // the request, unlike with m_cancelIds.
    removeIds(selection.values());
    singleSelect(-1);
}

void ShareBaseModel::fileCopyTo(QVariantMap data)
{
    if (!requireSelection() || !device())
        return;
    ZrFolderInfo folder;
    folder.fromJsonValue(data);
    // folder is copied into the function, so it stays valid after fileCopyTo has returned.
    const auto send = [this, folder](const BatchedAction::Items& keys) {
        if (!device())
            return false;
        showLoading();
        device()->fileCopy(handle(), kFromDevice, folder, 0, idsOfKeys(keys), QStringList());
        return true;
    };
    batched().start(BatchedAction::Copied, keysOfIds(acting().items), send, BatchedAction::StaysOnce,
                    DestinationNames::to(device(), folder, acting().files, this));
}

void ShareBaseModel::onFileCopy(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, "ShareBaseModel::onFileCopy"))
        return;
    cancelLading();
    // The answer names no file: the outcome knows what it sent.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, {}, {}, resp.code, QString::fromStdString(resp.message))))
        return;
    if (resp.Failed()) {
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
        return;
    }
    // Copying leaves the shared files in place, so no row is removed as it is after an unshare or
    // a delete.
    notifyStatus(kCopied, tr("Copy to success"), ToastSuccess);
    singleSelect(-1);
}
