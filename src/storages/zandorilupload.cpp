/*
 * Runs one upload through the network library and turns the library's callbacks into signals that
 * carry a copy of the row. After init(), start() stores the row, builds the request from it and
 * starts a task on whichever connection the session offers. The callbacks then update the stored
 * row under m_lock. The ended flag lets a finish, a failure or a stop make the final report,
 * whichever comes first. A task that ended by itself stays held until releseUp() or the destructor
 * gives it back.
 */
#include "zandorilupload.h"

#include "manager/downloadfailure.h"
#include "manager/failurereason.h"
#include "manager/networkshare.h"
#include "storages/zandoril.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>

using sdk::cores::zandoril::upload;
using sdk::plugins::zandoril_network_sdk;

namespace {

// Failure codes of the device that the user is told about by name.
constexpr int kCapacityFull = 2014;
constexpr int kNoPermission = 2001;
constexpr int kNoPermission2 = 2002;
constexpr int kUnauthorized = 2201;
constexpr int kNotFound = 404;
constexpr int kSpaceRemoved = 20203;
// The connection broke off or the device did not answer, as for a download.
static_assert(ZandorilUpload::kTransport == DownloadFailure::kTransport, "one code for a transport failure");
constexpr int kClientType = 3;
// The longest name a device's folder holds.
constexpr int kMaxTargetName = 255;

} // namespace

ZandorilUpload::ZandorilUpload(QObject* parent)
    : QObject(parent)
{
}

ZandorilUpload::~ZandorilUpload()
{
    stop();
    // An upload that ended but was never released must not call back into a
    // dead object nor leak.
    releseUp();
    m_zr = nullptr;
}

bool ZandorilUpload::init(Zandoril* zr)
{
    if (!zr)
        return false;
    // Borrowed: the destructor clears the pointer without deleting it, and start() refuses to run
    // until it is set.
    m_zr = zr;
    return true;
}

void ZandorilUpload::setClock(const Clock& clock)
{
    m_clock = clock;
}

void ZandorilUpload::setKeeper(const Keeper& keeper)
{
    m_keeper = keeper;
}

void ZandorilUpload::Gate::release()
{
    {
        // Set under the lock, so that a waiter between testing the flag and falling asleep cannot
        // miss the notification.
        std::lock_guard<std::mutex> guard(lock);
        open = true;
    }
    opened.notify_all();
}

void ZandorilUpload::Gate::wait()
{
    std::unique_lock<std::mutex> guard(lock);
    // The predicate covers a release that came before the wait, which then returns at once, and
    // spurious wake-ups.
    opened.wait(guard, [this] { return open; });
}

qint64 ZandorilUpload::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

UploadFileInfo ZandorilUpload::row() const
{
    // Callers get a copy, so signals are emitted without m_lock held and a slot may call back into
    // this object.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_row;
}

// Hands over the task and the sdk that made it, and clears both in one locked step. When a stop
// and a release meet, one gets the pointer and the other null, so the task is released once.
upload* ZandorilUpload::takeTask(zandoril_network_sdk** owner)
{
    std::lock_guard<std::mutex> lock(m_lock);
    upload* task = m_task;
    *owner = m_taskSdk;
    m_task = nullptr;
    m_taskSdk = nullptr;
    return task;
}

sdk::cores::model::up_file_info ZandorilUpload::record(const UploadFileInfo& f)
{
    sdk::cores::model::up_file_info info;
    info.file_name = Utils::fromUnicode(f.fileName);
    info.file_size = f.fileSize;
    info.file_md5 = Utils::fromUnicode(f.fileMd5);
    info.local_path = Utils::fromUnicode(f.filePath);
    info.create_time = f.createTime;
    info.file_type = 0;
    info.dir_id = f.dirId;
    info.is_cover = f.isCover ? 1 : 0;
    info.is_external = f.isExternal;
    info.is_safe_box = f.isSafeBox;
    info.external_path = Utils::fromUnicode(f.externalPath);
    info.disk_serial = Utils::fromUnicode(f.diskSerial);
    info.platform = "PC";
    info.upload_type = f.uploadType;
    info.group_id = f.groupId;
    info.modify_time = f.createTime;
    info.client_type = kClientType;
    info.task_id = Utils::fromUnicode(f.taskId);
    // The request spans the whole file: offset 0 and a length equal to the file size.
    info.offset = 0;
    info.length = f.fileSize;
    info.check_name = Utils::fromUnicode(f.remoteName);
    return info;
}

