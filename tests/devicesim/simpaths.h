// Path rules of the test device server: every path a request names is taken
// relative to the device folder and must stay under it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sim {

// Reduces a name from outside to one safe path component: the part after the
// last "/" or "\\", without NUL or control characters, at most 255 bytes
// (cut on a UTF-8 boundary). Empty when nothing usable is left ("", ".", "..").
std::string safeName(const std::string& name);

// Normalises a device-relative path ("docs//a.txt", "/docs/./a.txt") to the
// form "/docs/a.txt" ("/" for the root). False for "..", NUL or control
// characters in any component.
bool normalizeRel(const std::string& in, std::string& out);

// Joins root and a device-relative path; false when the path is not valid or
// the result (symbolic links resolved as far as they exist) leaves root.
bool resolveUnder(const std::filesystem::path& root, const std::string& rel, std::filesystem::path& out);

// "/a/b" + "c" -> "/a/b/c"
std::string joinRel(const std::string& dirRel, const std::string& name);

// The last change of a file as the file system holds it, in milliseconds since
// the epoch (0 when it cannot be read). Read straight from the file's status,
// not through the file clock: converting between two clocks read at slightly
// different moments put 10:00:00.000 at 09:59:59.999.
int64_t mtimeMsOf(const std::filesystem::path& p);

} // namespace sim
