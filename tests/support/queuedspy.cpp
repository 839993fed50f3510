/*
 * Turns a signal into rows of argument values appended on this object's own thread. The
 * constructors settle on a signal, and hook() connects it by index to a method that exists only
 * inside qt_metacall(). Queued calls arrive there when posted events are delivered, through
 * settle(), wait() or the event loop.
 */
#include "queuedspy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

namespace {

// The lowest index wins: signals of a base class come first, then, among overloads, the one
// declared first.
QMetaMethod signalNamed(const QObject* sender, const char* name)
{
    const QMetaObject* meta = sender->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name)
            return m;
    }
    return QMetaMethod();
}

} // namespace

QueuedSpy::QueuedSpy(const QObject* sender, const char* signalName)
    : m_signal(signalNamed(sender, signalName))
{
    hook(sender);
}

QueuedSpy::QueuedSpy(const QObject* sender, const QMetaMethod& signal)
    : m_signal(signal)
{
    hook(sender);
}

void QueuedSpy::hook(const QObject* sender)
{
    // An unknown name ends here, so isValid() stays false and no row is recorded.
    if (!m_signal.isValid())
        return;
    for (int i = 0; i < m_signal.parameterCount(); ++i)
        m_types.append(m_signal.parameterType(i));
    // Calls to the first method index past QObject's land in qt_metacall below.
    m_valid = QMetaObject::connect(
        sender, m_signal.methodIndex(), this, QObject::staticMetaObject.methodCount(), Qt::QueuedConnection);
}

int QueuedSpy::qt_metacall(QMetaObject::Call call, int id, void** args)
{
    // QObject takes its own methods off id, which leaves 0 for the connected one.
    id = QObject::qt_metacall(call, id, args);
    if (id < 0)
        return id;
    if (call == QMetaObject::InvokeMetaMethod) {
        if (id == 0) {
            QVariantList values;
            // args[0] is the slot for the return value, so parameter i sits at args[i + 1].
            for (int i = 0; i < m_types.size(); ++i)
                values.append(QVariant(m_types.at(i), args[i + 1]));
            append(values);
        }
        --id;
    }
    return id;
}

void QueuedSpy::settle() { QCoreApplication::sendPostedEvents(this); }

bool QueuedSpy::wait(int timeoutMs)
{
    // Rows recorded before the call do not end the wait.
    const int before = size();
    QElapsedTimer timer;
    timer.start();
    while (size() == before && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return size() > before;
}
