/*
 * Measures elapsed milliseconds from a start point and compares them with an interval.
 * Construction, setInterval, begin and reset each stamp the start through now(), which asks the
 * process-wide replaceable clock first and falls back to the system time.
 */
#include "timeduration.h"

#include <QtCore/QDateTime>

namespace {
std::function<qint64()>& clockFn()
{
    // One clock shared by all instances, built on first use, so static initialisation order does
    // not matter.
    static std::function<qint64()> fn;
    return fn;
}
} // namespace

TimeDuration::TimeDuration(qint64 interval)
    : m_interval(interval)
    , m_start(now())
{
}

void TimeDuration::setInterval(qint64 interval)
{
    m_interval = interval;
    m_start = now();
}

TimeDuration& TimeDuration::begin()
{
    m_start = now();
    return *this;
}

TimeDuration& TimeDuration::reset()
{
    m_start = now();
    return *this;
}

bool TimeDuration::end() const
{
    return now() - m_start > m_interval;
}

qint64 TimeDuration::duraMs() const
{
    return now() - m_start;
}

qint64 TimeDuration::duraS() const
{
    return duraMs() / 1000;
}

void TimeDuration::setClock(std::function<qint64()> clock)
{
    clockFn() = std::move(clock);
}

qint64 TimeDuration::now()
{
    const auto& fn = clockFn();
    return fn ? fn() : QDateTime::currentMSecsSinceEpoch();
}
