/*
 * Lists share links for QML from one of two services: the device's in device mode, the received
 * links otherwise. The view pulls pages through canFetchMore and fetchMore; answers are matched by
 * token, appended, and shown as an empty, error or normal state. A received link is added in
 * steps: its info is asked for, then a token if it needs a code, and only then does it become the
 * first row and go to the service to be saved. At most one row is selected, by index, so that
 * index moves with the rows. Without a service that fits the mode, nothing is loaded.
 */
#include "extlinklistmodel.h"

#include "models/extlink/extlinkurl.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "types/deviceinfo.h"
#include "types/toastcode.h"
#include "utils/desktopopener.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <utility>

namespace {

const char* const kWeiboHost = "service.weibo.com";
const char* const kQqHost = "connect.qq.com";
// Status code for an address in which no share id is found; addExtlink then sends no request.
constexpr int kNoShareIdCode = 2054;

// The picture address handed to both share pages in shareUrl. It is built on the same domain
// constant as the share links, so a change of domain reaches it too.
QString logoUrl()
{
    return QStringLiteral("https://s.") + QLatin1String(ExtlinkUrl::kShareDomain) + QStringLiteral("/logo.png");
}

} // namespace

ExtlinkListModel::ExtlinkListModel(QObject* parent)
    : BaseModel(parent)
{
}

ExtlinkListModel::~ExtlinkListModel() = default;

int ExtlinkListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a row has no children, so a valid parent has to answer 0.
    return parent.isValid() ? 0 : m_links.size();
}

