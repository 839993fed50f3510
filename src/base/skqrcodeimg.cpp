#include "skqrcodeimg.h"

#include <QtGui/QPainter>

#include "utils/utils.h"

SKQRCodeImg::SKQRCodeImg(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void SKQRCodeImg::paint(QPainter* painter)
{
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

void SKQRCodeImg::setText(QString text)
{
    m_text = text;
    // An empty text makes the helper fail without touching the picture, so
    // the previous code stays.
    Utils::qrEncode(text, m_image, 1);
    update();
    emit textChanged();
}
