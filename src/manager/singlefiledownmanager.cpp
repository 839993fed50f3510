#include "singlefiledownmanager.h"

SingleFileDownManager::SingleFileDownManager(QObject* parent)
    : QObject(parent)
{
}

bool SingleFileDownManager::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    return true;
}
