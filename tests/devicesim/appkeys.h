// Request signatures: the keys of the applications whose requests the server
// checks (X-Zr-App-Id / X-Zr-Sign, see PROTOCOL.md). Tests register a key
// through the control call "app/key"; requests of an application without a
// registered key, and requests without X-Zr-App-Id, are let through, so that
// plain HTTP tools can drive the server.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

namespace sim {

class AppKeys {
public:
    void set(const std::string& appId, const std::string& key);
    // False when the request names a registered application and its signature
    // does not match.
    bool check(const httplib::Request& req) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_keys;
};

AppKeys& appKeys();

} // namespace sim
