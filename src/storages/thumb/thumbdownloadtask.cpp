/*
 * Fetches one picture from a device into the thumbnail cache. init() fixes the temporary file and
 * the offset to continue from, create() starts the library's stream download with them,
 * on_stream() appends the bytes, and on_status() checks the content and renames the file into
 * place. init() therefore has to come before create(), and release() before a started task is
 * deleted. The owner's calls and the library's callbacks share the release and report flags, and
 * an outcome is sent only by the caller that wins claimReport().
 */
#include "thumbdownloadtask.h"

#include "manager/networkshare.h"
#include "storages/thumb/thumbpaths.h"
#include "storages/zandoril.h"
#include "types/userinfo.h"
#include "utils/logcategories.h"
#include "utils/privatefile.h"
#include "utils/privatefolder.h"
#include "utils/utils.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDebug>
#include <QtCore/QMimeDatabase>
#include <QtCore/QUrl>

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using sdk::cores::model::down_file_info;
using sdk::cores::zandoril::DOWNLOAD_FINISHED;
using sdk::plugins::zandoril_network_sdk;

namespace {

// The bytes a picture's type is told by.
constexpr qint64 kTypeBytes = 16 * 1024;

} // namespace

ThumbDownloadTask::ThumbDownloadTask(const QString& root, qint64 idleTimeoutMs, qint64 maxBytes)
    : m_root(root)
    , m_lastActivity(nowMs())
    , m_idleTimeoutMs(idleTimeoutMs)
    , m_maxBytes(maxBytes)
{
}

// Only the file is closed here. The library download is not stopped, so release() has to come
// first once create() has started one.
ThumbDownloadTask::~ThumbDownloadTask()
{
    if (m_file.isOpen())
        m_file.close();
}

