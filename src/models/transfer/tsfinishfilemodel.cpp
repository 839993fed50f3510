#include "tsfinishfilemodel.h"

#include "manager/qvfinishmanager.h"
#include "utils/common.h"
#include "utils/desktopopener.h"
#include "utils/utils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>

TSFinishFileModel::TSFinishFileModel(QObject* parent)
    : BaseModel(parent)
{
}

QObject* TSFinishFileModel::zr() const
{
    return m_reader.data();
}

void TSFinishFileModel::setZr(QObject* reader)
{
    m_reader = qobject_cast<QVFinishManager*>(reader);
    if (m_reader) {
        connect(m_reader, &QVFinishManager::rGetTotalNum, this, &TSFinishFileModel::rGetTotalNum);
        connect(m_reader, &QVFinishManager::rGetFinishFileList, this, &TSFinishFileModel::rGetFinishFileList);
        connect(m_reader, &QVFinishManager::rDeleteAll, this, &TSFinishFileModel::rDeleteAll);
        connect(m_reader, &QVFinishManager::rDeleteFinishFiles, this, &TSFinishFileModel::rDeleteFinishFiles);
        connect(m_reader, &QVFinishManager::rFinishAdded, this, &TSFinishFileModel::rFinishAdded);
    }
    emit zrChanged();
    if (m_reader && m_wanted)
        fetchMore(QModelIndex());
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
        return r.isFolder ? int(Common::MT_Folder) : int(Utils::getMediaType(QFileInfo(r.fileName).suffix()));
    case FileNameRole:
        return r.fileName;
    case FileSizeRole:
        // A folder's record holds the whole folder's size, as its queue row did.
        return Utils::fileSizeFormat(r.fileSize);
    case StatusRole:
        return r.isUp;
    case DTimeRole:
        return Utils::dateTimeFormat(r.createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    case SavePathRole:
        return r.savePath;
    case SelectedRole:
        return m_select.contains(index.row());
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

bool TSFinishFileModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cursor.more();
}

void TSFinishFileModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // A view may ask before QML has bound the reader: it loads once bound.
    m_wanted = true;
    loadPage();
}

void TSFinishFileModel::loadPage()
{
    if (!m_reader || !m_cursor.begin())
        return;
    m_reader->getFinishFileList(m_cursor.nextPage(), kPageSize);
    m_reader->getTotalNum();
}

void TSFinishFileModel::resetData()
{
    // Also while a reload is under way: its answer may predate what made this
    // one (rows deleted meanwhile) and is dropped. The rows and the choice
    // stay until page 1 replaces them.
    m_cursor.restart();
    m_kept.reloading(m_rows.size());
    if (m_wanted)
        loadPage();
}

void TSFinishFileModel::rGetFinishFileList(bool rs, QList<FinishFileInfo> listData)
{
    Q_UNUSED(rs)
    // Another list on the same reader, or a page asked before a reload.
    if (!m_cursor.accept())
        return;
    takePage(listData);
    m_cursor.done(listData.size());
    // Read on while a row chosen before is not found again, "select all"
    // wants the rest, or fewer rows show than before the reload.
    if (m_cursor.more() && m_kept.readOn(m_rows.size()))
        loadPage();
    else
        m_kept.settle();
    emit loadNumChanged();
    dataCheck();
    emitSelection();
}

void TSFinishFileModel::takePage(const QList<FinishFileInfo>& rows)
{
    if (m_cursor.firstPage()) {
        // Page 1 replaces the rows, also by none: what was chosen stays
        // chosen, found by its id; the rest is looked for on the next pages.
        const HeldSelection before = selectionNow();
        m_select.clear();
        layOverRows(m_rows, rows, [](const FinishFileInfo& r) { return r.fId; }, rowMoves());
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(m_rows.size() - 1));
        m_kept.replacing();
        selectAgain(before);
        if (m_kept.everything()) {
            for (int i = 0; i < m_rows.size(); ++i)
                m_select.insert(i, m_rows.at(i).fId);
        }
        QSet<qlonglong> found;
        for (qint64 id : m_select)
            found.insert(id);
        m_kept.firstPage(before, found);
        selectionChanged(0, m_rows.size() - 1);
        return;
    }
    if (rows.isEmpty())
        return;
    const int first = m_rows.size();
    beginInsertRows(QModelIndex(), first, first + rows.size() - 1);
    m_rows.append(rows);
    endInsertRows();
    for (int i = first; i < m_rows.size(); ++i) {
        if (m_kept.claim(m_rows.at(i).fId) || m_kept.everything())
            m_select.insert(i, m_rows.at(i).fId);
    }
    selectionChanged(first, m_rows.size() - 1);
}

