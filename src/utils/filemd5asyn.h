#pragma once

#include <QtCore/QObject>
#include <QtCore/QRunnable>
#include <QtCore/QString>

#include <atomic>
#include <memory>

// MD5 of a local file on the global thread pool, cancellable between blocks.
// resultFileMd5 carries the digest, "" when the file cannot be opened or read
// to its end, and "-1" when the run was stopped.
class FileMd5Asyn : public QObject, public QRunnable {
    Q_OBJECT
public:
    FileMd5Asyn();
    ~FileMd5Asyn() override;

    void md5(QString path);   // starts the job; must not be called while it runs
    // The same on the caller's thread, answered before it returns: for a
    // small file the trip to the pool and back costs more than the hash.
    void md5Here(QString path);
    // Up to this size a transfer task hashes a file on its own thread.
    static constexpr qint64 hereLimit() { return 256 * 1024; }
    void stop();              // does not wait
    void run() override;

    // Bytes read and hashed per step; a stop is seen before the next step.
    static constexpr qint64 blockSize() { return 64 * 1024; }

    // Lets an owned worker go that may still run on the pool (running): it is
    // stopped and deletes itself once it has answered.
    static void dispose(std::unique_ptr<FileMd5Asyn>& worker, bool running);

signals:
    void resultFileMd5(QString md5);

protected:
    // Called on the pool thread after each block is hashed (test seam).
    virtual void blockDone(qint64 done, qint64 size);

private:
    QString m_filePath;
    std::atomic<bool> m_stop{false};
};
