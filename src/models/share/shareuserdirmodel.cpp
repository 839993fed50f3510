/*
 * Lists what one shared folder holds. setMy names the folder, loadData asks for a page of it by
 * the folder's id, and onGetUserShareFilesForDir passes the answer to takePage. The same folder
 * record decides isSelf, by comparing its ower field with the signed-in user.
 */
#include "shareuserdirmodel.h"

#include "storages/zandorildevice.h"
#include "types/userinfo.h"

ShareUserDirModel::ShareUserDirModel(QObject* parent)
    : ShareBaseModel(parent)
{
}

void ShareUserDirModel::bind(bool service)
{
    ShareBaseModel::bind(service);
    if (service && device())
        connect(device(), &ZandorilDevice::rGetUserShareFilesForDir, this,
                &ShareUserDirModel::onGetUserShareFilesForDir, Qt::UniqueConnection);
}

void ShareUserDirModel::setMy(const QVariantMap& my)
{
    m_my.fromJSValue(my);
    emit isSelfChanged();
}

bool ShareUserDirModel::isSelf() const
{
    if (!device())
        return false;
    const QString me = device()->getCurUserInfo().accessId;
    // The test for an empty id keeps a folder without an ower from counting as the user's own
    // while the signed-in user's id is empty.
    return !me.isEmpty() && me == m_my.ower;
}

void ShareUserDirModel::settleLike(const BaseListModel& shown)
{
    ShareBaseModel::settleLike(shown);
    if (const auto* list = qobject_cast<const ShareUserDirModel*>(&shown))
        m_my = list->m_my;
}

void ShareUserDirModel::loadData()
{
    if (!device()) {
        m_isLoading = false;
        return;
    }
    firstPageOverlay();
    device()->getUserShareFilesForDir(handle(), m_pageNo, kPageSize, m_my.id);
}

void ShareUserDirModel::onGetUserShareFilesForDir(ZR_HANDLE handle, GetUserShareFilesForDirResp dataRsp)
{
    if (isMine(handle, "ShareUserDirModel::onGetUserShareFilesForDir"))
        takePage(dataRsp, dataRsp.list, dataRsp.totalPages, dataRsp.fileNum, "onGetUserShareFilesForDir:");
}
