/*
 * Holds the files of one section of a group and the selection among them, a map from row to file
 * id. The group appends files through rMediaFilelist() and hands over the results of operations,
 * which find their rows by id, since rows shift as files go. Selection changes are announced here
 * and then mostly passed up to the group, which also learns which section is current. File
 * operations called on the section itself only answer with a notice.
 */
#include "medialistmodel.h"

#include "models/file/grouplistmodel.h"
#include "types/toastcode.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {

constexpr int kNotice = 1;

} // namespace

MediaListModel::MediaListModel(QObject* parent)
    : BaseListModel(parent)
{
    qCDebug(lcUi) << "MediaListModel::MediaListModel - call. " << this;
}

MediaListModel::~MediaListModel()
{
    qCDebug(lcUi) << "MediaListModel::~MediaListModel - call. " << this << ", " << m_rows.size();
}

// Null when m_zr is unset or holds something other than a group, so callers test the result before
// using it.
GroupListModel* MediaListModel::group() const { return qobject_cast<GroupListModel*>(m_zr.data()); }

int MediaListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant MediaListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inRows(index.row()))
        return QVariant();
    ZrFileInfo f = m_rows.at(index.row());
    switch (role) {
    case FileNameRole:
        return f.name;
    case FileSizeRole:
        return f.isFile ? Utils::fileSizeFormat(f.fileLen) : QStringLiteral("--");
    case FileTimeRole:
        return Utils::dateTimeFormat(f.createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileMediaTypeRole:
        return f.type;
    case FileThumbUrlRole:
        return getThumb(f);
    case FileIsLoveRole:
        return f.isCollect > 0;
    case FileIsShareRole:
        // A publicType of 1 reads as not shared. The share results below write 0 or 2, and both
        // turn this role true.
        return f.publicType != 1;
    case SectionNameRole:
        return f.sectionName();
    case SelectedRole:
        // Selection is looked up by row, not by file id, so whatever removes a row has to shift
        // the keys of m_selectedItems as well.
        return m_selectedItems.contains(index.row());
    default:
        return QVariant();
    }
}

bool MediaListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    qCDebug(lcUi) << "MediaListModel::setData -" << index.row() << role << value;
    return index.isValid() && inRows(index.row());
}

QHash<int, QByteArray> MediaListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FileNameRole, "$FileName");
    names.insert(FileSizeRole, "$FileSize");
    names.insert(FileTimeRole, "$FileTime");
    names.insert(FileMediaTypeRole, "$FileType");
    names.insert(FileThumbUrlRole, "$FileThumbUrl");
    names.insert(FileIsLoveRole, "$FileIsLove");
    names.insert(FileIsShareRole, "$FileIsShare");
    names.insert(SectionNameRole, "$SectionName");
    names.insert(SelectedRole, "$Selected");
    return names;
}

bool MediaListModel::canFetchMore(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return true;
}

void MediaListModel::fetchMore(const QModelIndex& parent) { Q_UNUSED(parent) } // the group loads

void MediaListModel::refreshData()
{
    // Views drop their indexes on the reset; the rows that follow arrive through rMediaFilelist().
    beginResetModel();
    clear();
    m_rows.clear();
    endResetModel();
}

void MediaListModel::search(QString keyword)
{
    setKeyword(keyword);
    refreshData();
}

QVariantMap MediaListModel::get(int row)
{
    // -1 asks for the current row. With no current row it stays -1, which is no row, and the map
    // comes back empty.
    if (row == -1)
        row = int(m_currentSelected);
    return inRows(row) ? m_rows.at(row).toJSValue() : QVariantMap();
}

// ---- selection -------------------------------------------------------------------

bool MediaListModel::isAll() const { return !m_selectedItems.isEmpty() && m_selectedItems.size() == m_rows.size(); }

void MediaListModel::announceAll(int role)
{
    // Without rows the last index would be index(-1), which is invalid, so an empty section emits
    // nothing.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1), {role});
}

void MediaListModel::tellGroup()
{
    GroupListModel* g = group();
    // While groupSelecting() holds, the group is not called back from within the change.
    if (g && !g->groupSelecting())
        g->selectedChanged(-1);
}

