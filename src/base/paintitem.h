#pragma once

#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

// Shows a QImage assigned from QML (the login and share-link QR codes).
class PaintItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QImage img READ getImage WRITE setImage)
    Q_PROPERTY(bool isInit READ isInit NOTIFY isInitChange)
public:
    explicit PaintItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QImage getImage() const { return m_image; }
    void setImage(QImage img);
    bool isInit() const { return m_isInit; }

signals:
    void isInitChange();

private:
    QImage m_image;
    bool m_isInit = false;
};
