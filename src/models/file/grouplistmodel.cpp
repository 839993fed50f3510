/*
 * Presents a paged media listing as a list of sections, where a row is a MediaListModel holding
 * the files that share one section name. Pages are requested by offset in fetchMore, arrive in
 * rMediaFilelist, and are sorted into sections by addToSections. File operations act on the
 * selection combined across sections: a request goes to the device with file ids, and the matching
 * result handler finds those ids again, passes them to the sections where rows are affected, then
 * announces the new state. Row numbers in requests and answers are positions in the combined
 * selection, so section rows must be looked up by id. m_loadNum is the offset of the next page and
 * m_groupSelecting is raised while the group itself changes its sections.
 */
#include "grouplistmodel.h"

#include "models/file/medialistmodel.h"
#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "types/zrfolderinfo.h"
#include "utils/logcategories.h"

namespace {

constexpr int kRowCountRole = 259; // the header's file count, not a named role
constexpr int kQueued = 1;
constexpr int kDownloadFailed = 303;
// Low 24 bits of a selection key, the row inside a section (at most 16777215). It must cover
// exactly the bits that kRowBits shifts away, or section and row would mix when a key is taken
// apart.
constexpr qint64 kRowMask = 0xFFFFFF;

} // namespace

GroupListModel::GroupListModel(QObject* parent)
    : FileListModel(parent)
{
    qCDebug(lcUi) << "GroupListModel::GroupListModel - " << this;
}

GroupListModel::~GroupListModel()
{
    qCDebug(lcUi) << "GroupListModel::~GroupListModel - " << this << ", " << m_sections.size();
    // The sections are created without a parent, so nothing else frees those still listed here.
    // Sections dropped earlier by refreshData have left m_sections and are not deleted twice.
    qDeleteAll(m_sections);
}

// Bounds-checked lookup: a negative or too large index gives null, which callers use as their test
// for a bad row. The model keeps ownership of the section.
MediaListModel* GroupListModel::section(int index) const
{
    return index >= 0 && index < m_sections.size() ? m_sections.at(index) : nullptr;
}

// Rows are sections, not files; loadFileNum sums the files. A valid parent gives 0 because a flat
// list has no children.
int GroupListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_sections.size(); }

QVariant GroupListModel::data(const QModelIndex& index, int role) const
{
    MediaListModel* s = index.isValid() ? section(index.row()) : nullptr;
    if (!s)
        return QVariant();
    switch (role) {
    case FileItemModelRole:
        return QVariant::fromValue<QObject*>(s);
    case FileMediaTypeRole:
        return s->get(-1).value(QStringLiteral("type"), 0).toInt();
    // Packs name, row, file count and an all-selected flag into one string: a section named "May"
    // at row 2 with 5 files, all selected, gives "May_2_5_1". Since the flag is part of the text,
    // a selection change has to announce SectionNameRole for the header to follow.
    case SectionNameRole:
        return QStringLiteral("%1_%2_%3_%4").arg(s->sectionName()).arg(index.row()).arg(s->rowCount()).arg(
            s->isAll() ? 1 : 0);
    case kRowCountRole:
        return s->rowCount();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> GroupListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FileItemModelRole, "$FileItemModel");
    names.insert(FileMediaTypeRole, "$FileType");
    names.insert(SectionNameRole, "$SectionName");
    return names;
}

bool GroupListModel::canFetchMore(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_hasMore;
}

void GroupListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (m_isLoading || !m_hasMore)
        return;
    // Raised before the request so that a second call made meanwhile returns at the check above. A
    // refused request lowers it at once; otherwise it stays up until rMediaFilelist gets the
    // answer.
    m_isLoading = true;
    ZandorilDevice* zr = device();
    if (!zr || !zr->getMediaFilelist(handle(), m_modelType, m_loadNum, m_pageSize, 1, false)) {
        m_isLoading = false;
        return refused();
    }
    showLoading();
}

