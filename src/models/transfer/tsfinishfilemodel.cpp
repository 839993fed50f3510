/*
 * Shows the finished transfers and turns the list's buttons into requests to the reader. On the
 * way in, an answer must first be accepted by takeAnswer; its rows are then merged into m_rows and
 * the page is closed with pageDone. Deleting is a round trip: a request leaves the rows in place,
 * and they go only when the reader reports success. The displayed data, the ids and records handed
 * to the selection, and the paths to open are all read from m_rows, so each change to it has to be
 * announced to the views.
 */
#include "tsfinishfilemodel.h"

#include "manager/qvfinishmanager.h"
#include "utils/common.h"
#include "utils/desktopopener.h"
#include "utils/utils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>

TSFinishFileModel::TSFinishFileModel(QObject* parent)
    : TransferListModel(parent)
{
}

QObject* TSFinishFileModel::zr() const
{
    return reader();
}

void TSFinishFileModel::setZr(QObject* object)
{
    QVFinishManager* r = qobject_cast<QVFinishManager*>(object);
    setReader(r);
    if (r) {
        connect(r, &QVFinishManager::rGetTotalNum, this, &TSFinishFileModel::rGetTotalNum);
        connect(r, &QVFinishManager::rGetFinishFileList, this, &TSFinishFileModel::rGetFinishFileList);
        connect(r, &QVFinishManager::rDeleteAll, this, &TSFinishFileModel::rDeleteAll);
        connect(r, &QVFinishManager::rDeleteFinishFiles, this, &TSFinishFileModel::rDeleteFinishFiles);
        connect(r, &QVFinishManager::rFinishAdded, this, &TSFinishFileModel::rFinishAdded);
        connect(r, &QVFinishManager::rFinishFileAll, this, &TSFinishFileModel::rFinishFileAll);
    }
    emit zrChanged();
    // This comes after the connections, so the answer to a load started here finds its slot
    // attached.
    loadIfWanted();
}

int TSFinishFileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TSFinishFileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const FinishFileInfo& r = m_rows.at(index.row());
    switch (role) {
    case FileTypeRole:
        // The folder flag is tested before the name, because a folder's name may hold a dot: a
        // folder called "photos.zip" stays a folder.
        return r.isFolder ? int(Common::MT_Folder) : int(Utils::getMediaType(QFileInfo(r.fileName).suffix()));
    case FileNameRole:
        return r.fileName;
    case FileSizeRole:
        // A folder's record holds the whole folder's size, as its queue row did.
        return Utils::fileSizeFormat(r.fileSize);
    case StatusRole:
        // The value is the direction, true for an upload, and not a TransferState code.
        return r.isUp;
    case DTimeRole:
        return Utils::dateTimeFormat(r.createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    case SavePathRole:
        return r.savePath;
    case SelectedRole:
        return isSelected(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TSFinishFileModel::roleNames() const
{
    QHash<int, QByteArray> roles = BaseModel::roleNames();
    roles.insert(FileTypeRole, "$FileType");
    roles.insert(FileNameRole, "$FileName");
    roles.insert(FileSizeRole, "$FileSize");
    roles.insert(StatusRole, "$Status");
    roles.insert(DTimeRole, "$DTime");
    roles.insert(SavePathRole, "$SavePath");
    roles.insert(SelectedRole, "$Selected");
    return roles;
}

void TSFinishFileModel::requestRows(int offset, int count)
{
    if (reader())
        reader()->getFinishFileRows(offset, count);
}

void TSFinishFileModel::requestCounts()
{
    if (reader())
        reader()->getTotalNum();
}

void TSFinishFileModel::requestAll(ZR_HANDLE ask)
{
    if (reader())
        reader()->getFinishFileAll(ask);
}

void TSFinishFileModel::rGetFinishFileList(bool rs, QList<FinishFileInfo> listData)
{
    Q_UNUSED(rs)
    // Another list on the same reader, or a page asked before a reload.
    if (!takeAnswer())
        return;
    // The merge decides between laying over and appending by firstPage(). pageDone is then given
    // the number of rows in the answer, whatever the merge left in the list.
    takePage(listData);
    pageDone(listData.size());
}

void TSFinishFileModel::takePage(const QList<FinishFileInfo>& rows)
{
    if (firstPage()) {
        // Page 1, read as deep as the rows shown, is laid over them, also
        // by none: what stays stays in place, what is chosen stays chosen.
        layOverRows(m_rows, rows, [](const FinishFileInfo& r) { return r.fId; }, rowMoves());
        // Rows are matched by fId alone, so one that stays may carry new values in its other
        // fields; the whole range is announced for that reason. An empty list has no last index to
        // name.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(m_rows.size() - 1));
        return;
    }
    appendPage(m_rows, rows);
}

void TSFinishFileModel::dataCheck()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Data"); });
    else
        setDefaultState(DS_Normal, QString());
}

// ---- deleting ---------------------------------------------------------------------

void TSFinishFileModel::clearAll()
{
    if (reader())
        reader()->deleteAll();
}

void TSFinishFileModel::deleteItem(int itemIndex)
{
    if (!reader() || itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    // The record is sent, not the row number, so the answer can still be matched if rows move
    // meanwhile.
    reader()->deleteFinishFiles({m_rows.at(itemIndex)});
}

void TSFinishFileModel::deleteSelect()
{
    if (!reader() || refusesNow())
        return;
    // The rows chosen (a question's snapshot under actOn, else the selection
    // now), from the bottom up; none chosen: nothing sent, and said.
    QList<FinishFileInfo> rows = chosen().records<FinishFileInfo>();
    if (rows.isEmpty()) {
        notifyNothingSelected();
        return;
    }
    std::reverse(rows.begin(), rows.end());
    reader()->deleteFinishFiles(rows);
}

void TSFinishFileModel::rDeleteAll(bool rs)
{
    if (!rs)
        return;
    // The ids chosen would otherwise outlive the records they name.
    chooseNone();
    resetData();
}

void TSFinishFileModel::rDeleteFinishFiles(bool rs, QList<FinishFileInfo> listData)
{
    // Only rows the database let go leave the list, found by their ids: the
    // rows may have moved since the request, and a failed delete keeps them.
    if (!rs)
        return;
    QSet<int> ids;
    for (const FinishFileInfo& r : listData)
        ids.insert(r.fId);
    const int shown = m_rows.size();
    // Going from the last row up keeps the row numbers still to be visited valid: removing row 5
    // shifts only the rows after it.
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (ids.contains(m_rows.at(i).fId))
            removeRowAt(i);
    }
    // Called once however many rows went, and not at all when the deleted records had no row
    // loaded here.
    if (m_rows.size() < shown)
        shownRowGone();
    // Every deleted id is taken out of the selection, also those that had no row in the list.
    unchoose(ids.values());
    dataCheck();
    requestCounts();
    emit loadNumChanged();
}

void TSFinishFileModel::removeRowAt(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

// ---- opening ----------------------------------------------------------------------

QString TSFinishFileModel::localPath(const FinishFileInfo& row, bool folderOnly)
{
    // A download saved as /home/u/a.txt gives that path, or /home/u with folderOnly. The folder is
    // cut from the path's text, so it is found even when the file itself is gone.
    QString path = row.isUp ? row.filePath : row.savePath;
    if (folderOnly && !row.isFolder)
        path = QFileInfo(path).absolutePath();
    return path;
}

QString TSFinishFileModel::openFile(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return QString();
    const FinishFileInfo& row = m_rows.at(itemIndex);
    const QString path = localPath(row, false);
    // A folder row is shown as a folder; a file is handed to the desktop to open.
    return row.isFolder ? DesktopOpener::showFolder(path) : DesktopOpener::openFile(path);
}

QString TSFinishFileModel::openLocation(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return QString();
    return DesktopOpener::showFolder(localPath(m_rows.at(itemIndex), true));
}
