#pragma once

// Helpers the window benchmarks share: waiting on the event loop, and the
// items of a window.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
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

inline void collect(QQuickItem* item, QList<QQuickItem*>& out)
{
    out << item;
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

} // namespace QuickItems