// Gives the files to the section of that name, or appends a new section when there is none. The
// sections are searched in order, so names stay unique as long as sections are added through here.
void GroupListModel::addToSection(const QString& key, const QList<ZrFileInfo>& files)
{
    for (int row = 0; row < m_sections.size(); ++row) {
        if (m_sections.at(row)->sectionName() != key)
            continue;
        m_sections.at(row)->rMediaFilelist(handle(), files);
        // The section reports its own new rows; this tells the group's view that the header text
        // and file count changed too.
        emit dataChanged(index(row), index(row), {kRowCountRole, FileItemModelRole, SectionNameRole});
        return;
    }
    const int n = m_sections.size();
    beginInsertRows(QModelIndex(), n, n);
    // The section gets its settings and its files before it joins m_sections, and joins between
    // beginInsertRows and endInsertRows, so a view that reacts to the insert finds a filled
    // section. Its group index n equals its row because sections are only appended.
    auto* s = new MediaListModel();
    s->setZr(this);
    s->setThumb(m_thumb);
    s->setModelType(m_modelType);
    s->setSectionName(key);
    s->setGroupIndex(n);
    s->rMediaFilelist(handle(), files);
    m_sections.append(s);
    endInsertRows();
}

void GroupListModel::rMediaFilelist(ZR_HANDLE handle, GetMediaFileGroupResp resp)
{
    // The device's signal reaches each connected model, so an answer is first matched by handle. A
    // foreign answer must leave the loading display and m_isLoading alone.
    if (!isMine(handle, "GroupListModel::rMediaFilelist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        // Lowered on failure too, or fetchMore would refuse to run again. m_loadNum and m_hasMore
        // stay as they were, so the next try asks for the same page.
        m_isLoading = false;
        // A page "select all" asked for: its words say the failure, and what is
        // selected; a page under an action: its words do.
        if (!pageFailedUnderAction() && !gatheringFailed(QString::fromStdString(resp.message)))
            toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
        stateChanged(OT_Page);
        return;
    }
    // Pages go by offset: a file put in above the files held makes the next
    // page bring the last one held again, which is no second row. The first
    // page starts a listing of its own (the list read again).
    const QList<ZrFileInfo> fresh = newEntries(files(), resp.list, m_loadNum == 0);
    // Merging must come before m_loadNum moves on, since the test for the first page above reads
    // the old offset.
    addToSections(fresh);
    keepAll(); // days that grew
    if (resp.list.size() < kPageSize)
        m_hasMore = false;
    // The offset grows by what the server sent, the file count by what was new here. With a page
    // of 50 entries of which 1 was already held, m_loadNum grows by 50 and m_fileNum by 49; using
    // 49 for the offset would fetch one entry again. A listing that ends exactly on a full page
    // takes one more request, whose empty answer clears m_hasMore.
    m_loadNum += resp.list.size();
    m_isLoading = false;
    setFileNum(m_fileNum + fresh.size());
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
}

void GroupListModel::addToSections(const QList<ZrFileInfo>& files)
{
    // Remembers the order in which section names first appear, because a QHash iterates in no
    // fixed order. Files of sections A, B, A give the keys A, B, and A receives its two files in
    // one call.
    QStringList keys;
    QHash<QString, QList<ZrFileInfo>> byKey;
    for (ZrFileInfo f : files) {
        const QString key = f.sectionName();
        if (!byKey.contains(key))
            keys << key;
        byKey[key].append(f);
    }
    // A day that takes a page drops its selection; the group's own page
    // rule says what stays selected.
    m_groupSelecting = true;
    for (const QString& key : qAsConst(keys))
        addToSection(key, byKey.value(key));
    // Lowered once the last section has its files, so that later selection changes inside a
    // section are no longer treated as the group's own.
    m_groupSelecting = false;
}

// Brings the list up to date after a batched action. When a freshly read listing is handed in, its
// files and its paging state replace those held here; the items in left are then removed from
// whichever listing is now shown. The order matters: removing first would be undone by the
// replacement.
void GroupListModel::actionSettled(const BatchedAction::Items& left, BaseListModel* whole)
{
    if (auto* read = qobject_cast<GroupListModel*>(whole)) {
        refreshData();
        addToSections(read->files());
        // The paging state has to travel with the files, so that the next fetchMore continues
        // where the other model stopped reading.
        m_loadNum = read->m_loadNum;
        m_hasMore = read->m_hasMore;
        m_listingMoved = read->m_listingMoved;
        setFileNum(read->m_fileNum);
    }
    if (!left.isEmpty()) {
        const QMap<int, qint64> ids = idsOfKeys(left);
        const auto split = rowsOf(ids.values());
        int gone = 0;
        for (auto it = split.cbegin(); it != split.cend(); ++it)
            gone += m_sections.at(it.key())->rFileDelete(handle(), it.value());
        // Removed files shift the later ones up on the server, so the offset moves back by as
        // many: with 100 loaded and 3 gone, the next page starts at 97. Without this, 3 files
        // would be skipped. It never drops below 0.
        m_loadNum = qMax(0, m_loadNum - gone);
    }
    announceHeaders();
    announceState(OT_Page);
}

void GroupListModel::refreshData()
{
    beginResetModel();
    clear();
    m_list.clear();
    // The sections are taken out of the model within the reset but deleted later, from the event
    // loop. Views were handed raw pointers to them through FileItemModelRole and may still be
    // using one while the reset is being handled.
    const QList<MediaListModel*> old = m_sections;
    m_sections.clear();
    endResetModel();
    for (MediaListModel* s : old)
        s->deleteLater();
}

void GroupListModel::search(QString keyword)
{
    qCDebug(lcUi) << "GroupListModel::search -" << keyword;
    setKeyword(keyword);
    refreshData();
}

QList<ZrFileInfo> GroupListModel::files() const
{
    QList<ZrFileInfo> out;
    for (MediaListModel* s : m_sections)
        out += s->rows();
    return out;
}

QObject* GroupListModel::getItem(int index) const { return section(index); }

QVariantMap GroupListModel::get(int index)
{
    // -1 stands for the section in m_currentSelected. An index outside the list ends in an empty
    // map.
    if (index == -1)
        index = int(m_currentSelected);
    qCDebug(lcUi) << "GroupListModel::get -" << index;
    MediaListModel* s = section(index);
    return s ? s->get(-1) : QVariantMap();
}

// ---- selection across sections --------------------------------------------------------

qint64 GroupListModel::selectNum() const
{
    qint64 n = 0;
    for (MediaListModel* s : m_sections)
        n += s->selectNum();
    return n;
}

bool GroupListModel::isAll() const
{
    return coversAll();
}

// An empty list, or one whose sections hold no files, counts as fully selected, because the loop
// looks for a section that falls short.
bool GroupListModel::everyRowSelected() const
{
    for (MediaListModel* s : m_sections) {
        if (s->selectNum() < s->rowCount())
            return false;
    }
    return true;
}

void GroupListModel::selectRows(const QList<int>& rows)
{
    m_groupSelecting = true;
    for (int row = 0; row < m_sections.size(); ++row) {
        MediaListModel* s = m_sections.at(row);
        // allSelect flips a section, so one already in the wanted state must be skipped: a listed
        // section with 5 of 5 files selected would otherwise be cleared, and an unlisted one with
        // none selected would be filled.
        if (rows.contains(row) ? s->selectNum() < s->rowCount() : s->selectNum() > 0)
            s->allSelect(); // a section's toggle: every file, or none
    }
    m_groupSelecting = false;
    // Announced once after the loop, when the totals over the sections are final.
    announceSelected();
}

void GroupListModel::chooseAgain(const QList<qint64>& ids)
{
    m_groupSelecting = true;
    for (MediaListModel* s : qAsConst(m_sections))
        s->chooseAgain(ids);
    m_groupSelecting = false;
    announceSelected();
}

qint64 GroupListModel::loadFileNum() const
{
    qint64 n = 0;
    for (MediaListModel* s : m_sections)
        n += s->fileNum();
    return n;
}

QMap<qint64, qint64> GroupListModel::selectedKeys() const
{
    QMap<qint64, qint64> keys;
    for (int s = 0; s < m_sections.size(); ++s) {
        const QMap<int, qint64> rows = m_sections.at(s)->selectedItems();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            keys.insert(keyOf(s, it.key()), it.value());
            qCDebug(lcUi) << "GroupListModel::selectedKeys -" << keyOf(s, it.key()) << it.value();
        }
    }
    return keys;
}

