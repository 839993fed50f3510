#pragma once

// Transfer state codes shared by queue rows, their signals and the pages.
// The values are stored in the database and read by QML: kept as they are.
namespace TransferState {
enum : int {
    Running = 1,
    Waiting = 2,
    Paused = 3,
    Failed = 4,
    Finished = 5
};
} // namespace TransferState
