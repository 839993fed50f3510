/*
 * Runs the password gate of the safe box and then the listing behind it. At the top folder bind()
 * asks the device whether a password is set; the reply chooses between setting and entering one,
 * and success in either ends in unlocked(), after which fetchMore() sends page requests. Replies
 * arrive in the r... slots, which drop those whose handle is not this model's. Changes to the rows
 * end in dataCheck(), which keeps the phase in step with whether the list is empty.
 */
#include "safeboxlistmodel.h"

#include "protocols/replywords.h"
#include "utils/secretvalues.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {
constexpr int kMoveOutDone = 100240;
constexpr int kMoveOutFailed = 100241;
constexpr int kPasswordLength = 6;
// The download source kind whose folders the queue expands as safe-box folders.
constexpr int kSafeBoxDownload = 5;
} // namespace

SafeBoxListModel::SafeBoxListModel(QObject* parent)
    : FileListModel(parent)
{
}

// Signals on each call, also when the phase stays the same.
void SafeBoxListModel::setSafePhase(SafePhase phase)
{
    m_phase = phase;
    emit safePhaseChanged();
}

void SafeBoxListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    // A second bind() to the same device would otherwise connect each slot again, and one reply
    // would be handled twice.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rSetSafetyBoxPwd, this, &SafeBoxListModel::rSetSafetyBoxPwd, how);
    connect(zr, &ZandorilDevice::rCheckSafetyBoxPwd, this, &SafeBoxListModel::rCheckSafetyBoxPwd, how);
    connect(zr, &ZandorilDevice::rCheckSafetyBox, this, &SafeBoxListModel::rCheckSafetyBox, how);
    connect(zr, &ZandorilDevice::rGetSafetyBoxList, this, &SafeBoxListModel::rGetSafetyBoxList, how);
    connect(zr, &ZandorilDevice::rSearchSafetyBoxFile, this, &SafeBoxListModel::rSearchSafetyBoxFile, how);
    connect(zr, &ZandorilDevice::rRemoveFromSafetyBox, this, &SafeBoxListModel::rRemoveFromSafetyBox, how);
    connect(zr, &ZandorilDevice::rFileMoveToSafeBox2, this, &SafeBoxListModel::rFileMoveToSafeBox2, how);
    // Only the top of the safe box asks for the password; pages under it are
    // open, and so is a reading of a box the user opened.
    if (isReading())
        return;
    // A search from the top has folder id 0 as well; the keyword tells it apart, so its results
    // open without asking again.
    if (m_my.id == 0 && m_keyword.isEmpty())
        safeBoxStartup();
    else
        setSafePhase(SP_Empty);
}

void SafeBoxListModel::settleLike(const BaseListModel& shown)
{
    FileListModel::settleLike(shown);
    // A reading leaves bind() before a phase is set, and in SP_Normal its fetchMore() would turn
    // every request down. The phase is written directly, without safePhaseChanged.
    if (const auto* box = qobject_cast<const SafeBoxListModel*>(&shown))
        m_phase = box->m_phase;
}

void SafeBoxListModel::safeBoxStartup()
{
    qCDebug(lcUi) << "SafeBoxListModel::safeBoxStartup - checkSafetyBox call.";
    ZandorilDevice* zr = device();
    // Loading is shown only once the request is out, since the reply slot is what takes it down. A
    // request that could not be sent has no reply to wait for.
    if (!zr || !zr->checkSafetyBox(opHandle()))
        return refused();
    showLoading();
}

void SafeBoxListModel::rCheckSafetyBox(ZR_HANDLE handle, CheckSafetyBoxResp resp)
{
    if (!isMine(handle, "SafeBoxListModel::rCheckSafetyBox"))
        return;
    cancelLading();
    // A failed check leaves the phase as it was, so neither password step opens.
    if (resp.Failed())
        return notifyStatus(ToastCode::Failure, QString::fromStdString(resp.message), ToastError);
    setSafePhase(resp.hasSafetyBoxCode ? SP_Verify : SP_Startup);
}

// Trims pass in place, so the callers hash the trimmed text: " 123456 " becomes "123456", has the
// length of 6 and passes. An empty confirm skips the comparison, which is how safeAuthPassword()
// calls it. A mismatch is told before a wrong length, so one call shows one message at most.
bool SafeBoxListModel::checkPassword(QString& pass, const QString& confirm)
{
    pass = pass.trimmed();
    if (!confirm.isEmpty() && confirm != pass) {
        notifyStatus(ToastCode::Failure, tr("Enter Password not equal Confirm Password"), ToastInfo);
        return false;
    }
    if (pass.size() == kPasswordLength)
        return true;
    notifyStatus(ToastCode::Failure, tr("Enter the 6-digit password of the safe"), ToastInfo);
    return false;
}

