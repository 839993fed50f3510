// The listening side of the test device server: the cloud (HTTPS, with the
// relay and the control API) and one plain HTTP server per device, all on
// 127.0.0.1, dispatching through the Registry.
#pragma once

#include "registry.h"
#include "tlscert.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class SimServer {
public:
    SimServer(SimState& state, const Registry& registry);
    ~SimServer();

    // Binds every port (basePort 0: free ports; otherwise the cloud on basePort
    // and device k on basePort+1+k) and starts serving.
    bool start(int basePort, const TlsFiles& tls, std::string& error);
    void stop();
    int cloudPort() const { return m_cloudPort; }

private:
    void onCloud(const httplib::Request& req, httplib::Response& res);
    void onDevice(SimDevice* dev, const httplib::Request& req, httplib::Response& res);
    void onUpnp(SimDevice* dev, const httplib::Request& req, httplib::Response& res);
    // via: "cloud", "device" (its LAN port), "upnp" (its UPnP port), "relay".
    void dispatch(Role role, SimDevice* dev, const char* via, const std::string& path, const httplib::Request& req,
                  httplib::Response& res);
    bool applyFault(const Fault& fault, Context& ctx);
    void loseAnswer(const Fault& fault, Context& ctx);
    void actFirstItems(int n, Context& ctx);
    // Keeps the first n items of the request's list in body and gives the
    // rest (key: the list's key, empty when the body has none).
    static Json::Value splitList(Json::Value& body, int n, std::string& key);
    void goOn(const Fault& fault, Context& ctx, const std::string& key, const Json::Value& rest);
    void routeAll(httplib::Server& svr, const httplib::Server::Handler& h);
    bool bindDevices(int basePort, std::string& error);

    SimState& m_state;
    const Registry& m_registry;
    std::unique_ptr<httplib::SSLServer> m_cloud;
    std::vector<std::unique_ptr<httplib::Server>> m_devices;   // LAN ports, then UPnP ports
    std::vector<std::thread> m_threads;
    int m_cloudPort = 0;
    bool m_stopped = false;
};

} // namespace sim