QVariant ExtlinkListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()))
        return QVariant();
    const Extlink& link = m_links.at(index.row());
    switch (role) {
    case NameRole:
        return link.title;
    case UrlRole:
        return link.url;
    case OwnerRole:
        // A device's links all show one owner, that of the current device, and not the link's own
        // nickname. The name is empty while no device service is set.
        if (m_deviceMode)
            return deviceService() ? deviceService()->getCurDeviceInfo().deviceOwnerName : QString();
        return link.userNickname;
    case CreateTimeRole:
        return Utils::dateTimeFormat(link.createdDate, QStringLiteral("yyyy-MM-dd HH:mm"));
    case SelectedRole:
        // Selection is not stored in the link but compared by row, so whatever shifts rows must
        // shift m_selected as well.
        return index.row() == m_selected;
    case UserVisitTimeRole:
        return tr("Visit Time: %1").arg(link.userVisitTime);
    case ResVisitTimeRole:
        return link.resVisitTime;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ExtlinkListModel::roleNames() const
{
    QHash<int, QByteArray> names = BaseModel::roleNames();
    names.insert(NameRole, "$Name");
    names.insert(UrlRole, "$Url");
    names.insert(OwnerRole, "$Owner");
    names.insert(CreateTimeRole, "$CreateTime");
    names.insert(SelectedRole, "$Selected");
    names.insert(UserVisitTimeRole, "$UserVisitTime");
    names.insert(ResVisitTimeRole, "$ResVisitTime");
    return names;
}

bool ExtlinkListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void ExtlinkListModel::fetchMore(const QModelIndex& parent)
{
    // Views may call this repeatedly while scrolling; m_loading lets one page be out at a time,
    // and m_more stays false after a short or failed page until resetData.
    if (!parent.isValid() && !m_loading && m_more)
        loadData();
}

// ---- properties ------------------------------------------------------------------

ZandorilExtlink* ExtlinkListModel::linkService() const
{
    // This and deviceService() are never both non-null, as the mode picks one. Either is null
    // while m_zr is unset or holds the other kind of service, for instance between QML's setting
    // of the mode and of the service, so callers test the pointer before use.
    return m_deviceMode ? nullptr : qobject_cast<ZandorilExtlink*>(m_zr.data());
}

ZandorilDevice* ExtlinkListModel::deviceService() const
{
    return m_deviceMode ? qobject_cast<ZandorilDevice*>(m_zr.data()) : nullptr;
}

// Takes the service and connects the answers that belong to the current mode. It is also run again
// with the same service by setDeviceMode, which is why it begins by undoing the old connections:
// otherwise an answer could arrive twice, and a page would be appended twice.
void ExtlinkListModel::setZr(QObject* zr)
{
    for (const QMetaObject::Connection& c : qAsConst(m_wiring))
        disconnect(c);
    m_wiring.clear();
    m_zr = zr;
    // The mode decides which answers count: it is set before the service.
    if (ZandorilExtlink* links = linkService()) {
        m_wiring << connect(links, &ZandorilExtlink::rDeviceShareGetInfo, this, &ExtlinkListModel::rDeviceShareGetInfo)
                 << connect(links, &ZandorilExtlink::rDeviceShareGetToken, this,
                            &ExtlinkListModel::rDeviceShareGetToken)
                 << connect(links, &ZandorilExtlink::rGetExtlinkList, this, &ExtlinkListModel::rGetExtlinkList)
                 << connect(links, &ZandorilExtlink::rAddExtlink, this, &ExtlinkListModel::rAddExtlink);
    } else if (ZandorilDevice* device = deviceService()) {
        // The device reports a page with a result code, so it goes through rGetExtlinkList2, which
        // handles failure and then joins the common path.
        m_wiring << connect(device, &ZandorilDevice::rGetExtlinkList, this, &ExtlinkListModel::rGetExtlinkList2)
                 << connect(device, &ZandorilDevice::rDelExternalLink, this, &ExtlinkListModel::rDelExternalLink);
    }
    emit zrChanged();
}

void ExtlinkListModel::setDeviceMode(bool on)
{
    if (m_deviceMode == on)
        return;
    m_deviceMode = on;
    // Whichever of mode and service QML sets first, the answers follow the mode.
    if (m_zr)
        setZr(m_zr);
    emit deviceModeChanged();
}

void ExtlinkListModel::setIsSort(bool on)
{
    // A binding that re-evaluates to the same value must not reload the page.
    if (m_isSort == on)
        return;
    m_isSort = on;
    emit isSortChanged();
}

// Only stores the type for the next page request and signals it; the rows already shown are
// neither sorted nor reloaded here.
void ExtlinkListModel::setSortType(int type)
{
    if (m_sortType == type)
        return;
    m_sortType = type;
    emit sortTypeChanged();
}

// ---- pages -----------------------------------------------------------------------

void ExtlinkListModel::loadData()
{
    if (m_loading || (!deviceService() && !linkService()))
        return;
    m_loading = true;
    if (m_links.isEmpty())
        showLoading();
    // Links may have been put in or removed since the last page, so the offset is taken from the
    // rows again: with 20 rows loaded and one deleted, the next page starts at 19. An offset of 0
    // means no page with rows has come since the reset, and it stays 0 even if a link was added on
    // top meanwhile.
    if (m_offset > 0)
        m_offset = m_links.size();
    // Page requests carry their own token, apart from handle(), so resetData can disown a page on
    // its way without losing the answers to other requests.
    const ZR_HANDLE page = m_pages.value();
    if (ZandorilDevice* device = deviceService()) {
        // False means the request was not sent and no answer will follow, so the wait has to be
        // ended here.
        if (!device->getExtlinkList(page, m_offset, kPageSize, m_isSort, m_sortType, m_queryType))
            pageRefused();
    } else if (ZandorilExtlink* links = linkService()) {
        links->getExtlinkList(page, m_offset, kPageSize, m_isSort, m_sortType, m_queryType);
    }
}

// Ends a page request that was never sent. Rows already loaded stay and only the notice appears;
// the error state is for a list with nothing to show.
void ExtlinkListModel::pageRefused()
{
    cancelLading();
    const QString message = tr("Network Error");
    notifyStatus(ToastCode::NetworkError, message, ToastError);
    // As after a failed page: the view does not ask again by itself, a reload does.
    m_loading = false;
    m_more = false;
    m_reloading = false;
    if (m_links.isEmpty())
        setDefaultState(DS_Error, message);
}

void ExtlinkListModel::rGetExtlinkList(ZR_HANDLE handle, Extlinks page)
{
    if (!m_pages.owns(handle)) {
        qCDebug(lcUi) << "ExtlinkListModel::rGetExtlinkList" << handle << " ZR_MYSELF is not me";
        return;
    }
    cancelLading();
    // A page that is not full is the last one. A full page leaves m_more set, so a list that ends
    // exactly on a page boundary takes one further request, answered with an empty page.
    if (page.list.size() < kPageSize) {
        m_loading = false;
        m_more = false;
        // An empty page must leave before beginInsertRows: with 5 rows its range would run from 5
        // to 4, which Qt does not allow.
        if (page.list.isEmpty()) {
            m_reloading = false;
            dataCheck();
            return;
        }
    }
    m_loading = false;
    beginInsertRows(QModelIndex(), m_links.size(), m_links.size() + page.list.size() - 1);
    m_links.append(page.list);
    endInsertRows();
    m_offset = m_links.size();
    m_reloading = false;
    // The total is the number of rows loaded so far, not a count given by the service, so it grows
    // with each page.
    m_total = m_links.size();
    emit totalNumChanged();
    emit loadNumChanged();
    dataCheck();
}

// Handles a failed device page itself and passes a good one on as a plain page. The handle goes
// along because rGetExtlinkList checks it again.
void ExtlinkListModel::rGetExtlinkList2(ZR_HANDLE handle, GetExternalLinkListResp resp)
{
    if (!m_pages.owns(handle)) {
        qCDebug(lcUi) << "ExtlinkListModel::rGetExtlinkList2" << handle << " ZR_MYSELF is not me";
        return;
    }
    cancelLading();
    if (resp.Failed()) {
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastInfo);
        // The view does not ask again by itself, but a reload does.
        m_loading = false;
        m_more = false;
        m_reloading = false;
        if (m_links.isEmpty())
            setDefaultState(DS_Error, QString::fromStdString(resp.message));
        return;
    }
    Extlinks page;
    page.list = resp.list;
    rGetExtlinkList(handle, page);
}