void MediaListModel::singleSelect(int row, bool isFocus)
{
    GroupListModel* g = group();
    if (row == -1) {
        // Clears this section only. It does not call the group's singleSelect(), which would lead
        // back down into the sections.
        m_selectedItems.clear();
    } else if (!inRows(row)) {
        // A row out of range keeps the selection as it is and sends no signal.
        return;
    } else if (m_selectedItems.contains(row) && !isFocus) {
        // A plain click on a selected file leaves nothing selected anywhere.
        if (g && g->selectNum() > 1)
            g->singleSelect(-1, false);
        m_selectedItems.clear();
    } else {
        // The group is cleared before the row goes in, because clearing it afterwards could take
        // the new choice away again. With rows 2 and 5 selected, a focusing click on 2 comes here
        // and leaves just 2; a plain click on 2 takes the branch above and leaves none.
        if (g)
            g->singleSelect(-1, false);
        m_selectedItems.clear();
        m_selectedItems.insert(row, m_rows.at(row).id);
        setCurrentSelected(row);
    }
    // The rows that lost their selection may lie anywhere, so the whole range is announced instead
    // of one row.
    announceAll(SelectedRole);
    announceSelection();
    tellGroup();
}

void MediaListModel::multiSelect(int row)
{
    if (!inRows(row))
        return;
    // remove() returns 0 when the row was not selected, and then it is added and made current.
    // Deselecting a row leaves the current row where it was.
    if (m_selectedItems.remove(row) == 0) {
        m_selectedItems.insert(row, m_rows.at(row).id);
        setCurrentSelected(row);
    }
    emit dataChanged(index(row), index(row), {SelectedRole});
    announceSelection();
    if (GroupListModel* g = group())
        g->selectedChanged(-1);
}

void MediaListModel::allSelect()
{
    // With 3 of 5 rows selected this selects all 5; with 5 of 5 it clears them. An empty section
    // compares 0 with 0 and selects nothing.
    const bool selectAll = m_selectedItems.size() < m_rows.size();
    m_selectedItems.clear();
    if (selectAll) {
        for (int row = 0; row < m_rows.size(); ++row)
            m_selectedItems.insert(row, m_rows.at(row).id);
    }
    announceAll(SelectedRole);
    announceSelection();
}

void MediaListModel::setCurrentSelected(qint64 row)
{
    // The base keeps the row, the group gets the section's index: together they name the current
    // file. Code that must not change the group's current section calls the base method directly,
    // as removeItem() does.
    BaseListModel::setCurrentSelected(row);
    if (GroupListModel* g = group())
        g->setCurrentSelected(m_groupIndex);
}

void MediaListModel::setMenuType(int type)
{
    if (GroupListModel* g = group())
        g->setMenuType(type);
}

QList<ZrFileInfo> MediaListModel::selectedFileInfos() const
{
    QList<ZrFileInfo> out;
    // The map is walked by key, so the files come out in row order, not in the order they were
    // clicked.
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (inRows(it.key()))
            out << m_rows.at(it.key());
    }
    return out;
}

void MediaListModel::stateChanged(OperType kind)
{
    // A day of a group that grows by a page the group keeps the choice for
    // (words said what stays selected) keeps what is chosen in it.
    const GroupListModel* g = group();
    // Any kind other than a page clears the selection. So does a page when there is no group or
    // the group does not keep the choice.
    if (kind != OT_Page || !g || !g->pageKeepsChoice())
        singleSelect(-1, false);
    showState();
}

// Kept apart from stateChanged() so that deletions and other results can update the empty state
// without clearing the selection.
void MediaListModel::showState()
{
    setDefaultState(m_rows.isEmpty() ? DS_Empty : DS_Normal, [] { return tr("No File"); });
}

// Deselects files by id and leaves their rows in place. The group is not told here; the return
// value lets the caller know that something changed.
bool MediaListModel::forget(const QSet<qint64>& fileIds)
{
    bool changed = false;
    for (auto it = m_selectedItems.begin(); it != m_selectedItems.end();) {
        if (!fileIds.contains(it.value())) {
            ++it;
            continue;
        }
        // The key is read first because erase() invalidates the iterator. erase() returns the next
        // entry, so only the branch that keeps an entry advances by hand.
        const int row = it.key();
        it = m_selectedItems.erase(it);
        if (inRows(row))
            emit dataChanged(index(row), index(row), {SelectedRole});
        changed = true;
    }
    if (changed)
        announceSelection();
    return changed;
}

int MediaListModel::previews(QList<ZrFileInfo>& out, Common::MediaType type)
{
    for (const ZrFileInfo& f : qAsConst(m_rows)) {
        if (f.type == type)
            out.append(f);
    }
    // This is the length of the whole list, not the number added: if out came in with 4 files and
    // 2 match here, the result is 6.
    return out.size();
}

// Gives the first row with the id, or -1 when the file is not in this section, which callers take
// as nothing to do.
int MediaListModel::rowOfId(qint64 fileId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == fileId)
            return row;
    }
    return -1;
}

