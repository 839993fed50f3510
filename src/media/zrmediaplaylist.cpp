/*
 * Fills a flat list model with the videos, the music or both of a file list and keeps one selected
 * row number beside it. setZr copies the records in according to m_pType, so a type set after it
 * counts only at the next setZr. next, previous, add and setCurrentInfo all end in
 * setCurrentSelected, the one place that checks the range, stores the number and signals the
 * change. The number survives a refill, so it can lie beyond the rows.
 */
#include "zrmediaplaylist.h"

#include "media/medialistsource.h"
#include "utils/common.h"
#include "utils/logcategories.h"

#include <QtCore/QUrl>
#include <QtQml/QJSValue>

ZrMediaPlayList::ZrMediaPlayList(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ZrMediaPlayList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ZrMediaPlayList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ZrFileInfo& file = m_rows.at(index.row());
    switch (role) {
    case FileMediaTypeRole:
        return file.type;
    case FileNameRole:
        return file.name;
    case FileUrlRole:
        return file.filePath;
    case FileCheckedRole:
        return index.row() == m_selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ZrMediaPlayList::roleNames() const
{
    return {
        { FileMediaTypeRole, "fileType" },
        { FileNameRole, "fileName" },
        { FileUrlRole, "fileUrl" },
        { FileCheckedRole, "checked" },
    };
}

void ZrMediaPlayList::setZr(QObject* zr)
{
    beginResetModel();
    m_zr = zr;
    m_thumb = MediaListSource::thumb(zr);
    m_service = MediaListSource::service(zr);
    m_rows.clear();
    // With both flags the videos come first.
    if (m_pType & LVideo)
        m_rows.append(MediaListSource::files(zr, Common::MT_Video));
    if (m_pType & LMusic)
        m_rows.append(MediaListSource::files(zr, Common::MT_Music));
    endResetModel();
}

void ZrMediaPlayList::setCurrentSelected(qint64 i)
{
    if (i < 0 || i >= m_rows.size())
        return;
    m_selected = int(i);
    emit currentSelectedChanged();
    // The row that loses its mark is not remembered, so the range covers the whole list: going
    // from row 1 to row 3 has to refresh both.
    emit dataChanged(index(0), index(m_rows.size() - 1), { FileNameRole, FileCheckedRole });
}

QVariantMap ZrMediaPlayList::currentInfo() const
{
    // After a refill from 6 rows to 3, a selection of 5 names no file and gives an empty map.
    if (m_selected < 0 || m_selected >= m_rows.size())
        return QVariantMap();
    return m_rows.at(m_selected).toJSValue();
}

void ZrMediaPlayList::setCurrentInfo(const QVariantMap& info)
{
    ZrFileInfo wanted;
    wanted.fromJSValue(info);
    int row = 0;
    while (row < m_rows.size() && !m_rows.at(row).equals(wanted))
        ++row;
    // No match asks for the row count, which selects nothing.
    setCurrentSelected(row);
}

void ZrMediaPlayList::setPType(PlayType type)
{
    if (type == m_pType)
        return;
    m_pType = type;
    emit pTypeChanged();
}

void ZrMediaPlayList::add(const QVariant& input)
{
    QVariant value = input;
    // An object passed from QML can arrive wrapped in a QJSValue, which would match neither branch
    // below.
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    ZrFileInfo file;
    const int type = value.userType();
    if (type == QMetaType::QUrl || type == QMetaType::QString) {
        const QUrl url = value.toUrl();
        // Only a file of this computer can be played from a URL.
        if (!url.isLocalFile()) {
            qCWarning(lcMedia) << "ZrMediaPlayList::add - not a local file:" << url.scheme();
            return;
        }
        file.local = true;
        file.isFile = true;
        file.filePath = url.toLocalFile();
        file.name = url.fileName(QUrl::FullyDecoded);
        file.mediaType();
    } else if (type == QMetaType::QVariantMap) {
        file.fromJSValue(value.toMap());
    } else {
        qCWarning(lcMedia) << "ZrMediaPlayList::add - neither a file URL nor a file record:" << value.typeName();
        return;
    }
    // No check for duplicates: a file added twice has two rows.
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(file);
    endInsertRows();
    setCurrentSelected(0);
}

void ZrMediaPlayList::next()
{
    // On the last of 3 rows this asks for row 3, which setCurrentSelected refuses. The other
    // branch runs when the list is empty or a refill left the selection beyond it; it goes to row
    // 0 if there is one.
    if (m_selected < m_rows.size())
        setCurrentSelected(m_selected + 1);
    else
        setCurrentSelected(0);
}

void ZrMediaPlayList::previous()
{
    setCurrentSelected(m_selected > 0 ? m_selected - 1 : 0);
}
