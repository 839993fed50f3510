#include "normalfiledownmanager.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutexLocker>

#include <netsdk/zandoril_network_sdk.h>

#include <sys/stat.h>

#include "downloadfile.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/utils.h"

NormalFileDownManager::NormalFileDownManager(QObject* parent)
    : m_thread(this, QStringLiteral("NormalFileDown"))
{
    Q_UNUSED(parent);
}

NormalFileDownManager::~NormalFileDownManager()
{
    // From the owner's thread, after the fetch under way (a blocking library
    // call) has returned: the thread is ended, waited for and deleted here.
    m_thread.end();
    // Nothing else touches the state now.
    m_queue.clear();
    m_running = false;
    onStop();
}

bool NormalFileDownManager::init(sdk::plugins::zandoril_network_sdk* sdk)
{
    if (!sdk)
        return false;
    m_sdk = sdk;
    connect(this, &NormalFileDownManager::sStart, this, &NormalFileDownManager::onStart);
    connect(this, &NormalFileDownManager::sStop, this, &NormalFileDownManager::onStop);
    connect(this, &NormalFileDownManager::sDownFinish, this, &NormalFileDownManager::onDownFinish);
    connect(this, &NormalFileDownManager::sDownError, this, &NormalFileDownManager::onDownError);
    m_headPath = Utils::getAppDataPath() + "headImg";
    m_tmpPath = Utils::getAppDataPath() + "tmp";
    ownFolders();
    return true;
}

bool NormalFileDownManager::addDwonFile(QString url)
{
    if (url.isEmpty() || !url.contains("http"))
        return false;
    QMutexLocker lock(&m_mutex);
    m_queue.append(url);
    // The flag is set here, under the lock, so that two quick additions
    // never start a second fetch.
    if (!m_running) {
        m_running = true;
        lock.unlock();
        start();
    }
    return true;
}

bool NormalFileDownManager::addDwonFiles(QList<QString> urls)
{
    QMutexLocker lock(&m_mutex);
    m_queue.append(urls);
    if (!m_running) {
        m_running = true;
        lock.unlock();
        start();
    }
    return true;
}

void NormalFileDownManager::start()
{
    emit sStart();
}

void NormalFileDownManager::stop()
{
    // Queue and flag are cleared at once, so that an address added right
    // after stop() is not swept away by the stop arriving later.
    {
        QMutexLocker lock(&m_mutex);
        m_running = false;
        m_queue.clear();
    }
    emit sStop();
}

namespace {

// The largest head picture read back from the fetcher's folders.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// The names fileNameOf gives: an MD5 and ".jpg".
bool isPictureName(const QString& name)
{
    return name.endsWith(QLatin1String(".jpg")) && DownloadFile::isMd5(name.chopped(4));
}

// The picture in the fetcher's own file at path, its bytes read through the
// folder's held descriptor (never through a link, never waiting on a FIFO,
// never a second name of a file elsewhere) and decoded from memory; null
// where there is none or it is larger than a head picture is.
QImage ownPicture(const QString& path)
{
    QByteArray bytes;
    if (!PrivateFile::readOwn(path, kMaxPictureBytes + 1, bytes) || bytes.size() > kMaxPictureBytes)
        return QImage();
    return QImage::fromData(bytes);
}

} // namespace

QString NormalFileDownManager::fileNameOf(const QString& url)
{
    // Named by a hash: the address never becomes part of a path.
    return Utils::stringMd5(url) + ".jpg";
}

// Folders of the client's own, never one a link names: pictures are removed
// and renamed in them. Where one cannot be had (another user's, a file in its
// place), nothing is fetched and the default picture stays.
bool NormalFileDownManager::ownFolders()
{
    if (Utils::makePrivatePath(m_headPath) && Utils::makePrivatePath(m_tmpPath))
        return true;
    qCWarning(lcTransfer) << "NormalFileDownManager - the picture folders are not the client's own, nothing is "
                             "fetched into them:"
                          << m_headPath << m_tmpPath;
    return false;
}

bool NormalFileDownManager::exitsFile(QString url, QString& path)
{
    m_curFileName = fileNameOf(url);
    const QString p = m_headPath + "/" + m_curFileName;
    // Looked at through the held folder, while it is the client's own: only
    // a file the fetcher made there is a cached picture.
    struct stat st {};
    if (OwnFolders::hold(m_headPath) < 0 || !PrivateFile::isRegular(p, &st) || !PrivateFile::isOwn(st))
        return false;
    path = p;
    return true;
}

