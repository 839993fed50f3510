/*
 * Shows one selected picture out of a strip of thumbnails. Attaching a list through setZr copies
 * its pictures into the rows and takes its thumbnail and download services; reset should come
 * before the next list, since rows are appended. Selecting a row asks the thumbnail service for
 * its medium picture: a URL is shown at once, while an empty one opens the loading view until
 * rThumbFinished asks again. Downloads go through the link service or the device, depending on
 * where the files come from.
 */
#include "previewlistmodel.h"

#include "manager/networkshare.h"
#include "media/medialistsource.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "utils/common.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

namespace {

// rThumbFinished takes either of these two codes as success and anything else as failure.
constexpr int kThumbDone = 1;
constexpr int kThumbDoneStreamed = 100310;

// The network target a row's pictures come through: its device, or its link.
NetworkShare targetOf(const ZrFileInfo& file)
{
    return NetworkShare::set(file.mode, file.shareId, file.extractedCode);
}

int rowMediaType(const ZrFileInfo& file)
{
    // Tested before the folder check, so a Samba entry gets the Samba type even when it is not a
    // file.
    if (file.isSamba)
        return Common::MT_SMB;
    if (!file.isFile)
        return Common::MT_Folder;
    // Only the last suffix counts: "a.b.jpg" is looked up as "jpg", while "photo" and "photo."
    // have none and are of unknown type.
    const int dot = file.name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == file.name.size() - 1)
        return Common::MT_Unknown;
    return Utils::getMediaType(file.name.mid(dot + 1));
}

} // namespace

PreviewListModel::PreviewListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int PreviewListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant PreviewListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ZrFileInfo& file = m_rows.at(index.row());
    switch (role) {
    case FileMediaTypeRole:
        return file.type;
    case FilePictureThumbUrlRole:
    case FilePictureMediumUrlRole:
        // Both roles give the small thumbnail; the medium picture reaches the window through
        // mediumChanged.
        return thumbUrl(file);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PreviewListModel::roleNames() const
{
    return {
        { FileMediaTypeRole, "fileType" },
        { FilePictureThumbUrlRole, "filePictureThumbUrl" },
        { FilePictureMediumUrlRole, "filePictureMediumUrl" },
    };
}

ZandorilThumb* PreviewListModel::thumbService() const
{
    return qobject_cast<ZandorilThumb*>(m_thumb.data());
}

QUrl PreviewListModel::thumbUrl(const ZrFileInfo& file) const
{
    const auto type = Common::MediaType(rowMediaType(file));
    // USB files get the icon of their type, even pictures and videos, and the thumbnail service is
    // not asked.
    if (file.isUsb)
        return Utils::getThumbUrlDefault(type);
    ZandorilThumb* thumb = thumbService();
    if (thumb && (type == Common::MT_Image || type == Common::MT_Video)) {
        // Through the row's own target: a link's pictures are not on any device
        // of the session.
        return thumb->get(targetOf(file), type, file.id, file.ower, file.fileMd5, file.fileCatetory);
    }
    return Utils::getThumbUrlDefault(type);
}

void PreviewListModel::setZr(QObject* zr)
{
    // The sources change inside the reset, so views read every row again through the new thumbnail
    // service.
    beginResetModel();
    m_zr = zr;
    m_thumb = MediaListSource::thumb(zr);
    m_service = MediaListSource::service(zr);
    // Not emptied first: the window resets the model before attaching.
    m_rows.append(MediaListSource::files(zr, Common::MT_Image));
    connectSources();
    endResetModel();
    emit needDownloadChanged();
}

void PreviewListModel::connectSources()
{
    // Once per service: a window opened twice on one list gets each answer once.
    if (m_service) {
        // Connected by name because m_service is held as a plain QObject: it may be the device or
        // the link service.
        connect(m_service, SIGNAL(rAddDownFiles(ZR_HANDLE, bool)), this, SLOT(rAddDownFiles(ZR_HANDLE, bool)),
            Qt::UniqueConnection);
    }
    if (ZandorilThumb* thumb = thumbService())
        connect(thumb, &ZandorilThumb::sFinished, this, &PreviewListModel::rThumbFinished, Qt::UniqueConnection);
}

void PreviewListModel::setCurrentSelected(qint64 i)
{
    // With 5 rows, 0 to 4 can be selected. Anything outside leaves the selection and the picture
    // shown as they are.
    if (i < 0) {
        emit notifyStatus(1, tr("Is fisrt photo"), ToastInfo);
        return;
    }
    if (i >= m_rows.size()) {
        emit notifyStatus(1, tr("Is last photo"), ToastInfo);
        return;
    }
    // Set before mediumPicture is called, as that reads the selected row.
    m_selected = int(i);
    emit currentSelectedChanged();
    emit restDefultImg();
    setIsOriginal(false);
    bool original = false;
    const QUrl url = mediumPicture(original);
    setIsOriginal(original);
    // An empty URL means the picture is not ready; rThumbFinished sends mediumChanged once it
    // arrives.
    if (!url.isEmpty())
        emit mediumChanged(url);
    else
        emit showLoading();
}

QVariantMap PreviewListModel::currentInfo() const
{
    return hasSelection() ? m_rows.at(m_selected).toJSValue() : QVariantMap();
}

void PreviewListModel::setCurrentInfo(const QVariantMap& info)
{
    ZrFileInfo wanted;
    wanted.fromJSValue(info);
    // The first equal row is selected; when none matches, the selection stays and nothing is
    // emitted.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).equals(wanted)) {
            setCurrentSelected(row);
            return;
        }
    }
}

