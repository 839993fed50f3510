#pragma once

#include "media/streami.h"
#include "storages/zandorildownload.h"
#include "types/zrfileinfo.h"

#include <QtCore/QFile>
#include <QtCore/QReadWriteLock>

#include <atomic>
#include <functional>

class Zandoril;

// One segment of a streamed file: a ranged download from a start offset towards
// the end of the file, appended as it arrives to a segment file in the media
// cache. It covers [startOffset, endOffset); the byte at startOffset + k lies at
// offset k of its file.
//
// A chunk that cannot be appended whole, or that does not continue where the
// stored bytes end, stops the segment for good: it keeps the bytes it holds and
// never grows again, so a read never gets bytes of another file offset.
class ZrDownloadFile : public ZandorilDownload, public FileI {
    Q_OBJECT
public:
    // owner: the stream's own file, kept and not used.
    ZrDownloadFile(Zandoril* zr, FileI* owner, QObject* parent = nullptr);
    ~ZrDownloadFile() override;

    using ZandorilDownload::start;
    // Opens the segment file in saveFolder and starts the download at start;
    // false when the library did not start it.
    bool start(const ZrFileInfo& info, qint64 start, const QString& saveFolder);
    // Releases the library's task, then closes the file. Later chunks are ignored.
    bool stop();

    bool contain(qint64 pos) const;
    qint64 remain(qint64 pos) const;
    // Copies min(len, remain(pos)) bytes at file offset pos; -1 when there are none.
    qint64 get(void* buf, qint64 len, qint64 pos);

    qint64 startOffset() const { return m_start.load(); }
    qint64 endOffset() const { return m_end.load(); }
    // Called after each stored chunk, on the library's thread: the stream
    // wakes a read that waits for these bytes. Set before start().
    void setOnAppend(std::function<void()> onAppend) { m_onAppend = std::move(onAppend); }

    // The segment stopped growing because a chunk could not be stored.
    bool failed() const { return m_failed.load(); }
    // stop() ran: the download is released and the file closed.
    bool stopped() const { return m_stopped.load(); }

    // The segment file's name: a hash of the file's identity (its address for a
    // USB entry, else its checksum) and name, "_usb_" or "_", and the start.
    // Nothing a device supplies enters it as text.
    static QString segmentName(const ZrFileInfo& info, qint64 start);
    // Whether name is one the stream cache gives its files: a segment's, or
    // a whole file's (fileInfoSavePath).
    static bool isCacheName(const QString& name);
    // The library's request for the bytes of info from start on. user: the
    // account asked for the file when the record names no owner.
    static sdk::cores::model::down_file_info request(const ZrFileInfo& info, qint64 start, const QString& user);

    // FileI over the segment file. fwrite appends (pos is not used).
    const QString& fName() override { return m_fName; }
    qint64 fwrite(const void* data, qint64 len, qint64 pos) override;
    qint64 fread(void* buf, qint64 len, qint64 pos) override;

    long long on_stream(const void* data, long long length, long long offset) override;
    void on_progress(long long total, long long done) override;
    void on_status(int status, const std::string& msg, int errCode) override;

private:
    // Marks the segment stopped for good and has its download ended on the
    // segment's own thread.
    void fail(const char* why);

    Zandoril* m_gateway = nullptr;
    FileI* m_owner = nullptr;
    std::atomic<qint64> m_start{0};
    std::atomic<qint64> m_end{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stopped{false};
    ZrFileInfo m_fileInfo;
    QReadWriteLock m_lock;
    QString m_name;
    QString m_fName;
    QFile m_file;
    std::function<void()> m_onAppend;
};
