#pragma once

// Records the arguments of one signal, found by name, on the test thread. The
// signal may be emitted on any thread: its arguments reach this object through
// a queued connection (a signal spy would append on the emitting thread), so
// they are here once the test's event loop has run (QTRY_*, wait()).
//
//     QueuedSpy spy(&service, "rFilelist");
//     service.getFilelist(handle, ...);
//     QTRY_COMPARE(spy.count(), 1);
//     const QVariantList args = spy.first();

#include <QtCore/QList>
#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtCore/QVector>

class QueuedSpy : public QObject, public QList<QVariantList> {
public:
    QueuedSpy(const QObject* sender, const char* signalName);
    QueuedSpy(const QObject* sender, const QMetaMethod& signal);

    bool isValid() const { return m_valid; }
    QMetaMethod signal() const { return m_signal; }
    // Delivers what has been posted so far without waiting.
    void settle();
    // Runs the event loop until a new call arrives or timeoutMs passes.
    bool wait(int timeoutMs = 5000);

    int qt_metacall(QMetaObject::Call call, int id, void** args) override;

private:
    void hook(const QObject* sender);

    QMetaMethod m_signal;
    QVector<int> m_types;
    bool m_valid = false;
};
