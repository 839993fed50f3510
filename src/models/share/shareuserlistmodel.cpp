/*
 * Pages through the users who share files and announces the one picked. fetchMore raises m_pageNo
 * and sends the request; onGetShareUserList stores the answer, page 1 replacing the rows and later
 * pages being appended. m_busy allows one request at a time, and a failed page steps m_pageNo
 * back. The replacing reset takes the selection with selectionNow before the rows go and hands it
 * to selectAgain after.
 */
#include "shareuserlistmodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"

namespace {
// The file kind both share listings ask for.
constexpr int kFileType = 2;
} // namespace

ShareUserListModel::ShareUserListModel(QObject* parent)
    : BaseModel(parent)
{
}

int ShareUserListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ShareUserListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const DeviceUserInfo& u = m_rows.at(index.row());
    switch (role) {
    case UserHeadRole:
        return u.headImg;
    case UserNameRole:
        return u.markName;
    case SelectedRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ShareUserListModel::roleNames() const
{
    return {{UserHeadRole, "$UserHead"}, {UserNameRole, "$UserName"}, {SelectedRole, "$Selected"}};
}

ZandorilDevice* ShareUserListModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

QObject* ShareUserListModel::zr() const
{
    return m_zr.data();
}

void ShareUserListModel::setZr(QObject* zr)
{
    Q_ASSERT(zr);
    m_zr = zr;
    if (device() && !m_bound) {
        m_bound = true;
        connect(device(), &ZandorilDevice::rGetShareUserList, this, &ShareUserListModel::onGetShareUserList);
    }
    emit zrChanged();
}

bool ShareUserListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void ShareUserListModel::fetchMore(const QModelIndex& parent)
{
    // Views may call this repeatedly while scrolling; without the m_busy check each call would
    // raise m_pageNo and pages would be skipped.
    if (parent.isValid() || m_busy || !m_hasMore || !device())
        return;
    m_busy = true;
    // Raised before the request goes out: the first page asked for is 1, and the answer relies on
    // m_pageNo to know which page it holds.
    ++m_pageNo;
    device()->getShareUserList(handle(), m_pageNo, kFileType);
}

void ShareUserListModel::onGetShareUserList(ZR_HANDLE handle, GetShareUserListResp dataRsp)
{
    if (handle != this->handle()) {
        qCDebug(lcUi) << handle << " ZR_MYSELF is not me" << this;
        return;
    }
    if (dataRsp.Failed()) {
        // The same page is asked for again on the next scroll.
        qCWarning(lcUi) << "onGetShareUserList:" << dataRsp.code << QString::fromStdString(dataRsp.message);
        --m_pageNo;
        m_busy = false;
        return;
    }
    // An empty page ends the list whatever count of pages the device claims.
    m_hasMore = m_pageNo < dataRsp.totalPages && !dataRsp.list.isEmpty();
    // An empty answer touches neither rows nor selection, and with m_hasMore now false fetchMore
    // sends nothing further.
    if (dataRsp.list.isEmpty()) {
        m_busy = false;
        return;
    }
    if (m_pageNo == 1) {
        // Taken while m_selected still points into the old rows; the new page may hold the same
        // user at another row, or not at all.
        const HeldSelection before = selectionNow();
        beginResetModel();
        m_rows = dataRsp.list;
        m_selected = -1;
        endResetModel();
        selectAgain(before);
    } else {
        // Qt takes the first and last new row, both inclusive: with 20 rows held and 5 arriving,
        // these are 20 and 24.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + dataRsp.list.size() - 1);
        m_rows.append(dataRsp.list);
        endInsertRows();
    }
    // Busy ends only now: a view that asks for more while the rows change
    // must not ask for the same page again.
    m_busy = false;
}

void ShareUserListModel::singleSelect(int itemIndex)
{
    // Clearing with -1 updates the row but emits no selectData, since there is no user to name.
    if (itemIndex == -1) {
        const int old = m_selected;
        m_selected = -1;
        if (old >= 0 && old < m_rows.size())
            emit dataChanged(index(old), index(old), {SelectedRole});
        return;
    }
    if (itemIndex < 0 || itemIndex >= m_rows.size() || itemIndex == m_selected)
        return;
    const int old = m_selected;
    // Changed before either dataChanged goes out, because data() compares the row with m_selected
    // when the view reads SelectedRole again.
    m_selected = itemIndex;
    if (old >= 0 && old < m_rows.size())
        emit dataChanged(index(old), index(old), {SelectedRole});
    emit dataChanged(index(itemIndex), index(itemIndex), {SelectedRole});
    emit selectData(m_rows.at(itemIndex).accessId, m_rows.at(itemIndex).markName);
}

HeldSelection ShareUserListModel::selectionNow() const
{
    HeldSelection now;
    if (m_selected >= 0 && m_selected < m_rows.size())
        now.add(m_selected, m_rows.at(m_selected).accessId, QVariant::fromValue(m_rows.at(m_selected)));
    return now;
}

QVariant ShareUserListModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant(m_rows.at(row).accessId) : QVariant();
}

void ShareUserListModel::selectRows(const QList<int>& rows)
{
    // The same user again: shown as selected, with no new choice to announce.
    m_selected = rows.isEmpty() ? -1 : rows.first();
    if (m_selected >= 0)
        emit dataChanged(index(m_selected), index(m_selected), {SelectedRole});
}
