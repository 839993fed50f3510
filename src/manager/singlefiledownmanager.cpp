/*
 * Fetches one file to a temporary path, checks it there and only then moves it into the folder
 * asked for. download() and stop() just emit signals, so the work happens in slots on the object's
 * own thread. oStartFile sets m_row and m_tempPath, which the reports of m_down read and update
 * until downloadFinish, downloadPause or fail ends the transfer, lifts the temporary file's in-use
 * mark and reports the row. init() must come before the first download(), since it makes the
 * connections.
 */
#include "singlefiledownmanager.h"
#include "transfertypes.h"

#include "downloadfailure.h"
#include "downloadfile.h"
#include "types/transferstate.h"
#include "storages/zandoril.h"
#include "storages/zandorildownload.h"
#include "utils/localname.h"
#include "utils/privatefile.h"
#include "utils/privatefolder.h"
#include "utils/utils.h"
#include "utils/logcategories.h"

#include <netsdk/types.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>

#include <sys/stat.h>

// The parent is not passed on, because a QObject with a parent cannot be moved to another thread;
// the creator has to delete the manager.
SingleFileDownManager::SingleFileDownManager(QObject* parent)
    : QObject(nullptr)
    , m_thread(this, QStringLiteral("SingleFileDownManager"))
{
    registerTransferMetaTypes();
    Q_UNUSED(parent)
}

SingleFileDownManager::~SingleFileDownManager()
{
    // Comes first because the slots on that thread use m_down and m_tempPath, which are taken down
    // below.
    m_thread.end();
    if (m_down) {
        // Disconnected before the release, so that a report made during it cannot reach a
        // half-destroyed manager.
        m_down->disconnect(this);
        m_down->releseUp();
        m_down.reset();
    }
    forgetTemp();
}

// Returns false without a session. Call it once: a second call would connect the two request
// signals again, and one request would run its slot twice.
bool SingleFileDownManager::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    connect(this, &SingleFileDownManager::sStartFile, this, &SingleFileDownManager::oStartFile);
    connect(this, &SingleFileDownManager::sPauseFile, this, &SingleFileDownManager::oPauseFile);
    m_down.reset(new ZandorilDownload(nullptr));
    connect(m_down.get(), &ZandorilDownload::downloadTaskCreate, this, &SingleFileDownManager::downloadTaskCreate);
    connect(m_down.get(), &ZandorilDownload::downloadProgress, this, &SingleFileDownManager::downloadProgress);
    connect(m_down.get(), &ZandorilDownload::downloadFinish, this, &SingleFileDownManager::downloadFinish);
    connect(m_down.get(), &ZandorilDownload::downloadPause, this, &SingleFileDownManager::downloadPause);
    connect(m_down.get(), &ZandorilDownload::downloadError, this, &SingleFileDownManager::downloadError);
    m_down->init(zr);
    return true;
}

void SingleFileDownManager::download(DownFileInfo fileInfo)
{
    emit sStartFile(fileInfo);
}

void SingleFileDownManager::stop()
{
    emit sPauseFile();
}

// The newline keeps the two ids apart in the digest: "ab" with "c" and "a" with "bc" give
// different scopes. The same row always maps to the same path within one temporary folder; without
// such a folder the result is empty.
QString SingleFileDownManager::tempPathOf(const DownFileInfo& row)
{
    const QString scope = Utils::md5(row.accessId + QLatin1Char('\n') + row.deviceId).left(12);
    const QString folder = Utils::getAppTempPath();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/s%1_").arg(scope) +
           Utils::md5(QStringLiteral("%1%2").arg(row.fileId).arg(row.fileName));
}

// Lifts only the mark. m_tempPath keeps its value after a transfer ends, which is why oStartFile
// also looks at the row's state before it stops anything.
void SingleFileDownManager::forgetTemp()
{
    if (!m_tempPath.isEmpty())
        Utils::setFileInUse(m_tempPath, false);
}

void SingleFileDownManager::oStartFile(DownFileInfo fileInfo)
{
    if (!m_down)
        return;
    // One file at a time: the one still running is stopped (its pause report
    // goes out and its temporary file goes).
    if (!m_tempPath.isEmpty() && m_row.fileState == TransferState::Running)
        m_down->stop();
    // The old row and path must last until here, as a pause report made during stop() reads both.
    m_row = fileInfo;
    m_row.fileState = TransferState::Running;
    m_tempPath = tempPathOf(m_row);
    if (m_tempPath.isEmpty()) {
        fail(DownloadFailure::noTempFolder(Utils::appTempPlace()));
        return;
    }
    // Marked before anything is written there; from here on, each way the transfer ends has to go
    // through forgetTemp().
    Utils::setFileInUse(m_tempPath, true);
    // The library makes the file anew from its first byte, never through a
    // link or a second name of a file elsewhere in its place; what cannot be
    // removed from there is named.
    if (!PrivateFile::clearPlace(m_tempPath)) {
        fail(DownloadFailure::inTheWay(m_tempPath));
        return;
    }
    sdk::cores::model::down_file_info info = DownloadFile::record(m_row, m_tempPath, 0);
    if (!m_down->start(info, false)) {
        // A transfer that never began reports nothing: say so instead of
        // leaving the pop-up waiting.
        fail(PrivateFile::removeUnlessRegular(m_tempPath) ? DownloadFailure::notStarted()
                                                          : DownloadFailure::inTheWay(m_tempPath));
    }
}

