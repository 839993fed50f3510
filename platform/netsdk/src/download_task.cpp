#include "download_task.h"

#include <netsdk/crypto.h>

// The kept digest's updates pick the widest vector unit the processor has; the
// plain ones are built for the oldest (SSE2) and take three times the CPU here.
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {
namespace netsdk_detail {

namespace {

using cores::zandoril::DOWNLOAD_FINISHED;
using cores::zandoril::TRANSFER_FAILED;

// A JSON reply in place of file bytes is held back up to this size to see
// whether it is an envelope.
const size_t kMaxHeldReply = 64u * 1024u;

bool write_all(int fd, const char* p, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, p, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

bool is_json(const std::string& content_type)
{
    return content_type.compare(0, 16, "application/json") == 0;
}

bool parse_number(const std::string& text, long long& out)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoll(text);
    return true;
}

// "bytes <first>-<last>/<size>", or "bytes */<size>" (first and last -1);
// size -1 when "*".
bool parse_content_range(const std::string& value, long long& first, long long& last, long long& size)
{
    if (value.size() < 6 || strncasecmp(value.c_str(), "bytes ", 6) != 0)
        return false;
    const std::string rest = value.substr(6);
    const auto slash = rest.find('/');
    if (slash == std::string::npos)
        return false;
    const std::string range = rest.substr(0, slash);
    const std::string whole = rest.substr(slash + 1);
    size = -1;
    if (whole != "*" && !parse_number(whole, size))
        return false;
    if (range == "*") {
        first = last = -1;
        return size >= 0;
    }
    const auto dash = range.find('-');
    return dash != std::string::npos && parse_number(range.substr(0, dash), first)
        && parse_number(range.substr(dash + 1), last) && first <= last;
}

// on_progress comes once this many bytes were written since the last one,
// and whenever the lane has handed over all that came.
const long long kProgressEvery = 1024 * 1024;
// A file up to this size has its MD5 computed on the receiving thread: about
// 0.1 ms of CPU at most (some 550 MB/s here), less than its request's round
// trip, where a thread of its own costs about 40 us to start and end, plus its
// wake-ups and a second read of the bytes.
const long long kSmallMd5 = 64 * 1024;
// Pieces come from libcurl 16 KiB at most. The file system's own cost per
// write() is most of the CPU a download takes when each piece is written
// alone; gathered into blocks that stay in the processor's cache, ending at the
// file's multiples of their size so that every write fills whole pages, the
// bytes are written at about half the CPU. How large a block is, write_sizer
// chooses from what the writes cost.
const size_t kGather = write_sizer::kLarge;
// Held bytes are read back for their check this much at a time.
const size_t kCheckBlock = 256u * 1024u;
// The kept digest names its hash: XXH3's 128 bits, canonical (big-endian) hex.
const std::string kKeptForm = "xxh128:";
// How often on_kept names the bytes written so far.
const std::chrono::milliseconds kKeptEvery(1000);

bool same_hex(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A validator travels in a quoted header value: printable ASCII without quotes
// or backslashes, and short. Anything else is no validator.
const size_t kMaxValidator = 128;

bool usable_validator(const std::string& v)
{
    if (v.empty() || v.size() > kMaxValidator)
        return false;
    for (unsigned char c : v) {
        if (c < 0x21 || c > 0x7e || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// The strong validator an ETag names ("" for a weak or malformed one).
std::string validator_of(const std::string& etag)
{
    if (etag.size() < 2 || etag.front() != '"' || etag.back() != '"')
        return std::string();
    const std::string v = etag.substr(1, etag.size() - 2);
    return usable_validator(v) ? v : std::string();
}

} // namespace

download_task::download_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::down_file_info& info,
                             cores::zandoril::download_observer* observer, std::string url,
                             std::vector<std::string> headers, bool stream, bool device_peer,
                             uint64_t route_generation)
    : transfer_task(owner),
      info_(info),
      observer_(observer),
      url_(std::move(url)),
      headers_(std::move(headers)),
      stream_(stream),
      device_peer_(device_peer),
      route_generation_(route_generation)
{
}

// The last owner is the transfer's own thread or a release that waited for
// it: the thread has ended its work by now, and the file closes with it.
download_task::~download_task() = default;

bool download_task::start()
{
    offset_ = info_.offset > 0 ? info_.offset : 0;
    // Held bytes of an unknown version cannot be continued: without a usable
    // validator a file is fetched from its first byte.
    conditional_ = offset_ > 0 && usable_validator(info_.validator);
    if (!conditional_ && !info_.validator.empty())
        offset_ = 0;
    check_kept_ = !stream_ && offset_ > 0 && !info_.kept_digest.empty();
    if (!stream_ && !fd_.valid()) {
        if (info_.save_path.empty())
            return false;
        // The client's own file, never one a link there names; not blocking
        // on a FIFO in its place, which is refused with anything else that is
        // not a regular file. (On a regular file O_NONBLOCK changes nothing,
        // so it stays set.)
        // Read back for the check of held bytes and for the MD5.
        const bool reads = check_kept_ || !info_.file_md5.empty();
        fd_.reset(::openat(info_.save_folder >= 0 ? info_.save_folder : AT_FDCWD, info_.save_path.c_str(),
                           (reads ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
        struct stat st {};
        if (!fd_.valid() || ::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            fd_.reset();
            return false;
        }
        // Resume only from bytes the file really holds: a shorter file would
        // otherwise get a hole of zeros in front of the new bytes.
        if (st.st_size < offset_)
            offset_ = st.st_size;
        // Fewer bytes than their MD5 covers cannot be checked: none are continued.
        if (check_kept_ && offset_ < info_.offset) {
            offset_ = 0;
            check_kept_ = false;
            conditional_ = false;
        }
        // A file that already ends at the offset is not truncated: a truncate,
        // even to its own size, makes the file system write an empty new file
        // out when it is closed, a disk write per small file.
        // A file opened anew is at its start already.
        const bool sized = st.st_size == offset_;
        if ((!sized && ::ftruncate(fd_.get(), offset_) != 0) ||
            (offset_ != 0 && ::lseek(fd_.get(), offset_, SEEK_SET) != offset_)) {
            fd_.reset();
            return false;
        }
    }
    done_ = offset_;
    reported_ = offset_;
    kept_done_ = offset_;
    kept_named_ = !info_.kept_digest.empty();
    kept_at_ = std::chrono::steady_clock::now();
    if (offset_ == 0 || check_kept_)
        begin_hash();
    return launch();
}

bool download_task::begin(const http_result& head)
{
    if (head.status != 200 && head.status != 206) {
        held_ = true;   // an error reply: keep it to read its code
        return true;
    }
    if (!answers_range(head)) {
        mismatch_ = true;
        return false;   // not one byte of it is taken
    }
    body_ok_ = true;
    held_ = is_json(head.content_type);
    // A file that fits one block is written as it comes: a buffer for it
    // would cost more than it saves.
    if (!stream_ && !gather_ && (total_ < 0 || total_ - done_ > static_cast<long long>(kGather)))
        gather_.reset(new char[kGather]);
    begin_md5();
    return report_validator(head);
}

bool download_task::report_validator(const http_result& head)
{
    const std::string validator = validator_of(head.etag);
    return callback("on_validator", [&] { observer_->on_validator(validator); });
}

bool download_task::restart_at_zero()
{
    // The MD5 under way reads bytes about to go; it starts once the answer is known.
    end_md5();
    if (!stream_ && (::ftruncate(fd_.get(), 0) != 0 || ::lseek(fd_.get(), 0, SEEK_SET) != 0)) {
        write_errno_ = errno;
        write_failed_ = true;
        return false;
    }
    offset_ = 0;
    done_ = 0;
    gathered_ = 0;
    reported_ = 0;
    kept_done_ = 0;
    begin_hash();
    return true;
}

bool download_task::answers_range(const http_result& head)
{
    const long long length = head.content_length;
    if (head.status == 206) {
        // Only the range asked, to the end of the file, is an answer.
        long long first = 0, last = 0, size = 0;
        if (!parse_content_range(head.content_range, first, last, size) || first != offset_ || size < 0
            || last != size - 1 || (length >= 0 && length != last - first + 1))
            return false;
        // A range of another version than the one asked for would continue
        // the held bytes with foreign ones.
        if (conditional_ && !head.etag.empty() && validator_of(head.etag) != info_.validator)
            return false;
        total_ = size;
        expected_ = last - first + 1;
        return true;
    }
    // 200 to a conditional range: the file is another version than the bytes
    // held, and comes whole.
    if (conditional_) {
        conditional_ = false;
        if (!restart_at_zero())
            return false;
        total_ = length;
        expected_ = length;
        return true;
    }
    // 200: the peer ignored the range and sends the whole file; the bytes
    // before the offset are passed over. Shorter than what the file holds
    // already (an empty body among them) answers nothing.
    if (offset_ > 0 && length >= 0 && length < offset_)
        return false;
    total_ = length;
    expected_ = length;
    skip_ = offset_;
    return true;
}

bool download_task::data(const char* bytes, size_t len)
{
    if (halted())
        return false;
    received_ += static_cast<long long>(len);
    if (held_) {
        if (held_body_.size() + len <= kMaxHeldReply) {
            held_body_.append(bytes, len);
            return true;
        }
        if (!body_ok_)
            return true;   // an oversized error reply: its status is enough
        // Too long for an envelope: these are file bytes after all.
        held_ = false;
        std::string pending;
        pending.swap(held_body_);
        if (!deliver(pending.data(), pending.size()))
            return false;
    }
    return deliver(bytes, len);
}

bool download_task::deliver(const char* bytes, size_t len)
{
    if (skip_ > 0) {
        const size_t n = static_cast<size_t>(std::min<long long>(skip_, static_cast<long long>(len)));
        skip_ -= static_cast<long long>(n);
        bytes += n;
        len -= n;
    }
    if (len == 0)
        return true;
    if (!stream_) {
        if (!write_piece(bytes, len))
            return false;
        return done_ - reported_ < kProgressEvery || report_written();
    }
    const long long at = done_;
    done_ += static_cast<long long>(len);
    if (!callback("on_stream", [&] { observer_->on_stream(bytes, static_cast<long long>(len), at); }))
        return false;
    return callback("on_progress", [&] { observer_->on_progress(total_, done_); });
}

bool download_task::idle()
{
    // Once per wake-up, not per piece: a device that sends is no lost one,
    // however late it answers the watch's ping.
    if (device_peer_ && received_ != noted_) {
        noted_ = received_;
        owner_->note_progress(route_generation_);
    }
    return stream_ || (done_ == reported_ && gathered_ == 0) || report_written();
}

bool download_task::write_piece(const char* bytes, size_t len)
{
    if (!gather_)
        return write_out(bytes, len);
    while (len > 0) {
        // A block ends at the file's next multiple of its size: a resume's
        // first block is shorter, every later one whole. The size changes only
        // with a write, when nothing is gathered.
        const size_t size = sizer_.block();
        const size_t block = size - static_cast<size_t>(done_ % static_cast<long long>(size));
        const size_t n = std::min(len, block - gathered_);
        std::memcpy(gather_.get() + gathered_, bytes, n);
        gathered_ += n;
        bytes += n;
        len -= n;
        if (gathered_ == block && !write_gathered())
            return false;
    }
    return true;
}

bool download_task::write_gathered()
{
    const size_t n = gathered_;
    // A block that failed is not held either: the file and its digest end
    // before it.
    gathered_ = 0;
    if (n == 0)
        return true;
    // Only the write is timed: the hash after it costs the same at any size.
    const bool timed = sizer_.timed();
    const long long start = timed ? write_clock_ns() : 0;
    const bool ok = write_all(fd_.get(), gather_.get(), n);
    if (ok)
        sizer_.wrote(n, timed ? write_clock_ns() - start : 0);
    return took(gather_.get(), n, ok);
}

bool download_task::write_out(const char* bytes, size_t len)
{
    return took(bytes, len, write_all(fd_.get(), bytes, len));
}

bool download_task::took(const char* bytes, size_t len, bool written)
{
    if (!written) {
        write_errno_ = errno;
        write_failed_ = true;
        return false;
    }
    // A digest that failed is not given: the next run fetches the file again.
    if (hash_ && XXH3_128bits_update(hash_.get(), bytes, len) != XXH_OK)
        hash_.reset();
    if (small_md5_)
        small_md5_->update(bytes, len);
    done_ += static_cast<long long>(len);
    if (md5_)
        md5_->written(done_);
    return true;
}

bool download_task::report_written()
{
    if (!write_gathered())
        return false;
    reported_ = done_;
    return report_kept(false) && callback("on_progress", [&] { observer_->on_progress(total_, done_); });
}

void download_task::finish(int status, const std::string& message, int err)
{
    // What a failed transfer wrote is continued by the next one from its end;
    // the bytes written since the last report are reported first.
    if (status != DOWNLOAD_FINISHED) {
        // Bytes gathered are written first; a block that cannot be is fetched
        // again by the next run, and the status says why this one ended.
        write_gathered();
        if (done_ != reported_ && !report_written())
            return;
        if (!report_kept(true))
            return;
    } else if (kept_named_ && !report_kept(true)) {
        // A digest of a part would outlive a whole file that cannot be put
        // in place (a full disk): the next run would fetch the rest again.
        return;
    }
    end_md5();
    fd_.reset();
    if (!claim_final())
        return;
    owner_->guarded("on_status", [&] { observer_->on_status(status, message, err); });
}

void download_task::run()
{
    // Before anything is asked for: what the held bytes are decides the range.
    if (check_kept_ && !check_kept())
        return;
    http_request rq;
    rq.method = http_request::GET;
    rq.url = url_;
    rq.headers = headers_;
    if (offset_ > 0)
        rq.headers.push_back("Range: bytes=" + std::to_string(offset_) + "-");
    if (conditional_)
        rq.headers.push_back("If-Range: \"" + info_.validator + "\"");
    rq.timeout_ms = 0;   // a whole transfer has no time-out; the minimum speed bounds it
    apply_min_speed(rq);
    http_result result;
    perform(rq, result, this);
    if (result.cancelled || halted())
        return;
    conclude(result);
}

// The one status of a download that ran to its end.
void download_task::conclude(const http_result& result)
{
    static const char kMismatch[] = "the reply does not hold the range asked";
    if (write_failed_) {
        finish_write_failure();
        return;
    }
    if (mismatch_) {
        finish(TRANSFER_FAILED, kMismatch, kRangeMismatch);
        return;
    }
    if (!result.answered) {
        if (device_peer_)
            suspect_peer();
        finish(TRANSFER_FAILED, result.error, kTransportError);
        return;
    }
    if (device_peer_)
        owner_->heard_from_device();
    if (result.status != 200 && result.status != 206) {
        conclude_error_reply(result);
        return;
    }
    // An empty body never went through begin().
    const bool empty = !body_ok_;
    if (empty && !answers_range(result)) {
        if (write_failed_)
            finish_write_failure();
        else
            finish(TRANSFER_FAILED, kMismatch, kRangeMismatch);
        return;
    }
    if (empty) {
        begin_md5();
        if (!report_validator(result))
            return;
    }
    if (held_ && !flush_held())
        return;
    if (skip_ > 0 || (expected_ >= 0 && received_ != expected_)) {
        finish(TRANSFER_FAILED, kMismatch, kRangeMismatch);
        return;
    }
    if (!write_gathered()) {
        finish_write_failure();
        return;
    }
    if ((empty || done_ != reported_) && !report_written())
        return;
    if (digest_wanted() && !report_digest())
        return;
    if (halted())
        return;
    finish(DOWNLOAD_FINISHED, "", 0);
}

// An answer other than 200/206. A 416 naming the very size asked from means
// the file is complete already.
bool download_task::conclude_error_reply(const http_result& result)
{
    long long first = 0, last = 0, size = -1;
    if (result.status == 416 && offset_ > 0 && parse_content_range(result.content_range, first, last, size)
        && first < 0 && size == offset_) {
        total_ = offset_;
        begin_md5();
        if (!report_validator(result))
            return false;
        if (!callback("on_progress", [&] { observer_->on_progress(total_, done_); }))
            return false;
        if (digest_wanted() && !report_digest())
            return false;
        finish(DOWNLOAD_FINISHED, "", 0);
        return true;
    }
    envelope env;
    if (parse_envelope(held_body_, env)) {
        finish(TRANSFER_FAILED, env.info, env.code);
    } else {
        if (device_peer_)
            suspect_peer();   // a relay that cannot reach the device
        finish(TRANSFER_FAILED, "HTTP " + std::to_string(result.status), static_cast<int>(result.status));
    }
    return false;
}

// A small JSON reply held back: an envelope is the device's refusal,
// anything else the file's own bytes.
bool download_task::flush_held()
{
    envelope env;
    if (parse_envelope(held_body_, env)) {
        finish(TRANSFER_FAILED, env.info, env.code);
        return false;
    }
    held_ = false;
    std::string pending;
    pending.swap(held_body_);
    if (!deliver(pending.data(), pending.size())) {
        if (write_failed_)
            finish_write_failure();
        return false;
    }
    return true;
}

bool download_task::check_kept()
{
    check_kept_ = false;
    // A digest of another form (an older version's MD5) checks nothing here.
    bool same = hash_ != nullptr && info_.kept_digest.compare(0, kKeptForm.size(), kKeptForm) == 0;
    std::vector<char> block(same ? kCheckBlock : 0);
    for (long long at = 0; same && at < offset_;) {
        if (halted())
            return false;
        const size_t want = static_cast<size_t>(std::min<long long>(static_cast<long long>(block.size()), offset_ - at));
        const ssize_t n = ::pread(fd_.get(), block.data(), want, at);
        if (n < 0 && errno == EINTR)
            continue;
        same = n > 0 && XXH3_128bits_update(hash_.get(), block.data(), static_cast<size_t>(n)) == XXH_OK;
        at += n > 0 ? n : 0;
    }
    std::string digest;
    if (same && digest_so_far(digest) && same_hex(digest, info_.kept_digest))
        return !halted();
    // Changed since they were written (or unreadable): nothing of them is kept.
    conditional_ = false;
    if (!restart_at_zero()) {
        finish_write_failure();
        return false;
    }
    return !halted();
}

void download_task::begin_hash()
{
    hash_.reset();
    if (stream_)
        return;
    hash_.reset(XXH3_createState());
    if (hash_ && XXH3_128bits_reset(hash_.get()) != XXH_OK)
        hash_.reset();
}

bool download_task::digest_so_far(std::string& digest) const
{
    if (!hash_)
        return false;
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(hash_.get()));
    std::string hex;
    cores::crypto::hex_encode(std::string(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest), hex);
    digest = kKeptForm + hex;
    return true;
}

void download_task::begin_md5()
{
    end_md5();
    if (stream_ || !hash_ || info_.file_md5.empty())
        return;
    if (total_ < 0 || total_ > kSmallMd5) {
        md5_ = md5_pipe::start(fd_.get(), done_, [this] { return halted(); });
        return;
    }
    // The bytes the file holds already are few: read back here.
    std::vector<char> held(static_cast<size_t>(done_));
    for (long long at = 0; at < done_;) {
        const ssize_t n = ::pread(fd_.get(), held.data() + at, static_cast<size_t>(done_ - at), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;   // no digest: the caller reads the file instead
        at += n;
    }
    small_md5_.reset(new md5_hash);
    small_md5_->update(held.data(), held.size());
}

void download_task::end_md5()
{
    md5_.reset();
    small_md5_.reset();
}

bool download_task::report_kept(bool force)
{
    if (!hash_ || done_ <= kept_done_)
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - kept_at_ < kKeptEvery)
        return true;
    std::string digest;
    if (!digest_so_far(digest))
        return true;
    kept_at_ = now;
    kept_done_ = done_;
    kept_named_ = true;
    return callback("on_kept", [&] { observer_->on_kept(done_, digest); });
}

bool download_task::digest_wanted() const
{
    return md5_ != nullptr || small_md5_ != nullptr;
}

bool download_task::report_digest()
{
    std::string md5;
    const bool ok = md5_ ? md5_->finish(md5) : small_md5_->final(md5);
    end_md5();
    if (!ok)
        return true;
    return callback("on_digest", [&] { observer_->on_digest(md5); });
}

void download_task::finish_write_failure()
{
    if (write_errno_ == ENOSPC || write_errno_ == EDQUOT)
        finish(TRANSFER_FAILED, "no space left on the disk", kDiskFull);
    else
        finish(TRANSFER_FAILED, "cannot write the file", kLocalFileError);
}

} // namespace netsdk_detail
} // namespace sdk
