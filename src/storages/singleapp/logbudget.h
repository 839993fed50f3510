#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

// How much another process can make the client write to its log: at most
// `records` records in each window of `windowMs`. What goes over is counted,
// and the count is told once, when the window that refused it ends, so a flood
// leaves a few lines a window, not one or more per message or connection.
// Used on the thread that made it.
class LogBudget : public QObject {
    Q_OBJECT
public:
    LogBudget(int records, int windowMs, QObject* parent = nullptr);

    // True when one more record fits the current window (and counts it).
    bool take();

signals:
    // At the end of a window that refused records: how many it refused.
    void refused(qint64 count);

private:
    void report();

    const int m_records;
    const int m_windowMs;
    QElapsedTimer m_window;
    int m_used = 0;
    qint64 m_refused = 0;
    QTimer m_report;
};
