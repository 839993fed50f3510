#include "registry.h"

#include "simwords.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace sim {

namespace {
// What a "short200" reply holds of the file.
constexpr uint64_t kShort200Bytes = 1000;
} // namespace

void Context::reply(int code, const std::string& info, const Json::Value& data, int httpStatus)
{
    // The HTTP library would cut any body to the request's Range; an envelope is
    // always whole. The request object is the library's own non-const local.
    const_cast<httplib::Request&>(req).ranges.clear();
    res.status = httpStatus;
    res.set_content(compactJson(envelope(code, wordsFor(info, header("X-Zr-Lang")), data)), "application/json");
}

std::string Context::param(const std::string& name) const
{
    return req.has_param(name.c_str()) ? req.get_param_value(name.c_str()) : std::string();
}

std::string Context::header(const std::string& name) const
{
    return req.get_header_value(name.c_str());
}

bool Context::resolve(const std::string& rel, fs::path& out) const
{
    return device && resolveUnder(device->root, rel, out);
}

int64_t Context::idOf(const std::string& rel)
{
    std::string norm;
    if (!device || !normalizeRel(rel, norm))
        return 0;
    return device->ids.idFor(norm);
}

bool Context::pathOfId(int64_t id, std::string& rel) const
{
    if (!device)
        return false;
    if (id == 0) {
        rel = "/";
        return true;
    }
    return device->ids.pathFor(id, rel);
}

void Context::sendFile(const fs::path& file, const std::string& contentType)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        reply(404, "file not found", Json::Value(), 404);
        return;
    }
    const auto size = fs::file_size(file, ec);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in) {
        reply(404, "file not found", Json::Value(), 404);
        return;
    }
    if (rangeFault == "short200") {
        // 200 with the file's first bytes only, Content-Length saying just as
        // many: whole by its own count, not the file.
        std::string head(size_t(std::min<uint64_t>(size, kShort200Bytes)), '\0');
        in->read(&head[0], std::streamsize(head.size()));
        head.resize(size_t(std::max<std::streamsize>(0, in->gcount())));
        const_cast<httplib::Request&>(req).ranges.clear();
        res.status = 200;
        res.set_content(head, contentType);
        return;
    }
    if (!req.ranges.empty()) {
        const auto& r = req.ranges.front();
        if (req.ranges.size() > 1 || r.first < 0 || uint64_t(r.first) >= size ||
            (r.second >= 0 && r.second < r.first)) {
            // The size lets a client that asked from the very end know it has it all.
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            reply(416, "range not satisfiable", Json::Value(), 416);
            return;
        }
        if (!rangeFault.empty()) {
            sendLyingRange(file, size, contentType);
            return;
        }
    }
    // The library applies the Range header and calls the provider with the
    // range's offsets; a cut stops after cutAfter bytes of this reply.
    auto sent = std::make_shared<int64_t>(0);
    const int64_t cut = cutAfter;
    res.set_content_provider(
        size_t(size), contentType,
        [in, sent, cut](size_t offset, size_t length, httplib::DataSink& sink) {
            char buf[64 * 1024];
            size_t want = std::min(length, sizeof buf);
            if (cut >= 0) {
                const int64_t left = cut - *sent;
                if (left <= 0)
                    return false;
                want = std::min<size_t>(want, size_t(left));
            }
            in->clear();
            in->seekg(std::streamoff(offset));
            in->read(buf, std::streamsize(want));
            const auto got = in->gcount();
            if (got <= 0)
                return false;
            *sent += got;
            return sink.write(buf, size_t(got));
        });
}

void Context::sendLyingRange(const fs::path& file, uint64_t size, const std::string& contentType)
{
    // Served as written here, not cut again to the asked range.
    const int64_t asked = req.ranges.front().first;
    const_cast<httplib::Request&>(req).ranges.clear();
    int64_t from = asked;                  // first byte sent
    int64_t count = int64_t(size) - asked; // bytes sent
    int64_t claimedEnd = int64_t(size) - 1;
    if (rangeFault == "short") {
        count /= 2;                        // says so too: "bytes a-(a+n/2-1)/size"
        claimedEnd = from + count - 1;
    } else if (rangeFault == "long") {
        count += 1000;                     // more bytes than the range it names
    } else if (rangeFault == "elsewhere") {
        from = 0;                          // the whole file, named as such
        count = int64_t(size);
        claimedEnd = count - 1;
    } else if (rangeFault == "empty200") {
        res.status = 200;
        res.set_content(std::string(), contentType);
        return;
    }
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(claimedEnd) + "/"
                                        + std::to_string(size));
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    res.set_content_provider(size_t(count), contentType,
                             [in, from, size](size_t offset, size_t length, httplib::DataSink& sink) {
                                 char buf[64 * 1024];
                                 const size_t want = std::min(length, sizeof buf);
                                 // Past the end of the file: filler bytes.
                                 std::fill(buf, buf + want, 'X');
                                 const int64_t at = from + int64_t(offset);
                                 if (uint64_t(at) < size) {
                                     in->clear();
                                     in->seekg(std::streamoff(at));
                                     in->read(buf, std::streamsize(std::min<uint64_t>(want, size - uint64_t(at))));
                                 }
                                 return sink.write(buf, want);
                             });
}

void Registry::device(const std::string& path, const std::string& command, Handler h, int flags)
{
    m_entries[{int(Role::Device), path, command}] = Entry{std::move(h), flags};
}

void Registry::cloud(const std::string& path, const std::string& command, Handler h)
{
    m_entries[{int(Role::Cloud), path, command}] = Entry{std::move(h), kOpen};
}

void Registry::control(const std::string& name, Handler h)
{
    m_entries[{int(Role::Control), name, std::string()}] = Entry{std::move(h), kOpen};
}

const Registry::Entry* Registry::find(Role role, const std::string& path, const std::string& command) const
{
    const int r = int(role);
    auto get = [&](const std::string& p, const std::string& c) -> const Entry* {
        auto it = m_entries.find({r, p, c});
        return it == m_entries.end() ? nullptr : &it->second;
    };
    if (auto e = get(path, command))
        return e;
    if (!command.empty())
        if (auto e = get("*", command))
            return e;
    if (auto e = get(path, std::string()))
        return e;
    // Longest matching prefix entry ("/static/*").
    const Entry* best = nullptr;
    size_t bestLen = 0;
    for (const auto& [key, entry] : m_entries) {
        const auto& [kr, kp, kc] = key;
        if (kr != r || kp.size() < 2 || kp.compare(kp.size() - 2, 2, "/*") != 0)
            continue;
        if (!(kc.empty() || kc == command))
            continue;
        const std::string prefix = kp.substr(0, kp.size() - 1);   // keeps the "/"
        if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLen) {
            best = &entry;
            bestLen = prefix.size();
        }
    }
    return best;
}

} // namespace sim
