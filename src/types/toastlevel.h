#pragma once

// Level of a toast shown to the user.
enum ToastLevel {
    ToastInfo = 0,
    ToastSuccess = 1,
    ToastError = 2
};
