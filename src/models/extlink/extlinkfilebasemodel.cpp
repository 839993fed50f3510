/*
 * Lists the files and folders held in m_rows, keeps a selection by row and hands chosen files to
 * the link service for download. One service pointer serves two modes: linkService gives null in
 * device mode and deviceService gives null outside it, so callers test the result. m_folder and
 * m_link say where the list stands, and parentModel builds a destination folder from them.
 * Selection changes end in selectionChanged, which refreshes the rows and the derived properties.
 * A download ends in onAddDownFiles, reached by the service's signal or called directly when
 * queuing fails.
 */
#include "extlinkfilebasemodel.h"

#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "types/zrfolderinfo.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>

namespace {

constexpr int kNothingSelected = 1;
constexpr int kNotImplemented = 100201;
constexpr int kQueued = -1;
constexpr int kQueueFailed = 303;
// The destination-folder form of a link level.
constexpr int kLinkFolderType = 5;
constexpr int kLinkDiskType = 3;

} // namespace

ExtlinkFileBaseModel::ExtlinkFileBaseModel(QObject* parent)
    : BaseListModel(parent)
{
    // -1 stands for no current row; a selection that becomes empty returns to it.
    m_currentSelected = -1;
}

ExtlinkFileBaseModel::~ExtlinkFileBaseModel() = default;

int ExtlinkFileBaseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

Common::MediaType ExtlinkFileBaseModel::thumbType(const ZrFileInfo& file)
{
    // Tested first, so a samba entry gets MT_SMB whether or not it is a file. For files the text
    // after the last dot decides: "a.tar.gz" is looked up as "gz", while "notes" and "notes." have
    // no suffix and give MT_Unknown.
    if (file.isSamba)
        return Common::MT_SMB;
    if (!file.isFile)
        return Common::MT_Folder;
    const int dot = file.name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot >= 0 ? file.name.mid(dot + 1) : QString();
    return suffix.isEmpty() ? Common::MT_Unknown : Utils::getMediaType(suffix);
}