int MediaListModel::removeItem(qint64 fileId)
{
    const int row = rowOfId(fileId);
    if (row < 0)
        return 0;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    // The selection and the current row stay on their files.
    QMap<int, qint64> kept;
    // Keys past the removed row move down by one and the ids stay: with rows 1, 3 and 5 selected,
    // removing row 3 leaves 1 and 4. This is done before endRemoveRows(), so slots reading the
    // selection then find it matching the new rows.
    for (auto it = m_selectedItems.cbegin(); it != m_selectedItems.cend(); ++it) {
        if (it.key() != row)
            kept.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    }
    const bool deselected = kept.size() != m_selectedItems.size();
    m_selectedItems = kept;
    // Copied before endRemoveRows(), whose signal runs slots that might move the current row.
    const qint32 current = m_currentSelected;
    endRemoveRows();
    // With row 3 removed, current row 4 becomes 3, current row 3 becomes -1, and a current row
    // below 3 is left alone.
    if (current >= row)
        BaseListModel::setCurrentSelected(current == row ? -1 : current - 1);
    if (deselected)
        announceSelection();
    return 1;
}

int MediaListModel::removeItems(const QMap<int, qint64>& rows)
{
    int removed = 0;
    // Goes by id and ignores the row keys, which stop being right after the first removal. Ids not
    // found here add 0, so the sum counts rows really removed.
    for (qint64 id : rows)
        removed += removeItem(id);
    return removed;
}

// ---- results handed over by the group ----------------------------------------------

void MediaListModel::rMediaFilelist(ZR_HANDLE handle, QList<ZrFileInfo> files)
{
    Q_UNUSED(handle)
    if (files.isEmpty())
        return;
    // The last row is inclusive: 3 files added to 10 rows announce rows 10 to 12. An empty list
    // has to return earlier, as its range would end before it starts.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + files.size() - 1);
    m_rows += files;
    endInsertRows();
    setFileNum(m_fileNum + files.size());
    emit loadFileNumChanged();
    // Comes after the insertion, because the empty or normal state is chosen from the rows.
    stateChanged(OT_Page);
}

void MediaListModel::renamed(qint64 fileId, const QString& newName, const QString& filePath)
{
    // The row of the file the rename was sent for, whatever is current now.
    const int row = rowOfId(fileId);
    if (row < 0) {
        qCDebug(lcUi) << "MediaListModel::renamed - no longer listed" << fileId;
        return;
    }
    // Name and path change together so that get() and selectedFileInfos() give a matching pair.
    // Only the name is announced, since the path has no role of its own.
    m_rows[row].name = newName;
    m_rows[row].filePath = filePath;
    emit dataChanged(index(row), index(row), {FileNameRole});
}

void MediaListModel::rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool flag, ModifyFileResp resp)
{
    Q_UNUSED(handle)
    Q_UNUSED(flag)
    qCDebug(lcUi) << "--------fileRename: " << fileId << newName;
    renamed(fileId, newName, resp.filePath);
}

void MediaListModel::rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool flag, ModifyDirResp resp)
{
    Q_UNUSED(handle)
    Q_UNUSED(flag)
    qCDebug(lcUi) << "--------DirRename: " << fileId << newName;
    renamed(fileId, newName, resp.filePath);
}

int MediaListModel::rFileDelete(ZR_HANDLE handle, QMap<int, qint64> rows)
{
    Q_UNUSED(handle)
    const int gone = removeItems(rows);
    // The count falls by the rows that left, not by those asked for: 3 ids of which 2 are here
    // take 10 to 8. It stops at 0.
    setFileNum(qMax<qint64>(0, m_fileNum - gone));
    showState();
    return gone;
}

int MediaListModel::rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> rows)
{
    Q_UNUSED(handle)
    const int gone = removeItems(rows);
    setFileNum(qMax<qint64>(0, m_fileNum - gone));
    showState();
    return gone;
}

// The mark is applied to the stored row itself, which data() reads afterwards. Ids of other
// sections are skipped, so one map can be handed to several sections.
void MediaListModel::markIds(const QMap<int, qint64>& rows, int role, const std::function<void(ZrFileInfo&)>& mark)
{
    for (qint64 id : rows) {
        const int row = rowOfId(id);
        if (row < 0)
            continue;
        mark(m_rows[row]);
        emit dataChanged(index(row), index(row), {role});
    }
}

