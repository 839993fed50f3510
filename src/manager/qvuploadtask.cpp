#include "qvuploadtask.h"
#include "transfertypes.h"

#include "failurereason.h"
#include "qvuploadmanager.h"
#include "storages/zandoril.h"
#include "storages/zandorilupload.h"
#include "types/deviceinfo.h"
#include "types/transferstate.h"
#include "utils/filemd5asyn.h"
#include "utils/handoff.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

namespace {

constexpr int kNotFound = 404;
constexpr int kLocalFailure = -1;
// Device types and the software versions from which they take large files
// without an MD5.
constexpr int kTypeTwo = 2;
constexpr int kTypeTwoNoMd5From = 4054;
constexpr int kTypeThree = 3;
constexpr int kTypeThreeNoMd5From = 5023;
// What the MD5 worker answers when it was stopped.
const char* const kMd5Stopped = "-1";

std::atomic<qint64> g_md5SizeLimit{QVUploadTask::kMd5SizeLimit};

} // namespace

QVUploadTask::QVUploadTask(QObject* parent, QThread* host)
    : QVTransferTask(parent, host)
    , m_up(new ZandorilUpload(nullptr))
    , m_md5(new FileMd5Asyn())
{
    registerTransferMetaTypes();
    m_md5->setAutoDelete(false);
}

QVUploadTask::~QVUploadTask()
{
    m_stopAsked = true;   // a transfer about to start on the task's thread does not
    shutdown();
    // The library upload, if any, is released by the wrapper's destructor.
    m_up->disconnect(this);
    m_up.reset();
    m_md5->disconnect(this);
    // A check still running on the pool goes once it ends.
    FileMd5Asyn::dispose(m_md5, m_md5Running);
}

void QVUploadTask::initDelegate(Zandoril* session, QVUploadManager* manager)
{
    m_session = session;
    m_manager = manager;
    connect(m_up.get(), &ZandorilUpload::uploadTaskCreate, this, &QVUploadTask::uploadTaskCreate);
    connect(m_up.get(), &ZandorilUpload::uploadProgress, this, &QVUploadTask::uploadProgress);
    connect(m_up.get(), &ZandorilUpload::uploadLastChunk, this, &QVUploadTask::uploadLastChunk);
    connect(m_up.get(), &ZandorilUpload::uploadFinish, this, &QVUploadTask::uploadFinish);
    connect(m_up.get(), &ZandorilUpload::uploadPause, this, &QVUploadTask::uploadPause);
    connect(m_up.get(), &ZandorilUpload::uploadError, this, &QVUploadTask::uploadError);
    connect(this, &QVUploadTask::sStartTask, this, &QVUploadTask::onStartTask);
    connect(this, &QVUploadTask::sStopTask, this, &QVUploadTask::onStopTask);
    connect(this, &QVUploadTask::sStartTry, this, &QVUploadTask::onStartTry);
    connect(m_md5.get(), &FileMd5Asyn::resultFileMd5, this, &QVUploadTask::resultFileMd5);
    m_up->init(session);
    if (manager) {
        m_up->setKeeper([this, manager](const UploadFileInfo& row, std::function<void()> done) {
            manager->keepIdsNow(this, row, std::move(done));
        });
    }
}

void QVUploadTask::setPDirId(qint64 dirId)
{
    m_pDirId = dirId;
}

void QVUploadTask::setPExternalPath(QString path)
{
    m_pExternalPath = path;
}

void QVUploadTask::startTask(UploadFileInfo& fInfo)
{
    // The task was made on the queue's thread and starts on its host, through
    // Qt's event queue.
    handoff::give(this);
    emit sStartTask(fInfo);
}

void QVUploadTask::stopTask(bool isDelete)
{
    Q_UNUSED(isDelete)
    m_stopAsked = true;
    emit sStopTask();
}

void QVUploadTask::startTry()
{
    emit sStartTry();
}

UploadFileInfo QVUploadTask::upInfo() const
{
    QMutexLocker lock(&m_rowLock);
    return m_row;
}

void QVUploadTask::setRow(const UploadFileInfo& row)
{
    QMutexLocker lock(&m_rowLock);
    m_row = row;
}

void QVUploadTask::setMd5SizeLimit(qint64 bytes)
{
    g_md5SizeLimit = bytes > 0 ? bytes : kMd5SizeLimit;
}

qint64 QVUploadTask::md5SizeLimit()
{
    return g_md5SizeLimit;
}

