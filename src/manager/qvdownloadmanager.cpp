#include "qvdownloadmanager.h"

QVDownloadManager::QVDownloadManager(QObject* parent)
    : QObject(parent)
{
}

bool QVDownloadManager::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    return true;
}
