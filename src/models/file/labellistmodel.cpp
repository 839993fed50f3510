/*
 * Shows a device's labels page by page or, when isFileModel() is true, the files of one label, in
 * which case most methods hand over to FileListModel. Requests go out through the bound
 * ZandorilDevice and come back as signals; the slots check the handle with isMine(), end the
 * loading state, then change the rows and pass through stateChanged(). In label mode m_fileNum
 * counts labels, and m_selectedItems maps a row to a label id. File pages and label lists on the
 * same device meet through liveLabelLists(), which keeps the labels' file counts in step.
 */
#include "labellistmodel.h"

#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/deviceinfo.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDateTime>

#include <utility>

namespace {
// The three codes below go with the success toasts of creating, renaming and deleting a label.
constexpr int kLabelCreated = 100270;
constexpr int kLabelRenamed = 100271;
constexpr int kLabelDeleted = 100272;
// An answer with this code to a label creation is shown as an info toast instead of an error.
constexpr int kNameRefused = 2004;
// While a label moves into the safe box, an answer with this code does not stop the move: the
// folder it names is used.
constexpr int kFolderExists = 2021;
constexpr int kNewFolderFailed = 100211;
constexpr int kNoSafeBoxPassword = -1;
// A label's files are gathered for the safe box a page at a time, up to this many pages.
constexpr int kMovePageSize = 60;
// With 60 files a page the walk ends after 60 × 1000 = 60,000 files, so a page total that keeps
// growing cannot make it run forever.
constexpr int kMaxMovePages = 1000;

// The label lists alive now (all on the GUI thread): a label's file page
// tells the label list under it, by its device, what left the label, so the
// count is right as soon as the user is back (the list then reads the
// device's counts again, which also covers an answer that came too late).
QList<LabelListModel*>& liveLabelLists()
{
    // Built on first use, so a list created early finds it ready.
    static QList<LabelListModel*> lists;
    return lists;
}
} // namespace

LabelListModel::LabelListModel(QObject* parent)
    : FileListModel(parent)
{
    liveLabelLists().append(this);
}

LabelListModel::~LabelListModel()
{
    // Must happen here: forLabelLists() calls through these raw pointers, and a list left behind
    // would be used after its end.
    liveLabelLists().removeOne(this);
}

void LabelListModel::setMy(QVariantMap my)
{
    m_label.fromJSValue(my);
    emit myChanged();
}

// Labels form a flat list, so a valid parent has no children and gives 0.
int LabelListModel::rowCount(const QModelIndex& parent) const
{
    if (isFileModel())
        return FileListModel::rowCount(parent);
    return parent.isValid() ? 0 : m_labels.size();
}

