// The MD5 of a file as a download writes it, computed on a thread of its own:
// MD5 is slower than a fast network, and on the thread that receives the bytes
// it would set the pace of the whole transfer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {
namespace netsdk_detail {

class md5_pipe {
public:
    // Hashes the first held bytes of fd (read back from it), then the bytes
    // fed, in order. stopped is asked between blocks: true ends the hashing.
    // Null when no thread could be started.
    static std::unique_ptr<md5_pipe> start(int fd, long long held, std::function<bool()> stopped);
    // Ends the hashing and waits for its thread.
    ~md5_pipe();
    md5_pipe(const md5_pipe&) = delete;
    md5_pipe& operator=(const md5_pipe&) = delete;

    // Copies the bytes for the hash. Waits only while the hashing is a bounded
    // backlog behind.
    void feed(const char* bytes, size_t len);
    // Waits until every byte fed is hashed: the MD5 (32 lower-case hex digits),
    // or false when it failed or was stopped.
    bool finish(std::string& md5);

private:
    md5_pipe(int fd, long long held, std::function<bool()> stopped);
    void run();
    bool hash_held(void* ctx);
    void hand_over();
    void end(bool ok, const std::string& md5);

    const int fd_;
    const long long held_;
    const std::function<bool()> stopped_;
    std::vector<char> filling_;                 // the feeding thread's own block
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> full_;        // blocks waiting for the hash
    std::vector<std::vector<char>> spare_;      // blocks hashed, to be filled again
    bool closed_ = false;   // nothing more is fed
    std::atomic<bool> quit_{false};   // the owner lets the hashing go
    bool ended_ = false;    // the hashing ended (result_ set when it succeeded)
    bool ok_ = false;
    std::string result_;
    std::thread thread_;
};

} // namespace netsdk_detail
} // namespace sdk
