/*
 * Holds what the file lists share: paging counters, the selection as a map from row to file id,
 * and the wiring between the list, "select all" and batched actions. Pages pass through
 * newEntries() and takeTotal(), which also note whether the listing moved under the paging.
 * announceSelection() tells the views of a changed selection. An action's outcome may be read by a
 * second list of the same kind, made by newReading() and given up by endReading().
 */
#include "baselistmodel.h"

#include "manager/networkshare.h"
#include "storages/zandorildevice.h"
#include "storages/thumb/thumbi.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QSet>

namespace {

// The selection, keyed by row, is rows 0..first-1 exactly, and holds some.
bool selectsRowsBelow(const QMap<int, qint64>& selected, int first)
{
    // Keys are distinct, so 60 of them from 0 to 59 leave no gap; with row 5 unticked the size is
    // 59 and the test fails. The size is compared first because firstKey() and lastKey() need a
    // map that is not empty.
    return first > 0 && selected.size() == first && selected.firstKey() == 0 && selected.lastKey() == first - 1;
}

} // namespace

BaseListModel::BaseListModel(QObject* parent)
    : BaseModel(parent)
{
    BatchedAction::Hooks hooks;
    hooks.say = [this](const QString& words, bool failed, int code) {
        if (code == 0)
            code = failed ? ToastCode::Failure : ToastCode::Success;
        notifyStatus(code, words, failed ? ToastError : ToastSuccess);
    };
    hooks.choose = [this](const BatchedAction::Items& items) { chooseAgain(items); };
    hooks.cover = [this](const QString& words) { m_cover->say(words); };
    // The choice belonged to the listing before the action: "all" ends.
    hooks.settle = [this](const BatchedAction::Items& left, ListReading* whole) {
        cancelAll();
        actionSettled(left, dynamic_cast<BaseListModel*>(whole));
    };
    m_batched = new BatchedAction(this, *this, std::move(hooks));
    // A page appended below rows every one selected while "all" holds adds
    // its own rows to the selection: a gathering costs its items, not its
    // items times its pages, and the rows in view are not marked again.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (!allChosen() || !selectsRowsBelow(m_selectedItems, first) || last >= rowCount())
            return;
        // The new rows follow every held key, so the end is the right hint and each insertion
        // stays cheap.
        for (int row = first; row <= last; ++row)
            m_selectedItems.insert(m_selectedItems.cend(), row, idOfRow(row).toLongLong());
        emit dataChanged(index(first), index(last), {SelectedRole});
        announceSelection();
    });
    m_cover = new ActionCover(this, *m_batched, [this] { showLoading(); }, [this] { cancelLading(); });
    connect(m_cover, &ActionCover::progressChanged, this, &BaseListModel::actionProgressChanged);
    connect(m_cover, &ActionCover::wordsChanged, this, &BaseListModel::actionWordsChanged);
    // Every page answer ends its overlay: the reading goes on once it is in.
    connect(this, &BaseModel::sg_cancelLading, m_batched, &BatchedAction::pageAnswered, Qt::QueuedConnection);
    m_pageAgain = new PageAgain(this, [this] {
        if (!canFetchMore(QModelIndex()))
            return false;
        fetchMore(QModelIndex());
        // fetchMore() may return without sending anything, so the flag, not the call, tells
        // whether a page went out.
        return m_isLoading;
    });
    connect(m_batched, &BatchedAction::ended, m_pageAgain, &PageAgain::actionEnded, Qt::QueuedConnection);
    connect(&m_gathering, &AllGathering::fetchingChanged, this, &BaseModel::fetchingAllChanged);
    // The head box follows the end of a gathering, whole or not.
    connect(this, &BaseModel::fetchingAllChanged, this, &BaseListModel::isAllChanged);
}

void BaseListModel::chooseAgain(const QList<qint64>& ids)
{
    HeldSelection held;
    for (qint64 id : ids)
        held.add(-1, qlonglong(id));
    selectAgain(held);
}

void BaseListModel::chooseAgain(const BatchedAction::Items& items)
{
    chooseAgain(idsOfKeys(items).values());
}

