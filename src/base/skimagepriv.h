#pragma once

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <atomic>

class SKImage;

// Worker thread of one SKImage: decodes every frame of the source one after
// another without pausing. Each frame is kept here and taken by the item on
// the GUI thread, so the item never paints a picture being written.
class SKImagePriv : public QThread {
    Q_OBJECT
public:
    explicit SKImagePriv(SKImage* item);
    ~SKImagePriv() override;

    void setSource(const QUrl& url);
    QImage takeFrame();
    void stopAndWait();

signals:
    void updateData();

protected:
    void run() override;

private:
    void oPlay();
    void publish(const QImage& frame);

    QMutex m_mutex;   // guards m_source and m_frame
    QUrl m_source;
    QImage m_frame;
    std::atomic<bool> m_stop{false};
};
