#include "zrmediaplayer.h"

#include "media/mpvlibrary.h"
#include "media/mpvnode.h"
#include "media/zrdownloadfile.h"
#include "media/zrmediarenderer.h"
#include "media/zrmediastream.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QMetaEnum>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtQml/QJSValue>
#include <QtQuick/QQuickWindow>

#include <clocale>

namespace {

void wakeupCallback(void* ctx)
{
    static_cast<ZrMpvCore*>(ctx)->emitEvents();
}

// The numbers of the players alive: a new player takes the lowest free one,
// so the cache holds no more folders than players were ever open at once.
QMutex g_cacheSerialsLock;
QSet<int> g_cacheSerials;

int nextCacheSerial()
{
    QMutexLocker locker(&g_cacheSerialsLock);
    int serial = 1;
    while (g_cacheSerials.contains(serial))
        ++serial;
    g_cacheSerials.insert(serial);
    return serial;
}

void releaseCacheSerial(int serial)
{
    QMutexLocker locker(&g_cacheSerialsLock);
    g_cacheSerials.remove(serial);
}

} // namespace

ZrMediaPlayer::ZrMediaPlayer(QQuickItem* parent)
    : QQuickFramebufferObject(parent)
    , m_core(std::make_shared<ZrMpvCore>())
    , m_cacheSerial(nextCacheSerial())
{
    m_core->player = this;
    connect(this, &ZrMediaPlayer::onUpdate, this, &ZrMediaPlayer::doUpdate, Qt::QueuedConnection);
    connect(this, &ZrMediaPlayer::onEvents, this, &ZrMediaPlayer::doEvents, Qt::QueuedConnection);
    connect(this, &ZrMediaPlayer::onRenderReady, this, &ZrMediaPlayer::doRenderReady, Qt::QueuedConnection);
}

mpv_handle* ZrMediaPlayer::core()
{
    if (m_core->mpv || m_coreFailed)
        return m_core->mpv;
    // Tried once per item: a failed item stays inert.
    m_coreFailed = true;
    // The first use loads libmpv: a window that only holds a player starts
    // without it.
    const MpvLibrary* mpv = MpvLibrary::load();
    if (!mpv) {
        fail(MpvLibrary::error());
        return nullptr;
    }
    // libmpv parses numbers with the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = mpv->create();
    if (!handle) {
        fail(QStringLiteral("could not create mpv context"));
        return nullptr;
    }
    MpvNode::setOption(handle, QStringLiteral("terminal"), QStringLiteral("yes"));
    MpvNode::setOption(handle, QStringLiteral("msg-level"), QStringLiteral("all=v"));
    // The window's keys are the controls: libmpv leaves the terminal's input alone.
    MpvNode::setOption(handle, QStringLiteral("input-terminal"), QStringLiteral("no"));
    // Video is drawn only into this item, never into a window of libmpv's own.
    MpvNode::setOption(handle, QStringLiteral("vo"), QStringLiteral("libmpv"));
    // Without a usable sound device a song still plays (silently) rather than
    // ending unplayed; a video already plays on without its sound.
    MpvNode::setOption(handle, QStringLiteral("audio-fallback-to-null"), QStringLiteral("yes"));
    if (mpv->initialize(handle) < 0) {
        mpv->terminate_destroy(handle);
        fail(QStringLiteral("could not initialize mpv context"));
        return nullptr;
    }
    m_core->mpv = handle;
    m_coreFailed = false;
    MpvNode::setOption(handle, QStringLiteral("hwdec"), QStringLiteral("auto"));
    MpvNode::setOption(handle, QStringLiteral("audio-display"), QStringLiteral("no"));
    mpv->observe_property(handle, 0, "duration", MPV_FORMAT_INT64);
    mpv->observe_property(handle, 0, "time-pos", MPV_FORMAT_INT64);
    mpv->set_wakeup_callback(handle, wakeupCallback, m_core.get());
    // The renderer makes its render context at the next synchronisation.
    update();
    return handle;
}

ZrMediaPlayer::~ZrMediaPlayer()
{
    m_core->detach();
    if (m_core->mpv) {
        MpvLibrary::loaded()->set_wakeup_callback(m_core->mpv, nullptr, nullptr);
        // The renderer may hold the core a little longer: nothing plays meanwhile.
        MpvNode::command(m_core->mpv, QVariantList { QStringLiteral("stop") });
    }
    if (m_stream) {
        m_stream->stop();
        m_stream->detach();
    }
    releaseCacheSerial(m_cacheSerial);
}

