#pragma once

#include <QtCore/QString>

// The instance block shared by every process of one build and user: a small
// file in the user's private runtime folder, mapped into each process, with an
// exclusive lock that every read-modify-write takes. Each process that has the
// block open holds a shared lock on a companion file for as long as it keeps it
// open, so the first process to open it after all others ended knows that the
// content was left by processes that are gone.
//
// Only the user can create files in that folder, so no other local user can
// take the block or its lock first.
class InstanceBlock {
public:
    // folder: the private runtime folder; name: the block server name.
    InstanceBlock(const QString& folder, const QString& name, int size);
    ~InstanceBlock();
    InstanceBlock(const InstanceBlock&) = delete;
    InstanceBlock& operator=(const InstanceBlock&) = delete;

    // Opens or creates the block and returns with its lock held. *fresh is true
    // when no other process had it open: its content was then zero-filled.
    // lockWaitMs bounds the wait for a lock another process holds.
    bool open(bool* fresh, int lockWaitMs);
    bool lock(int lockWaitMs);
    bool unlock();
    bool isOpen() const { return m_data != nullptr; }

    void* data() { return m_data; }
    const void* constData() const { return m_data; }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    // The user's private runtime folder, checked to be a real folder owned by
    // this user and closed to everyone else; empty when there is none such.
    static QString privateRuntimeFolder(QString* why = nullptr);

private:
    bool fail(const QString& what);

    QString m_path;
    QString m_usersPath;
    int m_size;
    int m_fd = -1;
    int m_usersFd = -1;
    void* m_data = nullptr;
    bool m_locked = false;
    QString m_error;
};