QMap<int, qint64> GroupListModel::selectedItems() const
{
    // Numbers the selected files 0, 1, 2 and so on in key order, because a row number alone is not
    // unique across sections. Row 4 of section 0 (id 70) with rows 0 and 2 of section 1 (ids 81
    // and 83) gives 0:70, 1:81, 2:83.
    QMap<int, qint64> items;
    for (qint64 id : selectedKeys())
        items.insert(items.size(), id);
    return items;
}

HeldSelection GroupListModel::selectionNow() const
{
    // held() pairs the first item with the first file, the second with the second, and so on. Both
    // lists must therefore run through the selection in the same order, section by section.
    FileSelection now;
    now.items = selectedItems();
    now.files = selectedFileInfos();
    return now.held();
}

// Splits combined keys back into section and row: the part above kRowBits picks the section, the
// masked part the row. A key made for section 2, row 5 with id 90 ends up as out[2][5] = 90.
QMap<int, QMap<int, qint64>> GroupListModel::groupItems(const QMap<qint64, qint64>& keys)
{
    QMap<int, QMap<int, qint64>> out;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        out[int(it.key() >> kRowBits)].insert(int(it.key() & kRowMask), it.value());
    return out;
}

// Finds where files are now, since rows may have moved while a request was out. If id 7 is in row
// 2 of section 0 and id 9 in row 0 of section 1, the result is {0: {2: 7}, 1: {0: 9}}. An id no
// longer listed is left out, and the first match ends the search for an id. The cost is ids times
// loaded files.
QMap<int, QMap<int, qint64>> GroupListModel::rowsOf(const QList<qint64>& fileIds) const
{
    QMap<int, QMap<int, qint64>> out;
    for (qint64 id : fileIds) {
        for (int s = 0; s < m_sections.size(); ++s) {
            const QList<ZrFileInfo>& rows = m_sections.at(s)->rows();
            int row = -1;
            for (int r = 0; r < rows.size() && row < 0; ++r) {
                if (rows.at(r).id == id)
                    row = r;
            }
            if (row >= 0) {
                out[s].insert(row, id);
                break;
            }
        }
    }
    return out;
}

