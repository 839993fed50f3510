// Records, observers and task handles of the network library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdk {
namespace cores {

namespace zandoril {

// Connection state reported through zandoril_observer::on_network_status.
// The names are interface ("CONNECTE" kept as the client spells it).
enum network_status {
    NONE = 0,       // not connected: a switch failed, or the device stopped answering on every route
    CONNECTE = 1,   // connected, route being decided: the device stopped answering on its route
    LOCAL_LAN = 2,  // the device answered on its LAN address
    UPNP_LAN = 3,   // the device answered on its UPnP address
    REMOTE_WAN = 4  // the device is reached through the service relay
};

// Options given to zandoril_network_sdk::init.
struct zandoril_channel_option {
    std::string ws_url;       // push channel URL
    std::string log_path;     // empty: the library logs nothing to a file
    std::string app_url;      // cloud service base URL, scheme included
    std::string version;      // client version text
    int app_type = 5;
    int app_device_type = 3;
    std::string language;
    std::string app_id;
    std::string app_key;
    // A transfer (a download, an upload chunk with its reply) that moves fewer
    // than min_speed_bytes per second over min_speed_seconds is given up with
    // errCode -1. 0 in either turns the rule off.
    int min_speed_bytes = 1024;
    int min_speed_seconds = 30;
    // A connected device not heard from for this long is pinged; a device that
    // stops answering is reported through on_network_status. 0: it is only
    // looked at after a call or transfer to it failed.
    int heartbeat_seconds = 30;
};

// Session callbacks; all run on library threads.
class zandoril_observer {
public:
    virtual ~zandoril_observer() = default;
    virtual void on_status(int code, const std::string& message, int ext) { (void)code; (void)message; (void)ext; }
    virtual void on_network_status(network_status status, const std::string& message) { (void)status; (void)message; }
    // Raw push event before it is decoded; nothing in the client needs it.
    virtual void on_event(int kind, const std::string& payload) { (void)kind; (void)payload; }
    virtual void on_ws_response(const std::string& data) { (void)data; }
};

// Progress and stream callbacks shared by downloads and uploads.
class task_interface {
public:
    virtual ~task_interface() = default;
    virtual void on_progress(long long total, long long done) { (void)total; (void)done; }
    // Chunk of a stream download, in file order. The return value is the number of
    // bytes taken; the library does not act on it.
    virtual long long on_stream(const void* data, long long length, long long offset)
    {
        (void)data; (void)length; (void)offset;
        return 0;
    }
};

// Download status 100310: the transfer finished. Any other status is a failure
// whose reason is errCode (404: the file does not exist on the device).
class download_observer : public task_interface {
public:
    virtual void on_status(int status, const std::string& msg, int errCode) { (void)status; (void)msg; (void)errCode; }
    // The version of the remote file whose bytes follow (its validator, "" when
    // the peer named none); called once per answer before its first byte is
    // written or streamed. A resume names it in down_file_info::validator.
    virtual void on_validator(const std::string& validator) { (void)validator; }
    // The MD5 (32 lower-case hex digits) of the whole file as the transfer
    // left it, when down_file_info named an MD5 and the transfer wrote the
    // file from its first byte or continued bytes it checked (kept_digest);
    // called before the finished status. The caller checks the file with it
    // instead of reading the file again.
    virtual void on_digest(const std::string& md5) { (void)md5; }
    // The library's digest of the file's first done bytes, all of them in the
    // file now: a later download may continue after them, naming this digest
    // as kept_digest. Short printable text, without spaces; its form is the
    // library's own. Called while a file (not a stream) is written from a
    // known first byte, at most once a second and once more before a failed
    // status; where one was given (or named as kept_digest), once more for
    // the whole file before the finished status.
    virtual void on_kept(long long done, const std::string& digest) { (void)done; (void)digest; }
};

// Upload status 100300: the file is complete on the device.
class upload_observer : public task_interface {
public:
    virtual void on_task(const std::string& taskId) { (void)taskId; }
    // The name the device gives the file in its folder (another one when that
    // name is taken), as the task's answer names it; called before on_task,
    // and only when the answer names it.
    virtual void on_target_name(const std::string& fileName) { (void)fileName; }
    virtual void on_status(int status, const std::string& msg, int errCode) { (void)status; (void)msg; (void)errCode; }
};

constexpr int DOWNLOAD_FINISHED = 100310;
constexpr int UPLOAD_FINISHED = 100300;
constexpr int TRANSFER_FAILED = 100400;

// A running transfer. start() returns false when it could not begin; stop() ends
// it without a status callback. Both are freed only through release_download /
// release_upload of the instance that made them.
class download {
public:
    virtual ~download() = default;
    virtual bool start() = 0;
    virtual void stop() = 0;
};

class upload {
public:
    virtual ~upload() = default;
    virtual bool start() = 0;
    virtual void stop() = 0;
};

} // namespace zandoril

namespace model {

struct user_info {
    std::string access_id;
    std::string comm_id;
    std::string cookie;
};

// Connection record handed to switch_device.
struct device_info {
    std::string device_id;
    std::string access_id;
    std::string device_sn;
    std::string ip;
    std::string port = "8080";
    int codeType = 2;
    bool local_login = false;
    std::string account;
    std::string password;
    bool version_flag = false;
    int protocol = 0;
    std::string local_hport;
    std::string local_hsport;
    std::string local_wsport;
    std::string local_wssport;
    std::string local_udpport;
    int local_state = 2;
    std::string upnp_hport;
    std::string upnp_hsport;
    std::string upnp_wsport;
    std::string upnp_wssport;
    int upnp_state = 0;
    std::string real_ip;
    std::string upnp_port;
    std::string download_port;
    std::string small_pic_port;
    std::string ws_port = "9999";
};

struct extlink_info {
    std::string code;      // extraction code
    std::string share_id;
};

// What to download. type 0: a device file by id; 1: an entry by address
// (percent-encoded path and URL, USB disks and Samba shares); 3: a plain URL.
struct down_file_info {
    int type = 0;
    int64_t file_id = 0;
    int kind = 2;               // 1 small picture, 2 whole file, 3 medium picture
    int file_category = 0;
    std::string owner;          // access id of the file's owner
    std::string file_md5;
    std::string path;           // type 1: percent-encoded path
    std::string url;            // types 1 and 3
    std::string save_path;      // local file (UTF-8); unused by the stream variants
    // With a folder descriptor (>= 0): save_path is a name in that folder,
    // opened relative to it, so whatever holds the folder's path since
    // redirects nothing. The caller keeps it open while the task runs.
    int save_folder = -1;
    int64_t offset = 0;         // first byte to fetch
    // With offset > 0: the validator of the version the held bytes belong to.
    // The range is served only from that version; another one comes whole and
    // is written from byte 0.
    std::string validator;
    // With offset > 0: the digest of the first offset bytes as an earlier
    // download wrote them (on_kept). The file's bytes are checked against it
    // before more are asked for; bytes that differ, fewer than offset, or a
    // digest of another form (an older version's) are not continued: the file
    // is fetched from byte 0. Empty: the held bytes are taken as they are.
    std::string kept_digest;
    int share_kind = 0;
    std::string share_id;
    std::string share_code;
};

// What to upload.
struct up_file_info {
    std::string file_name;
    int64_t file_size = 0;
    std::string file_md5;
    std::string local_path;     // UTF-8
    std::string remote_path;
    int64_t create_time = 0;
    unsigned char file_type = 0;
    int64_t dir_id = 0;         // device folder that receives the file
    int is_cover = 0;           // 1: replace a file of the same name
    bool is_external = false;
    bool is_safe_box = false;
    std::string external_path;
    std::string disk_serial;
    std::string platform = "PC";
    int upload_type = 0;
    int64_t group_id = 0;
    int64_t modify_time = 0;
    int client_type = 3;
    std::string task_id;        // empty for a first start; set to resume
    int64_t offset = 0;
    int64_t length = 0;
    // Before anything is sent, ask the device whether the file is whole there
    // already (an upload whose end the client did not see): then it finishes
    // without sending. A device that finished the task named by task_id
    // answers by the file that task made, whatever it is called now; any
    // other file of the folder is another file, whatever its content. By its
    // name a file is whole only with file_md5 as its MD5: set it for a check.
    bool check_whole = false;
    // The name the check looks for, when not file_name: the one the device
    // gave the file in an earlier run.
    std::string check_name;
};

} // namespace model

namespace protocol {

// Result of a request. code stays -1 until something answered.
struct response {
    int code = -1;
    std::string info;
    std::string data;    // reply data as JSON text
    std::string cookie;  // session cookie of cloud calls
    std::string extra;
};

} // namespace protocol

} // namespace cores
} // namespace sdk
