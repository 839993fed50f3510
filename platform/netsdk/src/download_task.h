// A ranged download to a file or to the observer's stream callback.
#pragma once

#include "md5_pipe.h"
#include "transfer_task.h"
#include "write_sizer.h"

#include <xxhash.h>

#include <chrono>
#include <memory>

#include <string>
#include <vector>

namespace sdk {
namespace netsdk_detail {

// The answer does not hold the range asked (errCode of TRANSFER_FAILED).
const int kRangeMismatch = -3;

class download_task : public transfer_task, public cores::zandoril::download, private body_sink {
public:
    // url: the whole address; stream: deliver chunks instead of writing
    // save_path; device_peer: the device itself, not a plain URL, on the
    // route of generation route_generation.
    download_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::down_file_info& info,
                  cores::zandoril::download_observer* observer, std::string url,
                  std::vector<std::string> headers, bool stream, bool device_peer, uint64_t route_generation);
    ~download_task() override;

    bool start() override;
    void stop() override { halt(); }

private:
    void run() override;
    bool begin(const http_result& head) override;
    bool data(const char* bytes, size_t len) override;
    bool idle() override;
    bool deliver(const char* bytes, size_t len);
    // Writes bytes that came to the file, gathered into blocks for a file
    // larger than one. False when a write failed.
    bool write_piece(const char* bytes, size_t len);
    // Writes the bytes gathered so far. False when the write failed.
    bool write_gathered();
    // Writes bytes to the file, where they are hashed while they are still in
    // the processor's cache. False when the write failed.
    bool write_out(const char* bytes, size_t len);
    // Hashes and counts bytes that were written; notes the failure where they
    // were not (errno still the write's). False when they were not.
    bool took(const char* bytes, size_t len, bool written);
    // Writes what is gathered, then reports the bytes in the file: progress,
    // and the kept digest when a second has passed since the last one. False
    // when the write failed or the transfer was halted meanwhile.
    bool report_written();
    // Whether the reply's status and headers answer the range asked; sets
    // total_, expected_ and skip_ when they do.
    bool answers_range(const http_result& head);
    // A whole-file answer to a conditional range: the file starts again at 0.
    bool restart_at_zero();
    // Hands the answer's validator to the observer before its first byte.
    bool report_validator(const http_result& head);
    void conclude(const http_result& result);
    bool conclude_error_reply(const http_result& result);
    bool flush_held();
    // Reads the held bytes into the kept digest and compares it with the one
    // they were written with; other bytes start the file again from byte 0.
    // False when the transfer ends here (stopped, or the file cannot be written).
    bool check_kept();
    // Starts the kept digest of the bytes written from the file's first byte on.
    void begin_hash();
    // The kept digest of the bytes hashed so far, leaving the hash going on.
    bool digest_so_far(std::string& digest) const;
    // Where the caller named an MD5 and the file is known from its first byte,
    // once the answer's size is known: starts the MD5 of the whole file (what
    // it holds, then what is written), here for a small file, else on a
    // thread of its own.
    void begin_md5();
    // Drops an MD5 under way (its bytes are about to go).
    void end_md5();
    // Whether the caller is given the MD5 of the whole file: it named one to
    // check the file with, and every byte of the file went through the hash.
    bool digest_wanted() const;
    // Hands the MD5 of the bytes written to the observer.
    bool report_digest();
    // Hands the kept digest of the bytes written so far to the observer: when a
    // second has passed since the last time (always, with force) and bytes came since.
    bool report_kept(bool force);
    // The final status of a local write that failed.
    void finish_write_failure();
    void finish(int status, const std::string& message, int err);

    cores::model::down_file_info info_;
    cores::zandoril::download_observer* observer_;
    std::string url_;
    std::vector<std::string> headers_;
    bool stream_;
    bool device_peer_;
    uint64_t route_generation_;
    long long noted_ = 0;       // received_ when the watch was last told of bytes
    unique_fd fd_;
    long long offset_ = 0;      // first byte asked for
    long long done_ = 0;        // bytes now in the file (file offset of the next byte)
    long long total_ = -1;      // size of the whole file, -1 when unknown
    long long expected_ = -1;   // body bytes the reply announced, -1 when unknown
    long long received_ = 0;    // body bytes that came
    long long skip_ = 0;        // leading bytes of a whole-file reply to pass over
    bool conditional_ = false;  // the range asked holds only for info_.validator (If-Range)
    bool check_kept_ = false;   // the held bytes are checked against info_.kept_digest first
    bool body_ok_ = false;      // 200/206 answering the range, with bytes
    bool mismatch_ = false;     // the reply does not answer the range asked
    bool held_ = false;         // a JSON reply is held back to see whether it is an envelope
    bool write_failed_ = false;
    int write_errno_ = 0;       // errno of the failed local write
    // The bytes in the file, hashed as they go: only while the file holds
    // them from its first byte (written here, or held bytes checked). A
    // non-cryptographic hash at memory speed: it tells bytes changed since
    // they were written, on the thread that receives them.
    struct xxh_free {
        void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
    };
    std::unique_ptr<XXH3_state_t, xxh_free> hash_;
    long long kept_done_ = 0;   // the bytes the last on_kept covered
    bool kept_named_ = false;   // the caller holds a kept digest of this file: its last one covers the whole
    std::chrono::steady_clock::time_point kept_at_;
    std::string held_body_;
    // Bytes are gathered into blocks that stay in the processor's cache,
    // written and hashed there while they are hot; progress and the kept
    // digest are reported by bytes and time, not per piece. Everything
    // gathered is written before anything is reported, so a report and the
    // kept digest cover only bytes in the file.
    std::unique_ptr<char[]> gather_;
    size_t gathered_ = 0;
    write_sizer sizer_;
    long long reported_ = 0;    // done_ at the last on_progress (or its start)
    // A small file's MD5, where the caller named one: computed here as the
    // bytes come, which costs less than a thread's start and hand-overs.
    std::unique_ptr<md5_hash> small_md5_;
    // A larger file's MD5 where the caller named one, on a thread of its own.
    // Last: it reads fd_, and ends before the file closes.
    std::unique_ptr<md5_pipe> md5_;
};

} // namespace netsdk_detail
} // namespace sdk
