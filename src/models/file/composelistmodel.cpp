#include "composelistmodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"

namespace {
// A shorter answer than this ends the list.
constexpr int kMediaPage = 60;
// Date grouping the device is asked for.
constexpr int kDateType = 1;
} // namespace

ComposeListModel::ComposeListModel(QObject* parent)
    : FileListModel(parent)
{
    // A refresh empties the list and starts counting again.
    connect(this, &QAbstractItemModel::modelReset, this, &BaseListModel::fileNumChanged);
}

void ComposeListModel::settleLike(const BaseListModel& shown)
{
    FileListModel::settleLike(shown);
    if (const auto* list = qobject_cast<const ComposeListModel*>(&shown))
        m_isSort = list->m_isSort;
}

void ComposeListModel::setIsSort(bool sort)
{
    m_isSort = sort;
    emit isSortChanged();
}

void ComposeListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (m_isLoading || !m_hasMore)
        return;
    m_isLoading = true;
    ZandorilDevice* zr = device();
    if (!zr || !zr->getMediaFilelist(handle(), m_modelType, m_loadNum, kMediaPage, kDateType, m_isSort)) {
        m_isLoading = false;
        refused();
        return;
    }
    showLoading();
}

void ComposeListModel::bind(bool service)
{
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (service && zr)
        connect(zr, &ZandorilDevice::rMediaFilelist, this, &ComposeListModel::rMediaFilelist, Qt::UniqueConnection);
}

void ComposeListModel::rMediaFilelist(ZR_HANDLE handle, GetMediaFileGroupResp resp)
{
    if (!isMine(handle, "ComposeListModel::rMediaFilelist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        listFailed(resp, false);
        return;
    }
    qCDebug(lcUi) << "ComposeListModel::rMediaFilelist - get count " << resp.list.size();
    // The first page replaces the rows: a reload, or the list gathered again,
    // starts a listing of its own.
    takeRows(resp.list, m_loadNum == 0);
    // The position the device's next page starts from: every entry it gave,
    // those already held included.
    m_loadNum += resp.list.size();
    m_isLoading = false;
    if (resp.list.size() < kMediaPage)
        m_hasMore = false;
    setFileNum(m_list.size());
    stateChanged(OT_Page);
}
