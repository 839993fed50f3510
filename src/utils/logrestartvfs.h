#pragma once

#include <QtCore/QtGlobal>

// A file-system layer under every SQLite connection of the process (made the
// default, over SQLite's own) that keeps the write-ahead log's start-over
// from syncing under the write lock.
//
// SQLite starts the log over at the first commit after a copy took all of it
// into the file, and syncs the log's new header in that commit, the write lock
// held: on a busy disk a writer of another thread waits for that sync. The
// sync orders the new header before the new frames, so that older frames left
// further on in the file can never be read as valid after a power loss. This
// layer gets there before the lock is taken: when a copy took the whole log
// and synced the file (in the copy, on the copier's thread, no write lock
// held), it voids the log's header on disk and syncs that before SQLite
// records the copy as whole, which is what lets a commit start the log over.
// After a power loss the older frames then belong to no header: the
// recovery finds a voided header (nothing replayed; the file holds every
// frame, synced) or the new one, under which the older frames do not check
// out. So the new header's sync, made before any commit could need it,
// is spared. Every other sync is SQLite's own, made as it asks.
//
// A commit that appends to the old log after all (a reader kept it from
// starting over) puts the header back before its first frame, so a process
// killed at any point loses no commit. A commit that reached the log after
// the copy's sync of it began keeps the header as it is. The layer sees the
// commits of this process only: the client is one process on its file.
class LogRestartVfs {
public:
    // Registers the layer as SQLite's default, once, before any connection
    // opens a file; false where SQLite has no default layer to build on.
    static bool install();

    // Syncs of a log made while the syncing thread's connection held the
    // database's write lock.
    static quint64 syncsUnderWriteLock();
    // Logs whose header was voided for good after a whole copy.
    static quint64 headersVoided();
    // New headers whose sync was spared.
    static quint64 syncsSpared();

    // The steps of a start-over, for a test that cuts the process at each.
    enum class Step {
        CopySynced,     // a whole copy's file synced, the header not yet voided
        Voided,         // the header voided, not yet synced
        VoidSynced,     // the voided header synced
        HeaderSpared,   // a new header written, its sync spared
        HeaderPutBack,  // the header put back for a commit appended to the old log
    };
    using StepHook = void (*)(Step);
    static void setStepHook(StepHook hook);
};