qint64 ThumbDownloadTask::nowMs()
{
    using namespace std::chrono;
    // A steady clock, so that setting the system time neither ages a running download nor keeps a
    // silent one alive.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void ThumbDownloadTask::touch() { m_lastActivity.store(nowMs(), std::memory_order_relaxed); }

ThumbDownloadTask* ThumbDownloadTask::init(const ThumbInfo& info)
{
    m_info = info;
    const QString tmp = save_to_tmp_path();
    m_file.setFileName(tmp);
    if (m_info.isUsb == 1) {
        // A USB entry is always asked for from its first byte: a partial file
        // of an earlier try would put old bytes in front of the new ones.
        if (ThumbPaths::isUnder(tmp, m_root))
            Utils::removeOwnFile(tmp, &ThumbInfo::isCacheName);
        m_offset = 0;
    } else {
        // Only the cache's own file is continued: anything else there (a link
        // or a second name of a file elsewhere, a FIFO) goes.
        struct stat st {};
        const bool own = PrivateFile::isRegular(tmp, &st) && st.st_nlink == 1;
        if (!own && ThumbPaths::isUnder(tmp, m_root))
            PrivateFile::clearPlace(tmp);
        // The size on disk is the resume point: 4096 bytes left by an earlier try ask the library
        // for the rest from 4096, and on_stream() writes the next byte there.
        m_offset = own ? qint64(st.st_size) : 0;
        if (m_maxBytes > 0 && m_offset > m_maxBytes) {
            dropTemp();
            m_offset = 0;
        }
    }
    return this;
}

void ThumbDownloadTask::dropTemp()
{
    if (m_file.isOpen())
        m_file.close();
    const QString tmp = save_to_tmp_path();
    if (ThumbPaths::isUnder(tmp, m_root))
        Utils::removeOwnFile(tmp, &ThumbInfo::isCacheName);
}

bool ThumbDownloadTask::tooLarge(qint64 bytes)
{
    if (m_maxBytes <= 0 || bytes <= m_maxBytes)
        return false;
    // The claim guards the removal as well as the report. The answer is true even when the claim
    // is lost, so on_stream() still refuses the bytes. The bound itself is allowed: with 1000,
    // 1000 bytes pass and 1001 do not.
    if (claimReport()) {
        qCWarning(lcThumb) << "ThumbDownloadTask - picture larger than" << m_maxBytes << "bytes, given up:" << m_info.fileId;
        dropTemp();
        report(kTooLarge, QStringLiteral("thumb file too large."));
    }
    return true;
}

QString ThumbDownloadTask::save_to_tmp_path() const { return save_to_path() + ThumbInfo::kPartSuffix; }

QString ThumbDownloadTask::save_to_path() const { return m_info.path(m_root, QStringLiteral("jpg")); }

NetworkShare ThumbDownloadTask::share() const { return m_info.share(); }

ThumbDownloadTask* ThumbDownloadTask::create(Zandoril* session)
{
    if (!session)
        return this;
    down_file_info request;
    if (m_info.isUsb == 1) {
        request.type = 1;
        // Slashes are encoded too: "/a b" is sent as "%2Fa%20b".
        request.path = QUrl::toPercentEncoding(m_info.filePath).toStdString();
        request.url = m_info.url.toStdString();
        request.offset = 0;
    } else {
        request.type = 0;
        request.file_id = m_info.fileId;
        request.owner
            = m_info.owner.isEmpty() ? session->getCurUserInfo().accessId.toStdString() : m_info.owner.toStdString();
        request.kind = m_info.kind;
        request.file_category = m_info.fileCatetory;
        request.file_md5 = m_info.fileMd5.toStdString();
        request.offset = m_offset;
    }
    // The request is captured by reference, so the function is valid only while create() runs.
    const bool started = session->device_online(share(), [this, &request](zandoril_network_sdk* sdk, bool isLocal) {
        if (!sdk)
            return false;
        sdk::cores::zandoril::download* download
            = isLocal ? sdk->http_download_stream(request, this) : sdk->p2p_download_stream(request, this);
        if (!download)
            return false;
        // A download that fails to start is freed here, because m_download is not set yet and
        // release() would not find it.
        if (!download->start()) {
            sdk->release_download(download);
            return false;
        }
        m_download = download;
        m_sdk = sdk;
        return true;
    });
    return started ? this : nullptr;
}

ThumbDownloadTask* ThumbDownloadTask::release(Zandoril*)
{
    // Released through the instance that made the download, whatever the
    // session's state now: the library must not call into a deleted task.
    if (!m_download || !m_sdk)
        return this;
    qCDebug(lcThumb) << "--------------------- ThumbDownloadTask::release " << m_info.fileId << ", " << m_info.name
                     << ", pause.";
    m_download->stop();
    qCDebug(lcThumb) << "--------------------- ThumbDownloadTask::release " << m_info.fileId << ", " << m_info.name
                     << ", release_download.";
    m_sdk->release_download(m_download);
    // Cleared so that a second release() does nothing.
    m_download = nullptr;
    return this;
}

bool ThumbDownloadTask::canRelease() const
{
    // Time counts from construction and then from the last bytes received; progress calls do not
    // renew it. With 10000 ms, a silence of 10001 is needed.
    return released() || nowMs() - m_lastActivity.load(std::memory_order_relaxed) > m_idleTimeoutMs;
}

bool ThumbDownloadTask::claimReport()
{
    if (released())
        return false;
    // exchange() returns the old value, so when two threads get here together exactly one sees
    // false and makes the report.
    return !m_reported.exchange(true);
}

void ThumbDownloadTask::report(int code, const QString& message) { emit rFinished(m_info, code, message); }

void ThumbDownloadTask::on_progress(long long total, long long)
{
    // The announced size already says it: no need to take the bytes first.
    if (!released() && !m_reported.load())
        tooLarge(total);
}

// The library's own offset is ignored: bytes are placed by m_offset and so have to arrive in
// order. Returns len when all were written, 0 when none are accepted.
long long ThumbDownloadTask::on_stream(const void* data, long long len, long long)
{
    if (released() || m_reported.load() || len <= 0)
        return 0;
    // Counted together with what is already on disk, before writing: 900 kept and 200 new exceed a
    // bound of 1000.
    if (tooLarge(m_offset + len))
        return 0;
    if (!m_file.isOpen()) {
        // Made anew for the first byte, else the cache's own file continued;
        // never through a link, never a FIFO.
        const int fd = !ThumbPaths::isUnder(m_file.fileName(), m_root) ? -1
            : m_offset == 0 ? PrivateFile::create(m_file.fileName())
                            : PrivateFile::openOwn(m_file.fileName(), O_WRONLY);
        if (fd < 0 || !m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            // A failed QFile::open() has not taken the descriptor over, so it is closed by hand;
            // after a successful one QFile closes it.
            if (fd >= 0)
                ::close(fd);
            if (claimReport())
                report(-1, QStringLiteral("thumb file save path open failed."));
            return 0;
        }
    }
    touch();
    // A continued file opens at its start; without the seek its earlier bytes would be
    // overwritten.
    if (!m_file.seek(m_offset) || m_file.write(static_cast<const char*>(data), len) != len) {
        if (claimReport())
            report(-1, QStringLiteral("thumb file write failed."));
        return 0;
    }
    m_offset += len;
    m_file.flush();
    return len;
}

void ThumbDownloadTask::on_status(int code, const std::string& message, int errCode)
{
    if (released() || m_reported.load())
        return;
    // Closed first, so that buffered bytes are on disk before lookAtPart() reads size and content
    // through a descriptor of its own.
    if (m_file.isOpen())
        m_file.close();
    qint64 size = 0;
    // Looked at whatever the code says, so an error page is dropped after a failed download as
    // well.
    const Part part = lookAtPart(size);
    if (part == Part::Text || part == Part::NotOwn) {
        // The name goes (a link as the link), never what it names.
        dropTemp();
        if (claimReport())
            report(-1, part == Part::Text ? QStringLiteral("file is not image data")
                                          : QStringLiteral("thumb file is not the cache's own."));
        return;
    }
    if (code == DOWNLOAD_FINISHED || code == 1) {
        QString error;
        // Placed before reporting, so the picture is already in the cache when rFinished arrives.
        // A missing partial file has size 0 and is refused there as empty.
        const bool placed = finishFile(size, error);
        if (claimReport())
            report(placed ? code : -1, placed ? QString::fromStdString(message) : error);
        return;
    }
    // The library gives the reason (404: no such file on the device) apart from
    // its text; the reason goes in front of the text, where the cache reads it.
    QString text = QString::fromUtf8(message.c_str());
    if (errCode != 0)
        text = QString::number(errCode) + QLatin1Char(' ') + text;
    // The partial file stays, and a later init() for the same picture continues it, unless it is a
    // USB entry.
    if (claimReport())
        report(code, text);
}

bool ThumbDownloadTask::finishFile(qint64 size, QString& error)
{
    const QString tmp = save_to_tmp_path();
    const QString target = save_to_path();
    if (size <= 0) {
        error = QStringLiteral("thumb file is empty.");
        return false;
    }
    if (!ThumbPaths::isUnder(tmp, m_root) || !ThumbPaths::isUnder(target, m_root)) {
        error = QStringLiteral("thumb file outside the cache.");
        return false;
    }
    // Over the older picture in one step, by the folder's descriptor.
    if (!Utils::renameOwnFile(tmp, target, &ThumbInfo::isCacheName)) {
        error = QStringLiteral("thumb file rename failed.");
        return false;
    }
    // Set only after the rename, so savedBytes() stays 0 for a picture that was not placed.
    m_saved.store(size);
    return true;
}

ThumbDownloadTask::Part ThumbDownloadTask::lookAtPart(qint64& size) const
{
    size = 0;
    const PrivateFolder::Descriptor part(PrivateFile::openRead(save_to_tmp_path()));
    // Only a missing name means nothing was fetched; failing to open for another reason counts as
    // not the cache's own, and on_status() then drops the name.
    if (!part.isOpen())
        return errno == ENOENT ? Part::None : Part::NotOwn;
    struct stat st {};
    // Asked of the open descriptor, so the answer concerns the very file read below, even if the
    // name changes meanwhile.
    if (::fstat(part.get(), &st) != 0 || !PrivateFile::isOwn(st))
        return Part::NotOwn;
    size = qint64(st.st_size);
    QByteArray head(int(qMin<qint64>(kTypeBytes, size)), Qt::Uninitialized);
    const ssize_t got = head.isEmpty() ? 0 : ::pread(part.get(), head.data(), size_t(head.size()), 0);
    // A failed read gives -1 and leaves no bytes to judge.
    head.truncate(int(qMax<ssize_t>(0, got)));
    const QMimeType type = QMimeDatabase().mimeTypeForData(head);
    qCDebug(lcThumb) << "ThumbDownloadTask - the partial picture's type:" << type.name();
    // inherits() also catches kinds of text such as HTML. An empty file passes as a picture here;
    // finishFile() refuses it by its size.
    return type.inherits(QStringLiteral("text/plain")) ? Part::Text : Part::Picture;
}
