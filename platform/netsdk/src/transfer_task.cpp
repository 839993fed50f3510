#include "transfer_task.h"

namespace sdk {
namespace netsdk_detail {

transfer_task::~transfer_task()
{
    halt();
}

bool transfer_task::launch()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_ || halted_.load())
        return false;
    try {
        thread_ = std::thread([this] {
            try {
                run();
            } catch (...) {
                // Nothing leaves a transfer thread.
            }
        });
    } catch (...) {
        return false;
    }
    started_ = true;
    return true;
}

void transfer_task::halt()
{
    std::thread::id worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        halted_.store(true);
        if (active_lane_)
            active_lane_->cancel();
        worker = thread_.get_id();
    }
    if (worker == std::this_thread::get_id())
        return;   // stop() from inside a callback: the thread ends by itself
    if (thread_.joinable())
        thread_.join();
}

void transfer_task::perform(const http_request& request, http_result& result, body_sink* sink)
{
    std::unique_ptr<http_lane> lane = owner_->pool.acquire();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (halted_.load()) {
            result = http_result();
            result.cancelled = true;
            owner_->pool.release(std::move(lane));
            return;
        }
        active_lane_ = lane.get();
    }
    lane->perform(request, result, sink);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        active_lane_ = nullptr;
    }
    owner_->pool.release(std::move(lane));
}

bool transfer_task::claim_final()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (halted_.load() || final_claimed_)
        return false;
    final_claimed_ = true;
    return true;
}

} // namespace netsdk_detail
} // namespace sdk
