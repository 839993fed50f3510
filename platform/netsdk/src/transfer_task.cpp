#include "transfer_task.h"

namespace sdk {
namespace netsdk_detail {

bool transfer_task::launch()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_ || halted_.load())
            return false;
        // From here on a halt waits for the thread. The lock is not held while
        // the thread is handed its work: it takes the lock first thing, and
        // would be woken a second time once the lock is let go.
        started_ = true;
    }
    owner_->transfer_thread_begins();
    try {
        // The thread owns the transfer until run() has returned, so a release
        // from inside a callback never frees it under its own feet.
        owner_->workers.run([self = shared_from_this()] { self->thread_main(); });
    } catch (const std::exception& e) {
        owner_->transfer_thread_ends();
        owner_->log(std::string("no thread for a transfer: ") + e.what());
        // It never ran: a halt has nothing to wait for.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            started_ = false;
        }
        finished_cv_.notify_all();
        return false;
    }
    return true;
}

void transfer_task::thread_main()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        thread_id_ = std::this_thread::get_id();
    }
    try {
        run();
    } catch (const std::exception& e) {
        owner_->log(std::string("transfer thread ended by an exception: ") + e.what());
    } catch (...) {
        owner_->log("transfer thread ended by an exception");
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    // After the lock is let go, so that a waiter does not wake only to wait
    // for it; the job's own reference keeps this object alive meanwhile.
    finished_cv_.notify_all();
    // The last touch of the instance: it may be gone once this returns.
    owner_->transfer_thread_ends();
}

void transfer_task::halt()
{
    cancel();
    wait_finished();
}

void transfer_task::cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    halted_.store(true);
    if (active_lane_)
        active_lane_->cancel();
}

void transfer_task::wait_finished()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!started_ || thread_id_ == std::this_thread::get_id())
        return;   // never ran, or called from inside a callback: the thread ends by itself
    finished_cv_.wait(lock, [this] { return finished_ || !started_; });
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

void transfer_task::apply_min_speed(http_request& request) const
{
    auto opt = owner_->option();
    request.low_speed_bytes = opt->min_speed_bytes > 0 ? opt->min_speed_bytes : 0;
    request.low_speed_seconds = opt->min_speed_seconds > 0 ? opt->min_speed_seconds : 0;
}

void transfer_task::suspect_peer()
{
    owner_->suspect_device();
}

} // namespace netsdk_detail
} // namespace sdk
