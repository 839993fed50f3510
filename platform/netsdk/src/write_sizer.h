// The size of a download's writes, chosen from what the writes themselves
// cost. Large writes take the fewest calls, but the kernel backs each with a
// run of page-cache pages as large as the write; when such runs are scarce
// (memory full of page cache, or handed back to a host), filling one can cost
// ten times what the same bytes cost in small writes. Which of the two holds
// is the machine's state of the moment, so the writer times its own writes and
// keeps to whichever size is cheaper, looking at the other now and then.
#pragma once

#include <cstddef>

namespace sdk {
namespace netsdk_detail {

// A monotonic time in ns for timing one write. Not the thread's CPU clock: in
// a virtual machine reading that is a system call of some 2.5 us, a tenth of
// a large write; a write the scheduler interrupted is left out by the median.
long long write_clock_ns();

class write_sizer {
public:
    // Whole pieces as libcurl hands them; never slow in the measured states.
    static constexpr size_t kSmall = 16u * 1024u;
    // Small enough to stay in the processor's cache between copy and write.
    static constexpr size_t kLarge = 128u * 1024u;

    // The size of the next block.
    size_t block() const { return large() ? kLarge : kSmall; }
    // Whether the next write is to be timed.
    bool timed() const { return left_ <= static_cast<long long>(kWindow); }
    // A write of bytes went out; ns is how long it took (read only when timed()).
    void wrote(size_t bytes, long long ns);

private:
    enum class stage {
        probe,      // one window of large writes, to see what they cost now
        compare,    // one window of small writes after the first probe
        reference,  // one window of small writes among large ones, to see what they cost now
        large,      // large writes while they cost no more than small ones
        back_off,   // small writes while large ones cost more; its last window is timed
    };
    // The bytes a cost is taken over.
    static constexpr long long kWindow = 1024 * 1024;
    // A window's cost is the median of its writes' cost a byte: a write that an
    // interrupt, the scheduler or a short flush made dear does not count. The
    // first ones count.
    static constexpr int kMostSamples = 64;
    // Large writes give way once this many of the last three windows cost more
    // than small ones: a lone dear window is no change of the machine's state.
    static constexpr int kDearOfThree = 2;
    // Large writes look at the small ones' cost again after this many bytes.
    static constexpr long long kRefresh = 64 * 1024 * 1024;
    // Small writes after large ones were found dearer, doubled each time the
    // large ones still are (to kLongestBackOff): the probes stay a small share.
    static constexpr long long kFirstBackOff = 8 * 1024 * 1024;
    static constexpr long long kLongestBackOff = 128 * 1024 * 1024;

    bool large() const { return stage_ == stage::probe || stage_ == stage::large; }
    // The median cost a byte of the window's writes, -1 when none was timed.
    double window_cost();
    void end_run();
    void end_large_window(bool dear);
    // Large while the probe's cost is no more than the small writes', else small for a while.
    void decide();
    // Small writes for the back-off's span, the next one twice as long.
    void fall_back();
    void enter(stage next, long long bytes);

    stage stage_ = stage::probe;
    long long left_ = kWindow;   // bytes to go in this run
    float samples_[kMostSamples] = {};   // ns a byte of each timed write of the window
    int sampled_ = 0;
    double large_cost_ = -1;     // ns a byte of the last large window; -1 unknown
    double small_cost_ = -1;     // ns a byte of the last small window; -1 unknown
    unsigned dear_ = 0;          // the last three large windows, a bit each: dearer than small ones
    long long since_reference_ = 0;   // large bytes since the small ones' cost was taken
    long long back_off_ = kFirstBackOff;
};

} // namespace netsdk_detail
} // namespace sdk