void TSFinishFileModel::rGetTotalNum(bool rs, int num)
{
    if (!rs)
        return;
    m_total = num;
    emit totalNumChanged();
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
    if (m_reader)
        m_reader->deleteAll();
}

void TSFinishFileModel::deleteItem(int itemIndex)
{
    if (!m_reader || itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    m_reader->deleteFinishFiles({m_rows.at(itemIndex)});
}

void TSFinishFileModel::deleteSelect()
{
    if (!m_reader)
        return;
    // The rows chosen (a question's snapshot under actOn, else the selection
    // now), from the bottom up; none chosen: nothing sent, and said.
    QList<FinishFileInfo> rows = chosen().records<FinishFileInfo>();
    if (rows.isEmpty()) {
        notifyNothingSelected();
        return;
    }
    std::reverse(rows.begin(), rows.end());
    m_reader->deleteFinishFiles(rows);
}

void TSFinishFileModel::rDeleteAll(bool rs)
{
    if (rs)
        resetData();
}

void TSFinishFileModel::rDeleteFinishFiles(bool rs, QList<FinishFileInfo> listData)
{
    // Only rows the database let go leave the list, found by their ids: the
    // rows may have moved since the request, and a failed delete keeps them.
    if (!rs)
        return;
    QSet<int> ids;
    for (const FinishFileInfo& r : listData) {
        ids.insert(r.fId);
        m_kept.drop(r.fId);
    }
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (ids.contains(m_rows.at(i).fId))
            removeRowAt(i);
    }
    dataCheck();
    if (m_reader)
        m_reader->getTotalNum();
    emit loadNumChanged();
    emitSelection();
}

void TSFinishFileModel::removeRowAt(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    QMap<int, qint64> shifted;
    for (auto it = m_select.cbegin(); it != m_select.cend(); ++it) {
        if (it.key() != row)
            shifted.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    }
    m_select = shifted;
}

// ---- selection --------------------------------------------------------------------

void TSFinishFileModel::emitSelection()
{
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

void TSFinishFileModel::selectionChanged(int first, int last)
{
    if (first <= last)
        emit dataChanged(index(first), index(last), {SelectedRole});
    emitSelection();
}

void TSFinishFileModel::allSelect()
{
    if (isAll()) {
        m_select.clear();
        m_kept.forgetAway();
    } else {
        // Every row, those not read yet too: they are read and chosen.
        for (int i = 0; i < m_rows.size(); ++i)
            m_select.insert(i, m_rows.at(i).fId);
        // Nothing shown yet: nothing to choose.
        if (m_cursor.more() && m_rows.size() > 0) {
            m_kept.chooseEverything();
            loadPage();
        }
    }
    selectionChanged(0, m_rows.size() - 1);
}

void TSFinishFileModel::singleSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    const bool wasSelected = m_select.contains(itemIndex);
    m_select.clear();
    m_kept.forgetAway();
    if (!wasSelected)
        m_select.insert(itemIndex, m_rows.at(itemIndex).fId);
    selectionChanged(0, m_rows.size() - 1);
}

void TSFinishFileModel::multiSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    if (!m_select.remove(itemIndex))
        m_select.insert(itemIndex, m_rows.at(itemIndex).fId);
    selectionChanged(itemIndex, itemIndex);
}

HeldSelection TSFinishFileModel::selectionNow() const
{
    HeldSelection now;
    for (auto it = m_select.cbegin(); it != m_select.cend(); ++it) {
        if (it.key() >= 0 && it.key() < m_rows.size())
            now.add(it.key(), qlonglong(it.value()), QVariant::fromValue(m_rows.at(it.key())));
    }
    now.items << m_kept.away().items;
    return now;
}

QVariant TSFinishFileModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant(qlonglong(m_rows.at(row).fId)) : QVariant();
}

void TSFinishFileModel::selectRows(const QList<int>& rows)
{
    m_select.clear();
    for (int row : rows) {
        if (row >= 0 && row < m_rows.size())
            m_select.insert(row, m_rows.at(row).fId);
    }
    selectionChanged(0, m_rows.size() - 1);
}

// ---- opening ----------------------------------------------------------------------

QString TSFinishFileModel::localPath(const FinishFileInfo& row, bool folderOnly)
{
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
    return row.isFolder ? DesktopOpener::showFolder(path) : DesktopOpener::openFile(path);
}

QString TSFinishFileModel::openLocation(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return QString();
    return DesktopOpener::showFolder(localPath(m_rows.at(itemIndex), true));
}