void ExtlinkListModel::dataCheck()
{
    // The words are passed as a function rather than as text, so they can be translated anew when
    // the language changes.
    if (m_links.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Extlink Can Add"); });
    else
        setDefaultState(DS_Normal, QString());
}

void ExtlinkListModel::resetData()
{
    if (m_reloading)
        return;
    // Stays set until a page is answered or refused, so repeated resets before that do nothing.
    m_reloading = true;
    // A page still on its way was asked for the old list. With the token renewed, its late answer
    // fails the owns() check; otherwise its rows would be appended to the emptied list.
    if (m_loading) {
        m_pages.renew();
        cancelLading();
    }
    m_selected = -1;
    emit selectNumChanged();
    beginResetModel();
    // No request is sent from here: with m_more set again, the view finds canFetchMore true after
    // the reset and calls fetchMore.
    m_more = true;
    m_loading = false;
    m_offset = 0;
    m_links.clear();
    endResetModel();
    emit loadNumChanged();
}

// ---- selection --------------------------------------------------------------------

void ExtlinkListModel::selectRow(int row)
{
    const int old = m_selected;
    m_selected = row;
    // Repaints just the row that lost the selection and the one that gained it. Either may be -1,
    // for no selection, and is then skipped.
    for (int r : {old, row}) {
        if (validRow(r))
            emit dataChanged(index(r), index(r), {SelectedRole});
    }
    emit selectNumChanged();
}

// Selects, moves or clears the selection. With row 2 selected, a call for 2 clears it, a call for
// 2 with isFocus leaves it, 5 moves it if that row exists, and -1 clears it. A row outside the
// list changes nothing.
void ExtlinkListModel::singleSelect(int itemIndex, bool isFocus)
{
    if (itemIndex == -1 && m_selected == -1)
        return;
    if (itemIndex == m_selected) {
        if (!isFocus)
            selectRow(-1);
        return;
    }
    if (itemIndex != -1 && !validRow(itemIndex))
        return;
    selectRow(itemIndex);
}

QVariantMap ExtlinkListModel::get() const
{
    return validRow(m_selected) ? m_links.at(m_selected).toJsonValue() : QVariantMap();
}

// ---- adding a received link ----------------------------------------------------------

void ExtlinkListModel::addExtlink(QString url)
{
    // Null in device mode, so only received links are added this way. The row does not appear here
    // but after the info answer, and for a link with a code only after the code is accepted.
    ZandorilExtlink* links = linkService();
    if (!links)
        return;
    const QString shareId = Utils::extlinkShareId(url);
    if (shareId.isEmpty()) {
        notifyStatus(kNoShareIdCode, tr("input extlink"), ToastInfo);
        return;
    }
    if (links->existExtlink(url)) {
        notifyStatus(1, tr("existed extlink"), ToastSuccess);
        return;
    }
    // Makes an accepted code insert a new row rather than update a listed one.
    m_reopening = false;
    links->deviceShareGetInfo(handle(), shareId, url);
}

// Raises the code prompt for a listed link that needs a code and has none stored, and returns true
// only then. The link is copied to m_pending, because rows may move before the code is typed; the
// answer comes back through checkExtlink.
bool ExtlinkListModel::askCode(int index)
{
    if (m_deviceMode || !validRow(index))
        return false;
    const Extlink& link = m_links.at(index);
    if (!link.extractedCode || !link.code.isEmpty())
        return false;
    m_pending = link;
    m_reopening = true;
    m_codeFromLink = false;
    emit extractedCodeExtlink(link.toJsonValue());
    return true;
}

void ExtlinkListModel::rDeviceShareGetInfo(ZR_HANDLE handle, DeviceShareGetInfoResp resp, QString url)
{
    if (!isMine(handle, "rDeviceShareGetInfo"))
        return;
    if (resp.Failed()) {
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastInfo);
        return;
    }
    Extlink link;
    link.modify_date = resp.modify_date;
    link.create_date = resp.create_date;
    link.createdDate = resp.createdDate;
    link.reportCount = resp.reportCount;
    link.shareId = resp.shareId;
    link.deviceId = resp.deviceId;
    link.deviceName = resp.deviceName;
    link.title = resp.title;
    link.userId = resp.userId;
    link.userNickname = resp.userNickname;
    link.extractedCode = resp.extractedCode;
    link.fileId = 0;
    link.url = url;
    if (link.extractedCode) {
        m_pending = link;
        // Set again although addExtlink did so: askCode may have run between the request and this
        // answer, and m_pending now holds the new link.
        m_reopening = false;
        // A link that carries its code is opened with it; the user is asked
        // only when it has none, or when the one it carries is refused.
        const QString code = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        // The value is decoded in full, so "code=ab%2Bc" in the address gives "ab+c". A missing or
        // empty code leads to the prompt.
        m_codeFromLink = !code.isEmpty();
        if (m_codeFromLink)
            checkExtlink(url, code);
        else
            emit extractedCodeExtlink(link.toJsonValue());
        return;
    }
    insertFirst(link);
}

