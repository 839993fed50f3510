#include "baselistmodel.h"

#include "manager/networkshare.h"
#include "models/file/rowtally.h"
#include "storages/zandorildevice.h"
#include "storages/thumb/thumbi.h"
#include "types/replycode.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"
#include "utils/utils.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

// What tells two entries of a listing apart: a device file's id; an entry of
// attached storage or a Samba share (ids of their own, or none) by its path.
QString keyOf(const ZrFileInfo& f)
{
    if (f.id != 0 && !f.isUsb && !f.isSamba)
        return QStringLiteral("i") + QString::number(f.id);
    return f.filePath.isEmpty() ? QString() : QStringLiteral("p") + f.filePath;
}

// The selection, keyed by row, is rows 0..first-1 exactly, and holds some.
bool selectsRowsBelow(const QMap<int, qint64>& selected, int first)
{
    return first > 0 && selected.size() == first && selected.firstKey() == 0 && selected.lastKey() == first - 1;
}

// keyOf is the id's.
bool keyedById(const ZrFileInfo& f)
{
    return RowTally::keyedById(f);
}

// newEntries for a page of device files alone: the rows held are read by
// number against the page's few ids, with no key made for each of them, so
// that a page costs little more than its own entries however many are held;
// where their ids are kept already, not read at all.
QList<ZrFileInfo> unheldById(const QList<ZrFileInfo>& held, const QList<ZrFileInfo>& page,
                             const QSet<qint64>* heldIds)
{
    QSet<qint64> taken;
    if (heldIds) {
        for (const ZrFileInfo& f : page) {
            if (heldIds->contains(f.id))
                taken.insert(f.id);
        }
    } else {
        QSet<qint64> ids;
        ids.reserve(page.size());
        for (const ZrFileInfo& f : page)
            ids.insert(f.id);
        for (const ZrFileInfo& f : held) {
            if (keyedById(f) && ids.contains(f.id))
                taken.insert(f.id);
        }
    }
    QList<ZrFileInfo> fresh;
    fresh.reserve(page.size());
    for (const ZrFileInfo& f : page) {
        if (taken.contains(f.id))
            continue;
        taken.insert(f.id);
        fresh.append(f);
    }
    return fresh;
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
    m_batched = new BatchedAction(this, *this, std::move(hooks));
    // A page appended below rows every one selected while "all" holds adds
    // its own rows to the selection: a gathering costs its items, not its
    // items times its pages, and the rows in view are not marked again.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (!allChosen() || !selectsRowsBelow(m_selectedItems, first) || last >= rowCount())
            return;
        for (int row = first; row <= last; ++row)
            m_selectedItems.insert(m_selectedItems.cend(), row, idOfRow(row).toLongLong());
        emit dataChanged(index(first), index(last), {SelectedRole});
        announceSelection();
    });
    connect(m_batched, &BatchedAction::progressed, this, [this](int done, int chosen) {
        if (done == m_actionDone && chosen == m_actionTotal)
            return;
        m_actionDone = done;
        m_actionTotal = chosen;
        emit actionProgressChanged();
    });
    // Every page answer ends its overlay: the reading goes on once it is in.
    connect(this, &BaseModel::sg_cancelLading, m_batched, &BatchedAction::pageAnswered, Qt::QueuedConnection);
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

bool BaseListModel::startDelete(const BatchedAction::Items& chosen, const DeleteCall& call,
                                const std::function<void(ZandorilDevice& zr)>& sent)
{
    const auto send = [this, call, sent](const BatchedAction::Items& keys) {
        ZandorilDevice* zr = qobject_cast<ZandorilDevice*>(m_zr.data());
        if (!zr || !call(*zr, keys))
            return false;
        sent(*zr);
        return true;
    };
    return batched().start(BatchedAction::Deleted, chosen, send);
}

BatchedAction::Answer BaseListModel::answerOf(const APIBase& resp, const QMap<int, qint64>& sent,
                                              const QMap<int, qint64>& done, int code, const QString& failure)
{
    BatchedAction::Answer answer;
    answer.plainCode = code;
    answer.plainFailure = failure;
    answer.refused = resp.Failed();
    answer.code = resp.code;
    answer.lost = resp.code == ReplyCode::NetworkError;
    answer.reason = ToastText::of(resp.code, QString::fromStdString(resp.message), ToastError);
    answer.sent = keysOfIds(sent);
    answer.confirmed = keysOfIds(resp.Failed() ? done : sent);
    return answer;
}

