#include "zrmediastream.h"

#include "media/mpvlibrary.h"
#include "media/mpvnode.h"
#include "media/zrdownloadfile.h"
#include "media/zrmediaplayer.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriltab.h"
#include "utils/logcategories.h"
#include "utils/privatefile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What libmpv holds for one opening of the stream.
struct Cookie {
    ZrMediaStream* stream;
    quint64 generation;
};

ZrMediaStream* current(void* cookie)
{
    auto* c = static_cast<Cookie*>(cookie);
    return c && c->stream->generation() == c->generation ? c->stream : nullptr;
}

int64_t readCallback(void* cookie, char* buf, uint64_t nbytes)
{
    ZrMediaStream* stream = current(cookie);
    if (!stream)
        return -1;
    const qint64 n = stream->read(buf, qint64(qMin<uint64_t>(nbytes, uint64_t(INT64_MAX))));
    return n >= 0 ? n : -1;
}

int64_t seekCallback(void* cookie, int64_t offset)
{
    ZrMediaStream* stream = current(cookie);
    if (!stream)
        return MPV_ERROR_GENERIC;
    const qint64 pos = stream->seek(offset);
    return pos >= 0 ? pos : int64_t(MPV_ERROR_GENERIC);
}

int64_t sizeCallback(void* cookie)
{
    ZrMediaStream* stream = current(cookie);
    if (!stream)
        return MPV_ERROR_UNSUPPORTED;
    return stream->size();
}

void closeCallback(void* cookie)
{
    if (ZrMediaStream* stream = current(cookie))
        stream->close();
    delete static_cast<Cookie*>(cookie);
}

int openCallback(void* userData, char* uri, mpv_stream_cb_info* info)
{
    if (!userData || !info)
        return MPV_ERROR_LOADING_FAILED;
    auto* stream = static_cast<ZrMediaStream*>(userData);
    const quint64 generation = stream->generation();
    if (!stream->open(uri))
        return MPV_ERROR_LOADING_FAILED;
    info->cookie = new Cookie { stream, generation };
    info->read_fn = readCallback;
    info->seek_fn = seekCallback;
    info->size_fn = sizeCallback;
    info->close_fn = closeCallback;
    info->cancel_fn = nullptr;
    return 0;
}

} // namespace

ZrMediaStream::ZrMediaStream(ZrMediaPlayer* player)
    : m_player(player)
{
    if (m_player)
        m_fileInfo = m_player->fileInfo();
    m_fileLen.store(m_fileInfo.fileLen);
}

ZrMediaStream::~ZrMediaStream()
{
    stop();
    QMutexLocker locker(&m_mutex);
    qDeleteAll(m_retired);
    m_retired.clear();
}

QString ZrMediaStream::streamUrl(const QString& name)
{
    return QStringLiteral("stream://") + name;
}

void ZrMediaStream::begin()
{
    {
        QMutexLocker playerLocker(&m_playerLock);
        QMutexLocker locker(&m_mutex);
        // Segments of the last play were released long ago: nothing calls into them.
        qDeleteAll(m_retired);
        m_retired.clear();
        m_fileInfo = m_player ? m_player->fileInfo() : ZrFileInfo();
        m_fileLen.store(m_fileInfo.fileLen);
        m_streamMode.store(!m_fileInfo.isLocal());
        m_gateway = gatewayOf(m_player);
        m_cachedPath = m_player ? m_player->cachedPath() : QString();
        m_offset.store(0);
        m_at.store(0);
        m_generation.fetch_add(1);
    }
    m_failed.store(false);
    m_stopped.store(false);
}

void ZrMediaStream::detach()
{
    QMutexLocker locker(&m_playerLock);
    m_player = nullptr;
}

void ZrMediaStream::setStatus(int status)
{
    QMutexLocker locker(&m_playerLock);
    if (m_player)
        m_player->setMediaStatus(ZrMediaPlayer::MediaStatus(status));
}

