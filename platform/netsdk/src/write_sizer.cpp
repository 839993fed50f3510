/*
 * Chooses between large and small writes by feeding the time of each write into a small state
 * machine. wrote() drives it: timed writes leave samples, and once the bytes of a run are used up,
 * end_run() turns the samples into one cost and picks the next stage through decide(), fall_back()
 * or enter(). The caller has to report each write before it asks for the next block size, since
 * the answer depends on the stage. There is no locking, so one sizer serves one writer at a time.
 */
#include "write_sizer.h"

#include <algorithm>
#include <time.h>

namespace sdk {
namespace netsdk_detail {

long long write_clock_ns()
{
    timespec ts {};
    if (::clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return 0;
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void write_sizer::wrote(size_t bytes, long long ns)
{
    const long long n = static_cast<long long>(bytes);
    // write_clock_ns() gives 0 when the clock fails, so a difference of two readings can be
    // negative; it then counts as 0.
    if (timed() && n > 0 && sampled_ < kMostSamples)
        samples_[sampled_++] = static_cast<float>(static_cast<double>(std::max(ns, 0LL)) / static_cast<double>(n));
    if (large())
        since_reference_ += n;
    left_ -= n;
    if (left_ <= 0)
        end_run();
}

double write_sizer::window_cost()
{
    if (sampled_ == 0)
        return -1;
    // For an even count this is the upper of the two middle values: 8 large writes fill a 1 MiB
    // window, and the fifth cheapest gives the cost. nth_element reorders samples_, which is
    // harmless because enter() drops them.
    float* mid = samples_ + sampled_ / 2;
    std::nth_element(samples_, mid, samples_ + sampled_);
    return *mid;
}

void write_sizer::end_run()
{
    const double cost = window_cost();
    // Stored before the switch, because large() reads the stage that just ended and decide()
    // compares the stored costs.
    if (cost >= 0)
        (large() ? large_cost_ : small_cost_) = cost;
    switch (stage_) {
    case stage::probe:
        if (small_cost_ < 0)
            enter(stage::compare, kWindow);
        else
            decide();
        break;
    case stage::compare:
        since_reference_ = 0;
        decide();
        break;
    case stage::reference:
        since_reference_ = 0;
        enter(stage::large, kWindow);
        break;
    case stage::large:
        end_large_window(cost > small_cost_);
        break;
    case stage::back_off:
        // Its last window gave the small writes' cost of now.
        enter(stage::probe, kWindow);
        break;
    }
}

void write_sizer::end_large_window(bool dear)
{
    // The newest window enters at bit 0 and the mask drops the fourth last. Dear, cheap, dear
    // gives binary 101: two bits set, enough to fall back although the dear windows were not
    // adjacent.
    dear_ = ((dear_ << 1) | (dear ? 1u : 0u)) & 7u;
    int dear_windows = 0;
    for (unsigned bits = dear_; bits != 0; bits >>= 1)
        dear_windows += static_cast<int>(bits & 1u);
    if (dear_windows >= kDearOfThree)
        fall_back();
    else if (since_reference_ >= kRefresh)
        enter(stage::reference, kWindow);
    else
        enter(stage::large, kWindow);
}

void write_sizer::decide()
{
    if (large_cost_ > small_cost_) {
        fall_back();
        return;
    }
    // Cheap again: the next fall starts with the shortest back-off.
    back_off_ = kFirstBackOff;
    dear_ = 0;
    enter(stage::large, kWindow);
}

void write_sizer::fall_back()
{
    const long long span = back_off_;
    back_off_ = std::min(back_off_ * 2, kLongestBackOff);
    enter(stage::back_off, span);
}

void write_sizer::enter(stage next, long long bytes)
{
    stage_ = next;
    left_ = bytes;
    sampled_ = 0;
}

} // namespace netsdk_detail
} // namespace sdk
