#pragma once

// CPU time (user + system) of this process and of its children that ended,
// from start() on: the client's or the library's threads, the work done here
// for curl (its signatures), and the curl processes once waited for.
#include <sys/resource.h>

#include <initializer_list>

class CpuSpan {
public:
    CpuSpan() { start(); }
    void start() { at_ = now(); }
    double seconds() const { return now() - at_; }

private:
    static double now()
    {
        double total = 0;
        for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage u {};
            if (getrusage(who, &u) == 0)
                total += u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
        }
        return total;
    }
    double at_ = 0;
};
