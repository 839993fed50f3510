/*
 * Counts records in windows that begin on demand: take() opens a new one once the last has run
 * out, and its first refusal arms a one-shot timer, after which report() emits the sum and starts
 * again from zero.
 */
#include "logbudget.h"

LogBudget::LogBudget(int records, int windowMs, QObject* parent)
    : QObject(parent)
    , m_records(records)
    , m_windowMs(windowMs)
{
    m_report.setSingleShot(true);
    connect(&m_report, &QTimer::timeout, this, &LogBudget::report);
}

bool LogBudget::take()
{
    if (!m_window.isValid() || m_window.elapsed() >= m_windowMs) {
        m_window.start();
        m_used = 0;
    }
    if (m_used < m_records) {
        ++m_used;
        return true;
    }
    ++m_refused;
    // Armed for what is left of the window: refused 300 ms into a window of 1000 ms, the report
    // comes 700 ms later.
    if (!m_report.isActive())
        m_report.start(int(qMax<qint64>(0, m_windowMs - m_window.elapsed())));
    return false;
}

void LogBudget::report()
{
    const qint64 count = m_refused;
    m_refused = 0;
    if (count > 0)
        emit refused(count);
}