MediaListModel* GroupListModel::sectionOf(qint64 fileId) const
{
    // One id gives at most one section, so the first key is the answer. Null means the file is not
    // among the loaded ones.
    const auto where = rowsOf({fileId});
    return where.isEmpty() ? nullptr : section(where.firstKey());
}

QList<ZrFileInfo> GroupListModel::selectedFileInfos() const
{
    QList<ZrFileInfo> out;
    for (MediaListModel* s : m_sections)
        out += s->selectedFileInfos();
    return out;
}

QList<qint64> GroupListModel::selectedFileIds() const { return acting().ids(); }

void GroupListModel::announceHeaders()
{
    // With no sections the last index would be -1, so nothing is emitted.
    if (!m_sections.isEmpty())
        emit dataChanged(index(0), index(m_sections.size() - 1), {SectionNameRole});
}

void GroupListModel::allSelect()
{
    toggleAll();
}

// Flips the selection of one whole section, as its header does. An unknown row is ignored.
void GroupListModel::multiSelect(int row)
{
    MediaListModel* s = section(row);
    if (!s)
        return;
    s->allSelect();
    checkAll();
    emit dataChanged(index(row), index(row), {SectionNameRole});
    emit selectNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

// Only -1 has an effect on the selection: it clears it in the sections. Another row just refreshes
// the headers. The selection count is not announced here, so a caller such as stateChanged does
// that afterwards.
void GroupListModel::singleSelect(int row, bool isFocus)
{
    Q_UNUSED(isFocus)
    m_groupSelecting = true;
    if (row == -1) {
        for (MediaListModel* s : qAsConst(m_sections))
            s->singleSelect(-1, false);
    }
    announceHeaders();
    m_groupSelecting = false;
}

void GroupListModel::announceSelected()
{
    announceHeaders();
    emit selectNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

void GroupListModel::selectedChanged(int row)
{
    // The changed row does not matter, because the totals are taken over all sections.
    Q_UNUSED(row)
    checkAll();
    announceSelected();
}

void GroupListModel::sortRow() { toastFailure(ToastCode::Success, tr("No Support Now.")); }

// Drops the selection first where the kind of operation calls for it, then announces. settle and
// actionSettled call announceState directly instead, to keep what is selected.
void GroupListModel::stateChanged(OperType kind)
{
    if (dropsSelection(kind))
        singleSelect(-1, false);
    announceState(kind);
}

void GroupListModel::announceState(OperType kind)
{
    // A rename changes neither the number of files nor whether the list is empty, so those signals
    // and the default state are skipped for it.
    if (kind != OT_Rename) {
        emit fileNumChanged();
        emit loadFileNumChanged();
    }
    emit selectNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    if (kind != OT_Rename)
        setDefaultState(m_sections.isEmpty() ? DS_Empty : DS_Normal, [] { return tr("No File"); });
}

int GroupListModel::previews(QList<ZrFileInfo>& out, Common::MediaType type)
{
    for (MediaListModel* s : qAsConst(m_sections))
        s->previews(out, type);
    // The sections append to the caller's list, so the result also counts entries that were in it
    // before the call.
    return out.size();
}

// ---- file operations on the combined selection ------------------------------------------

bool GroupListModel::needSelection()
{
    // While the selection still waits for the rest of the listing, the action stops without the
    // message below. A held selection is already fixed and does not wait.
    if (!isHeld() && waitsForAll())
        return false;
    if (!acting().isEmpty())
        return true;
    notifyStatus(ToastCode::NothingSelected, tr("not selected item."), ToastInfo);
    return false;
}

void GroupListModel::sentOrRefused(bool sent)
{
    if (sent)
        showLoading();
    else
        refused();
}

void GroupListModel::fileDownload(QString savePath)
{
    if (!needSelection())
        return;
    const FileSelection picked = acting();
    const QList<ZrFileInfo> files = picked.files;
    // Kept for rAddDownFiles, whose answer carries just a success flag: the count goes into the
    // message, and the ids say which files leave the selection.
    m_downloadCount = files.size();
    m_downloadIds = picked.ids();
    ZandorilDevice* zr = device();
    if (!zr)
        return refused();
    showLoading();
    if (!zr->addDownloadFile(opHandle(), savePath, files)) {
        // Nothing was queued and no answer will come.
        cancelLading();
        toastFailure(kDownloadFailed, tr("Failed to add file to download"));
    }
}

void GroupListModel::fileRename(int row, QString newName)
{
    Q_UNUSED(row) // kept: the pages pass 0
    // Under a dialog's snapshot, the file selected when it opened; else the current one.
    const FileSelection picked = acting();
    ZrFileInfo file;
    if (isHeld() && picked.files.size() == 1) {
        file = picked.files.first();
    } else {
        // Used when there is no held selection or it does not hold exactly one file. An empty map,
        // from a missing section or one without a current file, ends in the message instead of a
        // request.
        MediaListModel* s = section(int(m_currentSelected));
        const QVariantMap current = s ? s->get(-1) : QVariantMap();
        if (current.isEmpty()) {
            notifyStatus(ToastCode::NothingSelected, tr("not selected item."), ToastInfo);
            return;
        }
        file.fromJSValue(current);
    }
    // The new name comes without the extension, which is taken from the old one: "photo.jpg"
    // renamed to "trip" becomes "trip.jpg", and "a.tar.gz" passes on just ".gz". A leading dot, as
    // in ".profile", is at position 0 and does not count as an extension; folders get nothing
    // added.
    const int dot = file.name.lastIndexOf(QLatin1Char('.'));
    if (file.isFile && dot > 0)
        newName += file.name.mid(dot);
    qCDebug(lcUi) << "GroupListModel::fileRename -" << file.id << newName;
    ZandorilDevice* zr = device();
    sentOrRefused(zr
                  && (file.isFile ? zr->fileRename(opHandle(), file.id, newName, false)
                                  : zr->dirRename(opHandle(), file.id, newName, false)));
}

void GroupListModel::fileDelete()
{
    if (!needSelection())
        return;
    // The ids are read from the selection once, here. The first callback sends the keys it is
    // given, turned back into ids, and may be handed a part of them.
    startDelete(
        keysOfIds(acting().items),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            return zr.fileDelete(opHandle(), idsOfKeys(keys), false);
        },
        [this](ZandorilDevice&) { showLoading(); });
}

void GroupListModel::fileMove(qint64 folderId, QString diskSerial)
{
    Q_UNUSED(folderId)
    Q_UNUSED(diskSerial)
}

void GroupListModel::fileMove(QVariantMap target)
{
    if (!needSelection())
        return;
    ZrFolderInfo folder;
    folder.fromJsonValue(target);
    // The list is by date: a moved file keeps its row.
    startBatched(BatchedAction::Moved, BatchedAction::StaysOnce,
                 [this, folder](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     // The device call's outcome is not looked at here, so the request counts as
                     // sent; the real result comes with rFileMove.
                     zr.fileMove(opHandle(), folder, ids);
                     return true;
                 });
}

void GroupListModel::fileCopyTo2(qint64 kind, QString target)
{
    if (!needSelection())
        return;
    if (kind == 2 || kind == 3)
        return startCopyOut(kind, target);
    // No other kind of copy exists here: said so, and no loading is left up.
    toastFailure(ToastCode::Success, tr("No Support Now."));
}

void GroupListModel::fileSharing(QJSValue data)
{
    if (!needSelection())
        return;
    startSharing(data);
}

void GroupListModel::fileCollect()
{
    if (!needSelection())
        return;
    startBatched(BatchedAction::Favourited, BatchedAction::StaysMarked,
                 [this](ZandorilDevice& zr, const QMap<int, qint64>& ids) { return zr.fileCollect(opHandle(), ids, true); });
}

void GroupListModel::fileCancelCollect()
{
    if (!needSelection())
        return;
    startBatched(BatchedAction::Unfavourited, BatchedAction::StaysMarked,
                 [this](ZandorilDevice& zr, const QMap<int, qint64>& ids) { return zr.fileCollect(opHandle(), ids, false); });
}

void GroupListModel::fileAddToLabel(QList<int> labelIds)
{
    if (!needSelection())
        return;
    startBatched(BatchedAction::Labelled, BatchedAction::StaysMarked,
                 [this, labelIds](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     return zr.labelRelate(opHandle(), ids, labelIds);
                 });
}

void GroupListModel::fileMoveToSafeBox()
{
    if (!needSelection())
        return;
    startBatched(BatchedAction::MovedToSafeBox, BatchedAction::Leaves,
                 [this](ZandorilDevice& zr, const QMap<int, qint64>& ids) { return zr.fileMoveToSafeBox(opHandle(), ids); });
}

// ---- results ----------------------------------------------------------------------------

bool GroupListModel::failed(const APIBase& resp, int code, const QString& text)
{
    // Takes down the loading display on success as well, so a handler that relies on this call
    // needs no cancelLading of its own. It must run after isMine, or a foreign answer would end
    // this list's loading.
    cancelLading();
    if (!resp.Failed())
        return false;
    toastFailure(code, text);
    return true;
}

void GroupListModel::done(int code, OperType kind, const QList<qint64>& fileIds)
{
    toastSuccess(code, tr("Operation Successfully."));
    settle(kind, fileIds);
}

// Takes just the files acted on out of the selection, then announces counts and headers. Ids no
// longer selected, or no longer listed, make no difference to the rest.
void GroupListModel::settle(OperType kind, const QList<qint64>& fileIds)
{
    // Whatever the user selected while the request was out stays selected.
    const QSet<qint64> ids(fileIds.cbegin(), fileIds.cend());
    for (MediaListModel* s : qAsConst(m_sections))
        s->forget(ids);
    announceHeaders();
    announceState(kind);
}

void GroupListModel::rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox,
                                 ModifyFileResp resp)
{
    if (!isMine(handle, "GroupListModel::rFileRename")
        || failed(resp, 100221, ReplyWords::ofFailed(resp)))
        return;
    // The file the rename was sent for, wherever it is and whatever is selected now.
    if (MediaListModel* s = sectionOf(fileId))
        s->rFileRename(handle, fileId, newName, isSafeBox, resp);
    // Runs even when no section holds the file any more: the rename succeeded on the device, so
    // the user is still told.
    done(100220, OT_Rename, {fileId});
}

