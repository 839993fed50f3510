// Idle HTTP lanes of one library instance. A call takes a lane, uses it alone
// and gives it back, so connections are reused without sharing a curl handle
// between threads.
#pragma once

#include "http_lane.h"

#include <memory>
#include <mutex>
#include <vector>

namespace sdk {
namespace netsdk_detail {

class lane_pool {
public:
    explicit lane_pool(size_t keep_idle = 8) : keep_idle_(keep_idle) {}

    std::unique_ptr<http_lane> acquire()
    {
        std::unique_ptr<http_lane> lane;
        std::string ca;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ca = ca_bundle_;
            if (!idle_.empty()) {
                lane = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        if (!lane)
            lane.reset(new http_lane());
        lane->set_ca_bundle(ca);
        return lane;
    }

    void set_ca_bundle(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ca_bundle_ = path;
    }

    void release(std::unique_ptr<http_lane> lane)
    {
        if (!lane || !lane->valid())
            return;
        lane->rearm();
        std::unique_ptr<http_lane> surplus;
        std::lock_guard<std::mutex> lock(mutex_);
        if (idle_.size() < keep_idle_)
            idle_.push_back(std::move(lane));
        else
            surplus = std::move(lane);   // closed once the lock is let go
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<http_lane>> idle_;
    size_t keep_idle_;
    std::string ca_bundle_;
};

} // namespace netsdk_detail
} // namespace sdk
