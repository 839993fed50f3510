/*
 * Shows a placeholder until a fetcher delivers the picture for m_url. request() hands the url to
 * the fetcher, whose results come back through onDownFinish(). setUrl() and setNetDown() both send
 * the request, so the two may be set in either order.
 */
#include "sknetworkimg.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>

#include "manager/normalfiledownmanager.h"
#include "utils/privatefile.h"

SKNetworkImg::SKNetworkImg(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void SKNetworkImg::paint(QPainter* painter)
{
    if (!m_image.isNull())
        painter->drawImage(boundingRect(), m_image);
}

void SKNetworkImg::setNetDown(QObject* fetcher)
{
    // Without this, an item given another fetcher would still get the old one's results, and
    // setting the same fetcher twice would deliver each result twice.
    if (auto* old = qobject_cast<NormalFileDownManager*>(m_netDown.data()))
        disconnect(old, nullptr, this, nullptr);
    m_netDown = fetcher;
    if (auto* f = qobject_cast<NormalFileDownManager*>(fetcher)) {
        connect(f, &NormalFileDownManager::rDownFinish, this, &SKNetworkImg::onDownFinish);
        connect(f, &NormalFileDownManager::rDownError, this, &SKNetworkImg::onDownError);
    }
    emit netDownChanged();
    if (!m_url.isEmpty())
        request();
}

void SKNetworkImg::setUrl(QString url)
{
    m_url = url;
    m_image = m_placeholder.isEmpty() ? QImage() : QImage(m_placeholder);
    update();
    if (!url.isEmpty())
        request();
    emit urlChanged();
}

void SKNetworkImg::setPlaceholder(QString path)
{
    m_placeholder = path;
    if (!path.isEmpty()) {
        m_image = QImage(path);
        update();
    }
    emit placeholderChanged();
}

void SKNetworkImg::request()
{
    // The cast gives null for anything but a NormalFileDownManager; the url then waits for the
    // next setNetDown().
    if (auto* f = qobject_cast<NormalFileDownManager*>(m_netDown.data()))
        f->addDwonFile(m_url);
}

void SKNetworkImg::onDownFinish(QString path, QString savePath, QImage img)
{
    // The signal can carry other urls too: a late answer for an earlier url must not replace the
    // current picture.
    if (path != m_url)
        return;
    if (img.isNull()) {
        // Not a picture: drop the cache file so that the next request fetches
        // it anew. Only files in the fetcher's own folders are removed.
        auto* f = qobject_cast<NormalFileDownManager*>(m_netDown.data());
        const QString dir = QFileInfo(savePath).absoluteDir().absolutePath();
        if (f && (dir == QDir(f->headImgPath()).absolutePath() || dir == QDir(f->tmpPath()).absolutePath()))
            PrivateFile::clearPlace(savePath);
        return;
    }
    m_image = img;
    update();
}

// A failed download leaves the placeholder or picture on screen as it is.
void SKNetworkImg::onDownError(QString path, int code, QString msg)
{
    Q_UNUSED(path);
    Q_UNUSED(code);
    Q_UNUSED(msg);
}
