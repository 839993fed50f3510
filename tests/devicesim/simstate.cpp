/*
 * Holds what the server's request threads share: tokens, scripted faults, recorded requests,
 * shares, uploads and push events. Lookups copy their result out under a lock, so callers keep no
 * reference into the maps. Separate mutexes serve records, pushes, held replies, shutdown and
 * chores, which lets a thread wait on one without blocking the rest. The blocking calls watch one
 * shutdown flag; requestShutdown sets it and wakes them all, and the destructor does that before
 * it joins the chore threads.
 */
#include "simstate.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>

namespace sim {

namespace {

// An empty want is a wildcard, so a fault that names only a path applies to every command and
// device.
bool matches(const std::string& want, const std::string& have)
{
    return want.empty() || want == have;
}

} // namespace

std::string randomHex(int bytes)
{
    std::vector<unsigned char> buf(static_cast<size_t>(bytes));
    if (RAND_bytes(buf.data(), bytes) != 1) {
        // Only test tokens: a weaker source is acceptable if OpenSSL's fails.
        for (auto& b : buf)
            b = static_cast<unsigned char>(std::rand());
    }
    std::string out;
    // Two digits and the terminator; the zero padding keeps the result at twice the byte count, so
    // 16 bytes give 32 characters.
    char hex[3];
    for (unsigned char b : buf) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    return out;
}

// ---- SimState ----

SimDevice* SimState::device(const std::string& id) const
{
    // The list is read without a lock, and the pointer returned stays owned by it.
    for (auto& d : devices)
        if (d->id == id)
            return d.get();
    return nullptr;
}

std::string SimState::issueToken(const std::string& deviceId, const std::string& /*accessId*/)
{
    const std::string token = randomHex(16);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tokens[token] = deviceId;
    return token;
}

bool SimState::checkToken(const std::string& deviceId, const std::string& token) const
{
    if (token.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tokens.find(token);
    // A token counts only for the device it was issued to; one that is unknown or expired fails
    // the same way.
    return it != m_tokens.end() && it->second == deviceId;
}

void SimState::expireTokens(const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        // An empty deviceId expires the tokens of all devices. erase returns the next iterator, so
        // the loop steps forward only when it keeps an entry.
        if (deviceId.empty() || it->second == deviceId)
            it = m_tokens.erase(it);
        else
            ++it;
    }
}

void SimState::addFault(const Fault& f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.push_back(f);
}

void SimState::clearFaults()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_faults.clear();
    }
    // Released names are forgotten too; otherwise a later fault reusing a name would not hold its
    // reply. The first lock is already dropped here, so the two mutexes are never held together.
    std::lock_guard<std::mutex> lock(m_holdMutex);
    m_releasedNames.clear();
}

namespace {
// Checks that body contains the wanted members and ignores its others. When members is not an
// object there is no condition, and any body passes.
bool bodyHolds(const Json::Value& members, const Json::Value& body)
{
    if (!members.isObject())
        return true;
    if (!body.isObject())
        return false;
    for (const std::string& key : members.getMemberNames()) {
        const Json::Value& want = members[key];
        // An absent member reads as null, so a wanted null matches both a missing member and an
        // explicit null.
        const Json::Value& have = body.isMember(key) ? body[key] : Json::Value();
        // jsoncpp's == also compares the stored type, so 5 and 5.0 would differ; numbers are
        // compared by value instead.
        const bool same = want.isNumeric() && have.isNumeric() ? want.asDouble() == have.asDouble() : want == have;
        if (!same)
            return false;
    }
    return true;
}
} // namespace

bool SimState::takeFault(const std::string& command, const std::string& path, const std::string& deviceId,
                         const Json::Value& body, Fault& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        // The first fault that fits wins, in the order they were added.
        if (it->remaining == 0 || !matches(it->command, command) || !matches(it->path, path) ||
            !matches(it->deviceId, deviceId) || !bodyHolds(it->bodyHas, body))
            continue;
        out = *it;
        // A fault with remaining 2 drops to 1 on its first use and is erased on its second; a
        // negative count is never used up. The copy is taken beforehand because erase invalidates
        // the iterator.
        if (it->remaining > 0 && --it->remaining == 0)
            m_faults.erase(it);
        return true;
    }
    return false;
}

