#include "zandorildevice.h"

#include "utils/utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

ZandorilDevice::ZandorilDevice(QObject* parent)
    : ZandorilNet(parent)
    , Executer(parent)
{
    setPool(Utils::gThreadPool());
    if (!parent) {
        m_thread = new QThread();
        m_thread->setObjectName(QStringLiteral("ZandorilDevice"));
        moveToThread(m_thread);
        m_thread->start();
        // The service outlives the event loop; its thread must not.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QThread* thread = m_thread;
            QObject::connect(app, &QCoreApplication::aboutToQuit, thread, [thread] {
                thread->quit();
                thread->wait();
            },
                             Qt::DirectConnection);
        }
    }
}

ZandorilDevice::~ZandorilDevice()
{
    if (m_thread) {
        m_thread->quit();
        if (m_thread != QThread::currentThread())
            m_thread->wait();
        m_thread->deleteLater();
    }
}

bool ZandorilDevice::init(Zandoril* session, QVDownloadManager* downloads)
{
    if (!session)
        return false;
    setZrNet(session);
    m_downloads = downloads;
    return true;
}
