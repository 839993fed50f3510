#include "qvdowntask.h"
#include "transfertypes.h"

#include "failurereason.h"
#include "types/transferstate.h"
#include "downloadfailure.h"
#include "downloadfile.h"
#include "storages/zandoril.h"
#include "storages/zandorildownload.h"
#include "utils/filemd5asyn.h"
#include "utils/localname.h"
#include "utils/privatefile.h"
#include "utils/utils.h"
#include "utils/logcategories.h"

#include <netsdk/types.h>

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr int kWrongShareCode = 2202;
// The library's failure for an answer that does not hold the range asked.
constexpr int kRangeMismatch = DownloadFailure::kRangeMismatch;
// A failure of the transfer that another attempt may mend.
constexpr int kTransferFailure = DownloadFailure::kTransport;
// Failures that another attempt cannot mend: the file is gone, the disk full,
// a local folder or file that cannot be written.
bool isFinal(int code)
{
    return code == DownloadFailure::kNotFound || code == DownloadFailure::kDiskFull ||
           code == DownloadFailure::kLocalFile;
}
// The code of a local write that failed with errno error.
int localFailure(int error)
{
    return DownloadFailure::isDiskFull(error) ? DownloadFailure::kDiskFull : DownloadFailure::kLocalFile;
}
// An empty file whose free name was taken meanwhile tries the next one, this
// many times.
constexpr int kCreateAttempts = 16;

// What the MD5 worker answers when it was stopped.
const char* const kMd5Stopped = "-1";

} // namespace

QVDownTask::QVDownTask(QObject* parent, QThread* host)
    : QVTransferTask(parent, host)
    , m_down(new ZandorilDownload(nullptr))
    , m_md5(new FileMd5Asyn())
{
    registerTransferMetaTypes();
    m_md5->setAutoDelete(false);
}

QVDownTask::~QVDownTask()
{
    shutdown();
    // The library transfer, if any, is released by the wrapper's destructor.
    m_down->disconnect(this);
    m_down.reset();
    m_md5->disconnect(this);
    // A check still running on the pool goes once it ends.
    FileMd5Asyn::dispose(m_md5, m_checking);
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
    connect(m_md5.get(), &FileMd5Asyn::resultFileMd5, this, &QVDownTask::resultFileMd5);
    m_down->setFinalProgressWithFinish(true);
    m_down->init(session);
}

void QVDownTask::setFolderName(const QString& name)
{
    m_folderName = name;
}