ItemIdentity BaseListModel::identityOf(const ZrFileInfo& f)
{
    if (f.isUsb || f.isSamba)
        return ItemIdentity::ofEntry(f.filePath, f.fileLen, f.lastModified);
    return ItemIdentity::ofId(f.id);
}

QSet<ItemIdentity> BaseListModel::identitiesOf(const QList<ZrFileInfo>& files)
{
    QSet<ItemIdentity> items;
    items.reserve(files.size());
    for (const ZrFileInfo& f : files)
        items.insert(identityOf(f));
    return items;
}

BatchedAction::Items BaseListModel::keysOfIds(const QMap<int, qint64>& ids)
{
    BatchedAction::Items items;
    for (qint64 id : ids)
        items << ItemIdentity::ofId(id);
    return items;
}

BatchedAction::Items BaseListModel::keysOfFiles(const QList<ZrFileInfo>& files)
{
    BatchedAction::Items items;
    for (const ZrFileInfo& f : files)
        items << identityOf(f);
    return items;
}

QMap<int, qint64> BaseListModel::idsOfKeys(const BatchedAction::Items& items)
{
    QMap<int, qint64> ids;
    for (const ItemIdentity& item : items) {
        if (!item.byPath())
            ids.insert(ids.size(), item.id);
    }
    return ids;
}

namespace {

BatchedAction::Destination destinationOf(DestinationNames* reader, QHash<ItemIdentity, QString> names)
{
    BatchedAction::Destination to;
    to.names = std::move(names);
    QPointer<DestinationNames> held(reader);
    to.read = [held](DestinationNames::Done done) { return held && held->read(std::move(done)); };
    return to;
}

} // namespace

BatchedAction::Destination BaseListModel::folderDestination(ZandorilDevice* zr, const QString& diskNo,
                                                            qint64 folderId, const QList<ZrFileInfo>& files)
{
    delete m_destination;
    m_destination = DestinationNames::ofFolder(zr, diskNo, folderId, this);
    return destinationOf(m_destination, namesOf(files));
}

BatchedAction::Destination BaseListModel::pathDestination(ZandorilDevice* zr, Common::ExternalType type,
                                                          const QString& path, const QList<ZrFileInfo>& files)
{
    delete m_destination;
    m_destination = DestinationNames::ofPath(zr, type, path, this);
    return destinationOf(m_destination, namesOf(files));
}

BatchedAction::Destination BaseListModel::sambaRootDestination(ZandorilDevice* zr, const QString& serial,
                                                               const QList<ZrFileInfo>& files)
{
    delete m_destination;
    m_destination = DestinationNames::ofSambaShare(zr, serial, this);
    return destinationOf(m_destination, namesOf(files));
}

BatchedAction::Destination BaseListModel::copyDestination(ZandorilDevice* zr, const ZrFolderInfo& folder,
                                                          const QList<ZrFileInfo>& files)
{
    if (folder.diskType == ZrFolderInfo::DiskKind)
        return folderDestination(zr, folder.serialNo, folder.fid, files);
    if (folder.diskType == ZrFolderInfo::UsbKind)
        return pathDestination(zr, Common::ET_UDisk, folder.filePath, files);
    if (folder.diskType == ZrFolderInfo::GroupKind) {
        delete m_destination;
        m_destination = DestinationNames::ofGroupFolder(zr, folder.groupId, folder.fid, this);
        return destinationOf(m_destination, namesOf(files));
    }
    return BatchedAction::Destination();
}

QHash<ItemIdentity, QString> BaseListModel::namesOf(const QList<ZrFileInfo>& files)
{
    QHash<ItemIdentity, QString> names;
    for (const ZrFileInfo& f : files)
        names.insert(identityOf(f), f.name);
    return names;
}

QStringList BaseListModel::pathsOfKeys(const BatchedAction::Items& items)
{
    QStringList paths;
    for (const ItemIdentity& item : items) {
        if (item.byPath())
            paths << item.path;
    }
    return paths;
}

