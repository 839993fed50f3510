// What a device keeps beside its folder (recycle bin, labels, safe box,
// shares, tasks, groups), one store per handler file, each a PerDevice<T>.
#pragma once

#include "simstate.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace sim {

// Forgetting what a device keeps (control call device/stores/reset): every
// PerDevice store registers itself here.
void addStoreReset(std::function<void(const SimDevice&)> reset);
void resetStores(const SimDevice& dev);

// State of a handler file, one T per device, behind one lock.
template <typename T>
class PerDevice {
public:
    PerDevice()
    {
        addStoreReset([this](const SimDevice& dev) { with(dev, [](T& state) { state = T(); }); });
    }

    // Runs f(T&) on dev's state under the lock and returns what f returns.
    template <typename F>
    auto with(const SimDevice& dev, F&& f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_byDevice[dev.id]);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, T> m_byDevice;
};

} // namespace sim
