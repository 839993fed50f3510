/*
 * Fetches a folder listing page by page. loadData asks the device for entries from position
 * m_loadNum, and onGetPubFileList adds the answer to the rows and moves that position on, so the
 * next loadData continues there. Answers only reach the slot once bind has run with a device set.
 */
#include "pubfilelistmodel.h"

#include "storages/zandorildevice.h"

PubFileListModel::PubFileListModel(QObject* parent)
    : PubFileBaseModel(parent)
{
}

void PubFileListModel::bind(bool service)
{
    // The connection below is unique, so binding again does not make one answer add its rows
    // twice.
    PubFileBaseModel::bind(service);
    if (service && device())
        connect(device(), &ZandorilDevice::rGetPubFileList, this, &PubFileListModel::onGetPubFileList,
                Qt::UniqueConnection);
}

void PubFileListModel::loadData()
{
    ZandorilDevice* service = device();
    if (!service) {
        m_isLoading = false;
        return;
    }
    if (m_loadNum == 0)
        showLoading();
    service->getPubFileList(handle(), m_loadNum, m_pageSize, m_isSort, m_sortType, m_group.gId, m_my.id,
                            false, m_keyword);
}

void PubFileListModel::onGetPubFileList(ZR_HANDLE handle, GetPubFileListResp resp)
{
    if (!isMine(handle, "PubFileListModel::onGetPubFileList"))
        return;
    cancelLading();
    if (staleReply())
        return;
    if (resp.Failed()) {
        pageFailed(resp, "-----PubFileListModel::onGetPubFileList:");
        return;
    }
    // Read before m_loadNum moves: the steps below still need to know which page this was.
    const bool first = m_loadNum == 0;
    takeRows(resp.list, first);
    // The position the device's next page starts from: every entry it gave,
    // those already held included.
    m_loadNum += resp.list.size();
    // An empty page ends the list whatever total the device claims.
    m_hasMore = !resp.list.isEmpty() && m_loadNum < resp.totalNum;
    // For example, an empty answer at position 120 of a claimed 200.
    if (!first && resp.list.isEmpty() && m_loadNum < resp.totalNum)
        m_listingMoved = true;
    loadingDone();
    takeTotal(resp.totalNum, first);
    announceRows();
}