void GroupListModel::rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyDirResp resp)
{
    if (!isMine(handle, "GroupListModel::rDirRename")
        || failed(resp, 100221, ReplyWords::ofFailed(resp)))
        return;
    if (MediaListModel* s = sectionOf(fileId))
        s->rDirRename(handle, fileId, newName, isSafeBox, resp);
    done(100220, OT_Rename, {fileId});
}

void GroupListModel::rFileDelete(ZR_HANDLE handle, QMap<int, qint64> rows, DeleteDirOrFileResp resp)
{
    if (!isMine(handle, "GroupListModel::rFileDelete"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    // A running batched action gets the answer first. When it accepts the answer, the rest is
    // skipped, including the failure message; otherwise failed decides whether this stands as an
    // ordinary error.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, resp.batches.done, 100231, failure))
        || failed(resp, 100231, failure))
        return;
    // The row numbers in the answer are those of the combined selection, so the ids alone are used
    // and mapped to the sections' present rows.
    const auto split = rowsOf(rows.values());
    int gone = 0;
    for (auto it = split.cbegin(); it != split.cend(); ++it)
        gone += m_sections.at(it.key())->rFileDelete(handle, it.value());
    m_loadNum = qMax(0, m_loadNum - gone);
    done(100230, OT_Delete, rows.values());
}

void GroupListModel::rFileMove(ZR_HANDLE handle, APIBase resp, QMap<int, qint64> rows)
{
    // The list is by date: moved files keep their rows.
    if (!isMine(handle, "GroupListModel::rFileMove"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, 100241, failure))
        || failed(resp, 100241, failure))
        return;
    done(100240, OT_Move, rows.values());
}