void PreviewListModel::setIsOriginal(bool original)
{
    m_isOriginal = original;
    emit isOriginalChanged();
}

bool PreviewListModel::needDownload() const
{
    return !(m_zr && MediaListSource::modeExtlink(m_zr) && MediaListSource::deviceMode(m_zr));
}

QUrl PreviewListModel::mediumPicture(bool& original) const
{
    // Cleared before the early return, so a caller never reads a leftover value when there is no
    // picture.
    original = false;
    ZandorilThumb* thumb = thumbService();
    if (!thumb || !hasSelection())
        return QUrl();
    const ZrFileInfo& file = m_rows.at(m_selected);
    return thumb->medium(targetOf(file), Common::MT_Image, file, original);
}

QUrl PreviewListModel::originalPicture() const
{
    // Passing true asks for the original; mediumPicture makes the same call with false.
    bool original = true;
    ZandorilThumb* thumb = thumbService();
    if (!thumb || !hasSelection())
        return QUrl();
    const ZrFileInfo& file = m_rows.at(m_selected);
    return thumb->medium(targetOf(file), Common::MT_Image, file, original);
}

void PreviewListModel::quickOriginal()
{
    const QUrl url = originalPicture();
    // isOriginal is left alone while the original is being fetched; rThumbFinished sets it on
    // arrival.
    if (url.isEmpty()) {
        emit showLoading();
        return;
    }
    setIsOriginal(true);
    emit mediumChanged(url);
}

void PreviewListModel::rThumbFinished(ThumbInfo info, int code, QString msg)
{
    const bool ok = code == kThumbDone || code == kThumbDoneStreamed;
    if (!info.isMedium()) {
        if (!ok)
            return;
        for (int row = 0; row < m_rows.size(); ++row) {
            const ZrFileInfo& file = m_rows.at(row);
            // The checksum must match as well as the id, so a result for other content under the
            // same id does not refresh the row.
            if (file.id == info.fileId && file.fileMd5 == info.fileMd5) {
                emit dataChanged(index(row), index(row), { FilePictureThumbUrlRole });
                return;
            }
        }
        return;
    }
    // A picture of a row no longer selected is not shown.
    if (!hasSelection() || m_rows.at(m_selected).id != info.fileId)
        return;
    // Placed after the selection check, so a late result for another picture does not close the
    // loading view of the current one. It closes on failure too.
    emit cancelLading();
    if (!ok) {
        qCInfo(lcMedia) << "PreviewListModel::rThumbFinished - picture failed" << info.fileId << code << msg;
        // Only a failed original gets a toast, as the user asked for it; a failed medium picture
        // is just logged.
        if (info.isOriginal())
            emit notifyStatus(1, tr("Original load faile"), ToastError);
        return;
    }
    QUrl url;
    if (info.isOriginal()) {
        // The service is asked again for the URL, as the result is used only to tell which picture
        // finished and how.
        url = originalPicture();
        setIsOriginal(true);
        emit notifyStatus(1, tr("Original load success"), ToastSuccess);
    } else {
        bool original = false;
        url = mediumPicture(original);
        setIsOriginal(original);
    }
    emit mediumChanged(url);
}

void PreviewListModel::rAddDownFiles(ZR_HANDLE handle, bool rs)
{
    if (!m_handle.owns(handle)) {
        qCDebug(lcMedia) << handle << " ZR_MYSELF is not me";
        return;
    }
    qCInfo(lcMedia) << "PreviewListModel::rAddDownFiles -" << rs;
}

void PreviewListModel::download(const QString& savePath)
{
    if (!hasSelection())
        return;
    const ZrFileInfo& file = m_rows.at(m_selected);
    const QList<ZrFileInfo> files { file };
    const ZR_HANDLE handle = m_handle.value();
    // A link's files need their share id and code to be downloaded, so they go through the link
    // service. If the service is not of the expected class, either branch falls through to the
    // warning.
    if (m_zr && MediaListSource::isLinkFiles(m_zr)) {
        if (auto* links = qobject_cast<ZandorilExtlink*>(m_service.data())) {
            const int kLinkDownload = 7;
            links->addDownloadFile(handle, NetworkShare::extlink(file.shareId, file.extractedCode), savePath, files,
                kLinkDownload);
            return;
        }
    } else if (auto* device = qobject_cast<ZandorilDevice*>(m_service.data())) {
        device->addDownloadFile(handle, savePath, files);
        return;
    }
    qCWarning(lcMedia) << "PreviewListModel::download - the list has no service to download through";
}

void PreviewListModel::reset()
{
    if (ZandorilThumb* thumb = thumbService())
        thumb->cancel();
    beginResetModel();
    // With -1 nothing is selected, so a late picture result is ignored. Attaching a new list does
    // not select a row either: setCurrentSelected has to follow.
    m_selected = -1;
    m_rows.clear();
    endResetModel();
}