// Label rows answer the same roles as file rows, so one view can show both: the size role carries
// the label's number of files and the time role its last update. Love, share and label marks are
// false for a label.
QVariant LabelListModel::data(const QModelIndex& index, int role) const
{
    if (isFileModel())
        return FileListModel::data(index, role);
    if (!index.isValid() || index.row() < 0 || index.row() >= m_labels.size())
        return QVariant();
    const LabelInfo& l = m_labels.at(index.row());
    switch (role) {
    case FileNameRole:
        return l.name;
    case FileSizeRole:
        return l.fileNum;
    case FileTimeRole:
        return Utils::dateTimeFormat(l.updateTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileMediaTypeRole:
        return 0;
    case FileThumbUrlRole:
        return QUrl(QStringLiteral("qrc:/compoments/base/Image/fileType/type_label@2x.png"));
    case FileIsLoveRole:
    case FileIsShareRole:
    case FileIsLabelRole:
        return false;
    case SelectedRole:
        return m_selectedItems.contains(index.row());
    default:
        return QVariant();
    }
}

// The label is copied too, or this model would go on asking for the files of another label than
// the one shown. A model of another kind gives a null cast and leaves m_label alone.
void LabelListModel::settleLike(const BaseListModel& shown)
{
    FileListModel::settleLike(shown);
    if (const auto* list = qobject_cast<const LabelListModel*>(&shown))
        m_label = list->m_label;
}

bool LabelListModel::canFetchMore(const QModelIndex& parent) const
{
    return isFileModel() ? FileListModel::canFetchMore(parent) : m_hasMore;
}

// One page is out at a time: m_isLoading is set before the request is sent and cleared by its
// answer or by fetchRefused(), so a view that asks repeatedly while scrolling does not fetch the
// same page twice.
void LabelListModel::fetchMore(const QModelIndex& parent)
{
    Q_UNUSED(parent)
    if (!isLabelType() || m_isLoading || !m_hasMore)
        return;
    if (isFileModel())
        fetchLabelFiles();
    else
        fetchLabels();
}

void LabelListModel::fetchLabels()
{
    m_isLoading = true;
    ZandorilDevice* zr = device();
    // Without a device nothing is called and sent is false, so a missing device and a refused
    // request take the same way out.
    const bool sent = zr
        && (hasKeyword() ? zr->searchLabellist(handle(), m_keyword, m_pageNo, m_pageSize)
                         : zr->getLabellist(handle(), m_pageNo, m_pageSize));
    if (!sent)
        return fetchRefused();
    // Loading is shown only while there are no rows; a reload behind visible labels, as
    // resetData() starts it, stays quiet.
    if (m_labels.isEmpty())
        showLoading();
}

void LabelListModel::fetchLabelFiles()
{
    m_isLoading = true;
    ZandorilDevice* zr = device();
    const bool sent = zr
        && (hasKeyword() ? zr->searchLabelFilelist(handle(), m_label.id, m_keyword, m_pageNo, m_pageSize)
                         : zr->getLabelFilelist(handle(), m_label.id, m_pageNo, m_pageSize));
    if (!sent)
        return fetchRefused();
    showLoading();
}

// Clearing m_isLoading lets a later fetchMore() try the same page again, since m_pageNo has not
// moved. The error placeholder is set only when nothing is loaded, so rows already shown are not
// covered.
void LabelListModel::fetchRefused()
{
    m_isLoading = false;
    refused();
    if (loadFileNum() == 0)
        setDefaultState(DS_Error, [] { return tr("Network Error"); });
}

void LabelListModel::bind(bool service)
{
    // The base class connects first; the disconnects below need its connections to exist already.
    FileListModel::bind(service);
    ZandorilDevice* zr = device();
    if (!service || !zr)
        return;
    // The folder list's answers to these three do not fit a label list.
    disconnect(zr, &ZandorilDevice::rLabelRelate, this, &FileListModel::rLabelRelate);
    disconnect(zr, &ZandorilDevice::rDelLabelRelate, this, &FileListModel::rDelLabelRelate);
    disconnect(zr, &ZandorilDevice::rNewFolder, this, &FileListModel::rNewFolder);
    // UniqueConnection keeps a second bind() to the same device from connecting a slot twice,
    // which would handle an answer twice, for example adding a page's labels two times. The cast
    // is needed because combining the two flags gives an int.
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rLabelList, this, &LabelListModel::rLabelList, how);
    connect(zr, &ZandorilDevice::rLabelFilelist, this, &LabelListModel::rLabelFilelist, how);
    connect(zr, &ZandorilDevice::rSearchLabellist, this, &LabelListModel::rSearchLabellist, how);
    connect(zr, &ZandorilDevice::rSearchLabelFilelist, this, &LabelListModel::rSearchLabelFilelist, how);
    connect(zr, &ZandorilDevice::rLabelCreate, this, &LabelListModel::rLabelCreate, how);
    connect(zr, &ZandorilDevice::rLabelRename, this, &LabelListModel::rLabelRename, how);
    connect(zr, &ZandorilDevice::rLabelDelete, this, &LabelListModel::rLabelDelete, how);
    connect(zr, &ZandorilDevice::rLabelRelate, this, &LabelListModel::rLabelRelateHere, how);
    connect(zr, &ZandorilDevice::rDelLabelRelate, this, &LabelListModel::rDelLabelRelateHere, how);
    connect(zr, &ZandorilDevice::rNewFolder, this, &LabelListModel::rNewFolderHere, how);
    connect(zr, &ZandorilDevice::rLabelFilelist2, this, &LabelListModel::rLabelFilelist2, how);
    connect(zr, &ZandorilDevice::rFileMoveToSafeBox2, this, &LabelListModel::rFileMoveToSafeBox2, how);
}