void QVDownTask::setTempFolder(const QString& folder)
{
    m_tempFolder = folder;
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

void QVDownTask::removeTemp()
{
    DownloadFile::removeTemp(m_tempPath, downInfo().downFolderPath(m_folderName));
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
    m_checking = false;
    m_digestKept = false;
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
        const int error = errno;
        fail(localFailure(error), DownloadFailure::folderNotMade(folder, error));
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
            const int error = errno;
            fail(localFailure(error), DownloadFailure::notSaved(folder, error));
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
    // The queue's look at the temporary folder serves a first attempt; a
    // retry looks again (and makes it anew where it went).
    const QString tempFolder = m_tempFolder.isEmpty() || retries() > 0 ? Utils::getAppTempPath() : m_tempFolder;
    // A temporary folder that is not the client's own is not written, and
    // no other place stands in for it: no attempt mends that.
    if (tempFolder.isEmpty()) {
        fail(DownloadFailure::kLocalFile, DownloadFailure::noTempFolder(Utils::appTempPlace()));
        return;
    }
    m_tempPath = row.tempSavePathIn(tempFolder);
    // Nothing held: nothing placed before, nothing to continue.
    struct stat held {};
    const bool holds = PrivateFile::entryOf(m_tempPath, held);
    if (holds && finishPlacedBefore(held))
        return;
    // Anything but a regular file in its place (a link, a FIFO, an empty
    // folder) goes: the library makes the file anew. What cannot go is named,
    // once: no attempt mends it, and the device is not to blame.
    if (holds && !PrivateFile::removeUnlessRegular(m_tempPath)) {
        fail(DownloadFailure::kLocalFile, DownloadFailure::inTheWay(m_tempPath));
        return;
    }
    // What an earlier run (or a run before a restart) fetched is continued,
    // from the same remote version only.
    m_sideFile = false;
    // A version kept beside no file names no bytes, and is not read; the side
    // file is still replaced before a byte is written, and goes when the file
    // is placed.
    struct stat side {};
    const QString validator =
        holds ? DownloadFile::readValidator(m_tempPath, &m_sideFile) : QString();
    if (!holds)
        m_sideFile = PrivateFile::entryOf(DownloadFile::validatorPath(m_tempPath), side);
    // A side file is written only beside held bytes or a kept version: where
    // neither is, no kill can have left one half-written.
    if (holds || m_sideFile)
        DownloadFile::removeHalfWrittenSides(m_tempPath);
    // Only bytes that still are what the library wrote are continued: the
    // library checks them against the digest it gave of them first.
    const DownloadFile::Kept kept = DownloadFile::resumeFrom(m_tempPath, row.fileSize, validator);
    sdk::cores::model::down_file_info info = DownloadFile::record(row, m_tempPath, kept.offset);
    info.validator = Utils::fromUnicode(validator);
    info.kept_digest = Utils::fromUnicode(kept.digest);
    // The version of the bytes is what lets a later run continue them. Where
    // a side file is there already it is replaced before a byte is written,
    // so it never names bytes of another version; otherwise it is written
    // once the file holds part of the answer, and a file that came whole in
    // one piece needs none.
    m_down->setValidatorSink([temp = m_tempPath](const QString& v) { DownloadFile::keepValidator(temp, v); },
                             m_sideFile ? ZandorilDownload::KeepValidator::BeforeBytes
                                        : ZandorilDownload::KeepValidator::WhenPartial);
    m_down->setKeptSink([this, temp = m_tempPath](qint64 done, const QString& digest) {
        DownloadFile::keepDigest(temp, done, digest);
        m_digestKept = true;
    });
    Utils::setFileInUse(m_tempPath, true);
    if (!m_down->start(info, false)) {
        // Nothing will be reported for a transfer that never began.
        qCWarning(lcTransfer) << "QVDownTask::downloadData - the transfer did not start, fId" << row.fId;
        // The library could not make its file: something took its place since.
        if (!PrivateFile::removeUnlessRegular(m_tempPath))
            fail(DownloadFailure::kLocalFile, DownloadFailure::inTheWay(m_tempPath));
        else
            fail(kTransferFailure, DownloadFailure::notStarted());
    }
}

// A run that ended between putting the file in place and letting its row go
// left its temporary name on it (or a note of where it went): that file is
// this row's, and not fetched again.
bool QVDownTask::finishPlacedBefore(const struct stat& held)
{
    DownFileInfo row = downInfo();
    // Looked at, not made: a file placed before lies in a folder that is there.
    const QString folder = row.downFolderPath(m_folderName);
    QString path;
    if (row.savePath.isEmpty() || !LocalName::isUnder(folder, row.savePath) ||
        !DownloadFile::placedBefore(row, m_tempPath, held, folder, path)) {
        // A second name of a file that is no longer the one placed (changed
        // since) is let go before anything writes through it.
        if (S_ISREG(held.st_mode) && held.st_nlink > 1)
            removeTemp();
        return false;
    }
    qCDebug(lcTransfer) << "QVDownTask::finishPlacedBefore - placed by an earlier run, fId" << row.fId;
    DownloadFile::removeKeptSides(m_tempPath);
    row.fileState = TransferState::Finished;
    row.savePath = path;
    row.fileSize = QFileInfo(path).size();
    row.fileWriteLen = row.fileSize;
    row.progress = 1.0f;
    setRow(row);
    report(&QVDownTask::rDownFinish);
    return true;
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
    qint64 speed = 0;
    qint64 written = 0;
    if (m_down->takeFinalProgress(speed, written))
        onDownloadProgress(speed, written);
    // The library's transfer is let go with the task (or before a retry): by
    // then its thread has ended, where here it may still be unwinding.
    // Finished while a delete was on its way: the row is gone, so is its file.
    if (m_stopped && m_isDelete) {
        onDownloadPause();
        return;
    }
    DownFileInfo row = downInfo();
    // The bytes are the version the device named; where that differs from the
    // one the row was made for, the file changed meanwhile and this is it now.
    const DownloadFile::Expected want = DownloadFile::expected(row, m_down->lastValidator());
    if (want.changed)
        qCDebug(lcTransfer) << "QVDownTask::onDownloadFinish - the remote file changed, fId" << row.fId;
    row.fileMd5 = want.md5;
    if (want.size >= 0)
        row.fileSize = want.size;
    setRow(row);
    struct stat held {};
    m_heldSize = PrivateFile::isRegular(m_tempPath, &held) ? qint64(held.st_size) : 0;
    if (want.size >= 0 && m_heldSize != want.size) {
        // The answer was whole by its own count, not the file: nothing of it
        // is kept, and the next attempt starts from the first byte.
        qCWarning(lcTransfer) << "QVDownTask::onDownloadFinish - got" << m_heldSize << "bytes of" << want.size
                              << ", fId" << row.fId;
        removeTemp();
        fail(kRangeMismatch, DownloadFailure::incomplete(m_heldSize, want.size));
        return;
    }
    if (DownloadFile::isMd5(row.fileMd5)) {
        m_expectedMd5 = row.fileMd5.toLower();
        // Written whole by this transfer: its bytes were hashed on their way
        // into the file, which need not be read again.
        const QString written = m_down->writtenMd5();
        if (!written.isEmpty()) {
            resultFileMd5(written);
            return;
        }
        m_checking = true;
        if (m_heldSize <= FileMd5Asyn::hereLimit())
            m_md5->md5Here(m_tempPath);
        else
            m_md5->md5(m_tempPath);
        return;
    }
    placeFile();
}

void QVDownTask::resultFileMd5(QString md5)
{
    m_checking = false;
    if (m_stopped || md5 == QLatin1String(kMd5Stopped)) {
        onDownloadPause();
        return;
    }
    if (md5 != m_expectedMd5) {
        // Damaged on its way, or not what the device said it is: nothing of it
        // is kept, and the next attempt starts from the first byte.
        qCWarning(lcTransfer) << "QVDownTask::resultFileMd5 - the file does not match its MD5, fId" << downInfo().fId;
        removeTemp();
        fail(kTransferFailure, DownloadFailure::checkFailed());
        return;
    }
    placeFile();
}

void QVDownTask::placeFile()
{
    DownFileInfo row = downInfo();
    QString folder;
    if (!row.createDwonFolder(m_folderName, folder)) {
        const int error = errno;
        keepWholeFile();
        fail(localFailure(error), DownloadFailure::folderNotMade(folder, error));
        return;
    }
    // Read when the transfer ended; the check since then only read the file.
    const qint64 size = m_heldSize;
    QString path;
    int error = 0;
    if (!DownloadFile::moveToFreeName(row, m_tempPath, folder, path, &error, true, &m_marked)) {
        keepWholeFile();
        fail(localFailure(error), DownloadFailure::notPlaced(row.fileName, size, folder, m_tempPath, error));
        return;
    }
    // The file itself moved; only the side files kept beside it are left (a
    // digest goes with a validator: none is kept without one).
    if (m_sideFile || m_down->validatorKept()) {
        DownloadFile::removeOwn(QStringList{DownloadFile::validatorPath(m_tempPath), DownloadFile::digestPath(m_tempPath)});
    } else if (m_digestKept) {
        DownloadFile::removeOwn(DownloadFile::digestPath(m_tempPath));
    }
    m_sideFile = false;
    if (size >= 0)
        row.fileSize = size;   // the remote file may have changed its size meanwhile
    row.fileState = TransferState::Finished;
    row.savePath = path;
    row.fileWriteLen = row.fileSize;
    row.progress = 1.0f;
    setRow(row);
    report(&QVDownTask::rDownFinish);
}

// A whole file that could not be put in place stays with its version, so
// that the next start asks only for what follows its end.
void QVDownTask::keepWholeFile()
{
    const QString validator = m_down->lastValidator();
    if (!validator.isEmpty())
        DownloadFile::keepValidator(m_tempPath, validator);
}

void QVDownTask::onDownloadPause()
{
    if (m_isDelete && !m_tempPath.isEmpty())
        removeTemp();
    DownFileInfo row = downInfo();
    row.fileState = TransferState::Paused;
    showHeld(row);
    setRow(row);
    report(&QVDownTask::rDownPause);
}

// A transfer that ended short leaves the bytes a later one continues from,
// which is what the row holds: the last progress report may be a second old
// (or the first of the transfer, for one that ended within its first second).
void QVDownTask::showHeld(DownFileInfo& row) const
{
    if (m_tempPath.isEmpty() || row.isFolder || row.fileSize <= 0)
        return;
    row.fileWriteLen = DownloadFile::keptBytes(m_tempPath, row.fileSize);
    row.progress = static_cast<float>(double(row.fileWriteLen) / double(row.fileSize));
    row.speed = 0;
}

void QVDownTask::onDownloadError(int code, QString msg)
{
    // A share link's code that this run does not know (no keychain kept it)
    // is given again when the link is opened.
    if (code == kWrongShareCode && !downInfo().shareId.isEmpty())
        msg = FailureReason::keep("QVDownTask",
                                  QT_TR_NOOP("The share link needs its extraction code: open the link again"));
    // An answer that did not hold the range asked leaves held bytes that
    // cannot be trusted to continue: the next attempt starts from byte 0.
    if (code == kRangeMismatch && !m_tempPath.isEmpty())
        removeTemp();
    if (code == DownloadFailure::kDiskFull) {
        const DownloadFile::Expected want = DownloadFile::expected(downInfo(), m_down->lastValidator());
        struct stat written {};
        const qint64 held = PrivateFile::isRegular(m_tempPath, &written) ? qint64(written.st_size) : 0;
        const qint64 total = want.size >= 0 ? want.size : downInfo().fileSize;
        msg = DownloadFailure::diskFull(downInfo().fileName, total - held);
    }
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
    DownFileInfo row = downInfo();
    showHeld(row);
    if (!isFinal(code) && takeRetry()) {
        qCDebug(lcTransfer) << "QVDownTask::fail - retry" << retries() << "after code" << code;
        setRow(row);
        emit rDownHeld(row);
        startTry();
        return;
    }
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
    if (m_checking) {
        m_md5->stop();   // its "-1" answer reports the pause
        return;
    }
    m_down->stop();
}
