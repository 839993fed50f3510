/*
 * Draws a dashed rounded outline without a fill; the setters store what paint() reads and signal
 * on each call, even for an equal value.
 */
#include "skdashlineview.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

SKDashLineView::SKDashLineView(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void SKDashLineView::paint(QPainter* painter)
{
    QPen pen(Qt::DashLine);
    pen.setWidth(m_lineWidth);
    pen.setColor(m_lineColor);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Inset by one line width because the stroke is centred on the path: at width 4 it covers 2 to
    // 6, inside the item.
    const QRectF rect(m_lineWidth, m_lineWidth, width() - 2 * m_lineWidth, height() - 2 * m_lineWidth);
    QPainterPath path;
    path.addRoundedRect(rect, m_radius, m_radius, Qt::AbsoluteSize);
    painter->drawPath(path);
}

void SKDashLineView::setLineColor(const QColor& color)
{
    m_lineColor = color;
    emit lineColorChanged();
}

void SKDashLineView::setLineWidth(int width)
{
    m_lineWidth = width;
    emit lineWidthChanged();
}

void SKDashLineView::setRadius(int radius)
{
    m_radius = radius;
    emit radiusChanged();
}
