/*
 * Keeps one process-wide list of reset hooks and runs them on a given device, in the order they
 * were added.
 */
#include "simstores.h"

#include <vector>

namespace sim {

namespace {

struct Resets {
    std::mutex mutex;
    std::vector<std::function<void(const SimDevice&)>> hooks;
};

Resets& resets()
{
    // Built on first use, so a store constructed during static initialisation can register itself
    // whatever the order of the source files.
    static Resets r;
    return r;
}

} // namespace

void addStoreReset(std::function<void(const SimDevice&)> reset)
{
    std::lock_guard<std::mutex> lock(resets().mutex);
    resets().hooks.push_back(std::move(reset));
}

void resetStores(const SimDevice& dev)
{
    // The hooks run on a copy, outside the lock: one that called addStoreReset would otherwise
    // deadlock.
    std::vector<std::function<void(const SimDevice&)>> hooks;
    {
        std::lock_guard<std::mutex> lock(resets().mutex);
        hooks = resets().hooks;
    }
    for (const auto& hook : hooks)
        hook(dev);
}

} // namespace sim
