/*
 * Plays a local picture on a low-priority thread. play() either starts the thread or flags the
 * running pass to restart; run() repeats runPass() while a restart is pending, and runPass() opens
 * the file and lets oPlay() emit frames, with waitFrameDelay() between them. m_mutex ties the
 * source and m_active together for both threads, while m_reader is used only by run() and what it
 * calls, so it needs no lock.
 */
#include "skimagereader.h"

#include "utils/logcategories.h"
#include "utils/secretmask.h"

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>

// The item is not made the parent, so the owner has to delete this object.
SKImageReader::SKImageReader(QObject* item)
{
    Q_UNUSED(item);
}

SKImageReader::~SKImageReader()
{
    stopAndWait();
}

void SKImageReader::play(const QUrl& url)
{
    QMutexLocker lock(&m_mutex);
    m_source = url;
    if (m_active) {
        // The latest source wins, even over a stop that has not ended the pass yet.
        m_stopRequested = false;
        m_restart = true;
        qCDebug(lcImage) << "SKImageReader::play - 1 start . " << isRunning();
        return;
    }
    qCDebug(lcImage) << "SKImageReader::play - 2 start . " << isRunning();
    m_active = true;
    m_stopRequested = false;
    m_restart = false;
    lock.unlock();
    // The thread may still be leaving run() after its last pass.
    wait();
    // start() is ignored on a thread still running, so without the wait the new source could stay
    // unshown.
    start(QThread::LowPriority);
}

void SKImageReader::stop()
{
    qCDebug(lcImage) << "SKImageReader::stop - call . " << isRunning();
    QMutexLocker lock(&m_mutex);
    if (m_active) {
        m_stopRequested = true;
        m_wake.wakeAll();
    }
}

void SKImageReader::stopAndWait()
{
    {
        // Released before wait(), because run() needs this lock to finish.
        QMutexLocker lock(&m_mutex);
        m_stopRequested = true;
        m_wake.wakeAll();
    }
    wait();
}

void SKImageReader::support()
{
    const auto formats = QImageReader::supportedImageFormats();
    for (const QByteArray& f : formats)
        qCDebug(lcImage) << "SKImageReader::support - format " << f;
    const auto mimes = QImageReader::supportedMimeTypes();
    for (const QByteArray& m : mimes)
        qCDebug(lcImage) << "SKImageReader::support - mime type " << m;
}

QUrl SKImageReader::currentSource()
{
    QMutexLocker lock(&m_mutex);
    return m_source;
}

// Takes the newest source, so url comes back as the one really opened, possibly newer than the one
// passed in. Returns false if that is no readable local picture.
bool SKImageReader::openReader(QUrl& url)
{
    url = currentSource();
    m_reader.setFileName(url.toLocalFile());
    m_reader.setDecideFormatFromContent(true);
    m_reader.setAutoTransform(true);
    return m_reader.canRead();
}

void SKImageReader::run()
{
    // No exception may leave the thread body.
    try {
        for (;;) {
            runPass();
            QMutexLocker lock(&m_mutex);
            // A source given just as the pass ended is still shown.
            if (m_restart && !m_stopRequested) {
                m_restart = false;
                continue;
            }
            // Cleared under the same lock as the m_restart test, so a play() is either seen there
            // or finds m_active false and starts the thread again.
            m_active = false;
            m_restart = false;
            break;
        }
    } catch (...) {
        qCWarning(lcImage) << "SKImageReader::run - unexpected failure";
        QMutexLocker lock(&m_mutex);
        m_active = false;
    }
    // Lets go of the file the reader opened, so that none is held between runs.
    m_reader.setDevice(nullptr);
}

void SKImageReader::runPass()
{
    QUrl url = currentSource();
    qCDebug(lcImage) << "SKImageReader::run - call source. " << SecretMask::url(url);
    if (!openReader(url)) {
        qCDebug(lcImage) << "SKImageReader::oPlay - m_source: stop: " << SecretMask::url(url);
        return;
    }
    qCDebug(lcImage) << "SKImageReader::oPlay - m_source: " << SecretMask::url(url);
    if (!m_reader.supportsAnimation()) {
        qCDebug(lcImage) << "SKImageReader::oPlay: player" << isRunning() << m_reader.supportsAnimation();
        oPlay();
        return;
    }
    m_loopCount = m_reader.loopCount();
    int frames = m_reader.imageCount();
    int i = 0;
    qCDebug(lcImage) << "SKImageReader::oPlay: player2" << isRunning() << m_reader.supportsAnimation() << m_loopCount
             << frames;
    if (m_loopCount == 0) {
        oPlay();
        return;
    }
    while (!m_stopRequested && m_loopCount != 0) {
        const bool jumped = m_reader.jumpToImage(i);
        qCDebug(lcImage) << "SKImageReader::oPlay - jumpToImage " << jumped << ", next " << i;
        // With 3 frames, i runs through 0, 1 and 2, and the pass ends at 3.
        if (i >= frames)
            break;
        ++i;
        if (!oPlay())
            break;
        qCDebug(lcImage) << "SKImageReader::oPlay - -- loop " << m_loopCount;
        if (m_restart) {
            qCDebug(lcImage) << "SKImageReader::oPlay - reset loop " << m_loopCount;
            // Cleared before openReader() reads the source: a play() landing in between sets it
            // again and gets another turn, whereas clearing it afterwards could lose that source.
            m_restart = false;
            if (!openReader(url))
                break;
            const int loops = m_reader.loopCount();
            // Must not be 0, or the loop would end before the new picture is shown; a still
            // picture therefore counts as 1.
            m_loopCount = (!m_reader.supportsAnimation() || loops == 0) ? 1 : loops;
            frames = m_reader.imageCount();
            i = 0;
            continue;
        }
        const int delay = m_reader.nextImageDelay();
        if (delay > 0)
            waitFrameDelay(delay);
    }
}

// Decodes and emits the next frame. Returns false on a stop, a read failure or a null picture, and
// runPass() then ends its loop.
bool SKImageReader::oPlay()
{
    if (m_stopRequested)
        return false;
    if (!m_reader.canRead()) {
        qCDebug(lcImage) << "SKImageReader::oPlay - canRead error: " << m_reader.error() << ", msg "
                 << m_reader.errorString();
        return false;
    }
    QImage frame;
    if (!m_reader.read(&frame)) {
        qCDebug(lcImage) << "SKImageReader::oPlay - read error: " << m_reader.error() << ", msg " << m_reader.errorString();
        return false;
    }
    if (frame.isNull()) {
        qCWarning(lcImage) << "SKImageReader::oPlay - load failed." << m_reader.fileName();
        return false;
    }
    m_frame = frame;
    // By value: the receiver gets its own reference; this thread never writes
    // into a picture the GUI thread holds.
    emit updateFrame(m_frame);
    return true;
}

void SKImageReader::waitFrameDelay(int ms)
{
    QMutexLocker lock(&m_mutex);
    // Tested under the lock that the wait releases, so a stop() cannot slip in between and lose
    // its wake-up.
    if (m_stopRequested)
        return;
    m_wake.wait(&m_mutex, static_cast<unsigned long>(ms));
}
