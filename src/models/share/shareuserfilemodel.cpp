/*
 * Lists the files shared by one user, chosen by access id. Until setAccessId has been called, or
 * settleLike has copied the id from a list where it was, canFetchMore answers false and loadData
 * sends nothing. After that, pages are requested by number and their answers go to takePage.
 */
#include "shareuserfilemodel.h"

#include "storages/zandorildevice.h"
#include "types/userinfo.h"

namespace {
constexpr int kCondition = 5;
} // namespace

ShareUserFileModel::ShareUserFileModel(QObject* parent)
    : ShareBaseModel(parent)
{
}

void ShareUserFileModel::bind(bool service)
{
    ShareBaseModel::bind(service);
    if (service && device())
        connect(device(), &ZandorilDevice::rGetUserShareFile, this, &ShareUserFileModel::onGetUserShareFile,
                Qt::UniqueConnection);
}

void ShareUserFileModel::setAccessId(const QString& accessId)
{
    m_accessId = accessId;
    // Kept apart from the id itself, so an empty id that was set still counts and is sent to the
    // device.
    m_accessIdSet = true;
    emit isSelfChanged();
}

bool ShareUserFileModel::isSelf() const
{
    if (!device())
        return false;
    const QString me = device()->getCurUserInfo().accessId;
    // Two empty ids would be equal, so an empty one for the signed-in user is ruled out first.
    return !me.isEmpty() && me == m_accessId;
}

bool ShareUserFileModel::canFetchMore(const QModelIndex& parent) const
{
    return m_accessIdSet && ShareBaseModel::canFetchMore(parent);
}

void ShareUserFileModel::settleLike(const BaseListModel& shown)
{
    ShareBaseModel::settleLike(shown);
    if (const auto* list = qobject_cast<const ShareUserFileModel*>(&shown)) {
        // The id and its flag are copied together; the id alone would leave loadData refusing to
        // ask.
        m_accessId = list->m_accessId;
        m_accessIdSet = list->m_accessIdSet;
    }
}

void ShareUserFileModel::loadData()
{
    if (!device() || !m_accessIdSet) {
        m_isLoading = false;
        return;
    }
    firstPageOverlay();
    device()->getUserShareFile(handle(), m_pageNo, kCondition, m_isSort, m_accessId);
}

void ShareUserFileModel::onGetUserShareFile(ZR_HANDLE handle, GetUserShareFileResp dataRsp)
{
    if (isMine(handle, "ShareUserFileModel::onGetUserShareFile"))
        takePage(dataRsp, dataRsp.list, dataRsp.totalPages, dataRsp.totalNum, "onGetUserShareFile:");
}