QSet<ItemIdentity> BaseListModel::readingItems() const
{
    QSet<ItemIdentity> items;
    const int n = rowCount();
    items.reserve(n);
    for (int row = 0; row < n; ++row)
        items.insert(ItemIdentity::ofId(idOfRow(row).toLongLong()));
    return items;
}

ListReading* BaseListModel::newReading(QObject* parent, std::function<void()> pageIn)
{
    auto* reading = qobject_cast<BaseListModel*>(metaObject()->newInstance(Q_ARG(QObject*, parent)));
    // A kind without a constructor of its own would list another listing.
    if (!reading || reading->metaObject() != metaObject()) {
        delete reading;
        return nullptr;
    }
    reading->m_readingOnly = true;
    reading->settleLike(*this);
    // Binding comes after settleLike(): setZr() runs bind(), which in a derived list may connect
    // to what was copied, such as the disk list.
    reading->setZr(m_zr.data());
    connect(reading, &BaseModel::sg_cancelLading, parent, std::move(pageIn), Qt::QueuedConnection);
    return reading;
}

void BaseListModel::endReading()
{
    if (!m_readingOnly)
        return;
    // deleteLater() leaves the list alive until the event loop runs, and a page may still come in;
    // the connection newReading() made to the parent is cut so that it is no longer told.
    disconnect(this, nullptr, parent(), nullptr);
    deleteLater();
}

void BaseListModel::settleLike(const BaseListModel& shown)
{
    m_keyword = shown.m_keyword;
    m_modelType = shown.m_modelType;
    m_docType = shown.m_docType;
    m_pageSize = shown.m_pageSize;
}

bool BaseListModel::pageFailedUnderAction()
{
    if (!m_batched->underWay())
        return m_pageAgain->failedAgain();
    m_pageAgain->failedUnderAction();
    return true;
}

bool BaseListModel::startDelete(const BatchedAction::Items& chosen, const DeleteCall& call,
                                const std::function<void(ZandorilDevice& zr)>& sent)
{
    // The service is looked up at each sending, since m_zr turns null when the service is
    // destroyed. sent runs only after call reports that a request went out.
    const auto send = [this, call, sent](const BatchedAction::Items& keys) {
        ZandorilDevice* zr = qobject_cast<ZandorilDevice*>(m_zr.data());
        if (!zr || !call(*zr, keys))
            return false;
        sent(*zr);
        return true;
    };
    return batched().start(BatchedAction::Deleted, chosen, send);
}

BaseListModel::~BaseListModel()
{
    qCDebug(lcUi) << "BaseListModel::~BaseListModel - call." << this;
}

void BaseListModel::clear()
{
    // No signal goes out here, not even for the emptied selection, so a caller has to announce
    // what the views should see. m_listingMoved is left alone: the next page that replaces the
    // rows starts it anew.
    m_firstMore = true;
    m_hasMore = true;
    m_isLoading = false;
    m_pageSize = kPageSize;
    m_pageNo = 1;
    m_loadNum = 0;
    m_fileNum = 0;
    m_selectedItems.clear();
}

HeldSelection BaseListModel::selectionNow() const
{
    FileSelection now;
    now.items = selectedItems();
    return now.held();
}

HeldSelection BaseListModel::heldFiles(const QList<ZrFileInfo>& rows) const
{
    HeldSelection now;
    // The map runs in ascending row order. Each record is a copy, so it outlives a change of the
    // rows; a key past their end is left out.
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (it.key() >= 0 && it.key() < rows.size())
            now.add(it.key(), qlonglong(it.value()), QVariant::fromValue(rows.at(it.key())));
    }
    return now;
}

void BaseListModel::selectHeldRow(int row)
{
    singleSelect(row, true);
    // A row already among several selected stays so, and is current too.
    setCurrentSelected(row);
}

void BaseListModel::selectRows(const QList<int>& rows)
{
    m_selectedItems.clear();
    for (int row : rows)
        m_selectedItems.insert(row, idOfRow(row).toLongLong());
    const int n = rowCount();
    if (n > 0)
        emit dataChanged(index(0), index(n - 1), {SelectedRole});
    announceSelection();
}

QVariantMap BaseListModel::heldRecordMap(const QVariant& record) const
{
    if (record.userType() == qMetaTypeId<ZrFileInfo>())
        return record.value<ZrFileInfo>().toJSValue();
    return BaseModel::heldRecordMap(record);
}

