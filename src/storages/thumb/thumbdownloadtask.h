#pragma once

#include "storages/thumb/thumbinfo.h"

#include <netsdk/types.h>

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>

class NetworkShare;
class Zandoril;

namespace sdk {
namespace plugins {
    class zandoril_network_sdk;
}
} // namespace sdk

// One download of one picture through the library's stream download: written to
// a temporary file beside its cache path, checked to be no text, and renamed
// into place. A picture larger than its bound is given up (reported with
// kTooLarge) and nothing of it kept. Reports once; after it has reported, or
// once it is marked for release, every further callback is ignored.
class ThumbDownloadTask : public QObject, public sdk::cores::zandoril::download_observer {
    Q_OBJECT
public:
    static constexpr qint64 kIdleTimeoutMs = 10000;
    // The code of the report of a picture past its bound: not tried again.
    static constexpr int kTooLarge = -413;

    // maxBytes: the largest picture kept (0 or less: no bound).
    explicit ThumbDownloadTask(const QString& root, qint64 idleTimeoutMs = kIdleTimeoutMs, qint64 maxBytes = 0);
    ~ThumbDownloadTask() override;

    ThumbDownloadTask* init(const ThumbInfo& info);
    QString save_to_tmp_path() const;
    QString save_to_path() const;
    NetworkShare share() const;
    const ThumbInfo& info() const { return m_info; }

    // Starts the download through the session; this task when it began, null
    // when the session is offline or the library refused. Without a session
    // nothing starts and the task is returned.
    ThumbDownloadTask* create(Zandoril* session);
    // Stops and frees the library download through the instance that made it,
    // whether or not the session is online now. The library makes no callback
    // once this returns, so the task may be deleted right after.
    ThumbDownloadTask* release(Zandoril* session);

    void setRelease() { m_release.store(-1, std::memory_order_relaxed); }
    // Marked for release, or silent for longer than the idle time-out.
    bool canRelease() const;

    void on_progress(long long total, long long done) override;
    long long on_stream(const void* data, long long len, long long offset) override;
    void on_status(int code, const std::string& message, int errCode) override;

    // What the partial file holds, looked at through the cache folder's held
    // descriptor: nothing yet, a picture (or what may be one), text (an error
    // page in place of a picture), or a name that is not the cache's own
    // file (a link, a FIFO, a second name of a file elsewhere).
    enum class Part { None, Picture, Text, NotOwn };
    Part lookAtPart(qint64& size) const;
    // Bytes of the picture put in the cache (0 until it is).
    qint64 savedBytes() const { return m_saved.load(); }

signals:
    void rFinished(ThumbInfo info, int code, QString message);

private:
    bool released() const { return m_release.load(std::memory_order_relaxed) == -1; }
    // Claims the one report; false when it has been made or the task is released.
    bool claimReport();
    void report(int code, const QString& message);
    bool finishFile(qint64 size, QString& error);
    // Past the bound: reported, the partial file dropped.
    bool tooLarge(qint64 bytes);
    void dropTemp();
    void touch();
    static qint64 nowMs();

    sdk::cores::zandoril::download* m_download = nullptr;
    sdk::plugins::zandoril_network_sdk* m_sdk = nullptr; // the instance that made m_download
    ThumbInfo m_info;
    QString m_root;
    QFile m_file;
    qint64 m_offset = 0;
    std::atomic<int> m_release {0};
    std::atomic<bool> m_reported {false};
    std::atomic<qint64> m_lastActivity {0};
    const qint64 m_idleTimeoutMs;
    const qint64 m_maxBytes;
    std::atomic<qint64> m_saved {0};
};
