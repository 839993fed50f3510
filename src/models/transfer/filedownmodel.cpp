/*
 * Fetches a single file for a page and reports how it went. A start turns the entry's map into a
 * download row, using the device and save folder of the session, and hands it to the fetcher. The
 * fetcher's signals then come back here and are passed on only while a download is active and the
 * file id matches. A finished document is opened on the desktop before success is announced.
 */
#include "filedownmodel.h"

#include "manager/failurereason.h"
#include "manager/singlefiledownmanager.h"
#include "types/deviceinfo.h"
#include "types/mediatypetable.h"
#include "storages/zandoril.h"
#include "transfermapform.h"
#include "types/transferstate.h"
#include "utils/common.h"
#include "utils/desktopopener.h"
#include "storages/zandoriltab.h"
#include "utils/utils.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {

// The application object, or a device tab's session.
Zandoril* sessionOf(QObject* object)
{
    // A tab is not a session itself but holds one, so it is tried first; a null object passes both
    // casts and gives null.
    if (auto* tab = qobject_cast<ZandorilTab*>(object))
        return tab->session();
    return dynamic_cast<Zandoril*>(object);
}

} // namespace

FileDownModel::FileDownModel(QObject* parent)
    : QObject(parent)
{
}

QObject* FileDownModel::down() const
{
    return m_down.data();
}

void FileDownModel::setDown(QObject* down)
{
    auto* manager = qobject_cast<SingleFileDownManager*>(down);
    // An object of another type casts to null, so setting one unbinds the present fetcher.
    // Returning on the same fetcher avoids connecting twice, which would deliver every report
    // twice.
    if (manager == m_down)
        return;
    if (m_down)
        m_down->disconnect(this);
    m_down = manager;
    if (m_down) {
        connect(m_down, &SingleFileDownManager::rDownProggress, this, &FileDownModel::onProgress);
        connect(m_down, &SingleFileDownManager::rDownFinish, this, &FileDownModel::onFinish);
        connect(m_down, &SingleFileDownManager::rDownPause, this, &FileDownModel::onPause);
        connect(m_down, &SingleFileDownManager::rDownError, this, &FileDownModel::onError);
    }
    emit downChanged();
}

void FileDownModel::setZr(QObject* zr)
{
    if (zr == m_zr)
        return;
    m_zr = zr;
    emit zrChanged();
}

bool FileDownModel::isDocument(const QString& fileName)
{
    // Goes by the name alone; the file's content is not looked at.
    switch (MediaTypeTable::ofName(fileName)) {
    case Common::MT_Doc:
    case Common::MT_Excel:
    case Common::MT_PPT:
    case Common::MT_PDF:
    case Common::MT_TXT:
    case Common::MT_Book:
        return true;
    default:
        return false;
    }
}

void FileDownModel::start(QVariantMap value)
{
    Zandoril* session = sessionOf(m_zr);
    // Refused before m_fileId and m_active are touched, so a download already followed stays
    // followed.
    if (!m_down || !session || value.isEmpty()) {
        qCWarning(lcTransfer) << "FileDownModel::start - no fetcher or session.";
        emit sDownFail(tr("Unknown error"));
        return;
    }
    const DeviceInfo device = session->getCurDeviceInfo();
    // The keys of a file entry's map form.
    DownFileInfo row;
    row.fileId = TransferMapForm::int64Of(value.value(QStringLiteral("id")));
    row.isFolder = false;
    row.fileName = value.value(QStringLiteral("name")).toString();
    row.ower = value.value(QStringLiteral("ower")).toString();
    row.accessId = device.accessId;
    row.deviceId = device.deviceId;
    row.fileMd5 = value.value(QStringLiteral("fileMd5")).toString();
    // Kept: an entry with a path of its own is fetched by that path.
    row.filePath = value.value(QStringLiteral("url")).toString();
    // The names cross over: the entry's url becomes the row's filePath, and the entry's filePath
    // becomes usbFilePath, as in DownFileInfo::fromEntry for a USB entry.
    row.usbFilePath = value.value(QStringLiteral("filePath")).toString();
    row.savePath = session->downloadPath();
    row.fileState = TransferState::Running;
    row.fileSize = TransferMapForm::int64Of(value.value(QStringLiteral("fileLen")));
    row.groupId = value.value(QStringLiteral("groupId")).toInt();
    row.fileCatetory = value.value(QStringLiteral("fileCatetory")).toInt();
    row.shareId = value.value(QStringLiteral("shareId")).toString();
    row.extractedCode = value.value(QStringLiteral("extractedCode")).toString();
    // Set before download() is called, so that a report emitted during that call already passes
    // the id check.
    m_fileId = row.fileId;
    m_active = true;
    m_down->download(row);
}

void FileDownModel::pause()
{
    // Cleared before stop(), so whatever the fetcher reports while stopping is ignored and does
    // not show as a failure.
    m_active = false;
    if (m_down)
        m_down->stop();
}

void FileDownModel::onProgress(DownFileInfo fileInfo)
{
    if (m_active && fileInfo.fileId == m_fileId)
        emit sDownProgress(fileInfo.progress);
}

void FileDownModel::onFinish(DownFileInfo fileInfo)
{
    if (!m_active || fileInfo.fileId != m_fileId)
        return;
    // A second report for the same file is ignored from here on.
    m_active = false;
    // Only documents open by themselves; anything else waits for the user.
    if (isDocument(QFileInfo(fileInfo.savePath).fileName())) {
        // An empty result means the file was opened. Otherwise sOpenFail takes the place of
        // sDownFinish, so one finish never emits both.
        const QString failed = DesktopOpener::openFile(fileInfo.savePath);
        if (!failed.isEmpty()) {
            emit sOpenFail(failed);
            return;
        }
    } else {
        qCDebug(lcTransfer) << "FileDownModel::onFinish - saved, not a document, not opened.";
    }
    emit sDownFinish();
}

void FileDownModel::onPause(DownFileInfo fileInfo)
{
    // Nothing to do: pause() has already ended the following of this download.
    Q_UNUSED(fileInfo)
}

void FileDownModel::onError(DownFileInfo fileInfo)
{
    if (!m_active || fileInfo.fileId != m_fileId)
        return;
    m_active = false;
    emit sDownFail(FailureReason::shown(fileInfo.msg));
}
