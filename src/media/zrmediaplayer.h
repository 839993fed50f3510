#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QMutex>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtQuick/QQuickFramebufferObject>

#include <atomic>
#include <memory>

struct mpv_handle;
class ZrMediaStream;
class ZrMpvCore;

// The QML item that plays videos and music through libmpv: libmpv draws into
// the item's framebuffer object through its OpenGL render API (ZrMediaRenderer).
// In the stream data mode the file of the device or share link is read through
// the player's ZrMediaStream while it is being fetched; in the file data mode
// libmpv opens a local path. libmpv's events become property-change signals and
// mediaStopChange, on which the player page moves on in its playlist.
//
// libmpv is loaded and its core made at the item's first use (play, a command,
// a setter), not when the item is made: a page holding a player starts without
// the library. Until then the getters give libmpv's defaults.
//
// A file is handed to libmpv only once the render context exists: libmpv opens
// its video output as a file starts, and without the context that fails and
// ends the file unplayed. The context is made on the render thread when the
// window first draws the item after the core exists (and again after the
// window was closed), so a play asked before the window shows waits for it.
//
// Nothing here throws: a libmpv that cannot be loaded, created, initialised or
// given a render context leaves the item inert, with mediaStatus InvalidMedia,
// the reason in error and a log line.
class ZrMediaPlayer : public QQuickFramebufferObject {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* zr2 READ zr2 WRITE setZr2 NOTIFY zr2Changed)
    Q_PROPERTY(QVariant source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(DataMode dataMode READ dataMode WRITE setDataMode NOTIFY dataModeChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qint64 position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool seekable READ seekable NOTIFY seekableChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(MediaStatus mediaStatus READ mediaStatus NOTIFY mediaStatusChanged)
    Q_PROPERTY(QString error READ error NOTIFY mediaStatusChanged)
    Q_PROPERTY(QVariantMap info READ info WRITE setInfo NOTIFY infoChanged)
public:
    enum State { StoppedState = 0, PlayingState = 1, PausedState = 2 };
    Q_ENUM(State)
    enum MediaStatus {
        UnknownMediaStatus = 0,
        NoMedia = 1,
        LoadingMedia = 2,
        LoadedMedia = 3,
        StalledMedia = 4,
        BufferingMedia = 5,
        BufferedMedia = 6,
        EndOfMedia = 7,
        InvalidMedia = 8,
    };
    Q_ENUM(MediaStatus)
    enum Error {
        NoError = 0,
        ResourceError = 1,
        FormatError = 2,
        NetworkError = 3,
        AccessDeniedError = 4,
        ServiceMissingError = 5,
        MediaIsPlaylist = 6,
    };
    Q_ENUM(Error)
    enum DataMode { FILE = 0, STREAM = 1 };
    Q_ENUM(DataMode)

    // An idle libmpv this long after a play means the file has ended.
    static constexpr qint64 kEndAfterMs = 3000;

    explicit ZrMediaPlayer(QQuickItem* parent = nullptr);
    ~ZrMediaPlayer() override;

    Renderer* createRenderer() const override;
    using QQuickFramebufferObject::setProperty;

    QObject* zr() const { return m_zr.load(); }
    void setZr(QObject* zr) { m_zr.store(zr); }
    QObject* zr2() const { return m_zr2.load(); }
    void setZr2(QObject* zr2) { m_zr2.store(zr2); }
    QVariant source() const { return m_source; }
    void setSource(const QVariant& value);
    DataMode dataMode() const { return m_dataMode; }
    void setDataMode(DataMode mode);
    qint64 duration() const;
    qint64 position() const;
    double speed() const;
    int volume() const;
    bool seekable() const { return true; }
    State state() const;
    MediaStatus mediaStatus() const { return MediaStatus(m_mediaStatus.load()); }
    QString error() const { return m_error; }
    QVariantMap info() const { return m_fileInfo.toJSValue(); }
    void setInfo(const QVariantMap& info);

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();

    // What the stream uses: the current file record, the media cache folder
    // (made on first use; each player has its own, so that players open side
    // by side never share a segment file), and the status it reports from
    // libmpv's threads.
    ZrFileInfo fileInfo() const { return m_fileInfo; }
    QString cachedPath();
    void setMediaStatus(MediaStatus status);
    // The libmpv core; null before the first use or when it could not be made.
    // Measurements may open a client of their own on it (mpv_create_client).
    mpv_handle* mpv() const;
    ZrMediaStream* stream() const { return m_stream; }
    // The render context exists (or never will): a file handed to libmpv now
    // can open its video output.
    bool renderReady() const;
    qint64 startTime() const { return m_startTime; }

public slots:
    void setPosition(qint64 position);
    void setSpeed(double speed);
    void setVolume(int volume);
    // A libmpv command given as a list; the reply is dropped.
    void command(const QVariant& params);
    // Sets one libmpv property. (QObject's own setProperty(const char*, ...)
    // stays reachable for Qt properties.)
    void setProperty(const QString& name, const QVariant& value);
    void doUpdate();
    void doEvents();
    void doRenderReady();

signals:
    void zrChanged();
    void zr2Changed();
    void sourceChanged();
    void dataModeChanged();
    void durationChanged();
    void positionChanged();
    void speedChanged();
    void volumeChanged();
    void seekableChanged();
    void stateChanged();
    void mediaStatusChanged();
    void infoChanged();
    void showLoading();
    void cancelLading();
    void mediaStopChange();
    // From libmpv's threads, queued to doUpdate and doEvents.
    void onUpdate();
    void onEvents();
    void onRenderReady();

private:
    // The core, made (and libmpv loaded) on the first call; null when that failed.
    mpv_handle* core();
    // Hands the current file to libmpv.
    void load();
    void fail(const QString& reason);
    qint64 nowMs() const;

    std::shared_ptr<ZrMpvCore> m_core;
    std::atomic<QObject*> m_zr{nullptr};
    std::atomic<QObject*> m_zr2{nullptr};
    QMutex m_cachedLock;
    QString m_cachedPath;
    // Names this player's folder in the media cache: the same numbers come
    // back in the next run, whose stop then clears what a crash left there.
    const int m_cacheSerial;
    QUrl m_source;
    ZrFileInfo m_fileInfo;
    DataMode m_dataMode = STREAM;
    ZrMediaStream* m_stream = nullptr;
    std::atomic<int> m_mediaStatus{NoMedia};
    qint64 m_startTime = 0;
    // The last time position and duration the core reported: read from here,
    // the window never waits on a core that is busy (opening a sound output).
    qint64 m_position = 0;
    qint64 m_duration = 0;
    QString m_error;
    bool m_coreFailed = false;
    // A play waits for the render context.
    bool m_loadPending = false;
};
