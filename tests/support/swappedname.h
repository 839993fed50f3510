#pragma once

// A link to another folder swapped in and out at the name of a folder the
// client made, over and over, on a thread of its own, until stop(): each swap
// exchanges the two names at once (the folder goes to the link's name and
// back), so at every moment the name is either the client's folder or the
// link. What the client writes or removes by that name while the link holds
// it lands in the other folder. A link the client removes is made again for
// the next round. stop() leaves the client's folder at its name.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <atomic>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

class SwappedName {
public:
    SwappedName(const QString& folder, const QString& target)
        : m_folder(QFile::encodeName(folder)), m_link(QFile::encodeName(folder) + ".swapped"),
          m_target(QFile::encodeName(target))
    {
        m_made = ::symlink(m_target.constData(), m_link.constData()) == 0;
        if (m_made)
            m_thread = std::thread([this] { run(); });
    }
    ~SwappedName()
    {
        stop();
        ::unlink(m_link.constData());
    }
    SwappedName(const SwappedName&) = delete;
    SwappedName& operator=(const SwappedName&) = delete;

    bool made() const { return m_made; }
    // How many times the link took the name.
    int rounds() const { return m_rounds; }
    // Whether every exchange succeeded (the folder was where it was left).
    bool held() const { return !m_failed; }
    // The system's word for the exchange that failed.
    int error() const { return m_error; }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    bool exchange()
    {
        return ::renameat2(AT_FDCWD, m_link.constData(), AT_FDCWD, m_folder.constData(), RENAME_EXCHANGE) == 0;
    }
    // A link at the link's name, whatever a round left there: a folder made
    // in the link's place while it held the folder's name goes aside.
    bool linkReady()
    {
        struct stat st {};
        if (::lstat(m_link.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return true;
            const QByteArray aside = m_folder + ".made-" + QByteArray::number(m_rounds.load());
            if (::rename(m_link.constData(), aside.constData()) != 0)
                return false;
        }
        return ::symlink(m_target.constData(), m_link.constData()) == 0;
    }
    void run()
    {
        while (!m_stop) {
            if (!linkReady() || !exchange()) {
                m_error = errno;
                m_failed = true;
                return;
            }
            ++m_rounds;
            // The link holds the name for a moment, then the folder does.
            ::usleep(100);
            // Where the client removed the link meanwhile, the folder goes
            // back to a name that holds nothing.
            if (!exchange() && (errno != ENOENT || ::rename(m_link.constData(), m_folder.constData()) != 0)) {
                m_error = errno;
                m_failed = true;
                return;
            }
            ::usleep(100);
        }
    }

    QByteArray m_folder;
    QByteArray m_link;
    QByteArray m_target;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_error{0};
    std::atomic<int> m_rounds{0};
    std::thread m_thread;
};
