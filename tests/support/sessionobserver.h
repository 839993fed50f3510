#pragma once

#include <netsdk/types.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Records the session callbacks of one library instance (statuses, network
// states with their messages, pushes); they come on library threads.
// onNetwork, when set, runs inside on_network_status after it is recorded.
struct SessionObserver : sdk::cores::zandoril::zandoril_observer {
    std::mutex m;
    std::vector<sdk::cores::zandoril::network_status> network;
    std::vector<std::string> networkMessages;
    std::vector<std::pair<int, std::string>> statuses;
    std::vector<std::string> pushes;
    std::function<void(sdk::cores::zandoril::network_status)> onNetwork;

    void on_status(int code, const std::string& message, int) override
    {
        std::lock_guard<std::mutex> l(m);
        statuses.emplace_back(code, message);
    }
    void on_network_status(sdk::cores::zandoril::network_status status, const std::string& message) override
    {
        {
            std::lock_guard<std::mutex> l(m);
            network.push_back(status);
            networkMessages.push_back(message);
        }
        if (onNetwork)
            onNetwork(status);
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
    // The last state reported; -1 before any.
    int lastNetwork()
    {
        std::lock_guard<std::mutex> l(m);
        return network.empty() ? -1 : int(network.back());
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
