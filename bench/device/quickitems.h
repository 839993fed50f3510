#pragma once

// Helpers the window benchmarks share: waiting on the event loop, and the
// items of a window.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <functional>

namespace QuickItems {

// Runs the event loop until done, at most ms; false when it never was.
inline bool spin(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// As spin, but the thread sleeps until an event comes (or a tick of 1 ms to
// look at done again), as a window's thread does: a figure taken while it
// waits is the client's, not a loop that keeps one processor busy beside it.
inline bool waitFor(const std::function<bool()>& done, int ms)
{
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline void collect(QQuickItem* item, QList<QQuickItem*>& out)
{
    out << item;
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

} // namespace QuickItems