void ExtlinkListModel::checkExtlink(QString url, QString code)
{
    const QString shareId = Utils::extlinkShareId(url);
    ZandorilExtlink* links = linkService();
    // The address must belong to the link in m_pending, since an accepted code is stored there. A
    // refusal is sent through codeAnswered as well, so that a waiting prompt gets an answer
    // without a request.
    if (!links || shareId.isEmpty() || code.isEmpty() || !m_pending.self(shareId)) {
        notifyStatus(1, tr("shareId or Code is null"), ToastInfo);
        emit codeAnswered(shareId, false, tr("shareId or Code is null"));
        return;
    }
    links->deviceShareGetToken(handle(), shareId, code);
}

void ExtlinkListModel::rDeviceShareGetToken(ZR_HANDLE handle, DeviceShareGetTokenResp resp, QString code)
{
    if (!isMine(handle, "rDeviceShareGetToken"))
        return;
    // The reply holds the link's token: only its outcome is logged.
    qCDebug(lcUi) << "ExtlinkListModel::rDeviceShareGetToken - " << resp.code << resp.shareId;
    if (resp.Failed()) {
        const QString message = QString::fromStdString(resp.message);
        notifyStatus(resp.code, message, ToastInfo);
        // Cleared as it is read: the prompt is opened once, when the code carried by the address
        // is refused. Later refusals concern a typed code, and then codeAnswered alone is enough.
        if (std::exchange(m_codeFromLink, false))
            emit extractedCodeExtlink(m_pending.toJsonValue());
        // The prompt stays with the link, so the code can be typed again.
        emit codeAnswered(m_pending.shareId, false, message);
        return;
    }
    m_codeFromLink = false;
    // m_pending may have been replaced by another link while the request was out; its token and
    // code must not be mixed with this answer.
    if (resp.shareId.isEmpty() || !m_pending.self(resp.shareId))
        return;
    m_pending.deviceId = resp.deviceId;
    m_pending.deviceToken = resp.deviceToken;
    m_pending.userId = resp.userId;
    m_pending.dcsCookie = resp.dcsCookie;
    m_pending.code = code;
    // A link already listed gets no second row. Its row takes the code, which stops askCode from
    // asking again, while the full record goes to the service and out with codeChecked. No role
    // shows the code, so no dataChanged is needed.
    if (m_reopening) {
        m_reopening = false;
        for (Extlink& listed : m_links) {
            if (listed.self(m_pending.shareId))
                listed.code = code;
        }
        if (ZandorilExtlink* links = linkService())
            links->updateExtlink(this->handle(), m_pending.url, m_pending);
        emit codeAnswered(m_pending.shareId, true, QString());
        emit codeChecked(m_pending.toJsonValue());
        return;
    }
    emit codeAnswered(m_pending.shareId, true, QString());
    insertFirst(m_pending);
    notifyStatus(1, tr("add extlink url ok"), ToastSuccess);
}

