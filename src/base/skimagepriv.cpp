/*
 * Decodes a local picture on its own thread and passes the frames out through a single place.
 * oPlay() copies the source under the lock and reads frame after frame; publish() stores each in
 * m_frame before signalling, and takeFrame() returns the latest. setSource() has to come before
 * start(), as a pass reads the source once.
 */
#include "skimagepriv.h"

#include "utils/logcategories.h"
#include "utils/secretmask.h"

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtGui/QImageReader>

SKImagePriv::SKImagePriv(SKImage* item)
{
    Q_UNUSED(item);
}

SKImagePriv::~SKImagePriv()
{
    stopAndWait();
}

void SKImagePriv::setSource(const QUrl& url)
{
    QMutexLocker lock(&m_mutex);
    m_source = url;
}

QImage SKImagePriv::takeFrame()
{
    QMutexLocker lock(&m_mutex);
    return m_frame;
}

void SKImagePriv::stopAndWait()
{
    // Tested between animation frames, so the pass ends after the frame in hand. Nothing sets it
    // back to false, which makes this a final stop.
    m_stop = true;
    wait();
}

void SKImagePriv::publish(const QImage& frame)
{
    {
        // The lock ends before the signal, so a directly connected slot can call takeFrame()
        // without a deadlock.
        QMutexLocker lock(&m_mutex);
        m_frame = frame;
    }
    emit updateData();
}

void SKImagePriv::run()
{
    // An exception leaving run() would end the whole program.
    try {
        oPlay();
    } catch (...) {
        qCWarning(lcImage) << "SKImage::oPlay - unexpected failure";
    }
}

void SKImagePriv::oPlay()
{
    qCDebug(lcImage) << "SKImage::oPlay - call.";
    QUrl source;
    {
        QMutexLocker lock(&m_mutex);
        source = m_source;
    }
    QImageReader reader;
    // A url that is not a local file gives an empty path, and canRead() then ends the pass without
    // a frame.
    reader.setFileName(source.toLocalFile());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return;
    qCDebug(lcImage) << "SKImage::oPlay - supportsAnimation: " << reader.supportsAnimation();
    qCDebug(lcImage) << "SKImage::oPlay - textKeys: " << reader.textKeys();
    qCDebug(lcImage) << "SKImage::oPlay - loopCount: " << reader.loopCount();
    qCDebug(lcImage) << "SKImage::oPlay - imageCount: " << reader.imageCount();
    qCDebug(lcImage) << "SKImage::oPlay - imageFormat: " << reader.imageFormat();

    auto readOne = [&]() -> bool {
        QImage frame;
        if (!reader.read(&frame)) {
            qCDebug(lcImage) << "SKImage::oPlay - read error: " << reader.error() << ", msg " << reader.errorString();
            return false;
        }
        if (frame.isNull())
            qCWarning(lcImage) << "SKImage::setSource - load failed." << SecretMask::url(source);
        publish(frame);
        return true;
    };

    if (reader.supportsAnimation()) {
        const int count = reader.imageCount();
        for (int i = 0; i < count && !m_stop; ++i) {
            reader.jumpToImage(i);
            // A frame that cannot be reached is skipped, while one that fails to decode ends the
            // pass.
            if (reader.canRead()) {
                if (!readOne())
                    return;
                qCDebug(lcImage) << "SKImage::oPlay - nextImageDelay: " << reader.nextImageDelay();
            } else {
                qCDebug(lcImage) << "SKImage::oPlay - canRead error: " << reader.error() << ", msg " << reader.errorString();
            }
        }
        return;
    }
    readOne();
}
