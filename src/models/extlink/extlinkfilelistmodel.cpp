#include "extlinkfilelistmodel.h"

#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "types/replycode.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

#include <utility>

ExtlinkFileListModel::ExtlinkFileListModel(QObject* parent)
    : ExtlinkFileBaseModel(parent)
{
}

void ExtlinkFileListModel::setZr(QObject* zr)
{
    ExtlinkFileBaseModel::setZr(zr);
    // The mode is set first: it decides whose answers this level takes.
    if (ZandorilDevice* device = deviceService()) {
        m_wiring << connect(device, &ZandorilDevice::rGetExterLinkResList, this,
                            &ExtlinkFileListModel::rGetExterLinkResList);
    } else if (ZandorilExtlink* links = linkService()) {
        m_wiring << connect(links, &ZandorilExtlink::rGetExterLinkResList, this,
                            &ExtlinkFileListModel::rGetExterLinkResList)
                 << connect(links, &ZandorilExtlink::rDeviceShareReport, this,
                            &ExtlinkFileListModel::rDeviceShareReport);
    }
}

bool ExtlinkFileListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_hasMore;
}

void ExtlinkFileListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_isLoading || !m_hasMore || (!deviceService() && !linkService()))
        return;
    m_isLoading = true;
    loadData();
}

void ExtlinkFileListModel::loadData()
{
    qCDebug(lcUi) << "ExtlinkFileListModel::loadData - " << m_rows.size() << m_folder.id;
    if (m_rows.isEmpty())
        showLoading();
    const ZR_HANDLE self = handle();
    const bool top = m_folder.id < 1;
    if (ZandorilDevice* device = deviceService()) {
        const bool sent = top
            ? device->getExterLinkResList(self, share(), m_loadNum, m_pageSize, isSort(), sortType(), m_link.shareId)
            : device->getLinkDirPath(self, share(), m_loadNum, m_pageSize, isSort(), sortType(), m_folder.id);
        if (!sent) {
            // Offline nothing was sent, and no answer comes: the wait ends here.
            GetExterLinkResListResp refused;
            refused.code = ToastCode::NetworkError;
            refused.message = tr("Network Error").toStdString();
            rGetExterLinkResList(self, refused);
        }
    } else if (ZandorilExtlink* links = linkService()) {
        if (top)
            links->getExterLinkResList(self, share(), m_loadNum, m_pageSize, isSort(), sortType(), m_link.shareId);
        else
            links->getLinkDirPath(self, share(), m_loadNum, m_pageSize, isSort(), sortType(), m_folder.id);
    }
}

void ExtlinkFileListModel::rGetExterLinkResList(ZR_HANDLE handle, GetExterLinkResListResp resp)
{
    if (!isMine(handle, "rGetExterLinkResList"))
        return;
    cancelLading();
    qCDebug(lcUi) << "ExtlinkFileListModel::rGetExterLinkResList - " << m_loadNum << resp.list.size();
    if (resp.Failed()) {
        const QString message = QString::fromStdString(resp.message);
        qCDebug(lcUi) << "ExtlinkFileListModel::rGetExterLinkResList - failed" << resp.code << message;
        // The view does not ask again by itself, but a refresh does.
        m_isLoading = false;
        m_hasMore = false;
        m_reloading = false;
        m_readingAgain = false;
        m_reading.clear();
        m_cutShort = !m_rows.isEmpty();
        if (m_rows.isEmpty())
            showFailure(resp.code, message);
        // A page "select all" asked for: its words say so, and what is selected.
        else if (!gatheringFailed(message))
            notifyStatus(resp.code, message, ToastError);
        return;
    }
    if (resp.list.size() < m_pageSize)
        m_hasMore = false;
    const bool first = m_loadNum == 0;
    if (m_readingAgain)
        takeReading(resp.list, first);
    else
        takePage(resp.list, first);
    m_loadNum += resp.list.size();
    m_isLoading = false;
    m_reloading = false;
    m_fileNum = m_rows.size();
    emit fileNumChanged();
    emit loadFileNumChanged();
    announceSelection();
    // What the level holds once it is listed: its rows, or that it is empty.
    dataCheck();
}