// Outside the favourites list the rows stay and just their flag changes. In that list, taking a
// favourite off removes its row and lowers the count, while adding one changes no row.
void MediaListModel::rFileCollect(ZR_HANDLE handle, QMap<int, qint64> rows, bool flag)
{
    Q_UNUSED(handle)
    if (m_modelType != Common::FT_Love)
        markIds(rows, FileIsLoveRole, [flag](ZrFileInfo& f) { f.isCollect = flag ? 1 : 0; });
    else if (!flag) // favourites taken off the favourites list
        setFileNum(qMax<qint64>(0, m_fileNum - removeItems(rows)));
    showState();
}

void MediaListModel::rShareFileToAll(ZR_HANDLE handle, QMap<int, qint64> rows)
{
    Q_UNUSED(handle)
    markIds(rows, FileIsShareRole, [](ZrFileInfo& f) { f.publicType = 0; });
}

void MediaListModel::rShareFileToUsers(ZR_HANDLE handle, QMap<int, qint64> rows)
{
    Q_UNUSED(handle)
    markIds(rows, FileIsShareRole, [](ZrFileInfo& f) { f.publicType = 2; });
}

void MediaListModel::rThumbFinished(ThumbInfo info, int code, QString message)
{
    // Any code but these two is logged and the row is not redrawn.
    if (code != 100310 && code != 1) {
        qCDebug(lcUi) << "MediaListModel::rThumbFinished - info " << info.fileId << ":" << info.fileMd5
                      << ", get thumb error " << code << ", msg " << message;
        return;
    }
    for (int row = 0; row < m_rows.size(); ++row) {
        // Id and checksum must both match, so a thumbnail made for other content of the same file
        // is passed over. The signal makes views ask data() again, which calls getThumb().
        if (m_rows.at(row).id == info.fileId && m_rows.at(row).fileMd5 == info.fileMd5) {
            emit dataChanged(index(row), index(row), {FileThumbUrlRole});
            return;
        }
    }
}

// ---- operations a section does not run itself ----------------------------------------

void MediaListModel::unsupported() { notifyStatus(ToastCode::Success, tr("No Support Now."), ToastError); }

void MediaListModel::selectionNotice()
{
    // An empty selection is reported first; with files selected the answer is that the operation
    // is not supported. Neither path changes a row or the selection.
    if (m_selectedItems.isEmpty())
        return notifyStatus(kNotice, tr("not selected item."), ToastInfo);
    unsupported();
}

void MediaListModel::newFolder(QString name)
{
    Q_UNUSED(name)
    unsupported();
}
// These operations need no selected file, so they skip the selection check.
void MediaListModel::switchView() { unsupported(); }
void MediaListModel::back() { unsupported(); }
void MediaListModel::switchDisk() { unsupported(); }
void MediaListModel::sortRow() { unsupported(); }
void MediaListModel::fileOpen() { selectionNotice(); }
void MediaListModel::fileDownload(QString savePath)
{
    Q_UNUSED(savePath)
    selectionNotice();
}
void MediaListModel::fileRename(int row, QString newName)
{
    Q_UNUSED(row)
    Q_UNUSED(newName)
    selectionNotice();
}
void MediaListModel::fileDelete() { selectionNotice(); }
void MediaListModel::fileMove(qint64 folderId, QString diskSerial)
{
    Q_UNUSED(folderId)
    Q_UNUSED(diskSerial)
}
void MediaListModel::fileMove(QVariantMap target)
{
    Q_UNUSED(target)
    selectionNotice();
}
void MediaListModel::fileCopyTo2(qint64 kind, QString target)
{
    Q_UNUSED(kind)
    Q_UNUSED(target)
    selectionNotice();
}
void MediaListModel::fileSharing(QJSValue data)
{
    Q_UNUSED(data)
    selectionNotice();
}
void MediaListModel::fileCollect() { selectionNotice(); }
void MediaListModel::fileCancelCollect() { selectionNotice(); }
void MediaListModel::fileAddToLabel(QList<int> labelIds)
{
    Q_UNUSED(labelIds)
    selectionNotice();
}
void MediaListModel::fileMoveToSafeBox() { selectionNotice(); }

void MediaListModel::setSectionName(const QString& name)
{
    // Compared before the assignment and signalled after it, so that slots read the new name and
    // setting the same name again stays silent.
    const bool changed = name != m_sectionName;
    m_sectionName = name;
    if (changed)
        emit sectionNameChanged();
}

void MediaListModel::setGroupIndex(int index)
{
    const bool changed = index != m_groupIndex;
    // setCurrentSelected() hands this index to the group, so it has to match the section's place
    // there.
    m_groupIndex = index;
    if (changed)
        emit groupIndexChanged();
}
