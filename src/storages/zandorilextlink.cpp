#include "zandorilextlink.h"

#include "utils/utils.h"

ZandorilExtlink::ZandorilExtlink(QObject* parent)
    : QObject(parent)
    , Executer(parent)
{
    setPool(Utils::gThreadPool());
}

bool ZandorilExtlink::init(Zandoril* session, QVDownloadManager* downloads, DBHelp* db)
{
    if (!session)
        return false;
    m_zr = session;
    m_downloads = downloads;
    m_db = db;
    return true;
}
