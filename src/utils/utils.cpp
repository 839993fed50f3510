#include "utils.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

QThreadPool* Utils::gThreadPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(2 * QThread::idealThreadCount());
        return p;
    }();
    return pool;
}
