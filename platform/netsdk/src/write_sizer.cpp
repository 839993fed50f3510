#include "write_sizer.h"

#include <algorithm>
#include <time.h>

namespace sdk {
namespace netsdk_detail {

long long thread_cpu_ns()
{
    timespec ts {};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0)
        return 0;
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void write_sizer::wrote(size_t bytes, long long cpu_ns)
{
    const long long n = static_cast<long long>(bytes);
    if (timed()) {
        timed_bytes_ += n;
        timed_ns_ += std::max(cpu_ns, 0LL);
    }
    if (large())
        since_reference_ += n;
    left_ -= n;
    if (left_ <= 0)
        end_run();
}

void write_sizer::end_run()
{
    if (timed_bytes_ > 0)
        (large() ? large_cost_ : small_cost_) = static_cast<double>(timed_ns_) / static_cast<double>(timed_bytes_);
    switch (stage_) {
    case stage::probe:
        if (small_cost_ < 0)
            enter(stage::reference, kWindow);
        else
            decide();
        break;
    case stage::reference:
        since_reference_ = 0;
        decide();
        break;
    case stage::large:
        if (large_cost_ > small_cost_)
            decide();
        else if (since_reference_ >= kRefresh)
            enter(stage::reference, kWindow);
        else
            enter(stage::large, kWindow);
        break;
    case stage::back_off:
        // Its last window gave the small writes' cost of now.
        enter(stage::probe, kWindow);
        break;
    }
}

void write_sizer::decide()
{
    if (large_cost_ <= small_cost_) {
        back_off_ = kFirstBackOff;
        enter(stage::large, kWindow);
        return;
    }
    const long long span = back_off_;
    back_off_ = std::min(back_off_ * 2, kLongestBackOff);
    enter(stage::back_off, span);
}

void write_sizer::enter(stage next, long long bytes)
{
    stage_ = next;
    left_ = bytes;
    timed_bytes_ = 0;
    timed_ns_ = 0;
}

} // namespace netsdk_detail
} // namespace sdk
