#pragma once

#include <netsdk/types.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Records the session callbacks of one library instance (statuses, network
// states, pushes); they come on library threads.
struct SessionObserver : sdk::cores::zandoril::zandoril_observer {
    std::mutex m;
    std::vector<sdk::cores::zandoril::network_status> network;
    std::vector<std::pair<int, std::string>> statuses;
    std::vector<std::string> pushes;

    void on_status(int code, const std::string& message, int) override
    {
        std::lock_guard<std::mutex> l(m);
        statuses.emplace_back(code, message);
    }
    void on_network_status(sdk::cores::zandoril::network_status status, const std::string&) override
    {
        std::lock_guard<std::mutex> l(m);
        network.push_back(status);
    }
    void on_ws_response(const std::string& data) override
    {
        std::lock_guard<std::mutex> l(m);
        pushes.push_back(data);
    }
    std::vector<sdk::cores::zandoril::network_status> networkSeen()
    {
        std::lock_guard<std::mutex> l(m);
        return network;
    }
    size_t statusCount()
    {
        std::lock_guard<std::mutex> l(m);
        return statuses.size();
    }
    size_t pushCount()
    {
        std::lock_guard<std::mutex> l(m);
        return pushes.size();
    }
};

// Records every callback of one transfer. stopOnFirst makes the first
// progress call stop the transfer from inside the callback.