void ExtlinkFileListModel::takePage(const QList<ZrFileInfo>& page, bool first)
{
    // Each file once, whatever a page brings again (a file put on top while
    // the next page was on its way); the next page starts after every entry
    // the level gave, not after the rows.
    const QList<ZrFileInfo> fresh = newEntries(m_rows, page, first);
    if (!first) {
        if (!fresh.isEmpty()) {
            beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + fresh.size() - 1);
            m_rows.append(fresh);
            endInsertRows();
        }
    } else {
        beginResetModel();
        m_rows = fresh;
        m_selectedItems.clear();
        endResetModel();
        setCurrentSelected(-1);
    }
}

void ExtlinkFileListModel::takeReading(const QList<ZrFileInfo>& page, bool first)
{
    m_reading.append(newEntries(m_reading, page, first));
    if (m_hasMore)
        return;
    // Whole: laid over the rows in place, so that the view neither empties
    // nor jumps; what was selected stays so by id.
    m_readingAgain = false;
    const HeldSelection before = selectionNow();
    layOverRows(m_rows, std::exchange(m_reading, {}), [](const ZrFileInfo& f) { return f.id; }, rowMoves());
    if (allChosen())
        keepAll();
    else
        selectAgain(before);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1));
}

bool ExtlinkFileListModel::gatherAgain()
{
    if (m_isLoading || (!deviceService() && !linkService()))
        return false;
    // Read from the first page while the rows shown stay.
    m_readingAgain = true;
    m_reading.clear();
    m_hasMore = true;
    m_cutShort = false;
    m_loadNum = 0;
    m_isLoading = true;
    loadData();
    return m_isLoading;
}

void ExtlinkFileListModel::resetData()
{
    if (m_reloading)
        return;
    m_reloading = true;
    m_selectedItems.clear();
    setCurrentSelected(-1);
    beginResetModel();
    m_hasMore = true;
    m_cutShort = false;
    m_readingAgain = false;
    m_reading.clear();
    m_isLoading = false;
    m_pageNo = 1;
    m_loadNum = 0;
    m_rows.clear();
    endResetModel();
    // The head box and the Download bar follow the emptied selection at once,
    // whatever the listing then answers.
    announceSelection();
    // Nothing is said of the level until its listing answers.
    setDefaultState(DS_Normal, QString());
}

void ExtlinkFileListModel::showFailure(int code, const QString& message)
{
    // The client's own words follow a switch of the language; the device's or
    // the service's words are shown as they came. Not sent (offline) or not
    // answered:
    if (code == ReplyCode::NetworkError || code == ToastCode::NetworkError)
        setDefaultState(DS_Error, [] { return tr("Network error. Check the network, then click Refresh."); });
    else if (code == ZandorilExtlink::kLinkInvalid)
        setDefaultState(DS_Error, [] {
            return QCoreApplication::translate("ZandorilExtlink", "extlink not existed or invalid");
        });
    else
        // Any other refusal may pass: the level is asked again by a Refresh.
        setDefaultState(DS_Error, [message] {
            return tr("%1 Click Refresh to try again.").arg(ToastText::sentence(message));
        });
}

void ExtlinkFileListModel::dataCheck()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No File"); });
    else
        setDefaultState(DS_Normal, QString());
}

void ExtlinkFileListModel::reportExtlink(QString phone, int type, QString reason)
{
    if (ZandorilExtlink* links = linkService())
        links->deviceShareReport(handle(), m_link.shareId, phone, type, reason);
}

void ExtlinkFileListModel::rDeviceShareReport(ZR_HANDLE handle, DeviceShareReportResp resp)
{
    if (!isMine(handle, "rDeviceShareReport"))
        return;
    if (resp.Success())
        notifyStatus(1, tr("Report Extlink Successful."), ToastSuccess);
    else
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastInfo);
}
