#include "skbase64img.h"

#include <QtGui/QPainter>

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
    const QByteArray bytes = QByteArray::fromBase64(text.toUtf8());
    QImage img;
    if (!img.loadFromData(bytes))
        img = QImage();
    m_image = img;
    update();
}
