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

// Kept in a paused row's message while it stays paused because its queue
// ended under it: its tab closed, the client quit or the user logged out; the
// row's next start or pause by the user drops it.
constexpr char PausedOnClose[] = "paused-on-close";
constexpr char PausedOnQuit[] = "paused-on-quit";
constexpr char PausedOnLogout[] = "paused-on-logout";
} // namespace TransferState
