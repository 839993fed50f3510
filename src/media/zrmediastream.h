#pragma once

#include "media/statusnotify.h"
#include "media/streami.h"
#include "types/zrfileinfo.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QRecursiveMutex>

#include <atomic>

class ZrDownloadFile;
class ZrMediaPlayer;
class Zandoril;

// The player's file as libmpv reads it through the custom protocol "stream":
// opened, sized, seeked and read on libmpv's threads. In stream mode the bytes
// come from segments, ranged downloads of the file started where libmpv seeks
// and appended to files in the media cache; a read waits, 500 ms at a time and
// reporting buffering, until the segment under it holds the bytes. A local file
// is read straight from disk.
class ZrMediaStream : public QObject, public StreamI, public FileI {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 500;

    explicit ZrMediaStream(ZrMediaPlayer* player);
    ~ZrMediaStream() override;

    // A streamed play of the player's current file: the stream serves it and
    // libmpv is asked to load "stream://<name>". GUI thread.
    void play();
    // The first half of play(): takes the player's file and leaves the stopped
    // state, without libmpv. The stream then answers direct calls.
    void begin();
    // Ends the play: a waiting read returns, every segment stops and goes.
    void stop();
    bool isStopped() const { return m_stopped.load(); }
    // The current play cannot go on: a download it needs did not start or
    // ended unfinished. Cleared by the next play.
    bool failed() const { return m_failed.load(); }
    // The player is going: nothing reaches it any more.
    void detach();

    // libmpv opens the stream once per play; what it opened for an earlier
    // play is answered as failed, so that its late reads and its close cannot
    // disturb the current one.
    quint64 generation() const { return m_generation.load(); }

    // StreamI, on libmpv's threads.
    bool open(const char* uri) override;
    qint64 read(void* buf, qint64 len) override;
    qint64 seek(qint64 pos) override;
    qint64 size() override;
    void close() override;

    // FileI over the stream's own file.
    const QString& fName() override { return m_fName; }
    qint64 fwrite(const void* data, qint64 len, qint64 pos) override;
    qint64 fread(void* buf, qint64 len, qint64 pos) override;

    // Start offsets of the current segments, ascending, and the one at start.
    QList<qint64> segmentStarts();
    ZrDownloadFile* segment(qint64 start);
    // The URL libmpv loads for a file name.
    static QString streamUrl(const QString& name);

private:
    Zandoril* gatewayOf(ZrMediaPlayer* player) const;
    void setStatus(int status);
    qint64 fileLen() const { return m_fileLen.load(); }

    QMutex m_playerLock;
    ZrMediaPlayer* m_player = nullptr;
    // Taken from the player at each play, on its thread: libmpv's threads use
    // these and never the player itself.
    Zandoril* m_gateway = nullptr;
    QString m_cachedPath;
    std::atomic<quint64> m_generation{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_streamMode{true};
    ZrFileInfo m_fileInfo;
    std::atomic<qint64> m_fileLen{0};
    QFile m_file;
    QString m_fName;
    std::atomic<qint64> m_at{0};
    std::atomic<qint64> m_offset{0};
    QMap<qint64, ZrDownloadFile*> m_segments;
    // Segments taken out of the map (stopped, or replaced under their start):
    // kept until the next play, so that a late library callback finds them.
    QList<ZrDownloadFile*> m_retired;
    std::atomic<bool> m_stopped{true};
    QRecursiveMutex m_mutex;
    status_notify<status_nf> m_notify;
};
