#include "qvdowntask.h"
#include "transfertypes.h"

#include "types/transferstate.h"
#include "downloadfile.h"
#include "storages/zandoril.h"
#include "storages/zandorildownload.h"
#include "utils/utils.h"
#include "utils/logcategories.h"

#include <netsdk/types.h>

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

namespace {

constexpr int kNotFound = 404;
constexpr int kLocalFailure = -1;
// An empty file whose free name was taken meanwhile tries the next one, this
// many times.
constexpr int kCreateAttempts = 16;

// The bytes an earlier run left in the temporary file, when they can be kept.
qint64 resumeOffset(const QString& tempPath, qint64 fileSize)
{
    const QFileInfo fi(tempPath);
    if (!fi.exists() || !fi.isFile())
        return 0;
    const qint64 have = fi.size();
    return have > 0 && have < fileSize ? have : 0;
}

} // namespace

QVDownTask::QVDownTask(QObject* parent, QThread* host)
    : QVTransferTask(parent, host)
    , m_down(new ZandorilDownload(nullptr))
{
    registerTransferMetaTypes();
}

QVDownTask::~QVDownTask()
{
    shutdown();
    // The library transfer, if any, is released by the wrapper's destructor.
    m_down->disconnect(this);
    m_down.reset();
    releaseTemp();
}

void QVDownTask::initDelegate(Zandoril* session)
{
    m_session = session;
    connect(m_down.get(), &ZandorilDownload::downloadTaskCreate, this, &QVDownTask::onDownloadTaskCreate);
    connect(m_down.get(), &ZandorilDownload::downloadProgress, this, &QVDownTask::onDownloadProgress);
    connect(m_down.get(), &ZandorilDownload::downloadFinish, this, &QVDownTask::onDownloadFinish);
    connect(m_down.get(), &ZandorilDownload::downloadPause, this, &QVDownTask::onDownloadPause);
    connect(m_down.get(), &ZandorilDownload::downloadError, this, &QVDownTask::onDownloadError);
    connect(this, &QVDownTask::sStartTask, this, &QVDownTask::onStartTask);
    connect(this, &QVDownTask::sStopTask, this, &QVDownTask::onStopTask);
    connect(this, &QVDownTask::sStartTry, this, &QVDownTask::onStartTry);
    m_down->init(session);
}

void QVDownTask::setFolderName(const QString& name)
{
    m_folderName = name;
}

void QVDownTask::startTask(DownFileInfo& row)
{
    emit sStartTask(row);
}

void QVDownTask::stopTask(bool isDelete)
{
    emit sStopTask(isDelete);
}

void QVDownTask::startTry()
{
    emit sStartTry();
}

DownFileInfo QVDownTask::downInfo() const
{
    QMutexLocker lock(&m_rowLock);
    return m_row;
}

void QVDownTask::setRow(const DownFileInfo& row)
{
    QMutexLocker lock(&m_rowLock);
    m_row = row;
}

void QVDownTask::report(void (QVDownTask::*signal)(DownFileInfo))
{
    if (!claimReport())
        return;
    releaseTemp();
    emit(this->*signal)(downInfo());
}

void QVDownTask::releaseTemp()
{
    if (!m_tempPath.isEmpty())
        Utils::setFileInUse(m_tempPath, false);
}

void QVDownTask::onStartTask(DownFileInfo row)
{
    setRow(row);
    resetRetries();
    resetReport();
    m_isDelete = false;
    m_stopped = false;
    tryUploadData();
}

// One attempt, as the row asks: an empty folder or an empty file is made
// here, anything else is fetched.
void QVDownTask::tryUploadData()
{
    const DownFileInfo row = downInfo();
    if (row.isFolder || row.fileSize <= 0) {
        finishLocally();
        return;
    }
    downloadData();
}