void SafeBoxListModel::safeSetPassword(QString pass, QString next)
{
    // The phase is tested first: outside SP_Startup the call ends without a message and without
    // touching the password.
    if (m_phase != SP_Startup || !checkPassword(pass, next))
        return;
    ZandorilDevice* zr = device();
    SecretValues::add(pass);
    const QString hash = Utils::getSha1(pass);
    SecretValues::add(hash);
    if (!zr || !zr->setSafetyBoxPwd(opHandle(), QString(), hash, 0))
        return refused();
    showLoading();
}

void SafeBoxListModel::rSetSafetyBoxPwd(ZR_HANDLE handle, QString old, QString pwd, int type,
                                        SetSafetyBoxPwdResp resp)
{
    Q_UNUSED(old)
    Q_UNUSED(pwd)
    Q_UNUSED(type)
    if (!isMine(handle, "SafeBoxListModel::rSetSafetyBoxPwd"))
        return;
    cancelLading();
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
    unlocked();
}

void SafeBoxListModel::safeAuthPassword(QString pass)
{
    if (m_phase != SP_Verify || !checkPassword(pass, QString()))
        return;
    ZandorilDevice* zr = device();
    // The typed text and its hash are both registered before the request that carries the hash
    // goes out.
    SecretValues::add(pass);
    const QString hash = Utils::getSha1(pass);
    SecretValues::add(hash);
    if (!zr || !zr->checkSafetyBoxPwd(opHandle(), hash))
        return refused();
    showLoading();
}

void SafeBoxListModel::rCheckSafetyBoxPwd(ZR_HANDLE handle, QString pwd, CheckSafetyBoxPwdResp resp)
{
    Q_UNUSED(pwd)
    if (!isMine(handle, "SafeBoxListModel::rCheckSafetyBoxPwd"))
        return;
    cancelLading();
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, tr("Auth SafeBox failed"));
    unlocked();
}

void SafeBoxListModel::unlocked()
{
    // The phase opens inside the reset, so a view that asks for rows once the reset ends finds
    // isOpen() true in fetchMore(). Opened after it, that first request would be turned down.
    beginResetModel();
    clear();
    m_list.clear();
    setSafePhase(SP_Empty);
    endResetModel();
}

void SafeBoxListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (!isOpen()) {
        // Neither m_isLoading nor m_hasMore is touched here, so the same request can succeed once
        // the box is open.
        qCDebug(lcUi) << "SafeBoxListModel::fetchMore - no need, current phase " << m_phase;
        return;
    }
    if (m_isLoading || !m_hasMore)
        return;
    // Raised before sending, so a view that asks again meanwhile does not request the same page
    // twice. It must come down on each failure, here and in the reply slots, or paging would stop
    // for good.
    m_isLoading = true;
    ZandorilDevice* zr = device();
    // Pages go out under handle(), while the password steps and the actions on files use
    // opHandle().
    const bool sent = zr
        && (hasKeyword() ? zr->searchSafetyBoxFile(handle(), m_my.id, QString(), m_keyword, m_pageNo, m_pageSize)
                         : zr->getSafetyBoxList(handle(), m_my.id, 0, m_pageNo, m_pageSize));
    if (!sent) {
        m_isLoading = false;
        return refused();
    }
    showLoading();
}