void ExtlinkListModel::insertFirst(const Extlink& link)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_links.prepend(link);
    endInsertRows();
    // The selection follows its row.
    if (m_selected >= 0)
        ++m_selected;
    emit loadNumChanged();
    // Replaces the empty-list message when this is the first row.
    dataCheck();
    // Saving is asked for after the row is shown; rAddExtlink reports if it fails.
    if (ZandorilExtlink* links = linkService())
        links->addExtlink(handle(), link);
}

// Treats any answer of its own as a failed save: the code is passed on with the notice but does
// not choose the words, and the service's message goes to the log alone.
void ExtlinkListModel::rAddExtlink(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, "rAddExtlink"))
        return;
    qCWarning(lcUi) << "ExtlinkListModel::rAddExtlink -" << code << message;
    // The row stays: the link works until the client ends, only its record is lost.
    notifyStatus(code,
                 tr("This share link is open now, but it could not be saved and will be gone the next time "
                    "Quorvella starts. Add it again then."),
                 ToastError);
}

// ---- row actions ----------------------------------------------------------------------

void ExtlinkListModel::operateShare(int index)
{
    if (!validRow(index))
        return;
    // A copy, so shareExtlink still shares this link if rows move or a reload empties the list
    // while the share window is open.
    m_sharing = m_links.at(index);
    QImage image;
    Utils::qrEncode(m_links.at(index).url, image, 1);
    emit showShareAlert(m_links.at(index).toJsonValue(), image);
}