bool QVUploadTask::needsMd5(qint64 fileSize, int deviceType, int appCode, bool isPCDevice)
{
    if (fileSize <= md5SizeLimit())
        return true;
    const bool allowsWithout = (deviceType == kTypeTwo && appCode >= kTypeTwoNoMd5From) ||
                               (deviceType == kTypeThree && appCode >= kTypeThreeNoMd5From) || isPCDevice;
    return !allowsWithout;
}

bool QVUploadTask::isRetryCode(int code)
{
    static const int kFinal[] = {2014, 2001, 2002, 2201, 404, 403, 20205, 20204, 20203};
    for (int c : kFinal) {
        if (c == code)
            return false;
    }
    return true;
}

bool QVUploadTask::mayBeOnDevice(const UploadFileInfo& row)
{
    // The task id and the name are written before the first chunk goes, but
    // after the device made the task: a row stored as running counts even
    // without them.
    return !row.isFolder && (row.wasRunning || !row.taskId.isEmpty() || !row.remoteName.isEmpty());
}

// Only the first final report of a run goes out.
void QVUploadTask::report(void (QVUploadTask::*signal)(UploadFileInfo), int state)
{
    if (!claimReport())
        return;
    m_ended = true;
    UploadFileInfo row = upInfo();
    row.fileState = state;
    setRow(row);
    emit(this->*signal)(row);
}

void QVUploadTask::onStartTask(UploadFileInfo fInfo)
{
    handoff::take(this);
    setRow(fInfo);
    resetRetries();
    resetReport();
    m_stopped = false;
    m_md5Running = false;
    m_ended = false;
    m_checkWhole = mayBeOnDevice(fInfo);
    uploadData();
}

void QVUploadTask::tryUploadData()
{
    // A failure after the device gave a task (a lost answer to the finish,
    // say) may have left the file whole there: asked before it is sent again.
    if (!m_checkWhole)
        m_checkWhole = mayBeOnDevice(upInfo());
    uploadData();
}

// One attempt: the local file, the remote folders, the checksum, the transfer.
void QVUploadTask::uploadData()
{
    UploadFileInfo row = upInfo();
    if (!QFileInfo::exists(row.filePath)) {
        fail(kNotFound, FailureReason::keep("QVUploadTask", QT_TR_NOOP("File does not exist")));
        return;
    }
    if (row.isSubItem && !row.isDirCreated) {
        if (!makeFolders(row))
            return;
        if (row.isFolder) {
            // An empty folder of the tree is done once it exists remotely.
            finishRow();
            return;
        }
    }
    if (row.fileMd5.isEmpty()) {
        bool isNumber = false;
        const int appCode = m_session ? m_session->getCurDeviceInfo().appCode.toInt(&isNumber) : 0;
        const int deviceType = m_session ? m_session->getCurrentDeviceType() : 0;
        const bool isPC = m_session && m_session->isPCDevice();
        // A row the device is asked about goes with its MD5 whatever its
        // size: by its name alone, another file of that name and size would
        // pass for it.
        if (m_checkWhole || needsMd5(row.fileSize, deviceType, isNumber ? appCode : 0, isPC)) {
            m_md5Running = true;
            if (QFileInfo(row.filePath).size() <= FileMd5Asyn::hereLimit())
                m_md5->md5Here(row.filePath);
            else
                m_md5->md5(row.filePath);
            return;
        }
    }
    startTransfer();
}

// The chain of remote folders between the uploaded folder and the row; false
// (reported) when it could not be made.
bool QVUploadTask::makeFolders(UploadFileInfo& row)
{
    qint64 dirId = m_pDirId;
    QString path = m_pExternalPath;
    int code = 0;
    if (!m_manager || !m_manager->createUpFolder(row, dirId, path, code)) {
        fail(code, FailureReason::keep("QVUploadTask", QT_TR_NOOP("create Folder fail")));
        return false;
    }
    row.dirId = dirId;
    row.externalPath = path;
    row.isDirCreated = true;
    setRow(row);
    return true;
}

void QVUploadTask::startTransfer()
{
    UploadFileInfo row = upInfo();
    if (m_stopAsked) {
        pauseRow();   // the stop's own turn then finds the run ended
        return;
    }
    // A row that may be on the device is asked about first, by its task (a
    // task the device finished answers by the file it made, whatever that is
    // called now), else under the name the device gave it and with its MD5:
    // no other file of the folder is this one, whatever its content.
    if (!m_up->start(row, m_checkWhole)) {
        // The library made no upload (or the device is not reached): nothing
        // will be reported for it, so it goes through the retry rule here.
        qCWarning(lcTransfer) << "QVUploadTask::startTransfer - the upload did not start, fId" << row.fId;
        fail(kLocalFailure, FailureReason::keep("QVUploadTask", QT_TR_NOOP("Network Error")));
    }
}

