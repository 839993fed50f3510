#pragma once

#include <QtCore/QObject>
#include <QtCore/QRunnable>
#include <QtCore/QString>

#include <atomic>

// MD5 of a local file on the global thread pool, cancellable between blocks.
// resultFileMd5 carries the digest, "" when the file cannot be opened, and
// "-1" when the run was stopped.
class FileMd5Asyn : public QObject, public QRunnable {
    Q_OBJECT
public:
    FileMd5Asyn();
    ~FileMd5Asyn() override;

    void md5(QString path);   // starts the job; must not be called while it runs
    void stop();              // does not wait
    void run() override;

signals:
    void resultFileMd5(QString md5);

private:
    QString m_filePath;
    std::atomic<bool> m_stop{false};
};
