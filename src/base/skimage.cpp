/*
 * Shows a picture decoded by a worker thread and sizes the item to it. setSource() first puts up
 * the default picture, then starts the worker; each published frame signals updateData, which runs
 * oUpdate() on the item's thread to take the frame and repaint. Sizes written from outside are
 * ignored.
 */
#include "skimage.h"

#include <QtCore/QDebug>
#include <QtGui/QPainter>

#include "base/skimagepriv.h"
#include "utils/logcategories.h"
#include "utils/secretmask.h"

SKImage::SKImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

SKImage::~SKImage()
{
    if (!m_worker)
        return;
    // Cut first, so that frames published during the wait no longer reach an item being destroyed.
    disconnect(m_worker, nullptr, this, nullptr);
    // The worker must not outlive the item.
    m_worker->stopAndWait();
    delete m_worker;
    m_worker = nullptr;
}

bool SKImage::busy() const
{
    return m_worker && m_worker->isRunning();
}

void SKImage::paint(QPainter* painter)
{
    qCDebug(lcImage) << "SKImage::paint - call." << m_image;
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

void SKImage::setSource(QUrl url)
{
    m_source = url;
    qCDebug(lcImage) << "SKImage::setSource - " << SecretMask::url(url) << ", size " << m_image.width() << ":"
                     << m_image.height();
    // Shown while the worker decodes. With no default source the call returns at once, and the
    // earlier picture stays until a frame arrives.
    setDefaultSource(QUrl(m_defaultSource));
    if (!m_worker) {
        m_worker = new SKImagePriv(this);
        connect(m_worker, &SKImagePriv::updateData, this, &SKImage::oUpdate);
    }
    // A worker still busy with an earlier source keeps going with it.
    if (!m_worker->isRunning()) {
        m_worker->setSource(url);
        m_worker->start(QThread::InheritPriority);
    }
    emit sourceChanged();
}

void SKImage::setDefaultSource(QUrl url)
{
    if (url.isEmpty())
        return;
    m_defaultSource = url;
    // Turns a resource url into a path QImage can load: qrc:/img/a.png becomes :/img/a.png.
    m_image = QImage(QStringLiteral(":") + url.toString(QUrl::RemoveScheme));
    emit defaultSourceChanged();
    showImage();
}

void SKImage::setSourceSize(QSize size)
{
    Q_UNUSED(size);
    emit sourceSizeChanged();
}

void SKImage::setAsynchronous(bool on)
{
    if (m_asynchronous == on)
        return;
    m_asynchronous = on;
    emit asynchronousChanged();
}

void SKImage::setPlaying(bool on)
{
    if (m_playing == on)
        return;
    m_playing = on;
    emit playingChanged();
}

void SKImage::setPaintedHeight(double h)
{
    Q_UNUSED(h);
}

void SKImage::setPaintedWidth(double w)
{
    Q_UNUSED(w);
}

// Takes the newest frame; if several were published before this runs, the older ones are skipped.
void SKImage::oUpdate()
{
    if (m_worker)
        m_image = m_worker->takeFrame();
    showImage();
}

void SKImage::showImage()
{
    // A null picture makes the item 0 by 0.
    setWidth(m_image.width());
    setHeight(m_image.height());
    qCDebug(lcImage) << "SKImage::oUpdate - " << width() << ", " << height() << ", " << paintedWidth() << ", "
             << paintedHeight();
    emit paintedWidthChanged();
    emit paintedHeightChanged();
    update();
}
