/*
 * Drives one download task of the network library from creation to release and reports its course
 * as Qt signals. start() gets a library instance through the session, creates the task there and
 * stores both; takeTask() empties that store again, so a task is released by one caller. The
 * library's callbacks feed in progress, validator and digest, and m_done lets just the first of
 * stop() and on_status() report the end. The clock, the sinks and the finish mode belong before
 * start(), since the callbacks read them without a lock.
 */
#include "zandorildownload.h"

#include "manager/downloadfailure.h"
#include "manager/networkshare.h"
#include "storages/zandoril.h"
#include "utils/logcategories.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

using sdk::cores::zandoril::download;
using sdk::plugins::zandoril_network_sdk;

ZandorilDownload::ZandorilDownload(QObject* parent)
    : QObject(parent)
{
}

ZandorilDownload::~ZandorilDownload()
{
    stop();
    // A task that ended but was never released must not call back into a dead
    // object nor leak.
    releseUp();
    m_zr = nullptr;
}

// Keeps the session pointer without owning it; start() returns false until this has succeeded.
bool ZandorilDownload::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    return true;
}

void ZandorilDownload::setClock(const Clock& clock)
{
    m_clock = clock;
}

qint64 ZandorilDownload::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// Whoever gets the pointer has to release it; the next caller gets null, so stop(), releseUp() and
// the failure path of start() cannot release one task twice. The lock covers the swap alone, and
// the library is called after it is dropped.
download* ZandorilDownload::takeTask(zandoril_network_sdk** owner)
{
    std::lock_guard<std::mutex> lock(m_taskLock);
    download* task = m_task;
    *owner = m_taskSdk;
    m_task = nullptr;
    m_taskSdk = nullptr;
    return task;
}

bool ZandorilDownload::start(sdk::cores::model::down_file_info& info, bool isStream)
{
    if (!m_zr)
        return false;
    const NetworkShare share = NetworkShare::set(info.share_kind, QString::fromStdString(info.share_id),
                                                 QString::fromStdString(info.share_code));
    const device_access_func access = [&](zandoril_network_sdk* sdk, bool isLocal) -> bool {
        if (!sdk)
            return false;
        // Reset before the task exists, so that none of its callbacks can meet the last transfer's
        // state. With m_done still true from an earlier end, on_status() would drop the new task's
        // status.
        m_progress.reset(now());
        m_done.store(false);
        {
            std::lock_guard<std::mutex> lock(m_validatorLock);
            m_validator.clear();
            m_writtenMd5.clear();
        }
        m_validatorHeld = false;
        {
            std::lock_guard<std::mutex> lock(m_finalLock);
            m_finalHeld = false;
        }
        m_validatorKept.store(false);
        download* task = nullptr;
        if (isLocal)
            task = isStream ? sdk->http_download_stream(info, this) : sdk->http_download(info, this);
        else
            task = isStream ? sdk->p2p_download_stream(info, this) : sdk->p2p_download(info, this);
        if (!task) {
            qCWarning(lcTransfer) << "ZandorilDownload::start - create download task failed.";
            return false;
        }
        {
            // Stored before task->start(), so that a stop() during the start already finds the
            // task.
            std::lock_guard<std::mutex> lock(m_taskLock);
            m_task = task;
            m_taskSdk = sdk;
        }
        if (!task->start()) {
            // A stop() may have taken the task in the meantime, so it is released only if
            // takeTask() still hands it out.
            zandoril_network_sdk* owner = nullptr;
            if (download* t = takeTask(&owner))
                owner->release_download(t);
            return false;
        }
        return true;
    };
    return m_zr->device_online(share, access);
}

void ZandorilDownload::on_task(const std::string& taskId)
{
    emit downloadTaskCreate(!taskId.empty(), QString::fromStdString(taskId));
}

void ZandorilDownload::stop()
{
    // After a finish or an error this returns without a signal, and the ended task stays stored
    // until releseUp().
    if (m_done.exchange(true))
        return;
    zandoril_network_sdk* owner = nullptr;
    download* task = takeTask(&owner);
    if (!task) {
        emit downloadPause();
        return;
    }
    task->stop();
    // Released through the instance that made it: for a share link that is the
    // link's own instance, not the session's.
    owner->release_download(task);
    emit downloadPause();
}

