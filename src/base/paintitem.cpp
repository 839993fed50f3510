/*
 * Keeps one picture, stretches it over the item's bounds and sets m_isInit for good on the first
 * assignment.
 */
#include "paintitem.h"

#include <QtGui/QPainter>

PaintItem::PaintItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PaintItem::paint(QPainter* painter)
{
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

void PaintItem::setImage(QImage img)
{
    m_image = img;
    update();
    m_isInit = true;
    emit isInitChange();
}
