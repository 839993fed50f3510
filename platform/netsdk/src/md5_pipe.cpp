#include "md5_pipe.h"

#include <netsdk/crypto.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace sdk {
namespace netsdk_detail {

namespace {

// Bytes go to the hashing thread a block at a time (one hand-over per block,
// not per chunk of the network), and at most this many blocks wait for it:
// the memory a download holds for its hash, and how far the hash may lag.
const size_t kBlock = 1024u * 1024u;
const size_t kBacklog = 8;

struct md_ctx_free {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

} // namespace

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
    : fd_(fd), held_(held), stopped_(std::move(stopped))
{
    filling_.reserve(kBlock);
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

void md5_pipe::feed(const char* bytes, size_t len)
{
    while (len > 0) {
        const size_t n = std::min(len, kBlock - filling_.size());
        filling_.insert(filling_.end(), bytes, bytes + n);
        bytes += n;
        len -= n;
        if (filling_.size() == kBlock)
            hand_over();
    }
}

void md5_pipe::hand_over()
{
    std::vector<char> next;
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return ended_ || full_.size() < kBacklog; });
        if (ended_) {
            filling_.clear();   // a hash that ended takes nothing more
            return;
        }
        full_.push_back(std::move(filling_));
        if (!spare_.empty()) {
            next = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    changed_.notify_all();
    next.clear();
    next.reserve(kBlock);
    filling_ = std::move(next);
}

bool md5_pipe::finish(std::string& md5)
{
    if (!filling_.empty())
        hand_over();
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

// The bytes the file held before this transfer, read back from it.
bool md5_pipe::hash_held(void* ctx)
{
    std::vector<char> block(kBlock);
    for (long long at = 0; at < held_;) {
        if (stopped_() || quit_)
            return false;
        const size_t want = static_cast<size_t>(std::min<long long>(static_cast<long long>(kBlock), held_ - at));
        const ssize_t n = ::pread(fd_, block.data(), want, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx), block.data(), static_cast<size_t>(n)) != 1)
            return false;
        at += n;
    }
    return true;
}

void md5_pipe::run()
{
    std::unique_ptr<EVP_MD_CTX, md_ctx_free> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 || !hash_held(ctx.get())) {
        end(false, std::string());
        return;
    }
    for (;;) {
        std::vector<char> block;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return quit_ || closed_ || !full_.empty(); });
            if (quit_ || full_.empty())
                break;
            block = std::move(full_.front());
            full_.pop_front();
        }
        changed_.notify_all();
        if (stopped_() || EVP_DigestUpdate(ctx.get(), block.data(), block.size()) != 1) {
            end(false, std::string());
            return;
        }
        std::lock_guard<std::mutex> hold(lock_);
        spare_.push_back(std::move(block));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::string md5;
    const bool ok = !quit_ && EVP_DigestFinal_ex(ctx.get(), digest, &len) == 1;
    if (ok)
        cores::crypto::hex_encode(std::string(reinterpret_cast<const char*>(digest), len), md5);
    end(ok, md5);
}

} // namespace netsdk_detail
} // namespace sdk