void ZandorilDownload::releseUp()
{
    zandoril_network_sdk* owner = nullptr;
    if (download* task = takeTask(&owner))
        owner->release_download(task);
}

// The validator step comes before the throttle, which may swallow the report. With a validator
// held, 400 of 1000 bytes keeps it, a first report of 1000 of 1000 does not, and a negative total
// counts as unknown, so the first bytes keep it.
void ZandorilDownload::on_progress(long long total, long long done)
{
    // Part of the answer is in the file: a resume needs its version from now on.
    if (m_validatorHeld && done > 0 && (total < 0 || done < total)) {
        m_validatorHeld = false;
        keepValidator(lastValidator());
    }
    qint64 speed = 0;
    if (!m_progress.take(now(), total, done, speed))
        return;
    // All of the file is in: the status comes next, and the report goes with
    // it, so that the receiver is woken once for both (a small file's only
    // report is this one).
    if (total >= 0 && done == total) {
        std::lock_guard<std::mutex> lock(m_finalLock);
        m_finalProgress = {speed, done};
        m_finalHeld = true;
        return;
    }
    emit downloadProgress(speed, done);
}

bool ZandorilDownload::takeHeldFinal(QPair<qint64, qint64>& report)
{
    std::lock_guard<std::mutex> lock(m_finalLock);
    if (!m_finalHeld)
        return false;
    m_finalHeld = false;
    report = m_finalProgress;
    return true;
}

// takeHeldFinal() has dropped m_finalLock before the emit, so a directly connected slot may take
// the lock itself.
void ZandorilDownload::sendFinalProgress()
{
    QPair<qint64, qint64> report;
    if (takeHeldFinal(report))
        emit downloadProgress(report.first, report.second);
}

bool ZandorilDownload::takeFinalProgress(qint64& speed, qint64& done)
{
    QPair<qint64, qint64> report;
    if (!m_finalWithFinish || !takeHeldFinal(report))
        return false;
    speed = report.first;
    done = report.second;
    return true;
}

void ZandorilDownload::setValidatorSink(const ValidatorSink& sink, KeepValidator when)
{
    m_validatorSink = sink;
    m_keepWhen = when;
}

void ZandorilDownload::keepValidator(const QString& validator)
{
    if (!m_validatorSink)
        return;
    m_validatorSink(validator);
    m_validatorKept.store(true);
}

QString ZandorilDownload::lastValidator() const
{
    std::lock_guard<std::mutex> lock(m_validatorLock);
    return m_validator;
}

void ZandorilDownload::on_validator(const std::string& validator)
{
    const QString text = QString::fromStdString(validator);
    {
        std::lock_guard<std::mutex> lock(m_validatorLock);
        m_validator = text;
    }
    // The sink runs outside m_validatorLock, so it may call lastValidator().
    if (m_keepWhen == KeepValidator::BeforeBytes)
        keepValidator(text);
    else
        m_validatorHeld = true;
}

void ZandorilDownload::on_digest(const std::string& md5)
{
    std::lock_guard<std::mutex> lock(m_validatorLock);
    m_writtenMd5 = QString::fromStdString(md5);
}

void ZandorilDownload::on_kept(long long done, const std::string& digest)
{
    if (m_keptSink)
        m_keptSink(done, QString::fromStdString(digest));
}

QString ZandorilDownload::writtenMd5() const
{
    std::lock_guard<std::mutex> lock(m_validatorLock);
    return m_writtenMd5;
}

// A status that comes after stop() is dropped here. The task is not released in this callback; it
// waits for releseUp() or the destructor.
void ZandorilDownload::on_status(int status, const std::string& msg, int errCode)
{
    if (m_done.exchange(true))
        return;
    if (status == sdk::cores::zandoril::DOWNLOAD_FINISHED) {
        // Taken by the receiver of the finish, on its own thread.
        if (!m_finalWithFinish)
            sendFinalProgress();
        emit downloadFinish();
        return;
    }
    // On a failure the held report goes out as a signal whatever m_finalWithFinish says, since no
    // downloadFinish follows with which to take it.
    sendFinalProgress();
    // Only failures are logged: a line per finished file is a cost of its own in a large folder.
    qCDebug(lcTransfer) << "ZandorilDownload::on_status - status" << status << "errCode" << errCode << "msg"
                        << QString::fromStdString(msg).left(200);
    emit downloadError(errCode, DownloadFailure::ofCode(errCode));
}
