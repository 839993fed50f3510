// Idle HTTP lanes of one library instance. A call takes a lane, uses it alone
// and gives it back, so connections are reused without sharing a curl handle
// between threads. The pool knows the lanes it has handed out, so that
// closing it ends every request under way.
#pragma once

#include "http_lane.h"

#include <memory>
#include <mutex>
#include <set>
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
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_)
            lane->cancel();   // performs nothing: the instance is closing
        out_.insert(lane.get());
        return lane;
    }

    // Cancels every lane handed out, now and from now on; keeps none idle.
    void close()
    {
        std::vector<std::unique_ptr<http_lane>> idle;
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        for (http_lane* lane : out_)
            lane->cancel();
        idle.swap(idle_);   // closed once the lock is let go
    }

    void set_ca_bundle(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ca_bundle_ = path;
    }

    void release(std::unique_ptr<http_lane> lane)
    {
        if (!lane)
            return;
        std::unique_ptr<http_lane> surplus;
        std::lock_guard<std::mutex> lock(mutex_);
        out_.erase(lane.get());
        if (!lane->valid() || closed_ || idle_.size() >= keep_idle_) {
            surplus = std::move(lane);   // closed once the lock is let go
            return;
        }
        lane->rearm();
        idle_.push_back(std::move(lane));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<http_lane>> idle_;
    std::set<http_lane*> out_;
    bool closed_ = false;
    size_t keep_idle_;
    std::string ca_bundle_;
};

} // namespace netsdk_detail
} // namespace sdk
