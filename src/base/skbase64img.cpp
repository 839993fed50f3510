#include "skbase64img.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

namespace {
// The picture comes from a server: its text and its decoded size are bounded.
constexpr int kMaxTextLength = 4 * 1024 * 1024;
constexpr int kMaxSide = 4096;
} // namespace

SKBase64Img::SKBase64Img(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void SKBase64Img::paint(QPainter* painter)
{
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

void SKBase64Img::setBaseImg(QString text)
{
    m_baseImg = text;
    // An empty text keeps the picture on screen.
    if (text.isEmpty())
        return;
    QImage img;
    if (text.size() <= kMaxTextLength) {
        QByteArray bytes = QByteArray::fromBase64(text.toUtf8());
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= kMaxSide && size.height() <= kMaxSide && !reader.read(&img))
            img = QImage();
    }
    m_image = img;
    update();
}