BaseListModel::~BaseListModel()
{
    qCDebug(lcUi) << "BaseListModel::~BaseListModel - call." << this;
}

void BaseListModel::setIsEditor(bool editor)
{
    m_isEditor = editor;
    emit isEditorChanged();
}

void BaseListModel::clear()
{
    m_firstMore = true;
    m_hasMore = true;
    m_isLoading = false;
    m_pageSize = kPageSize;
    m_pageNo = 1;
    m_loadNum = 0;
    m_fileNum = 0;
    m_selectedItems.clear();
}

void BaseListModel::singleSelect(int row, bool isFocus)
{
    Q_UNUSED(row)
    Q_UNUSED(isFocus)
}

QVariantMap BaseListModel::get(int row)
{
    Q_UNUSED(row)
    return QVariantMap();
}

void BaseListModel::fileRename(int row, QString newName)
{
    Q_UNUSED(row)
    Q_UNUSED(newName)
}

void BaseListModel::fileMove(qint64 folderId, QString diskSerial)
{
    Q_UNUSED(folderId)
    Q_UNUSED(diskSerial)
}

void BaseListModel::fileCopyTo2(qint64 kind, QString target)
{
    Q_UNUSED(kind)
    Q_UNUSED(target)
}

void BaseListModel::fileCreateExtlink(QString title, QString extractedCode)
{
    Q_UNUSED(title)
    Q_UNUSED(extractedCode)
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

int BaseListModel::previews(QList<ZrFileInfo>& out, Common::MediaType type)
{
    Q_UNUSED(out)
    Q_UNUSED(type)
    return 0;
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

void BaseListModel::setCurrentSelected(qint64 row)
{
    const qint32 value = qint32(row);
    if (value == m_currentSelected)
        return;
    m_currentSelected = value;
    emit currentSelectedChanged();
}

void BaseListModel::setKeyword(QString keyword)
{
    if (keyword == m_keyword)
        return;
    m_keyword = keyword;
    emit keywordChanged();
}

void BaseListModel::setModelType(Common::FileType type)
{
    m_modelType = type;
    emit modelTypeChanged();
}

void BaseListModel::setDocType(Common::DocType type)
{
    m_docType = type;
    emit docTypeChanged();
}

void BaseListModel::setMenuType(int type)
{
    m_menuType = type;
    emit menuTypeChanged();
}

QUrl BaseListModel::getThumb(const ZrFileInfo& file) const
{
    Common::MediaType type = Common::MT_Unknown;
    if (file.isSamba) {
        type = Common::MT_SMB;
    } else if (!file.isFile) {
        type = Common::MT_Folder;
    } else {
        const QStringList parts = file.name.split(QLatin1Char('.'));
        if (parts.size() >= 2 && !parts.last().isEmpty())
            type = Utils::getMediaType(parts.last());
    }
    ThumbI* thumbs = dynamic_cast<ThumbI*>(m_thumb.data());
    if (file.isFile && thumbs && (type == Common::MT_Image || type == Common::MT_Video))
        return thumbs->get(NetworkShare(0), type, file.id, file.ower, file.fileMd5,
                           file.fileCatetory);
    return Utils::getThumbUrlDefault(type);
}

void BaseListModel::announceSelection()
{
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
    if (replace || !std::all_of(page.cbegin(), page.cend(), keyedById))
        return newEntriesBy(held, page, replace, keyOf);
    pageTaken();
    const QList<ZrFileInfo> fresh = unheldById(held, page, heldIds);
    entriesLeftOut(page.size() - fresh.size(), replace);
    return fresh;
}

void BaseListModel::entriesLeftOut(int left, bool replace)
{
    if (replace)
        m_listingMoved = false;
    if (left > 0) {
        qCWarning(lcUi) << metaObject()->className() << "page -" << left << "entries already held; left out.";
        m_listingMoved = true;
    }
}

void BaseListModel::takeTotal(qint64 total, bool first)
{
    if (!first && total != m_fileNum)
        m_listingMoved = true;
    setFileNum(total);
}

bool BaseListModel::listingDiffers() const
{
    const qint64 total = sourceTotal();
    return m_listingMoved || (total >= 0 && total != rowCount());
}
