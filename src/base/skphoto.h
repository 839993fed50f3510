/*
 * Declares a QML item whose picture comes from a reader thread and whose reported sizes come from
 * that picture. A new source leads through the reader to oUpdate(), which swaps m_image and
 * signals the painted size. Values written to the source size or painted size are not stored and
 * scale nothing.
 */
#pragma once

#include <QtCore/QSize>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

class SKImageReader;

// The picture of the photo viewer: decodes a local file on a reader thread,
// plays animated files frame by frame and takes the picture's pixel size.
class SKPhoto : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QUrl defaultSource READ defaultSource WRITE setDefaultSource NOTIFY defaultSourceChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize WRITE setSourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(bool asynchronous READ asynchronous WRITE setAsynchronous NOTIFY asynchronousChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(double paintedHeight READ paintedHeight WRITE setPaintedHeight NOTIFY paintedHeightChanged)
    Q_PROPERTY(double paintedWidth READ paintedWidth WRITE setPaintedWidth NOTIFY paintedWidthChanged)
public:
    explicit SKPhoto(QQuickItem* parent = nullptr);
    ~SKPhoto() override;

    void paint(QPainter* painter) override;

    QUrl source() const { return m_source; }
    QUrl defaultSource() const { return m_defaultSource; }
    // Pixel size of the picture held now: the default picture's until the first frame arrives, and
    // 0 by 0 with no picture.
    QSize sourceSize() const { return m_image.size(); }
    bool asynchronous() const { return m_asynchronous; }
    bool playing() const { return m_playing; }
    double paintedHeight() const { return m_image.height(); }
    double paintedWidth() const { return m_image.width(); }
    QImage image() const { return m_image; }
    // True while the reader thread is decoding or waiting between frames.
    bool busy() const;

    virtual void setSource(QUrl url);
    // Replaces the picture at once, even if a frame is on screen; an empty url is ignored.
    virtual void setDefaultSource(QUrl url);
    virtual void setSourceSize(QSize size);
    virtual void setAsynchronous(bool on);
    virtual void setPlaying(bool on);
    virtual void setPaintedHeight(double h);
    virtual void setPaintedWidth(double w);

public slots:
    // Changes the picture and the item's size together, so it must run on the item's thread.
    void oUpdate(const QImage& frame);

signals:
    void sourceChanged();
    void defaultSourceChanged();
    void sourceSizeChanged();
    void asynchronousChanged();
    void playingChanged();
    void paintedHeightChanged();
    void paintedWidthChanged();

private:
    QUrl m_source;
    QUrl m_defaultSource;
    QImage m_image;
    bool m_asynchronous = true;
    bool m_playing = false;
    // Made on the first non-empty source and kept for later ones. It has no parent, so the
    // destructor has to end the thread and delete it.
    SKImageReader* m_reader = nullptr;
};