// ---- pages ---------------------------------------------------------------------------

void LabelListModel::takeLabels(const QList<LabelInfo>& labels, qint64 totalPages, qint64 total)
{
    // Page 1 replaces the rows: what is selected then (a reload runs while the
    // user goes on working) is found again by id below.
    const bool replace = m_pageNo == 1;
    // Both must be read before m_labels is replaced: selectionNow() and labelIdAt() look the ids
    // up in the old rows.
    const HeldSelection selected = replace ? selectionNow() : HeldSelection();
    const qint64 current = replace ? labelIdAt(m_currentSelected) : 0;
    if (replace) {
        beginResetModel();
        m_labels = labels;
        endResetModel();
    } else if (!labels.isEmpty()) {
        // The range is inclusive: 60 rows and a page of 20 give 60 to 79. An empty page is skipped
        // above because its last row would come before its first.
        beginInsertRows(QModelIndex(), m_labels.size(), m_labels.size() + labels.size() - 1);
        m_labels.append(labels);
        endInsertRows();
    }
    // With 3 pages in total, pages 1 and 2 move m_pageNo to 2 and 3; page 3 leaves it there and
    // ends paging. An empty list with 0 pages ends at once, as 1 < 0 is false.
    if (m_pageNo < totalPages)
        ++m_pageNo;
    else
        m_hasMore = false;
    m_isLoading = false;
    setFileNum(total);
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    stateChanged(OT_Page);
    // Done last, when the new rows are in place, because the ids are looked up among them. Later
    // pages only append, so their row numbers still hold and nothing needs finding again.
    if (replace) {
        selectAgain(selected);
        currentAgain(current);
    }
}

void LabelListModel::currentAgain(qint64 current)
{
    if (current == 0)
        return;
    // A current label that is gone points at no row, not at another label.
    setCurrentSelected(rowOfHeld(qlonglong(current)));
}

// Gives 0 for a row outside the list; currentAgain() takes 0 as "there was no current label".
qint64 LabelListModel::labelIdAt(int row) const
{
    return row >= 0 && row < m_labels.size() ? m_labels.at(row).id : 0;
}

// A failed page leaves the loaded labels and m_pageNo as they are, so the same page can be asked
// for again. The placeholder turns to the error only when no label is shown; the toast comes in
// both cases.
void LabelListModel::rLabelList(ZR_HANDLE handle, GetLabelListResp resp)
{
    if (!isMine(handle, "LabelListModel::rLabelList"))
        return;
    cancelLading();
    if (resp.Failed()) {
        m_isLoading = false;
        if (m_labels.isEmpty())
            setDefaultState(DS_Error, QString::fromStdString(resp.message));
        return notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
    }
    takeLabels(resp.list, resp.totalPages, resp.labelNum);
}

