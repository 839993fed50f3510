#pragma once

// Informational codes that toasts carry beside their level.
namespace ToastCode {
enum : int {
    NetworkError = 100101,
    NothingSelected = 100200,
    Success = 100201,
    Failure = 100202,
};
} // namespace ToastCode
