#pragma once

#include "models/transfer/uploadfileinfo.h"
#include "transferprogress.h"

#include <netsdk/types.h>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class Zandoril;

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
} // namespace sdk

// One upload of the network library: the local-network or the relayed form as
// the session reaches the device, with the library's callbacks turned into
// signals that carry the row (progress at most once a second). At most one
// final report (finish, failure or pause) per start.
class ZandorilUpload : public QObject, public sdk::cores::zandoril::upload_observer {
    Q_OBJECT
public:
    explicit ZandorilUpload(QObject* parent = nullptr);
    ~ZandorilUpload() override;

    // The library sends a file in chunks of this many bytes (PROTOCOL.md).
    static constexpr qint64 kChunkBytes = 1024 * 1024;

    bool init(Zandoril* zr);
    // True when the library made and started the upload; nothing is reported
    // otherwise. checkWhole: the device is first asked whether it holds the
    // file whole already (by the row's task, then under the name the device
    // gave the row or its own), and then nothing is sent.
    bool start(UploadFileInfo& fInfo, bool checkWhole = false);

    // Keeps what a restart needs to resume or recognise the upload (the row
    // with the task id and the name the device gave it), on the library's
    // thread before the first chunk goes: it calls done() once that is kept,
    // from any thread, and the upload waits for it (a stop ends the wait).
    using Keeper = std::function<void(const UploadFileInfo& row, std::function<void()> done)>;
    void setKeeper(const Keeper& keeper);
    void stop();
    void releseUp();
    // The latest callback reported every byte sent.
    bool hasSendFinish() const;

    void on_progress(long long total, long long done) override;
    void on_task(const std::string& taskId) override;
    void on_target_name(const std::string& fileName) override;
    void on_status(int code, const std::string& msg, int errCode) override;

    // The library's request record for a row.
    static sdk::cores::model::up_file_info record(const UploadFileInfo& fInfo);
    // Codes of the library for an upload's failures on this side: the
    // connection broke off, the local file could not be read while it was
    // sent, the device gave no task, or one to resume at an offset the file
    // does not have.
    static constexpr int kTransport = -1;
    static constexpr int kLocalFile = -2;
    static constexpr int kNoUploadTask = -5;
    static constexpr int kBadResumeOffset = -6;

    // What a row keeps for a failure code of the library: the text in the
    // language of the sources (a kept reason where it names localPath, the
    // file uploaded). shownError puts it in the user's language when it is
    // shown, so that a row failed before a switch of the language reads in
    // the new one; a text kept by an older version passes as it is.
    static QString errorText(int errCode, const QString& localPath = QString());
    static QString shownError(const QString& kept);
    // A name the device says it gives the file, or empty when it is none a
    // folder can hold (the device is not trusted with more than one name).
    static QString targetName(const std::string& fileName);

    // Clock in milliseconds since the epoch; a seam for the progress throttle.
    using Clock = std::function<qint64()>;
    void setClock(const Clock& clock);

signals:
    void uploadTaskCreate(UploadFileInfo fInfo, bool isSucc, QString taskId);
    void uploadProgress(UploadFileInfo fInfo, qint64 speed, qint64 sent);
    // Once per start, as soon as at most the last chunk is left to send (the
    // row carries the bytes the device holds): what a restart must know.
    void uploadLastChunk(UploadFileInfo fInfo);
    void uploadFinish(UploadFileInfo fInfo);
    void uploadPause(UploadFileInfo fInfo);
    void uploadError(UploadFileInfo fInfo, int code, QString msg);

private:
    // The wait of the library's thread for the keeper.
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
        void release();
        void wait();
    };

    qint64 now() const;
    UploadFileInfo row() const;
    sdk::cores::zandoril::upload* takeTask(sdk::plugins::zandoril_network_sdk** owner);
    // Has the keeper keep the row, and waits; not once the upload is let go.
    void keep(const UploadFileInfo& row);
    // Ends a wait for the keeper under way, and any later one of this start:
    // the upload is being let go, and its thread must not wait for a queue
    // that may be waiting for it.
    void closeGate();

    Zandoril* m_zr = nullptr;
    mutable std::mutex m_lock;   // the row and the library's upload object
    UploadFileInfo m_row;
    sdk::cores::zandoril::upload* m_task = nullptr;
    sdk::plugins::zandoril_network_sdk* m_taskSdk = nullptr;
    TransferProgress m_progress;
    std::atomic<qint64> m_lastSent{0};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_lastChunkSaid{false};
    Clock m_clock;
    Keeper m_keeper;
    struct Kept {
        QString taskId;
        QString remoteName;
    } m_kept;                       // as the row's store holds them, under m_lock
    std::shared_ptr<Gate> m_gate;   // the wait under way, under m_lock
    bool m_gateClosed = false;      // under m_lock
};
