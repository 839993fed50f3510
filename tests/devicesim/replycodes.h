#pragma once

// Reply codes that several command groups answer with.
namespace sim {

constexpr int kDeviceNotFound = 2004;
constexpr int kShareNotFound = 2201;
constexpr int kWrongShareCode = 2202;
constexpr int kShareExpired = 2204;
// An upload into a folder where the account may not add files (the client
// reads 2001 and 2002 as "no permission").
constexpr int kNoPermission = 2002;

} // namespace sim