void SimState::record(Json::Value entry)
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // Numbered under the same lock as the append, so the list order and seq agree.
    entry["seq"] = Json::Int64(++m_recordSeq);
    m_records.push_back(std::move(entry));
}

Json::Value SimState::requests(const std::string& command, const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    Json::Value out(Json::arrayValue);
    for (const auto& r : m_records) {
        if (matches(command, r["command"].asString()) && matches(path, r["path"].asString()))
            out.append(r);
    }
    return out;
}

void SimState::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // The counter is left alone, so seq keeps rising across a clear and numbers are not reused.
    m_records.clear();
}

void SimState::addShare(const ShareLink& link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shares[link.shareId] = link;
}

bool SimState::findShare(const std::string& shareId, ShareLink& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_shares.find(shareId);
    if (it == m_shares.end())
        return false;
    out = it->second;
    return true;
}

std::string SimState::newTaskId()
{
    return randomHex(12);
}

void SimState::putUpload(const UploadTask& t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploads[t.taskId] = t;
}

bool SimState::findUpload(const std::string& taskId, UploadTask& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_uploads.find(taskId);
    if (it == m_uploads.end())
        return false;
    out = it->second;
    return true;
}

bool SimState::findOpenUpload(const UploadTask& like, const std::string& name, UploadTask& out) const
{
    // Without a checksum and a name, unrelated uploads of the same size could be taken for one
    // another.
    if (like.md5.empty() || name.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_uploads) {
        const UploadTask& t = entry.second;
        // Device, folder, size and checksum must all agree, while the name may equal either of the
        // two the task carries.
        if (t.deviceId == like.deviceId && t.dirRel == like.dirRel && t.fileSize == like.fileSize
            && t.md5 == like.md5 && (t.askedName == name || t.fileName == name)) {
            out = t;
            return true;
        }
    }
    return false;
}

void SimState::finishUpload(const std::string& taskId, const FinishedUpload& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both maps change under one lock, so no other thread finds the id in neither of them. An id
    // that was not open is still recorded as finished.
    m_uploads.erase(taskId);
    m_finishedUploads[taskId] = record;
}

bool SimState::findFinishedUpload(const std::string& taskId, FinishedUpload& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_finishedUploads.find(taskId);
    if (it == m_finishedUploads.end())
        return false;
    out = it->second;
    return true;
}

std::set<std::string> SimState::uploadNamesIn(const std::string& deviceId, const std::string& dirRel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::set<std::string> names;
    for (const auto& entry : m_uploads) {
        // The folder is compared as text, so callers must spell it the same way the task does.
        if (entry.second.deviceId == deviceId && entry.second.dirRel == dirRel)
            names.insert(entry.second.fileName);
    }
    return names;
}

void SimState::setUdpRaw(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_udpRaw = text;
}

std::string SimState::udpRaw() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_udpRaw;
}

void SimState::push(PushEvent ev)
{
    {
        std::lock_guard<std::mutex> lock(m_pushMutex);
        // Numbering under the lock keeps m_events in seq order. Only the newest 10000 events stay,
        // so a poller further behind than that misses the oldest.
        ev.seq = ++m_pushSeq;
        m_events.push_back(std::move(ev));
        while (m_events.size() > 10000)
            m_events.pop_front();
    }
    m_pushCv.notify_all();
}