QUrl ExtlinkListModel::shareUrl(const Extlink& link, const QString& type)
{
    QUrl url;
    QList<QPair<QString, QString>> items;
    if (type == QLatin1String("weibo")) {
        url.setScheme(QStringLiteral("http"));
        url.setHost(QLatin1String(kWeiboHost));
        url.setPath(QStringLiteral("/share/share.php"));
        items = {{"url", link.shareTo()}, {"title", tr("quorvella extlink -")}, {"pic", logoUrl()},
                 {"searchPic", "false"}};
    } else if (type == QLatin1String("qq")) {
        url.setScheme(QStringLiteral("https"));
        url.setHost(QLatin1String(kQqHost));
        url.setPath(QStringLiteral("/widget/shareqq/index.html"));
        items = {{"url", link.copyTo()}, {"showcount", "0"}, {"title", link.title}, {"pics", logoUrl()},
                 {"style", "203"}, {"width", "19"}, {"height", "22"}};
    } else {
        // An unknown type gives an empty address, on which shareExtlink stops without opening
        // anything.
        return QUrl();
    }
    // Every value is encoded whole ("&", "=", "%", "+" and line breaks too), so
    // the code stays part of the shared address.
    QStringList query;
    // For example, the title "A&B=1" becomes "title=A%26B%3D1". The encoded value is pure ASCII,
    // so reading it as Latin-1 loses nothing.
    for (const auto& item : qAsConst(items))
        query << item.first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    // The query is already encoded, as StrictMode expects: each "%" in it starts a two-digit hex
    // escape.
    url.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

void ExtlinkListModel::shareExtlink(QString type)
{
    // The link kept by operateShare comes first, the selected row second; with neither there is
    // nothing to share.
    if (!m_sharing && !validRow(m_selected))
        return;
    const Extlink link = m_sharing ? *m_sharing : m_links.at(m_selected);
    if (type == QLatin1String("url")) {
        Utils::setClipboard(link.url);
        notifyStatus(1, tr("copyed url"), ToastSuccess);
    } else if (type == QLatin1String("code")) {
        Utils::setClipboard(link.code);
        notifyStatus(1, tr("copyed code"), ToastSuccess);
    } else if (type == QLatin1String("all")) {
        Utils::setClipboard(link.shareTo());
        notifyStatus(1, tr("copyed all"), ToastSuccess);
    } else {
        const QUrl url = shareUrl(link, type);
        if (!url.isValid() || url.isEmpty())
            return;
        // Returns the words of a failure, or an empty string when there is none to report.
        const QString failed = DesktopOpener::openAddress(url);
        if (!failed.isEmpty())
            notifyStatus(ToastCode::Failure, failed, ToastError);
    }
}

void ExtlinkListModel::operateCopy(int index)
{
    if (!validRow(index))
        return;
    const QString text = m_links.at(index).copyTo();
    Utils::setClipboard(text);
    notifyStatus(1, tr("copy:%1").arg(text), ToastSuccess);
}

void ExtlinkListModel::operateRemove(int index)
{
    // A question's answer deletes the link it was opened for: a link put in on
    // top meanwhile moves the rows, never what is deleted.
    QList<Extlink> doomed;
    // While a selection is held, index is ignored and the held records are used.
    if (isHeld())
        doomed = chosen().records<Extlink>();
    else if (validRow(index))
        doomed << m_links.at(index);
    // The list holds copies, since removeLink changes m_links during the loop. It stops at the
    // first link whose request could not be sent; those before it are already gone from the rows.
    for (const Extlink& link : qAsConst(doomed)) {
        if (!removeLink(link))
            return;
    }
}

// Asks the service to delete the link and takes its row out at once, without waiting for an
// answer. Returns false only when the device request was not sent, and the row then stays.
bool ExtlinkListModel::removeLink(const Extlink& link)
{
    if (ZandorilDevice* device = deviceService()) {
        // Offline nothing is sent: the link stays, as it does on the device.
        if (!device->delExternalLink(handle(), QList<qint64>{link.fileId})) {
            notifyStatus(ToastCode::NetworkError, tr("Network Error"), ToastError);
            return false;
        }
    } else if (ZandorilExtlink* links = linkService()) {
        links->removeExtlink(handle(), link);
    }
    // Looked up by id, because the row the link had when it was chosen may by now belong to
    // another.
    const int row = rowOfHeld(idOf(link));
    if (row < 0) // a reload took it out already
        return true;
    beginRemoveRows(QModelIndex(), row, row);
    m_links.removeAt(row);
    endRemoveRows();
    // The selection stays with its link; the removed one is no longer selected.
    if (m_selected == row)
        m_selected = -1;
    else if (m_selected > row)
        --m_selected;
    // Emitted after the index is corrected, so listeners read the final value: with row 4
    // selected, removing row 1 leaves 3, and removing row 4 leaves -1.
    emit selectNumChanged();
    emit loadNumChanged();
    dataCheck();
    return true;
}

// The key by which a link is found again after rows move. Received links are all created with
// fileId 0, so only their address can tell them apart.
QVariant ExtlinkListModel::idOf(const Extlink& link) const
{
    return m_deviceMode ? QVariant(qlonglong(link.fileId)) : QVariant(link.url);
}

// Holds at most one entry: row, id and a full copy of the link. The copy is what lets
// operateRemove delete a link that a reload has since taken out of the rows.
HeldSelection ExtlinkListModel::selectionNow() const
{
    HeldSelection now;
    if (validRow(m_selected))
        now.add(m_selected, idOf(m_links.at(m_selected)), QVariant::fromValue(m_links.at(m_selected)));
    return now;
}

// A record of another type, or an empty one, gives an empty map.
QVariantMap ExtlinkListModel::heldRecordMap(const QVariant& record) const
{
    return record.userType() == qMetaTypeId<Extlink>() ? record.value<Extlink>().toJsonValue() : QVariantMap();
}

// Only reports the outcome; removeLink has already taken the row out.
void ExtlinkListModel::rDelExternalLink(ZR_HANDLE handle, DelExternalLinkResp resp)
{
    if (!isMine(handle, "rDelExternalLink"))
        return;
    if (resp.Success())
        notifyStatus(1, tr("Delete Extlink Successful."), ToastSuccess);
    else
        notifyStatus(resp.code, QString::fromStdString(resp.message), ToastInfo);
}
