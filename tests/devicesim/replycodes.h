#pragma once

// Reply codes that several command groups answer with.
namespace sim {

constexpr int kDeviceNotFound = 2004;
constexpr int kShareNotFound = 2201;
constexpr int kWrongShareCode = 2202;

} // namespace sim
