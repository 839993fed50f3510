/*
 * Lists the recycle bin page by page and empties it, restores from it or deletes from it for good.
 * Each request goes to the device, and its answer comes back to a slot that first checks the
 * handle is this list's. Restore and permanent delete run as batched actions, so their slots offer
 * the answer to the batch before treating it as a single request. Both single-request paths end in
 * leftBin, which drops the rows and loads the list again when few are left.
 */
#include "recyclelistmodel.h"

#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {
constexpr int kBinDone = 100230;
constexpr int kBinFailed = 100231;
// The most rows leftBin may find left and still reload a list that has more in the bin.
constexpr int kRefreshBelowRows = 30;
} // namespace

RecycleListModel::RecycleListModel(QObject* parent)
    : FileListModel(parent)
{
}

QVariant RecycleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inList(index.row()))
        return QVariant();
    const ZrFileInfo& f = m_list.at(index.row());
    switch (role) {
    case FileNameRole:
        return f.name;
    case FileSizeRole:
        // Folders show "--" in place of a size.
        return f.isFile ? Utils::fileSizeFormat(f.fileLen) : QStringLiteral("--");
    case FileTimeRole:
        // The time of deletion is shown; an entry without one, at 0 or below, falls back to its
        // last change.
        return Utils::dateTimeFormat(f.deleteTime > 0 ? f.deleteTime : f.lastModified,
                                     QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileMediaTypeRole:
        return f.type;
    case FileThumbUrlRole:
        return getThumb(f);
    case SelectedRole:
        // The selection is kept by row number, not by id, so it holds only while the rows stay in
        // place.
        return m_selectedItems.contains(index.row());
    default:
        return QVariant();
    }
}

void RecycleListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (!isBin() || m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    ZandorilDevice* zr = device();
    if (!zr || !zr->getRecycleFilelist(handle(), m_pageNo, m_pageSize)) {
        // Undone when nothing went out: no answer would come, and the check above would block
        // every later fetch.
        m_isLoading = false;
        return refused();
    }
    showLoading();
}

void RecycleListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    // The bin's own answers are connected only for the service and with a device present; the base
    // class has had its turn either way.
    if (!service || !zr)
        return;
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rRecycleFilelist, this, &RecycleListModel::rRecycleFilelist, how);
    connect(zr, &ZandorilDevice::rRecycleClear, this, &RecycleListModel::rRecycleClear, how);
    connect(zr, &ZandorilDevice::rRecycleDeleteFile, this, &RecycleListModel::rRecycleDeleteFile, how);
    connect(zr, &ZandorilDevice::rRecycleRestoreFile, this, &RecycleListModel::rRecycleRestoreFile, how);
}

void RecycleListModel::rRecycleFilelist(ZR_HANDLE handle, GetRecycleListResp resp)
{
    if (!isMine(handle, "RecycleListModel::rRecycleFilelist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        listFailed(resp, false);
        return;
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void RecycleListModel::fileClearUp()
{
    if (m_list.isEmpty() || !isBin())
        return;
    ZandorilDevice* zr = device();
    if (!zr || !zr->recycleClear(opHandle()))
        return refused();
    showLoading();
}

void RecycleListModel::rRecycleClear(ZR_HANDLE handle, RecycleClearResp resp)
{
    if (!isMine(handle, "RecycleListModel::rRecycleClear"))
        return;
    cancelLading();
    // A failure leaves the rows, the counts and the paging untouched.
    if (resp.Failed())
        return toastFailure(kBinFailed, QString::fromStdString(resp.message));
    // An empty list would give the range 0 to -1, which beginRemoveRows does not accept.
    if (!m_list.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_list.size() - 1);
        m_list.clear();
        endRemoveRows();
    }
    m_loadNum = 0;
    // The bin is empty now, so fetchMore must not ask for another page.
    m_hasMore = false;
    toastSuccess(kBinDone, tr("Operation Successfully."));
    stateChanged(OT_ClearUp);
    setFileNum(0);
}

void RecycleListModel::fileDeletePermanently()
{
    // A dialog's snapshot holds its rows even when the list reloaded under it.
    if ((m_list.isEmpty() && !isHeld()) || !isBin())
        return;
    // The first function sends one batch and tells whether it went out; the second opens the
    // loading view. The keys are taken from the acting rows now, so a later change of selection
    // does not alter what is deleted.
    startDelete(
        keysOfIds(acting().items),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            return zr.recycleDeleteFile(opHandle(), idsOfKeys(keys));
        },
        [](ZandorilDevice& zr) { zr.showLoading(); });
}

void RecycleListModel::rRecycleDeleteFile(ZR_HANDLE handle, QMap<int, qint64> rows, RecycleDeleteFileResp resp)
{
    if (!isMine(handle, "RecycleListModel::rRecycleDeleteFile"))
        return;
    // The loading view was opened on the device, not on this list, so it has to be closed there.
    // This comes before any return, so that a failure closes it too.
    if (ZandorilDevice* zr = device())
        zr->cancelLading();
    if (batched().answered(
            BatchedAction::Answer::ofIds(resp, rows, resp.batches.done, kBinFailed,
                                         QString::fromStdString(resp.message))))
        return;
    if (resp.Failed())
        return toastFailure(kBinFailed, QString::fromStdString(resp.message));
    leftBin(rows, OT_DeletePermanently);
}

void RecycleListModel::fileRestore()
{
    if (!requireSelection() || !isBin())
        return;
    // Called with the keys of one batch; false means nothing went out. The device is looked up at
    // each call, so one that has gone away in between is noticed, and the loading view opens only
    // after a request was sent.
    const auto send = [this](const BatchedAction::Items& keys) {
        ZandorilDevice* zr = device();
        if (!zr || !zr->recycleRestoreFile(opHandle(), idsOfKeys(keys)))
            return false;
        showLoading();
        return true;
    };
    if (!batched().start(BatchedAction::Restored, keysOfIds(acting().items), send))
        refused();
}

void RecycleListModel::rRecycleRestoreFile(ZR_HANDLE handle, QMap<int, qint64> rows, RecycleRestoreResp resp)
{
    if (!isMine(handle, "RecycleListModel::rRecycleRestoreFile"))
        return;
    cancelLading();
    // In batches: the device restores in order up to a refusal, which the
    // answer places only at its batch.
    if (batched().answered(
            BatchedAction::Answer::ofIds(resp, rows, resp.batches.done, kBinFailed,
                                         QString::fromStdString(resp.message))))
        return;
    if (resp.Failed())
        return toastFailure(kBinFailed, QString::fromStdString(resp.message));
    leftBin(rows, OT_Restore);
}

void RecycleListModel::leftBin(const QMap<int, qint64>& rows, OperType kind)
{
    // The rows the request named, found by id: the selection may have moved
    // since. Both leave the bin, so the total drops by the rows that went.
    dropRows(rows);
    toastSuccess(kBinDone, tr("Operation Successfully."));
    stateChanged(kind);
    // With 120 entries in the bin and 100 loaded, restoring 80 leaves 20 rows of a total of 40, so
    // the list is read again. With all entries loaded the two numbers are equal and no reload is
    // needed.
    if (m_fileNum != m_list.size() && m_list.size() <= kRefreshBelowRows)
        refreshData();
}