void BaseListModel::setZr(QObject* zr)
{
    m_zr = zr;
    if (auto* device = qobject_cast<ZandorilDevice*>(zr))
        connect(device, &ZandorilDevice::rBatchTaken, this, &BaseListModel::batchTaken, Qt::UniqueConnection);
    bind(true);
}

void BaseListModel::batchTaken(ZR_HANDLE handle, int done, int asked)
{
    Q_UNUSED(asked)
    if (carries(handle))
        m_batched->batchTaken(done);
}

void BaseListModel::setThumb(QObject* thumb)
{
    m_thumb = thumb;
    bind(false);
}

void BaseListModel::setFileNum(qint64 num)
{
    m_fileNum = qint32(num); // kept: the count is a 32-bit field of the list
    emit fileNumChanged();
    dataCheck();
}

void BaseListModel::setKeyword(QString keyword)
{
    if (keyword == m_keyword)
        return;
    m_keyword = keyword;
    emit keywordChanged();
}

void BaseListModel::setCurrentSelected(qint64 row)
{
    const qint32 value = qint32(row);
    if (value == m_currentSelected)
        return;
    m_currentSelected = value;
    emit currentSelectedChanged();
}

QUrl BaseListModel::getThumb(const ZrFileInfo& file) const
{
    Common::MediaType type = Common::MT_Unknown;
    // The share flag is asked before isFile, so a share entry gets its own type whatever else it
    // says.
    if (file.isSamba) {
        type = Common::MT_SMB;
    } else if (!file.isFile) {
        type = Common::MT_Folder;
    } else {
        const QStringList parts = file.name.split(QLatin1Char('.'));
        if (parts.size() >= 2 && !parts.last().isEmpty())
            type = Utils::getMediaType(parts.last());
    }
    // Null when no thumbnail service is set or it lacks this interface; pictures and videos then
    // get the default icon of their type.
    ThumbI* thumbs = dynamic_cast<ThumbI*>(m_thumb.data());
    if (file.isFile && thumbs && (type == Common::MT_Image || type == Common::MT_Video))
        return thumbs->get(NetworkShare(0), type, file.id, file.ower, file.fileMd5,
                           file.fileCatetory);
    return Utils::getThumbUrlDefault(type);
}

void BaseListModel::announceSelection()
{
    // checkAll() comes first: it may end "all", and the signals below make views read the
    // selection's state again.
    checkAll();
    keepOpenShown();
    emit selectNumChanged();
    emit selectIsFileChanged();
    emit selectIsLovesChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

QList<ZrFileInfo> BaseListModel::newEntries(const QList<ZrFileInfo>& held, const QList<ZrFileInfo>& page, bool replace,
                                           const QSet<qint64>* heldIds)
{
    pageTaken();
    // With a page of 60 entries of which 2 are held, fresh has 58 and the listing is marked moved.
    // On replace the held rows are about to go, so the page is not compared with them.
    const QList<ZrFileInfo> fresh
        = replace ? unheldFiles(QList<ZrFileInfo>(), page) : unheldFiles(held, page, heldIds);
    entriesLeftOut(page.size() - fresh.size(), replace);
    return fresh;
}

void BaseListModel::entriesLeftOut(int left, bool replace)
{
    // The mark is cleared before it can be set, so a replacing page that itself repeats an entry
    // still counts as moved.
    if (replace)
        m_listingMoved = false;
    if (left > 0) {
        qCWarning(lcUi) << metaObject()->className() << "page -" << left << "entries already held; left out.";
        m_listingMoved = true;
    }
}

void BaseListModel::takeTotal(qint64 total, bool first)
{
    // Compared before setFileNum() overwrites the old total: 200 on the first page and 199 on the
    // next marks the listing moved. A first page has no earlier total of its listing to compare
    // with.
    if (!first && total != m_fileNum)
        m_listingMoved = true;
    setFileNum(total);
}

bool BaseListModel::listingDiffers() const
{
    // Tells something only once no page is left: with 60 of 130 rows loaded it is true as well. A
    // total of -1 means the source gives none, and the mark alone decides.
    const qint64 total = sourceTotal();
    return m_listingMoved || (total >= 0 && total != rowCount());
}