void NormalFileDownManager::onStart()
{
    {
        QMutexLocker lock(&m_mutex);
        m_running = true;
    }
    if (m_task)
        return;   // one fetch at a time; its end takes the next address
    next();
}

void NormalFileDownManager::next()
{
    for (;;) {
        QString url;
        {
            QMutexLocker lock(&m_mutex);
            if (!m_running)
                return;
            if (m_queue.isEmpty()) {
                m_running = false;
                return;
            }
            url = m_queue.takeFirst();
        }
        if (fetch(url))
            return;
    }
}

bool NormalFileDownManager::fetch(const QString& url)
{
    m_curUrl = url;
    QString cached;
    if (exitsFile(url, cached)) {
        emit rDownFinish(url, cached, ownPicture(cached));
        // The next address follows from the event loop, not by recursion.
        QMetaObject::invokeMethod(this, &NormalFileDownManager::next, Qt::QueuedConnection);
        return true;
    }
    if (!m_sdk)
        return false;
    if (!ownFolders()) {
        emit rDownError(url, kNoFolder, QStringLiteral("the picture folders are not the client's own"));
        return false;
    }
    const QString savePath = m_tmpPath + "/" + m_curFileName;
    qCDebug(lcTransfer) << "NormalFileDownManager::fetch ---------savePath:" << savePath;
    sdk::cores::model::down_file_info info;
    info.type = 3;
    info.url = url.toUtf8().toStdString();
    info.path = std::string();
    // Written by the library where the one door says: through the folder's
    // held descriptor (a refusal gives it nothing to open).
    const OwnFolders::Place file = OwnFolders::place(savePath);
    info.save_folder = file.dir;
    info.save_path = file.name.toStdString();
    info.offset = 0;
    Utils::removeOwnFile(savePath, &isPictureName);
    ++m_fetchId;
    m_task = m_sdk->http_download(info, this);
    if (!m_task) {
        qCWarning(lcTransfer) << "NormalFileDownManager::fetch - create download task failed.";
        return false;
    }
    if (!m_task->start()) {
        releaseTask();
        return false;
    }
    return true;
}

void NormalFileDownManager::releaseTask()
{
    if (m_task && m_sdk)
        m_sdk->release_download(m_task);
    m_task = nullptr;
}

void NormalFileDownManager::on_progress(long long total, long long done)
{
    qCDebug(lcTransfer) << "NormalFileDownManager::on_progress" << done << total;
}

void NormalFileDownManager::on_status(int status, const std::string& msg, int errCode)
{
    Q_UNUSED(errCode);
    qCDebug(lcTransfer) << "NormalFileDownManager::on_status" << status;
    // The task being reported is still the current one: release_download,
    // which precedes every new fetch, waits for this callback to return.
    const quint64 id = m_fetchId.load();
    if (status == sdk::cores::zandoril::DOWNLOAD_FINISHED)
        emit sDownFinish(id);
    else
        emit sDownError(id, status, QString::fromStdString(msg));
}

void NormalFileDownManager::onDownFinish(quint64 fetchId)
{
    if (!m_task || fetchId != m_fetchId.load())
        return;   // stopped meanwhile, or the report of an earlier fetch
    releaseTask();
    const QString tmp = m_tmpPath + "/" + m_curFileName;
    const QString head = m_headPath + "/" + m_curFileName;
    // Over an older picture in one step, by the folders' descriptors.
    if (Utils::renameOwnFile(tmp, head, &isPictureName)) {
        emit rDownFinish(m_curUrl, head, ownPicture(head));
    } else {
        qCWarning(lcTransfer) << "NormalFileDownManager::onDownFinish: move file fail" << tmp << head;
        emit rDownFinish(m_curUrl, tmp, ownPicture(tmp));
    }
    next();
}

void NormalFileDownManager::onDownError(quint64 fetchId, int code, QString msg)
{
    if (!m_task || fetchId != m_fetchId.load())
        return;   // stopped meanwhile, or the report of an earlier fetch
    releaseTask();
    emit rDownError(m_curUrl, code, msg);
    next();
}

void NormalFileDownManager::onStop()
{
    if (m_task) {
        m_task->stop();
        releaseTask();
    }
}
