#include "qvfinishmanager.h"

QVFinishManager::QVFinishManager(QObject* parent)
    : QObject(parent)
{
}

bool QVFinishManager::init(Zandoril* zr, DBHelp* db)
{
    if (!zr)
        return false;
    m_zr = zr;
    m_db = db;
    return true;
}

QVFinishManager* QVFinishManager::modeExtlink()
{
    m_extlink = true;
    return this;
}
