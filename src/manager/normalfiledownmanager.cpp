#include "normalfiledownmanager.h"

#include "storages/zandoril.h"

NormalFileDownManager::NormalFileDownManager(QObject* parent)
    : QObject(parent)
{
}

bool NormalFileDownManager::init(Zandoril* zr)
{
    if (!zr)
        return false;
    m_zr = zr;
    m_sdk = zr->networkSdk();
    return true;
}
