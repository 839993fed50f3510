#pragma once

// The lines that threads other than the main one log while one of these lives,
// kept in order; the handler in place before still gets every line. A test
// that ends its services in cleanupTestCase shows with it that none of their
// threads logs afterwards: the test logger closes right after cleanupTestCase
// and frees its writers while another thread may still be writing a line
// through them.
// Header-only; one at a time.

#include <QtCore/QCoreApplication>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QStringList>
#include <QtCore/QThread>

class OtherThreadLines {
public:
    OtherThreadLines()
    {
        QMutexLocker lock(&state().lock);
        state().current = this;
        state().previous = qInstallMessageHandler(&OtherThreadLines::handle);
    }
    // A line under way when this goes reaches the handler before it still.
    ~OtherThreadLines()
    {
        QMutexLocker lock(&state().lock);
        qInstallMessageHandler(state().previous);
        state().current = nullptr;
    }
    OtherThreadLines(const OtherThreadLines&) = delete;
    OtherThreadLines& operator=(const OtherThreadLines&) = delete;

    QStringList lines()
    {
        QMutexLocker lock(&state().lock);
        return m_lines;
    }

private:
    struct State {
        QMutex lock;
        OtherThreadLines* current = nullptr;
        QtMessageHandler previous = nullptr;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        QMutexLocker lock(&state().lock);
        OtherThreadLines* me = state().current;
        const QCoreApplication* app = QCoreApplication::instance();
        if (me && app && QThread::currentThread() != app->thread())
            me->m_lines << QStringLiteral("%1: %2").arg(QLatin1String(context.category), text);
        if (state().previous)
            state().previous(type, context, text);
    }

    QStringList m_lines;   // under state().lock
};
