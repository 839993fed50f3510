/*
 * Declares an item driven by its fetcher, url and placeholder properties. The slots take the
 * fetcher's answers, and an answer changes the picture only if it is for the current url.
 */
#pragma once

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

// A head image: shows the placeholder, then the picture the head-image
// fetcher delivers for the item's url.
class SKNetworkImg : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QObject* netDown READ netDown WRITE setNetDown NOTIFY netDownChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
public:
    explicit SKNetworkImg(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QObject* netDown() const { return m_netDown; }
    void setNetDown(QObject* fetcher);
    QString url() const { return m_url; }
    void setUrl(QString url);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(QString path);
    QImage image() const { return m_image; }

public slots:
    void onDownFinish(QString path, QString savePath, QImage img);
    void onDownError(QString path, int code, QString msg);

signals:
    void netDownChanged();
    void urlChanged();
    void placeholderChanged();

private:
    void request();

    // Not owned; turns null when the fetcher is destroyed, so a later request() does nothing.
    QPointer<QObject> m_netDown;
    QString m_url;
    // Path loaded through QImage; when empty, a change of url clears the picture instead.
    QString m_placeholder;
    QImage m_image;
};