QString ZandorilUpload::targetName(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    // The length counts UTF-16 units: 255 pass, 256 do not. Either slash would turn the name into
    // a path, so both are refused on every platform.
    if (name.isEmpty() || name.size() > kMaxTargetName || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    return name;
}

QString ZandorilUpload::errorText(int errCode, const QString& localPath)
{
    // Handled ahead of the switch because this text takes the path as an argument, which the plain
    // literals below cannot carry.
    if (errCode == kLocalFile)
        return FailureReason::keep("ZandorilUpload",
                                   QT_TR_NOOP("The file \"%1\" could not be read while it was sent. Make sure it is "
                                              "still there and unchanged, then start the upload again."),
                                   {QDir::toNativeSeparators(localPath)});
    // Stays for a code without a case of its own; 2001 and 2002 share one text.
    const char* text = QT_TR_NOOP("Unknown error");
    switch (errCode) {
    case kCapacityFull:
        text = QT_TR_NOOP("Capacity is full");
        break;
    case kNoPermission:
    case kNoPermission2:
        text = QT_TR_NOOP("Without permission");
        break;
    case kUnauthorized:
        text = QT_TR_NOOP("Unauthorized operation");
        break;
    case kNotFound:
        text = QT_TR_NOOP("File does not exist");
        break;
    case kSpaceRemoved:
        text = QT_TR_NOOP("Space by remove");
        break;
    case kTransport:
        text = QT_TR_NOOP("The connection to the device broke off. Check the network, then start the upload again.");
        break;
    case kNoUploadTask:
        text = QT_TR_NOOP("The device lost track of this upload. Start the upload again.");
        break;
    case kBadResumeOffset:
        text = QT_TR_NOOP("The device asked to go on from a point the file does not have. Start the upload again.");
        break;
    default:
        break;
    }
    return QString::fromLatin1(text);
}

QString ZandorilUpload::shownError(const QString& kept)
{
    return kept.isEmpty() ? kept : tr(kept.toUtf8().constData());
}

bool ZandorilUpload::start(UploadFileInfo& fInfo, bool checkWhole)
{
    if (!m_zr)
        return false;
    {
        // What the row already holds counts as kept, so a device that repeats the same task and
        // name causes no wait in on_task(). The gate shut by an earlier stop is opened again for
        // this start.
        std::lock_guard<std::mutex> lock(m_lock);
        m_row = fInfo;
        m_kept.taskId = fInfo.taskId;
        m_kept.remoteName = fInfo.remoteName;
        m_gateClosed = false;
    }
    sdk::cores::model::up_file_info info = record(fInfo);
    info.check_whole = checkWhole;
    // Captures the locals of start() by reference, so it must not be called after start() returns.
    const device_access_func access = [&](zandoril_network_sdk* sdk, bool isLocal) -> bool {
        if (!sdk)
            return false;
        // Reset before the task exists, since its callbacks may read these as soon as it starts.
        m_ended.store(false);
        m_lastChunkSaid.store(false);
        m_lastSent.store(0);
        m_progress.reset(now());
        upload* task = isLocal ? sdk->http_upload(info, this) : sdk->p2p_upload(info, this);
        if (!task) {
            qCWarning(lcTransfer) << "ZandorilUpload::start - create upload task failed, fId" << fInfo.fId;
            return false;
        }
        {
            // Stored before the task starts, so that a stop() arriving meanwhile finds it.
            std::lock_guard<std::mutex> lock(m_lock);
            m_task = task;
            m_taskSdk = sdk;
        }
        if (!task->start()) {
            // Null here means a stop or release already took the task and gives it back itself.
            zandoril_network_sdk* owner = nullptr;
            if (upload* t = takeTask(&owner))
                owner->release_upload(t);
            return false;
        }
        return true;
    };
    return m_zr->device_online(NetworkShare(0), access);
}

void ZandorilUpload::stop()
{
    // Comes first, so that a callback waiting in keep() is let go before its task is stopped and
    // released.
    closeGate();
    if (m_ended.exchange(true))
        return;
    zandoril_network_sdk* owner = nullptr;
    if (upload* task = takeTask(&owner)) {
        task->stop();
        owner->release_upload(task);
    }
    emit uploadPause(row());
}

void ZandorilUpload::releseUp()
{
    // Unlike stop(), this neither stops the task nor emits a signal; a second call finds no task
    // and does nothing.
    closeGate();
    zandoril_network_sdk* owner = nullptr;
    if (upload* task = takeTask(&owner))
        owner->release_upload(task);
}

bool ZandorilUpload::hasSendFinish() const
{
    const qint64 size = row().fileSize;
    // An empty file never counts as sent here.
    return size > 0 && m_lastSent.load() >= size;
}

void ZandorilUpload::closeGate()
{
    std::shared_ptr<Gate> gate;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_gateClosed = true;
        // Taken out under m_lock but released after it, so the two locks are never nested.
        gate = std::move(m_gate);
    }
    if (gate)
        gate->release();
}