void GroupListModel::rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> rows, AddToSafetyBoxResp resp)
{
    if (!isMine(handle, "GroupListModel::rFileMoveToSafeBox"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, 100251, failure))
        || failed(resp, 100251, failure))
        return;
    const auto split = rowsOf(rows.values());
    int gone = 0;
    for (auto it = split.cbegin(); it != split.cend(); ++it)
        gone += m_sections.at(it.key())->rFileMoveToSafeBox(handle, it.value());
    // Files moved to the safe box leave the listing as deleted ones do, so the next page's offset
    // moves back too.
    m_loadNum = qMax(0, m_loadNum - gone);
    done(100250, OT_SafeBox, rows.values());
}

void GroupListModel::rFileCollect(ZR_HANDLE handle, QMap<int, qint64> rows, bool isCollect, MyLoveResp resp)
{
    if (!isMine(handle, "GroupListModel::rFileCollect"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, 100261, failure))
        || failed(resp, 100261, failure))
        return;
    const auto split = rowsOf(rows.values());
    for (auto it = split.cbegin(); it != split.cend(); ++it)
        m_sections.at(it.key())->rFileCollect(handle, it.value(), isCollect);
    // The kind tells the later steps which way the mark was changed; both directions share the
    // success code.
    done(100260, isCollect ? OT_Collect : OT_CancelCollect, rows.values());
}

