#pragma once

// State of an upload or download row. The values are interface: the queue
// tables store them and the pages show them.
namespace TransferState {
enum : int {
    None = 0, // not queued yet
    Running = 1,
    Waiting = 2,
    Paused = 3,
    Failed = 4,
    Finished = 5,
};
} // namespace TransferState