void SingleFileDownManager::oPauseFile()
{
    if (m_down)
        m_down->stop();
}

void SingleFileDownManager::downloadTaskCreate(bool isSucc, QString taskId)
{
    Q_UNUSED(isSucc)
    Q_UNUSED(taskId)
}

void SingleFileDownManager::downloadProgress(qint64 speed, qint64 written)
{
    m_row.fileWriteLen = written;
    // Clamped before narrowing to int: -5 becomes 0, and 3000000000 becomes INT_MAX.
    m_row.speed = static_cast<int>(qBound<qint64>(0, speed, INT_MAX));
    // 50 of 200 bytes gives 0.25; a size of zero or less gives 0 instead of a division by zero.
    m_row.progress = m_row.fileSize > 0 ? static_cast<float>(double(written) / double(m_row.fileSize)) : 0.0f;
    emit rDownProggress(m_row);
}

void SingleFileDownManager::downloadFinish()
{
    m_down->releseUp();
    // A file opens only when it is the whole version the device named, and
    // the file of that MD5 where the device knows one.
    const DownloadFile::Expected want = DownloadFile::expected(m_row, m_down->lastValidator());
    m_row.fileMd5 = want.md5;
    // Size and digest from one descriptor of the file the library wrote, in
    // the held temporary folder: a link, a FIFO or a second name put at its
    // name since is never followed, waited on or taken for the download.
    const PrivateFolder::Descriptor temp(PrivateFile::openRead(m_tempPath));
    struct stat st {};
    if (!temp.isOpen() || ::fstat(temp.get(), &st) != 0 || !PrivateFile::isOwn(st)) {
        // errno is read before the log line, which could change it, and counts only when the open
        // itself failed.
        const bool gone = !temp.isOpen() && errno == ENOENT;
        qCWarning(lcTransfer) << "SingleFileDownManager::downloadFinish - the temporary file is not the one written";
        fail(gone ? DownloadFailure::tempGone(QFileInfo(m_tempPath).path()) : DownloadFailure::inTheWay(m_tempPath));
        return;
    }
    const qint64 held = qint64(st.st_size);
    // A negative expected size means none is known and skips this test; 900 bytes held of 1000
    // fail as incomplete.
    if (want.size >= 0 && held != want.size) {
        qCWarning(lcTransfer) << "SingleFileDownManager::downloadFinish - got" << held << "bytes of" << want.size;
        fail(DownloadFailure::incomplete(held, want.size));
        return;
    }
    if (!want.md5.isEmpty() && Utils::fileMd5(temp.get(), held) != want.md5) {
        qCWarning(lcTransfer) << "SingleFileDownManager::downloadFinish - the file does not match its MD5";
        fail(DownloadFailure::checkFailed());
        return;
    }
    m_row.fileSize = held;
    QString folder = m_row.savePath;
    if (m_row.isSubItem && !m_row.pNamePath.isEmpty())
        folder += QLatin1Char('/') + LocalName::relativePath(m_row.pNamePath);
    // Cleared so that a refusal by the path tests does not report an error left by an earlier
    // call.
    errno = 0;
    // mkpath comes last, so no folder is made for an empty savePath or for a sub path that leads
    // out of it.
    if (m_row.savePath.isEmpty() || !LocalName::isUnder(folder, m_row.savePath) ||
        (!QDir(folder).exists() && !QDir().mkpath(folder))) {
        fail(DownloadFailure::folderNotMade(folder, errno));
        return;
    }
    qCDebug(lcTransfer) << "DownFolderPath: " << folder;
    QString path;
    int error = 0;
    if (!DownloadFile::moveToFreeName(m_row, m_tempPath, folder, path, &error)) {
        fail(DownloadFailure::notPlaced(m_row.fileName, held, folder, m_tempPath, error));
        return;
    }
    forgetTemp();
    m_row.fileState = TransferState::Finished;
    // From here savePath holds the path moveToFreeName gave, no longer the folder asked for.
    m_row.savePath = path;
    emit rDownFinish(m_row);
}

void SingleFileDownManager::downloadPause()
{
    if (!m_tempPath.isEmpty())
        DownloadFile::removeTemp(m_tempPath);
    forgetTemp();
    m_row.fileState = TransferState::Paused;
    emit rDownPause(m_row);
}

void SingleFileDownManager::downloadError(int code, QString msg)
{
    struct stat st {};
    // Worked out before fail(), which removes the temporary file: with 400 of 1000 bytes on disk,
    // the message is given 600.
    if (code == DownloadFailure::kDiskFull)
        msg = DownloadFailure::diskFull(m_row.fileName,
                                        m_row.fileSize - (PrivateFile::isRegular(m_tempPath, &st) ? st.st_size : 0));
    fail(msg);
}

// The failing end shared by the start, the final checks and the library's errors. It needs m_down,
// which oStartFile has checked by then, and accepts an empty m_tempPath when no temporary folder
// was found.
void SingleFileDownManager::fail(const QString& message)
{
    m_row.fileState = TransferState::Failed;
    m_row.msg = message;
    if (!m_tempPath.isEmpty())
        DownloadFile::removeTemp(m_tempPath);
    forgetTemp();
    emit rDownError(m_row);
    m_down->releseUp();
}
