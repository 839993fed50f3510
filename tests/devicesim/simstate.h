// Shared state of the test device server: devices and their id tables, tokens,
// scripted faults, recorded requests, share links, upload tasks and the push
// queue. Every member is safe to use from the server's worker threads.
#pragma once

#include "idtable.h"

#include <json/json.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

struct FolderEntry;

// Sorted listings of a device's folders, kept per folder and order while the
// folder stays as it was (devicefolder.cpp): a client paging through a large
// folder must not make the server list and sort it again for every page.
struct ListingCache {
    struct Slot {
        int64_t mtimeNs = 0;
        int64_t builtNs = 0;
        uint64_t inode = 0;
        uint64_t idGeneration = 0;
        uint64_t lastUse = 0;
        std::shared_ptr<const std::vector<FolderEntry>> entries;
    };
    std::mutex mutex;
    std::map<std::string, Slot> slots;
    uint64_t uses = 0;
};

// The whole device's entries from one walk (fileindex.cpp) and the lists made
// of them, kept while no folder the walk saw changed since.
struct WholeDeviceIndex {
    struct Folder {
        std::string rel;
        uint64_t inode = 0;
        int64_t mtimeNs = 0;
    };
    std::mutex mutex;
    bool kept = false;
    int64_t builtNs = 0;
    uint64_t idGeneration = 0;
    std::vector<Folder> folders;   // the root's first
    std::shared_ptr<const std::vector<FolderEntry>> entries;
    std::map<std::string, std::shared_ptr<const std::vector<FolderEntry>>> lists;
};

struct SimDevice {
    int index = 0;
    std::string id;
    std::string sn;
    std::string name;
    std::string account;    // local account on the device
    std::string password;
    fs::path root;          // the real folder the device serves
    int port = 0;           // LAN port on 127.0.0.1
    std::atomic<bool> lanReachable{true};
    int upnpPort = 0;       // the device's UPnP address, also on 127.0.0.1
    std::atomic<bool> upnpReachable{true};
    std::atomic<bool> online{true};
    // Until this moment (steady clock, ms) the device takes no connection, as
    // while it restarts or its network is down: a request is closed unanswered.
    std::atomic<int64_t> awayUntilMs{0};
    // Copies of device files (to attached storage, a Samba share, a group) go
    // in order and stop at the first file not there, the ones before it
    // copied; otherwise every file is checked before any is copied.
    std::atomic<bool> copiesInOrder{false};
    IdTable ids{&root};   // declared after root: follows files under it
    ListingCache listings;
    WholeDeviceIndex wholeIndex;
    // Entries the lists over the whole device looked at on disk: a page's
    // cost, which the self-test counts.
    std::atomic<uint64_t> visited{0};
};

// A scripted fault; empty match fields match anything, remaining -1 = forever.
struct Fault {
    std::string command;
    std::string path;
    std::string deviceId;
    // Members the request's JSON body must hold, each with this value (an
    // object; null matches any body): one page of several out at once.
    Json::Value bodyHas;
    int remaining = 1;
    bool hasCode = false;
    int code = 0;
    std::string info;
    Json::Value data;       // the envelope's data with code
    int delayMs = 0;
    bool drop = false;
    int64_t cutAfter = -1;
    // Hostile replies (see simserver.cpp): an envelope whose data is an array
    // of about hugeArray bytes, or arrays nested nestDepth deep; a body that
    // goes out one byte per trickleMs; a ranged file reply that lies ("short",
    // "long", "elsewhere", "empty200"), or a file reply of 200 with only the
    // first 1000 bytes and a Content-Length to match ("short200").
    int64_t hugeArray = 0;
    int nestDepth = 0;
    int trickleMs = 0;
    std::string range;
    // A reply body sent as it stands (a hostile server's reply), with HTTP 200.
    bool hasRaw = false;
    std::string raw;
    // The handler acts, then its reply is held until released (or shutdown):
    // the peer is left between the device's effect and its answer. A named
    // hold is released on its own, so a test can let replies go in its order.
    bool hold = false;
    std::string holdName;
    // Held before the handler acts instead (released alike): what the test
    // changes meanwhile, as another client would, is in the answer.
    bool holdBefore = false;
    // The handler acts, then the connection is shut without a reply: the
    // device did the work and its answer is lost. With awayMs the device then
    // takes no connection for that long; restartAfter restarts it instead
    // (its tokens expire, every connection is shut).
    bool dropAfter = false;
    int awayMs = 0;
    bool restartAfter = false;
    // With dropAfter and actFirst: the handler does the first actFirst items
    // of the request's list, its answer is lost, and it goes on with the
    // rest, one item each goOnMs: a device still at work on a request whose
    // answer never came.
    int goOnMs = 0;
    // With a code: the handler first does the first actFirst items of the
    // request's list (all of them when it has fewer), and the scripted code
    // answers in place of its answer: a device that does part of a request,
    // or all of it, and refuses it all the same. -1: the handler does nothing.
    int actFirst = -1;
};

struct ShareLink {
    std::string shareId;
    std::string code;
    std::string deviceId;
    bool expired = false;   // the cloud no longer opens it, and says why
};

struct UploadTask {
    std::string taskId;
    std::string deviceId;
    std::string fileName;     // already reduced to one safe component
    std::string askedName;    // the name the create asked for, before a taken one was replaced
    std::string dirRel;       // target folder, relative to the device root
    int64_t fileSize = 0;
    bool isCover = false;
    std::string md5;          // as the client gave it (may be empty)
    fs::path part;            // partial file in the state folder
};