QVariant ExtlinkFileBaseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()))
        return QVariant();
    const ZrFileInfo& file = m_rows.at(index.row());
    switch (role) {
    case FileNameRole:
        return file.name;
    case FileIconRole: {
        // isSamba is not considered here, unlike in thumbType: a samba entry that is not a file
        // has the folder icon but the MT_SMB thumbnail.
        if (!file.isFile)
            return int(Common::MT_Folder);
        const int dot = file.name.lastIndexOf(QLatin1Char('.'));
        return int(Utils::getMediaType(dot >= 0 ? file.name.mid(dot + 1) : QString()));
    }
    case FileSizeRole:
        return file.isFile ? Utils::fileSizeFormat(file.fileLen) : QStringLiteral("--");
    case FileTimeRole:
        return Utils::dateTimeFormat(file.lastModified, QStringLiteral("yyyy-MM-dd HH:mm"));
    case FileThumbUrlRole:
        return getThumb(file);
    case SelectedRole:
        return m_selectedItems.contains(index.row());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ExtlinkFileBaseModel::roleNames() const
{
    // Qt's own role names and these: not the folder lists' wider set.
    QHash<int, QByteArray> names = BaseModel::roleNames();
    names.insert(FileNameRole, "$FileName");
    names.insert(FileIconRole, "$FileIcon");
    names.insert(FileSizeRole, "$FileSize");
    names.insert(FileTimeRole, "$FileTime");
    names.insert(FileThumbUrlRole, "$FileThumbUrl");
    names.insert(SelectedRole, "$Selected");
    return names;
}

// ---- properties ---------------------------------------------------------------------

ZandorilExtlink* ExtlinkFileBaseModel::linkService() const
{
    return m_deviceMode ? nullptr : qobject_cast<ZandorilExtlink*>(m_zr.data());
}

ZandorilDevice* ExtlinkFileBaseModel::deviceService() const
{
    return m_deviceMode ? qobject_cast<ZandorilDevice*>(m_zr.data()) : nullptr;
}

void ExtlinkFileBaseModel::setZr(QObject* zr)
{
    // Connections of the previous service go first. Otherwise its answers would still arrive, and
    // setDeviceMode, which passes the same service again, would double them.
    for (const QMetaObject::Connection& c : qAsConst(m_wiring))
        disconnect(c);
    m_wiring.clear();
    m_zr = zr;
    if (auto* links = qobject_cast<ZandorilExtlink*>(zr))
        m_wiring << connect(links, &ZandorilExtlink::rAddDownFiles, this, &ExtlinkFileBaseModel::onAddDownFiles);
    emit zrChanged();
}

void ExtlinkFileBaseModel::setThumb(QObject* thumb)
{
    // On the first call the stored connection is empty and disconnect merely returns false. Later
    // it stops the former thumbnail source from refreshing these rows.
    disconnect(m_thumbWiring);
    m_thumb = qobject_cast<ZandorilThumb*>(thumb);
    if (ZandorilThumb* thumbs = thumbService())
        m_thumbWiring = connect(thumbs, &ZandorilThumb::sFinished, this, &ExtlinkFileBaseModel::onThumbFinished);
    emit thumbChanged();
}

void ExtlinkFileBaseModel::setIsSort(bool on)
{
    // A binding that re-evaluates to the same value must not reload the page.
    if (m_isSort == on)
        return;
    m_isSort = on;
    emit isSortChanged();
}

void ExtlinkFileBaseModel::setSortType(int type)
{
    if (m_sortType == type)
        return;
    m_sortType = type;
    emit sortTypeChanged();
}

void ExtlinkFileBaseModel::setMy(const QVariantMap& map)
{
    m_folder.fromJSValue(map);
    emit myChanged();
    // parentModel is computed from m_folder and m_link, so a change of either has to announce it
    // too.
    emit parentChange();
}

void ExtlinkFileBaseModel::setDeviceMode(bool on)
{
    if (m_deviceMode == on)
        return;
    m_deviceMode = on;
    // Whichever of mode and service QML sets first, the answers follow the mode.
    if (m_zr)
        setZr(m_zr);
    emit deviceModeChanged();
}

void ExtlinkFileBaseModel::setExtlinkInfo(const QVariantMap& map)
{
    m_link.fromJsonValue(map);
    emit extlinkInfoChanged();
    emit isAuthChanged();
    emit parentChange();
}

QVariantMap ExtlinkFileBaseModel::parentModel() const
{
    ZrFolderInfo folder;
    // Folder id 0 is the top of the link, which takes its name from the link's title.
    const bool top = m_folder.id == 0;
    folder.fid = top ? 0 : m_folder.id;
    folder.name = top ? m_link.title : m_folder.name;
    folder.filePath = top ? QString() : m_folder.filePath;
    folder.isDevice = false;
    // The link's own identity travels in fields of the folder form: its userId as serialNo and its
    // fileId as groupId.
    folder.serialNo = m_link.userId;
    folder.groupId = static_cast<qint32>(m_link.fileId);
    folder.type = kLinkFolderType;
    folder.diskType = kLinkDiskType;
    // For a link titled "Trip", the top gives "/Trip". The folder "June" with upPath "/2023" gives
    // "/Trip/2023/June".
    folder.upPath = QLatin1Char('/') + m_link.title;
    if (!top)
        folder.upPath += m_folder.upPath + QLatin1Char('/') + m_folder.name;
    return folder.toJsonValue();
}

// ---- selection ------------------------------------------------------------------------

void ExtlinkFileBaseModel::selectionChanged(int first, int last)
{
    checkAll();
    // An empty list arrives as 0 and -1 and has no row to refresh, yet the properties below are
    // still announced, since clearing the list's selection changes them.
    if (!m_rows.isEmpty() && first <= last)
        emit dataChanged(index(first), index(last), {SelectedRole});
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

void ExtlinkFileBaseModel::allSelect()
{
    toggleAll();
    // The toggle may have emptied the selection, and the current row must not outlast it.
    if (m_selectedItems.isEmpty())
        setCurrentSelected(-1);
}

// Selects one row in place of whatever was selected; -1 clears, and a row out of range changes
// nothing. A row already selected stays as it is when isFocus is set. Without isFocus it clears
// everything: with rows 2 and 5 selected, a call for 2 leaves none.
void ExtlinkFileBaseModel::singleSelect(int itemIndex, bool isFocus)
{
    if (itemIndex == -1) {
        m_selectedItems.clear();
        setCurrentSelected(-1);
    } else if (!validRow(itemIndex)) {
        return;
    } else if (m_selectedItems.contains(itemIndex)) {
        if (isFocus)
            return;
        m_selectedItems.clear();
        setCurrentSelected(-1);
    } else {
        m_selectedItems.clear();
        m_selectedItems.insert(itemIndex, m_rows.at(itemIndex).id);
        setCurrentSelected(itemIndex);
    }
    // The rows that lost their selection may be anywhere, so the whole list is refreshed.
    selectionChanged(0, m_rows.size() - 1);
}

void ExtlinkFileBaseModel::multiSelect(int itemIndex)
{
    if (!validRow(itemIndex))
        return;
    // remove returns how many entries it took out, so 0 means the row was not selected and is
    // added now. If the current row is taken out, the lowest selected one follows it: with 3, 5
    // and 8 selected and 5 current, removing 5 makes 3 current, while removing 8 leaves 5.
    if (m_selectedItems.remove(itemIndex) == 0) {
        m_selectedItems.insert(itemIndex, m_rows.at(itemIndex).id);
        setCurrentSelected(itemIndex);
    } else if (m_currentSelected == itemIndex) {
        setCurrentSelected(m_selectedItems.isEmpty() ? -1 : m_selectedItems.firstKey());
    }
    selectionChanged(itemIndex, itemIndex);
}

QVariantMap ExtlinkFileBaseModel::get(int itemIndex)
{
    // -1 asks for the first selected row, the lowest because the map is sorted by row. Without a
    // selection it stays -1 and the answer is an empty map.
    const int row = itemIndex == -1 ? (m_selectedItems.isEmpty() ? -1 : m_selectedItems.firstKey()) : itemIndex;
    if (!validRow(row))
        return QVariantMap();
    ZrFileInfo file = m_rows.at(row);
    file.mediaType();
    return file.toJSValue();
}

QVariantList ExtlinkFileBaseModel::getSelectFolderIds()
{
    QVariantList ids;
    // Reads acting() as fileDownload does, so both work on the same choice while a dialog holds
    // its snapshot.
    for (const ZrFileInfo& f : acting().files) {
        if (!f.isFile)
            ids << qlonglong(f.id);
    }
    return ids;
}

// Appends to the caller's list without clearing it and returns the total: a list that came with 2
// entries and gains 3 returns 5.
int ExtlinkFileBaseModel::previews(QList<ZrFileInfo>& list, Common::MediaType type)
{
    for (ZrFileInfo file : qAsConst(m_rows)) {
        if (file.mediaType() == type)
            list << file;
    }
    return list.size();
}

// ---- opening and downloading -------------------------------------------------------------

void ExtlinkFileBaseModel::openFileItem(int itemIndex)
{
    if (!validRow(itemIndex))
        return;
    setCurrentSelected(itemIndex);
    ZrFileInfo file = m_rows.at(itemIndex);
    file.mediaType();
    // The entry's upPath is the path of the folder being shown. Inside "June" with upPath "/2023"
    // it becomes "/2023/June"; at the top, where the folder has no name, upPath is passed on
    // without an extra slash.
    file.upPath = m_folder.name.isEmpty() ? m_folder.upPath
                                          : m_folder.upPath + QLatin1Char('/') + m_folder.name;
    emit openFolder(file.toJSValue());
}

void ExtlinkFileBaseModel::fileOpen()
{
    notifyStatus(kNotImplemented, tr("No Impliment."), ToastInfo);
}

void ExtlinkFileBaseModel::fileDownload(QString savePath)
{
    ZandorilExtlink* links = linkService();
    if (!links)
        return;
    // Under a dialog's snapshot, the files chosen when it opened.
    const QList<ZrFileInfo> files = acting().files;
    if (files.isEmpty()) {
        notifyStatus(kNothingSelected, tr("not selected item."), ToastInfo);
        return;
    }
    // Shown only after the checks above, because their early returns bring no onAddDownFiles to
    // end it.
    links->showLoading();
    if (!links->addDownloadFile(handle(), share(), savePath, files, kLinkDownloadKind)) {
        // Nothing was queued, so no answer follows: end the wait here.
        onAddDownFiles(handle(), false);
    }
}

void ExtlinkFileBaseModel::onAddDownFiles(ZR_HANDLE handle, bool rs)
{
    // The service's signal reaches every model connected to it; the handle tells whose request is
    // answered.
    if (!isMine(handle, "onAddDownFiles"))
        return;
    if (ZandorilExtlink* links = linkService())
        links->cancelLading();
    if (rs) {
        notifyStatus(kQueued, tr("Already added to download"), ToastSuccess);
        // Queued files are deselected. After a failure the selection stays, so the same files can
        // be tried again.
        singleSelect(-1, false);
    } else {
        notifyStatus(kQueueFailed, tr("Failed to add file to download"), ToastError);
    }
}

// ---- thumbnails --------------------------------------------------------------------------

QUrl ExtlinkFileBaseModel::getThumb(const ZrFileInfo& file) const
{
    const Common::MediaType type = thumbType(file);
    ZandorilThumb* thumbs = thumbService();
    // Only images and videos have a thumbnail of their own. Samba entries never get this far,
    // whatever their name, since thumbType answers MT_SMB for them; they and the other types use
    // the default picture.
    if ((type == Common::MT_Image || type == Common::MT_Video) && thumbs)
        return thumbs->get(share(), type, file.id, file.ower, file.fileMd5, file.fileCatetory);
    return Utils::getThumbUrlDefault(type);
}

void ExtlinkFileBaseModel::onThumbFinished(ThumbInfo info, int code, QString msg)
{
    Q_UNUSED(msg)
    if (code != 1 && code != 100310)
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        // The id alone is not enough: a thumbnail made for other content of the same file has a
        // different fileMd5 and must not refresh the row. The signal makes a view read
        // FileThumbUrlRole again, which goes back through getThumb.
        if (m_rows.at(row).id == info.fileId && m_rows.at(row).fileMd5 == info.fileMd5) {
            emit dataChanged(index(row), index(row), {FileThumbUrlRole});
            return;
        }
    }
}
