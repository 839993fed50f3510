#pragma once

#include "transferprogress.h"

#include <netsdk/types.h>

#include <QtCore/QObject>
#include <QtCore/QPair>

#include <atomic>
#include <functional>
#include <mutex>

class Zandoril;

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
} // namespace sdk

// One download task of the network library: picks the local-network or the
// relayed variant through the session, and turns the library's callbacks into
// signals with throttled progress.
class ZandorilDownload : public QObject, public sdk::cores::zandoril::download_observer {
    Q_OBJECT
public:
    explicit ZandorilDownload(QObject* parent = nullptr);
    ~ZandorilDownload() override;

    bool init(Zandoril* zr);

    virtual bool start(sdk::cores::model::down_file_info& info, bool isStream);
    virtual void on_task(const std::string& taskId);

    void stop();
    void releseUp();

    void on_progress(long long total, long long done) override;
    void on_status(int status, const std::string& msg, int errCode) override;
    void on_validator(const std::string& validator) override;
    void on_digest(const std::string& md5) override;
    void on_kept(long long done, const std::string& digest) override;

    // Runs on the library's thread with each answer's validator, before the
    // answer's first byte is written: where a resumable file keeps it. Set
    // before start().
    using ValidatorSink = std::function<void(const QString& validator)>;
    // When the sink is given the validator: before the answer's first byte, or
    // only once the file holds part of the answer and not all of it (a file
    // that came whole in one piece needs nothing kept for a resume).
    enum class KeepValidator { BeforeBytes, WhenPartial };
    void setValidatorSink(const ValidatorSink& sink, KeepValidator when = KeepValidator::BeforeBytes);
    // Whether the sink was given a validator since the last start.
    bool validatorKept() const { return m_validatorKept.load(); }
    // The validator of the last answer ("" before one came, or when it named none).
    QString lastValidator() const;
    // Runs on the library's thread with its digest of the file's first done
    // bytes, all of them in the file: what a later start checks the bytes it
    // continues with. Set before start().
    using KeptSink = std::function<void(qint64 done, const QString& digest)>;
    void setKeptSink(const KeptSink& sink) { m_keptSink = sink; }
    // The MD5 of the whole file the last transfer finished, when it was given
    // an MD5 to expect and wrote the file from its first byte or continued
    // bytes it checked ("" otherwise).
    QString writtenMd5() const;

    // Whether a finished transfer's report of the whole file goes with the
    // finish, for the receiver to take (takeFinalProgress), instead of as a
    // report of its own: the receiver is then woken once per small file, not
    // twice. Set before start().
    void setFinalProgressWithFinish(bool with) { m_finalWithFinish = with; }
    // On downloadFinish, with the above: the report of the whole file (speed,
    // bytes), once; false when there is none.
    bool takeFinalProgress(qint64& speed, qint64& done);

    // Clock in milliseconds since the epoch; a seam for the progress throttle.
    using Clock = std::function<qint64()>;
    void setClock(const Clock& clock);

signals:
    void downloadTaskCreate(bool isSucc, QString taskId);
    void downloadProgress(qint64 byteSent, qint64 bytesTotal);
    void downloadFinish();
    void downloadPause();
    void downloadError(int code, QString msg);

private:
    qint64 now() const;
    // Hands validator to the sink, on the library's thread.
    void keepValidator(const QString& validator);
    // Emits the report of the whole file held back for the final status.
    void sendFinalProgress();
    // Takes the held report of the whole file, leaving none held.
    bool takeHeldFinal(QPair<qint64, qint64>& report);
    // Takes the held task and the instance that made it, leaving none held.
    sdk::cores::zandoril::download* takeTask(sdk::plugins::zandoril_network_sdk** owner);

    Zandoril* m_zr = nullptr;
    std::mutex m_taskLock;
    sdk::cores::zandoril::download* m_task = nullptr;
    sdk::plugins::zandoril_network_sdk* m_taskSdk = nullptr;
    TransferProgress m_progress;
    std::atomic<bool> m_done{false};
    Clock m_clock;
    ValidatorSink m_validatorSink;
    KeptSink m_keptSink;
    KeepValidator m_keepWhen = KeepValidator::BeforeBytes;
    // On the library's thread: a validator that came and is not kept yet.
    bool m_validatorHeld = false;
    // The report of the whole file (speed, bytes), held on the library's
    // thread until the status; taken there or by the finish's receiver on
    // its own thread, under m_finalLock (once per file).
    std::mutex m_finalLock;
    bool m_finalHeld = false;
    QPair<qint64, qint64> m_finalProgress;
    bool m_finalWithFinish = false;
    std::atomic<bool> m_validatorKept{false};
    mutable std::mutex m_validatorLock;
    QString m_validator;
    QString m_writtenMd5;   // under m_validatorLock
};
