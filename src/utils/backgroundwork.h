#pragma once

// What a thread that does long background work (the start's whole-file read of
// the database) asks of the system so that the window keeps the processor and
// the disk.
namespace BackgroundWork {

// Linux ioprio values, as ioprio_set(2) and ioprio_get(2) read them.
constexpr int kIoClassShift = 13;
constexpr int kIoClassBestEffort = 2;
constexpr int kIoClassIdle = 3;
constexpr int kIoBestEffortLowest = 7;
constexpr int ioPriority(int ioClass, int level) { return (ioClass << kIoClassShift) | level; }
// The nice value a lowered thread takes.
constexpr int kNice = 10;

// Lowers the calling thread for good: nice 10 for the processor, and for the
// disk the idle I/O class (served only when no other I/O waits); where the
// kernel refuses the idle class, the lowest best-effort level. A lowered
// thread cannot be raised again without rights, so only a thread that ends
// with the work calls it. Returns the I/O priority the thread now has (-1
// where none could be set, or off Linux).
int lowerThisThread();

} // namespace BackgroundWork
