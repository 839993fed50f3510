#pragma once

// Which service the client talks to, from config.ini; the values are the
// setting's own.
namespace AppMode {
enum : int {
    Test = 1,
    Production = 2,
};
} // namespace AppMode
