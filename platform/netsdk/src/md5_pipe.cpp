#include "md5_pipe.h"

#include <netsdk/crypto.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace sdk {
namespace netsdk_detail {

namespace {

// The bytes are read back this much at a time: a block small enough to stay
// in the processor's cache between the read and the hash.
const long long kBlock = 256 * 1024;
// Once the hashing thread has caught up with the writer it waits for this many
// bytes more (or the file's end, or its owner) before it reads again: woken for
// every block, it would take a time slice of a busy processor per block.
const long long kBacklog = 8 * 1024 * 1024;
// wanted_ while the hashing thread does not wait.
const long long kNotWaiting = LLONG_MAX;

} // namespace

md5_hash::md5_hash() : ctx_(EVP_MD_CTX_new()), ok_(ctx_ && EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr) == 1)
{
}

md5_hash::~md5_hash()
{
    EVP_MD_CTX_free(ctx_);
}

void md5_hash::update(const void* data, size_t len)
{
    ok_ = ok_ && EVP_DigestUpdate(ctx_, data, len) == 1;
}

bool md5_hash::final(std::string& md5)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    ok_ = ok_ && EVP_DigestFinal_ex(ctx_, digest, &len) == 1;
    if (ok_)
        cores::crypto::hex_encode(std::string(reinterpret_cast<const char*>(digest), len), md5);
    return ok_;
}

std::unique_ptr<md5_pipe> md5_pipe::start(int fd, long long held, std::function<bool()> stopped)
{
    std::unique_ptr<md5_pipe> pipe(new md5_pipe(fd, held, std::move(stopped)));
    try {
        pipe->thread_ = std::thread([p = pipe.get()] { p->run(); });
    } catch (const std::system_error&) {
        return nullptr;   // no digest: the caller reads the file instead
    }
    return pipe;
}

md5_pipe::md5_pipe(int fd, long long held, std::function<bool()> stopped)
    : fd_(fd), stopped_(std::move(stopped)), written_(held), wanted_(kNotWaiting)
{
}

md5_pipe::~md5_pipe()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void md5_pipe::written(long long size)
{
    written_.store(size);
    // Paired with wait_for, which publishes wanted_ before it looks at written_:
    // one of the two sees the other's store, so no wake-up is lost.
    // The lock is only passed through (the waiter is then either before its
    // look at written_ or inside its wait); the wake-up comes after it, so the
    // woken thread does not wait for the lock as well.
    if (size >= wanted_.load()) {
        { std::lock_guard<std::mutex> hold(lock_); }
        changed_.notify_all();
    }
}

long long md5_pipe::wait_for(long long want)
{
    const long long size = written_.load();
    if (size >= want)
        return size;
    std::unique_lock<std::mutex> hold(lock_);
    wanted_.store(want);
    changed_.wait(hold, [&] { return quit_ || closed_ || written_.load() >= want; });
    wanted_.store(kNotWaiting);
    return written_.load();
}

bool md5_pipe::finish(std::string& md5)
{
    std::unique_lock<std::mutex> hold(lock_);
    closed_ = true;
    changed_.notify_all();
    changed_.wait(hold, [this] { return ended_; });
    md5 = result_;
    return ok_;
}

void md5_pipe::end(bool ok, const std::string& md5)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        ended_ = true;
        ok_ = ok;
        result_ = md5;
    }
    changed_.notify_all();
}

void md5_pipe::run()
{
    md5_hash hash;
    std::vector<char> block(static_cast<size_t>(kBlock));
    long long at = 0;
    for (;;) {
        // A backlog at a time, or what is left once nothing more comes.
        const long long size = wait_for(at + kBacklog);
        if (quit_) {
            end(false, std::string());
            return;
        }
        if (at >= size)
            break;   // all written is hashed, and nothing more comes
        while (at < size) {
            if (stopped_()) {
                end(false, std::string());
                return;
            }
            const size_t want = static_cast<size_t>(std::min(kBlock, size - at));
            const ssize_t n = ::pread(fd_, block.data(), want, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0)
                hash.update(block.data(), static_cast<size_t>(n));
            if (n <= 0 || !hash.valid()) {
                end(false, std::string());
                return;
            }
            at += n;
        }
    }
    std::string md5;
    const bool ok = hash.final(md5);
    end(ok, md5);
}

} // namespace netsdk_detail
} // namespace sdk