// What the device keeps of an upload task it finished: the file it made, by
// its id (ids follow a file on disk, however it is renamed or moved).
struct FinishedUpload {
    std::string deviceId;
    int64_t fileId = 0;
};

struct PushEvent {
    int64_t seq = 0;
    std::string accessId;     // empty: every poller
    std::string kind;         // "status" or "ws"
    int code = 0;
    std::string message;
    std::string data;
};

class SimState {
public:
    SimState() = default;
    ~SimState();   // ends and joins the chores left
    SimState(const SimState&) = delete;
    SimState& operator=(const SimState&) = delete;

    fs::path stateRoot;
    std::string accessId = "zr-user-0001";   // the cloud account bound to every device
    std::atomic<int> pollHoldMs{25000};   // tests change it while polls run
    std::atomic<int> shutdownGraceMs{0};   // wait before stopping the servers
    std::vector<std::unique_ptr<SimDevice>> devices;

    SimDevice* device(const std::string& id) const;

    // Tokens: valid until expired or until the device restarts.
    std::string issueToken(const std::string& deviceId, const std::string& accessId);
    bool checkToken(const std::string& deviceId, const std::string& token) const;
    void expireTokens(const std::string& deviceId);   // empty: every device

    // Faults: takeFault returns true and the fault to apply for a request.
    void addFault(const Fault& f);
    void clearFaults();
    bool takeFault(const std::string& command, const std::string& path, const std::string& deviceId,
                   const Json::Value& body, Fault& out);

    // Request recording, in arrival order.
    void record(Json::Value entry);
    Json::Value requests(const std::string& command, const std::string& path) const;
    void clearRequests();

    void addShare(const ShareLink& link);
    bool findShare(const std::string& shareId, ShareLink& out) const;

    // Upload tasks by id.
    std::string newTaskId();
    void putUpload(const UploadTask& t);
    bool findUpload(const std::string& taskId, UploadTask& out) const;
    // An open task of the device for a file of this folder, size and MD5 (not
    // empty) whose create asked for this name or that keeps it.
    bool findOpenUpload(const UploadTask& like, const std::string& name, UploadTask& out) const;
    // The task ends: it is no longer open, and its record is kept.
    void finishUpload(const std::string& taskId, const FinishedUpload& record);
    bool findFinishedUpload(const std::string& taskId, FinishedUpload& out) const;
    // The names the open upload tasks of a device keep for their files in a folder.
    std::set<std::string> uploadNamesIn(const std::string& deviceId, const std::string& dirRel) const;
    std::mutex& uploadFileMutex() { return m_uploadFileMutex; }

    // LAN discovery: a datagram sent as it stands, ahead of the devices'
    // replies, to every broadcast (a hostile host on the network); empty: none.
    void setUdpRaw(const std::string& text);
    std::string udpRaw() const;

    // Push queue: poll waits up to holdMs for an event after `since`.
    void push(PushEvent ev);
    Json::Value poll(const std::string& accessId, int64_t since, int holdMs);

    // Replies held after their handler acted (Fault::hold), at most
    // kMaxHoldMs each: how many wait now, and their release (name empty:
    // all of them, else those held under that name). A name once released
    // stays released until clearFaults: a release that comes before its reply
    // is held still lets it through.
    static constexpr int kMaxHoldMs = 120000;
    void holdReply(const std::string& name);
    int heldReplies(const std::string& name) const;
    void releaseHeldReplies(const std::string& name);

    // Shutdown and interruptible waits.
    void requestShutdown();
    bool shuttingDown() const { return m_shutdown.load(); }
    void waitForShutdown();
    bool sleepFor(int ms);   // false when cut short by shutdown

    // Work that outlives the request that started it (a reboot's downtime)
    // runs on a thread owned here, joined by joinChores() after shutdown was
    // requested; such work waits with sleepFor so that it ends at once then.
    void runChore(std::function<void()> work);
    void joinChores();

private:
    mutable std::mutex m_mutex;   // tokens, faults, shares, uploads
    std::map<std::string, std::string> m_tokens;   // token -> device id
    std::vector<Fault> m_faults;
    std::map<std::string, ShareLink> m_shares;
    std::map<std::string, UploadTask> m_uploads;
    std::map<std::string, FinishedUpload> m_finishedUploads;
    std::string m_udpRaw;
    std::mutex m_uploadFileMutex;

    mutable std::mutex m_holdMutex;
    std::condition_variable m_holdCv;
    std::map<std::string, int> m_held;   // by name; "" counts every reply
    int64_t m_holdRelease = 0;   // a release of all wakes every reply held before it
    std::set<std::string> m_releasedNames;

    mutable std::mutex m_recordMutex;
    std::vector<Json::Value> m_records;
    int64_t m_recordSeq = 0;

    std::mutex m_pushMutex;
    std::condition_variable m_pushCv;
    std::deque<PushEvent> m_events;
    int64_t m_pushSeq = 0;

    std::mutex m_choreMutex;
    std::vector<std::thread> m_chores;

    std::atomic<bool> m_shutdown{false};
    std::mutex m_shutdownMutex;
    std::condition_variable m_shutdownCv;
};

std::string randomHex(int bytes);

} // namespace sim
