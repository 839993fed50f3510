// The client's network library: cloud calls, device commands, share links,
// transfers and the push channel. One instance per session.
#pragma once

#include "netsdk/crypto.h"
#include "netsdk/req_proto.h"
#include "netsdk/types.h"

#include <memory>
#include <string>

namespace sdk {
namespace plugins {

class zandoril_network_sdk {
public:
    zandoril_network_sdk();
    ~zandoril_network_sdk();
    zandoril_network_sdk(const zandoril_network_sdk&) = delete;
    zandoril_network_sdk& operator=(const zandoril_network_sdk&) = delete;

    static std::string version();

    // Stores the options and starts the push channel when ws_url is set. 0 on success.
    int init(const cores::zandoril::zandoril_channel_option& option);
    // Called before init: init leaves the push channel unstarted until
    // resume_push(), for an owner with more urgent work at start (a window's
    // first frame). The channel's first poll then asks from the start
    // (since 0), so no event is missed.
    void hold_push();
    // Starts the channel that hold_push() kept back; nothing when none was
    // kept back, or after shutdown(). Any thread.
    void resume_push();
    // For an owner about to go: every call under way ends as not answered and
    // later calls are not sent, transfers stop without another status, the
    // device watch and the push channel end. Returns at once, from any thread;
    // the instance is still to be destroyed, which then waits for nothing on
    // the network.
    void shutdown();
    // Session callbacks come one at a time; this waits for one under way on
    // another thread, so an observer taken away (nullptr) is not called after.
    void set_observer(cores::zandoril::zandoril_observer* observer);
    void set_user_info(const cores::model::user_info& user);
    // The language the service and the device word their answers in
    // (X-Zr-Lang), from the next request on; the channel option's until then.
    // Any thread.
    void set_language(const std::string& language);

    // Cloud call. access_id and device_id name a device whose state is asked for,
    // both empty otherwise. False when nothing was answered.
    bool http_req(const std::string& body, const std::string& cmd, const std::string& access_id,
                  const std::string& device_id, const std::string& path, int timeout,
                  cores::protocol::response* resp);
    bool http_get(const std::string& extra, const std::string& cmd, const std::string& path,
                  cores::protocol::response* resp);

    // Device command on the connected device (switch_device or extlink_device first).
    bool api_req(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                 cores::protocol::response* resp);

    // Connects this instance to a device: on its LAN address when it answers there,
    // then its UPnP address, otherwise through the service relay. resp holds code
    // 1 on success. on_network_status reports the route (NONE on failure).
    // While connected the library watches the device: when it stops answering,
    // on_network_status reports CONNECTE, then the route it still answers on,
    // or NONE, after which the instance has no connection until
    // reconnect_device (which a device tab starts from that report).
    bool switch_device(const cores::model::device_info& device, cores::protocol::response* resp);
    // Connects again to the last device given to switch_device.
    bool reconnect_device(cores::protocol::response* resp);
    // Connects this instance to the device behind a share link.
    bool extlink_device(const cores::model::extlink_info& link, cores::protocol::response* resp);

    cores::zandoril::download* http_download(const cores::model::down_file_info& info,
                                             cores::zandoril::download_observer* observer);
    cores::zandoril::download* p2p_download(const cores::model::down_file_info& info,
                                            cores::zandoril::download_observer* observer);
    cores::zandoril::download* http_download_stream(const cores::model::down_file_info& info,
                                                    cores::zandoril::download_observer* observer);
    cores::zandoril::download* p2p_download_stream(const cores::model::down_file_info& info,
                                                   cores::zandoril::download_observer* observer);
    // Stops if needed and frees; no callback follows once this returns. Safe
    // from any thread, from inside the transfer's own callbacks too (it then
    // returns at once and the transfer's thread ends without another
    // callback). From another transfer's callback it waits for this one's
    // callback under way, so two transfers must not release each other from
    // their callbacks at the same time. Never destroy the instance from inside
    // one of its callbacks.
    void release_download(cores::zandoril::download* task);

    cores::zandoril::upload* http_upload(const cores::model::up_file_info& info,
                                         cores::zandoril::upload_observer* observer);
    cores::zandoril::upload* p2p_upload(const cores::model::up_file_info& info,
                                        cores::zandoril::upload_observer* observer);
    // As release_download.
    void release_upload(cores::zandoril::upload* task);

    struct impl;

private:
    std::unique_ptr<impl> d_;
};

} // namespace plugins
} // namespace sdk
