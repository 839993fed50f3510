/*
 * Shows the frames an SKImageReader decodes and resizes the item to each. setSource() puts up the
 * default picture and calls play(); the frames come back to the item's own thread and end in
 * oUpdate(). An empty source stops the reader and blanks the item.
 */
#include "skphoto.h"

#include <QtGui/QPainter>

#include "base/skimagereader.h"

SKPhoto::SKPhoto(QQuickItem* parent) : QQuickPaintedItem(parent) {}

SKPhoto::~SKPhoto()
{
    if (!m_reader)
        return;
    // Cut before the wait, so that no further frame is sent to an item being destroyed.
    disconnect(m_reader, nullptr, this, nullptr);
    // The pass must have ended before the thread object goes.
    m_reader->stopAndWait();
    m_reader->deleteLater();
    m_reader = nullptr;
}

bool SKPhoto::busy() const
{
    return m_reader && m_reader->isRunning();
}

void SKPhoto::paint(QPainter* painter)
{
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

void SKPhoto::setSource(QUrl url)
{
    m_source = url;
    if (url.isEmpty()) {
        if (m_reader)
            m_reader->stop();
        oUpdate(QImage());
        return;
    }
    // Stands in until the first frame; without a default source the old picture stays up
    // meanwhile.
    setDefaultSource(QUrl(m_defaultSource));
    if (!m_reader) {
        m_reader = new SKImageReader(this);
        // The signal is emitted on the reader thread; with the item as context, the lambda is
        // queued to the item's thread, where its size may be changed.
        connect(m_reader, &SKImageReader::updateFrame, this, [this](const QImage& frame) {
            // A frame decoded just before the source was cleared must not
            // bring the old picture back.
            if (!m_source.isEmpty())
                oUpdate(frame);
        });
    }
    m_reader->play(url);
    emit sourceChanged();
}

void SKPhoto::setDefaultSource(QUrl url)
{
    if (url.isEmpty())
        return;
    m_defaultSource = url;
    // QImage finds resources by a leading colon: qrc:/img/b.png is loaded as :/img/b.png.
    const QImage img(QStringLiteral(":") + url.toString(QUrl::RemoveScheme));
    oUpdate(img);
    emit defaultSourceChanged();
}

void SKPhoto::setSourceSize(QSize size)
{
    Q_UNUSED(size);
    emit sourceSizeChanged();
}

void SKPhoto::setAsynchronous(bool on)
{
    if (m_asynchronous == on)
        return;
    m_asynchronous = on;
    emit asynchronousChanged();
}

void SKPhoto::setPlaying(bool on)
{
    if (m_playing == on)
        return;
    m_playing = on;
    if (m_reader)
        m_reader->stop();
    emit playingChanged();
}

void SKPhoto::setPaintedHeight(double h)
{
    Q_UNUSED(h);
}

void SKPhoto::setPaintedWidth(double w)
{
    Q_UNUSED(w);
}

void SKPhoto::oUpdate(const QImage& frame)
{
    m_image = frame;
    // A null frame gives 0 by 0, so clearing the source also collapses the item.
    setWidth(m_image.width());
    setHeight(m_image.height());
    emit paintedWidthChanged();
    emit paintedHeightChanged();
    update();
}
