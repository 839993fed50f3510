/*
 * Pages the failed files of one folder into a QML list, 50 at a time. The direction has to be set
 * before the folder map, because it picks which of two folder records the map is read into. A
 * fetch claims the next page from the cursor and asks the reader for it. The answer comes back
 * through the slot for its direction, passes the ownership check, is converted to a common row
 * type and is then applied, which is where rows, cursor and empty state change together.
 */
#include "tsfaillistmodel.h"

#include "manager/failurereason.h"
#include "manager/qvfinishmanager.h"
#include "utils/utils.h"

#include <QtCore/QFileInfo>

TSFailListModel::TSFailListModel(QObject* parent)
    : BaseModel(parent)
{
}

QObject* TSFailListModel::zr() const
{
    return m_reader.data();
}

void TSFailListModel::setZr(QObject* reader)
{
    // An object of another class becomes null here, and fetchMore then sends nothing. m_bound
    // keeps the slots from being connected twice when the reader is set again.
    m_reader = qobject_cast<QVFinishManager*>(reader);
    if (m_bound || !m_reader)
        return;
    connect(m_reader, &QVFinishManager::rGetUploadFailFiles, this, &TSFailListModel::rGetUploadFailFiles);
    connect(m_reader, &QVFinishManager::rGetDownloadFailFiles, this, &TSFailListModel::rGetDownloadFailFiles);
    m_bound = true;
    emit zrChanged();
}

void TSFailListModel::setIsDown(bool isDown)
{
    m_isDown = isDown;
    emit isDownChanged();
}

QVariantMap TSFailListModel::task() const
{
    return m_isDown ? m_downFolder.toJSValue() : m_upFolder.toJSValue();
}

void TSFailListModel::setTask(const QVariantMap& task)
{
    if (m_isDown)
        m_downFolder.fromJSValue(task);
    else
        m_upFolder.fromJSValue(task);
    emit taskChanged();
}

int TSFailListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TSFailListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const FailFileInfo& r = m_rows.at(index.row());
    switch (role) {
    case FileTypeRole:
        // Only the part after the last dot counts: "a.tar.gz" is typed by "gz".
        return int(Utils::getMediaType(QFileInfo(r.fileName).suffix()));
    case FileNameRole:
        return r.fileName;
    case FileSizeRole:
        return Utils::fileSizeFormat(r.fileSize);
    case ErrorMsgRole:
        return FailureReason::shown(r.msg);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TSFailListModel::roleNames() const
{
    QHash<int, QByteArray> roles = BaseModel::roleNames();
    roles.insert(FileTypeRole, "$FileType");
    roles.insert(FileNameRole, "$FileName");
    roles.insert(FileSizeRole, "$FileSize");
    roles.insert(ErrorMsgRole, "$ErrorMsg");
    return roles;
}

bool TSFailListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cursor.more();
}

void TSFailListModel::fetchMore(const QModelIndex& parent)
{
    // The cursor is asked last, so a page is begun only when there is a reader to send the request
    // to.
    if (parent.isValid() || !m_reader || !m_cursor.begin())
        return;
    showLoading();
    if (m_isDown)
        m_reader->getDownloadFailFiles(m_cursor.nextPage(), kPageSize, m_downFolder);
    else
        m_reader->getUploadFailFiles(m_cursor.nextPage(), kPageSize, m_upFolder);
}

void TSFailListModel::resetData()
{
    // Every opening of the dialog starts over, also while the last folder's
    // page is still on its way: its answer names that folder and is dropped.
    m_cursor.restart();
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

template <typename Row>
FailFileInfo TSFailListModel::failOf(const Row& row, const QString& targetPath)
{
    // Both record types carry these fields under the same names, so one template serves them. The
    // target path is named differently in each, upPath or savePath, and is therefore passed in by
    // the caller.
    FailFileInfo f;
    f.fId = row.fId;
    f.fileName = row.fileName;
    f.accessId = row.accessId;
    f.deviceId = row.deviceId;
    f.filePath = row.filePath;
    f.targetPath = targetPath;
    f.fileSize = row.fileSize;
    f.msg = row.msg;
    f.converted = true;
    f.createTime = row.createTime;
    return f;
}

bool TSFailListModel::isMine(bool down, int parentFId, int pageIndex)
{
    // Every dialog of every device page listens to the one reader: only the
    // answers to this list's own folder, direction and page are its own.
    const int folder = m_isDown ? m_downFolder.fId : m_upFolder.fId;
    // The cursor comes last in the chain, so an answer for another folder or direction never
    // reaches it. For a download list on folder 7, an upload answer for folder 7 stops at the
    // first test although the number matches.
    return down == m_isDown && parentFId == folder && m_cursor.acceptKeyed(pageIndex);
}

void TSFailListModel::rGetUploadFailFiles(bool rs, QList<UploadFileInfo> listData, int parentFId, int pageIndex)
{
    Q_UNUSED(rs)
    if (!isMine(false, parentFId, pageIndex))
        return;
    QList<FailFileInfo> rows;
    for (const UploadFileInfo& r : listData)
        rows.append(failOf(r, r.upPath));
    applyPage(rows);
}

void TSFailListModel::rGetDownloadFailFiles(bool rs, QList<DownFileInfo> listData, int parentFId, int pageIndex)
{
    Q_UNUSED(rs)
    if (!isMine(true, parentFId, pageIndex))
        return;
    QList<FailFileInfo> rows;
    for (const DownFileInfo& r : listData)
        rows.append(failOf(r, r.savePath));
    applyPage(rows);
}

void TSFailListModel::applyPage(const QList<FailFileInfo>& rows)
{
    cancelLading();
    // The first page replaces the rows even when it is empty, while later pages are added below.
    if (m_cursor.firstPage()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (!rows.isEmpty()) {
        // With 50 rows shown and 20 arriving, the new rows are 50 to 69. An empty page would give
        // a last row before the first, which is why it is kept out above.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rows.size() - 1);
        m_rows.append(rows);
        endInsertRows();
    }
    // The cursor is given the size of this page, not the total shown.
    m_cursor.done(rows.size());
    // The state follows the whole list, so an empty later page does not turn a filled list into
    // "No Data".
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No Data"); });
    else
        setDefaultState(DS_Normal, QString());
}