void QVUploadTask::resultFileMd5(QString md5)
{
    m_md5Running = false;
    if (m_stopped || md5 == QLatin1String(kMd5Stopped)) {
        pauseRow();
        return;
    }
    if (md5.isEmpty()) {
        fail(kLocalFailure, FailureReason::keep("QVUploadTask", QT_TR_NOOP("Get Md5 Fail")));
        return;
    }
    UploadFileInfo row = upInfo();
    row.fileMd5 = md5;
    setRow(row);
    emit rUploadMD5(row);
    startTransfer();
}

void QVUploadTask::fail(int code, const QString& message)
{
    // A failure after the run ended (the library's status following a refused
    // task id) has nothing left to retry.
    if (m_ended)
        return;
    if (m_stopped) {
        pauseRow();
        return;
    }
    m_up->releseUp();
    if (isRetryCode(code) && takeRetry()) {
        qCDebug(lcTransfer) << "QVUploadTask::fail - retry" << retries() << "after code" << code;
        startTry();
        return;
    }
    UploadFileInfo row = upInfo();
    row.msg = message;
    setRow(row);
    report(&QVUploadTask::rUploadError, TransferState::Failed);
}

void QVUploadTask::finishRow()
{
    m_up->releseUp();
    UploadFileInfo row = upInfo();
    row.fileWriteLen = row.fileSize;
    row.progress = 1.0f;
    setRow(row);
    report(&QVUploadTask::rUploadFinish, TransferState::Finished);
}

void QVUploadTask::pauseRow()
{
    report(&QVUploadTask::rUploadPause, TransferState::Paused);
}

void QVUploadTask::onStartTry()
{
    scheduleRetry();
}

void QVUploadTask::onStopTask()
{
    m_stopped = true;
    if (m_ended)
        return;
    if (cancelRetry()) {
        pauseRow();
    } else if (m_md5Running) {
        m_md5->stop();   // its "-1" answer reports the pause
    } else if (m_up->hasSendFinish()) {
        // Every byte is with the library: the transfer's own end decides.
    } else {
        m_up->stop();   // reports the pause
    }
}

void QVUploadTask::uploadTaskCreate(UploadFileInfo fInfo, bool isSucc, QString taskId)
{
    if (!isSucc) {
        m_up->releseUp();
        UploadFileInfo row = upInfo();
        // The library's failure that follows says the same; this one comes first.
        row.msg = ZandorilUpload::errorText(ZandorilUpload::kNoUploadTask);
        setRow(row);
        report(&QVUploadTask::rUploadError, TransferState::Failed);
        return;
    }
    UploadFileInfo row = upInfo();
    row.taskId = taskId;
    if (!fInfo.remoteName.isEmpty())
        row.remoteName = fInfo.remoteName;
    setRow(row);
    emit rUploadTaskId(row, taskId);
}

void QVUploadTask::uploadProgress(UploadFileInfo fInfo, qint64 speed, qint64 sent)
{
    UploadFileInfo row = upInfo();
    row.fileWriteLen = sent;
    row.speed = static_cast<int>(qBound<qint64>(0, speed, INT_MAX));
    row.progress = fInfo.progress;
    row.fileState = TransferState::Running;
    setRow(row);
    emit rUploadProgress(row);
}

void QVUploadTask::uploadLastChunk(UploadFileInfo fInfo)
{
    UploadFileInfo row = upInfo();
    row.fileWriteLen = fInfo.fileWriteLen;
    row.taskId = fInfo.taskId;
    row.progress = row.fileSize > 0 ? float(qMin(1.0, double(row.fileWriteLen) / double(row.fileSize))) : 0.0f;
    setRow(row);
    emit rUploadLastChunk(row);
}

void QVUploadTask::uploadFinish(UploadFileInfo fInfo)
{
    Q_UNUSED(fInfo)
    finishRow();
}

void QVUploadTask::uploadPause(UploadFileInfo fInfo)
{
    Q_UNUSED(fInfo)
    pauseRow();
}

void QVUploadTask::uploadError(UploadFileInfo fInfo, int code, QString msg)
{
    Q_UNUSED(fInfo)
    fail(code, msg);
}
