/*
 * Pages through documents by page number, either of one type or matching a keyword. fetchMore()
 * sends the request for m_pageNo, and the matching slot hands a good reply to the base class's
 * takePage(), which moves to the next page or ends the list. m_isLoading keeps a second request
 * from leaving until the first is answered or refused.
 */
#include "doclistmodel.h"

#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"

namespace {
constexpr int kDateType = 1;
} // namespace

DocListModel::DocListModel(QObject* parent)
    : FileListModel(parent)
{
}

void DocListModel::settleLike(const BaseListModel& shown)
{
    FileListModel::settleLike(shown);
    if (const auto* list = qobject_cast<const DocListModel*>(&shown))
        m_isSort = list->m_isSort;
}

void DocListModel::setIsSort(bool sort)
{
    m_isSort = sort;
    emit isSortChanged();
}

void DocListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (m_modelType != Common::FT_Doc || m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    ZandorilDevice* zr = device();
    // A missing device counts as a request not sent, so both cases clear m_isLoading; left set, it
    // would block later pages.
    const bool sent = zr
        && (hasKeyword() ? zr->searchDocFilelist(handle(), m_keyword, m_pageNo, m_pageSize)
                         : zr->getDocFilelist(handle(), m_docType, m_pageNo, m_pageSize, kDateType, m_isSort));
    if (!sent) {
        m_isLoading = false;
        return refused();
    }
    showLoading();
}

void DocListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    // bind() may run again on the same device: a unique connection keeps one reply from being
    // handled twice.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rDocFilelist, this, &DocListModel::rDocFilelist, how);
    connect(zr, &ZandorilDevice::rSearchDocFilelist, this, &DocListModel::rSearchDocFilelist, how);
}

void DocListModel::rDocFilelist(ZR_HANDLE handle, Common::DocType docType, GetDocForTypeResp resp)
{
    Q_UNUSED(docType)
    if (!isMine(handle, "DocListModel::rDocFilelist"))
        return;
    cancelLading();
    if (resp.Failed())
        return listFailed(resp, false);
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void DocListModel::rSearchDocFilelist(ZR_HANDLE handle, QString keyword, SearchDirPathResp resp)
{
    Q_UNUSED(keyword)
    if (!isMine(handle, "DocListModel::rSearchDocFilelist"))
        return;
    cancelLading();
    // Unlike listFailed(), this path sets no error placeholder, so it clears m_isLoading itself.
    if (resp.Failed()) {
        m_isLoading = false;
        if (!pageFailedUnderAction())
            toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
        return;
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}
