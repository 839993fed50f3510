#pragma once

#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

// Shows the QR code of a text, one pixel per module stretched to the item.
class SKQRCodeImg : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit SKQRCodeImg(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString text() const { return m_text; }
    void setText(QString text);
    QImage image() const { return m_image; }

signals:
    void textChanged();

private:
    QString m_text;
    QImage m_image;
};