void ZrMediaStream::play()
{
    // libmpv may open the stream as soon as the command is queued: the file,
    // the stopped flag and the protocol are in place first.
    begin();
    mpv_handle* handle = nullptr;
    {
        QMutexLocker locker(&m_playerLock);
        handle = m_player ? m_player->mpv() : nullptr;
    }
    const MpvLibrary* mpv = MpvLibrary::loaded();
    if (!handle || !mpv) {
        qCWarning(lcMedia) << "ZrMediaStream::play - no player";
        return;
    }
    // Repeated on every play: the same handle already has the protocol for this
    // stream, and the second registration fails without effect.
    mpv->stream_cb_add_ro(handle, "stream", this, openCallback);
    QString name;
    {
        QMutexLocker locker(&m_mutex);
        name = m_fileInfo.name;
    }
    MpvNode::command(handle, QVariantList { QStringLiteral("loadfile"), streamUrl(name) });
}

void ZrMediaStream::stop()
{
    if (m_stopped.load())
        return;
    m_stopped.store(true);
    m_notify.notify_once(StatusNf::Stopped);
    QMutexLocker locker(&m_mutex);
    for (ZrDownloadFile* segment : qAsConst(m_segments)) {
        segment->stop();
        m_retired.append(segment);
    }
    m_segments.clear();
}

Zandoril* ZrMediaStream::gatewayOf(ZrMediaPlayer* player) const
{
    if (!player)
        return nullptr;
    // A device file goes through its device session, a share link's through
    // the application object, which keeps one library instance per link.
    if (QObject* zr = player->zr()) {
        auto* tab = qobject_cast<ZandorilTab*>(zr);
        return tab ? tab->session() : nullptr;
    }
    if (QObject* zr2 = player->zr2())
        return qobject_cast<ZandorilSdk*>(zr2);
    return nullptr;
}

QList<qint64> ZrMediaStream::segmentStarts()
{
    QMutexLocker locker(&m_mutex);
    return m_segments.keys();
}

ZrDownloadFile* ZrMediaStream::segment(qint64 start)
{
    QMutexLocker locker(&m_mutex);
    return m_segments.value(start, nullptr);
}

bool ZrMediaStream::open(const char* uri)
{
    Q_UNUSED(uri)
    if (m_stopped.load())
        return true;
    QMutexLocker locker(&m_mutex);
    if (m_file.isOpen())
        m_file.close();
    if (m_streamMode.load()) {
        if (m_cachedPath.isEmpty() || !fileInfoSavePath(m_fileInfo, m_cachedPath, m_fName)) {
            qCWarning(lcMedia) << "ZrMediaStream::open - cannot prepare the stream cache file" << m_fName;
            return false;
        }
        m_file.setFileName(m_fName);
        // The cache's own file only: never through a link, never a FIFO.
        const int fd = PrivateFile::openOwn(m_fName, O_RDWR);
        if (fd < 0 || !m_file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0)
                ::close(fd);
            qCWarning(lcMedia) << "ZrMediaStream::open - cannot open" << m_fName << m_file.errorString();
            return false;
        }
        return true;
    }
    m_fName = m_fileInfo.filePath;
    m_file.setFileName(m_fName);
    // Read only: the stream never writes a local file, and a read-only one plays too.
    const bool opened = m_file.open(QIODevice::ReadOnly);
    if (!opened)
        qCWarning(lcMedia) << "ZrMediaStream::open - cannot open the local file" << m_file.errorString();
    return opened && m_file.exists();
}

qint64 ZrMediaStream::size()
{
    if (m_stopped.load())
        return -1;
    if (m_streamMode.load())
        return fileLen();
    QMutexLocker locker(&m_mutex);
    return m_file.isOpen() ? m_file.size() : 0;
}