void ZandorilUpload::keep(const UploadFileInfo& row)
{
    // Shared with the done callback, which may still run after a stop has ended the wait.
    auto gate = std::make_shared<Gate>();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_gateClosed)
            return;
        m_gate = gate;
    }
    // Called without m_lock, as closeGate() needs that lock to end the wait.
    m_keeper(row, [gate] { gate->release(); });
    gate->wait();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_gate == gate)
        m_gate.reset();
}

void ZandorilUpload::on_task(const std::string& taskId)
{
    const QString id = QString::fromStdString(taskId);
    UploadFileInfo r;
    bool kept = true;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_row.taskId = id;
        r = m_row;
        // Either a new task id or a changed remote name makes the row worth keeping again.
        kept = id == m_kept.taskId && r.remoteName == m_kept.remoteName;
    }
    // The chunks go once on_task returns: what a restart needs goes first.
    if (!id.isEmpty() && !kept && m_keeper) {
        keep(r);
        std::lock_guard<std::mutex> lock(m_lock);
        m_kept.taskId = r.taskId;
        m_kept.remoteName = r.remoteName;
    }
    emit uploadTaskCreate(r, !id.isEmpty(), id);
}

void ZandorilUpload::on_target_name(const std::string& fileName)
{
    const QString name = targetName(fileName);
    if (name.isEmpty()) {
        qCDebug(lcTransfer) << "ZandorilUpload::on_target_name - not a file name, ignored:" << fileName.size() << "bytes";
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_row.remoteName = name;
}

void ZandorilUpload::on_progress(long long total, long long done)
{
    m_lastSent.store(done);
    // With 3145728 bytes in total and 2097152 done, 1048576 are left, so the signal goes out. The
    // exchange stands last so that earlier reports do not use up the flag.
    if (total >= 0 && done >= 0 && total - done <= kChunkBytes && !m_lastChunkSaid.exchange(true)) {
        UploadFileInfo r = row();
        r.fileWriteLen = done;
        emit uploadLastChunk(r);
    }
    qint64 speed = 0;
    // A report held back here leaves the stored row as it was; only m_lastSent has moved on.
    if (!m_progress.take(now(), total, done, speed))
        return;
    UploadFileInfo r;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_row.fileWriteLen = done;
        // 50 of 200 bytes give 0.25; a count beyond the size is capped at 1, and an empty file
        // gives 0 instead of a division by zero.
        m_row.progress = m_row.fileSize > 0 ? float(qMin(1.0, double(done) / double(m_row.fileSize))) : 0.0f;
        r = m_row;
    }
    emit uploadProgress(r, speed, done);
}

void ZandorilUpload::on_status(int code, const std::string& msg, int errCode)
{
    // Drops a status that arrives after a stop() or after an earlier final status.
    if (m_ended.exchange(true))
        return;
    if (code == sdk::cores::zandoril::UPLOAD_FINISHED) {
        emit uploadFinish(row());
        return;
    }
    // Only failures are logged: a line per finished file is a cost of its own in a large folder.
    qCDebug(lcTransfer) << "ZandorilUpload::on_status - code" << code << "errCode" << errCode << "msg"
                        << QString::fromStdString(msg).left(200);
    const UploadFileInfo r = row();
    emit uploadError(r, errCode, errorText(errCode, r.filePath));
}
