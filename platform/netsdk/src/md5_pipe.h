// The MD5 of a file as a download writes it, computed on a thread of its own:
// MD5 is slower than a fast network, and on the thread that receives the bytes
// it would set the pace of the whole transfer. The thread reads the bytes back
// from the file behind the writer (from the page cache, a block at a time that
// stays in the processor's cache while it is hashed), so the receiving thread
// neither copies the bytes for it nor waits for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct evp_md_ctx_st;

namespace sdk {
namespace netsdk_detail {

// The MD5 of bytes given in order, by OpenSSL (faster here than the library's
// own filemd5, also for a few KiB).
class md5_hash {
public:
    md5_hash();
    ~md5_hash();
    md5_hash(const md5_hash&) = delete;
    md5_hash& operator=(const md5_hash&) = delete;
    // False once a step failed: no digest comes.
    bool valid() const { return ok_; }
    void update(const void* data, size_t len);
    // The MD5 (32 lower-case hex digits) of all bytes given; false when a step failed.
    bool final(std::string& md5);

private:
    evp_md_ctx_st* ctx_;
    bool ok_;
};

class md5_pipe {
public:
    // Hashes the first held bytes of fd, then the bytes the file holds as
    // written() says, in order; fd must be open for reading. stopped is asked
    // between blocks: true ends the hashing. Null when no thread could be started.
    static std::unique_ptr<md5_pipe> start(int fd, long long held, std::function<bool()> stopped);
    // Ends the hashing and waits for its thread.
    ~md5_pipe();
    md5_pipe(const md5_pipe&) = delete;
    md5_pipe& operator=(const md5_pipe&) = delete;

    // The file now holds its first size bytes (never fewer than before).
    // Cheap: it wakes the hashing thread only when that waits for them.
    void written(long long size);
    // Waits until every byte written is hashed: the MD5 (32 lower-case hex
    // digits), or false when it failed or was stopped.
    bool finish(std::string& md5);

private:
    md5_pipe(int fd, long long held, std::function<bool()> stopped);
    void run();
    // Waits until the file holds at least want bytes, or nothing more will
    // come; the bytes it holds then.
    long long wait_for(long long want);
    void end(bool ok, const std::string& md5);

    const int fd_;
    const std::function<bool()> stopped_;
    std::atomic<long long> written_;
    // The size the hashing thread waits for; none while it does not wait.
    std::atomic<long long> wanted_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool closed_ = false;   // nothing more is written
    std::atomic<bool> quit_{false};   // the owner lets the hashing go
    bool ended_ = false;    // the hashing ended (result_ set when it succeeded)
    bool ok_ = false;
    std::string result_;
    std::thread thread_;
};

} // namespace netsdk_detail
} // namespace sdk