void ZrMediaPlayer::fail(const QString& reason)
{
    m_error = reason;
    qCWarning(lcMedia) << "ZrMediaPlayer -" << reason;
    setMediaStatus(InvalidMedia);
}

qint64 ZrMediaPlayer::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

mpv_handle* ZrMediaPlayer::mpv() const
{
    return m_core->mpv;
}

bool ZrMediaPlayer::renderReady() const
{
    return m_core->renderReady.load();
}

QQuickFramebufferObject::Renderer* ZrMediaPlayer::createRenderer() const
{
    if (QQuickWindow* w = window()) {
        w->setPersistentOpenGLContext(true);
        w->setPersistentSceneGraph(true);
    }
    return new ZrMediaRenderer(m_core);
}

QString ZrMediaPlayer::cachedPath()
{
    QMutexLocker locker(&m_cachedLock);
    if (m_cachedPath.isEmpty()) {
        const QString cache = Utils::getAppCachedPath();
        const QString path = cache + QStringLiteral("/medias/player-%1").arg(m_cacheSerial);
        if (!cache.isEmpty() && Utils::makePrivatePath(path))
            m_cachedPath = path;
        else
            qCWarning(lcMedia) << "ZrMediaPlayer::cachedPath - cannot make" << path;
    }
    return m_cachedPath;
}

void ZrMediaPlayer::setMediaStatus(MediaStatus status)
{
    if (m_mediaStatus.exchange(status) != status)
        emit mediaStatusChanged();
}

void ZrMediaPlayer::setSource(const QVariant& input)
{
    QVariant value = input;
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    const int type = value.userType();
    if (type == QMetaType::QString || type == QMetaType::QUrl || type == QMetaType::QByteArray) {
        const QString text = value.toString();
        const QUrl url = text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text);
        if (url != m_source) {
            m_source = url;
            emit sourceChanged();
        }
        return;
    }
    if (value.canConvert<QVariantMap>()) {
        m_fileInfo.fromJSValue(value.toMap());
        emit sourceChanged();
        return;
    }
    qCWarning(lcMedia) << "ZrMediaPlayer::setSource - neither a text nor a file record:" << value.typeName();
}

void ZrMediaPlayer::setDataMode(DataMode mode)
{
    if (mode == m_dataMode)
        return;
    m_dataMode = mode;
    emit dataModeChanged();
}

void ZrMediaPlayer::setInfo(const QVariantMap& info)
{
    m_fileInfo.fromJSValue(info);
    emit infoChanged();
}

qint64 ZrMediaPlayer::duration() const
{
    return m_duration;
}

qint64 ZrMediaPlayer::position() const
{
    return m_position;
}

// Until the first use, libmpv's own defaults: normal speed, full volume.
double ZrMediaPlayer::speed() const
{
    return m_core->mpv ? MpvNode::getProperty(m_core->mpv, QStringLiteral("speed")).toDouble() : 1.0;
}

int ZrMediaPlayer::volume() const
{
    return m_core->mpv ? qRound(MpvNode::getProperty(m_core->mpv, QStringLiteral("volume")).toDouble()) : 100;
}

ZrMediaPlayer::State ZrMediaPlayer::state() const
{
    return MpvNode::getProperty(m_core->mpv, QStringLiteral("pause")).toBool() ? PausedState : PlayingState;
}

void ZrMediaPlayer::play()
{
    if ((!m_source.isValid() && m_fileInfo.name.isEmpty()) || !core())
        return;
    if (m_dataMode == STREAM)
        stop();
    m_startTime = nowMs();
    // A file that failed before shows loading again, not its old message.
    if (!m_error.isEmpty() || mediaStatus() == InvalidMedia) {
        m_error.clear();
        setMediaStatus(LoadingMedia);
    }
    // Unpaused now: a pause asked while the file waits holds.
    resume();
    if (!m_core->renderReady.load()) {
        m_loadPending = true;
        setMediaStatus(LoadingMedia);
        update();
        return;
    }
    load();
}