void QVDownTask::finishLocally()
{
    DownFileInfo row = downInfo();
    QString folder;
    if (!row.createDwonFolder(m_folderName, folder)) {
        fail(kLocalFailure, QStringLiteral("Create Folder fail"));
        return;
    }
    QString path = folder;
    if (!row.isFolder) {
        QFile file;
        bool made = false;
        for (int n = 0; n < kCreateAttempts && !made; ++n) {
            if (!row.getNewDownFile(folder, path, n))
                break;
            file.setFileName(path);
            // NewOnly: a file that appeared meanwhile is never truncated.
            made = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        }
        if (!made) {
            fail(kLocalFailure, QStringLiteral("Create Folder fail"));
            return;
        }
        file.close();
    }
    row.fileState = TransferState::Finished;
    row.savePath = path;
    setRow(row);
    report(&QVDownTask::rDownFinish);
}

void QVDownTask::downloadData()
{
    const DownFileInfo row = downInfo();
    row.getTempSavePath(m_tempPath);
    // What an earlier run (or a run before a restart) fetched is kept.
    sdk::cores::model::down_file_info info =
        DownloadFile::record(row, m_tempPath, resumeOffset(m_tempPath, row.fileSize));
    Utils::setFileInUse(m_tempPath, true);
    if (!m_down->start(info, false)) {
        // Nothing will be reported for a transfer that never began.
        qCWarning(lcTransfer) << "QVDownTask::downloadData - the transfer did not start, fId" << row.fId;
        fail(kLocalFailure, tr("Network Error"));
    }
}

void QVDownTask::onStartTry()
{
    scheduleRetry();
}

void QVDownTask::onDownloadTaskCreate(bool isSucc, QString taskId)
{
    Q_UNUSED(isSucc)
    Q_UNUSED(taskId)
}

void QVDownTask::onDownloadProgress(qint64 speed, qint64 written)
{
    DownFileInfo row = downInfo();
    row.fileWriteLen = written;
    row.speed = static_cast<int>(qBound<qint64>(0, speed, INT_MAX));
    row.progress = row.fileSize > 0 ? static_cast<float>(double(written) / double(row.fileSize)) : 0.0f;
    setRow(row);
    emit rDownProgress(row);
}

void QVDownTask::onDownloadFinish()
{
    m_down->releseUp();
    // Finished while a delete was on its way: the row is gone, so is its file.
    if (m_stopped && m_isDelete) {
        onDownloadPause();
        return;
    }
    DownFileInfo row = downInfo();
    QString folder;
    if (!row.createDwonFolder(m_folderName, folder)) {
        fail(kLocalFailure, QStringLiteral("Create Folder fail"));
        return;
    }
    QString path;
    if (!DownloadFile::moveToFreeName(row, m_tempPath, folder, path)) {
        fail(kLocalFailure, QStringLiteral("Move file fail"));
        return;
    }
    row.fileState = TransferState::Finished;
    row.savePath = path;
    row.fileWriteLen = row.fileSize;
    row.progress = 1.0f;
    setRow(row);
    report(&QVDownTask::rDownFinish);
}

void QVDownTask::onDownloadPause()
{
    if (m_isDelete && !m_tempPath.isEmpty() && QFile::exists(m_tempPath))
        QFile::remove(m_tempPath);
    DownFileInfo row = downInfo();
    row.fileState = TransferState::Paused;
    setRow(row);
    report(&QVDownTask::rDownPause);
}

void QVDownTask::onDownloadError(int code, QString msg)
{
    fail(code, msg);
}

void QVDownTask::fail(int code, const QString& message)
{
    m_down->releseUp();
    // The library's failure crossed a stop: the stop (and a delete's removal
    // of the temporary file) wins over a retry.
    if (m_stopped) {
        onDownloadPause();
        return;
    }
    if (code != kNotFound && takeRetry()) {
        qCDebug(lcTransfer) << "QVDownTask::fail - retry" << retries() << "after code" << code;
        startTry();
        return;
    }
    DownFileInfo row = downInfo();
    row.fileState = TransferState::Failed;
    row.msg = message;
    setRow(row);
    report(&QVDownTask::rDownError);
}

void QVDownTask::onStopTask(bool isDelete)
{
    m_isDelete = isDelete;
    m_stopped = true;
    if (cancelRetry()) {
        onDownloadPause();
        return;
    }
    m_down->stop();
}
