/*
 * Searches the shared files by keyword, page by page. setKeyValue has to come before loadData,
 * which sends the word with page m_pageNo; the answer reaches onFindShareFile and goes on to
 * takePage.
 */
#include "sharesearchfilemodel.h"

#include "storages/zandorildevice.h"

ShareSearchFileModel::ShareSearchFileModel(QObject* parent)
    : ShareBaseModel(parent)
{
}

void ShareSearchFileModel::bind(bool service)
{
    ShareBaseModel::bind(service);
    if (service && device())
        connect(device(), &ZandorilDevice::rFindShareFile, this, &ShareSearchFileModel::onFindShareFile,
                Qt::UniqueConnection);
}

// Only stores the word: it sends no request and leaves m_pageNo and the listed rows alone, so the
// list has to be refreshed to show the new hits.
void ShareSearchFileModel::setKeyValue(const QString& keyValue)
{
    m_keyValue = keyValue;
    emit keyValueChanged();
}

void ShareSearchFileModel::settleLike(const BaseListModel& shown)
{
    ShareBaseModel::settleLike(shown);
    if (const auto* list = qobject_cast<const ShareSearchFileModel*>(&shown))
        m_keyValue = list->m_keyValue;
}

void ShareSearchFileModel::loadData()
{
    // Without a keyword there is nothing to ask for until the next refresh.
    if (m_keyValue.isEmpty() || !device()) {
        m_isLoading = false;
        m_hasMore = false;
        return;
    }
    firstPageOverlay();
    device()->findShareFile(handle(), m_keyValue, m_pageNo);
}

void ShareSearchFileModel::onFindShareFile(ZR_HANDLE handle, FindShareFileResp dataRsp)
{
    if (isMine(handle, "ShareSearchFileModel::onFindShareFile"))
        takePage(dataRsp, dataRsp.list, dataRsp.totalPages, dataRsp.totalNum, "onFindShareFile:");
}