void GroupListModel::rLabelRelate(ZR_HANDLE handle, QMap<int, qint64> rows, QList<int> labelIds,
                                  RelateLabelResp resp)
{
    Q_UNUSED(labelIds)
    if (!isMine(handle, "GroupListModel::rLabelRelate"))
        return;
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, ToastCode::Failure, failure))
        || failed(resp, ToastCode::Failure, failure))
        return;
    // No section is given the labels; what remains is to release these files from the selection
    // and announce it.
    done(ToastCode::Success, OT_AddToLabel, rows.values());
}

void GroupListModel::rDiskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> rows,
                                     CopyToSambResp resp)
{
    Q_UNUSED(diskSerial)
    Q_UNUSED(path)
    if (!isMine(handle, "GroupListModel::rDiskCopyToSamb") || copiedOut(resp, rows))
        return;
    done(ToastCode::Success, OT_Download, rows.values());
}

void GroupListModel::rDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> rows,
                                    CopyToPeripheralResp resp)
{
    Q_UNUSED(path)
    if (!isMine(handle, "GroupListModel::rDiskCopyToUsb") || copiedOut(resp, rows))
        return;
    done(ToastCode::Success, OT_Copy, rows.values());
}

void GroupListModel::onShareFileToAll(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, "GroupListModel::onShareFileToAll") || shareEnded(code, message))
        return;
    // The answer names no files, so they come from m_shareRows, noted when the sharing was sent.
    // The copy keeps the ids fixed while the sections and done work with them.
    const QList<qint64> ids = m_shareRows.values();
    const auto split = rowsOf(ids);
    for (auto it = split.cbegin(); it != split.cend(); ++it)
        m_sections.at(it.key())->rShareFileToAll(handle, it.value());
    done(ToastCode::Success, OT_Share, ids);
}

