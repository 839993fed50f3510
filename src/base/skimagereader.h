#pragma once

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtCore/QWaitCondition>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <atomic>

// Reader thread of one SKPhoto: decodes a local picture file and hands every
// frame over by value, pausing for each frame's own delay.
class SKImageReader : public QThread {
    Q_OBJECT
public:
    explicit SKImageReader(QObject* item = nullptr);
    ~SKImageReader() override;

    // Shows url: restarts the running pass on it, or starts a new pass.
    void play(const QUrl& url);
    // Ends the running pass before it shows another frame.
    void stop();
    // Ends the running pass and waits for the thread to finish.
    void stopAndWait();

    static void support();

signals:
    void updateFrame(QImage frame);

protected:
    void run() override;

private:
    void runPass();
    bool oPlay();
    bool openReader(QUrl& url);
    // Waits up to ms, or until stop() is called.
    void waitFrameDelay(int ms);
    QUrl currentSource();

    QImageReader m_reader;
    QImage m_frame;
    int m_loopCount = 0;

    QMutex m_mutex;   // guards m_source, m_active and the delay wait
    QWaitCondition m_wake;
    QUrl m_source;
    bool m_active = false;   // a pass runs or is about to
    std::atomic<bool> m_restart{false};
    std::atomic<bool> m_stopRequested{false};
};
