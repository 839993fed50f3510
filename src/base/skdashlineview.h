/*
 * Declares an outline item whose colour, line width and corner radius can be set from QML and are
 * read at paint time.
 */
#pragma once

#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

// A dashed rounded frame drawn inside the item's bounds.
class SKDashLineView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(int radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit SKDashLineView(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int width);
    int radius() const { return m_radius; }
    void setRadius(int radius);

signals:
    void lineColorChanged();
    void lineWidthChanged();
    void radiusChanged();

private:
    QColor m_lineColor = QColor(232, 236, 239, 255);
    // Also the inset on each side: at 1, a 100 by 40 item gets a 98 by 38 frame.
    int m_lineWidth = 1;
    // Corner radius in item units, not a percentage of the rectangle.
    int m_radius = 5;
};
