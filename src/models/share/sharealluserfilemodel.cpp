/*
 * Asks the device for the files shared by all users, one numbered page at a time. loadData
 * requests page m_pageNo, and the answer returns through the rGetShareFile signal to
 * onGetShareFile, which leaves the rows and the page count to takePage.
 */
#include "sharealluserfilemodel.h"

#include "storages/zandorildevice.h"

namespace {
// The sort key both share listings send whatever the page asks.
constexpr int kCondition = 5;
} // namespace

ShareAllUserFileModel::ShareAllUserFileModel(QObject* parent)
    : ShareBaseModel(parent)
{
}

void ShareAllUserFileModel::bind(bool service)
{
    ShareBaseModel::bind(service);
    // UniqueConnection keeps a repeated bind from connecting the slot twice, which would take one
    // answer as two pages.
    if (service && device())
        connect(device(), &ZandorilDevice::rGetShareFile, this, &ShareAllUserFileModel::onGetShareFile,
                Qt::UniqueConnection);
}

void ShareAllUserFileModel::loadData()
{
    if (!device()) {
        m_isLoading = false;
        return;
    }
    firstPageOverlay();
    device()->getShareFile(handle(), m_pageNo, kCondition, m_isSort);
}

void ShareAllUserFileModel::onGetShareFile(ZR_HANDLE handle, GetShareFileResp dataRsp)
{
    if (isMine(handle, "ShareAllUserFileModel::onGetShareFile"))
        takePage(dataRsp, dataRsp.fileList, dataRsp.totalPages, dataRsp.totalNum, "onGetShareFile:");
}