qint64 ZrMediaStream::seek(qint64 pos)
{
    if (m_stopped.load())
        return -1;
    if (!m_streamMode.load()) {
        m_offset.store(pos);
        return pos;
    }
    QMutexLocker locker(&m_mutex);
    // A stop may have come between the look above and the lock: once it holds
    // the lock it empties the segments, and none may start after it.
    if (m_stopped.load())
        return -1;
    m_offset.store(pos);
    m_at.store(pos);
    for (ZrDownloadFile* segment : qAsConst(m_segments)) {
        if (segment->contain(pos))
            return pos;
    }
    if (pos >= size()) {
        qCWarning(lcMedia) << "ZrMediaStream::seek - at or beyond the end" << pos << fileLen();
        return 0;
    }
    Zandoril* zr = m_gateway;
    if (!zr) {
        qCWarning(lcMedia) << "ZrMediaStream::seek - no session to fetch the file through";
        m_failed.store(true);
        return -1;
    }
    if (ZrDownloadFile* replaced = m_segments.take(pos)) {
        // A segment that holds nothing yet at this start gives way to the new
        // one; out of the map it would download on unstopped, into the same file.
        replaced->stop();
        m_retired.append(replaced);
    }
    auto* segment = new ZrDownloadFile(zr, this);
    // A read waiting for these bytes goes on as soon as they are stored.
    segment->setOnAppend([this] { m_notify.notify_once(StatusNf::DataArrived); });
    // Made on libmpv's thread, which runs no event loop: the segment lives on
    // the stream's thread, where its queued stop can run.
    segment->moveToThread(thread());
    if (!segment->start(m_fileInfo, pos, m_cachedPath)) {
        qCWarning(lcMedia) << "ZrMediaStream::seek - the segment at" << pos << "did not start";
        delete segment;
        m_failed.store(true);
        return -1;
    }
    m_segments.insert(pos, segment);
    return pos;
}

qint64 ZrMediaStream::read(void* buf, qint64 len)
{
    if (m_stopped.load())
        return -1;
    if (!m_streamMode.load()) {
        const qint64 n = fread(buf, len, m_offset.load());
        if (n < 0)
            return -1;
        m_offset.fetch_add(n);
        return n;
    }
    qint64 result = -1;
    while (!m_stopped.load()) {
        result = -1;
        const qint64 offset = m_offset.load();
        if (offset >= fileLen())
            return 0;
        bool coming = false;
        {
            QMutexLocker locker(&m_mutex);
            for (ZrDownloadFile* segment : qAsConst(m_segments)) {
                // A live segment that has reached this offset will bring its bytes.
                if (segment->startOffset() <= offset && segment->endOffset() >= offset && !segment->failed()
                    && !segment->stopped())
                    coming = true;
                if (!segment->contain(offset))
                    continue;
                result = segment->get(buf, len, offset);
                if (result > 0) {
                    m_offset.store(offset + result);
                    break;
                }
            }
        }
        if (m_stopped.load() || result >= 0)
            break;
        if (!coming) {
            // Nothing will ever bring these bytes: the play fails rather than
            // buffering for ever.
            m_failed.store(true);
            qCWarning(lcMedia) << "ZrMediaStream::read - no download brings the bytes at" << offset;
            return -1;
        }
        setStatus(ZrMediaPlayer::BufferingMedia);
        if (m_notify.wait_once(kWaitMs) == StatusNf::Stopped)
            break;
    }
    setStatus(ZrMediaPlayer::BufferedMedia);
    if (result > 0)
        return result;
    qCWarning(lcMedia) << "ZrMediaStream::read - nothing read at" << m_offset.load();
    return -1;
}

void ZrMediaStream::close()
{
    m_offset.store(0);
    m_at.store(0);
    QMutexLocker locker(&m_mutex);
    if (m_file.isOpen())
        m_file.close();
}

qint64 ZrMediaStream::fwrite(const void* data, qint64 len, qint64 pos)
{
    QMutexLocker locker(&m_mutex);
    if (!m_file.isOpen() || !m_file.seek(pos))
        return 0;
    const qint64 n = m_file.write(static_cast<const char*>(data), len);
    m_file.flush();
    return qMax<qint64>(n, 0);
}

qint64 ZrMediaStream::fread(void* buf, qint64 len, qint64 pos)
{
    QMutexLocker locker(&m_mutex);
    if (!m_file.isOpen() || !m_file.seek(pos))
        return -1;
    return m_file.read(static_cast<char*>(buf), len);
}