// Ends like rLabelList(), since takeLabels() pages search results the same way, but a failure
// gives only a toast and no error placeholder.
void LabelListModel::rSearchLabellist(ZR_HANDLE handle, QString keyword, FindLabelResp resp)
{
    Q_UNUSED(keyword)
    if (!isMine(handle, "LabelListModel::rSearchLabellist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        m_isLoading = false;
        return toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
    }
    takeLabels(resp.list, resp.totalPages, resp.labelNum);
}

void LabelListModel::rLabelFilelist(ZR_HANDLE handle, qint64 labelId, GetLabelFileListResp resp)
{
    Q_UNUSED(labelId)
    if (!isMine(handle, "LabelListModel::rLabelFilelist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        m_isLoading = false;
        // A page under an action: its words say what happened, the rows stay.
        if (pageFailedUnderAction())
            return;
        if (m_list.isEmpty())
            setDefaultState(DS_Error, QString::fromStdString(resp.message));
        return notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

void LabelListModel::rSearchLabelFilelist(ZR_HANDLE handle, qint64 labelId, QString keyword, FindLabelFileResp resp)
{
    Q_UNUSED(labelId)
    Q_UNUSED(keyword)
    if (!isMine(handle, "LabelListModel::rSearchLabelFilelist"))
        return;
    cancelLading();
    if (resp.Failed()) {
        m_isLoading = false;
        if (!pageFailedUnderAction())
            toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
        return;
    }
    takePage(resp.list, resp.totalPages, resp.fileNum);
}

// ---- selection -----------------------------------------------------------------------

QVariantMap LabelListModel::get(int row)
{
    if (isFileModel())
        return FileListModel::get(row);
    if (row == -1)
        row = m_currentSelected;
    if (row < 0 || row >= m_labels.size())
        return QVariantMap();
    return m_labels.at(row).toJSValue();
}

// The map is ordered by row, so the items come out in row order as HeldSelection expects. Rows
// past the end are left out: after resetData() the selection is put back by its old row numbers
// until page 1 arrives. The whole LabelInfo goes along, for heldRecordMap() to read later.
HeldSelection LabelListModel::selectionNow() const
{
    if (isFileModel())
        return FileListModel::selectionNow();
    HeldSelection now;
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (it.key() >= 0 && it.key() < m_labels.size())
            now.add(it.key(), qlonglong(it.value()), QVariant::fromValue(m_labels.at(it.key())));
    }
    return now;
}

QVariant LabelListModel::idOfRow(int row) const
{
    if (isFileModel())
        return FileListModel::idOfRow(row);
    return row >= 0 && row < m_labels.size() ? QVariant(qlonglong(m_labels.at(row).id)) : QVariant();
}

// Decided by the record's own type and not by the model's mode, so a held label can still be read
// whatever the list shows now.
QVariantMap LabelListModel::heldRecordMap(const QVariant& record) const
{
    if (record.userType() == qMetaTypeId<LabelInfo>())
        return record.value<LabelInfo>().toJSValue();
    return FileListModel::heldRecordMap(record);
}

// Ids are narrowed to int, the type in which fileAddToLabel() takes its labels, so they must fit
// in one.
QList<int> LabelListModel::getSelectIds() const
{
    QList<int> out;
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (it.key() >= 0 && it.key() < m_labels.size())
            out << int(it.value());
    }
    return out;
}

// Repaints every row, for changes that may touch many at once. Without rows there is no valid
// index to name, so dataChanged is left out while the counts are still announced.
void LabelListModel::announceAllSelected()
{
    checkAll();
    if (!m_labels.isEmpty())
        emit dataChanged(index(0, 0), index(m_labels.size() - 1, 0), {SelectedRole});
    emit selectNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

// Row -1 clears the selection, and any other row outside the list is ignored. With rows 2 and 5
// selected, singleSelect(2) clears both, while singleSelect(2, true) keeps both, so moving the
// focus onto a selected row does not lose the choice. Deselecting leaves the current row where it
// was.
void LabelListModel::singleSelect(int row, bool isFocus)
{
    if (isFileModel())
        return FileListModel::singleSelect(row, isFocus);
    if (row == -1) {
        m_selectedItems.clear();
    } else if (row < -1 || row >= m_labels.size()) {
        return;
    } else if (m_selectedItems.contains(row)) {
        if (isFocus)
            return;
        m_selectedItems.clear(); // a second click deselects
    } else {
        m_selectedItems.clear();
        m_selectedItems.insert(row, m_labels.at(row).id);
        setCurrentSelected(row);
    }
    announceAllSelected();
}

void LabelListModel::multiSelect(int row)
{
    if (isFileModel())
        return FileListModel::multiSelect(row);
    if (row < 0 || row >= m_labels.size())
        return;
    // remove() returns 0 when the row was not selected, so this one call both deselects and tells
    // whether to select. The current row moves only when a row is added.
    if (m_selectedItems.remove(row) == 0) {
        m_selectedItems.insert(row, m_labels.at(row).id);
        setCurrentSelected(row);
    }
    checkAll();
    emit dataChanged(index(row, 0), index(row, 0), {SelectedRole});
    emit selectNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
}

void LabelListModel::allSelect()
{
    if (isFileModel())
        return FileListModel::allSelect();
    toggleAll();
    announceAllSelected();
}

bool LabelListModel::isAll() const
{
    if (isFileModel())
        return FileListModel::isAll();
    return coversAll();
}

// The common end of an operation, for both modes. Rows and totals must be changed before the call,
// because the signals below make views read them again, and removeItems() must have run for
// m_filesLeft to hold a number.
void LabelListModel::stateChanged(OperType kind)
{
    // Files deleted, moved into the safe box or taken off the label are no
    // longer the label's (a move to a folder keeps them on it). Files put on
    // other labels count there only if they were not on them yet, which the
    // answer does not say: the label lists read their counts again.
    const int left = std::exchange(m_filesLeft, 0);
    if (isFileModel() && left > 0 && (kind == OT_Delete || kind == OT_SafeBox || kind == OT_DelFromLabel))
        forLabelLists([this, left](LabelListModel* list) { list->countFiles(m_label.id, -left); });
    else if (isFileModel() && kind == OT_AddToLabel)
        forLabelLists([](LabelListModel* list) { list->resetData(); });
    // Returns early because a rename changes no count: clearing the selection already sends the
    // selection signals, and the placeholder stays valid.
    if (kind == OT_RenameLabel)
        return singleSelect(-1, false);
    emit fileNumChanged();
    emit loadFileNumChanged();
    emit isAllChanged();
    emit isCheckChanged();
    if (dropsSelection(kind))
        singleSelect(-1, false);
    if (isFileModel())
        return FileListModel::stateChanged(kind);
    setDefaultState(m_labels.isEmpty() ? DS_Empty : DS_Normal, [] { return tr("No Labels."); });
}

// Goes by id and ignores the row keys, since rows may have moved since the request was sent.
// Returns how many were really found, which may be fewer than asked for. On a file page that
// number is added to m_filesLeft, which stateChanged() uses up.
int LabelListModel::removeItems(const QMap<int, qint64>& rows)
{
    int gone = 0;
    for (qint64 id : rows)
        gone += removeItem(id);
    m_loadNum = int(loadFileNum());
    if (isFileModel())
        m_filesLeft += gone;
    return gone;
}

int LabelListModel::removeItem(qint64 id)
{
    if (isFileModel())
        return FileListModel::removeItem(id);
    return removeFirstIn(m_labels, [id](const LabelInfo& label) { return label.id == id; }) ? 1 : 0;
}

void LabelListModel::forLabelLists(const std::function<void(LabelListModel*)>& act)
{
    // Only lists showing labels of the same device are called; file pages and lists of other
    // devices are passed over, and without a device no list is.
    const QObject* service = device();
    // A copy: a list that hears it may make or end another.
    const QList<LabelListModel*> lists = liveLabelLists();
    for (LabelListModel* list : lists) {
        if (service && list->device() == service && !list->isFileModel())
            act(list);
    }
}

// Adjusts the shown count without asking the device. The result stops at 0: a label showing 2
// files with a delta of -3 shows 0. A label not loaded in this list is left out silently.
void LabelListModel::countFiles(qint64 labelId, qint64 delta)
{
    for (int row = 0; row < m_labels.size(); ++row) {
        if (m_labels.at(row).id != labelId)
            continue;
        m_labels[row].fileNum = qMax<qint64>(0, m_labels.at(row).fileNum + delta);
        emit dataChanged(index(row, 0), index(row, 0), {FileSizeRole});
        return;
    }
}

// Empties the list at once, rows and selection included, and asks for nothing itself; resetData()
// is the one that keeps the rows visible while it reads again.
void LabelListModel::refreshData()
{
    if (isFileModel())
        return FileListModel::refreshData();
    beginResetModel();
    clear();
    m_labels.clear();
    endResetModel();
    emit selectNumChanged();
}

void LabelListModel::resetData()
{
    if (isFileModel())
        return FileListModel::resetData();
    // The rows stay shown, and so does what is selected: page 1 finds it
    // again by id. A page still out is no longer this list's (newest wins).
    const QMap<int, qint64> selected = m_selectedItems;
    abandonLoad();
    // clear() also drops the selection, hence the copy taken above and put back below. The old
    // labels stay in m_labels until takeLabels() replaces them, so those row numbers still fit.
    clear();
    m_selectedItems = selected;
    fetchMore(QModelIndex());
}

// ---- label operations ----------------------------------------------------------------

void LabelListModel::newLabel(QString name)
{
    ZandorilDevice* zr = device();
    if (!zr || !zr->labelCreate(opHandle(), name))
        return refused();
    showLoading();
}

// The new label is put at row 0 without reading the list again, built from the name sent and the
// id the device gave. The total goes up by one to match.
void LabelListModel::rLabelCreate(ZR_HANDLE handle, QString name, CreateLabelResp resp)
{
    if (!isMine(handle, "LabelListModel::rLabelCreate"))
        return;
    cancelLading();
    if (resp.Failed()) {
        return notifyStatus(resp.code, QString::fromStdString(resp.message),
                            resp.code == kNameRefused ? ToastInfo : ToastError);
    }
    LabelInfo label;
    label.create(name, resp.labelId);
    beginInsertRows(QModelIndex(), 0, 0);
    m_labels.insert(0, label);
    endInsertRows();
    setFileNum(m_fileNum + 1);
    stateChanged(OT_NewLabel);
    toastSuccess(kLabelCreated, tr("Operation Successfully."));
}

void LabelListModel::renameLabel(QString name)
{
    // Under a dialog's snapshot, the label selected when it opened.
    const FileSelection picked = acting();
    qint64 labelId = 0;
    // A snapshot counts only if it holds exactly one label; otherwise the current row is used,
    // which need not be a selected one. An id of 0 means neither gave a label.
    if (isHeld() && picked.items.size() == 1)
        labelId = picked.items.first();
    else if (m_currentSelected >= 0 && m_currentSelected < m_labels.size())
        labelId = m_labels.at(m_currentSelected).id;
    if (labelId == 0) {
        notifyStatus(ToastCode::NothingSelected, tr("not selected item."), ToastInfo);
        return;
    }
    ZandorilDevice* zr = device();
    if (!zr || !zr->labelRename(opHandle(), labelId, name))
        return refused();
    showLoading();
}

void LabelListModel::rLabelRename(ZR_HANDLE handle, qint64 labelId, QString name, UpdateLabelResp resp)
{
    if (!isMine(handle, "LabelListModel::rLabelRename"))
        return;
    cancelLading();
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
    // The label renamed, wherever the list has put it.
    int row = -1;
    for (int i = 0; i < m_labels.size() && row < 0; ++i) {
        if (m_labels.at(i).id == labelId)
            row = i;
    }
    if (row < 0)
        return toastFailure(ToastCode::Failure, tr("Rename Label not current selected."));
    // The row is updated in place, and its time comes from this computer's clock until the list is
    // next read from the device.
    m_labels[row].name = name;
    m_labels[row].updateTime = QDateTime::currentMSecsSinceEpoch();
    emit dataChanged(index(row, 0), index(row, 0), {FileNameRole, FileTimeRole});
    toastSuccess(kLabelRenamed, tr("Operation Successfully."));
    stateChanged(OT_RenameLabel);
}

void LabelListModel::deleteLabel()
{
    if (!requireSelection())
        return;
    ZandorilDevice* zr = device();
    if (!zr || !zr->labelDelete(opHandle(), acting().items))
        return refused();
    showLoading();
}

void LabelListModel::rLabelDelete(ZR_HANDLE handle, QMap<int, qint64> labelIds, DeleteLabelResp resp)
{
    if (!isMine(handle, "LabelListModel::rLabelDelete"))
        return;
    cancelLading();
    if (resp.Failed()) {
        return toastFailure(ToastCode::Failure,
                            ReplyWords::ofFailed(resp));
    }
    // Only what the device says it deleted leaves the list and the total.
    int deleted = 0;
    // An id must be both reported as deleted and part of this request. If 3 were asked for and 2
    // are reported, a total of 10 becomes 8 and the third label stays.
    for (const LabelResult& r : resp.deleteLabels) {
        if (r.isDelete == 1 && labelIds.values().contains(r.labelId))
            deleted += removeItem(r.labelId);
    }
    setFileNum(qMax<qint64>(0, m_fileNum - deleted));
    toastSuccess(kLabelDeleted, tr("Operation Successfully."));
    stateChanged(OT_DeleteLabel);
}

// The list of labels is captured by value, so the request does not depend on the caller's list
// when it is sent.
void LabelListModel::fileAddToLabel(QList<int> labelIds)
{
    if (!requireSelection())
        return;
    // Done is what the device says it did, whether the file then leaves this
    // label's list or carries both: labelling again changes nothing.
    startBatched(BatchedAction::Labelled, BatchedAction::StaysMarked,
                 [this, labelIds](ZandorilDevice& zr, const QMap<int, qint64>& ids) {
                     return zr.labelRelate(opHandle(), ids, labelIds);
                 });
}

void LabelListModel::fileDelFromLabel(qint64 labelId)
{
    Q_UNUSED(labelId) // always this page's label
    FileListModel::fileDelFromLabel(m_label.id);
}

// Shared end of labelling and unlabelling. A running batch is offered the answer first; if it
// takes it, nothing more happens here, so the rows and the toast are not handled twice. Otherwise
// the total drops by the rows really removed, and this must come before stateChanged(), which
// announces it.
void LabelListModel::leftLabel(const QMap<int, qint64>& rows, const APIBase& resp, OperType kind)
{
    cancelLading();
    const QString failure = ReplyWords::ofFailed(resp);
    if (batched().answered(BatchedAction::Answer::ofIds(resp, rows, {}, ToastCode::Failure, failure)))
        return;
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, failure);
    const int gone = removeItems(rows);
    m_fileNum = qMax(0, m_fileNum - gone);
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(kind);
}

void LabelListModel::rLabelRelateHere(ZR_HANDLE handle, QMap<int, qint64> rows, QList<int> labelIds,
                                      RelateLabelResp resp)
{
    Q_UNUSED(labelIds)
    if (isMine(handle, "LabelListModel::rLabelRelate"))
        leftLabel(rows, resp, OT_AddToLabel);
}

void LabelListModel::rDelLabelRelateHere(ZR_HANDLE handle, QMap<int, qint64> rows, qint64 labelId,
                                         DelRelateLabelResp resp)
{
    Q_UNUSED(labelId)
    if (isMine(handle, "LabelListModel::rDelLabelRelate"))
        leftLabel(rows, resp, OT_DelFromLabel);
}

// ---- a label into the safe box -------------------------------------------------------

void LabelListModel::fileMoveToSafeBox()
{
    ZandorilDevice* zr = device();
    if (zr && !zr->getCurDeviceInfo().hasSafetyBoxCode)
        return notifyStatus(kNoSafeBoxPassword, tr("Not_set_safebox_pwd"), ToastInfo);
    if (isFileModel())
        return FileListModel::fileMoveToSafeBox();
    if (m_currentSelected < 0 || m_currentSelected >= m_labels.size())
        return notifyStatus(ToastCode::NothingSelected, tr("not selected item."), ToastInfo);
    // The label is taken now: the selection may change before the folder exists.
    const LabelInfo& label = m_labels.at(m_currentSelected);
    m_moveLabel = label.id;
    qCDebug(lcUi) << "newFolder:" << this;
    if (!zr || !zr->newFolder(opHandle(), zr->diskNo(), m_label.id, label.name, true))
        return refused();
    showLoading();
}

void LabelListModel::rNewFolderHere(ZR_HANDLE handle, qint64 parentId, QString dirName, bool isSafeBox,
                                    CreateDirResp resp)
{
    Q_UNUSED(parentId)
    Q_UNUSED(dirName)
    Q_UNUSED(isSafeBox)
    if (!isMine(handle, "LabelListModel::rNewFolder"))
        return;
    cancelLading();
    if (resp.Failed() && resp.code != kFolderExists)
        return toastFailure(kNewFolderFailed, ReplyWords::ofFailed(resp));
    m_safeBoxTarget = resp.dirId;
    qCDebug(lcUi) << "LabelListModel::rNewFolderAtSafeBox - move label " << m_moveLabel << " to SafeBox DirId "
                  << m_safeBoxTarget;
    // Ids left from an earlier move must go first, or they would be sent along with this label's
    // files.
    m_moveFiles.clear();
    m_movePage = 1;
    askMovePage();
}

// The target folder travels with the request and comes back as dirId in the answer, where the
// final move takes it from.
void LabelListModel::askMovePage()
{
    ZandorilDevice* zr = device();
    if (!zr || !zr->getLabelFilelist2(opHandle(), m_moveLabel, m_safeBoxTarget, m_movePage, kMovePageSize))
        return refused();
    showLoading();
}

void LabelListModel::rLabelFilelist2(ZR_HANDLE handle, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount,
                                     GetLabelFileListResp resp)
{
    Q_UNUSED(labelId)
    Q_UNUSED(pageCount)
    if (!isMine(handle, "LabelListModel::rLabelFilelist2"))
        return;
    cancelLading();
    if (resp.Failed())
        return toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
    // Keys are running positions, not rows: the first page of 60 fills 0 to 59 and the next begins
    // at 60, so pages do not overwrite each other.
    for (const ZrFileInfo& f : resp.list)
        m_moveFiles.insert(m_moveFiles.size(), f.id);
    qCDebug(lcUi) << "LabelListModel::rLabelFilelist2 - fileItems " << m_moveFiles.size() << ", " << pageNo << ", "
                  << resp.totalPages;
    // Every file of the label goes, so every page is read first (bounded, and
    // an empty page ends the walk).
    if (!resp.list.isEmpty() && pageNo < resp.totalPages && m_movePage < kMaxMovePages) {
        m_movePage = pageNo + 1;
        return askMovePage();
    }
    // An empty label: its folder is in the safe box, and nothing else moves.
    if (m_moveFiles.isEmpty()) {
        toastSuccess(ToastCode::Success, tr("Operation Successfully."));
        return stateChanged(OT_Page);
    }
    ZandorilDevice* zr = device();
    // Sent under the handle of the answer just received, which isMine() has already matched to
    // this list.
    if (!zr || !zr->fileMoveToSafeBox2(handle, zr->diskNo(), m_moveFiles, dirId))
        return refused();
    showLoading();
}

void LabelListModel::rFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds,
                                         qint64 targetFolder, AddToSafetyBoxResp resp)
{
    Q_UNUSED(diskNo)
    Q_UNUSED(targetFolder)
    qCDebug(lcUi) << "LabelListModel::rFileMoveToSafeBox2 - ";
    if (!isMine(handle, "LabelListModel::rFileMoveToSafeBox2"))
        return;
    cancelLading();
    if (resp.Failed()) {
        toastFailure(ToastCode::Failure, ReplyWords::ofFailed(resp));
        // The files go one at a time: those before the refusal are in the
        // safe box, and the counts are read again.
        return resetData();
    }
    // The label's row counts out the files that went, found by its id: the
    // list may have been read again meanwhile, and stays where the user is.
    const qint64 moved = m_moveLabel;
    // The label itself stays in the list; only its count drops, by the number of files in the
    // request.
    forLabelLists([moved, &fileIds](LabelListModel* list) { list->countFiles(moved, -fileIds.size()); });
    toastSuccess(ToastCode::Success, tr("Operation Successfully."));
    stateChanged(OT_SafeBox);
}
