#include "zandorilthumb.h"

#include "utils/logcategories.h"

#include <QtCore/QDebug>

ZandorilThumb::ZandorilThumb(QObject* parent)
    : QObject(parent)
{
}

bool ZandorilThumb::init(Zandoril* session, const QString& cacheRoot)
{
    if (!session)
        return false;
    m_zr = session;
    m_cacheRoot = cacheRoot;
    return true;
}

void ZandorilThumb::clear()
{
    QWriteLocker locker(&m_lock);
    qCDebug(lcThumb) << "ZandorilThumb::clear - ";
}