void ZrMediaPlayer::load()
{
    m_loadPending = false;
    // A file of the device plays through the client's cache: where its folder
    // is not the client's own, nothing is written there.
    if (m_dataMode == STREAM && !m_fileInfo.isLocal() && cachedPath().isEmpty()) {
        fail(tr("This file cannot be played: the folder %1, where the application keeps what it plays, is not its "
                "own. Remove or rename what is there, then try again.")
                 .arg(QDir::toNativeSeparators(Utils::appCachePlace() + QStringLiteral("/medias"))));
        return;
    }
    if (m_dataMode == STREAM) {
        if (!m_stream) {
            m_core->stream.reset(new ZrMediaStream(this));
            m_stream = m_core->stream.get();
        }
        m_stream->play();
    } else if (m_fileInfo.isLocal()) {
        command(QVariantList { QStringLiteral("loadfile"), m_fileInfo.filePath });
    } else {
        command(QVariantList { QStringLiteral("loadfile"), m_source.toLocalFile() });
    }
    m_startTime = nowMs();
}

void ZrMediaPlayer::doRenderReady()
{
    if (m_loadPending && m_core->renderReady.load())
        load();
}

void ZrMediaPlayer::stop()
{
    m_loadPending = false;
    // Nothing plays before the first use: stopping does not load libmpv.
    MpvNode::command(m_core->mpv, QVariantList { QStringLiteral("stop") });
    if (m_stream)
        m_stream->stop();
    const QString folder = cachedPath();
    if (!folder.isEmpty())
        Utils::clearFiles(folder, &ZrDownloadFile::isCacheName);
}

void ZrMediaPlayer::pause()
{
    if (state() == PlayingState)
        setProperty(QStringLiteral("pause"), true);
    emit stateChanged();
}

void ZrMediaPlayer::resume()
{
    if (state() == PausedState)
        setProperty(QStringLiteral("pause"), false);
    emit stateChanged();
}

void ZrMediaPlayer::setPosition(qint64 position)
{
    MpvNode::setProperty(core(), QStringLiteral("time-pos"), qlonglong(position));
    emit positionChanged();
}

void ZrMediaPlayer::setSpeed(double speed)
{
    MpvNode::setProperty(core(), QStringLiteral("speed"), speed);
    emit speedChanged();
}

void ZrMediaPlayer::setVolume(int volume)
{
    MpvNode::setProperty(core(), QStringLiteral("volume"), qlonglong(qBound(0, volume, 100)));
    emit volumeChanged();
}

void ZrMediaPlayer::command(const QVariant& params)
{
    QVariant value = params;
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    MpvNode::command(core(), value);
}

void ZrMediaPlayer::setProperty(const QString& name, const QVariant& value)
{
    QVariant v = value;
    if (v.userType() == qMetaTypeId<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    MpvNode::setProperty(core(), name, v);
}

void ZrMediaPlayer::doUpdate()
{
    update();
}

void ZrMediaPlayer::doEvents()
{
    while (mpv_handle* handle = m_core->mpv) {
        mpv_event* event = MpvLibrary::loaded()->wait_event(handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            const bool broken = (end && end->reason == MPV_END_FILE_REASON_ERROR) || (m_stream && m_stream->failed());
            if (broken && m_dataMode == STREAM)
                fail(tr("This file cannot be played now. Check the connection to the device and try again."));
            else if (broken)
                fail(tr("This file cannot be played."));
            else
                setMediaStatus(EndOfMedia);
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* prop = static_cast<const mpv_event_property*>(event->data);
            const QByteArray name = prop && prop->name ? QByteArray(prop->name) : QByteArray();
            // No value (no file, or past its end) reads as 0.
            const qint64 value =
                prop && prop->format == MPV_FORMAT_INT64 && prop->data ? *static_cast<const int64_t*>(prop->data) : 0;
            if (name == "time-pos") {
                m_position = value;
                emit positionChanged();
            } else if (name == "duration") {
                m_duration = value;
                emit durationChanged();
            }
            break;
        }
        case MPV_EVENT_IDLE:
            // The idle that follows the stop at the start of a play comes
            // after the new start time: only a later one ends the file. A
            // file that failed stays with its message, the list does not move on.
            if (nowMs() - m_startTime > kEndAfterMs && mediaStatus() != InvalidMedia)
                emit mediaStopChange();
            break;
        case MPV_EVENT_LOG_MESSAGE:
            break;
        default:
            qCDebug(lcMedia) << "ZrMediaPlayer::doEvents -" << MpvLibrary::loaded()->event_name(event->event_id);
            break;
        }
    }
}
