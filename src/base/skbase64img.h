#pragma once

#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

// Shows a picture sent as Base64 text (the login captcha).
class SKBase64Img : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString baseImg READ baseImg WRITE setBaseImg)
public:
    explicit SKBase64Img(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString baseImg() const { return m_baseImg; }
    void setBaseImg(QString text);
    QImage image() const { return m_image; }

private:
    QString m_baseImg;
    QImage m_image;
};
