#pragma once

// A FIFO planted where the client keeps a file of its own. Whatever opens it
// and waits there for the other end (an open, a read) is given that end once
// a generous bound has passed, so that a client that waits ends the test
// with a failure instead of hanging it; released() then says so. Only a
// holder found at the bound counts: a slow start (a loaded machine, a
// sanitizer build) that has not come to the FIFO yet is no wait. The FIFO is
// found wherever a rename took it.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class PlantedFifo {
public:
    explicit PlantedFifo(const QString& path, int boundMs)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_held = m_made ? ::open(m_path.constData(), O_PATH | O_CLOEXEC) : -1;
        m_made = m_held >= 0;
        if (m_made)
            m_watch = std::thread([this, boundMs] { watch(boundMs); });
    }
    ~PlantedFifo()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_watch.joinable())
            m_watch.join();
        if (m_readEnd >= 0)
            ::close(m_readEnd);
        if (m_held >= 0)
            ::close(m_held);
    }
    PlantedFifo(const PlantedFifo&) = delete;
    PlantedFifo& operator=(const PlantedFifo&) = delete;

    bool made() const { return m_made; }
    // Whether something held the FIFO when the bound passed, or wrote into it
    // after.
    bool released() const { return m_released; }

private:
    void watch(int boundMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return m_stop; }))
            return;
        const QByteArray fifo = "/proc/self/fd/" + QByteArray::number(m_held);
        // An opener counts as soon as it asks, even while it waits for the
        // other end: a write end opens without waiting only if a reader is
        // there, and a read end reads "nothing yet" rather than the end only
        // while a writer is.
        const int probe = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe >= 0) {
            m_released = true;
            ::close(probe);
        }
        // Held open to the end: a writer let through never meets a FIFO
        // without a reader (which would end the process with SIGPIPE).
        m_readEnd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        do {
            if (m_readEnd >= 0 && writerFound())
                m_released = true;
            // A writer that comes and goes lets a waiting reader through, to
            // the end of what is there.
            const int writeEnd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writeEnd >= 0)
                ::close(writeEnd);
        } while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; }));
    }

    // Drains what a writer left; true if one was there.
    bool writerFound()
    {
        char buffer[4096];
        ssize_t n;
        bool found = false;
        while ((n = ::read(m_readEnd, buffer, sizeof buffer)) > 0)
            found = true;
        return found || (n < 0 && errno == EAGAIN);
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_released{false};
    int m_held = -1;   // the FIFO itself, by its inode
    int m_readEnd = -1;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_watch;
};

// What a test puts at path, where the client makes a file of its own: "link"
// (to the file outside), "hard link" (a second name of it) or "fifo" (a
// PlantedFifo let go after boundMs).
class PlantedEntry {
public:
    PlantedEntry(const QString& kind, const QString& outside, const QString& path, int boundMs)
    {
        const QByteArray from = QFile::encodeName(outside);
        const QByteArray to = QFile::encodeName(path);
        if (kind == QLatin1String("link")) {
            m_made = ::symlink(from.constData(), to.constData()) == 0;
        } else if (kind == QLatin1String("hard link")) {
            m_made = ::link(from.constData(), to.constData()) == 0;
        } else if (kind == QLatin1String("fifo")) {
            m_fifo.reset(new PlantedFifo(path, boundMs));
            m_made = m_fifo->made();
        }
    }

    bool made() const { return m_made; }
    // Whether something waited on the FIFO until its bound; the FIFO's watch
    // ends here.
    bool waitedOn()
    {
        const bool waited = m_fifo && m_fifo->released();
        m_fifo.reset();
        return waited;
    }

private:
    bool m_made = false;
    std::unique_ptr<PlantedFifo> m_fifo;
};
