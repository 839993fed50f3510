/*
 * Finds files matching a keyword, page by page, either among one media kind or among the
 * favourites. fetchMore sends one request at a time; the answer comes back through the slots
 * connected in bind, which turn away answers that are not this list's, end the loading view and
 * hand the page to takePage or the failure to searchFailed.
 */
#include "searchlistmodel.h"

#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"

SearchListModel::SearchListModel(QObject* parent)
    : FileListModel(parent)
{
    // Any kind but FT_Love goes to the media search in fetchMore, so this is what a new list asks
    // for.
    m_modelType = Common::FT_Search;
}

void SearchListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (m_keyword.isEmpty())
        qCDebug(lcUi) << "SearchListModel::fetchMore - no search model.";
    if (m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    ZandorilDevice* zr = device();
    const bool sent = zr
        && (m_modelType == Common::FT_Love
                ? zr->searchCollectFilelist(handle(), m_keyword, m_pageNo, m_pageSize)
                : zr->searchMediaFilelist(handle(), m_modelType, m_keyword, m_pageNo, m_pageSize));
    // A request that never went out brings no answer to clear the flag; left set, it would make
    // each later fetchMore return early.
    if (!sent) {
        m_isLoading = false;
        return refused();
    }
    showLoading();
}

void SearchListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    // UniqueConnection lets bind run again without an answer being handled twice.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rSearchMediaFilelist, this, &SearchListModel::rSearchMediaFilelist, how);
    connect(zr, &ZandorilDevice::rSearchCollectFilelist, this, &SearchListModel::rSearchCollectFilelist, how);
}

void SearchListModel::searchFailed(const APIBase& resp, bool media)
{
    // Cleared first, so that a failed search does not block the next fetchMore.
    m_isLoading = false;
    if (!pageFailedUnderAction())
        toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
    if (media)
        stateChanged(OT_Page);
}

void SearchListModel::rSearchMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, QString keyword,
                                           FindFileForTypeResp resp)
{
    Q_UNUSED(fileType)
    Q_UNUSED(keyword)
    if (!isMine(handle, "SearchListModel::rSearchMediaFilelist"))
        return;
    cancelLading();
    if (resp.Failed())
        return searchFailed(resp, true);
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void SearchListModel::rSearchCollectFilelist(ZR_HANDLE handle, QString keyword, SearchDirPathResp resp)
{
    Q_UNUSED(keyword)
    if (!isMine(handle, "SearchListModel::rSearchCollectFilelist"))
        return;
    cancelLading();
    if (resp.Failed())
        return searchFailed(resp, false);
    takePage(resp.list, resp.totalPages, resp.fileNum);
}