void SafeBoxListModel::rGetSafetyBoxList(ZR_HANDLE handle, qint64 fileId, int fileType, qint64 pageNo,
                                         qint64 pageSize, GetSafetyBoxListResp resp)
{
    Q_UNUSED(fileId)
    Q_UNUSED(fileType)
    Q_UNUSED(pageNo)
    Q_UNUSED(pageSize)
    if (!isMine(handle, "SafeBoxListModel::rGetSafetyBoxList"))
        return;
    cancelLading();
    if (resp.Failed()) {
        m_isLoading = false;
        // A page under an action: its words say what happened.
        if (!pageFailedUnderAction())
            toastFailure(ToastCode::Failure, QString::fromStdString(resp.message));
        // A failed page still refreshes the counters and the phase, so a box without rows shows as
        // SP_Empty.
        return stateChanged(OT_Page);
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void SafeBoxListModel::rSearchSafetyBoxFile(ZR_HANDLE handle, qint64 fileId, QString diskSerial, QString keyword,
                                            SearchDirPathResp resp)
{
    Q_UNUSED(fileId)
    Q_UNUSED(diskSerial)
    Q_UNUSED(keyword)
    if (!isMine(handle, "SafeBoxListModel::rSearchSafetyBoxFile"))
        return;
    cancelLading();
    if (resp.Failed()) {
        m_isLoading = false;
        if (!pageFailedUnderAction())
            toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
        stateChanged(OT_Page);
        return dataCheck();
    }
    if (resp.fileNum == 0) {
        // This path does not reach takePage(), so the loading flag is lowered here.
        m_isLoading = false;
        m_hasMore = false; // no hits: nothing more to page
        return dataCheck();
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void SafeBoxListModel::dataCheck()
{
    // Moves only between SP_Empty and SP_List. In the password phases it does nothing, so a change
    // of rows cannot open a locked box.
    if (isOpen())
        setSafePhase(m_list.isEmpty() ? SP_Empty : SP_List);
}

void SafeBoxListModel::stateChanged(OperType kind)
{
    if (dropsSelection(kind))
        singleSelect(-1, false);
    // A rename changes neither the number of rows nor the phase, so the signals below are left
    // out.
    if (kind == OT_Rename)
        return;
    emit fileNumChanged();
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    // The phase follows the rows after every change, not only after loads.
    dataCheck();
}

void SafeBoxListModel::newFolder(QString name)
{
    ZandorilDevice* zr = device();
    if (!zr || !zr->newFolder(opHandle(), diskNo(), m_my.id, name, true))
        return refused();
    showLoading();
}

void SafeBoxListModel::fileMove(qint64 dirId, QString diskSerial)
{
    if (!requireSelection())
        return;
    // The lambda sends the ids it is handed and does not read the selection, which may have
    // changed by the time it runs.
    startBatched(BatchedAction::Moved, BatchedAction::Leaves,
                 [this, dirId, diskSerial](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     return zr.removeFromSafetyBox(opHandle(), dirId, diskSerial, ids);
                 });
}

void SafeBoxListModel::rRemoveFromSafetyBox(ZR_HANDLE handle, qint64 dirId, QString diskSerial,
                                            QMap<int, qint64> fileIds, RemoveFromSafetyBoxResp resp)
{
    Q_UNUSED(dirId)
    Q_UNUSED(diskSerial)
    if (!isMine(handle, "SafeBoxListModel::rRemoveFromSafetyBox"))
        return;
    cancelLading();
    // The words are needed on both paths: by a batched action, which takes the answer and ends the
    // slot here, and by the plain handling below when no batch claims it.
    const QString failure = ReplyWords::ofFailed(resp);
    // In batches: those the device took before a refusal are done.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, fileIds, resp.batches.done, kMoveOutFailed, failure)))
        return;
    if (resp.Failed())
        return toastFailure(kMoveOutFailed, failure);
    toastSuccess(kMoveOutDone, tr("Operation Successfully."));
    moved(fileIds);
}

void SafeBoxListModel::fileMoveInSafeBox(qint64 dirId, QString diskSerial)
{
    if (!requireSelection())
        return;
    // The service moves the files one by one and stops at the first refusal.
    startBatched(BatchedAction::Moved, BatchedAction::Leaves,
                 [this, dirId, diskSerial](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     return zr.fileMoveToSafeBox2(opHandle(), diskSerial, ids, dirId);
                 });
}

void SafeBoxListModel::rFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds,
                                           qint64 targetFolder, AddToSafetyBoxResp resp)
{
    Q_UNUSED(diskNo)
    Q_UNUSED(targetFolder)
    if (!isMine(handle, "SafeBoxListModel::rFileMoveToSafeBox2"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    // No ids of finished files are passed, unlike in rRemoveFromSafetyBox(), which hands over the
    // reply's own list of them.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, fileIds, {}, ToastCode::Failure, failure)))
        return;
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    moved(fileIds);
}

void SafeBoxListModel::moved(const QMap<int, qint64>& fileIds)
{
    // The rows go before stateChanged(), because that ends in dataCheck(), which looks at m_list:
    // when the last rows leave, the phase turns to SP_Empty.
    dropRows(fileIds);
    stateChanged(OT_Move);
}

void SafeBoxListModel::fileDownload(QString savePath)
{
    if (!requireSelection())
        return;
    ZandorilDevice* zr = device();
    if (!zr)
        return refused();
    const QList<ZrFileInfo> rows = selectedRows();
    m_downloadCount = rows.size();
    // Loading is shown through the device here, not through this model, so a failed start has to
    // cancel it on the device too.
    zr->showLoading();
    if (!zr->addDownloadFile(opHandle(), savePath, rows, kSafeBoxDownload)) {
        zr->cancelLading();
        toastFailure(303, tr("Failed to add file to download"));
    }
}