Json::Value SimState::poll(const std::string& accessId, int64_t since, int holdMs)
{
    std::unique_lock<std::mutex> lock(m_pushMutex);
    // Fixed once, so wake-ups for other clients' events don't extend the wait. With holdMs 0 the
    // events are scanned, the wait times out and one more scan ends the call.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs);
    Json::Value events(Json::arrayValue);
    bool timedOut = false;
    for (;;) {
        for (const auto& ev : m_events) {
            // since is the last seq already seen: with 5, event 5 is skipped and 6 is taken. An
            // event without an accessId goes to every poller.
            if (ev.seq <= since || !(ev.accessId.empty() || ev.accessId == accessId))
                continue;
            Json::Value e(Json::objectValue);
            e["kind"] = ev.kind;
            e["code"] = ev.code;
            e["message"] = ev.message;
            e["data"] = ev.data;
            events.append(e);
        }
        // One last scan after a time-out, so an event queued at that moment is not skipped.
        if (!events.empty() || m_shutdown.load() || timedOut)
            break;
        timedOut = m_pushCv.wait_until(lock, deadline) == std::cv_status::timeout;
    }
    // Every event up to m_pushSeq has been scanned under the lock.
    Json::Value data(Json::objectValue);
    // The newest seq overall, not that of the last event returned, so the next poll also skips
    // events meant for others.
    data["seq"] = Json::Int64(m_pushSeq);
    data["events"] = events;
    return data;
}

void SimState::holdReply(const std::string& name)
{
    std::unique_lock<std::mutex> lock(m_holdMutex);
    // A general release raises this counter, say from 3 to 4, and frees those who noted 3; a later
    // hold notes 4 and waits again. A released name instead stays released until clearFaults.
    const int64_t release = m_holdRelease;
    // The empty key counts all held replies, so a named one is counted twice: in the total and
    // under its name.
    ++m_held[std::string()];
    if (!name.empty())
        ++m_held[name];
    m_holdCv.wait_for(lock, std::chrono::milliseconds(kMaxHoldMs), [&] {
        return m_holdRelease != release || (!name.empty() && m_releasedNames.count(name) > 0) || m_shutdown.load();
    });
    --m_held[std::string()];
    if (!name.empty())
        --m_held[name];
}

int SimState::heldReplies(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_holdMutex);
    auto it = m_held.find(name);
    return it == m_held.end() ? 0 : it->second;
}

void SimState::releaseHeldReplies(const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(m_holdMutex);
        // An unnamed release frees the named holds as well, since every waiter compares the
        // counter.
        if (name.empty())
            ++m_holdRelease;
        else
            m_releasedNames.insert(name);
    }
    m_holdCv.notify_all();
}

void SimState::requestShutdown()
{
    m_shutdown = true;
    {
        // Taking and dropping the mutex closes a gap: a waiter that saw the flag unset still holds
        // it until it sleeps. Notifying without this could fall between its check and its sleep,
        // and the wake-up would be lost. The same goes for the two mutexes below.
        std::lock_guard<std::mutex> lock(m_holdMutex);
    }
    m_holdCv.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_shutdownMutex);
    }
    m_shutdownCv.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_pushMutex);
    }
    m_pushCv.notify_all();
}

void SimState::waitForShutdown()
{
    std::unique_lock<std::mutex> lock(m_shutdownMutex);
    m_shutdownCv.wait(lock, [this] { return m_shutdown.load(); });
}

bool SimState::sleepFor(int ms)
{
    std::unique_lock<std::mutex> lock(m_shutdownMutex);
    // wait_for returns the flag's state, so a full sleep gives true and a shutdown, even one
    // requested earlier, gives false at once.
    return !m_shutdownCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_shutdown.load(); });
}

SimState::~SimState()
{
    // Must come before the join, so that chores waiting in sleepFor end early instead of sleeping
    // to the end.
    requestShutdown();
    joinChores();
}

void SimState::runChore(std::function<void()> work)
{
    // Chores are few (a reboot each): ended ones wait for the join at shutdown.
    std::lock_guard<std::mutex> lock(m_choreMutex);
    m_chores.emplace_back(std::move(work));
}

void SimState::joinChores()
{
    std::vector<std::thread> chores;
    {
        std::lock_guard<std::mutex> lock(m_choreMutex);
        // Joining happens outside the lock, so a chore that calls runChore can't deadlock with it.
        // A second call finds the list empty. A chore must not call this itself, as it would join
        // its own thread.
        chores.swap(m_chores);
    }
    for (std::thread& t : chores)
        t.join();
}

} // namespace sim