void GroupListModel::onShareFileToUsers(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle, "GroupListModel::onShareFileToUsers") || shareEnded(code, message))
        return;
    const QList<qint64> ids = m_shareRows.values();
    const auto split = rowsOf(ids);
    for (auto it = split.cbegin(); it != split.cend(); ++it)
        m_sections.at(it.key())->rShareFileToUsers(handle, it.value());
    done(ToastCode::Success, OT_Share, ids);
}

void GroupListModel::rAddDownFiles(ZR_HANDLE handle, bool rs)
{
    if (!isMine(handle, "GroupListModel::rAddDownFiles"))
        return;
    cancelLading();
    if (!rs)
        return toastFailure(kDownloadFailed, tr("Failed to add file to download"));
    // The count is passed twice: to tr to choose the plural form, and to arg to fill in the
    // number.
    notifyStatus(kQueued, tr("%1 File have been added for download", nullptr, m_downloadCount).arg(m_downloadCount), ToastInfo);
    settle(OT_Download, m_downloadIds);
}

void GroupListModel::rThumbFinished(ThumbInfo info, int code, QString message)
{
    qCDebug(lcUi) << "GroupListModel::rThumbFinished - " << info.fileId << ":" << info.fileMd5 << ", get thumb code "
                  << code << ", msg " << message;
    // Two codes let a thumbnail through; others are logged and dropped.
    if (code != 1 && code != 100310) {
        qCDebug(lcUi) << "GroupListModel::rThumbFinished - info " << info.fileId << code;
        return;
    }
    // The answer names a file, not a section, so it is offered to the sections in turn.
    for (MediaListModel* s : qAsConst(m_sections))
        s->rThumbFinished(info, code, message);
}

void GroupListModel::bind(bool service)
{
    // Unique connections make repeated binding harmless: a second connection would run the
    // handlers twice for one answer. This check works for member functions and slots, not for
    // lambdas.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    if (!service) {
        // Called with service false, this connects just the thumbnail source, and with true just
        // the device. The text-based form is matched at run time, so the signature strings must
        // fit the declared signal and slot; a mismatch shows up as a warning, not as a build
        // error.
        if (m_thumb)
            connect(m_thumb.data(), SIGNAL(sFinished(ThumbInfo, int, QString)), this,
                    SLOT(rThumbFinished(ThumbInfo, int, QString)), Qt::UniqueConnection);
        return;
    }
    ZandorilDevice* zr = device();
    if (!zr)
        return;
    connect(zr, &ZandorilDevice::rMediaFilelist, this, &GroupListModel::rMediaFilelist, how);
    connect(zr, &ZandorilDevice::rFileRename, this, &GroupListModel::rFileRename, how);
    connect(zr, &ZandorilDevice::rDirRename, this, &GroupListModel::rDirRename, how);
    connect(zr, &ZandorilDevice::rFileDelete, this, &GroupListModel::rFileDelete, how);
    connect(zr, &ZandorilDevice::rFileMove, this, &GroupListModel::rFileMove, how);
    connect(zr, &ZandorilDevice::rFileMoveToSafeBox, this, &GroupListModel::rFileMoveToSafeBox, how);
    connect(zr, &ZandorilDevice::rFileCollect, this, &GroupListModel::rFileCollect, how);
    connect(zr, &ZandorilDevice::rAddDownFiles, this, &GroupListModel::rAddDownFiles, how);
    connect(zr, &ZandorilDevice::rLabelRelate, this, &GroupListModel::rLabelRelate, how);
    connect(zr, &ZandorilDevice::rDiskCopyToSamb, this, &GroupListModel::rDiskCopyToSamb, how);
    connect(zr, &ZandorilDevice::rDiskCopyToUsb, this, &GroupListModel::rDiskCopyToUsb, how);
    connect(zr, &ZandorilDevice::rShareFileToAll, this, &GroupListModel::onShareFileToAll, how);
    connect(zr, &ZandorilDevice::rShareFileToUsers, this, &GroupListModel::onShareFileToUsers, how);
}
