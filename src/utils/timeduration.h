#pragma once

#include <QtCore/QtGlobal>

#include <functional>

// Elapsed time since a start point, measured against an interval.
class TimeDuration {
public:
    explicit TimeDuration(qint64 interval = 0);
    virtual ~TimeDuration() = default;

    void setInterval(qint64 interval);   // also restarts
    TimeDuration& begin();
    TimeDuration& reset();
    bool end() const;                    // elapsed > interval (equal is not enough)
    qint64 duraMs() const;
    qint64 duraS() const;

    // Clock seam for tests: milliseconds since the epoch. Empty restores the real clock.
    static void setClock(std::function<qint64()> clock);

private:
    static qint64 now();

    qint64 m_interval = 0;
    qint64 m_start = 0;
};
